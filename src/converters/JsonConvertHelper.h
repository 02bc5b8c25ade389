// Conversions between device texts and small host values. Texts are compared exactly.
#pragma once

#include <cstdint>
#include <string_view>

#include <velkor/times.h>

#include "foundation/Json.h"

namespace VELKOR {

struct SizedTimeSection {
    uint32_t dwSize;  // neither read nor written here
    WeekTimeSection section;
};
static_assert(sizeof(SizedTimeSection) == 32);

class CJsonConvertHelper {
public:
    enum ContactKind : int32_t { kNormallyClosed, kNormallyOpen };
    enum SplitMode : int32_t { kOnePane, kEightPanes };
    enum SourceKind : int32_t { kAtm, kAtmTransaction, kTrafficCar };

    CJsonConvertHelper() = delete;

    // "1 08:00:00-17:30:00". Fields before a mismatch stay written.
    static bool ParseTimeSection(JsonView value, SizedTimeSection& record);
    static void BuildTimeSection(const SizedTimeSection& record, Json::Value& value);

    // False, with `kind` left alone, for null. Whatever is not "NO" is normally closed.
    static bool ParseContactKind(JsonView value, int32_t& kind);
    static void BuildContactKind(int32_t kind, Json::Value& value);

    // Unknown names and modes count as one pane.
    static int32_t ParseSplitMode(std::string_view name);
    static std::string_view BuildSplitMode(int32_t mode);

    // An unknown name reads as kAtm, but an unknown kind is written as kTrafficCar.
    static int32_t ParseSourceKind(std::string_view name);
    static std::string_view BuildSourceKind(int32_t kind);

    // "2022-07-13". Writes year, month and day, as far as the text has them, and nothing else.
    static bool ParseDate(JsonView value, NetTime& time);
};

}  // namespace VELKOR
