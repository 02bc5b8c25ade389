#include <cstring>
#include <thread>

#include <velkor/capabilities.h>
#include <velkor/control.h>
#include <velkor/logs.h>

#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class LogQueryTest : public DeviceTest {
protected:
    LogQueryTest() {
        device.Answer("log.startFind", R"({"token": 77})");
        device.Answer("log.getCount", R"({"count": 12})");
        device.Answer("log.stopFind");
    }

    VK_HANDLE Open(const char* type = "All", int32_t startNo = 0) {
        auto condition = Sized<LogQueryCondition>();
        condition.startTime = {sizeof(NetTime), 2022, 7, 3, 9, 5, 0, 0};
        condition.endTime = {sizeof(NetTime), 2022, 7, 13, 23, 59, 59, 0};
        std::strcpy(condition.type, type);
        condition.startNo = startNo;
        return VK_QueryLog(login, &condition, 0, kWait);
    }

    // A page of `capacity` records, of which `count` are asked for.
    struct Page {
        explicit Page(int32_t count, int32_t capacity = 5) : items(capacity, Sized<LogItem>()) {
            in.count = count;
            out.capacity = capacity;
            out.items = items.data();
        }

        NextLogParam in = Sized<NextLogParam>();
        NextLogResult out = Sized<NextLogResult>();
        std::vector<LogItem> items;
    };
};

TEST_F(LogQueryTest, OpensASearchWithTheCondition) {
    const struct {
        const char* type;
        int32_t startNo;
        const char* condition;
    } cases[] = {
        {"aLL", 0, R"({"StartTime": "2022-7-3 9:5:0", "EndTime": "2022-7-13 23:59:59", "Translate": true})"},
        {"", 3, R"({"StartTime": "2022-7-3 9:5:0", "EndTime": "2022-7-13 23:59:59", "Translate": true,
                    "StartNo": 3, "Types": [""]})"},
        {"Alarm", -1, R"({"StartTime": "2022-7-3 9:5:0", "EndTime": "2022-7-13 23:59:59", "Translate": true,
                          "Types": ["Alarm"]})"},
    };
    for (const auto& test : cases) {
        const VK_HANDLE query = Open(test.type, test.startNo);
        ASSERT_EQ(ErrorOf(query), VK_OK) << test.type;
        const ReceivedRequest start = device.Last("log.startFind");
        EXPECT_EQ(start.params["condition"], JsonText(test.condition)) << test.type;
        EXPECT_EQ(start.target.component, "log");
        EXPECT_TRUE(VK_StopQueryLog(query));
    }
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(LogQueryTest, PagesThroughTheRecords) {
    const VK_HANDLE query = Open();
    ASSERT_EQ(ErrorOf(query), VK_OK);
    device.Once("log.doFind", Reply::Success(R"({"items": [
        {"Time": "2022-07-13 08:09:10", "User": "admin", "Type": "Reboot", "Detail": {"Reason": "Power"}},
        null,
        {"Time": "2022-07-13", "User": "system"}]})"));
    device.Once("log.doFind", Reply::Success(R"({"items": []})"));

    Page page(4);
    ASSERT_TRUE(VK_GetNextLog(query, &page.in, &page.out, kWait));
    EXPECT_EQ(device.Last("log.doFind").params, R"({"token": 77, "count": 4})"_json);
    EXPECT_EQ(device.Last("log.doFind").object, device.Last("log.startFind").object);
    ASSERT_EQ(page.out.returned, 2);
    const LogItem& first = page.items[0];
    EXPECT_EQ(first.time.year, 2022);
    EXPECT_EQ(first.time.second, 10);
    EXPECT_STREQ(first.user, "admin");
    EXPECT_STREQ(first.type, "Reboot");
    EXPECT_STREQ(first.detail.detail, "{\n   \"Reason\" : \"Power\"\n}\n");
    EXPECT_EQ(page.items[1].time.hour, 0);
    EXPECT_STREQ(page.items[1].detail.detail, "null\n");

    ASSERT_TRUE(VK_GetNextLog(query, &page.in, &page.out, kWait));
    EXPECT_EQ(page.out.returned, 0);
    EXPECT_TRUE(VK_StopQueryLog(query));
}

TEST_F(LogQueryTest, RefusesABadPageBeforeAskingTheDevice) {
    const VK_HANDLE query = Open();
    ASSERT_EQ(ErrorOf(query), VK_OK);
    Page tooMany(6);
    Page unsized(3);
    unsized.items[2].dwSize = 0;
    Page none(0);
    for (Page* page : {&tooMany, &unsized, &none}) {
        EXPECT_EQ(ErrorOf(VK_GetNextLog(query, &page->in, &page->out, kWait)), VK_ERROR_INVALID_PARAM);
    }
    EXPECT_EQ(device.Count("log.doFind"), 0U);
    EXPECT_TRUE(VK_StopQueryLog(query));
}

