#include "RTP/talk/AacEncoder.h"

#include <gmock/gmock.h>

#include "support/EncodedMedia.h"

namespace velkor_test {
namespace {

using namespace VELKOR;

std::vector<int16_t> Samples(const Buffer& pcm) {
    std::vector<int16_t> samples(pcm.size() / 2);
    std::memcpy(samples.data(), pcm.data(), samples.size() * 2);
    return samples;
}

int ZeroCrossings(const std::vector<int16_t>& samples) {
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return crossings;
}

TEST(AacEncoder, WhatItEncodesDecodesToTheSameTone) {
    // One second of 440 Hz at 16 kHz, mono.
    const Buffer pcm =
        RunFfmpeg("-f lavfi -i sine=frequency=440:sample_rate=16000:duration=1 -f s16le -ac 1 -");
    ASSERT_EQ(pcm.size(), 32000u);
    const auto encoder = AacWrapOpen(16000, 1, 32000, 8192);
    ASSERT_NE(encoder, nullptr);
    EXPECT_EQ(encoder->FrameBytes(), 2048u);

    std::vector<uint8_t> aac;
    for (size_t at = 0; at < pcm.size(); at += 1000) {  // not a whole frame at a time
        const size_t length = std::min<size_t>(1000, pcm.size() - at);
        ASSERT_EQ(AacWrapEncode(encoder.get(), {pcm.data() + at, length}, aac), kAacEncoded);
    }
    EXPECT_EQ(encoder->Buffered(), pcm.size() % 2048);
    ASSERT_GE(aac.size(), 7u);
    EXPECT_EQ(aac[0], 0xFF);  // an ADTS header
    EXPECT_EQ(aac[1] & 0xF0, 0xF0);

    const auto decoded = Samples(RunFfmpeg("-f aac -i - -f s16le -ac 1 -ar 16000 -", aac));
    // The encoder's look-ahead costs the last frames, whose PCM it has not finished.
    EXPECT_GT(decoded.size(), 12000u);
    // Half a second well past the encoder's priming silence holds 220 periods.
    const std::vector<int16_t> middle(decoded.begin() + 4000, decoded.begin() + 12000);
    EXPECT_NEAR(ZeroCrossings(middle) / 2.0, 220, 2);
}

TEST(AacEncoder, RefusesBadSettingsAndPcmThatDoesNotFit) {
    EXPECT_EQ(AacWrapOpen(16000, 0, 32000, 4096), nullptr);
    EXPECT_EQ(AacWrapOpen(16000, 1, 0, 4096), nullptr);
    EXPECT_EQ(AacWrapOpen(16000, 1, 32000, 0), nullptr);

    auto encoder = AacWrapOpen(8000, 1, 16000, 3000);
    ASSERT_NE(encoder, nullptr);
    std::vector<uint8_t> aac;
    EXPECT_EQ(AacWrapEncode(encoder.get(), Buffer(1000, 0), aac), kAacEncoded);
    EXPECT_EQ(encoder->Buffered(), 1000u);
    EXPECT_TRUE(aac.empty());
    EXPECT_EQ(AacWrapEncode(encoder.get(), Buffer(2001, 0), aac), kAacNoRoom);
    EXPECT_EQ(encoder->Buffered(), 1000u);
    EXPECT_EQ(AacWrapEncode(encoder.get(), {}, aac), kAacInvalid);
    EXPECT_EQ(AacWrapEncode(nullptr, Buffer(1000, 0), aac), kAacInvalid);
    EXPECT_EQ(AacWrapClose(std::move(encoder)), 1);
    EXPECT_EQ(AacWrapClose(nullptr), -1);
}

}  // namespace
}  // namespace velkor_test
