#include "converters/JsonConvertHelper.h"

#include <string>

#include "converters/TimeText.h"
#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

using Helper = CJsonConvertHelper;

constexpr NameTable kContactKinds({{"NC", Helper::kNormallyClosed}, {"NO", Helper::kNormallyOpen}});
constexpr NameTable kSplitModes({{"Split1", Helper::kOnePane}, {"Split8", Helper::kEightPanes}});
constexpr NameTable kSourceKinds({{"ATM", Helper::kAtm},
                                  {"ATMTxn", Helper::kAtmTransaction},
                                  {"TrafficCar", Helper::kTrafficCar}});

}  // namespace

bool CJsonConvertHelper::ParseTimeSection(JsonView value, SizedTimeSection& record) {
    // A device's section fits in this many bytes; the scan reads no further, however long the text.
    constexpr size_t kMaxSectionText = 127;
    const std::string head(value.AsText().substr(0, kMaxSectionText));
    return ParseWeekSectionText(head.c_str(), record.section);
}

void CJsonConvertHelper::BuildTimeSection(const SizedTimeSection& record, Json::Value& value) {
    BuildWeekSection(value, record.section);
}

bool CJsonConvertHelper::ParseContactKind(JsonView value, int32_t& kind) {
    if (value.IsNull()) return false;
    kind = kContactKinds.FromJson(value, kNormallyClosed);
    return true;
}

void CJsonConvertHelper::BuildContactKind(int32_t kind, Json::Value& value) {
    value = kContactKinds.ToJson(kind, kContactKinds.NameOf(kNormallyClosed));
}

int32_t CJsonConvertHelper::ParseSplitMode(std::string_view name) {
    return kSplitModes.ValueOf(name, kOnePane);
}

std::string_view CJsonConvertHelper::BuildSplitMode(int32_t mode) {
    return kSplitModes.NameOf(mode, kSplitModes.NameOf(kOnePane));
}

int32_t CJsonConvertHelper::ParseSourceKind(std::string_view name) {
    return kSourceKinds.ValueOf(name, kAtm);
}

std::string_view CJsonConvertHelper::BuildSourceKind(int32_t kind) {
    return kSourceKinds.NameOf(kind, kSourceKinds.NameOf(kTrafficCar));
}

bool CJsonConvertHelper::ParseDate(JsonView value, NetTime& time) {
    CalendarDate date{time.year, time.month, time.day};
    const bool complete = ParseDateText(value, date);
    time.year = date.year;
    time.month = date.month;
    time.day = date.day;
    return complete;
}

}  // namespace VELKOR
