// Plays the simulated device's camera, which streams a test picture made by ffmpeg, and writes a snapshot.
//
//   live_view_demo [snapshot path]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <velkor/errors.h>
#include <velkor/library.h>
#include <velkor/live.h>
#include <velkor/session.h>

#include "support/EncodedMedia.h"
#include "support/HostLogin.h"
#include "support/SimulatedDevice.h"
#include "support/device/RtspServer.h"

namespace {

std::atomic<uint64_t> packets = 0;

void OnData(VK_HANDLE, const uint8_t*, uint32_t, int32_t, void*) { ++packets; }

int Fail(const char* what) {
    std::fprintf(stderr, "%s failed: %08X\n", what, static_cast<unsigned>(VK_GetLastError()));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path =
        argc > 1 ? argv[1] : (std::filesystem::temp_directory_path() / "velkor-snapshot.bmp").string();

    velkor_test::SimulatedDevice device;
    velkor_test::RtspServer camera;
    camera.SetMedia(velkor_test::PacketizeH264(velkor_test::EncodeH264("320x240", 25)));

    if (!VK_Startup(0)) return Fail("VK_Startup");
    const VK_HANDLE login = velkor_test::LogInAsHost(device, true);
    if (!login) return Fail("VK_Login");

    RealPlayUrl url{.dwSize = sizeof url, .url = {}};
    std::snprintf(url.url, sizeof url.url, "%s", camera.Url().c_str());
    int window = 0;  // the headless play library only keeps it
    const RealPlayParam param{
        .dwSize = sizeof param, .url = &url, .callback = OnData, .user = nullptr, .window = &window};
    const VK_HANDLE play = VK_RealPlay(login, &param, 0);
    if (!play) return Fail("VK_RealPlay");
    std::printf("Playing %s\n", url.url);

    const CapturePictureParam capture{.dwSize = sizeof capture, .path = path.c_str()};
    bool captured = false;
    for (int tries = 0; tries < 500 && !captured; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        captured = VK_CapturePicture(play, &capture);
    }
    std::printf("%llu packets received\n", static_cast<unsigned long long>(packets.load()));
    VK_StopRealPlay(play);
    VK_Logout(login);
    VK_Cleanup();
    if (!captured) return Fail("VK_CapturePicture");
    std::printf("Snapshot written to %s\n", path.c_str());
    return 0;
}
