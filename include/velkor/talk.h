/* Two-way talk with a door station or camera, local audio, and the audio broadcast to several devices. */
#ifndef VELKOR_TALK_H
#define VELKOR_TALK_H

#include <velkor/base.h>

/* What VK_TalkCallback gets. */
typedef enum TalkDataType {
    /* The device's talk state changed: `data` holds the int32_t 1. */
    VK_TALK_STATE = 0,
    /* A block of local microphone audio, as the play library captured it. */
    VK_TALK_LOCAL_AUDIO = 1,
    /* One QZAV audio frame from the device. */
    VK_TALK_AUDIO_FRAME = 2,
    /* One QZAV video frame from the device. */
    VK_TALK_VIDEO_FRAME = 3
} TalkDataType;

/* Runs on a network thread (VK_TALK_LOCAL_AUDIO: on the play library's) while the talk is open, from the
 * talk's first request on, so possibly before VK_StartTalk has returned; `data` lives until it returns. Audio
 * and video frames may arrive on two threads at once. It may stop its own talk or another, and log out. A
 * state notice runs on the thread that reads the device's replies, so the requests that it makes of that
 * device are sent without waiting for their replies, and those that need one fail with VK_ERROR_TIMEOUT.
 * It must not call VK_Cleanup. */
typedef void (*VK_TalkCallback)(VK_HANDLE talk, int32_t dataType, const uint8_t* data, uint32_t length,
                                int32_t reserved, void* user);

typedef struct StartTalkParam {
    uint32_t dwSize;
    int32_t channel;
    char reserved1[64];
    char reserved2[64];
    /* Where the device is to send its media; empty: the local address of the login's connection. */
    char mediaAddress[48];
    /* The local UDP ports: audio on this one, video on the next. */
    int32_t rtpPortBase;
    VK_TalkCallback callback;
    void* user;
    /* For each request to the device. */
    int32_t waitMs;
    /* Where the device's frames are shown; NULL shows nothing. */
    void* window;
} StartTalkParam;

typedef struct TalkDataParam {
    uint32_t dwSize;
    const uint8_t* data;
    uint32_t length;
    int32_t reserved;
} TalkDataParam;

typedef enum TalkAudioEncoding {
    VK_TALK_AUDIO_PCM = 0,
    VK_TALK_AUDIO_ADPCM = 1,
    VK_TALK_AUDIO_G711A = 2,
    VK_TALK_AUDIO_G711MU = 3,
    VK_TALK_AUDIO_G726 = 4,
    VK_TALK_AUDIO_G729 = 5,
    VK_TALK_AUDIO_MPEG2 = 6,
    VK_TALK_AUDIO_AMR = 7,
    VK_TALK_AUDIO_AAC = 8
} TalkAudioEncoding;

/* The talk audio of a login; VK_DEVICE_MODE_AUDIO_FORMAT sets it. */
typedef struct TalkAudioFormat {
    uint32_t dwSize;
    int32_t encodeType; /* TalkAudioEncoding */
    int32_t sampleRate; /* Hz */
    int32_t bitsPerSample;
    int32_t packetPeriod; /* ms */
    int32_t reserved[2];
} TalkAudioFormat;

/* The talk video of a login; VK_DEVICE_MODE_VIDEO_FORMAT sets it. */
typedef struct TalkVideoFormat {
    uint32_t dwSize;
    /* 0 MPEG4, 1 MPEG2, 2 MPEG1, 3 MJPG, 4 H.263, 5 H.264, 6 H.265, 7 SVAC */
    int32_t compression;
    int32_t frequency;
} TalkVideoFormat;

/* Where the audio broadcast goes; VK_DEVICE_MODE_BROADCAST sets it. */
typedef struct BroadcastParam {
    uint32_t dwSize;
    char address[48];  /* numeric */
    int32_t port;      /* where the broadcast is sent, and what the members are told */
    int32_t localPort; /* the port that it is sent from; 0: any */
} BroadcastParam;

/* The types of VK_SetDeviceMode. */
typedef enum DeviceModeType {
    /* No record. Talks of this login play the device's audio locally. */
    VK_DEVICE_MODE_TALK_WITH_AUDIO = 0,
    /* No record. Talks of this login open no local renderer. */
    VK_DEVICE_MODE_TALK_WITHOUT_AUDIO = 1,
    /* TalkAudioFormat. */
    VK_DEVICE_MODE_AUDIO_FORMAT = 2,
    /* TalkVideoFormat. */
    VK_DEVICE_MODE_VIDEO_FORMAT = 3,
    /* BroadcastParam, for every login; it applies from the next first member of the broadcast. */
    VK_DEVICE_MODE_BROADCAST = 4
} DeviceModeType;

