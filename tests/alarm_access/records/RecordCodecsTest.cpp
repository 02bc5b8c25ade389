#include "alarm_access/records/RecordCodecs.h"

#include <cstring>

#include <gmock/gmock.h>

#include "foundation/NetTime.h"
#include "foundation/Versioned.h"
#include "support/device/JsonText.h"

namespace velkor_test {
namespace {

using namespace VELKOR;

template <class Record>
Record Decoded(const JsonText& object, Record record = MakeVersioned<Record>()) {
    DecodeRecord(object, record);
    return record;
}

Json::Value Numbers(int count) {
    Json::Value list(Json::arrayValue);
    for (int i = 1; i <= count; ++i) list.append(i);
    return list;
}

TEST(RecordCodecs, ACardKeepsEveryListEntryWhenReadAndWrittenBack) {
    const struct {
        int doors, sections;
        bool longLists;
    } cases[] = {{10, 32, false}, {40, 1, true}, {10, 40, true}, {200, 129, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.doors << " doors, " << c.sections << " sections");
        Json::Value object;
        object["Doors"] = Numbers(c.doors);
        object["TimeSections"] = Numbers(c.sections);

        const auto card = Decoded<RecordAccessControlCard>(object);
        EXPECT_EQ(card.useListsEx, c.longLists);
        EXPECT_EQ(card.doorCount, std::min(c.doors, 32));
        EXPECT_EQ(card.timeSectionCount, std::min(c.sections, 32));
        EXPECT_EQ(EncodeRecord(card)["Doors"], Numbers(std::min(c.doors, 128)));
        EXPECT_EQ(EncodeRecord(card)["TimeSections"], Numbers(std::min(c.sections, 128)));

        const auto password = Decoded<RecordAccessControlCustomPassword>(object);
        EXPECT_EQ(password.useListsEx, c.longLists);
        EXPECT_EQ(password.doorCountEx, std::min(c.doors, 128));
        EXPECT_EQ(EncodeRecord(password)["Doors"], Numbers(std::min(c.doors, 128)));
        EXPECT_EQ(EncodeRecord(password)["TimeSections"], Numbers(std::min(c.sections, 128)));
    }
}

TEST(RecordCodecs, AbsentKeysEmptyACardsTextsButKeepItsNumbers) {
    const auto before = Decoded<RecordAccessControlCard>(
        R"({"CardNo": "77", "IsValid": true, "UseTime": 3, "Doors": [4], "Floors": ["12345"], "CardType": 255})");
    EXPECT_STREQ(before.floors[0], "123");

    const auto card = Decoded(R"({"Doors": "none", "CardStatus": 3})", before);
    EXPECT_STREQ(card.cardNumber, "");
    EXPECT_EQ(card.floorCount, 0);
    EXPECT_EQ(card.valid, VK_TRUE);
    EXPECT_EQ(card.useCount, 3);
    EXPECT_EQ(card.doorCount, 1);
    EXPECT_EQ(card.cardType, 255);
    EXPECT_EQ(card.cardStatus, VK_RECORD_CARD_UNKNOWN);
}

TEST(RecordCodecs, EncodingStaysWithinTheHostsFields) {
    auto card = MakeVersioned<RecordAccessControlCard>();
    std::memset(card.cardNumber, '7', sizeof card.cardNumber);
    std::strcpy(card.userId, "next");
    card.doorCount = -1;
    card.timeSectionCount = 1000;
    card.cardType = VK_RECORD_CARD_UNKNOWN;

    const Json::Value object = EncodeRecord(card);
    EXPECT_EQ(object["CardNo"], std::string(32, '7'));
    EXPECT_EQ(object["TimeSections"].size(), 32u);
    for (const char* key : {"Doors", "Floors", "CardType", "RecNo"})
        EXPECT_FALSE(object.isMember(key)) << key;
}

TEST(RecordCodecs, OpenMethodsAreCountedFromOneWithAGap) {
    const struct {
        int device, host, sentBack;
    } cases[] = {{0, 1, 0}, {7, 8, 7}, {8, 0, -1}, {10, 11, 10}, {11, 12, 11}, {12, 0, -1}, {-1, 0, -1}};
    for (const auto& c : cases) {
        Json::Value object;
        object["Method"] = c.device;
        const auto swipe = Decoded<RecordAccessControlCardRec>(object);
        EXPECT_EQ(swipe.openMethod, c.host) << c.device;
        EXPECT_EQ(EncodeRecord(swipe)["Method"], c.sentBack) << c.device;
    }
}

TEST(RecordCodecs, ASwipeFallsBackOnDateTime) {
    auto swipe =
        Decoded<RecordAccessControlCardRec>(R"({"DateTime": 86400, "ReaderID": "2", "ErrorCode": 16})");
    EXPECT_EQ(NetTimeToText(swipe.time), "1970-1-2 0:0:0");
    EXPECT_EQ(swipe.cardType, VK_RECORD_CARD_UNKNOWN);
    EXPECT_STREQ(swipe.readerId, "2");
    EXPECT_EQ(swipe.errorCode, 16);

    swipe = Decoded<RecordAccessControlCardRec>(R"({"DateTime": 86400, "CreateTime": 60})");
    EXPECT_EQ(NetTimeToText(swipe.time), "1970-1-1 0:1:0");
}

TEST(RecordCodecs, Contact) {
    const auto contact = Decoded<RecordVideoTalkContact>(R"({
        "RecNo": 4, "FirstName": "Ada", "FamilyName": "Moor", "VTShortNumber": "101", "VTMiddleNumber": "1101",
        "VTLongNumber": "11101", "VTNetAddress": "10.0.0.7", "NXQPosition": "gate", "VTSlaveBindMode": 1,
        "VTSlaveAddress": "10.0.0.8", "Nickname": "first", "NickName": "second", "Notes": "ring", "Type": "NXQ",
        "RegisterType": "local", "NXJPassword": "pw", "NXQBuilding": "B", "NXQUnit": "U", "GroupNumber": "G",
        "VTSlaveId": 2, "VTSlavePort": 5060})");
    EXPECT_THAT((std::vector<std::string>{contact.firstName, contact.familyName, contact.shortNumber,
                                          contact.middleNumber, contact.longNumber, contact.networkAddress,
                                          contact.stationPosition, contact.slaveAddress, contact.nickname,
                                          contact.notes, contact.monitorPassword, contact.building,
                                          contact.unit, contact.groupNumber}),
                testing::ElementsAre("Ada", "Moor", "101", "1101", "11101", "10.0.0.7", "gate", "10.0.0.8",
                                     "second", "ring", "pw", "B", "U", "G"));
    EXPECT_THAT((std::array{contact.recordNumber, contact.slaveBindMode, contact.contactType,
                            contact.registerType, contact.slaveId, contact.slavePort}),
                testing::ElementsAre(4, 2, VK_CONTACT_DOOR_STATION, VK_CONTACT_REGISTER_LOCAL, 2, 5060));