TEST_F(LogQueryTest, CountsAndStops) {
    const VK_HANDLE query = Open();
    ASSERT_EQ(ErrorOf(query), VK_OK);
    auto count = Sized<LogCountResult>();
    ASSERT_TRUE(VK_QueryLogCount(query, nullptr, &count, kWait));
    EXPECT_EQ(count.count, 12);
    LogCountResult old{4, -5};
    ASSERT_TRUE(VK_QueryLogCount(query, nullptr, &old, kWait));
    EXPECT_EQ(old.count, -5);
    EXPECT_EQ(device.Last("log.getCount").params, R"({"token": 77})"_json);

    ASSERT_TRUE(VK_StopQueryLog(query));
    EXPECT_EQ(device.Last("log.stopFind").params, R"({"token": 77})"_json);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
    EXPECT_EQ(ErrorOf(VK_StopQueryLog(query)), VK_ERROR_INVALID_HANDLE);
    Page page(1);
    EXPECT_EQ(ErrorOf(VK_GetNextLog(query, &page.in, &page.out, kWait)), VK_ERROR_INVALID_HANDLE);
}

TEST_F(LogQueryTest, AStopLetsTheCallInProgressFinish) {
    const VK_HANDLE query = Open();
    ASSERT_EQ(ErrorOf(query), VK_OK);
    device.Once("log.doFind", Reply::Success(R"({"items": [{"User": "admin"}]})").Held());
    Page page(1);
    std::thread next([&] { EXPECT_TRUE(VK_GetNextLog(query, &page.in, &page.out, kWait)); });
    ASSERT_TRUE(WaitUntil([&] { return device.Count("log.doFind") == 1; }));
    std::thread stop([&] { EXPECT_TRUE(VK_StopQueryLog(query)); });
    device.ReleaseHeld();
    next.join();
    stop.join();
    EXPECT_EQ(page.out.returned, 1);
    EXPECT_STREQ(page.items[0].user, "admin");
    EXPECT_THAT(device.Methods(), ElementsAre("log.factory.instance", "log.startFind", "log.doFind",
                                              "log.stopFind", "log.destroy"));
}

TEST_F(LogQueryTest, AFailedStartLeavesNoObject) {
    device.Refuse("log.startFind");
    EXPECT_EQ(ErrorOf(Open()), VK_ERROR_FAILED);
    EXPECT_EQ(ErrorOf(VK_QueryLog(login, nullptr, 0, kWait)), VK_ERROR_INVALID_PARAM);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(LogQueryTest, ALogoutClosesTheSearch) {
    const VK_HANDLE query = Open();
    ASSERT_EQ(ErrorOf(query), VK_OK);
    VK_Logout(login);
    login = nullptr;
    Page page(1);
    EXPECT_EQ(ErrorOf(VK_GetNextLog(query, &page.in, &page.out, kWait)), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(VK_StopQueryLog(query)), VK_ERROR_INVALID_HANDLE);
}

TEST_F(LogQueryTest, ClearsTheLogAndReadsItsCapabilities) {
    const ControlDeviceParam clear{sizeof clear, VK_CONTROL_CLEAR_LOG, nullptr};
    EXPECT_EQ(ErrorOf(VK_ControlDevice(login, &clear, nullptr, kWait)), VK_ERROR_UNSUPPORTED);

    // Method lists are fetched once per session.
    device.Answer("log.clear");
    device.Answer("log.getCaps",
                  R"({"caps": {"MaxSize": 1024, "SupportTimeFilter": true}, "MaxPageSize": 9})");
    LogInAgain();
    EXPECT_TRUE(VK_ControlDevice(login, &clear, nullptr, kWait));

    auto caps = Sized<LogCaps>();
    auto info = Sized<SystemInfoParam>();
    info.type = VK_SYSTEM_INFO_LOG;
    info.buffer = &caps;
    info.bufferSize = sizeof caps;
    info.waitMs = kWait;
    ASSERT_TRUE(VK_QuerySystemInfo(login, &info));
    EXPECT_EQ(caps.maxSize, 1024);
    EXPECT_EQ(caps.maxPageSize, 0);
    EXPECT_EQ(caps.supportTimeFilter, VK_TRUE);
    EXPECT_EQ(caps.supportStartNo, VK_FALSE);
    EXPECT_THAT(device.Methods(), ElementsAre("log.factory.instance", "log.clear", "log.destroy",
                                              "log.factory.instance", "log.getCaps", "log.destroy"));
}

}  // namespace
}  // namespace velkor_test
