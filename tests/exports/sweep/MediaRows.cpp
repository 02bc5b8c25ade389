// The structures of live view and talk.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <velkor/live.h>
#include <velkor/talk.h>

#include "exports/sweep/Rows.h"
#include "support/Wait.h"
#include "support/device/RtspServer.h"
#include "support/device/TalkPeer.h"
#include "support/device/UdpEndpoint.h"

namespace velkor_test::sweep {
namespace {

// A stream that every play of the sweep may open; what it sends is no part of the structures.
RtspServer& Stream() {
    static RtspServer server;
    return server;
}

// The window of a play that renders; the headless play library does not look at it.
void* const kWindow = reinterpret_cast<void*>(0x5151);

// Plays the stream, hands the play to `use` and stops it.
Outcome WithPlay(Case& c, void* window, const std::function<Outcome(VK_HANDLE)>& use) {
    auto* url = c.Struct<RealPlayUrl>([](RealPlayUrl& u) { Text(u.url, Stream().Url().c_str()); });
    auto* param = c.Struct<RealPlayParam>([&](RealPlayParam& p) {
        p.url = url;
        p.window = window;
    });
    const VK_HANDLE play = VK_RealPlay(c.login, param, 0);
    if (!play) return Opened(nullptr, {});
    const Outcome outcome = use(play);
    VK_StopRealPlay(play);
    return outcome;
}

template <class Param>
Call OnPlay(VK_BOOL (*operation)(VK_HANDLE, Param*), Prepare<std::remove_const_t<Param>> prepare) {
    return [=](Case& c) {
        return WithPlay(c, kWindow, [&](VK_HANDLE play) {
            return Bool(operation(play, c.Struct<std::remove_const_t<Param>>(prepare)));
        });
    };
}

std::string TempFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid())))
        .string();
}

// The talk peer of the current test's device.
std::optional<TalkPeer>& Peer() {
    static std::optional<TalkPeer> peer;
    return peer;
}

void TeachTalk(SimulatedDevice& device) {
    device.Answer("VideoTalkPeer.factory.instance");
    Peer().emplace(device);
}

uint16_t TalkPorts() {
    static const uint16_t ports = UdpEndpoint::FreePortPair();
    return ports;
}

std::atomic<int> talkStates{0};

void OnTalk(VK_HANDLE, int32_t type, const uint8_t*, uint32_t, int32_t, void*) {
    if (type == VK_TALK_STATE) ++talkStates;
}

// The format of talk audio that every talk needs; a host of another version may set it otherwise.
void PcmAudio(TalkAudioFormat& format) {
    format.encodeType = VK_TALK_AUDIO_PCM;
    format.sampleRate = 8000;
    format.bitsPerSample = 16;
    format.packetPeriod = 20;
}

// A talk of the login, without local audio, set up as `configure` says.
Outcome WithTalk(Case& c, const std::function<void()>& configure,
                 const std::function<Outcome(VK_HANDLE)>& use) {
    VK_SetDeviceMode(c.login, VK_DEVICE_MODE_TALK_WITHOUT_AUDIO, nullptr);
    auto audio = VELKOR::MakeVersioned<TalkAudioFormat>();
    PcmAudio(audio);
    VK_SetDeviceMode(c.login, VK_DEVICE_MODE_AUDIO_FORMAT, &audio);
    configure();
    auto* param = c.Struct<StartTalkParam>([](StartTalkParam& p) {
        p.channel = 1;
        Text(p.mediaAddress, "127.0.0.1");
        p.rtpPortBase = TalkPorts();
        p.callback = OnTalk;
        p.waitMs = kWait;
    });
    const VK_HANDLE talk = VK_StartTalk(c.login, param, 1);
    if (!talk) return Opened(nullptr, {});
    const Outcome outcome = use(talk);
    VK_StopTalk(talk);
    return outcome;
}

// Sets a talk setting and starts a talk, whose invitation carries it.
template <class Setting>
Call TalkSetting(int32_t mode, Prepare<Setting> prepare) {
    return [=](Case& c) {
        return WithTalk(
            c, [&] { VK_SetDeviceMode(c.login, mode, c.Struct<Setting>(prepare)); },
            [](VK_HANDLE) { return Outcome{.ok = true}; });
    };
}

}  // namespace

