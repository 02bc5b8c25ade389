#include "core/Net/Dispatch.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <velkor/errors.h>

#include "core/Device.h"
#include "core/LastError.h"
#include "foundation/Log.h"

namespace VELKOR {
namespace {

// Spares most replies a parse that could only show them to be replies. An escape could spell either key.
bool MayBePush(std::string_view json) {
    return std::ranges::any_of(std::array{"\"SID\"", "\"callback\"", "\\u"},
                               [&](const char* text) { return json.find(text) != std::string_view::npos; });
}

// False when the message turns out to be a reply.
bool DispatchPush(CDevice& device, const Packet& packet, JsonView root) {
    const JsonView sid = root["params"]["SID"];
    const JsonView callback = root["callback"];
    if (root.Has("result") || (sid.IsNull() && callback.IsNull())) return false;

    const auto receiver = sid.IsNull() ? device.Notifications().Find(callback.AsUInt())
                                       : device.Subscriptions().Find(sid.AsUInt());
    if (receiver) receiver->OnData(packet, root);
    return true;
}

}  // namespace

void DispatchDeviceMessage(CDevice& device, Bytes frame) {
    const std::optional<Packet> packet = ParsePacket(frame);
    if (!packet) return;

    // Only a first chunk begins with JSON; later ones may be file contents that look like anything.
    const bool isFirst = packet->header.chunkIndex == 0;
    const std::string_view json = AsText(packet->body).substr(0, packet->header.jsonLength);
    Json::Value root;
    if (isFirst && MayBePush(json) && ParseJson(json, root) && DispatchPush(device, *packet, root)) return;

    if (const auto request = device.Requests().Find(packet->header.requestId)) {
        request->OnData(*packet);
    } else if (isFirst && LogWants(kLogWarn) && !ParseJson(json, root)) {
        LOG_WARN("Dropped a message of %u bytes that is unreadable or does not fit one packet",
                 packet->header.jsonLength);
    }
}

std::shared_ptr<CTcpSocket> ConnectTcpSocket(const ConnectParam& param, CDevice& device,
                                             std::function<void()> onLost) {
    std::shared_ptr<CTcpSocket> link = param.unsupportedFeature ? nullptr : CreateTcpSocket(param);
    if (!link) {
        CLastError::SetLastError(param.unsupportedFeature ? VK_ERROR_UNSUPPORTED : VK_ERROR_CONNECT);
        return nullptr;
    }
    const auto countTraffic = [weak = device.weak_from_this()](Bytes frame) {
        if (const auto owner = weak.lock()) owner->AddFlux(frame.size());
    };
    link->SetCallbacks({.disconnect = std::move(onLost), .traffic = countTraffic});
    return link;
}

}  // namespace VELKOR
