/*
 * Builds the pushes that carry events to a subscription, and teaches a simulated device to accept
 * attach and detach requests.
 */
#include "support/device/EventPushes.h"

#include <atomic>
#include <memory>

namespace velkor_test {

WireMessage EventPush(uint32_t sid, const std::vector<DeviceEvent>& events, std::string binary) {
    Json::Value list(Json::arrayValue);
    for (const DeviceEvent& event : events) {
        Json::Value entry;
        entry["Code"] = event.code;
        entry["Action"] = event.action;
        entry["Index"] = event.index;
        if (!event.data.isNull()) entry["Data"] = event.data;
        list.append(entry);
    }
    Json::Value params;
    params["eventList"] = list;
    return SidPush("client.notifyEventStream", sid, params, std::move(binary));
}

void AcceptSubscriptions(SimulatedDevice& device, uint32_t first) {
    // The handler outlives this call and an atomic cannot be copied, so the handler holds the
    // counter through a shared pointer. With `first` at 77, the attaches get 77, 78 and so on.
    const auto next = std::make_shared<std::atomic<uint32_t>>(first);
    device.On("eventManager.attach", [next](const ReceivedRequest&) {
        Json::Value params;
        params["SID"] = next->fetch_add(1);
        return Reply::Success(params);
    });
    device.Answer("eventManager.detach");
}

}  // namespace velkor_test
