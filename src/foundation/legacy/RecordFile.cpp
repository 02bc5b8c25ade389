#include "foundation/legacy/RecordFile.h"

#include <algorithm>

#include "foundation/Log.h"

namespace VELKOR::legacy {
namespace {

// The one kind that may have no duration.
constexpr int32_t kFlaggedKind = 4;

bool Holds(const std::vector<int32_t>& codes, int32_t code) { return std::ranges::count(codes, code) > 0; }

}  // namespace

int32_t RecordFileKind(const RecordFile& record) {
    if (record.typeFlag == 1) return kFlaggedKind;
    if (Holds(record.secondCodes, 14)) return 3;
    for (int32_t code : record.codes) {
        if (code == 284) return 2;
        if (code == 285 || code == 370) return 1;
        if (code == 371) return 19;
    }
    return record.codes.empty() ? 0 : 5;
}

bool RecordFileHasCode2(const RecordFile& record) { return Holds(record.secondCodes, 2); }

std::optional<RecordFileHostInfo> RecordFileToHostInfo(const RecordFile& record,
                                                       const RecordFileQuery& query) {
    if (IsLater(record.start, record.end)) {
        LOG_ERROR("record file starts at %s, after its end %s", FormatDateTime(record.start).c_str(),
                  FormatDateTime(record.end).c_str());
        return std::nullopt;
    }
    if (IsLater(record.start, query.windowEnd) || IsEarlier(record.end, query.windowStart))
        return std::nullopt;

    RecordFileHostInfo info{record.start, record.end, RecordFileKind(record)};
    if (query.clip) {
        info.start = std::max(info.start, query.windowStart, IsEarlier);
        info.end = std::min(info.end, query.windowEnd, IsEarlier);
        if (info.kind != kFlaggedKind && IsNotEarlier(info.start, info.end)) {
            LOG_ERROR("record file type is not 4 and startTime equal to endTime");
            return std::nullopt;
        }
    }
    if (query.downloadType != 0 && query.downloadType != info.kind + 1) {
        LOG_ERROR(
            "nDownLoadRecordType is not NET_RECORD_TYPE_ALL and pRecord->nRecordFileType != "
            "nDownLoadRecordType-1");
        return std::nullopt;
    }
    if (query.withCodes) info.codes = record.codes;
    return info;
}

}  // namespace VELKOR::legacy
