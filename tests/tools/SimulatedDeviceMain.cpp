// A simulated device as a program of its own, for the demo and for trying a host by hand.
//
//   velkor-simulated-device [--port N] [--seconds N]
//
// Prints "listening on ADDRESS PORT as USER" and then "camera at URL" once it is ready, then serves until it
// is killed or the time is up (10 minutes unless told otherwise). The password is VELKOR_PASSWORD, or the
// device's own when unset. The camera streams a moving test picture that ffmpeg makes, to every play. It has
// a configuration "General", and tells each subscription of a few events.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/SimulatedDevice.h"
#include "support/device/EventPushes.h"
#include "support/device/Ffmpeg.h"
#include "support/device/RtspServer.h"

namespace {

struct Options {
    uint16_t port = 0;
    int seconds = 600;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const long value = std::strtol(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--port") == 0 && value >= 0 && value <= 65535) {
            options.port = static_cast<uint16_t>(value);
        } else if (std::strcmp(argv[i], "--seconds") == 0 && value > 0) {
            options.seconds = static_cast<int>(value);
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

// A configuration to read, and three events right behind the reply to each subscription.
void ServeConfigurationAndEvents(velkor_test::SimulatedDevice& device) {
    device.Answer("configManager.getMemberNames", R"({"names": ["General"]})");
    device.Answer("configManager.getConfig", R"({"table": {"MachineName": "Front gate", "LocalNo": 8001}})");
    const auto next = std::make_shared<std::atomic<uint32_t>>(1);
    device.On("eventManager.attach", [next](const velkor_test::ReceivedRequest&) {
        const uint32_t sid = next->fetch_add(1);
        Json::Value params;
        params["SID"] = sid;
        return velkor_test::Reply::Success(params).FollowedBy(velkor_test::EventPush(
            sid, {{"AlarmLocal", "Start", 1, R"({"UTC": 1657699750, "SenseMethod": "DoorMagnetism"})"},
                  {"DoorStatus", "Pulse", 0, R"({"UTC": 1657699751, "Status": "Open"})"},
                  {"AlarmLocal", "Stop", 1, R"({"UTC": 1657699790})"}}));
    });
    device.Answer("eventManager.detach");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--port N] [--seconds N]\n", argv[0]);
        return 2;
    }
    try {
        velkor_test::SimulatedDevice device({.port = options.port, .record = false});
        velkor_test::Credentials account = device.Account();
        if (const char* password = std::getenv("VELKOR_PASSWORD"); password && *password)
            account.password = password;
        device.SetAccount(account);
        ServeConfigurationAndEvents(device);
        // A door to open and a few cards to list, for the demo.
        device.Answer("accessControl.openDoor");
        device.Answer("RecordFinder.startFind");
        device.Answer("RecordFinder.doFind", R"({"found": 2, "records": [
            {"RecNo": 1, "CardNo": "10001", "UserID": "alice", "CardName": "Alice", "CardStatus": 0},
            {"RecNo": 2, "CardNo": "10002", "UserID": "bob", "CardName": "Bob", "CardStatus": 0}]})");
        device.Answer("RecordFinder.stopFind");

        velkor_test::RtspServer camera;
        std::vector<velkor_test::Buffer> picture = velkor_test::MakeH264Packets("320x240", 25);
        if (picture.empty()) std::fprintf(stderr, "ffmpeg made no picture: the camera streams nothing.\n");
        camera.SetMedia(std::move(picture));

        std::printf("listening on %s %u as %s\n", device.Address(), device.Port(), account.user.c_str());
        std::printf("camera at %s\n", camera.Url().c_str());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "The simulated device could not start: %s\n", failure.what());
        return 1;
    }
    return 0;
}
