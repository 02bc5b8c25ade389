// The older, shorter play list of a video output.
#include <cstring>

#include <gmock/gmock.h>

#include "management/control/ControlFunMdl.h"
#include "support/device/JsonText.h"

namespace velkor_test {
namespace {

using namespace VELKOR;

TEST(DeliverySchedule, EachFileCarriesItsOwnTimeSpan) {
    static DeliverySchedule schedule{};
    schedule.port = 2;
    schedule.mode = VK_DELIVERY_ONCE;
    schedule.count = 2;
    schedule.entries[0] = {VK_DELIVERY_VIDEO, {}, 30, {2024, 1, 2, 3, 4, 5}, {2024, 1, 2, 4, 0, 0}, {}};
    std::memset(schedule.entries[0].url, 'u',
                sizeof schedule.entries[0].url);  // fills its field, unterminated
    schedule.entries[1] = {VK_DELIVERY_AUDIO, "b.png", 5, {}, {}, {}};
    EXPECT_EQ(DeliveryScheduleToJson(schedule), JsonText(R"({"Port": 2, "Mode": "Once", "FileList": [
                  {"FileType": "Video", "URL": ")" + std::string(128, 'u') +
                                                         R"(", "Sustain": 30,
                   "StartTime": "2024-01-02 03:04:05", "EndTime": "2024-01-02 04:00:00"},
                  {"FileType": "", "URL": "b.png", "Sustain": 5,
                   "StartTime": "0000-00-00 00:00:00", "EndTime": "0000-00-00 00:00:00"}]})"));

    schedule.count = 200;
    EXPECT_EQ(DeliveryScheduleToJson(schedule)["FileList"].size(), VK_MAX_DELIVERY_FILES);
    for (const int32_t count : {0, -1}) {
        schedule.count = count;
        EXPECT_FALSE(DeliveryScheduleToJson(schedule).isMember("FileList")) << count;
    }
}

TEST(DeliveryFiles, ACountAboveTheListOrNegativeSendsTheWholeList) {
    static DeliveryFileParam list{};
    for (const auto& [count, sent] : {std::pair{0, 0}, {1, 1}, {200, 128}, {-1, 128}}) {
        list.count = count;
        const Json::Value files = DeliveryFileToJson(list)["FileList"];
        EXPECT_TRUE(files.isArray()) << count;
        EXPECT_EQ(files.size(), static_cast<unsigned>(sent)) << count;
    }
}

}  // namespace
}  // namespace velkor_test
