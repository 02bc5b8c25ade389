// The structures of record sets: the records, and reading, changing and searching them.
#include <velkor/control.h>
#include <velkor/records.h>
#include <velkor/state.h>

#include "exports/sweep/Rows.h"

namespace velkor_test::sweep {
namespace {

// What the device keeps of each set, two records apiece: a read gives the first, a search both.
const std::map<int32_t, std::pair<JsonText, JsonText>>& Stored() {
    static const std::map<int32_t, std::pair<JsonText, JsonText>> stored = {
        {VK_RECORD_CARD,
         {R"({"RecNo": 5, "CreateTime": 86400, "CardNo": "C1", "UserID": "u1", "CardStatus": 1, "CardType": 2,
              "Password": "pw", "Doors": [1, 2], "TimeSections": [3], "UseTime": 4, "IsValid": true,
              "ValidDateStart": "2024-01-02 03:04:05", "ValidDateEnd": "2025-01-02 03:04:05", "FirstEnter": true,
              "CardName": "Ann", "NXQPosition": "B1", "Handicap": true, "CitizenIDNo": "ID-1", "Floors": ["12", "3"],
              "FingerprintPacket": {"Count": 0, "Length": 0}})",
          R"({"RecNo": 6, "CardNo": "C2", "Doors": [7], "CardName": "Bob"})"}},
        {VK_RECORD_PASSWORD,
         {R"({"RecNo": 5, "CreateTime": 86400, "UserID": "u1", "OpenDoorPassword": "1234", "AlarmPassword": "9",
              "Doors": [1, 2], "NXQPosition": "B1", "TimeSections": [3], "ValidDateStart": "2024-01-02 03:04:05",
              "ValidDateEnd": "2025-01-02 03:04:05"})",
          R"({"RecNo": 6, "UserID": "u2", "OpenDoorPassword": "5678"})"}},
        {VK_RECORD_CARD_REC,
         {R"({"RecNo": 5, "CardNo": "C1", "Password": "pw", "CreateTime": 86400, "Status": true, "Method": 1,
              "Door": 2, "UserID": "u1", "URL": "/p/1.jpg", "CardType": 3, "Type": "Entry", "ClassNumber": "7A",
              "PhoneNumber": "555", "CardName": "Ann", "SN": "SN1"})",
          R"({"RecNo": 6, "CardNo": "C2", "Door": 1})"}},
        {VK_RECORD_HOLIDAY,
         {R"({"RecNo": 5, "Doors": [1, 2], "DateStart": "2024-12-24 00:00:00", "DateEnd": "2024-12-26 23:59:59",
              "Enable": true, "HolidayNo": "H1"})",
          R"({"RecNo": 6, "Doors": [3], "HolidayNo": "H2"})"}},
        {VK_RECORD_CONTACT,
         {R"({"RecNo": 5, "CreateTime": 86400, "FirstName": "Ann", "FamilyName": "Lee", "VTShortNumber": "101",
              "VTMiddleNumber": "1-101", "VTLongNumber": "1-1-101", "VTNetAddress": "10.0.0.9", "NXQPosition": "B1",
              "VTSlaveBindMode": 1, "VTSlaveAddress": "10.0.0.8", "Nickname": "A", "Notes": "n", "Type": "NXJ",
              "RegisterType": "public", "NXJPassword": "1", "NXQBuilding": "1", "NXQUnit": "2",
              "GroupNumber": "g", "VTSlaveId": 3, "VTSlavePort": 5060})",
          R"({"RecNo": 6, "FirstName": "Bob", "VTShortNumber": "102"})"}},
        {VK_RECORD_CALL_LOG,
         {R"({"RecNo": 5, "CreateTime": 86400, "CallType": "Incoming", "EndState": "Received", "PeerNumber": "101",
              "PeerType": "DigitNXJ", "LocalNumber": "100", "TalkTime": 30, "MessageTime": 5,
              "PicturePath": "/p/2.jpg"})",
          R"({"RecNo": 6, "PeerNumber": "102", "TalkTime": 2})"}},
        {VK_RECORD_REGISTRATION,
         {R"({"RecNo": 5, "CreateTime": 86400, "UserID": "u1", "Online": 1, "Address": "10.0.0.7", "Port": 5060,
              "VideoTalkState": 2, "OnlineTime": 60, "OfflineTime": 120, "DevType": "DigitNXJ", "SupportLock": 1,
              "MonitorState": 1})",
          R"({"RecNo": 6, "UserID": "u2", "Port": 5061})"}},
        {VK_RECORD_ANNOUNCEMENT,
         {R"({"RecNo": 5, "CreateTime": 86400, "IssueTime": 90000, "Title": "Lift", "Content": "closed", "User": "adm",
              "ExpirTime": 99999, "State": 1, "ReadFlag": 1})",
          R"({"RecNo": 6, "Title": "Water", "ReadFlag": 0})"}},
        {VK_RECORD_ALARM,
         {R"({"RecNo": 5, "CreateTime": 86400, "Channel": 3, "SenseMethod": "SmokingSensor", "RoomNumber": "101",
              "ReadFlag": 1})",
          R"({"RecNo": 6, "Channel": 4, "RoomNumber": "102"})"}},
    };
    return stored;
}

