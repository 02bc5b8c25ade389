#include "RTP/H264AccessUnit.h"

#include <algorithm>
#include <array>

namespace VELKOR {
namespace {

using namespace CH264SpsParser;

constexpr std::array<uint8_t, 4> kStartCode{0, 0, 0, 1};
constexpr size_t kParameterSetsLimit = 1024;  // exclusive, with their start codes

constexpr uint8_t kAggregateType = 24;  // STAP-A
constexpr uint8_t kFragmentType = 28;   // FU-A
constexpr uint8_t kFirstFragment = 0x80;
constexpr uint8_t kNalPriorityBits = 0xE0;

bool StartsWith(Bytes bytes, Bytes prefix) { return AsText(bytes).starts_with(AsText(prefix)); }

bool IsSlice(Bytes nal) { return NalTypeOf(nal[0]) == kSlice || NalTypeOf(nal[0]) == kIdrSlice; }

// Empty when the unit is no readable slice.
std::optional<bool> IsKeySlice(Bytes nal) {
    if (!IsSlice(nal)) return std::nullopt;
    if (NalTypeOf(nal[0]) == kIdrSlice) return true;
    const auto type = ReadSliceType(nal.subspan(1));
    if (!type) return std::nullopt;
    constexpr std::array<uint32_t, 6> kPredictedTypes{0, 5, 3, 8, 1, 6};  // P, SP and B
    return std::count(kPredictedTypes.begin(), kPredictedTypes.end(), *type) == 0;
}

}  // namespace

bool H264AccessUnit::Append(Bytes payload) {
    if (payload.size() < 2) return false;
    const size_t appendedAt = data_.size();
    const uint8_t type = NalTypeOf(payload[0]);
    if (type < kAggregateType) {
        // Some devices send Annex-B data as it comes from their encoder.
        if (!StartsWith(payload, kStartCode)) AppendStartCode();
        AppendBytes(payload);
    } else if (type == kAggregateType) {
        AppendAggregate(payload.subspan(1));
    } else if (type != kFragmentType || !AppendFragment(payload)) {
        return false;
    }
    Classify(Data().subspan(appendedAt));
    return true;
}

void H264AccessUnit::AppendAggregate(Bytes payload) {
    constexpr size_t kSizeField = sizeof(uint16_t);
    while (payload.size() > kSizeField) {
        const size_t size = LoadBigEndian<uint16_t>(payload.data());
        if (size > payload.size() - kSizeField) break;
        const Bytes nal = payload.subspan(kSizeField, size);
        payload = payload.subspan(kSizeField + size);
        if (nal.empty()) continue;

        AppendStartCode();
        AppendBytes(nal);
        // Among aggregated slices only an IDR slice makes a key frame.
        if (!isKey_ && IsSlice(nal)) isKey_ = NalTypeOf(nal[0]) == kIdrSlice;
    }
}

bool H264AccessUnit::AppendFragment(Bytes payload) {
    const uint8_t indicator = payload[0];
    const uint8_t header = payload[1];
    Bytes data = payload.subspan(2);

    if (header & kFirstFragment) {
        fragmentBegun_ = true;
        AppendStartCode();
        // Annex-B data that was fragmented as if its first zero were a NAL header.
        const Bytes restOfStartCode = Bytes(kStartCode).subspan(1);
        if (header == kFirstFragment && data.size() > restOfStartCode.size() &&
            StartsWith(data, restOfStartCode)) {
            data = data.subspan(restOfStartCode.size());
        } else {
            data_.push_back((indicator & kNalPriorityBits) | NalTypeOf(header));
        }
    }
    AppendBytes(data);
    return fragmentBegun_;
}

void H264AccessUnit::AppendStartCode() { AppendBytes(kStartCode); }

void H264AccessUnit::AppendBytes(Bytes bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }

void H264AccessUnit::Classify(Bytes stream) {
    while (!isKey_) {
        const Bytes nal = TakeNalUnit(stream);
        if (nal.empty()) break;
        isKey_ = IsKeySlice(nal);
    }
}

void H264AccessUnit::Finish() {
    if (!IsKey()) return;

    Bytes sps, pps, firstSlice;
    for (Bytes stream = data_; sps.empty() || pps.empty() || firstSlice.empty();) {
        const Bytes nal = TakeNalUnit(stream);
        if (nal.empty()) break;
        if (NalTypeOf(nal[0]) == kSps) sps = nal;
        if (NalTypeOf(nal[0]) == kPps) pps = nal;
        if (IsSlice(nal) && firstSlice.empty()) firstSlice = nal.subspan(1);
    }
    if (sps.empty() || pps.empty()) {
        data_.insert(data_.begin(), parameterSets_.begin(), parameterSets_.end());
    } else if (sps.size() + pps.size() + 2 * kStartCode.size() < kParameterSetsLimit) {
        RememberParameterSets(sps, pps, firstSlice);
    }
}

void H264AccessUnit::RememberParameterSets(Bytes sps, Bytes pps, Bytes firstSlice) {
    parameterSets_.clear();
    for (Bytes piece : {Bytes(kStartCode), sps, Bytes(kStartCode), pps}) {
        parameterSets_.insert(parameterSets_.end(), piece.begin(), piece.end());
    }
    sps_ = ParseSps(sps).value_or(sps_);
    progressive_ = sps_.framesOnly || !ReadFieldPicFlag(firstSlice, sps_.frameNumberBits).value_or(false);
}

void H264AccessUnit::Clear() {
    data_.clear();
    isKey_.reset();
    fragmentBegun_ = false;
}

}  // namespace VELKOR
