// The records of door stations and indoor monitors: contacts, calls, registrations, announcements and alarms.
#include <optional>

#include "alarm_access/records/RecordCodecs.h"
#include "alarm_access/records/RecordFields.h"
#include "foundation/JsonFields.h"
#include "foundation/Names.h"

namespace VELKOR {
namespace {

constexpr NameTable kContactTypes({{"NXJ", VK_CONTACT_INDOOR_MONITOR}, {"NXQ", VK_CONTACT_DOOR_STATION}});
constexpr NameTable kRegisterTypes({{"public", VK_CONTACT_REGISTER_PUBLIC},
                                    {"local", VK_CONTACT_REGISTER_LOCAL}});
constexpr NameTable kPeerTypes({
    {"NXQ", VK_CALL_LOG_PEER_DOOR_STATION},
    {"NXJ", VK_CALL_LOG_PEER_INDOOR_MONITOR},
    {"NXK", VK_CALL_LOG_PEER_NXK},
});
constexpr NameTable kRegisteredDevices({
    {"DigitNXJ", VK_REGISTERED_DIGITAL_MONITOR},
    {"AnalogNXJ", VK_REGISTERED_ANALOG_MONITOR},
    {"DigitNXQ", VK_REGISTERED_DIGITAL_STATION},
    {"AnalogNXQ", VK_REGISTERED_ANALOG_STATION},
});

constexpr int32_t kSlaveBindModeCount = 2;

template <size_t N>
int32_t FromJsonIgnoringCase(const NameTable<N>& table, JsonView name) {
    return table.FindIgnoringCase(name.AsText()).value_or(0);
}

// The value, when it is present and one of 0 to count - 1.
std::optional<int32_t> IndexBelow(int32_t count, JsonView value) {
    const int32_t index = value.AsInt();
    if (value.IsNull() || index < 0 || index >= count) return std::nullopt;
    return index;
}

// For an enumeration whose "unknown" follows the device's own values.
int32_t KnownOr(int32_t unknown, JsonView value) { return IndexBelow(unknown, value).value_or(unknown); }

// For an enumeration that hosts count from 1, to keep 0 for "unknown".
int32_t CountedFromOne(int32_t count, JsonView value) { return IndexBelow(count, value).value_or(-1) + 1; }

JsonView IfInteger(JsonView value) { return value.IsInt() ? value : JsonView(); }

void ReadTextOrSeconds(JsonView value, NetTime& time) {
    if (value.IsString()) {
        Read(value, time);
    } else {
        ReadSecondsIfPresent(value, time);
    }
}

int32_t LockSupportFromJson(JsonView value) {
    const auto supported = IndexBelow(2, IfInteger(value));
    if (!supported) return VK_REGISTERED_LOCK_UNKNOWN;
    return *supported ? VK_REGISTERED_LOCK_SUPPORTED : VK_REGISTERED_LOCK_UNSUPPORTED;
}

template <class Record>
void ReadNumberAndCreateTime(JsonView object, Record& record) {
    ReadIfPresent(object["RecNo"], record.recordNumber);
    ReadSecondsIfPresent(object["CreateTime"], record.createTime);
}

}  // namespace

void DecodeRecord(JsonView object, RecordVideoTalkContact& contact) {
    ReadNumberAndCreateTime(object, contact);
    Read(object["FirstName"], contact.firstName);
    Read(object["FamilyName"], contact.familyName);
    Read(object["VTShortNumber"], contact.shortNumber);
    Read(object["VTMiddleNumber"], contact.middleNumber);
    Read(object["VTLongNumber"], contact.longNumber);
    Read(object["VTNetAddress"], contact.networkAddress);
    Read(object["NXQPosition"], contact.stationPosition);
    contact.slaveBindMode = CountedFromOne(kSlaveBindModeCount, object["VTSlaveBindMode"]);
    Read(object["VTSlaveAddress"], contact.slaveAddress);
    // Devices spell this key either way.
    ReadIfPresent(object["Nickname"], contact.nickname);
    ReadIfPresent(object["NickName"], contact.nickname);
    Read(object["Notes"], contact.notes);
    contact.contactType = kContactTypes.FromJson(object["Type"]);
    contact.registerType = kRegisterTypes.FromJson(object["RegisterType"]);
    Read(object["NXJPassword"], contact.monitorPassword);
    Read(object["NXQBuilding"], contact.building);
    Read(object["NXQUnit"], contact.unit);
    Read(object["GroupNumber"], contact.groupNumber);
    ReadIfPresent(object["VTSlaveId"], contact.slaveId);
    ReadIfPresent(object["VTSlavePort"], contact.slavePort);
}

void DecodeRecord(JsonView object, RecordVideoTalkLog& call) {
    if (object.IsNull()) return;
    ReadNumberAndCreateTime(object, call);
    call.callDirection = FromJsonIgnoringCase(kCallDirections, object["CallType"]);
    call.endState = FromJsonIgnoringCase(kCallEndStates, object["EndState"]);
    ReadIfPresent(object["PeerNumber"], call.peerNumber);
    call.peerType = FromJsonIgnoringCase(kPeerTypes, object["PeerType"]);
    ReadIfPresent(object["LocalNumber"], call.localNumber);
    ReadIfPresent(object["TalkTime"], call.talkTime);
    ReadIfPresent(object["MessageTime"], call.messageTime);
    ReadIfPresent(object["PicturePath"], call.picturePath);
}

void DecodeRecord(JsonView object, RecordRegistarUserState& state) {
    if (object.IsNull()) return;
    ReadNumberAndCreateTime(object, state);
    ReadIfPresent(object["UserID"], state.userId);
    const JsonView online = object["Online"];
    if (online.IsBool()) ReadFlag(online, state.online);
    if (online.IsInt()) Read(online, state.online);
    ReadIfPresent(object["Address"], state.address);
    ReadIfPresent(object["Port"], state.port);
    state.videoTalkState = CountedFromOne(kVideoTalkStateCount, IfInteger(object["VideoTalkState"]));
    ReadTextOrSeconds(object["OnlineTime"], state.onlineSince);
    ReadTextOrSeconds(object["OfflineTime"], state.offlineSince);
    state.deviceType = FromJsonIgnoringCase(kRegisteredDevices, object["DevType"]);
    state.lockSupport = LockSupportFromJson(object["SupportLock"]);
    state.monitorState = KnownOr(VK_RECORD_MONITOR_STATE_UNKNOWN, IfInteger(object["MonitorState"]));
}

void DecodeRecord(JsonView object, RecordAnnouncement& announcement) {
    if (object.IsNull()) return;
    ReadNumberAndCreateTime(object, announcement);
    ReadIfPresent(object["IssueTime"], announcement.issueTime);
    ReadIfPresent(object["Title"], announcement.title);
    ReadIfPresent(object["Content"], announcement.content);
    ReadIfPresent(object["User"], announcement.user);
    ReadIfPresent(object["ExpirTime"], announcement.expiryTime);
    announcement.state = KnownOr(VK_RECORD_ANNOUNCEMENT_STATE_UNKNOWN, object["State"]);
    announcement.readFlag = KnownOr(VK_RECORD_READ_FLAG_UNKNOWN, object["ReadFlag"]);
}

Json::Value EncodeRecord(const RecordAnnouncement& announcement) {
    Json::Value object;
    WriteSeconds(object["CreateTime"], announcement.createTime);
    Write(object["IssueTime"], announcement.issueTime);
    Write(object["Title"], announcement.title);
    Write(object["Content"], announcement.content);
    Write(object["User"], announcement.user);
    Write(object["ExpirTime"], announcement.expiryTime);
    object["State"] = announcement.state;
    object["ReadFlag"] = announcement.readFlag;
    return object;
}

void DecodeRecord(JsonView object, RecordAlarmRecord& alarm) {
    if (object.IsNull()) return;
    ReadNumberAndCreateTime(object, alarm);
    ReadIfPresent(object["Channel"], alarm.channel);
    if (const JsonView sensor = object["SenseMethod"]; sensor.IsString()) {
        alarm.sensorType = ParseSensorType(sensor.AsText());
    }
    ReadIfPresent(object["RoomNumber"], alarm.roomNumber);
    alarm.readFlag = KnownOr(VK_RECORD_READ_FLAG_UNKNOWN, object["ReadFlag"]);
}

}  // namespace VELKOR