/* VK_CONTROL_REFUSE_CALL: refuses the call on a channel. */
typedef struct TalkRefuseParam {
    uint32_t dwSize;
    int32_t channel;
} TalkRefuseParam;

/* VK_CONTROL_REMOTE_TALK. */
typedef struct TalkControlParam {
    uint32_t dwSize;
    int32_t action; /* 1 invites; any other value sends an empty action */
} TalkControlParam;

/* Calls the device and returns the talk, which lives until VK_StopTalk or the logout. Blocks for the
 * device's answers to its three requests. The media opens when the device answers the call, and its frames
 * then reach the callback. `reserved` must not be 0. A callback may stop the talk meanwhile: it is then
 * hung up before this returns, and the handle that it returns is closed already.
 *
 * Fails with VK_ERROR_UNSUPPORTED when the device has no video talk, VK_ERROR_INVALID_PARAM,
 * VK_ERROR_INVALID_TYPE when the login's talk audio is not PCM, VK_ERROR_NO_AUDIO_RENDER or
 * VK_ERROR_OPEN_SOUND when local audio is wanted but cannot be played (one talk at a time can),
 * VK_ERROR_NO_OBJECT, VK_ERROR_SEND, VK_ERROR_NO_RENDER or VK_ERROR_OPEN_RENDER for the window, or the
 * failure of a request. */
VK_API VK_HANDLE VK_StartTalk(VK_HANDLE login, const StartTalkParam* param, int32_t reserved);

/* Sends one RTP packet of audio to the device, without blocking. Fails with VK_ERROR_INVALID_PARAM,
 * VK_ERROR_INVALID_HANDLE, VK_ERROR_TALK_NOT_OPEN before the device has answered (and, when its answer names
 * the media address by a host name, until that name has been looked up), or VK_ERROR_SEND when the audio is
 * empty, does not fit a datagram or was refused by the socket. Of a name's addresses the audio goes to the
 * one that the device's media comes from. */
VK_API VK_BOOL VK_SendTalkData(VK_HANDLE talk, const TalkDataParam* param);

/* Hangs up and ends the talk, waiting for a callback that is running on another thread. Returns VK_OK or
 * VK_ERROR_INVALID_HANDLE, and leaves the last error alone. */
VK_API int32_t VK_StopTalk(VK_HANDLE talk);

/* Opens the local microphone; its audio reaches every talk's callback and the broadcast. It captures as the
 * audio format that the last talk or broadcast read from its login says (16-bit PCM at 8,000 Hz before
 * any). Returns VK_TRUE also when it is open already. Fails with VK_ERROR_INVALID_PARAM when that format has
 * no sample rate or sample width, and VK_ERROR_FAILED when the play library will not capture. */
VK_API VK_BOOL VK_StartRecord(void);

/* Closes the microphone. Returns 0, or -1 when it was not open. */
VK_API int32_t VK_StopRecord(void);

/* Stores a talk setting of the login, as `type` says; see DeviceModeType. Fails with VK_ERROR_INVALID_PARAM
 * for a type that needs a record and has none. Unknown types do nothing and succeed. */
VK_API VK_BOOL VK_SetDeviceMode(VK_HANDLE login, int32_t type, const void* record);

/* Plays audio through the local renderer. With 8-bit PCM talk audio it turns the caller's samples between
 * signed and unsigned in place first, so `data` must be writable. Returns what the play library returns, or
 * VK_FALSE (also for NULL data or length 0, with VK_ERROR_INVALID_PARAM) when there is no local renderer. */
VK_API VK_BOOL VK_AudioDec(uint8_t* data, uint32_t length);

/* Plays data through a talk's renderer; a NULL talk means the local renderer, as VK_AudioDec. A talk without
 * a renderer takes nothing and succeeds. Fails with VK_ERROR_INVALID_PARAM or VK_ERROR_INVALID_HANDLE. */
VK_API VK_BOOL VK_AudioDecEx(VK_HANDLE talk, uint8_t* data, uint32_t length);

/* Makes the device a member of the audio broadcast, which sends the microphone (VK_StartRecord) to the
 * address of VK_DEVICE_MODE_BROADCAST. Blocks for the device's answers, each for up to a second. Fails with
 * VK_ERROR_ALREADY_BROADCAST, VK_ERROR_UNSUPPORTED, VK_ERROR_NO_OBJECT, VK_ERROR_SEND or the failure of a
 * request. */
VK_API VK_BOOL VK_AudioBroadcastAddDev(VK_HANDLE login);

/* Ends the device's membership; the last member's leaving stops the broadcast. Fails with
 * VK_ERROR_INVALID_HANDLE when the device is no member. */
VK_API VK_BOOL VK_AudioBroadcastDelDev(VK_HANDLE login);

#endif
