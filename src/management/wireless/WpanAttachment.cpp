// VK_AttachLowRateWPAN and VK_DetachLowRateWPAN.
#include "management/wireless/WpanAttachment.h"

#include "core/Device.h"
#include "foundation/Log.h"
#include "management/control/ControlFunMdl.h"
#include "management/wireless/WpanRequests.h"

namespace VELKOR {
namespace {

// A report is small; anything larger is not one.
constexpr size_t kMaxPushSize = 10'240;

}  // namespace

WpanAttachment::WpanAttachment(CDevice& device, DeviceObject object)
    : device_(device.shared_from_this()), object_(std::move(object)) {}

int WpanAttachment::Detach() {
    CReqLowRateWPANDetach request(OneParam("SID", subscriber_.Key()));
    const int result = SendRequestSync(*device_, request, kDefaultWait);
    subscriber_.Close();
    object_.Destroy(1);
    return result;
}

HandleOrError CControlFunMdl::AttachLowRateWPAN(CDevice& device, const WpanAttachParam* in,
                                                const SizeOnlyParam* out, int waitMs) {
    if (!HasSize(in) || !HasSize(out)) return VK_ERROR_INVALID_PARAM;
    const WpanAttachParam param = WorkingCopy(*in);

    DeviceObject object = WpanInstance(device, waitMs);
    if (!object) return object.Error();
    const VK_HANDLE handle = NewHandle();
    const VK_HANDLE login = device.Handle();
    const auto deliver = [=, callback = param.callback, userData = param.userData](const Push& push) {
        if (push.Size() > kMaxPushSize) {
            LOG_WARN("Dropped a wireless report of %zu bytes", push.Size());
            return;
        }
        auto report = MakeVersioned<WpanDevice>();
        int32_t error = VK_WPAN_NOTIFY_OK;
        if (ReadWpanPush(push.root, report, error) == VK_OK && callback) {
            callback(login, handle, &report, error, userData);
        }
    };

    // The route is made when the answer arrives, so that a report right behind it is not lost.
    CReqLowRateWPANAttach request;
    request.SetObject(object.Id());
    Subscriber subscriber;
    if (const int error = SendAttach(device, request, waitMs, deliver, subscriber)) return error;
    if (!subscriber) return VK_ERROR_SYSTEM;

    auto attachment = std::make_shared<WpanAttachment>(device, std::move(object));
    attachment->Listen(std::move(subscriber));
    wpanAttachments_.Add(handle, std::move(attachment));
    return handle;
}

int CControlFunMdl::DetachLowRateWPAN(VK_HANDLE attachment) {
    const auto found = wpanAttachments_.Take(attachment);
    if (!found) return VK_ERROR_INVALID_HANDLE;
    found->Detach();
    return VK_OK;
}

}  // namespace VELKOR
