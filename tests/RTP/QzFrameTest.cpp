#include "RTP/QzFrame.h"

#include <gmock/gmock.h>

#include "platform/Clock.h"
#include "support/EncodedMedia.h"

namespace velkor_test {
namespace {

using namespace VELKOR;

Buffer Write(const CQzFrame& header, const Buffer& payload) {
    Buffer frame(header.ComputeLengths(payload.size()).total, 0xEE);
    header.WriteFrame(payload, frame);
    return frame;
}

TEST(QzFrame, AudioFrameOnTheWire) {
    CQzFrame header{.type = QzFrameType::kAudio,
                    .sequence = 0x0102,
                    .milliseconds = 999,
                    .encodeType = 14,
                    .audioChannels = 1,
                    .sampleRateCode = 4};
    const int64_t time =
        platform::FromLocalTime({2022, 7, 9, 13, 5, 33}, platform::DaylightSaving::kByTheDate);
    header.SetDateTime(time);
    EXPECT_EQ(header.GetDateTime(), time);

    const Buffer frame = Write(header, {1, 0, 0, 0, 2});
    // clang-format off
    EXPECT_EQ(frame, (Buffer{'Q', 'Z', 'A', 'V', 0xF0, 0, 0, 0, 2, 1, 0, 0, 49, 0, 0, 0,
                             0x61, 0xD1, 0xD2, 0x59, 0xE7, 3, 12, 0xB9,
                             0x83, 1, 14, 4, 0x88, 3, 0, 0, 0, 0, 0, 0,
                             1, 0, 0, 0, 2, 'q', 'z', 'a', 'v', 49, 0, 0, 0}));
    // clang-format on
    EXPECT_EQ(parser_video_info(frame), 14);
    EXPECT_EQ(ReadAssistSubType(frame), -1);
}

TEST(QzFrame, KeyFramesTakeTheShortestImageBlockAndReadBack) {
    const struct {
        uint16_t width, height;
        Buffer block;
    } cases[] = {
        {1920, 1080, {0x80, 0, 240, 135}},
        {1366, 768, {0x82, 0, 0, 0, 0x56, 5, 0, 3}},
        {2048, 1536, {0x82, 0, 0, 0, 0, 8, 0, 6}},
    };
    for (const auto& c : cases) {
        const Buffer frame = Write({.type = QzFrameTypeOf('I'),
                                    .encodeType = 2,
                                    .frameRate = 25,
                                    .width = c.width,
                                    .height = c.height},
                                   {7, 8, 9});
        EXPECT_EQ(Buffer(&frame[24], &frame[28]), (Buffer{0x81, 0, 2, 25}));
        EXPECT_EQ(Buffer(&frame[28], &frame[28 + c.block.size()]), c.block);
        EXPECT_EQ(QzPayloadOf(frame), (Buffer{7, 8, 9}));
        EXPECT_THAT(ReadQzFrameLayout(frame), testing::FieldsAre(36 + c.block.size(), 3));

        const CQzFrame header = ReadQzFrameHeader(frame).value();
        EXPECT_EQ(std::tuple(LetterOf(header.type), header.width, header.height),
                  std::tuple('I', c.width, c.height));
        EXPECT_EQ(parser_video_info(frame), -1);
    }
}

TEST(QzFrame, ReadersStepOverVariableBlocksAndRefuseMalformedOnes) {
    const std::pair<Buffer, int> cases[] = {
        {{0x84, 0, 0, 6, 0, 0, 0x83, 1, 16, 2}, 16},
        {{0x84, 0, 0, 0, 0x83, 1, 16, 2}, -1},  // would never advance
        {{0x84, 0, 1, 0, 0x83, 1, 16, 2}, -1},  // longer than the header
        {{0x99, 0, 0, 0, 0x83, 1, 16, 2}, -1},
        {{0x83, 1, 16}, -1},
        {{0x84}, -1},
    };
    for (const auto& [blocks, encodeType] : cases) {
        Buffer frame = Write({.type = QzFrameType::kAudio}, {});
        frame.resize(kQzBaseHeaderLength);
        frame[22] = static_cast<uint8_t>(blocks.size());
        frame.insert(frame.end(), blocks.begin(), blocks.end());
        EXPECT_EQ(parser_video_info(frame), encodeType);
        EXPECT_EQ(ReadQzFrameHeader(frame).has_value(), encodeType != -1);
    }
}

TEST(QzFrame, ReadersStayInsideATruncatedFrame) {
    const Buffer frame = Write({.type = QzFrameType::kAssist, .subType = 9}, {});
    for (size_t size = 0; size < frame.size(); ++size) {
        const Buffer cut(frame.data(), frame.data() + size);
        EXPECT_EQ(ReadQzFrameLayout(cut).headerLength, 0u);
        EXPECT_EQ(ReadQzFrameHeader(cut).has_value(), size >= 32);
        EXPECT_EQ(ReadAssistSubType(cut), size > 5 ? 9 : -1);
    }
}

TEST(QzFrame, Checksums) {
    EXPECT_EQ(ChecksumSum8(Buffer(300, 1)), 0x2C);
    EXPECT_EQ(ChecksumSum32(Buffer{0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 1}), 0x010001u);
    EXPECT_EQ(ChecksumCrc32(AsBytes("123456789")), 0xCBF43926u);
}

}  // namespace
}  // namespace velkor_test
