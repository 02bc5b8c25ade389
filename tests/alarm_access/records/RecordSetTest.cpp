// Changing and searching record sets through the exports, against the simulated device.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <velkor/control.h>
#include <velkor/records.h>
#include <velkor/state.h>

#include "foundation/NetTime.h"
#include "support/DeviceTest.h"
#include "support/Guarded.h"
#include "support/Locale.h"

namespace velkor_test {
namespace {

using testing::IsEmpty;

const char* const kMethods[] = {
    "RecordUpdater.insert",   "RecordUpdater.insertEx",        "RecordUpdater.update",
    "RecordUpdater.updateEx", "RecordUpdater.remove",          "RecordUpdater.clear",
    "RecordFinder.startFind", "RecordFinder.doFind",           "RecordFinder.getQuerySize",
    "RecordFinder.stopFind",  "AccessCardManager.insertCards",
};

class RecordSetTest : public DeviceTest {
protected:
    RecordSetTest() {
        for (const char* method : kMethods) device.Answer(method);
        device.Answer("RecordUpdater.insert", R"({"recno": 42})");
        device.Answer("RecordUpdater.insertEx", R"({"recno": 43})");
    }

    // `record` is a card, or something smaller.
    int Update(int32_t type, void* record, int32_t recordType = VK_RECORD_CARD) {
        constexpr auto kLength = static_cast<int32_t>(sizeof(RecordAccessControlCard));
        RecordOperateParam param{sizeof param, recordType, record, record ? kLength : 0};
        ControlDeviceParam control{sizeof control, type, &param};
        return ErrorOf(VK_ControlDevice(login, &control, &result, kWait));
    }

    static RecordAccessControlCard Card(const char* number) {
        auto card = Sized<RecordAccessControlCard>();
        std::strcpy(card.cardNumber, number);
        std::strcpy(card.password, "pw-of-the-card");
        return card;
    }

