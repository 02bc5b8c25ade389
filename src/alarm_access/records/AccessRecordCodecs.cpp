// The records of access control: cards, passwords, door openings and holidays.
#include <span>

#include "alarm_access/records/Fingerprints.h"
#include "alarm_access/records/RecordCodecs.h"
#include "alarm_access/records/RecordFields.h"
#include "foundation/JsonFields.h"

namespace VELKOR {
namespace {

constexpr NameTable kDirections({{"Entry", VK_RECORD_DIRECTION_ENTRY}, {"Exit", VK_RECORD_DIRECTION_EXIT}});

int32_t CardStatusFromDevice(int32_t status) {
    return (status >= 0 && status <= 2) || status == 4 ? status : VK_RECORD_CARD_UNKNOWN;
}

int32_t CardTypeFromDevice(int32_t type) {
    return (type >= 0 && type <= 18) || type == 255 ? type : VK_RECORD_CARD_UNKNOWN;
}

bool IsDeviceOpenMethod(int64_t method) {
    return (method >= 0 && method <= 7) || method == 10 || method == 11;
}
int32_t OpenMethodFromDevice(int32_t method) { return IsDeviceOpenMethod(method) ? method + 1 : 0; }
int32_t OpenMethodToDevice(int32_t method) {
    return IsDeviceOpenMethod(int64_t{method} - 1) ? method - 1 : -1;
}

void ReadMappedIfPresent(JsonView value, int32_t (*fromDevice)(int32_t), int32_t& field) {
    if (!value.IsNull()) field = fromDevice(value.AsInt());
}

template <size_t N>
void ReadIfText(JsonView value, char (&field)[N]) {
    if (value.IsString()) Read(value, field);
}

// Returns whether the list was longer than `numbers`.
bool ReadNumbersIfArray(JsonView list, std::span<int32_t> numbers, int32_t& count) {
    if (list.Type() != Json::arrayValue) return false;
    count = ReadArray(list, numbers);
    return list.Size() > count;
}

// An empty list adds no key.
template <class Items>
void WriteList(Json::Value& object, const char* key, const Items& items) {
    if (!items.empty()) WriteArray(object[key], items);
}

// Cards and passwords both say which doors they open and when, in a short and in a long pair of lists.
// Returns whether a short list was too short.
template <class Record>
bool ReadAccessRights(JsonView object, Record& record) {
    ReadRecordTime(object["ValidDateStart"], record.validFrom);
    ReadRecordTime(object["ValidDateEnd"], record.validUntil);

    const JsonView doors = object["Doors"];
    const JsonView sections = object["TimeSections"];
    ReadNumbersIfArray(doors, record.doorsEx, record.doorCountEx);
    ReadNumbersIfArray(sections, record.timeSectionsEx, record.timeSectionCountEx);
    const bool doorsCut = ReadNumbersIfArray(doors, record.doors, record.doorCount);
    const bool sectionsCut = ReadNumbersIfArray(sections, record.timeSections, record.timeSectionCount);
    return doorsCut || sectionsCut;
}

template <class Record>
void WriteAccessRights(Json::Value& object, const Record& record) {
    RecordTimeToJson(object["ValidDateStart"], record.validFrom);
    RecordTimeToJson(object["ValidDateEnd"], record.validUntil);
    if (record.useListsEx) {
        WriteList(object, "Doors", FirstOf(record.doorsEx, record.doorCountEx));
        WriteList(object, "TimeSections", FirstOf(record.timeSectionsEx, record.timeSectionCountEx));
    } else {
        WriteList(object, "Doors", FirstOf(record.doors, record.doorCount));
        WriteList(object, "TimeSections", FirstOf(record.timeSections, record.timeSectionCount));
    }
}

template <class Packets>
void ReadPacketSize(JsonView object, Packets& packets) {
    Read(object["Count"], packets.packetCount);
    Read(object["Length"], packets.packetLength);
}

template <class Packets>
void WritePacketSize(Json::Value& object, const Packets& packets) {
    object["Count"] = packets.packetCount;
    object["Length"] = packets.packetLength;
}

void ReadFingerprintPacket(JsonView object, RecordAccessControlCard& card) {
    if (object.IsNull()) return;
    if (!card.useFingerprintEx) return ReadPacketSize(object, card.fingerprint);

    RecordFingerprintBlock& block = card.fingerprintEx;
    ReadPacketSize(object, block);
    block.dataLength = FingerprintSize(block.packetCount, block.packetLength).value_or(0);
    Read(object["DuressIndex"], block.duressIndex);
}

void WriteFingerprintPacket(Json::Value& object, const RecordAccessControlCard& card) {
    if (!card.useFingerprintEx) return WritePacketSize(object, card.fingerprint);

    WritePacketSize(object, card.fingerprintEx);
    object["DuressIndex"] = card.fingerprintEx.duressIndex;
}

void WriteCardType(Json::Value& object, int32_t cardType) {
    if (cardType != VK_RECORD_CARD_UNKNOWN) object["CardType"] = cardType;
}

}  // namespace

void DecodeRecord(JsonView object, RecordAccessControlCard& card) {
    ReadIfPresent(object["RecNo"], card.recordNumber);
    ReadSecondsIfPresent(object["CreateTime"], card.createTime);
    Read(object["CardNo"], card.cardNumber);
    Read(object["UserID"], card.userId);
    ReadMappedIfPresent(object["CardStatus"], CardStatusFromDevice, card.cardStatus);
    ReadMappedIfPresent(object["CardType"], CardTypeFromDevice, card.cardType);
    Read(object["Password"], card.password);
    // So that a card that is read and written back keeps all of its entries.
    if (ReadAccessRights(object, card)) card.useListsEx = VK_TRUE;
    ReadIfPresent(object["UseTime"], card.useCount);
    ReadFlagIfPresent(object["IsValid"], card.valid);
    ReadFingerprintPacket(object["FingerprintPacket"], card);
    ReadFlagIfPresent(object["FirstEnter"], card.firstEntry);
    Read(object["CardName"], card.cardName);
    Read(object["NXQPosition"], card.stationPosition);
    ReadFlagIfPresent(object["Handicap"], card.handicapped);
    Read(object["CitizenIDNo"], card.citizenId);
    card.floorCount = ReadArray(object["Floors"], card.floors);
}

Json::Value EncodeRecord(const RecordAccessControlCard& card) {
    Json::Value object;
    WriteSeconds(object["CreateTime"], card.createTime);
    WriteBytes(object["CardNo"], card.cardNumber);
    WriteBytes(object["UserID"], card.userId);
    object["CardStatus"] = card.cardStatus;
    WriteCardType(object, card.cardType);
    WriteBytes(object["Password"], card.password);
    WriteAccessRights(object, card);
    object["UseTime"] = card.useCount;
    object["IsValid"] = card.valid != 0;
    WriteFingerprintPacket(object["FingerprintPacket"], card);
    object["FirstEnter"] = card.firstEntry != 0;
    Write(object["CardName"], card.cardName);
    Write(object["NXQPosition"], card.stationPosition);
    object["Handicap"] = card.handicapped != 0;
    WriteBytes(object["CitizenIDNo"], card.citizenId);
    WriteList(object, "Floors", FirstOf(card.floors, card.floorCount));
    return object;
}

void DecodeRecord(JsonView object, RecordAccessControlCustomPassword& password) {
    ReadIfPresent(object["RecNo"], password.recordNumber);
    ReadSecondsIfPresent(object["CreateTime"], password.createTime);
    Read(object["UserID"], password.userId);
    Read(object["OpenDoorPassword"], password.openDoorPassword);
    Read(object["AlarmPassword"], password.alarmPassword);
    ReadIfPresent(object["NXQPosition"], password.stationPosition);
    // As for a card: a password that is read and written back keeps all of its doors and time sections.
    if (ReadAccessRights(object, password)) password.useListsEx = VK_TRUE;
}

Json::Value EncodeRecord(const RecordAccessControlCustomPassword& password) {
    Json::Value object;
    object["RecNo"] = password.recordNumber;
    WriteSeconds(object["CreateTime"], password.createTime);
    WriteBytes(object["UserID"], password.userId);
    WriteBytes(object["OpenDoorPassword"], password.openDoorPassword);
    WriteBytes(object["AlarmPassword"], password.alarmPassword);
    Write(object["NXQPosition"], password.stationPosition);
    WriteAccessRights(object, password);
    return object;
}

void DecodeRecord(JsonView object, RecordAccessControlCardRec& swipe) {
    ReadIfPresent(object["RecNo"], swipe.recordNumber);
    Read(object["CardNo"], swipe.cardNumber);
    Read(object["Password"], swipe.password);
    ReadSecondsIfPresent(object[object.Has("CreateTime") ? "CreateTime" : "DateTime"], swipe.time);
    ReadFlagIfPresent(object["Status"], swipe.success);
    ReadMappedIfPresent(object["Method"], OpenMethodFromDevice, swipe.openMethod);
    ReadIfPresent(object["Door"], swipe.door);
    ReadIfPresent(object["UserID"], swipe.userId);
    ReadIfPresent(object["URL"], swipe.picturePath);
    ReadIfPresent(object["ReaderID"], swipe.readerId);
    swipe.cardType = VK_RECORD_CARD_UNKNOWN;
    ReadMappedIfPresent(object["CardType"], CardTypeFromDevice, swipe.cardType);
    ReadIfPresent(object["ErrorCode"], swipe.errorCode);
    if (object.Has("Type")) swipe.direction = kDirections.FromJson(object["Type"]);
    ReadIfText(object["ClassNumber"], swipe.classNumber);
    ReadIfText(object["PhoneNumber"], swipe.phoneNumber);
    ReadIfText(object["CardName"], swipe.cardName);
    ReadIfText(object["SN"], swipe.serialNumber);
}

Json::Value EncodeRecord(const RecordAccessControlCardRec& swipe) {
    Json::Value object;
    object["RecNo"] = swipe.recordNumber;
    WriteBytes(object["CardNo"], swipe.cardNumber);
    WriteBytes(object["Password"], swipe.password);
    WriteSeconds(object["CreateTime"], swipe.time);
    WriteSeconds(object["DateTime"], swipe.time);
    object["Status"] = swipe.success != 0;
    object["Method"] = OpenMethodToDevice(swipe.openMethod);
    object["Door"] = swipe.door;
    Write(object["UserID"], swipe.userId);
    Write(object["URL"], swipe.picturePath);
    WriteCardType(object, swipe.cardType);
    object["Type"] = kDirections.ToJson(swipe.direction);
    Write(object["ClassNumber"], swipe.classNumber);
    Write(object["PhoneNumber"], swipe.phoneNumber);
    Write(object["CardName"], swipe.cardName);
    Write(object["SN"], swipe.serialNumber);
    return object;
}

void DecodeRecord(JsonView object, RecordHoliday& holiday) {
    ReadIfPresent(object["RecNo"], holiday.recordNumber);
    ReadNumbersIfArray(object["Doors"], holiday.doors, holiday.doorCount);
    ReadRecordTime(object["DateStart"], holiday.start);
    ReadRecordTime(object["DateEnd"], holiday.end);
    ReadFlagIfPresent(object["Enable"], holiday.enabled);
    ReadIfPresent(object["HolidayNo"], holiday.holidayNumber);
}

Json::Value EncodeRecord(const RecordHoliday& holiday) {
    Json::Value object;
    object["RecNo"] = holiday.recordNumber;
    WriteList(object, "Doors", FirstOf(holiday.doors, holiday.doorCount));
    RecordTimeToJson(object["DateStart"], holiday.start);
    RecordTimeToJson(object["DateEnd"], holiday.end);
    object["Enable"] = holiday.enabled != 0;
    Write(object["HolidayNo"], holiday.holidayNumber);
    return object;
}

}  // namespace VELKOR
