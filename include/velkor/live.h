/* Live view: a device's video stream, delivered to the host and optionally decoded by the play library.
 *
 * A play that was started with a window has a renderer. Snapshots, sound, colours and fluency need one, and
 * fail with VK_ERROR_SYSTEM without it. None of the functions that take a play waits for the device; each
 * fails with VK_ERROR_INVALID_HANDLE when the play is unknown or its structure is NULL.
 */
#ifndef VELKOR_LIVE_H
#define VELKOR_LIVE_H

#include <velkor/base.h>

enum { VK_MAX_URL_LENGTH = 256, VK_MAX_FLUENCY_LEVEL = 6 };

/* Receives each packet of a play, RTP and RTCP alike, with its header and in the order of arrival. `dataType`
 * is 0. Runs on a network thread, possibly before VK_RealPlay has returned; `data` lives until it returns.
 * It may stop its own play, but should not wait for a device, and must not call VK_Cleanup. */
typedef void (*VK_RealDataCallback)(VK_HANDLE play, const uint8_t* data, uint32_t length, int32_t dataType,
                                    void* user);

typedef struct RealPlayUrl {
    uint32_t dwSize; /* not read: the structure is always taken whole */
    char url[VK_MAX_URL_LENGTH];
} RealPlayUrl;

typedef struct RealPlayUrlQuery {
    uint32_t dwSize; /* not read: the structure is always taken whole */
    int32_t reserved;
    int32_t channel; /* from 0 */
    int32_t subtype; /* 0 for the main stream, 1-3 for the extra ones */
} RealPlayUrlQuery;

typedef struct RealPlayParam {
    uint32_t dwSize;
    const RealPlayUrl* url;
    VK_RealDataCallback callback; /* may be NULL */
    void* user;
    void* window; /* handed to the play library; NULL for a play without a renderer */
    int32_t reserved1;
    int32_t reserved2;
} RealPlayParam;

/* Each value runs from 0 to 255. The play library keeps half as many steps, so an even value other than 0
 * reads back one lower. */
typedef struct VideoEffectParam {
    uint32_t dwSize;
    uint8_t brightness;
    uint8_t contrast;
    uint8_t hue;
    uint8_t saturation;
} VideoEffectParam;

typedef struct FluencyParam {
    uint32_t dwSize;
    int32_t level; /* 0 to VK_MAX_FLUENCY_LEVEL */
} FluencyParam;

typedef struct SaveRealDataParam {
    uint32_t dwSize;
    const char* path;
} SaveRealDataParam;

typedef struct CapturePictureParam {
    uint32_t dwSize;
    const char* path;
} CapturePictureParam;

typedef enum VK_DecodedKind { VK_DECODED_VIDEO = 1, VK_DECODED_AUDIO = 2 } VK_DecodedKind;

/* A decoded picture, as the Y, U and V planes of 8-bit 4:2:0, or a run of PCM samples. */
typedef struct DecodedFrame {
    uint32_t dwSize;
    int32_t kind; /* VK_DecodedKind */
    const uint8_t* samples;
    int32_t samplesSize; /* in bytes */
    const uint8_t* planes[3];
    int32_t strides[3]; /* bytes from one row of a plane to the next */
    int32_t widths[3];
    int32_t heights[3];
} DecodedFrame;

typedef struct DecodedFrameInfo {
    uint32_t dwSize;
    int32_t kind;      /* VK_DecodedKind */
    int32_t sequence;  /* counts the frames of this kind from 0 */
    int32_t elapsedMs; /* from the start of the play to its decoding */
    int32_t width;
    int32_t height;
    int32_t frameRate;
    int32_t channels;
    int32_t bitsPerSample;
    int32_t sampleRate;
    int32_t backlog; /* bytes that still wait to be decoded */
    int32_t year;    /* the local time at which it was decoded, down to the millisecond */
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t millisecond;
    int32_t reserved[2];
} DecodedFrameInfo;

/* These two run on a thread of the play library, and their arguments live until they return. They may stop
 * their own play, and must not call VK_Cleanup. The headless play library passes the window as `context`. */
typedef void (*VK_DrawCallback)(VK_HANDLE login, VK_HANDLE play, void* context, void* user);
typedef void (*VK_DecodeCallback)(VK_HANDLE login, VK_HANDLE play, const DecodedFrame* frame,
                                  const DecodedFrameInfo* info, void* user, void* extra);

