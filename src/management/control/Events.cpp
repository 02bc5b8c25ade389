// Messages to the device's event manager: confirming an event that it reported, subscriptions, and patrol
// notifications.
#include <algorithm>

#include "alarm_access/events/EventRequests.h"
#include "core/Device.h"
#include "core/DeviceObject.h"
#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"
#include "foundation/crypto/Passwords.h"
#include "management/control/ControlFunMdl.h"

namespace VELKOR {
namespace {

constexpr std::string_view kPatrolStates[] = {"", "Start", "End", "Fail"};

// The code list of a subscription holds 1,024 characters, its terminator included.
constexpr size_t kMaxCodeText = 1023;

std::string JoinCodes(std::span<const std::string> codes) {
    std::string text;
    for (const std::string& code : codes) {
        if (!text.empty()) text += "&&";
        text += code;
    }
    text.resize(std::min(text.size(), kMaxCodeText));
    return text;
}

// With a password the confirmation proves who gave it. The password travels digested as the login's scheme
// says; a scheme that is not known sends nothing.
class CReqEventConfirmEvent : public DeviceRequest {
public:
    static constexpr std::string_view kMethod = "eventManager.confirmEvent";
    static constexpr std::string_view kMethodByPassword = "eventManager.confirmEventByPassword";

    CReqEventConfirmEvent(const EventConfirmParam& event, CDevice& device)
        : DeviceRequest(event.password ? kMethodByPassword : kMethod), event_(event) {
        if (event.password) {
            challenge_ = device.Challenge();
            user_ = device.Account().userName;
        }
    }

private:
    bool FillParams(Json::Value& root) const override {
        Json::Value& params = root["params"];
        params["index"] = event_.index;
        WriteText(params["code"], event_.code);
        params["name"] = Json::Value();
        if (!event_.password) return true;
        const auto password = MakeOperatorConfirmation(
            {challenge_.encryption, user_, challenge_.realm, std::string_view(event_.password)});
        if (!password) return false;
        params["password"] = *password;
        return true;
    }

    const EventConfirmParam event_;
    LoginChallenge challenge_;
    std::string user_;
};

}  // namespace

int CControlFunMdl::ConfirmEvent(CDevice& device, const EventConfirmParam* in, int waitMs) {
    if (!HasSize(in)) return VK_ERROR_INVALID_PARAM;
    const EventConfirmParam event = WorkingCopy(*in);
    CReqEventConfirmEvent request(event, device);
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    if (!event.code) return VK_ERROR_INVALID_PARAM;
    const auto events = DeviceObject::Open<CReqEventDestroy>(device, CReqEventInstance());
    if (!events) return events.Error();
    return events.Send(request, waitMs);
}

int CControlFunMdl::AttachEvents(CDevice& device, std::span<const std::string> codes, uint32_t& sid,
                                 int32_t proc, uint32_t object, uint32_t objectId, int waitMs) {
    CReqEventAttach request(JoinCodes(codes), proc, object);
    const bool temporary = objectId == 0;
    DeviceObject events = temporary ? DeviceObject::Open<CReqEventDestroy>(device, CReqEventInstance())
                                    : DeviceObject(device, objectId, CReqEventDestroy::kMethod);
    if (!events) return events.Error();
    const int error = events.Send(request, waitMs);
    // The subscription lives on the object, and an object of the caller's stays the caller's.
    if (error == VK_OK || !temporary) events.Release();
    if (error) return error;
    sid = request.Sid();
    return VK_OK;
}

int CControlFunMdl::DetachEvents(CDevice& device, std::span<const std::string> codes, uint32_t sid,
                                 int32_t proc, int waitMs) {
    CReqEventDetach request(JoinCodes(codes), sid, 0, proc);
    return SendRequestSync(device, request, waitMs);
}

Json::Value PatrolStatusToJson(const NotifyToDevParam& notify) {
    Json::Value params;
    params["code"] = "PatrolStatus";
    params["action"] = "Pulse";
    params["index"] = 0;
    params["param"] = Json::Value();
    params["data"]["Status"] = EnumToName(notify.patrolStatus, kPatrolStates);
    return params;
}

int CControlFunMdl::SendNotifyToDev(CDevice& device, int32_t type, const void* in, void* out, int waitMs) {
    if (!in) return VK_ERROR_INVALID_PARAM;
    if (type != VK_NOTIFY_PATROL_STATUS) return VK_ERROR_INVALID_TYPE;
    return NotifyPatrolStatus(device, static_cast<const NotifyToDevParam*>(in),
                              static_cast<const SizeOnlyParam*>(out), waitMs);
}

int CControlFunMdl::NotifyPatrolStatus(CDevice& device, const NotifyToDevParam* in, const SizeOnlyParam* out,
                                       int waitMs) {
    if (!HasSize(in) || !HasSize(out)) return VK_ERROR_INVALID_PARAM;
    // A status that the host's version does not carry goes as the empty text.
    NotifyToDevParam notify = MakeVersioned<NotifyToDevParam>();
    _ParamConvert(*in, notify);
    JsonReqRes request("eventManager.notify");
    request.SetParams(PatrolStatusToJson(notify));
    return SendRequestSync(device, request, waitMs);
}

}  // namespace VELKOR
