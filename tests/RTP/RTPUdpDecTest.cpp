#include "RTP/RTPUdpDec.h"

#include <random>
#include <set>

#include <gmock/gmock.h>

#include "support/EncodedMedia.h"

namespace velkor_test {
namespace {

using namespace VELKOR;
using testing::ElementsAre;

const Buffer kSps{0x67, 0x42, 0x00, 0x1E, 0xDC, 0x28, 0xBB};  // 160 x 80
const Buffer kPps{0x68, 0xCE};
const Buffer kIdr{0x65, 0x88, 0x84};
const Buffer kPredicted{0x41, 0x9A, 0x02};

Buffer AnnexB(std::initializer_list<Buffer> units) {
    Buffer stream;
    for (const Buffer& unit : units) {
        stream.insert(stream.end(), {0, 0, 0, 1});
        stream.insert(stream.end(), unit.begin(), unit.end());
    }
    return stream;
}

class RTPUdpDecTest : public testing::Test {
protected:
    bool Put(const Buffer& packet) {
        return decoder.PutPacket(packet, [this](Bytes frame) {
            EXPECT_LE(frame.size(), CRTPUdpDec::kDefaultMaxFrameLength);
            headers.push_back(ReadQzFrameHeader(frame).value());
            letters += LetterOf(headers.back().type);
            payloads.push_back(QzPayloadOf(frame));
        });
    }

    // The payloads of one frame; the last one is marked.
    void PutVideo(const std::vector<Buffer>& frame) {
        ++timestamp;
        for (const Buffer& payload : frame) {
            Put(MakeRtpPacket(
                {.payloadType = 96, .marker = &payload == &frame.back(), .timestamp = timestamp}, payload));
        }
    }

