// Readers of single texts and short arrays, and a probe of how deeply arrays nest.
#pragma once

#include <cstdint>

#include "foundation/Json.h"

namespace VELKOR {

// "Category", when present.
void ParseCategoryText(JsonView object, char (&category)[64]);
// These clear the field also when the member is missing, and answer 1.
int ParseEventLongId(JsonView object, char (&id)[52]);
int ParseAdditionalCode(JsonView object, char (&code)[36]);

// Needs an array of exactly three, and keeps the numbers otherwise.
void ParseTriple(JsonView value, int32_t (&numbers)[3]);
void BuildTriple(Json::Value& value, const int32_t (&numbers)[3]);

// The value when it is a JSON integer in [minimum, maximum]; a real, text or boolean gives the default.
int32_t ParseIntInRange(JsonView value, int32_t minimum, int32_t maximum, int32_t otherwise);

// The first `length` bytes of a host text, up to a NUL, as UTF-8.
void SetJsonTextFromAnsi(Json::Value& value, const char* text, size_t length);

// One S.M.A.R.T. attribute of a disk.
struct DiskSmartItem {
    int32_t id;
    int32_t current;
    char name[64];
    int32_t worst;
    int32_t threshold;
    char raw[32];
    int32_t predict;
    int32_t sync;  // -1 when not given
};
static_assert(sizeof(DiskSmartItem) == 120);

// Takes the members that are present.
void ParseDiskSmartItem(JsonView object, DiskSmartItem& item);

// The smallest depth to which an array nests arrays, found by sampling about 2^shift elements at each level.
class ArrayDepthProbe {
public:
    explicit ArrayDepthProbe(int32_t shift) : shift_(shift) {}

    // -1 for a negative shift.
    int32_t Probe(JsonView value) const;
    // 0 for what is not an array, and 1 for an empty one.
    int32_t MinDepth(JsonView value) const;

private:
    int32_t shift_;
};

}  // namespace VELKOR
