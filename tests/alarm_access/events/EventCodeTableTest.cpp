#include "alarm_access/events/EventCodeTable.h"

#include <gtest/gtest.h>

namespace VELKOR {
namespace {

TEST(EventCodeTable, MatchesCodesExactly) {
    const std::pair<const char*, int32_t> cases[] = {
        {"CoilFault", 0x2119}, {"AbnPostDetection", 0x3476}, {"VideoLoss", 0x3242},
        {"GPS", 0x2143},       {"GPSStatus", 0x2143},        {"IPConflict", 0},
        {"videomotion", 0},    {"VideoMotion ", 0},
    };
    for (const auto& [code, type] : cases) EXPECT_EQ(GetEventCodeTable().GetAlarmType(code), type) << code;
}

TEST(EventCodeTable, NamesAlarmTypes) {
    const std::pair<int32_t, const char*> cases[] = {{0x2143, "GPS"},
                                                     {0x3170, "IPConflict"},
                                                     {0x2178, "AudioAbnorm"},
                                                     {0x31D7, "unchanged"},
                                                     {0, "unchanged"}};
    for (const auto& [type, expected] : cases) {
        char name[12] = "unchanged";
        EventCodeNameOf(type, name);
        EXPECT_STREQ(name, expected);
    }
}

TEST(EventCodeTable, NamesRules) {
    EXPECT_EQ(GetRuleTypeByName("CrowdDistriMap"), 556);
    EXPECT_EQ(GetRuleTypeByName(nullptr), 0);

    char name[32];
    RuleNameOfEx(556, name, true);
    EXPECT_STREQ(name, "CrowdDistriMap");
    RuleNameOfEx(556, name, false);
    EXPECT_STREQ(name, "CrowdDetection");
    RuleNameOfEx(9999, name, true);
    EXPECT_STREQ(name, "All");
}

}  // namespace
}  // namespace VELKOR