    ControlDeviceResult result = Sized<ControlDeviceResult>();
};

TEST_F(RecordSetTest, ACardWithFingerprintsTakesThemAsItsTail) {
    const std::string packets(1000, 'F');
    auto card = Card("C1");
    card.fingerprint.packetCount = 2;
    card.fingerprint.packetLength = 500;
    card.fingerprint.data = packets.data();
    ASSERT_EQ(Update(VK_CONTROL_INSERT_RECORD_EX, &card), VK_OK);
    const ReceivedRequest insert = device.Last("RecordUpdater.insertEx");
    EXPECT_EQ(insert.binary, packets);
    EXPECT_EQ(insert.params["record"]["FingerprintPacket"], R"({"Count": 2, "Length": 500})"_json);
    EXPECT_EQ(insert.target.component, "RecordUpdater");
    EXPECT_EQ(result.recordNumber, 43);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

// A device counts a record's time in seconds since 1970 as 32 bits hold them; any other time goes as -1.
TEST_F(RecordSetTest, ACreateTimeOutsideThe32BitSecondsGoesAsMinusOne) {
    const ScopedTimeZone utc("UTC0");  // the host's fields are local time
    constexpr uint32_t kNoTime = static_cast<uint32_t>(-1);
    const struct {
        NetTime time;
        uint32_t seconds;
    } cases[] = {
        {{.year = 1970, .month = 1, .day = 1}, 0},
        {{.year = 2038, .month = 1, .day = 19, .hour = 3, .minute = 14, .second = 7}, INT32_MAX},
        {{.year = 1969, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59}, kNoTime},
        {{.year = 1960, .month = 6, .day = 1}, kNoTime},
        {{.year = 1901, .month = 12, .day = 13}, kNoTime},
        {{.year = 2038, .month = 1, .day = 19, .hour = 3, .minute = 14, .second = 8}, kNoTime},
        {{.year = 2200, .month = 1, .day = 1}, kNoTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(VELKOR::NetTimeToText(c.time));
        auto card = Card("T");
        card.createTime = c.time;
        card.createTime.dwSize = sizeof card.createTime;
        ASSERT_EQ(Update(VK_CONTROL_INSERT_RECORD, &card), VK_OK);
        EXPECT_EQ(device.Last("RecordUpdater.insert").params["record"]["CreateTime"].asLargestInt(),
                  c.seconds);
    }
}

TEST_F(RecordSetTest, RecordsThatCannotBeSentSendNothing) {
    auto unsized = Card("C1");
    unsized.dwSize = 0;
    auto negative = Card("C2");
    negative.fingerprint.packetCount = -2;
    negative.fingerprint.packetLength = 500;
    negative.fingerprint.data = "x";
    auto huge = Card("C3");
    huge.useFingerprintEx = VK_TRUE;
    huge.fingerprintEx.packetCount = 0x10000;
    huge.fingerprintEx.packetLength = 0x10000;
    huge.fingerprintEx.data = &huge;
    auto missing = Card("C4");
    missing.fingerprint.packetCount = 1;
    missing.fingerprint.packetLength = 16;
    const struct {
        const char* name;
        int32_t type;
        void* record;
    } cases[] = {
        {"no record to insert", VK_CONTROL_INSERT_RECORD_EX, nullptr},
        {"no record to update", VK_CONTROL_UPDATE_RECORD_EX, nullptr},
        {"no record", VK_CONTROL_UPDATE_RECORD, nullptr},
        {"a record without size", VK_CONTROL_INSERT_RECORD, &unsized},
        {"a negative count", VK_CONTROL_INSERT_RECORD_EX, &negative},
        {"more than 32 bits", VK_CONTROL_UPDATE_RECORD_EX, &huge},
        {"packets without data", VK_CONTROL_INSERT_RECORD_EX, &missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Update(c.type, c.record), VK_ERROR_INVALID_PARAM);
    }
    for (const char* method : kMethods) EXPECT_EQ(device.Count(method), 0U) << method;
    EXPECT_THAT(device.LiveObjects(), IsEmpty());

    // A remove without a record number names nothing to remove.
    EXPECT_NE(Update(VK_CONTROL_REMOVE_RECORD, nullptr), VK_OK);
    EXPECT_EQ(device.Count("RecordUpdater.remove"), 0U);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(RecordSetTest, ARefusalLeavesNoUpdaterOrFinderBehind) {
    auto card = Card("C1");
    int32_t number = 3;
    const struct {
        int32_t type;
        void* record;
        const char* method;
    } refused[] = {
        {VK_CONTROL_INSERT_RECORD, &card, "RecordUpdater.insert"},
        {VK_CONTROL_UPDATE_RECORD_EX, &card, "RecordUpdater.updateEx"},
        {VK_CONTROL_REMOVE_RECORD, &number, "RecordUpdater.remove"},
        {VK_CONTROL_CLEAR_RECORDS, nullptr, "RecordUpdater.clear"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.method);
        device.Refuse(r.method);
        EXPECT_EQ(Update(r.type, r.record), VK_ERROR_FAILED);
        EXPECT_EQ(device.Count(r.method), 1U);
    }
    EXPECT_EQ(device.Last("RecordUpdater.remove").params, R"({"recno": 3})"_json);

    device.Refuse("RecordFinder.startFind");
    auto find = Sized<RecordFindParam>();
    find.recordType = VK_RECORD_HOLIDAY;
    auto opened = Sized<RecordFindResult>();
    EXPECT_EQ(ErrorOf(VK_FindRecordSet(login, &find, &opened, kWait)), VK_ERROR_FAILED);
    EXPECT_EQ(device.Count("RecordFinder.factory.create"), 1U);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(RecordSetTest, ARecordIsTakenOnlyFromWithinItsBuffer) {
    device.Answer("RecordUpdater.get", R"({"record": {"CardNo": "C1", "UserID": "U1"}})");
    device.Answer("RecordUpdater.getEx", R"({"record": {"CardNo": "C1", "UserID": "U1"}})");
    // A buffer that holds a card's record number, although the card in it says it is whole.
    const auto shortCard = [] {
        auto buffer = std::make_unique<GuardedBuffer>(EndOf(&RecordAccessControlCard::recordNumber),
                                                      sizeof(RecordAccessControlCard));
        const uint32_t size = sizeof(RecordAccessControlCard);
        std::memcpy(buffer->data(), &size, sizeof size);
        return buffer;
    };
    const struct {
        const char* name;
        int32_t state;    // or 0 for a change through VK_ControlDevice
        int32_t control;  // or 0
        int32_t length;
    } cases[] = {
        {"a read", VK_STATE_RECORD, 0, -1},
        {"a read with fingerprints", VK_STATE_RECORD_EX, 0, -1},
        {"an insert", 0, VK_CONTROL_INSERT_RECORD, -1},
        {"an update", 0, VK_CONTROL_UPDATE_RECORD, -1},
        {"a remove", 0, VK_CONTROL_REMOVE_RECORD, sizeof(int32_t) - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto buffer = shortCard();
        const int32_t length = c.length >= 0 ? c.length : static_cast<int32_t>(buffer->size());
        RecordOperateParam param{sizeof param, VK_RECORD_CARD, buffer->data(), length};
        int error = VK_OK;
        if (c.state) {
            QueryStateInParam in{sizeof in, c.state, nullptr};
            QueryStateOutParam out{sizeof out, &param, sizeof param, 0};
            error = ErrorOf(VK_QueryState(login, &in, &out, kWait));
        } else {
            ControlDeviceParam control{sizeof control, c.control, &param};
            error = ErrorOf(VK_ControlDevice(login, &control, &result, kWait));
        }
        EXPECT_EQ(error, VK_ERROR_INVALID_PARAM);
        EXPECT_TRUE(buffer->Intact());
    }
    for (const char* method : kMethods) EXPECT_EQ(device.Count(method), 0U) << method;
    EXPECT_EQ(device.Count("RecordUpdater.get"), 0U);
    EXPECT_EQ(device.Count("RecordUpdater.getEx"), 0U);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(RecordSetTest, CardsAndPasswordsAreSealedWhereTheDeviceOffersIt) {
    device.EnableEncryption();
    LogInAgain();
    auto card = Card("SECRET-CARD-77");
    ASSERT_EQ(Update(VK_CONTROL_INSERT_RECORD, &card), VK_OK);
    const ReceivedRequest insert = device.Last("RecordUpdater.insert");
    EXPECT_TRUE(insert.sealed);
    EXPECT_EQ(insert.params["record"]["CardNo"], "SECRET-CARD-77");
    const std::string wire = device.RawBytes();
    EXPECT_EQ(wire.find("SECRET-CARD-77"), std::string::npos);
    EXPECT_EQ(wire.find("pw-of-the-card"), std::string::npos);
    EXPECT_EQ(result.recordNumber, 42);
}

TEST_F(RecordSetTest, ASearchFetchesNoMoreThanTheArrayHolds) {
    Json::Value records(Json::arrayValue);
    for (int i = 0; i < 10; ++i)
        records.append(Json::Value(Json::objectValue))["CardNo"] = "N" + std::to_string(i);
    device.On("RecordFinder.doFind", [&](const ReceivedRequest& request) {
        Json::Value params;
        const int count = request.params["count"].asInt();
        params["found"] = count;
        for (int i = 0; i < count; ++i) params["records"].append(records[i]);
        return Reply::Success(params);
    });
    device.Answer("RecordFinder.getQuerySize", R"({"count": 25})");

    auto find = Sized<RecordFindParam>();
    find.recordType = VK_RECORD_CARD;
    auto opened = Sized<RecordFindResult>();
    const VK_HANDLE search = VK_FindRecordSet(login, &find, &opened, kWait);
    ASSERT_NE(search, nullptr) << VK_GetLastError();
    EXPECT_EQ(device.Last("RecordFinder.factory.create").params, R"({"name": "AccessControlCard"})"_json);

    auto size = Sized<RecordQuerySizeResult>();
    ASSERT_TRUE(VK_QueryRecordSetSize(search, nullptr, &size, kWait));
    EXPECT_EQ(size.count, 25);

    RecordAccessControlCard cards[4];
    for (auto& card : cards) card = Sized<RecordAccessControlCard>();
    RecordFindNextParam next{sizeof next, 10};
    RecordFindNextResult found{sizeof found, cards, 4, 0};
    ASSERT_TRUE(VK_FindNextRecordSet(search, &next, &found, kWait));
    EXPECT_EQ(device.Last("RecordFinder.doFind").params, R"({"count": 4})"_json);
    EXPECT_EQ(found.returnedCount, 4);
    EXPECT_STREQ(cards[3].cardNumber, "N3");

    // An array without room takes nothing, though the device was asked.
    RecordFindNextResult none{sizeof none, cards, 0, -1};
    ASSERT_TRUE(VK_FindNextRecordSet(search, &next, &none, kWait));
    EXPECT_EQ(device.Last("RecordFinder.doFind").params, R"({"count": 10})"_json);
    EXPECT_EQ(none.returnedCount, 0);
    EXPECT_STREQ(cards[0].cardNumber, "N0");

    cards[0].dwSize = 0;
    device.Forget();
    EXPECT_EQ(ErrorOf(VK_FindNextRecordSet(search, &next, &found, kWait)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(device.Count("RecordFinder.doFind"), 0U);

    ASSERT_TRUE(VK_FindCloseRecordSet(search));
    EXPECT_EQ(device.Count("RecordFinder.stopFind"), 1U);
    EXPECT_EQ(ErrorOf(VK_FindCloseRecordSet(search)), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(VK_FindNextRecordSet(search, &next, &found, kWait)), VK_ERROR_INVALID_HANDLE);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());

    // A set that no finder searches is asked for by no name.
    find.recordType = VK_RECORD_QR_CODE;
    const VK_HANDLE unnamed = VK_FindRecordSet(login, &find, &opened, kWait);
    EXPECT_EQ(device.Last("RecordFinder.factory.create").params, R"({"name": null})"_json);
    if (unnamed) {
        EXPECT_TRUE(VK_FindCloseRecordSet(unnamed));
    }
}

TEST_F(RecordSetTest, AFetchWhoseRecordsDisagreeWithItsCountHandsNothingOut) {
    auto find = Sized<RecordFindParam>();
    find.recordType = VK_RECORD_HOLIDAY;
    auto opened = Sized<RecordFindResult>();
    const VK_HANDLE search = VK_FindRecordSet(login, &find, &opened, kWait);
    ASSERT_NE(search, nullptr) << VK_GetLastError();

    const struct {
        const char* reply;
        int error;
    } cases[] = {
        {R"({"found": 3, "records": [{"RecNo": 1}, {"RecNo": 2}]})", VK_ERROR_FAILED},
        {R"({"found": 0})", VK_ERROR_FAILED},
        {R"({"found": 0, "records": {}})", VK_ERROR_FAILED},
        {R"({"records": []})", VK_ERROR_FAILED},
        {R"({"found": 0, "records": []})", VK_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        device.Answer("RecordFinder.doFind", c.reply);
        auto holiday = Sized<RecordHoliday>();
        RecordFindNextParam next{sizeof next, 3};
        RecordFindNextResult found{sizeof found, &holiday, 1, 77};
        EXPECT_EQ(ErrorOf(VK_FindNextRecordSet(search, &next, &found, kWait)), c.error);
        EXPECT_EQ(found.returnedCount, c.error == VK_OK ? 0 : 77);
    }
    ASSERT_TRUE(VK_FindCloseRecordSet(search));
}

TEST_F(RecordSetTest, AnOlderCardArrayIsFilledAtItsOwnStrideAndNoFurther) {
    Json::Value records(Json::arrayValue);
    for (const char* number : {"A", "B"}) {
        Json::Value& card = records.append(Json::Value(Json::objectValue));
        card["CardNo"] = number;
        card["Doors"] = Json::Value(Json::arrayValue);
        for (int door = 1; door <= 40; ++door) card["Doors"].append(door);
    }
    Json::Value reply;
    reply["found"] = 2;
    reply["records"] = records;
    device.Answer("RecordFinder.doFind", reply);

    auto find = Sized<RecordFindParam>();
    find.recordType = VK_RECORD_CARD;
    auto opened = Sized<RecordFindResult>();
    const VK_HANDLE search = VK_FindRecordSet(login, &find, &opened, kWait);
    ASSERT_NE(search, nullptr) << VK_GetLastError();

    // A host built before the long lists: its cards end where they begin, rounded up to their alignment.
    constexpr uint32_t kOlderSize =
        (offsetof(RecordAccessControlCard, useListsEx) + alignof(RecordAccessControlCard) - 1) /
        alignof(RecordAccessControlCard) * alignof(RecordAccessControlCard);
    constexpr unsigned char kUntouched = 0xEE;
    std::vector<unsigned char> memory(2 * kOlderSize + 64, kUntouched);
    for (size_t i = 0; i < 2; ++i) std::memcpy(&memory[i * kOlderSize], &kOlderSize, sizeof kOlderSize);
    RecordFindNextParam next{sizeof next, 2};
    RecordFindNextResult found{sizeof found, memory.data(), 2, 0};
    ASSERT_TRUE(VK_FindNextRecordSet(search, &next, &found, kWait)) << VK_GetLastError();
    EXPECT_EQ(found.returnedCount, 2);
    for (size_t i = 0; i < 2; ++i) {
        const auto* card = reinterpret_cast<const char*>(&memory[i * kOlderSize]);
        EXPECT_STREQ(card + offsetof(RecordAccessControlCard, cardNumber), i == 0 ? "A" : "B");
        int32_t doorCount = 0;
        std::memcpy(&doorCount, card + offsetof(RecordAccessControlCard, doorCount), sizeof doorCount);
        EXPECT_EQ(doorCount, VK_RECORD_MAX_DOORS);
    }
    EXPECT_TRUE(std::all_of(memory.begin() + 2 * kOlderSize, memory.end(),
                            [](unsigned char byte) { return byte == kUntouched; }));
    ASSERT_TRUE(VK_FindCloseRecordSet(search));
}

TEST_F(RecordSetTest, ACardIsReadWithItsFingerprintsIntoABufferThatHoldsThem) {
    const std::string packets(800, 'F');
    const struct {
        const char* name;
        VK_BOOL useFingerprintEx;
        int32_t bufferSize;
        size_t tailSize;
        int error;
    } cases[] = {
        {"room for them", VK_TRUE, 1000, 800, VK_OK},
        {"too small a buffer", VK_TRUE, 500, 800, VK_ERROR_BUFFER_TOO_SMALL},
        {"no block asked for", VK_FALSE, 1000, 800, VK_ERROR_INVALID_PARAM},
        {"a tail of another size", VK_TRUE, 1000, 700, VK_ERROR_BAD_REPLY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.On("RecordUpdater.getEx",
                  Reply::Success(
                      R"({"record": {"CardNo": "F1", "FingerprintPacket": {"Count": 2, "Length": 400}}})")
                      .WithBinary(packets.substr(0, c.tailSize)));
        std::string buffer(1000, '.');
        auto card = Sized<RecordAccessControlCard>();
        card.recordNumber = 5;
        card.useFingerprintEx = c.useFingerprintEx;
        card.fingerprintEx.data = buffer.data();
        card.fingerprintEx.bufferSize = c.bufferSize;
        RecordOperateParam get{sizeof get, VK_RECORD_CARD, &card, sizeof card};
        QueryStateInParam in{sizeof in, VK_STATE_RECORD_EX, nullptr};
        QueryStateOutParam out{sizeof out, &get, sizeof get, 0};
        EXPECT_EQ(ErrorOf(VK_QueryState(login, &in, &out, kWait)), c.error);
        EXPECT_EQ(device.Last("RecordUpdater.getEx").params, R"({"recno": 5})"_json);
        EXPECT_EQ(buffer, c.error == VK_OK ? packets + std::string(200, '.') : std::string(1000, '.'));
        EXPECT_THAT(device.LiveObjects(), IsEmpty());
    }
}

TEST_F(RecordSetTest, CardsInsertedTogetherShareOneTail) {
    device.Answer("AccessCardManager.insertCards", R"({"recno": [7, 8, 9]})");
    const std::string packet(64, 'P');
    RecordAccessControlCard cards[] = {Card("A"), Card("B"), Card("C")};
    cards[1].recordNumber = 5;
    cards[1].fingerprint.packetCount = 1;
    cards[1].fingerprint.packetLength = 64;
    cards[1].fingerprint.data = packet.data();
    int32_t numbers[3] = {};
    ASSERT_TRUE(VK_InsertAccessControlCards(login, 3, cards, numbers, kWait)) << VK_GetLastError();
    const ReceivedRequest insert = device.Last("AccessCardManager.insertCards");
    EXPECT_EQ(insert.binary, packet);
    EXPECT_EQ(insert.params["length"], 64);
    ASSERT_EQ(insert.params["record"].size(), 3U);
    EXPECT_FALSE(insert.params["record"][1].isMember("RecNo"));
    EXPECT_EQ(insert.params["record"][2]["CardNo"], "C");
    EXPECT_THAT(numbers, testing::ElementsAre(7, 8, 9));
}

TEST_F(RecordSetTest, BothWaysOfInsertingReadACardAlike) {
    device.Answer("AccessCardManager.insertCards", R"({"recno": [7]})");
    const std::string packet(64, 'P');
    auto card = Card("A");
    card.fingerprint = {0, 64, 1, packet.data()};  // a packet whose host set no size in it
    card.createTime.dwSize = offsetof(NetTime, day);
    std::memset(card.cardName, 'n', sizeof card.cardName);
    int32_t number = 0;
    ASSERT_TRUE(VK_InsertAccessControlCards(login, 1, &card, &number, kWait)) << VK_GetLastError();
    ASSERT_EQ(Update(VK_CONTROL_INSERT_RECORD, &card), VK_OK);
    const Json::Value inserted = device.Last("AccessCardManager.insertCards").params["record"][0];
    EXPECT_EQ(inserted, device.Last("RecordUpdater.insert").params["record"]);
    EXPECT_EQ(inserted["FingerprintPacket"], R"({"Count": 0, "Length": 0})"_json);
    EXPECT_EQ(inserted["CardName"], std::string(sizeof card.cardName - 1, 'n'));

    // A card of this version whose host set no size at all is whole.
    auto unsized = card;
    unsized.dwSize = unsized.fingerprint.dwSize = unsized.createTime.dwSize = 0;
    ASSERT_TRUE(VK_InsertAccessControlCards(login, 1, &unsized, &number, kWait)) << VK_GetLastError();
    EXPECT_EQ(device.Last("AccessCardManager.insertCards").params["record"][0]["FingerprintPacket"],
              R"({"Count": 1, "Length": 64})"_json);
}

}  // namespace
}  // namespace velkor_test
