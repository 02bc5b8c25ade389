// Records that go to the device through VK_ControlDevice and come back through VK_QueryState.
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <velkor/control.h>
#include <velkor/records.h>
#include <velkor/state.h>

#include "exports/Export.h"
#include "management/config/ConfigFunMdl.h"
#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;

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
        device.On("RecordFinder.doFind", [this](const ReceivedRequest&) {
            std::scoped_lock lock(mutex_);
            Json::Value params;
            params["found"] = static_cast<int>(stored_.size());
            params["records"] = Json::Value(Json::arrayValue);
            for (const auto& [number, record] : stored_) params["records"].append(record);
            return Reply::Success(params);
        });
        device.Answer("RecordFinder.startFind");
        device.Answer("RecordFinder.stopFind");
        device.On("RecordUpdater.get", [this](const ReceivedRequest& request) {
            std::scoped_lock lock(mutex_);
            Json::Value params;
            params["record"] = stored_[request.params["recno"].asInt()];
            return Reply::Success(params);
        });
    }

    // What reached the updater; the device is also asked about itself, to learn whether it seals.
    std::vector<std::string> UpdaterMethods() {
        std::vector<std::string> methods = device.Methods();
        std::erase_if(methods,
                      [](const std::string& method) { return !method.starts_with("RecordUpdater."); });
        return methods;
    }

    // Takes the number that the device gives the record.
    template <class Record>
    void Insert(int32_t recordType, Record& record) {
        RecordOperateParam insert{sizeof insert, recordType, &record, sizeof record};
        ControlDeviceParam control{sizeof control, VK_CONTROL_INSERT_RECORD, &insert};
        auto result = Sized<ControlDeviceResult>();
        ASSERT_TRUE(VK_ControlDevice(login, &control, &result, kWait)) << VK_GetLastError();
        record.recordNumber = result.recordNumber;
    }

    // Reads the record that `back` names into it, through the state query that `get` carries.
    template <class Record>
    void ReadBack(int32_t recordType, Record& back, RecordOperateParam& get) {
        get = {sizeof get, recordType, &back, sizeof back};
        QueryStateInParam in{sizeof in, VK_STATE_RECORD, nullptr};
        QueryStateOutParam out{sizeof out, &get, sizeof get, 0};
        ASSERT_TRUE(VK_QueryState(login, &in, &out, kWait)) << VK_GetLastError();
    }

    template <class Record>
    void ExpectRoundTrip(int32_t recordType, Record& record) {
        ASSERT_NO_FATAL_FAILURE(Insert(recordType, record));

        auto back = Sized<Record>();
        back.recordNumber = record.recordNumber;
        RecordOperateParam get{};
        ASSERT_NO_FATAL_FAILURE(ReadBack(recordType, back, get));
        ExpectEqual(record, back, device.Last("RecordUpdater.get").text);
    }

    // For a set that the updater does not read back: a search finds it.
    template <class Record>
    void ExpectFoundAgain(int32_t recordType, Record& record) {
        ASSERT_NO_FATAL_FAILURE(Insert(recordType, record));

        auto find = Sized<RecordFindParam>();
        find.recordType = recordType;
        auto opened = Sized<RecordFindResult>();
        const VK_HANDLE search = VK_FindRecordSet(login, &find, &opened, kWait);
        ASSERT_NE(search, nullptr) << VK_GetLastError();
        auto back = Sized<Record>();
        RecordFindNextParam next{sizeof next, 1};
        RecordFindNextResult found{sizeof found, &back, 1, 0};
        ASSERT_TRUE(VK_FindNextRecordSet(search, &next, &found, kWait)) << VK_GetLastError();
        ASSERT_TRUE(VK_FindCloseRecordSet(search));
        ASSERT_EQ(found.returnedCount, 1);
        ExpectEqual(record, back, device.Last("RecordFinder.doFind").text);
    }

    template <class Record>
    void ExpectEqual(Record& sent, const Record& back, const std::string& reply) {
        // A time in seconds goes out as local time and comes back as UTC, so it is the device's to say.
        if constexpr (requires { sent.createTime; }) sent.createTime = back.createTime;
        if constexpr (requires { sent.time; }) sent.time = back.time;
        const auto* out = reinterpret_cast<const unsigned char*>(&sent);
        const auto* in = reinterpret_cast<const unsigned char*>(&back);
        for (size_t i = 0; i < sizeof sent; ++i)
            ASSERT_EQ(in[i], out[i]) << "at byte " << i << " of " << reply;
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

TEST_F(RecordRoundTripTest, APasswordComesBackAsItWent) {
    auto password = Sized<RecordAccessControlCustomPassword>();
    std::strcpy(password.userId, "user-8");
    std::strcpy(password.openDoorPassword, "123456");
    std::strcpy(password.alarmPassword, "654321");
    std::strcpy(password.stationPosition, "B2-U1");
    // More doors than the short list holds: what comes back says so, and an update would send them all.
    password.useListsEx = VK_TRUE;
    password.doorCount = VK_RECORD_MAX_DOORS;
    password.doorCountEx = VK_RECORD_MAX_DOORS + 8;
    for (int i = 0; i < password.doorCountEx; ++i) {
        if (i < VK_RECORD_MAX_DOORS) password.doors[i] = i + 1;
        password.doorsEx[i] = i + 1;
    }
    password.timeSectionCount = password.timeSectionCountEx = 1;
    password.timeSections[0] = password.timeSectionsEx[0] = 3;
    password.validFrom = {sizeof(NetTime), 2024, 6, 1, 8, 0, 0, 0};
    password.validUntil = {sizeof(NetTime), 2026, 6, 1, 20, 0, 0, 0};
    ExpectRoundTrip(VK_RECORD_PASSWORD, password);
}

TEST_F(RecordRoundTripTest, ACardSwipeComesBackAsItWent) {
    auto swipe = Sized<RecordAccessControlCardRec>();
    std::strcpy(swipe.cardNumber, "C0FFEE02");
    std::strcpy(swipe.password, "pw");
    swipe.success = VK_TRUE;
    swipe.openMethod = 12;
    swipe.door = 2;
    std::strcpy(swipe.userId, "user-9");
    std::strcpy(swipe.picturePath, "/pictures/1.jpg");
    swipe.cardType = 255;
    swipe.direction = VK_RECORD_DIRECTION_EXIT;
    std::strcpy(swipe.classNumber, "7A");
    std::strcpy(swipe.phoneNumber, "5550100");
    std::strcpy(swipe.cardName, "Visitor");
    std::strcpy(swipe.serialNumber, "SN-1");
    ExpectRoundTrip(VK_RECORD_CARD_REC, swipe);
}

TEST_F(RecordRoundTripTest, AReadMakesAnUpdaterOnlyWhenGivenNone) {
    auto holiday = Sized<RecordHoliday>();
    std::strcpy(holiday.holidayNumber, "H-2");
    ASSERT_NO_FATAL_FAILURE(Insert(VK_RECORD_HOLIDAY, holiday));

    auto back = Sized<RecordHoliday>();
    back.recordNumber = holiday.recordNumber;
    RecordOperateParam get{};
    device.Forget();
    ASSERT_NO_FATAL_FAILURE(ReadBack(VK_RECORD_HOLIDAY, back, get));
    ASSERT_TRUE(device.WaitFor("RecordUpdater.destroy"));
    EXPECT_THAT(UpdaterMethods(),
                ElementsAre("RecordUpdater.factory.instance", "RecordUpdater.get", "RecordUpdater.destroy"));
    EXPECT_EQ(device.Last("RecordUpdater.factory.instance").params, R"({"name": "Holiday"})"_json);
    EXPECT_EQ(get.record, &back);
    EXPECT_EQ(get.recordLength, sizeof back);
    EXPECT_STREQ(back.holidayNumber, "H-2");

    // On an updater of the caller's, the read sends nothing else and leaves the object where it was.
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    const VELKOR::DeviceObject updater =
        VELKOR::CConfigFunMdl::RecordUpdaterInstance(*held, VK_RECORD_HOLIDAY);
    ASSERT_TRUE(updater);
    back = Sized<RecordHoliday>();
    back.recordNumber = holiday.recordNumber;
    device.Forget();
    ASSERT_EQ(VELKOR::CConfigFunMdl::GetHolidayRecord(*held, &get, updater.Id(), kWait), VK_OK);
    EXPECT_THAT(UpdaterMethods(), ElementsAre("RecordUpdater.get"));
    EXPECT_EQ(device.Last("RecordUpdater.get").object, updater.Id());
    EXPECT_STREQ(back.holidayNumber, "H-2");
    EXPECT_EQ(device.LiveObjects().size(), 1U);
}

TEST_F(RecordRoundTripTest, AnAnnouncementIsFoundAsItWent) {
    auto announcement = Sized<RecordAnnouncement>();
    announcement.issueTime = {sizeof(NetTime), 2022, 7, 3, 9, 5, 0, 0};
    announcement.expiryTime = {sizeof(NetTime), 2022, 8, 1, 0, 0, 0, 0};
    std::strcpy(announcement.title, "Water");
    std::strcpy(announcement.content, "No water on Monday");
    std::strcpy(announcement.user, "admin");
    announcement.state = 1;
    announcement.readFlag = 0;
    ExpectFoundAgain(VK_RECORD_ANNOUNCEMENT, announcement);
}

}  // namespace
}  // namespace velkor_test