std::vector<Row> MediaRows() {
    return {
        SWEPT(RealPlayUrlQuery, {{.name = "VK_QueryRealPlayURL",
                                  .call =
                                      [](Case& c) {
                                          auto* query = c.Struct<RealPlayUrlQuery>([](RealPlayUrlQuery& q) {
                                              q.channel = 1;
                                              q.subtype = 1;
                                          });
                                          return Bool(
                                              VK_QueryRealPlayURL(c.login, query, c.Struct<RealPlayUrl>()));
                                      },
                                  .rules = {.whole = true}}}),
        SWEPT(RealPlayUrl,
              {{.name = "VK_QueryRealPlayURL",
                .call =
                    [](Case& c) {
                        auto* query = c.Struct<RealPlayUrlQuery>([](RealPlayUrlQuery& q) { q.channel = 1; });
                        return Bool(VK_QueryRealPlayURL(c.login, query, c.Struct<RealPlayUrl>()));
                    },
                .rules = {.whole = true},
                .expect =
                    [](Case& c) {
                        EXPECT_NE(std::string(c.Subject<RealPlayUrl>().url).find("rtsp://"),
                                  std::string::npos);
                    }}}),
        SWEPT(RealPlayParam, {{.name = "VK_RealPlay",
                               .call =
                                   [](Case& c) {
                                       return WithPlay(c, nullptr,
                                                       [](VK_HANDLE) { return Outcome{.ok = true}; });
                                   }}}),
        SWEPT(VideoEffectParam, {{.name = "VK_ClientSetVideoEffect",
                                  .call = OnPlay<const VideoEffectParam>(VK_ClientSetVideoEffect,
                                                                         [](VideoEffectParam& e) {
                                                                             e.brightness = 11;
                                                                             e.contrast = 21;
                                                                             e.hue = 31;
                                                                             e.saturation = 41;
                                                                         })},
                                 {.name = "VK_ClientGetVideoEffect",
                                  .call = OnPlay<VideoEffectParam>(VK_ClientGetVideoEffect, {})}}),
        SWEPT(FluencyParam,
              {{.name = "VK_AdjustFluency",
                .call = OnPlay<const FluencyParam>(VK_AdjustFluency, [](FluencyParam& f) { f.level = 3; })}}),
        SWEPT(SaveRealDataParam, {{.name = "VK_SaveRealData",
                                   .call =
                                       [](Case& c) {
                                           static const std::string path = TempFile("sweep-save-");
                                           return WithPlay(c, nullptr, [&](VK_HANDLE play) {
                                               const Outcome outcome = Bool(VK_SaveRealData(
                                                   play,
                                                   c.Struct<SaveRealDataParam>(
                                                       [](SaveRealDataParam& s) { s.path = path.c_str(); })));
                                               VK_StopSaveRealData(play);
                                               std::remove(path.c_str());
                                               return outcome;
                                           });
                                       }}}),
        SWEPT(CapturePictureParam,
              {{.name = "VK_CapturePicture, before any picture",
                .call = OnPlay<const CapturePictureParam>(
                    VK_CapturePicture, [](CapturePictureParam& p) { p.path = "/nonexistent/a.bmp"; }),
                .currentError = VK_ERROR_CAPTURE}}),
        UNSWEPT(DecodedFrame, "the library's picture for the host's decode callback, valid while it runs"),
        UNSWEPT(DecodedFrameInfo,
                "the library's description for the host's decode callback, valid while it runs"),

        // Talk.
        SWEPT(StartTalkParam, {{.name = "VK_StartTalk",
                                .teach = TeachTalk,
                                .call =
                                    [](Case& c) {
                                        return WithTalk(
                                            c, [] {}, [](VK_HANDLE) { return Outcome{.ok = true}; });
                                    },
                                .refusedMethod = "VideoTalkPeer.invite",
                                .refusalError = VK_ERROR_FAILED}}),
        SWEPT(TalkDataParam, {{.name = "VK_SendTalkData, once the device has answered",
                               .teach = TeachTalk,
                               .call =
                                   [](Case& c) {
                                       return WithTalk(
                                           c, [] {},
                                           [&](VK_HANDLE talk) {
                                               const int before = talkStates;
                                               Peer()->PushState("Answer");
                                               if (!WaitUntil([&] { return talkStates > before; }))
                                                   return Outcome{};
                                               static const std::string audio(160, 'a');
                                               return Bool(VK_SendTalkData(
                                                   talk, c.Struct<TalkDataParam>([](TalkDataParam& p) {
                                                       p.data =
                                                           reinterpret_cast<const uint8_t*>(audio.data());
                                                       p.length = static_cast<uint32_t>(audio.size());
                                                   })));
                                           });
                                   }}}),
        SWEPT(TalkAudioFormat,
              {{.name = "VK_SetDeviceMode, VK_DEVICE_MODE_AUDIO_FORMAT, and a talk",
                .teach = TeachTalk,
                .call = TalkSetting<TalkAudioFormat>(VK_DEVICE_MODE_AUDIO_FORMAT, PcmAudio)}}),
        SWEPT(TalkVideoFormat, {{.name = "VK_SetDeviceMode, VK_DEVICE_MODE_VIDEO_FORMAT, and a talk",
                                 .teach = TeachTalk,
                                 .call = TalkSetting<TalkVideoFormat>(VK_DEVICE_MODE_VIDEO_FORMAT,
                                                                      [](TalkVideoFormat& v) {
                                                                          v.compression = 5;
                                                                          v.frequency = 90000;
                                                                      })}}),
        SWEPT(BroadcastParam, {{.name = "VK_SetDeviceMode, VK_DEVICE_MODE_BROADCAST",
                                .call =
                                    [](Case& c) {
                                        auto* in = c.Struct<BroadcastParam>([](BroadcastParam& b) {
                                            Text(b.address, "239.0.0.9");
                                            b.port = 40000;
                                        });
                                        return Bool(VK_SetDeviceMode(c.login, VK_DEVICE_MODE_BROADCAST, in));
                                    }}}),
    };
}

}  // namespace velkor_test::sweep
