#include "converters/SmallReaders.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "converters/Fields.h"

namespace VELKOR {

void ParseCategoryText(JsonView object, char (&category)[64]) {
    GetJsonStringIfPresent(object["Category"], category);
}

int ParseEventLongId(JsonView object, char (&id)[52]) {
    Read(object["EventLongID"], id);
    return 1;
}

int ParseAdditionalCode(JsonView object, char (&code)[36]) {
    Read(object["AdditionalCode"], code);
    return 1;
}

void ParseTriple(JsonView value, int32_t (&numbers)[3]) { ReadExactly(value, numbers); }

void BuildTriple(Json::Value& value, const int32_t (&numbers)[3]) { WriteArray(value, numbers); }

int32_t ParseIntInRange(JsonView value, int32_t minimum, int32_t maximum, int32_t otherwise) {
    if (!value.IsInt()) return otherwise;
    const int64_t number = value.Value().asInt64();
    return number >= minimum && number <= maximum ? static_cast<int32_t>(number) : otherwise;
}

void SetJsonTextFromAnsi(Json::Value& value, const char* text, size_t length) {
    if (!text) return;
    WriteText(value, std::string_view(text, strnlen(text, length)));
}

void ParseDiskSmartItem(JsonView object, DiskSmartItem& item) {
    ReadIfPresent(object["ID"], item.id);
    ReadIfPresent(object["Current"], item.current);
    GetJsonStringIfPresent(object["Name"], item.name);
    ReadIfPresent(object["Worst"], item.worst);
    ReadIfPresent(object["Threshold"], item.threshold);
    GetJsonStringIfPresent(object["Raw"], item.raw);
    ReadIfPresent(object["Predict"], item.predict);
    item.sync = -1;
    if (const JsonView sync = object["Sync"]; !sync.IsNull() && sync.AsInt() >= 0) item.sync = sync.AsInt();
}

int32_t ArrayDepthProbe::Probe(JsonView value) const { return shift_ < 0 ? -1 : MinDepth(value); }

int32_t ArrayDepthProbe::MinDepth(JsonView value) const {
    if (!IsRealArray(value)) return 0;
    const int n = value.Size();
    const int step = (n >> (shift_ & 31)) + 1;
    int32_t depth = MinDepth(value[0]);
    for (int d = step; d < n; d += step) {
        const int32_t sampled = MinDepth(value[d]);
        if (sampled == 0) return 1;
        depth = std::min(depth, sampled);
    }
    return depth + 1;
}

}  // namespace VELKOR
