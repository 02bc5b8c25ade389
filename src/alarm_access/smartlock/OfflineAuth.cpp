#include "alarm_access/smartlock/OfflineAuth.h"

#include <algorithm>

#include "alarm_access/AccessFunMdl.h"
#include "core/Device.h"
#include "core/Transaction.h"
#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"
#include "foundation/NetTime.h"
#include "foundation/Thread.h"

namespace VELKOR {
namespace {

constexpr std::string_view kPushMethod = "client.notifyOfflineAuth";
constexpr int32_t kCredentialTypes[] = {0, 1, 2, 3};

using CReqSmartLockOfflineAuthDetach = PlainRequest<"SmartLock.detach">;
using CReqAckSmartLockOfflineAuth = PlainRequest<"SmartLock.ackOfflineAuth">;

// The position of the value, read as an integer, in `table`. A value that is not there gives 0 when row 0
// stands for no value, else the table's size.
template <size_t N>
int32_t FindIntIndex(JsonView value, const int32_t (&table)[N], RowZero rowZero) {
    const auto found = std::ranges::find(table, value.AsInt());
    if (found != std::end(table)) return static_cast<int32_t>(found - std::begin(table));
    return rowZero == RowZero::kMeansNone ? 0 : static_cast<int32_t>(N);
}

void ReadTime(JsonView text, NetTime& time) {
    if (text.IsString()) TextToNetTime(text.AsText(), time);
}

Json::Value AttachParams(uint32_t attachId, std::string_view uuid) {
    Json::Value params;
    params["proc"] = attachId;
    WriteText(params["UUID"], uuid);
    return params;
}

// Its id is the number that the pushes for the attachment carry.
class CReqSmartLockOfflineAuthAttach : public DeviceRequest {
public:
    explicit CReqSmartLockOfflineAuthAttach(std::string_view uuid)
        : DeviceRequest("SmartLock.attach"), uuid_(uuid) {}

private:
    bool FillParams(Json::Value& root) const override {
        root["params"] = AttachParams(Head().id, uuid_);
        return true;
    }

    const std::string uuid_;
};

}  // namespace

int ReadOfflineAuthPush(JsonView root, OfflineAuthInfo& info) {
    if (root["method"].AsText() != kPushMethod) return VK_ERROR_BAD_REPLY;
    JsonView params = root["params"];
    ReadIfPresent(params["SN"], info.serialNumber);
    ReadIfPresent(params["ACK"], info.ack);
    JsonView credential = params["CredentialInfo"];
    if (credential.IsNull()) return VK_ERROR_BAD_REPLY;

    OfflineAuthCredential& out = info.credential;
    Read(credential["CredentialHolder"], out.holder);
    ReadTime(credential["ValidDateStart"], out.validFrom);
    ReadTime(credential["ValidDateEnd"], out.validTo);
    out.type = FindIntIndex(credential["Type"], kCredentialTypes, RowZero::kMeansNone);
    Read(credential["Index"], out.index);
    Read(credential["CardNo"], out.cardNo);
    return VK_OK;
}

OfflineAuthAttachment::OfflineAuthAttachment(CDevice& device, std::string_view uuid, uint32_t attachId)
    : device_(device.shared_from_this()), uuid_(uuid), attachId_(attachId) {}

int OfflineAuthAttachment::Detach(Ending ending) {
    int result = VK_ERROR_INVALID_HANDLE;
    if (const DeviceHold hold = ending == Ending::kByHost ? device_->Hold() : DeviceHold();
        hold || ending == Ending::kByLogout) {
        CReqSmartLockOfflineAuthDetach request(AttachParams(attachId_, uuid_));
        result = SendRequestSync(*device_, request, kDefaultWait);
    }
    subscriber_.Close();
    return result;
}

HandleOrError CAccessFunMdl::AttachSmartLockOfflineAuth(CDevice& device, const SmartLockAttachParam* in,
                                                        const SizeOnlyParam* out, int waitMs) {
    if (!HasSize(in) || !HasSize(out)) return VK_ERROR_INVALID_PARAM;
    const SmartLockAttachParam param = WorkingCopy(*in);
    const std::string_view uuid = FieldText(param.uuid);

    CReqSmartLockOfflineAuthAttach request(uuid);
    const uint32_t attachId = request.ReserveId();
    auto attachment = std::make_shared<OfflineAuthAttachment>(device, uuid, attachId);
    const VK_HANDLE handle = NewHandle();

    // The device may push the first request right behind its answer, so the route comes first.
    const VK_HANDLE login = device.Handle();
    Subscriber subscriber = Subscriber::ForCallback(
        device, attachId, [=](const Push& push) { OnSmartLockNotify(push, login, handle, param); });
    if (!subscriber) return VK_ERROR_SYSTEM;
    if (const int error = SendRequestSync(device, request, waitMs)) return error;

    attachment->Listen(std::move(subscriber));
    offlineAuths_.Add(handle, std::move(attachment));
    return handle;
}

int CAccessFunMdl::OnSmartLockNotify(const Push& push, VK_HANDLE login, VK_HANDLE attachment,
                                     const SmartLockAttachParam& param) {
    // The report goes out without sizes, its own and the credential's: only what the push says is filled.
    OfflineAuthInfo info{};
    const int result = ReadOfflineAuthPush(push.root, info);
    if (result == VK_OK)
        CallHost("the offline authorisation callback", param.callback, login, attachment, &info,
                 param.userData);
    return result;
}

int CAccessFunMdl::DetachSmartLockOfflineAuth(VK_HANDLE handle) {
    const auto attachment = offlineAuths_.Take(handle);
    if (!attachment) return VK_ERROR_INVALID_HANDLE;
    attachment->Detach(Ending::kByHost);
    return VK_OK;
}

int CAccessFunMdl::AckSmartLockOfflineAuth(CDevice& device, const SmartLockAckParam* in) {
    if (!HasSize(in)) return VK_ERROR_INVALID_PARAM;
    const SmartLockAckParam ack = WorkingCopy(*in);
    Json::Value params;
    Write(params["UUID"], ack.uuid);
    Write(params["SN"], ack.serialNumber);
    params["ACK"] = ack.ack;
    CReqAckSmartLockOfflineAuth request(std::move(params));
    return SendRequestSync(device, request, kDefaultWait);
}

}  // namespace VELKOR
