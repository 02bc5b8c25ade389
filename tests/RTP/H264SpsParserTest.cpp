#include "RTP/H264SpsParser.h"

#include <gmock/gmock.h>

#include "RTP/H264BitReader.h"
#include "support/EncodedMedia.h"

namespace velkor_test {
namespace {

using namespace VELKOR::CH264SpsParser;
using testing::FieldsAre;
using testing::Optional;

// Bytes from their binary digits, with an emulation-prevention byte wherever one is due.
Buffer Escaped(std::string digits) {
    std::erase(digits, ' ');
    digits.append(8 - digits.size() % 8, '1');
    Buffer bytes;
    for (size_t at = 0; at < digits.size(); at += 8) {
        const auto byte = static_cast<uint8_t>(std::stoi(digits.substr(at, 8), nullptr, 2));
        if (byte <= 3 && bytes.size() >= 2 && bytes.end()[-1] == 0 && bytes.end()[-2] == 0)
            bytes.push_back(3);
        bytes.push_back(byte);
    }
    return bytes;
}

const std::string kBaseline = "01100111 01000010 00000000 00011110 1 1 ";  // up to pic_order_cnt_type
const std::string k160By80 = " 1 0 0001010 00101 1 1 0";                   // from max_num_ref_frames

TEST(H264SpsParser, ReadsTheSizesThatX264Writes) {
    const struct {
        int width, height;
        const char* options;
        bool framesOnly;
    } cases[] = {
        {1920, 1080, "-profile:v baseline", true}, {1366, 770, "-profile:v high", true},
        {720, 540, "-flags +ildct+ilme", false},   {202, 98, "-x264-params cqm=jvt", true},
        {202, 99, "-pix_fmt yuv422p", true},       {201, 99, "-pix_fmt yuv444p -x264-params cqm=jvt", true},
    };
    for (const auto& c : cases) {
        const Buffer stream =
            EncodeH264(std::to_string(c.width) + "x" + std::to_string(c.height), 1, c.options);
        EXPECT_THAT(ProbeSps(stream), Optional(FieldsAre(c.width, c.height, c.framesOnly, testing::_)))
            << c.options;
    }
}

TEST(H264SpsParser, SkipsEmulationPreventionBytes) {
    const std::string longCode = std::string(24, '0') + "1" + std::string(24, '0');
    const Buffer sps = Escaped(kBaseline + "010 0" + longCode + "1 1" + k160By80);
    ASSERT_THAT(sps, testing::Contains(3));
    EXPECT_THAT(ParseSps(sps), Optional(FieldsAre(160, 80, true, 4)));
}

TEST(H264SpsParser, SkipsScalingLists) {
    // The first list ends early with a delta of -8; the second has all its 16 entries.
    const std::string lists = "1 000010001 1" + std::string(16, '1') + "000000";
    EXPECT_THAT(
        ParseSps(Escaped("01100111 01100100 00000000 00011110 1 010 1 1 0 1" + lists + "011 011" + k160By80)),
        Optional(FieldsAre(160, 80, true, 6)));
}

TEST(H264SpsParser, RefusesWhatIsCutShortOrOutOfRange) {
    const Buffer sps = Escaped(kBaseline + "011" + k160By80);
    ASSERT_TRUE(ParseSps(sps));
    for (size_t size = 0; size < sps.size(); ++size) EXPECT_FALSE(ParseSps(Buffer(&sps[0], &sps[size])));

    const std::string huge = std::string(31, '0') + std::string(32, '1');
    EXPECT_FALSE(ParseSps(Escaped(kBaseline + "00100" + k160By80)));                 // order count type 3
    EXPECT_FALSE(ParseSps(Escaped(kBaseline + "010 0 1 1" + huge + k160By80)));      // endless cycle
    EXPECT_FALSE(ParseSps(Escaped(kBaseline + "011 1 0" + huge + "1 1 1 0")));       // too wide
    EXPECT_FALSE(ParseSps(Escaped(kBaseline + "011 1 0 1 1 1 1 1 0001010 1 1 1")));  // cropped to nothing
}

// The Exp-Golomb code of a value, as binary digits.
std::string CodeOf(uint32_t value) {
    std::string digits;
    for (uint64_t rest = uint64_t{value} + 1; rest > 0; rest /= 2)
        digits.insert(digits.begin(), '0' + rest % 2);
    return std::string(digits.size() - 1, '0') + digits;
}

TEST(H264SpsParser, ReadsExpGolombCodesOfEveryLength) {
    const struct {
        uint32_t value;
        int64_t signedValue;
    } cases[] = {
        {0, 0},  // 1 bit
        {1, 1},
        {2, -1},
        {3, 2},
        {4, -2},    // 5 bits
        {30, -15},  // 9 bits, the longest that the tables hold
        {31, 16},   // 11 bits
        {1000, -500},
        {32766, -16383},  // 31 bits, the longest that the window holds
        {32767, 16384},   // 33 bits
        {1u << 24, -8388608},
        {UINT32_MAX - 1, -2147483647},  // 63 bits, the largest value
    };
    // Ones before a code are codes for 0 that move it across the bytes and the reader's refills. A head that
    // ends in 22 zeros (two zero bytes and six bits) puts an emulation-prevention byte before the byte where
    // the code begins; the longest codes hold one of their own.
    std::vector<std::string> heads;
    for (int ones = 0; ones < 72; ++ones) heads.push_back(std::string(ones, '1'));
    const std::string escapingHead = "1" + CodeOf((1u << 22) - 1);
    heads.push_back(escapingHead);
    ASSERT_THAT(Escaped(escapingHead + "1"), testing::ElementsAre(0x80, 0, 1, 0, 0, 3, 3));

    for (const auto& c : cases) {
        for (const std::string& head : heads) {
            const std::string code = CodeOf(c.value);
            const Buffer bytes = Escaped(head + code + "010");
            SCOPED_TRACE(testing::Message() << c.value << " after " << head.size() << " bits");
            for (const bool isSigned : {false, true}) {
                BitReader bits(bytes);
                bits.SkipCodes(static_cast<uint32_t>(head == escapingHead ? 2 : head.size()));
                if (isSigned)
                    EXPECT_EQ(bits.ReadSe(), c.signedValue);
                else
                    EXPECT_EQ(bits.ReadUe(), c.value);
                EXPECT_EQ(bits.ReadUe(), 1u);  // what follows the code
                EXPECT_FALSE(bits.Failed());
            }
            // Cut within the code.
            const size_t whole = (head.size() + code.size() - 1) / 8;
            if (head != escapingHead && whole < bytes.size()) {
                BitReader bits(VELKOR::Bytes(bytes).first(whole));
                bits.SkipCodes(static_cast<uint32_t>(head.size()) + 1);
                EXPECT_TRUE(bits.Failed());
            }
        }
    }

    // 32 zeros are more than any value has.
    const Buffer tooLong = Escaped(std::string(32, '0') + "1" + std::string(32, '0') + "1");
    BitReader bits(tooLong);
    bits.ReadUe();
    EXPECT_TRUE(bits.Failed());
}

TEST(H264SpsParser, SkipsEmulationPreventionBytesWhereverTheyFall) {
    for (int ones = 0; ones < 72; ++ones) {
        const Buffer bytes =
            Escaped(std::string(ones, '1') + std::string(16, '0') + "00000011" + CodeOf(32766));
        BitReader bits(bytes);
        bits.SkipCodes(ones);
        EXPECT_EQ(bits.ReadBits(16), 0u) << ones;
        EXPECT_EQ(bits.ReadBits(8), 3u) << ones;
        EXPECT_EQ(bits.ReadUe(), 32766u) << ones;
        EXPECT_FALSE(bits.Failed()) << ones;
    }
}

TEST(H264SpsParser, ReadsSliceHeaders) {
    EXPECT_EQ(ReadSliceType(Escaped("1 0001000")), 7u);
    EXPECT_EQ(ReadSliceType(Buffer{0, 0}), std::nullopt);
    EXPECT_EQ(ReadFieldPicFlag(Escaped("1 011 1 0000 1"), 4), true);
    EXPECT_EQ(ReadFieldPicFlag(Escaped("1 011 1 1111 0"), 4), false);
    EXPECT_EQ(FindFrameTypeByNal(Buffer{0, 0, 0, 1, 0x67, 9, 0, 0, 0, 1, 0x65, 9}), 'I');
    EXPECT_EQ(FindFrameTypeByNal(Buffer{0, 0, 0, 1, 0x41, 9, 0, 0, 0, 1, 0x65, 9}), 'P');
}

}  // namespace
}  // namespace velkor_test