Teach TeachSet(int32_t recordType) {
    return [recordType](SimulatedDevice& device) {
        const auto& [first, second] = Stored().at(recordType);
        for (const char* method :
             {"RecordUpdater.update", "RecordUpdater.updateEx", "RecordUpdater.remove", "RecordUpdater.clear",
              "RecordFinder.startFind", "RecordFinder.stopFind"}) {
            device.Answer(method);
        }
        device.Answer("RecordUpdater.insert", R"({"recno": 42})");
        device.Answer("RecordUpdater.insertEx", R"({"recno": 43})");
        device.Answer("AccessCardManager.insertCards", R"({"recno": [7, 8, 9]})");
        Json::Value get;
        get["record"] = first;
        device.Answer("RecordUpdater.get", get);
        device.Answer("RecordUpdater.getEx", get);
        Json::Value found;
        found["found"] = 2;
        found["records"].append(first);
        found["records"].append(second);
        device.Answer("RecordFinder.doFind", found);
        device.Answer("RecordFinder.getQuerySize", R"({"count": 2})");
    };
}

// VK_QueryState of `type` for the record of the set that Record belongs to, number 5.
template <class Record>
Call ReadRecord(int32_t stateType, int32_t recordType) {
    return [=](Case& c) {
        auto* record = c.Struct<Record>([](Record& r) { r.recordNumber = 5; });
        return State<RecordOperateParam>(stateType, [&](RecordOperateParam& p) {
            p.recordType = recordType;
            p.record = record;
            p.recordLength = c.LengthOf(record);
        })(c);
    };
}

template <class Record>
Call ChangeRecord(int32_t controlType, int32_t recordType, Prepare<Record> prepare) {
    return [=](Case& c) {
        auto* record = c.Struct<Record>(prepare);
        return Control<RecordOperateParam>(controlType, [&](RecordOperateParam& p) {
            p.recordType = recordType;
            p.record = record;
            p.recordLength = c.LengthOf(record);
        })(c);
    };
}

// A search of the set, which fetches up to `count` Records and ends.
template <class Record>
Call FindNext(int32_t recordType, int count) {
    return [=](Case& c) {
        auto* find = c.Struct<RecordFindParam>([&](RecordFindParam& p) { p.recordType = recordType; });
        const VK_HANDLE search = VK_FindRecordSet(c.login, find, c.Struct<RecordFindResult>(), kWait);
        if (!search) return Opened(nullptr, {});
        auto* next = c.Struct<RecordFindNextParam>([&](RecordFindNextParam& p) { p.count = count; });
        auto* records = c.Array<Record>(count);
        auto* found = c.Struct<RecordFindNextResult>([&](RecordFindNextResult& p) {
            p.records = records;
            p.capacity = count;
        });
        const Outcome outcome = Bool(VK_FindNextRecordSet(search, next, found, kWait));
        VK_FindCloseRecordSet(search);
        return outcome;
    };
}