    const auto unknown = Decoded(R"({"Type": "nxj", "VTSlaveBindMode": 2})", contact);
    EXPECT_EQ(unknown.contactType, VK_CONTACT_NONE);
    EXPECT_EQ(unknown.slaveBindMode, 0);
}

TEST(RecordCodecs, CallLogNamesIgnoreCase) {
    const auto call = Decoded<RecordVideoTalkLog>(R"({
        "CallType": "outgoing", "EndState": "MISSED", "PeerType": "nxk", "PeerNumber": "8001",
        "LocalNumber": "101", "TalkTime": 12, "MessageTime": 5, "PicturePath": "/p.jpg"})");
    EXPECT_THAT(
        (std::array{call.callDirection, call.endState, call.peerType, call.talkTime, call.messageTime}),
        testing::ElementsAre(VK_CALL_LOG_OUTGOING, VK_CALL_LOG_MISSED, VK_CALL_LOG_PEER_NXK, 12, 5));
    EXPECT_THAT((std::vector<std::string>{call.peerNumber, call.localNumber, call.picturePath}),
                testing::ElementsAre("8001", "101", "/p.jpg"));
}

TEST(RecordCodecs, RegistrationTakesOnlyValuesOfTheRightKind) {
    const auto Numbers = [](const RecordRegistarUserState& state) {
        return std::array{state.online, state.videoTalkState, state.deviceType, state.lockSupport,
                          state.monitorState};
    };
    const auto state = Decoded<RecordRegistarUserState>(R"({
        "Online": true, "VideoTalkState": 5, "DevType": "analognxq", "SupportLock": 0, "MonitorState": 2,
        "OnlineTime": "2022-07-13 08:09:10", "OfflineTime": 61})");
    EXPECT_THAT(Numbers(state),
                testing::ElementsAre(1, 6, VK_REGISTERED_ANALOG_STATION, VK_REGISTERED_LOCK_UNSUPPORTED, 2));
    EXPECT_EQ(NetTimeToText(state.onlineSince), "2022-7-13 8:9:10");
    EXPECT_EQ(NetTimeToText(state.offlineSince), "1970-1-1 0:1:1");

    EXPECT_THAT(Numbers(Decoded(R"({"Online": "no", "VideoTalkState": 6, "SupportLock": true})", state)),
                testing::ElementsAre(1, 0, 0, 0, VK_RECORD_MONITOR_STATE_UNKNOWN));
}

TEST(RecordCodecs, AnnouncementsAndAlarmsMarkWhatIsMissingAsUnknown) {
    const auto announcement = Decoded<RecordAnnouncement>(R"({"Title": "Lift"})");
    EXPECT_EQ(announcement.state, VK_RECORD_ANNOUNCEMENT_STATE_UNKNOWN);
    EXPECT_EQ(announcement.readFlag, VK_RECORD_READ_FLAG_UNKNOWN);

    const auto alarm =
        Decoded<RecordAlarmRecord>(R"({"Channel": 3, "SenseMethod": "?", "RoomNumber": "7", "ReadFlag": 9})");
    EXPECT_THAT((std::array{alarm.channel, alarm.sensorType, alarm.readFlag}),
                testing::ElementsAre(3, -1, VK_RECORD_READ_FLAG_UNKNOWN));
    EXPECT_STREQ(alarm.roomNumber, "7");
}

}  // namespace
}  // namespace velkor_test
