// The details of access-control, door, lock, card, fingerprint, identity-card, lift and intercom events.
#include <algorithm>

#include "alarm_access/events/EventDetails.h"
#include "converters/JsonConvertHelper.h"

namespace VELKOR {
namespace {

// The device numbers its ways of opening from 0, and the host's numbering skips two values.
int32_t OpenMethod(JsonView method) {
    if (method.IsNull()) return 0;
    const int32_t number = method.AsInt();
    return number == 8 ? 10 : number == 9 ? 11 : number + 1;
}

void BuildAccessControl(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<AccessControlInfo>(info);
    if (!d) return;
    const JsonView data = in.data;
    Read(data["Name"], d->name);
    d->time = EventTime(data);
    d->direction = WordIndexIgnoringCase(data["Type"], {"Entry", "Exit"}, 1);
    d->status = !data.Has("Status") || data["Status"].AsInt() == 1;
    d->cardType = data.Has("CardType") ? data["CardType"].AsInt() : -1;
    d->openMethod = OpenMethod(data["Method"]);
    Read(data["CardNo"], d->cardNumber);
    Read(data["Password"], d->password);
    Read(data["ReaderID"], d->readerId);
    Read(data["SnapURL"], d->snapshotUrl);
    Read(data["ErrorCode"], d->errorCode);
    Read(data["RecNo"], d->recordNumber);
    d->snapshotCount = data.Has("Numbers") ? data["Numbers"].AsInt() : d->snapshotUrl[0] != '\0';
    Read(data["CardStatus"], d->cardStatus);
    Read(data["SN"], d->serialNumber);
    Read(data["UserID"], d->userId);
    Read(data["QRCode"], d->qrCode);
    Read(data["CallLiftFloor"], d->callLiftFloor);
    d->companionCount = ReadArray(data["CompanionCards"].AsArray(), d->companionCards);
    Read(data["CitizenIDNo"], d->citizenIdNumber);
    Read(data["CitizenName"], d->citizenName);
    ReadRealTime(data, d->realTimeValid, d->realTime);
}

template <bool kHasRealTime>
void BuildDoorAlarm(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<DoorNotClosedInfo>(info);
    if (!d) return;
    Read(in.data["Name"], d->name);
    d->time = EventTime(in.data);
    Read(in.data["EventID"], d->eventId);
    if (kHasRealTime) ReadRealTime(in.data, d->realTimeValid, d->realTime);
}

void BuildRepeatEnter(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<RepeatEnterInfo>(info);
    if (!d) return;
    Read(in.data["Name"], d->name);
    d->time = EventTime(in.data);
    Read(in.data["CardNo"], d->cardNumber);
    Read(in.data["EventID"], d->eventId);
}

void BuildDuress(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<DuressInfo>(info);
    if (!d) return;
    Read(in.data["Name"], d->name);
    Read(in.data["CardNo"], d->cardNumber);
    d->time = EventTime(in.data);
    Read(in.data["EventID"], d->eventId);
    Read(in.data["SN"], d->serialNumber);
    Read(in.data["UserID"], d->userId);
    ReadRealTime(in.data, d->realTimeValid, d->realTime);
}

void BuildDoorStatus(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<DoorStatusInfo>(info);
    if (!d) return;
    constexpr NameTable kStates(
        {{"Open", 1}, {"Close", 2}, {"CloseAlways", 5}, {"OpenAlways", 6}, {"Normal", 7}});
    d->time = EventTime(in.data);
    d->status = kStates.FindIgnoringCase(in.data["Status"].AsText()).value_or(0);
    Read(in.data["SN"], d->serialNumber);
    ReadRealTime(in.data, d->realTimeValid, d->realTime);
}

void BuildAccessSnap(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<AccessSnapInfo>(info);
    if (!d) return;
    static constexpr std::string_view kTypes[] = {
        "", "Card", "Password", "Remote", "Button", "FingerPrint", "QRCode", "BlueTooth", "Face"};
    d->snapType = StringIndexFromJson(in.data["Type"], kTypes);
    Read(in.data["CardNo"], d->cardNumber);
    Read(in.data["Password"], d->password);
    Read(in.data["FtpUrl"], d->ftpUrl);
    Read(in.data["Numbers"], d->snapshotCount);
    d->time = EventTime(in.data);
}

void BuildFingerprint(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<FingerprintInfo>(info);
    if (!d) return;
    d->time = EventTime(in.data);
    Read(in.data["ReaderID"], d->readerId);
    const JsonView packet = in.data["FingerprintPacket"];
    // A length without a count, or the reverse, describes no packets.
    if (packet.Has("Length") && packet.Has("Count")) {
        Read(packet["Length"], d->packetLength);
        Read(packet["Count"], d->packetCount);
    }
    // The count says nothing of what arrived: the host may read only the whole packets that are here.
    const size_t whole = d->packetLength > 0 ? in.tail.size() / static_cast<size_t>(d->packetLength) : 0;
    d->packetCount =
        static_cast<int32_t>(std::clamp<int64_t>(d->packetCount, 0, static_cast<int64_t>(whole)));
    if (!in.tail.empty()) {
        d->packetData = in.tailCopy;
        if (!in.tailCopy) d->packetCount = 0;
    }
    ReadFlag(in.data["CollectResult"], d->collectResult);
    Read(in.data["CardNo"], d->cardNumber);
    Read(in.data["UserID"], d->userId);
}

void BuildLockStatus(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<LockStatusInfo>(info);
    if (!d) return;
    d->time = EventTime(in.data);
    d->status = WordIndexIgnoringCase(in.data["Status"], {"Open", "Close", "Abnormal", "FakeLocked"}, 1);
}

void BuildCardOperate(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<AccessControlCardOperateInfo>(info);
    if (!d) return;
    const JsonView data = in.data;
    d->action = WordIndexIgnoringCase(data["ActionType"], {"Insert", "Update", "Remove"}, 1);
    Read(data["CardNo"], d->cardNumber);
    const int32_t result = data["Result"].AsInt();
    d->result = data.Has("Result") && (result == 0 || result == 1) ? result : 2;
    Read(data["CredentialHolder"], d->credentialHolder);
    Read(data["UserType"], d->userType);
    Read(data["SN"], d->serialNumber);
    Read(data["Index"], d->index);
    Read(data["TaskID"], d->taskId);
    if (d->result == 0) Read(data["ErrorCode"], d->errorCode);
}

void BuildInvite(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<InviteInfo>(info);
    if (!d) return;
    static constexpr std::string_view kCallers[] = {"", "Platform", "Leader", "Security"};
    d->caller = StringIndexFromJson(in.data["Caller"], kCallers);
    d->time = EventTime(in.data);
    Read(in.data["Level"], d->level);
    if (const JsonView remote = in.data["RemoteDevice"]; !remote.IsNull()) {
        Read(remote["Address"], d->remoteAddress);
        Read(remote["Port"], d->remotePort);
        if (remote.Has("ProtocolType"))
            d->remoteProtocol = EqualsIgnoreCase(remote["ProtocolType"].AsText(), "HIKVISION");
        Read(remote["UserName"], d->remoteUserName);
        Read(remote["Password"], d->remotePassword);
    }
    ReadRealTime(in.data, d->realTimeValid, d->realTime);
}

void BuildIgnoreInvite(const EventInput&, AlarmEventInfo& info) { NewDetail<IgnoreInviteInfo>(info); }

void BuildHangup(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<HangupInfo>(info);
    if (!d) return;
    d->time = EventTime(in.data);
    Read(in.data["RoomNo"], d->roomNumber);
}

void BuildTalkStateUpdate(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<TalkStateUpdateInfo>(info);
    if (!d) return;
    static constexpr std::string_view kStates[] = {"", "Busy", "Idle"};
    d->time = EventTime(in.data);
    d->state = StringIndexFromJson(in.data["State"], kStates);
    Read(in.data["LongNumber"], d->longNumber);
}

void BuildHumanInside(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<HumanInsideInfo>(info);
    if (!d) return;
    Read(in.data["Number"], d->number);
    d->time = EventTime(in.data);
}

void BuildBareTime(const EventInput& in, AlarmEventInfo& info) {
    if (auto* d = NewDetail<NetTime>(info)) *d = EventTime(in.data);
}

void BuildLiftControlRequest(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<LiftControlRequestInfo>(info, true);
    if (!d) return;
    d->time = EventTime(in.data);
    d->method = in.data["Method"].AsInt() + 1;
    Read(in.data["UserID"], d->userId);
    Read(in.data["SrcAddr"], d->sourceAddress);
}

void BuildIdCardCheck(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<IDCardInfoCheckInfo>(info, true);
    if (!d) return;
    const JsonView data = in.data;
    d->time = EventTime(data);
    Read(data["CitizenID"], d->citizenId);
    Read(data["Name"], d->name);
    Read(data["IssueAuthority"], d->issueAuthority);
    Read(data["CitizenAddress"], d->citizenAddress);
    CJsonConvertHelper::ParseDate(data["BirthDay"], d->birthday);
    CJsonConvertHelper::ParseDate(data["BeginValidTime"], d->validFrom);
    CJsonConvertHelper::ParseDate(data["EndValidTime"], d->validTo);
    Read(data["LatestAddress"], d->latestAddress);
    Read(data.Has("Race") ? data["Race"] : data["ArgFS"], d->race);
    Read(data["Sex"], d->sex);
}

constexpr NamedDetail kAccessDetails[] = {
    {"Invite", BuildInvite},
    {"IgnoreInvite", BuildIgnoreInvite},
    {"Hangup", BuildHangup},
    {"DoorNotClosed", BuildDoorAlarm<true>},
    {"BreakIn", BuildDoorAlarm<false>},
    {"RepeatEnter", BuildRepeatEnter},
    {"Duress", BuildDuress},
    {"AccessControl", BuildAccessControl},
    {"DoorStatus", BuildDoorStatus},
    {"AccessSnap", BuildAccessSnap},
    {"Fingerprint", BuildFingerprint},
    {"LockStatus", BuildLockStatus},
    {"AccessControlCardOperate", BuildCardOperate},
    {"HumanInside", BuildHumanInside},
    {"HumanTumbleInside", BuildBareTime},
    {"DisableLockIn", BuildBareTime},
    {"DisableLockOut", BuildBareTime},
    {"VTStateUpdate", BuildTalkStateUpdate},
    {"LiftControlRequest", BuildLiftControlRequest},
    {"IDCardInfoCheck", BuildIdCardCheck},
};

}  // namespace

std::span<const NamedDetail> AccessDetails() { return kAccessDetails; }

}  // namespace VELKOR