    CRTPUdpDec decoder;
    uint32_t timestamp = 0;
    std::vector<CQzFrame> headers;
    std::string letters;
    std::vector<Buffer> payloads;
};

TEST_F(RTPUdpDecTest, WhatFfmpegPacketizesDecodesToTheSamePictures) {
    const Buffer stream = EncodeH264("322x242", 12, "-g 5");
    std::set<int> packetTypes;
    for (const Buffer& packet : PacketizeH264(stream)) {
        packetTypes.insert(packet[12] & 0x1F);
        EXPECT_TRUE(Put(packet));
    }
    ASSERT_THAT(packetTypes, testing::IsSupersetOf({1, 24, 28}));

    ASSERT_EQ(letters, "IPPPPIPPPPIP");
    EXPECT_EQ(headers[10].sequence, 10u);
    EXPECT_EQ(std::tuple(headers[10].width, headers[10].height, headers[10].encodeType),
              std::tuple(322, 242, 2));
    Buffer rebuilt;
    for (const Buffer& payload : payloads) rebuilt.insert(rebuilt.end(), payload.begin(), payload.end());
    const auto pictures = DecodeH264(rebuilt);
    EXPECT_EQ(pictures.size(), 12u);
    EXPECT_EQ(pictures, DecodeH264(stream));
}

TEST_F(RTPUdpDecTest, KeyFramesGetTheLastParameterSets) {
    Buffer oversized = kSps;
    oversized.resize(1016 - kPps.size(), 0xFF);
    PutVideo({kIdr});
    PutVideo({kSps, kPps, kIdr});
    PutVideo({oversized, kPps, kIdr});
    PutVideo({kIdr});
    EXPECT_THAT(payloads, ElementsAre(AnnexB({kIdr}), AnnexB({kSps, kPps, kIdr}),
                                      AnnexB({oversized, kPps, kIdr}), AnnexB({kSps, kPps, kIdr})));
    EXPECT_EQ(headers.front().width, 0);
    EXPECT_EQ(headers.back().width, 160);
}

TEST_F(RTPUdpDecTest, TakesAnnexBDataWholeOrFragmented) {
    const Buffer unit = AnnexB({kSps, kPps, kIdr});
    Buffer first{0x1C, 0x80}, last{0x1C, 0x40};
    first.insert(first.end(), unit.begin() + 1, unit.end() - 1);
    last.push_back(unit.back());
    PutVideo({first, last});
    PutVideo({unit});
    EXPECT_EQ(letters, "II");
    EXPECT_THAT(payloads, ElementsAre(unit, unit));
    EXPECT_EQ(headers.front().height, 80);
}

TEST_F(RTPUdpDecTest, FramesEndAtAMarkedPictureOrANewTimestamp) {
    const Buffer sei{0x06, 0x05, 0x80};
    Put(MakeRtpPacket({.payloadType = 96, .marker = true, .timestamp = 1}, sei));
    Put(MakeRtpPacket({.payloadType = 96, .marker = false, .timestamp = 1}, kIdr));
    EXPECT_EQ(letters, "");
    Put(MakeRtpPacket({.payloadType = 96, .marker = true, .timestamp = 2}, kPredicted));
    EXPECT_EQ(letters, "IP");
    EXPECT_THAT(payloads, ElementsAre(AnnexB({sei, kIdr}), AnnexB({kPredicted})));
}

TEST_F(RTPUdpDecTest, ABadPacketCostsOnlyItsFrame) {
    const std::vector<Buffer> badFrames[] = {
        {kIdr, {0x41}, kIdr},                                     // too short
        {kIdr, {0x19, 1, 2}},                                     // STAP-B
        {{0x7C, 0x05, 1}, {0x7C, 0x45, 2}},                       // the first fragment is missing
        std::vector<Buffer>(600, Buffer(1000, 0x41)),             // too long
        {Buffer(CRTPUdpDec::kDefaultMaxFrameLength - 10, 0x41)},  // too long once it has a header
    };
    for (const auto& frame : badFrames) {
        payloads.clear();
        PutVideo(frame);
        PutVideo({kPredicted});
        EXPECT_THAT(payloads, ElementsAre(AnnexB({kPredicted})));
    }
}

TEST_F(RTPUdpDecTest, AudioIsThePayloadsWithoutHeadersOrPadding) {
    decoder.SetStreamInfo(kQzAudioG711ALaw, 16000);
    Buffer dressed = MakeRtpPacket({.marker = false}, {9, 9, 9, 9, 0xBE, 0xDE, 0, 1, 9, 9, 9, 9, 1, 2, 0, 2});
    dressed[0] = 0xB1;  // one contributing source, an extension and padding
    EXPECT_TRUE(Put(dressed));
    EXPECT_FALSE(Put(MakeRtpPacket({.payloadType = 98}, {9})));
    EXPECT_TRUE(Put(MakeRtpPacket({}, {3})));
    dressed.back() = 200;
    EXPECT_FALSE(Put(dressed));

    ASSERT_THAT(payloads, ElementsAre(Buffer{1, 2, 3}));
    EXPECT_EQ(std::tuple(letters, headers[0].encodeType, headers[0].sampleRateCode), std::tuple("A", 14, 4));
}

TEST_F(RTPUdpDecTest, GoesOnAfterArbitraryPackets) {
    std::mt19937 random(1);
    const Buffer likelyBytes{0, 0, 0, 1, 3, 5, 7, 8, 24, 28, 0x80, 0x85, 0xFF};
    for (int i = 0; i < 20000; ++i) {
        Buffer payload(random() % 24);
        for (uint8_t& byte : payload) byte = likelyBytes[random() % likelyBytes.size()];
        Buffer packet = MakeRtpPacket({.payloadType = 96, .marker = random() % 4 == 0}, payload);
        if (random() % 8 == 0) packet[0] = static_cast<uint8_t>(random());
        Put(packet);
    }
    PutVideo({kPredicted});
    EXPECT_EQ(payloads.back(), AnnexB({kPredicted}));
}

}  // namespace
}  // namespace velkor_test