/* Writes the RTSP URL of one of the device's streams, without asking the device. A NULL structure gives
 * VK_ERROR_INVALID_HANDLE. */
VK_API VK_BOOL VK_QueryRealPlayURL(VK_HANDLE login, const RealPlayUrlQuery* query, RealPlayUrl* url);

/* Starts playing a URL and returns the play, which lives until VK_StopRealPlay or the logout. Blocks for up
 * to 1.5 seconds while it connects; the RTSP handshake goes on in the background, so a server that then
 * refuses leaves a play that delivers nothing. A play whose connection is lost reconnects by itself.
 *
 * A server that challenges the first request gets the login's name and password by Basic authentication. No
 * other scheme is answered, and redirections are not followed.
 *
 * Fails with VK_ERROR_INVALID_PARAM without a URL, VK_ERROR_FAILED when the URL is refused or its server is
 * out of reach, and VK_ERROR_OPEN_RENDER when there is a window but no play library, or 32 renderers are in
 * use. */
VK_API VK_HANDLE VK_RealPlay(VK_HANDLE login, const RealPlayParam* param, int32_t reserved);

/* Ends a play, after waiting for its callbacks on other threads; none runs once this has returned. Returns
 * VK_OK, VK_ERROR_INVALID_HANDLE, or VK_ERROR_CLOSE_RENDER for a play that ended although its renderer
 * failed. Leaves the last error alone. */
VK_API int32_t VK_StopRealPlay(VK_HANDLE play);

/* Creates or empties a file and writes the play's packets to it back to back, as the data callback gets them.
 * Fails with VK_ERROR_BAD_FILE without a path, VK_ERROR_ALREADY_SAVING or VK_ERROR_OPEN_FILE. */
VK_API VK_BOOL VK_SaveRealData(VK_HANDLE play, const SaveRealDataParam* param);

/* Closes that file. Fails with VK_ERROR_NOT_SAVING, or with VK_ERROR_SYSTEM when some of the data could not
 * be written; the file is closed all the same. */
VK_API VK_BOOL VK_StopSaveRealData(VK_HANDLE play);

/* Writes the latest picture to a BMP file. Fails with VK_ERROR_CAPTURE when none has been decoded yet or the
 * file cannot be written. */
VK_API VK_BOOL VK_CapturePicture(VK_HANDLE play, const CapturePictureParam* param);

/* Sets the colour values; a `dwSize` that does not cover all four sets them all to 0. Fails with
 * VK_ERROR_SET_EFFECT. */
VK_API VK_BOOL VK_ClientSetVideoEffect(VK_HANDLE play, const VideoEffectParam* effect);

/* Reads the colour values. A `dwSize` that does not cover all four gives VK_ERROR_INVALID_HANDLE. */
VK_API VK_BOOL VK_ClientGetVideoEffect(VK_HANDLE play, VideoEffectParam* effect);

/* Turns a play's sound on, beside that of other plays. Fails with VK_ERROR_OPEN_SOUND, also when it is on. */
VK_API VK_BOOL VK_OpenSound(VK_HANDLE play);

/* Turns off the sound of the oldest play that has it on. Fails with VK_ERROR_CLOSE_SOUND or, when there is no
 * such play, with VK_ERROR_NO_SOUND (VK_ERROR_SYSTEM if some play has no renderer). */
VK_API VK_BOOL VK_CloseSound(void);

/* Sets a play's volume, from 0 to 100. Fails with VK_ERROR_SET_VOLUME. */
VK_API VK_BOOL VK_SetVolume(VK_HANDLE play, int32_t percent);

/* Sets the play library's trade-off between delay and smoothness. Fails with VK_ERROR_FAILED, also for a NULL
 * structure or a level out of range. */
VK_API VK_BOOL VK_AdjustFluency(VK_HANDLE play, const FluencyParam* param);

/* Returns the bytes received since the previous call, for a play or, with NULL, on the login's own link; -1
 * when a handle is unknown. A play is counted from the first call on, which so returns 0. Does not block. */
VK_API int32_t VK_GetStatiscFlux(VK_HANDLE login, VK_HANDLE play);

/* These two set, or with NULL clear, a callback for the plays with a renderer that start from now on. The
 * draw callback runs after each picture, the decode callback for each decoded frame. Neither call blocks or
 * fails. */
VK_API void VK_RigisterDrawFun(VK_DrawCallback callback, void* user);
VK_API void VK_SetDecCallBack(VK_DecodeCallback callback, void* user, void* extra);

#endif
