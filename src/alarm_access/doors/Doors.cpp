// The door operations of the access module. Each works on an access-control object that it makes for the
// door and destroys afterwards, and refuses a structure too short to name its door, which would be door 0.
#include <cstring>

#include "alarm_access/AccessFunMdl.h"
#include "alarm_access/doors/DoorRequests.h"
#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"
#include "foundation/NetTime.h"

namespace VELKOR {
namespace {

constexpr NameTable kDoorStates({{"Open", VK_DOOR_OPEN},
                                 {"Close", VK_DOOR_CLOSED},
                                 {"Break", VK_DOOR_BROKEN}});
constexpr NameTable kDoorWorkModeNames({{"Normal", VK_DOOR_MODE_NORMAL},
                                        {"ShutLock", VK_DOOR_MODE_SHUT_LOCK},
                                        {"Unused", VK_DOOR_MODE_UNUSED},
                                        {"OpenDoorContinue", VK_DOOR_MODE_OPEN_CONTINUE}});

using CReqControlCloseDoor = PlainRequest<"accessControl.closeDoor">;
using CReqControlAccessSetDoorWorkMode = PlainRequest<"accessControl.setDoorWorkMode">;
using CReqCaptureFingerPrint = PlainRequest<"accessControl.captureFingerprint">;
using CReqClearRepeatEnter = PlainRequest<"accessControlManager.clearRepeatEnter">;

// A state word that the device names; a missing name leaves the word as it was.
template <size_t N>
void ReadState(JsonView name, const NameTable<N>& names, int32_t& state) {
    if (!name.IsNull()) state = names.FindIgnoringCase(name.AsText()).value_or(0);
}

void ReadDoorStatus(JsonView params, int32_t& status) {
    ReadState(params["Info"]["status"], kDoorStates, status);
}
void ReadDoorWorkMode(JsonView params, int32_t& mode) { ReadState(params["mode"], kDoorWorkModeNames, mode); }

void ReadLockVersion(JsonView params, LockVersionInfo& info) {
    JsonView version = params["version"];
    Read(version["Version"], info.version);
    if (version["BuildDate"].IsString()) TextToNetTime(version["BuildDate"].AsText(), info.buildDate);
}

using CReqAccessGetDoorStatus = Query<"accessControl.getDoorStatus", int32_t, ReadDoorStatus>;
using CReqAccessGetControlMode = Query<"accessControl.getDoorWorkMode", int32_t, ReadDoorWorkMode>;
using CReqControlGetLockVer = Query<"accessControl.getLockVersion", LockVersionInfo, ReadLockVersion>;

// Reads one state word of a door into the host's structure, whose channel stays as the host gave it.
template <class Request, class Param>
int GetDoorWord(CDevice& device, Param* host, int32_t Param::*word, bool checkMethod, int waitMs) {
    if (!host || !Covers(*host, &Param::channel)) return VK_ERROR_INVALID_PARAM;
    Param door = WorkingCopy(*host);
    Request request;
    request.Result() = door.*word;
    if (checkMethod && !Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    if (const int error = AccessControlInstance(device, door.channel).Ask(request, door.*word, waitMs))
        return error;
    CopyVersioned(door, *host);
    return VK_OK;
}

}  // namespace

int CAccessFunMdl::CloseDoor(CDevice& device, const CloseDoorParam* in, int waitMs) {
    if (!in || !Covers(*in, &CloseDoorParam::channel)) return VK_ERROR_INVALID_PARAM;
    const CloseDoorParam door = WorkingCopy(*in);
    CReqControlCloseDoor request{Json::Value()};
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    return AccessControlInstance(device, door.channel).Send(request, kDefaultWait);
}

int CAccessFunMdl::GetDoorStatus(CDevice& device, DoorStatusParam* host, int waitMs) {
    return GetDoorWord<CReqAccessGetDoorStatus>(device, host, &DoorStatusParam::status, true, waitMs);
}

int CAccessFunMdl::GetDoorWorkMode(CDevice& device, DoorWorkModeParam* host, int waitMs) {
    return GetDoorWord<CReqAccessGetControlMode>(device, host, &DoorWorkModeParam::mode, false, waitMs);
}

int CAccessFunMdl::GetLockVersion(CDevice& device, const CloseDoorParam* in, LockVersionInfo* out,
                                  int waitMs) {
    if (!in || !out || !Covers(*in, &CloseDoorParam::channel) || !IsValidParamSize(*out))
        return VK_ERROR_INVALID_PARAM;
    const CloseDoorParam lock = WorkingCopy(*in);
    LockVersionInfo version{};
    if (const int error =
            AccessControlInstance(device, lock.channel).Ask(CReqControlGetLockVer(), version, waitMs))
        return error;
    // The host's structure takes the block as far as its size reaches, as older hosts expect. It keeps its
    // own size: a larger one would let the next query overrun it.
    version.dwSize = out->dwSize;
    std::memcpy(out, &version, std::min<size_t>(out->dwSize, sizeof version));
    return VK_OK;
}

int CAccessFunMdl::SetDoorWorkMode(CDevice& device, const SetDoorWorkModeParam* in) {
    if (!in || !IsValidParamSize(*in)) return VK_ERROR_INVALID_PARAM;
    const SetDoorWorkModeParam mode = WorkingCopy(*in);
    const auto name = kDoorWorkModeNames.NameOf(mode.mode);
    // A mode that has no name goes out as the bare command.
    CReqControlAccessSetDoorWorkMode request =
        name.empty() ? CReqControlAccessSetDoorWorkMode()
                     : CReqControlAccessSetDoorWorkMode(OneParam("mode", std::string(name)));
    return AccessControlInstance(device, -1).Send(request, kDefaultWait);
}

int CAccessFunMdl::CaptureFingerprint(CDevice& device, const CaptureFingerprintParam* in, int waitMs) {
    if (!in || !Covers(*in, &CaptureFingerprintParam::channel)) return VK_ERROR_INVALID_PARAM;
    const CaptureFingerprintParam capture = WorkingCopy(*in);
    Json::Value params;
    Write(params["info"]["ReaderID"], capture.readerId);
    CReqCaptureFingerPrint request(std::move(params));
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    return AccessControlInstance(device, capture.channel).Send(request, waitMs);
}

int CAccessFunMdl::ClearRepeatEnter(CDevice& device, const char* cardNo, int waitMs) {
    if (!cardNo) return VK_ERROR_INVALID_PARAM;
    // Card numbers travel as the host's bytes.
    Json::Value number;
    WriteBytes(number, std::string_view(cardNo));
    CReqClearRepeatEnter request(OneParam("CardNo", std::move(number)));
    return SendIfOffered(device, request, waitMs);
}

}  // namespace VELKOR
