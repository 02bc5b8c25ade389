#include "RTP/H264SpsParser.h"

#include <string_view>

#include "RTP/H264BitReader.h"

namespace VELKOR::CH264SpsParser {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kShortStartCode = "\0\0\1"sv;
constexpr std::string_view kLongStartCode = "\0\0\0\1"sv;

constexpr size_t kMinProbeLength = 65;
constexpr uint32_t kFirstHighProfile = 100;
constexpr uint32_t kChroma420 = 1;
constexpr uint32_t kChroma422 = 2;
constexpr uint32_t kChroma444 = 3;
constexpr uint32_t kMinFrameNumberBits = 4;
constexpr uint32_t kMaxFrameNumberBits = 16;
constexpr uint32_t kMaxOrderCountCycle = 255;
constexpr int64_t kMacroblockSize = 16;

void SkipScalingList(BitReader& bits, int entries) {
    // A scale of 0 says that the last one repeats to the end of the list.
    uint8_t scale = 8;
    for (int i = 0; i < entries && scale != 0; ++i) scale = static_cast<uint8_t>(scale + bits.ReadSe());
}

// Reads what only the high profiles carry, and returns the chroma format.
uint32_t ReadHighProfileFields(BitReader& bits) {
    const uint32_t chroma = bits.ReadUe();
    if (chroma == kChroma444) bits.ReadBit();  // separate_colour_plane_flag
    bits.SkipCodes(2);                         // bit depths
    bits.ReadBit();                            // qpprime_y_zero_transform_bypass_flag
    if (bits.ReadBit()) {                      // seq_scaling_matrix_present_flag
        constexpr int kSmallLists = 6;
        const int lists = chroma == kChroma444 ? 12 : 8;
        for (int i = 0; i < lists; ++i) {
            if (bits.ReadBit()) SkipScalingList(bits, i < kSmallLists ? 16 : 64);
        }
    }
    return chroma;
}

bool SkipPictureOrderFields(BitReader& bits) {
    switch (bits.ReadUe()) {  // pic_order_cnt_type
        case 0: bits.SkipCodes(1); return true;
        case 1: {
            bits.ReadBit();
            bits.SkipCodes(2);
            const uint32_t cycle = bits.ReadUe();
            if (cycle > kMaxOrderCountCycle) return false;
            bits.SkipCodes(cycle);
            return true;
        }
        case 2: return true;
        default: return false;
    }
}

int64_t ReadCropOffsets(BitReader& bits) {
    const int64_t first = bits.ReadUe();
    return first + bits.ReadUe();
}

bool IsPictureSide(int64_t pixels) { return pixels > 0 && pixels <= UINT16_MAX; }

}  // namespace

Bytes TakeNalUnit(Bytes& stream) {
    std::string_view rest = AsText(stream);
    std::string_view unit;
    while (unit.empty()) {
        const size_t start = rest.find(kShortStartCode);
        if (start == rest.npos) break;
        rest.remove_prefix(start + kShortStartCode.size());
        unit = rest.substr(0, rest.find(kShortStartCode));
        rest.remove_prefix(unit.size());
        // No unit ends in a zero: those belong to the next start code.
        while (unit.ends_with('\0')) unit.remove_suffix(1);
    }
    stream = unit.empty() ? Bytes{} : AsBytes(rest);
    return AsBytes(unit);
}

std::optional<SpsInfo> ParseSps(Bytes nal) {
    if (nal.empty()) return std::nullopt;
    BitReader bits(nal.subspan(1));

    const uint32_t profile = bits.ReadBits(8);
    bits.ReadBits(16);  // constraint flags and level
    bits.SkipCodes(1);  // seq_parameter_set_id
    const uint32_t chroma = profile >= kFirstHighProfile ? ReadHighProfileFields(bits) : kChroma420;

    const uint32_t extraFrameNumberBits = bits.ReadUe();
    if (extraFrameNumberBits > kMaxFrameNumberBits - kMinFrameNumberBits) return std::nullopt;
    if (!SkipPictureOrderFields(bits)) return std::nullopt;
    bits.SkipCodes(1);  // max_num_ref_frames
    bits.ReadBit();     // gaps_in_frame_num_value_allowed_flag

    int64_t width = (bits.ReadUe() + int64_t{1}) * kMacroblockSize;
    int64_t height = (bits.ReadUe() + int64_t{1}) * kMacroblockSize;
    const bool framesOnly = bits.ReadBit();
    if (!framesOnly) bits.ReadBit();  // mb_adaptive_frame_field_flag
    bits.ReadBit();                   // direct_8x8_inference_flag
    if (bits.ReadBit()) {             // frame_cropping_flag; the offsets count chroma samples
        width -= ReadCropOffsets(bits) * (chroma == kChroma420 || chroma == kChroma422 ? 2 : 1);
        height -= ReadCropOffsets(bits) * (chroma == kChroma420 ? 2 : 1);
    }
    if (!framesOnly) height *= 2;

    if (bits.Failed() || !IsPictureSide(width) || !IsPictureSide(height)) return std::nullopt;
    return SpsInfo{static_cast<uint16_t>(width), static_cast<uint16_t>(height), framesOnly,
                   static_cast<int>(kMinFrameNumberBits + extraFrameNumberBits)};
}

std::optional<uint32_t> ReadSliceType(Bytes slice) {
    BitReader bits(slice);
    bits.SkipCodes(1);  // first_mb_in_slice
    const uint32_t type = bits.ReadUe();
    return bits.Failed() ? std::nullopt : std::optional(type);
}

std::optional<bool> ReadFieldPicFlag(Bytes slice, int frameNumberBits) {
    BitReader bits(slice);
    bits.SkipCodes(3);  // first_mb_in_slice, slice_type, pic_parameter_set_id
    bits.ReadBits(frameNumberBits);
    const bool isField = bits.ReadBit();
    return bits.Failed() ? std::nullopt : std::optional(isField);
}

char FindFrameTypeByNal(Bytes stream) {
    const std::string_view text = AsText(stream);
    for (size_t at = text.find(kLongStartCode); at != text.npos; at = text.find(kLongStartCode, at)) {
        at += kLongStartCode.size();
        if (at + 1 >= text.size()) break;
        if (NalTypeOf(stream[at]) == kIdrSlice) return 'I';
        if (NalTypeOf(stream[at]) == kSlice) break;
    }
    return 'P';
}

std::optional<SpsInfo> ProbeSps(Bytes stream) {
    if (stream.size() < kMinProbeLength) return std::nullopt;
    for (Bytes nal = TakeNalUnit(stream); !nal.empty(); nal = TakeNalUnit(stream)) {
        if (NalTypeOf(nal[0]) == kSps) return ParseSps(nal);
    }
    return std::nullopt;
}

}  // namespace VELKOR::CH264SpsParser
