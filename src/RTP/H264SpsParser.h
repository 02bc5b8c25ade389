// Reads just enough of an H.264 stream to label its frames. No function reads outside the bytes that it is
// given, and each gives an empty result when they end too early.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/Bytes.h"

namespace VELKOR::CH264SpsParser {

enum NalType : uint8_t { kSlice = 1, kIdrSlice = 5, kSps = 7, kPps = 8 };

constexpr uint8_t NalTypeOf(uint8_t nalHeader) { return nalHeader & 0x1F; }

// Takes the first NAL unit, without its start code, off an Annex-B stream. Empty when none is left.
Bytes TakeNalUnit(Bytes& stream);

struct SpsInfo {
    uint16_t width = 0;  // after cropping
    uint16_t height = 0;
    bool framesOnly = true;  // false when pictures may be coded as fields
    int frameNumberBits = 0;
};

// `nal` begins with the NAL header byte.
std::optional<SpsInfo> ParseSps(Bytes nal);

// `slice` begins after the NAL header byte.
std::optional<uint32_t> ReadSliceType(Bytes slice);
std::optional<bool> ReadFieldPicFlag(Bytes slice, int frameNumberBits);

// 'I' when the first slice behind a four-byte start code is an IDR slice, else 'P'.
char FindFrameTypeByNal(Bytes stream);

// The first sequence parameter set in an Annex-B stream of more than 64 bytes.
std::optional<SpsInfo> ProbeSps(Bytes stream);

}  // namespace VELKOR::CH264SpsParser
