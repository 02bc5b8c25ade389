// VK_AttachLowRateWPAN and VK_DetachLowRateWPAN.
#include "management/wireless/WpanAttachment.h"

#include <algorithm>
#include <cstdint>

#include "core/Device.h"
#include "foundation/Log.h"
#include "foundation/Thread.h"
#include "management/control/ControlFunMdl.h"
#include "management/wireless/WpanRequests.h"

namespace VELKOR {

std::optional<Message> WpanReportGatherer::Take(const MessageHeader& header,
                                                std::initializer_list<Bytes> chunk) {
    // A chunk 0 starts a new report, even over one whose end never came.
    if (header.chunkIndex == 0) Drop();
    if (header.chunkIndex != lastChunk_ + 1) {
        Drop();
        return std::nullopt;
    }
    size_t length = 0;
    for (const Bytes part : chunk) length += part.size();
    if (length > kCapacity - buffer_.size()) {
        LOG_WARN("Dropped a wireless report of more than %zu bytes", kCapacity);
        Drop();
        return std::nullopt;
    }
    for (const Bytes part : chunk) buffer_.insert(buffer_.end(), part.begin(), part.end());
    lastChunk_ = header.chunkIndex;
    if (buffer_.size() < header.TotalLength()) return std::nullopt;

    lastChunk_ = -1;
    const Bytes whole(buffer_);
    const size_t jsonLength = std::min<size_t>(header.jsonLength, whole.size());
    // The buffer keeps the report until the next Take, which empties it first.
    return Message{AsText(whole.first(jsonLength)), whole.subspan(jsonLength)};
}

void WpanReportGatherer::Drop() {
    buffer_.clear();
    lastChunk_ = -1;
}

namespace {

// Hands each whole "client.notifyLowRateWPAN" report of one attachment to the host.
class WpanReportDelivery {
public:
    WpanReportDelivery(VK_HANDLE login, VK_HANDLE attachment, const WpanAttachParam& param)
        : login_(login), attachment_(attachment), callback_(param.callback), userData_(param.userData) {}

    void operator()(const Push& push) {
        MessageHeader header;
        header.chunkIndex = 0;
        header.jsonLength = static_cast<uint32_t>(std::min<size_t>(push.json.size(), UINT32_MAX));
        header.binaryLength = static_cast<uint32_t>(std::min<size_t>(push.tail.size(), UINT32_MAX));
        const std::optional<Message> report = gatherer_->Take(header, {AsBytes(push.json), push.tail});
        if (report) Deliver(report->json);
    }

private:
    void Deliver(std::string_view json) const {
        Json::Value root;
        if (!ParseJson(json, root)) return;
        auto device = MakeVersioned<WpanDevice>();
        int32_t error = VK_WPAN_NOTIFY_OK;
        if (ReadWpanPush(root, device, error) == VK_OK)
            CallHost("the wireless report callback", callback_, login_, attachment_, &device, error,
                     userData_);
    }

    VK_HANDLE login_;
    VK_HANDLE attachment_;
    WpanNotifyCallback callback_;
    void* userData_;
    // Shared by the copies that the route makes of this.
    std::shared_ptr<WpanReportGatherer> gatherer_ = std::make_shared<WpanReportGatherer>();
};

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
    const WpanReportDelivery deliver(device.Handle(), handle, param);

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
