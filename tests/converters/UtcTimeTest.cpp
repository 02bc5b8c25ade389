#include "converters/UtcTime.h"

#include "converters/Documents.h"
#include "support/Locale.h"

namespace velkor_test {
namespace {

using namespace VELKOR;

// Runs in a zone one hour east of UTC, and two in summer.
class UtcTime : public testing::Test {
private:
    const ScopedTimeZone zone_{"CET-1CEST,M3.5.0,M10.5.0/3"};
};

TEST_F(UtcTime, BreaksSecondsDownWithoutTheZone) {
    EXPECT_THAT(Numbers(UtcToFields(-1)), ElementsAre(1969, 12, 31, 23, 59, 59));
    EXPECT_THAT(Numbers(UtcToFields(INT32_MIN)), ElementsAre(1901, 12, 13, 20, 45, 52));
    EXPECT_THAT(Numbers(UtcSecondsToTime(INT32_MAX)), ElementsAre(2038, 1, 19, 3, 14, 7, 0, 0, 0));

    const std::tm leapDay = UtcToBrokenDownTime(1709164800);
    EXPECT_THAT(
        (std::array{leapDay.tm_year, leapDay.tm_mon, leapDay.tm_mday, leapDay.tm_wday, leapDay.tm_yday}),
        ElementsAre(124, 1, 29, 4, 59));
}

TEST_F(UtcTime, OnlyLocalTimesFollowDaylightSaving) {
    const DateTimeFields summer{2022, 7, 13, 8, 9, 10};
    const DateTimeFields winter{2022, 1, 1, 0, 0, 0};
    EXPECT_EQ(FieldsToUtcSeconds(summer), 1657699750);
    EXPECT_EQ(FieldsToLocalSeconds(summer), 1657699750 - 7200);
    EXPECT_EQ(FieldsToUtcSeconds(winter), 1640995200);
    EXPECT_EQ(FieldsToLocalSeconds(winter), 1640995200 - 3600);
    EXPECT_EQ(FieldsToUtcSeconds({2021, 13, 0, 24, 0, 0}), 1640995200);
}

TEST_F(UtcTime, TimesOutOfRangeGiveZero) {
    EXPECT_EQ(FieldsToLocalSeconds({1970, 1, 1, 0, 0, 0}), 0);
    for (const int32_t year : {INT32_MIN, 0, 1969, 2039, 2110, 65536 + 2022, INT32_MAX}) {
        EXPECT_EQ(FieldsToUtcSeconds({year, 6, 1, 0, 0, 0}), 0) << year;
        EXPECT_EQ(FieldsToLocalSeconds({year, 6, 1, 0, 0, 0}), 0) << year;
    }
}

}  // namespace
}  // namespace velkor_test
