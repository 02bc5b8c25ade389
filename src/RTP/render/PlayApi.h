// The interface of the play library: what the renderer calls, and what src/qzplay implements.
//
// A port is one decoder, named by a number that the caller picks. Unless it says otherwise, a function
// returns 0 when it fails. Callbacks run on the play library's threads, and none runs once PLAY_Stop has
// returned.
#pragma once

#include <cstdint>

namespace VELKOR {

// Local talk audio has ports of its own; data without a frame header is PCM there.
inline constexpr int32_t kPlayPortPcm16 = 99;
inline constexpr int32_t kPlayPortPcm8 = 100;

inline constexpr int32_t kPlayMaxFluency = 6;
inline constexpr uint32_t kPlayMaxVolume = 65535;
inline constexpr int32_t kPlayMaxColor = 128;
inline constexpr int32_t kPlayEncodeH264 = 2;
inline constexpr int32_t kPlayQueryTime = 1;  // the query that gives a PlayTime

enum PlayFrameKind : int32_t { kPlayVideo = 1, kPlayAudio = 2 };
enum PlayPictureKind : int32_t {
    kPlayKeyPicture = 1,
    kPlayPredictedPicture = 2,
    kPlayBiPredictedPicture = 3
};
enum PlayBuffer : int32_t { kPlayVideoSource = 1, kPlayAudioSource, kPlayVideoDecoded, kPlayAudioDecoded };

struct PlayTime {
    int32_t year, month, day, hour, minute, second;
};

// Describes a frame before it is decoded.
struct PlayDemuxInfo {
    int32_t kind;         // PlayFrameKind
    int32_t pictureKind;  // PlayPictureKind
    int32_t encodeType;
    int32_t sequence;
    int32_t width;
    int32_t height;
    int32_t frameRate;
    PlayTime time;
    int32_t elapsedMs;
    int32_t bitsPerSample;
    int32_t sampleRate;
};

// These two mirror DecodedFrame and DecodedFrameInfo of the public interface.
struct PlayFrame {
    int32_t kind;  // PlayFrameKind
    const uint8_t* samples;
    int32_t samplesSize;
    const uint8_t* planes[3];
    int32_t strides[3];
    int32_t widths[3];
    int32_t heights[3];
};

struct PlayFrameInfo {
    int32_t kind;  // PlayFrameKind
    int32_t sequence, elapsedMs;
    int32_t width, height, frameRate;
    int32_t channels, bitsPerSample, sampleRate;
    int32_t backlog;
    uint16_t year, month, reserved, day, hour, minute, second, millisecond;
};

// `data` is the picture's three planes, back to back and without padding.
using PlayDisplayCallback = void (*)(int32_t port, const uint8_t* data, int32_t size, int32_t width,
                                     int32_t height, void* user);
using PlayAudioCallback = void (*)(int32_t port, const uint8_t* samples, int32_t size, void* user);
using PlayDemuxCallback = void (*)(int32_t port, const uint8_t* data, int32_t size, const PlayDemuxInfo* info,
                                   void* user);
using PlayDecodeCallback = void (*)(int32_t port, const PlayFrame* frame, const PlayFrameInfo* info,
                                    void* user);
using PlayDrawCallback = void (*)(int32_t port, void* context, void* user);
using PlayCaptureCallback = void (*)(const uint8_t* samples, uint32_t size, void* user);

}  // namespace VELKOR

#pragma GCC visibility push(default)
extern "C" {

// Before PLAY_OpenStream. Mode 0 is a live stream and 1 a recording.
int32_t PLAY_SetStreamOpenMode(int32_t port, int32_t mode);
// `bufferSize` bounds the input that waits to be decoded.
int32_t PLAY_OpenStream(int32_t port, const uint8_t* header, uint32_t headerSize, uint32_t bufferSize);
int32_t PLAY_CloseStream(int32_t port);
// Takes a copy of one RTP packet, one QZAV frame or, on the PCM ports, a run of samples.
int32_t PLAY_InputData(int32_t port, const uint8_t* data, uint32_t size);

int32_t PLAY_SetDisplayCallBack(int32_t port, VELKOR::PlayDisplayCallback callback, void* user);
int32_t PLAY_SetAudioCallBack(int32_t port, VELKOR::PlayAudioCallback callback, void* user);
int32_t PLAY_SetDemuxCallBack(int32_t port, VELKOR::PlayDemuxCallback callback, void* user);
int32_t PLAY_SetDecodeCallBack(int32_t port, VELKOR::PlayDecodeCallback callback, void* user);
int32_t PLAY_RigisterDrawFun(int32_t port, VELKOR::PlayDrawCallback callback, void* user);

// Starts decoding, or resumes it at normal speed.
int32_t PLAY_Play(int32_t port, void* window);
int32_t PLAY_Stop(int32_t port);
int32_t PLAY_Pause(int32_t port, int32_t paused);
// Pauses after one more picture.
int32_t PLAY_OneByOne(int32_t port);
// Halve and double the frame rate.
int32_t PLAY_Slow(int32_t port);
int32_t PLAY_Fast(int32_t port);
int32_t PLAY_ChangeRate(int32_t port, int32_t frameRate);
int32_t PLAY_GetCurrentFrameRate(int32_t port);
int32_t PLAY_AdjustFluency(int32_t port, int32_t level);

int32_t PLAY_PlaySoundShare(int32_t port);
int32_t PLAY_StopSoundShare(int32_t port);
int32_t PLAY_SetVolume(int32_t port, uint32_t volume);
int32_t PLAY_OpenAudioRecord(VELKOR::PlayCaptureCallback callback, int32_t bitsPerSample, int32_t sampleRate,
                             int32_t frameLength, int32_t reserved, void* user);
int32_t PLAY_CloseAudioRecord();

int32_t PLAY_CatchPic(int32_t port, const char* path);
int32_t PLAY_SetColor(int32_t port, int32_t region, int32_t brightness, int32_t contrast, int32_t saturation,
                      int32_t hue);
int32_t PLAY_GetColor(int32_t port, int32_t region, int32_t* brightness, int32_t* contrast,
                      int32_t* saturation, int32_t* hue);

// `buffer` is a PlayBuffer. The two getters return what waits, 0 included.
int32_t PLAY_ResetBuffer(int32_t port, int32_t buffer);
int32_t PLAY_ResetSourceBuffer(int32_t port);
int32_t PLAY_GetBufferValue(int32_t port, int32_t buffer);
int32_t PLAY_GetSourceBufferRemain(int32_t port);
int32_t PLAY_QueryInfo(int32_t port, int32_t query, void* out, int32_t outSize, int32_t* written);
}
#pragma GCC visibility pop

// Calls X(name) for each function above, less its "PLAY_".
// clang-format off
#define VELKOR_PLAY_ENTRY_POINTS(X) \
    X(SetStreamOpenMode) X(OpenStream) X(SetDisplayCallBack) X(CloseStream) X(SetAudioCallBack) X(Play) \
    X(PlaySoundShare) X(SetDemuxCallBack) X(Stop) X(StopSoundShare) X(SetVolume) X(GetCurrentFrameRate) \
    X(ChangeRate) X(Slow) X(Fast) X(Pause) X(OneByOne) X(CatchPic) X(InputData) X(AdjustFluency) X(ResetBuffer) \
    X(ResetSourceBuffer) X(GetSourceBufferRemain) X(GetBufferValue) X(QueryInfo) X(OpenAudioRecord) \
    X(CloseAudioRecord) X(RigisterDrawFun) X(SetColor) X(GetColor) X(SetDecodeCallBack)
// clang-format on
