#include "RTP/render/PlayLibrary.h"

#include <gmock/gmock.h>

#include "support/EncodedMedia.h"

namespace VELKOR {
namespace {

constexpr int32_t kPort = CPlayLibrary::kFirstPlayPort;

// The headless play library itself, loaded from beside the test as the library loads it.
class PlayLibraryTest : public testing::Test {
protected:
    void Open(uint32_t bufferSize) {
        ASSERT_NE(play.OpenStream, nullptr) << "libqzplay.so did not load";
        ASSERT_TRUE(play.SetStreamOpenMode(kPort, 0));
        ASSERT_TRUE(play.OpenStream(kPort, nullptr, 0, bufferSize));
    }
    void TearDown() override {
        if (play.CloseStream) {
            play.Stop(kPort);
            play.CloseStream(kPort);
        }
    }

    CPlayLibrary library;
    const PlayEntryPoints& play = library.EntryPoints();
};

TEST_F(PlayLibraryTest, KeepsItsSettingsAndHasNoMicrophoneNorPictureYet) {
    Open(921600);
    int window = 0;
    ASSERT_TRUE(play.Play(kPort, &window));
    ASSERT_TRUE(play.SetColor(kPort, 0, 10, 20, 30, 40));
    int32_t brightness = 0, contrast = 0, saturation = 0, hue = 0;
    ASSERT_TRUE(play.GetColor(kPort, 0, &brightness, &contrast, &saturation, &hue));
    EXPECT_EQ(std::tie(brightness, contrast, saturation, hue), std::tuple(10, 20, 30, 40));
    EXPECT_TRUE(play.SetVolume(kPort, 32767));
    EXPECT_TRUE(play.AdjustFluency(kPort, 3));
    EXPECT_FALSE(play.OpenAudioRecord([](const uint8_t*, uint32_t, void*) {}, 16, 8000, 320, 0, nullptr));
    EXPECT_FALSE(play.CatchPic(kPort, (testing::TempDir() + "none.bmp").c_str()));
    EXPECT_FALSE(play.CatchPic(kPort + 1, (testing::TempDir() + "none.bmp").c_str()));  // not open
}

TEST_F(PlayLibraryTest, RefusesInputThatItCannotTakeAndBoundsWhatWaits) {
    constexpr uint32_t kBufferSize = 8000;
    Open(kBufferSize);
    const velkor_test::Buffer packet =
        velkor_test::MakeRtpPacket({.payloadType = 96}, velkor_test::Buffer(1000, 0x41));
    const std::vector<velkor_test::Buffer> refused = {
        {},
        {0x80, 0x60, 0, 1},
        velkor_test::MakeRtpPacket({.payloadType = 100}, velkor_test::Buffer(100, 1)),
        velkor_test::Buffer(700, 0xFF),
        velkor_test::MakeRtpPacket({.payloadType = 96}, velkor_test::Buffer(kBufferSize + 1, 0x41)),
    };
    for (const auto& input : refused) {
        EXPECT_FALSE(play.InputData(kPort, input.data(), static_cast<uint32_t>(input.size())))
            << input.size();
    }
    EXPECT_FALSE(play.InputData(kPort + 1, packet.data(), static_cast<uint32_t>(packet.size())));

    // Not playing, nothing is taken away, so the input piles up to its bound.
    int taken = 0;
    while (taken < 100 && play.InputData(kPort, packet.data(), static_cast<uint32_t>(packet.size()))) ++taken;
    EXPECT_EQ(taken, static_cast<int>(kBufferSize / packet.size()));
    EXPECT_GT(play.GetSourceBufferRemain(kPort), 0);
    EXPECT_TRUE(play.ResetSourceBuffer(kPort));
    EXPECT_EQ(play.GetSourceBufferRemain(kPort), 0);
}

}  // namespace
}  // namespace VELKOR
