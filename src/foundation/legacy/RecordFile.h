// A recording as an older device lists it, and what the host is told of it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/legacy/DateTime.h"

namespace VELKOR::legacy {

struct RecordFile {
    DateTime start;
    DateTime end;
    int32_t typeFlag = 0;
    std::vector<int32_t> codes;
    std::vector<int32_t> secondCodes;
};

int32_t RecordFileKind(const RecordFile& record);
bool RecordFileHasCode2(const RecordFile& record);

struct RecordFileQuery {
    DateTime windowStart;
    DateTime windowEnd;
    bool clip = false;         // cuts the record's times to the window
    int32_t downloadType = 0;  // the kind + 1 that is wanted; 0 for any
    bool withCodes = false;
};

struct RecordFileHostInfo {
    DateTime start;
    DateTime end;
    int32_t kind = 0;
    std::vector<int32_t> codes;
};

// Nothing when the record does not answer the query.
std::optional<RecordFileHostInfo> RecordFileToHostInfo(const RecordFile& record,
                                                       const RecordFileQuery& query);

}  // namespace VELKOR::legacy