// VK_FindRecordSet with a condition, which travels in the start of the search.
template <class Condition>
Call FindWith(int32_t recordType, Prepare<Condition> prepare) {
    return [=](Case& c) {
        auto* condition = c.Struct<Condition>(prepare);
        auto* find = c.Struct<RecordFindParam>([&](RecordFindParam& p) {
            p.recordType = recordType;
            p.condition = condition;
        });
        return Opened(VK_FindRecordSet(c.login, find, c.Struct<RecordFindResult>(), kWait),
                      [](VK_HANDLE search) { VK_FindCloseRecordSet(search); });
    };
}

// The times of announcements and alarm records travel as blocks, with their dwSize.
template <class Record>
Rules RecordRules() {
    Rules rules;
    if constexpr (std::is_same_v<Record, RecordAnnouncement>) {
        rules.wholeMembers = {OffsetOf(&RecordAnnouncement::createTime),
                              OffsetOf(&RecordAnnouncement::issueTime),
                              OffsetOf(&RecordAnnouncement::expiryTime)};
    } else if constexpr (std::is_same_v<Record, RecordAlarmRecord>) {
        rules.wholeMembers = {OffsetOf(&RecordAlarmRecord::createTime)};
    }
    return rules;
}

template <class Record>
Drive ReadDrive(int32_t recordType, std::function<void(Case&)> expect) {
    return {.name = "VK_QueryState, VK_STATE_RECORD",
            .teach = TeachSet(recordType),
            .call = ReadRecord<Record>(VK_STATE_RECORD, recordType),
            .lengthBound = true,
            .refusedMethod = "RecordUpdater.get",
            .refusalError = VK_ERROR_FAILED,
            .expect = std::move(expect)};
}

template <class Record>
Drive InsertDrive(int32_t recordType, Prepare<Record> prepare) {
    return {.name = "VK_ControlDevice, VK_CONTROL_INSERT_RECORD",
            .teach = TeachSet(recordType),
            .call = ChangeRecord<Record>(VK_CONTROL_INSERT_RECORD, recordType, prepare),
            .rules = RecordRules<Record>(),
            .refusedMethod = "RecordUpdater.insert",
            .refusalError = VK_ERROR_FAILED};
}

template <class Record>
Drive FindDrive(int32_t recordType, std::function<void(Case&)> expect) {
    return {.name = "VK_FindNextRecordSet",
            .teach = TeachSet(recordType),
            .call = FindNext<Record>(recordType, 3),
            .rules = RecordRules<Record>(),
            .refusedMethod = "RecordFinder.doFind",
            .refusalError = VK_ERROR_FAILED,
            .expect = std::move(expect)};
}

void ACard(RecordAccessControlCard& card) {
    card.recordNumber = 5;
    Text(card.cardNumber, "C1");
    Text(card.userId, "u1");
    card.cardStatus = 1;
    card.cardType = 2;
    Text(card.password, "pw");
    card.doorCount = 2;
    card.doors[1] = 3;
    card.validFrom = {sizeof(NetTime), 2024, 1, 2, 3, 4, 5, 0};
    card.valid = VK_TRUE;
    Text(card.cardName, "Ann");
    card.floorCount = 1;
    Text(card.floors[0], "12");
}

Call InsertCards() {
    return [](Case& c) {
        auto* cards = c.Array<RecordAccessControlCard>(3, [](RecordAccessControlCard& card, int i) {
            ACard(card);
            card.cardNumber[1] = static_cast<char>('A' + i);
        });
        return Bool(VK_InsertAccessControlCards(c.login, 3, cards, c.Bytes<int32_t>(3), kWait));
    };
}

}  // namespace

