#pragma once

#include <optional>
#include <vector>

#include "RTP/H264SpsParser.h"
#include "foundation/Bytes.h"

namespace VELKOR {

// Rebuilds H.264 access units in Annex-B form from RTP payloads (RFC 6184: single units, STAP-A and FU-A),
// and remembers the stream's parameter sets from one unit to the next.
class H264AccessUnit {
public:
    // False for a payload that cannot be unpacked; the unit is then worthless.
    bool Append(Bytes payload);

    // False while the unit holds only parameter sets, SEI and the like.
    bool HasPicture() const { return isKey_.has_value(); }
    bool IsKey() const { return isKey_.value_or(false); }

    // Ends the unit. A key frame that lacks parameter sets gets the last known ones in front, so that
    // decoding can begin at any key frame.
    void Finish();

    Bytes Data() const { return data_; }

    // Begins the next unit.
    void Clear();

    // Of the last parameter sets; 0 until there were any.
    uint16_t Width() const { return sps_.width; }
    uint16_t Height() const { return sps_.height; }
    bool IsProgressive() const { return progressive_; }

private:
    void AppendAggregate(Bytes payload);
    bool AppendFragment(Bytes payload);
    void AppendStartCode();
    void AppendBytes(Bytes bytes);
    void Classify(Bytes stream);
    void RememberParameterSets(Bytes sps, Bytes pps, Bytes firstSlice);

    std::vector<uint8_t> data_;
    std::optional<bool> isKey_;  // decided by the first slice
    bool fragmentBegun_ = false;

    std::vector<uint8_t> parameterSets_;  // SPS and PPS with their start codes
    CH264SpsParser::SpsInfo sps_;
    bool progressive_ = true;
};

}  // namespace VELKOR
