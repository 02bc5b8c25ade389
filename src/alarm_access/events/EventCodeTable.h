// The numbers that go with the devices' event codes and video-analytics rule names.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace VELKOR {

// Names are matched exactly; no type is 0. The rows are constants, so any thread may look them up at any
// time.
class CEventCodeTable {
public:
    // These give 0 or the empty text for what the table does not hold.
    int32_t GetAlarmType(std::string_view code) const;
    std::string_view GetEventCode(int32_t alarmType) const;
    int32_t GetRuleType(const char* rule) const;
    std::string_view GetRuleName(int32_t ruleType) const;
};

const CEventCodeTable& GetEventCodeTable();

// 0 for a null or unknown name.
int32_t GetRuleTypeByName(const char* rule);

// Leaves `out` alone when the type has no name.
void EventCodeNameOf(int32_t alarmType, std::span<char> out);

// "All" when the type has no name.
void RuleNameOf(int32_t ruleType, std::span<char> out);
// With `preferred`, the other name of a rule that has two.
void RuleNameOfEx(int32_t ruleType, std::span<char> out, bool preferred);

}  // namespace VELKOR
