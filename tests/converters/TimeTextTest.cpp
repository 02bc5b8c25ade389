#include "converters/TimeText.h"

#include "converters/Documents.h"
#include "converters/JsonConvertHelper.h"

namespace velkor_test {
namespace {

using namespace VELKOR;
using testing::ElementsAreArray;

constexpr WeekTimeSection kOfficeHours{1, 8, 2, 3, 17, 30, 4};
constexpr char kOfficeHoursText[] = "1 08:02:03-17:30:04";

TEST(TimeText, WritesEachPattern) {
    const DateTimeFields time{2022, 7, 3, 8, 9, 5};
    EXPECT_EQ(Built(DateTimeToJson, time), "2022-07-03 08:09:05");
    EXPECT_EQ(Built(BuildCompactDateTime, time), "20220703 080905");
    EXPECT_EQ(Built(BuildDashedDateTime, time), "2022-07-03-08-09-05");
    EXPECT_EQ(Built(BuildDateTimeMs, DateTimeFieldsMs{2022, 7, 3, 8, 9, 5, 40}), "2022-07-03 08:09:05.40");
    EXPECT_EQ(Built(BuildDate, CalendarDate{999, 7, 3}), "0999-07-03");
    EXPECT_EQ(Built(BuildTimeOfDay, TimeOfDay{8, 9, 5}), "08:09:05");
    EXPECT_EQ(Built(BuildTimeRange, TimeOfDay{8, 9, 5}, TimeOfDay{17, 30, 1}), "08:09:05-17:30:01");
    EXPECT_EQ(Built(BuildWeekSection, kOfficeHours), kOfficeHoursText);
    EXPECT_EQ(Built(BuildPackedDateTime, 22U << 26 | 7 << 22 | 13 << 17 | 9 << 12 | 5 << 6 | 30),
              "22-07-13 09:05:30");
    EXPECT_EQ(Built(BuildPackedDateTime, ~0U), "63-15-31 31:63:63");
}

TEST(TimeText, ReadsEachPattern) {
    const auto expected = ElementsAre(2022, 7, 3, 8, 9, 5);
    DateTimeFields time{};
    EXPECT_TRUE(ParseDateTime(Json::Value("2022-7-3 8:9:5"), time));
    EXPECT_THAT(Numbers(time), expected);
    EXPECT_THAT(Numbers(Parsed(ParseCompactDateTime, R"("20220703 080905")")), expected);
    EXPECT_THAT(Numbers(Parsed(ParseSlashDateTime, R"("2022/07/03 08:09:05")")), expected);
    EXPECT_THAT(Numbers(Parsed(ParseDateTimeMs, R"("2022-07-03 08:09:05.40")")),
                ElementsAre(2022, 7, 3, 8, 9, 5, 40, 0, 0));
    EXPECT_THAT(Numbers(Parsed(ParseDateText, R"("2022-07-03")")), ElementsAre(2022, 7, 3));
    EXPECT_THAT(Numbers(Parsed(ParseTimeOfDay, R"("08:09:05")")), ElementsAre(8, 9, 5));
    EXPECT_EQ(Numbers(Parsed(ParseWeekSection, R"("1 8:2:3-17:30:4")")), Numbers(kOfficeHours));

    TimeOfDay range[2]{};
    EXPECT_TRUE(ParseTimeRange(Json::Value("08:09:05-17:30:01"), range[0], range[1]));
    EXPECT_THAT(Numbers(range), ElementsAre(8, 9, 5, 17, 30, 1));
}

TEST(TimeText, AShortTextFailsAndKeepsWhatWasRead) {
    DateTimeFields time{1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(ParseDateTime(Json::Value("2022-07-13"), time));
    EXPECT_FALSE(ParseDateTime(Json::Value(1999), time));
    EXPECT_THAT(Numbers(time), ElementsAre(2022, 7, 13, 1, 1, 1));

    WeekTimeSection section{};
    EXPECT_FALSE(ParseWeekSection(Json::Value(""), section));
    EXPECT_FALSE(ParseWeekSectionText(nullptr, section));
}

TEST(WeekSchedule, TakesSevenOrEightRows) {
    const Json::Value row = Repeated(kOfficeHoursText, 6);
    WeekSchedule schedule;
    EXPECT_FALSE(ParseWeekSchedule(Repeated(row, 6), schedule));

    ASSERT_TRUE(ParseWeekSchedule(Repeated(Repeated(kOfficeHoursText, 9), 9), schedule));
    EXPECT_EQ(Built(BuildWeekSchedule, schedule), Repeated(row, 8));

    ASSERT_TRUE(ParseWeekSchedule(Repeated(row, 7), schedule));
    EXPECT_EQ(Built(BuildWeekSchedule, schedule), Repeated(row, 7));
    EXPECT_EQ(schedule.sections[42].enable, 0);
}

TEST(SectionTable, SkipsRowsThatAreNoArraysButFailsOnABadSection) {
    WeekTimeSection sections[6]{};
    int rows = 0;
    EXPECT_TRUE(ParseSectionTable(Doc(R"([{"a": 1}, ["1 100:0:0-1:1:1"]])"), sections, 2, &rows));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(sections[2].beginHour, 100);

    for (const char* bad : {R"([["1"]])", "[]", "null", R"({"a": []})"}) {
        EXPECT_FALSE(ParseSectionTable(Doc(bad), sections, 2)) << bad;
    }
    EXPECT_FALSE(ParseSectionTable(Doc("[[]]"), sections, 0));
    Json::Value value;
    EXPECT_FALSE(BuildSectionTable(value, sections, 7));
    EXPECT_TRUE(value.isNull());
}

TEST(SectionList, TakesWhatEachElementHas) {
    const Json::Value list = Doc(R"(["2 5", "1 8:2:3-17:30:4"])");
    const char* expected = R"(["2 05:00:00-00:00:00", "1 08:02:03-17:30:04", "0 00:00:00-00:00:00"])";
    WeekTimeSection sections[3]{};
    WeekSectionRecord records[3]{};
    EXPECT_TRUE(ParseSectionList(list, sections));
    EXPECT_TRUE(ParseSectionList108(list, records));
    ExpectJson(Built(BuildWeekSectionArray, std::span(sections)), expected);
    ExpectJson(Built(BuildWeekSectionArray108, std::span(records)), expected);

    Json::Value value = 5;
    EXPECT_FALSE(ParseSectionList(list, {}));
    EXPECT_FALSE(BuildWeekSectionArray(value, {}));
    EXPECT_EQ(value, 5);
}

TEST(JsonConvertHelper, TimesLeaveTheOtherFieldsAlone) {
    SizedTimeSection record{.dwSize = 99};
    EXPECT_FALSE(CJsonConvertHelper::ParseTimeSection(Json::Value("1 08:00:00"), record));
    EXPECT_THAT(Numbers(record), ElementsAre(99, 1, 8, 0, 0, 0, 0, 0));
    EXPECT_TRUE(CJsonConvertHelper::ParseTimeSection(Json::Value("1 8:2:3-17:30:4"), record));
    Json::Value text;
    CJsonConvertHelper::BuildTimeSection(record, text);
    EXPECT_EQ(text, kOfficeHoursText);

    NetTime date{0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_FALSE(CJsonConvertHelper::ParseDate(Json::Value("1990-12"), date));
    EXPECT_THAT(Numbers(date), ElementsAre(0, 1990, 12, 3, 4, 5, 6, 7));
    EXPECT_TRUE(CJsonConvertHelper::ParseDate(Json::Value("1990-12-24"), date));
    EXPECT_EQ(date.day, 24);
}

TEST(JsonConvertHelper, ATimeSectionIsReadFromTheFirst127BytesOfItsText) {
    const std::string section = "8:2:3-17:30:4";
    const auto padded = [&](size_t size) {
        return "1" + std::string(size - 1 - section.size(), ' ') + section;
    };
    const struct {
        size_t size;
        bool read;
        std::vector<int32_t> numbers;
    } cases[] = {
        {127, true, {0, 1, 8, 2, 3, 17, 30, 4}},
        {128, false, {0, 1, 8, 2, 3, 17, 30, 0}},  // the last digit is cut off
        {100'000, false, {0, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        SizedTimeSection record{};
        EXPECT_EQ(CJsonConvertHelper::ParseTimeSection(Json::Value(padded(c.size)), record), c.read);
        EXPECT_THAT(Numbers(record), ElementsAreArray(c.numbers));
    }
}

TEST(JsonConvertHelper, NamesAreExactAndUnknownOnesFallBack) {
    int32_t kind = 5;
    EXPECT_FALSE(CJsonConvertHelper::ParseContactKind(Json::Value(), kind));
    EXPECT_EQ(kind, 5);
    EXPECT_TRUE(CJsonConvertHelper::ParseContactKind(Json::Value("NO"), kind));
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(CJsonConvertHelper::ParseContactKind(Json::Value("no"), kind));
    EXPECT_EQ(kind, 0);
    Json::Value name;
    CJsonConvertHelper::BuildContactKind(2, name);
    EXPECT_EQ(name, "NC");

    EXPECT_EQ(CJsonConvertHelper::ParseSplitMode("Split8"), 1);
    EXPECT_EQ(CJsonConvertHelper::BuildSplitMode(8), "Split1");
    EXPECT_EQ(CJsonConvertHelper::ParseSourceKind("ATMTxn"), 1);
    EXPECT_EQ(CJsonConvertHelper::ParseSourceKind("trafficcar"), 0);
    EXPECT_EQ(CJsonConvertHelper::BuildSourceKind(7), "TrafficCar");
}

}  // namespace
}  // namespace velkor_test