std::vector<Row> RecordRows() {
    return {
        SWEPT(RecordOperateParam,
              {{.name = "VK_QueryState, VK_STATE_RECORD",
                .teach = TeachSet(VK_RECORD_HOLIDAY),
                .call = ReadRecord<RecordHoliday>(VK_STATE_RECORD, VK_RECORD_HOLIDAY),
                .lengthBound = true},
               {.name = "VK_QueryState, VK_STATE_RECORD_EX",
                .teach = TeachSet(VK_RECORD_CARD),
                .call = ReadRecord<RecordAccessControlCard>(VK_STATE_RECORD_EX, VK_RECORD_CARD),
                .lengthBound = true},
               {.name = "VK_ControlDevice, VK_CONTROL_INSERT_RECORD",
                .teach = TeachSet(VK_RECORD_HOLIDAY),
                .call = ChangeRecord<RecordHoliday>(VK_CONTROL_INSERT_RECORD, VK_RECORD_HOLIDAY,
                                                    [](RecordHoliday& h) {
                                                        h.doorCount = 1;
                                                        h.doors[0] = 4;
                                                        Text(h.holidayNumber, "H9");
                                                    })}}),
        WITHIN(RecordFingerprintPacket, RecordAccessControlCard, "the fingerprints that go with a card"),
        WITHIN(RecordFingerprintBlock, RecordAccessControlCard, "the fingerprints that go with a card"),
        SWEPT(RecordAccessControlCard,
              {ReadDrive<RecordAccessControlCard>(VK_RECORD_CARD,
                                                  [](Case& c) {
                                                      const auto& card = c.Subject<RecordAccessControlCard>();
                                                      EXPECT_STREQ(card.citizenId, "ID-1");
                                                      EXPECT_STREQ(card.floors[1], "3");
                                                  }),
               {.name = "VK_QueryState, VK_STATE_RECORD_EX",
                .teach = TeachSet(VK_RECORD_CARD),
                .call = ReadRecord<RecordAccessControlCard>(VK_STATE_RECORD_EX, VK_RECORD_CARD),
                .lengthBound = true,
                .refusedMethod = "RecordUpdater.getEx",
                .refusalError = VK_ERROR_FAILED},
               InsertDrive<RecordAccessControlCard>(VK_RECORD_CARD, ACard),
               FindDrive<RecordAccessControlCard>(
                   VK_RECORD_CARD,
                   [](Case& c) { EXPECT_STREQ((&c.Subject<RecordAccessControlCard>())[1].cardName, "Bob"); }),
               {.name = "VK_InsertAccessControlCards",
                .teach = TeachSet(VK_RECORD_CARD),
                .call = InsertCards(),
                .unsizedElementsAreOurs = true,
                .refusedMethod = "AccessCardManager.insertCards",
                .refusalError = VK_ERROR_BAD_REPLY}}),
        SWEPT(RecordAccessControlCustomPassword,
              {ReadDrive<RecordAccessControlCustomPassword>(
                   VK_RECORD_PASSWORD,
                   [](Case& c) {
                       EXPECT_STREQ(c.Subject<RecordAccessControlCustomPassword>().alarmPassword, "9");
                   }),
               InsertDrive<RecordAccessControlCustomPassword>(VK_RECORD_PASSWORD,
                                                              [](RecordAccessControlCustomPassword& p) {
                                                                  Text(p.userId, "u1");
                                                                  Text(p.openDoorPassword, "1234");
                                                                  p.doorCount = 1;
                                                                  p.doors[0] = 2;
                                                              }),
               FindDrive<RecordAccessControlCustomPassword>(VK_RECORD_PASSWORD, {})}),
        SWEPT(
            RecordAccessControlCardRec,
            {ReadDrive<RecordAccessControlCardRec>(
                 VK_RECORD_CARD_REC,
                 [](Case& c) { EXPECT_STREQ(c.Subject<RecordAccessControlCardRec>().serialNumber, "SN1"); }),
             InsertDrive<RecordAccessControlCardRec>(VK_RECORD_CARD_REC,
                                                     [](RecordAccessControlCardRec& r) {
                                                         Text(r.cardNumber, "C1");
                                                         r.door = 2;
                                                         r.direction = VK_RECORD_DIRECTION_EXIT;
                                                     }),
             FindDrive<RecordAccessControlCardRec>(VK_RECORD_CARD_REC, {})}),
        SWEPT(RecordHoliday,
              {ReadDrive<RecordHoliday>(
                   VK_RECORD_HOLIDAY,
                   [](Case& c) { EXPECT_STREQ(c.Subject<RecordHoliday>().holidayNumber, "H1"); }),
               InsertDrive<RecordHoliday>(VK_RECORD_HOLIDAY,
                                          [](RecordHoliday& h) {
                                              h.doorCount = 1;
                                              h.doors[0] = 4;
                                              Text(h.holidayNumber, "H9");
                                          }),
               FindDrive<RecordHoliday>(VK_RECORD_HOLIDAY, {})}),
        SWEPT(RecordVideoTalkContact,
              {FindDrive<RecordVideoTalkContact>(
                  VK_RECORD_CONTACT,
                  [](Case& c) { EXPECT_EQ(c.Subject<RecordVideoTalkContact>().slavePort, 5060); })}),
        SWEPT(RecordVideoTalkLog,
              {FindDrive<RecordVideoTalkLog>(
                  VK_RECORD_CALL_LOG,
                  [](Case& c) { EXPECT_STREQ(c.Subject<RecordVideoTalkLog>().picturePath, "/p/2.jpg"); })}),
        SWEPT(RecordRegistarUserState,
              {FindDrive<RecordRegistarUserState>(
                  VK_RECORD_REGISTRATION,
                  [](Case& c) { EXPECT_EQ(c.Subject<RecordRegistarUserState>().monitorState, 1); })}),
        SWEPT(RecordAnnouncement,
              {FindDrive<RecordAnnouncement>(
                   VK_RECORD_ANNOUNCEMENT,
                   [](Case& c) { EXPECT_STREQ(c.Subject<RecordAnnouncement>().content, "closed"); }),
               InsertDrive<RecordAnnouncement>(VK_RECORD_ANNOUNCEMENT,
                                               [](RecordAnnouncement& a) {
                                                   Text(a.title, "Lift");
                                                   Text(a.content, "closed");
                                                   a.issueTime = {sizeof(NetTime), 2024, 5, 6, 7, 8, 9, 0};
                                               })}),
        SWEPT(RecordAlarmRecord,
              {FindDrive<RecordAlarmRecord>(
                  VK_RECORD_ALARM,
                  [](Case& c) { EXPECT_STREQ(c.Subject<RecordAlarmRecord>().roomNumber, "101"); })}),

        // Searches.
        SWEPT(RecordCardFindCondition,
              {{.name = "VK_FindRecordSet",
                .teach = TeachSet(VK_RECORD_CARD),
                .call = FindWith<RecordCardFindCondition>(VK_RECORD_CARD,
                                                          [](RecordCardFindCondition& f) {
                                                              Text(f.cardNumber, "C1");
                                                              Text(f.userId, "u1");
                                                              f.valid = VK_TRUE;
                                                          }),
                .rules = {.whole = true}}}),
        SWEPT(RecordPasswordFindCondition,
              {{.name = "VK_FindRecordSet",
                .teach = TeachSet(VK_RECORD_PASSWORD),
                .call = FindWith<RecordPasswordFindCondition>(
                    VK_RECORD_PASSWORD, [](RecordPasswordFindCondition& f) { Text(f.userId, "u1"); }),
                .rules = {.whole = true}}}),
        SWEPT(RecordCardRecFindCondition, {{.name = "VK_FindRecordSet",
                                            .teach = TeachSet(VK_RECORD_CARD_REC),
                                            .call = FindWith<RecordCardRecFindCondition>(
                                                VK_RECORD_CARD_REC,
                                                [](RecordCardRecFindCondition& f) {
                                                    Text(f.cardNumber, "C1");
                                                    f.start = {sizeof(NetTime), 2024, 1, 1, 0, 0, 0, 0};
                                                    f.end = {sizeof(NetTime), 2024, 2, 1, 0, 0, 0, 0};
                                                    f.filterByCard = VK_TRUE;
                                                    f.filterByTime = VK_TRUE;
                                                }),
                                            .rules = {.whole = true}}}),
        SWEPT(RecordContactFindCondition,
              {{.name = "VK_FindRecordSet",
                .teach = TeachSet(VK_RECORD_CONTACT),
                .call = FindWith<RecordContactFindCondition>(
                    VK_RECORD_CONTACT, [](RecordContactFindCondition& f) { Text(f.shortNumber, "101"); }),
                .rules = {.whole = true}}}),
        SWEPT(RecordCallLogFindCondition, {{.name = "VK_FindRecordSet",
                                            .teach = TeachSet(VK_RECORD_CALL_LOG),
                                            .call = FindWith<RecordCallLogFindCondition>(
                                                VK_RECORD_CALL_LOG,
                                                [](RecordCallLogFindCondition& f) {
                                                    f.filterByDirection = VK_TRUE;
                                                    f.directionCount = 1;
                                                    f.directions[0] = VK_CALL_LOG_INCOMING;
                                                    f.filterByTime = VK_TRUE;
                                                    f.start = {sizeof(NetTime), 2024, 1, 1, 0, 0, 0, 0};
                                                    f.end = {sizeof(NetTime), 2024, 2, 1, 0, 0, 0, 0};
                                                }),
                                            .rules = {.whole = true}}}),
        SWEPT(RecordRegistarFindCondition,
              {{.name = "VK_FindRecordSet",
                .teach = TeachSet(VK_RECORD_REGISTRATION),
                .call = FindWith<RecordRegistarFindCondition>(VK_RECORD_REGISTRATION,
                                                              [](RecordRegistarFindCondition& f) {
                                                                  f.filterByUserId = VK_TRUE;
                                                                  Text(f.userId, "u1");
                                                                  f.filterByOnline = VK_TRUE;
                                                                  f.online = 1;
                                                              }),
                .rules = {.whole = true}}}),
        SWEPT(RecordTimeFindCondition, {{.name = "VK_FindRecordSet",
                                         .teach = TeachSet(VK_RECORD_ALARM),
                                         .call = FindWith<RecordTimeFindCondition>(
                                             VK_RECORD_ALARM,
                                             [](RecordTimeFindCondition& f) {
                                                 f.filterByTime = VK_TRUE;
                                                 f.start = {sizeof(NetTime), 2024, 1, 1, 0, 0, 0, 0};
                                                 f.end = {sizeof(NetTime), 2024, 2, 1, 0, 0, 0, 0};
                                             }),
                                         .rules = {.whole = true}}}),
        SWEPT(RecordFindParam, {{.name = "VK_FindRecordSet",
                                 .teach = TeachSet(VK_RECORD_HOLIDAY),
                                 .call = FindNext<RecordHoliday>(VK_RECORD_HOLIDAY, 3),
                                 .refusedMethod = "RecordFinder.startFind",
                                 .refusalError = VK_ERROR_FAILED}}),
        SWEPT(RecordFindResult, {{.name = "VK_FindRecordSet",
                                  .teach = TeachSet(VK_RECORD_HOLIDAY),
                                  .call = FindNext<RecordHoliday>(VK_RECORD_HOLIDAY, 3)}}),
        SWEPT(RecordFindNextParam, {{.name = "VK_FindNextRecordSet",
                                     .teach = TeachSet(VK_RECORD_HOLIDAY),
                                     .call = FindNext<RecordHoliday>(VK_RECORD_HOLIDAY, 3)}}),
        SWEPT(RecordFindNextResult,
              {{.name = "VK_FindNextRecordSet",
                .teach = TeachSet(VK_RECORD_HOLIDAY),
                .call = FindNext<RecordHoliday>(VK_RECORD_HOLIDAY, 3),
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<RecordFindNextResult>().returnedCount, 2); }}}),
        SWEPT(RecordQuerySizeResult,
              {{.name = "VK_QueryRecordSetSize",
                .teach = TeachSet(VK_RECORD_HOLIDAY),
                .call =
                    [](Case& c) {
                        auto* find = c.Struct<RecordFindParam>(
                            [](RecordFindParam& p) { p.recordType = VK_RECORD_HOLIDAY; });
                        const VK_HANDLE search =
                            VK_FindRecordSet(c.login, find, c.Struct<RecordFindResult>(), kWait);
                        if (!search) return Opened(nullptr, {});
                        const Outcome outcome = Bool(
                            VK_QueryRecordSetSize(search, nullptr, c.Struct<RecordQuerySizeResult>(), kWait));
                        VK_FindCloseRecordSet(search);
                        return outcome;
                    },
                .refusedMethod = "RecordFinder.getQuerySize",
                .refusalError = VK_ERROR_FAILED,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<RecordQuerySizeResult>().count, 2); }}}),
    };
}

}  // namespace velkor_test::sweep
