#include "RTP/render/VideoRender.h"

#include <gmock/gmock.h>

#include "support/RecordingPlayLibrary.h"

namespace VELKOR {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class VideoRenderTest : public testing::Test {
protected:
    void OpenLive() {
        ASSERT_TRUE(render.Open(StreamMode::kLive, RenderType::kLiveView));
        play.TakeCalls();
    }

    velkor_test::RecordingPlayLibrary play;
    CPlayLibrary library;
    CVideoRender render{library, NoWindow()};
};

TEST_F(VideoRenderTest, OpensAndClosesItsPort) {
    ASSERT_TRUE(render.Open(StreamMode::kRecording, RenderType::kLocalAudio16));
    EXPECT_FALSE(render.Open(StreamMode::kLive, RenderType::kLiveView));
    EXPECT_FALSE(render.SetWindow(NoWindow()));
    EXPECT_TRUE(render.IsSoundOn());
    EXPECT_TRUE(render.Close());
    EXPECT_FALSE(render.Close());
    EXPECT_FALSE(render.InputData(AsBytes("late")));
    EXPECT_THAT(play.TakeCalls(), ElementsAre("SetStreamOpenMode(99, 1)", "OpenStream(99, null, 0, 921600)",
                                              "SetDisplayCallBack(99, *, *)", "SetAudioCallBack(99, *, *)",
                                              "SetDecodeCallBack(99, *, *)", "RigisterDrawFun(99, *, *)",
                                              "Play(99, *)", "PlaySoundShare(99)",
                                              "SetDemuxCallBack(99, *, *)", "Stop(99)", "CloseStream(99)"));
}

TEST_F(VideoRenderTest, AFailedOpenUndoesItselfAndFreesThePort) {
    const std::pair<const char*, const char*> cases[] = {
        {"SetStreamOpenMode", "SetStreamOpenMode(32, 0)"},
        {"OpenStream", "OpenStream(32, null, 0, 921600)"},
        {"SetAudioCallBack", "CloseStream(32)"},
        {"Play", "CloseStream(32)"},
        {"PlaySoundShare", "CloseStream(32)"},
        {"SetDemuxCallBack", "CloseStream(32)"},
    };
    for (const auto& [refused, lastCall] : cases) {
        play.Refuse(refused);
        EXPECT_FALSE(render.Open(StreamMode::kLive, RenderType::kTalk)) << refused;
        EXPECT_EQ(play.TakeCalls().back(), lastCall);
        play.Refuse(refused, false);
    }
    play.Refuse("RigisterDrawFun");
    EXPECT_TRUE(render.Open(StreamMode::kLive, RenderType::kTalk));
}

TEST_F(VideoRenderTest, ThirtyTwoPortsAreSharedAndLocalAudioNeedsNone) {
    std::deque<CVideoRender> others;
    for (int i = 0; i < 32; ++i) {
        ASSERT_TRUE(others.emplace_back(library, NoWindow()).Open(StreamMode::kLive, RenderType::kLiveView));
    }
    EXPECT_FALSE(render.Open(StreamMode::kLive, RenderType::kLiveView));
    ASSERT_TRUE(render.Open(StreamMode::kLive, RenderType::kLocalAudio));
    render.Close();
    EXPECT_EQ(play.TakeCalls().back(), "CloseStream(100)");

    others[5].Close();
    ASSERT_TRUE(render.Open(StreamMode::kLive, RenderType::kLiveView));
    EXPECT_EQ(play.TakeCalls().back(), "SetDemuxCallBack(37, *, *)");
}

TEST_F(VideoRenderTest, StepsAndBuffers) {
    EXPECT_EQ(render.ResetBuffers(), -1);
    OpenLive();
    EXPECT_FALSE(render.StopStepping());
    EXPECT_TRUE(render.Step());
    EXPECT_TRUE(render.StopStepping());
    EXPECT_THAT(play.TakeCalls(), ElementsAre("OneByOne(32)", "Play(32, *)"));

    play.Refuse("ResetBuffer");
    EXPECT_EQ(render.ResetBuffers(), -4);
    EXPECT_FALSE(render.QueryTime());
}

TEST_F(VideoRenderTest, ScalesVolumeAndColoursToThePlayLibrarysSteps) {
    OpenLive();
    EXPECT_TRUE(render.SetVolume(100));
    EXPECT_TRUE(render.SetVolume(50));
    EXPECT_TRUE(render.SetColor({.brightness = 255, .contrast = 0, .hue = 7, .saturation = 128}));
    EXPECT_FALSE(render.AdjustFluency(7));
    EXPECT_THAT(play.TakeCalls(), ElementsAre("SetVolume(32, 65535)", "SetVolume(32, 32767)",
                                              "SetColor(32, 0, 128, 0, 64, 4)"));
}

TEST(RenderDataTest, NamesListedResolutionsByTheirCodeAndGivesTheSizeOfOthers) {
    const std::tuple<int32_t, int32_t, uint8_t, uint16_t, uint16_t> cases[] = {
        {1920, 1080, 18, 0, 0},
        {352, 288, 0, 0, 0},
        {1366, 768, kUnlistedResolution, 1366, 768},
    };
    for (const auto& [width, height, code, shownWidth, shownHeight] : cases) {
        const VideoFrameDetail detail =
            DescribeVideoFrame({.kind = kPlayVideo, .encodeType = 2, .width = width, .height = height});
        EXPECT_EQ(detail.resolution, code) << width;
        EXPECT_EQ(detail.width, shownWidth) << width;
        EXPECT_EQ(detail.height, shownHeight) << width;
        EXPECT_EQ(detail.standard, height == 288 ? 0 : 1) << width;
    }
}

TEST_F(VideoRenderTest, AMissingEntryPointFailsOnlyWhatNeedsIt) {
    play.EntryPoints().SetVolume = nullptr;
    OpenLive();
    EXPECT_FALSE(render.SetVolume(50));
    EXPECT_TRUE(render.PlaySound());
    render.Close();
    play.EntryPoints().Stop = nullptr;
    EXPECT_FALSE(render.Open(StreamMode::kLive, RenderType::kLiveView));
}

TEST_F(VideoRenderTest, TheSinkGetsTheKindsItWantsFromItsOwnPortUntilTheClose) {
    OpenLive();
    std::vector<RenderDataDetail> details;
    render.SetDataSink(std::make_shared<RenderDataSink>(
        RenderDataSink{kRenderEncodedVideo | kRenderSamples,
                       [&](Bytes, const auto& detail) { details.push_back(detail); }}));
    const auto on = play.CallbacksOf(32);
    const auto demux = [&](int32_t port, PlayDemuxInfo info) { on.demux(port, nullptr, 0, &info, on.user); };

    demux(33, {.kind = kPlayVideo});
    on.display(32, nullptr, 0, 16, 16, on.user);
    EXPECT_THAT(details, IsEmpty());

    demux(32, {.kind = kPlayVideo, .pictureKind = 2, .encodeType = 2, .width = 1920, .height = 1080});
    demux(32, {.kind = kPlayVideo, .width = 1366, .height = 576});
    demux(32, {.kind = kPlayAudio, .bitsPerSample = 16, .sampleRate = 44100});
    on.audio(32, nullptr, 0, on.user);
    render.Close();
    on.audio(32, nullptr, 0, on.user);

    ASSERT_EQ(details.size(), 3u);
    EXPECT_THAT(std::get<VideoFrameDetail>(details[0]),
                testing::FieldsAre(2, 1, 1, 18, 0, 32, testing::_, 0, 0));
    EXPECT_THAT(std::get<VideoFrameDetail>(details[1]),
                testing::FieldsAre(0, 0, 0, 255, 0x58564944, 32, testing::_, 1366, 576));
    EXPECT_THAT(std::get<SamplesDetail>(details[2]), testing::FieldsAre(1, 5, 16));
}

TEST(PlayLibraryTest, WithoutTheFileNothingOpens) {
    CPlayLibrary library("libnot-there.so");
    CVideoRender render(library, NoWindow());
    EXPECT_FALSE(render.Open(StreamMode::kLive, RenderType::kLiveView));
    EXPECT_FALSE(render.OpenAudioCapture(nullptr, 16, 8000, 640, nullptr));
    EXPECT_FALSE(render.CloseAudioCapture());
}

}  // namespace
}  // namespace VELKOR
