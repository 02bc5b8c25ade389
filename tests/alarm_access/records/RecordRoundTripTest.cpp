// Records that go to the device through VK_ControlDevice and come back through VK_QueryState.
#include <cstring>
#include <map>
#include <mutex>

#include <velkor/control.h>
#include <velkor/records.h>
#include <velkor/state.h>

#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

// Keeps what is inserted, by record number, and gives it back on "get".
class RecordRoundTripTest : public DeviceTest {
protected:
    RecordRoundTripTest() {
        device.On("RecordUpdater.insert", [this](const ReceivedRequest& request) {
            std::scoped_lock lock(mutex_);
            Json::Value record = request.params["record"];
            record["RecNo"] = next_;
            stored_[next_] = record;
            return Reply::Success(JsonText(R"({"recno": )" + std::to_string(next_++) + "}"));
        });
        device.On("RecordUpdater.get", [this](const ReceivedRequest& request) {
            std::scoped_lock lock(mutex_);
            Json::Value params;
            params["record"] = stored_[request.params["recno"].asInt()];
            return Reply::Success(params);
        });
    }

    template <class Record>
    void ExpectRoundTrip(int32_t recordType, Record& record) {
        RecordOperateParam insert{sizeof insert, recordType, &record, sizeof record};
        ControlDeviceParam control{sizeof control, VK_CONTROL_INSERT_RECORD, &insert};
        auto result = Sized<ControlDeviceResult>();
        ASSERT_TRUE(VK_ControlDevice(login, &control, &result, kWait)) << VK_GetLastError();
        record.recordNumber = result.recordNumber;

        auto back = Sized<Record>();
        back.recordNumber = result.recordNumber;
        RecordOperateParam get{sizeof get, recordType, &back, sizeof back};
        QueryStateInParam in{sizeof in, VK_STATE_RECORD, nullptr};
        QueryStateOutParam out{sizeof out, &get, sizeof get, 0};
        ASSERT_TRUE(VK_QueryState(login, &in, &out, kWait)) << VK_GetLastError();
        // A creation time goes out as local time and comes back as UTC, so it is the device's to say.
        if constexpr (requires { record.createTime; }) record.createTime = back.createTime;
        const auto* sent = reinterpret_cast<const unsigned char*>(&record);
        const auto* received = reinterpret_cast<const unsigned char*>(&back);
        for (size_t i = 0; i < sizeof record; ++i) {
            ASSERT_EQ(received[i], sent[i])
                << "at byte " << i << " of " << device.Last("RecordUpdater.get").text;
        }
        EXPECT_THAT(device.LiveObjects(), testing::IsEmpty());
    }

    std::mutex mutex_;
    std::map<int, Json::Value> stored_;
    int next_ = 41;
};

TEST_F(RecordRoundTripTest, ACardComesBackAsItWent) {
    auto card = Sized<RecordAccessControlCard>();
    std::strcpy(card.cardNumber, "C0FFEE01");
    std::strcpy(card.userId, "user-7");
    std::strcpy(card.password, "p4ss");
    card.cardStatus = 0;
    card.doorCount = 2;
    card.doors[0] = 1;
    card.doors[1] = 3;
    card.timeSectionCount = 1;
    card.timeSections[0] = 255;
    card.validFrom = {sizeof(NetTime), 2024, 1, 2, 3, 4, 5, 0};
    card.validUntil = {sizeof(NetTime), 2030, 12, 31, 23, 59, 59, 0};
    card.valid = VK_TRUE;
    // What is read fills the long lists too, so that an update of a card that was read loses nothing.
    card.doorCountEx = 2;
    card.doorsEx[0] = 1;
    card.doorsEx[1] = 3;
    card.timeSectionCountEx = 1;
    card.timeSectionsEx[0] = 255;
    ExpectRoundTrip(VK_RECORD_CARD, card);
}

TEST_F(RecordRoundTripTest, AHolidayComesBackAsItWent) {
    auto holiday = Sized<RecordHoliday>();
    holiday.doorCount = 1;
    holiday.doors[0] = 2;
    holiday.start = {sizeof(NetTime), 2025, 5, 1, 0, 0, 0, 0};
    holiday.end = {sizeof(NetTime), 2025, 5, 3, 0, 0, 0, 0};
    holiday.enabled = VK_TRUE;
    std::strcpy(holiday.holidayNumber, "H-1");
    ExpectRoundTrip(VK_RECORD_HOLIDAY, holiday);
}

}  // namespace
}  // namespace velkor_test
