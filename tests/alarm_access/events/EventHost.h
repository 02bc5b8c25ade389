// A host that subscribes to a device's events and keeps what its callback receives.
#pragma once

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <velkor/events.h>

#include "support/DeviceTest.h"
#include "support/device/EventPushes.h"

namespace velkor_test {

// One call of the callback, copied, as its arguments do not outlive it.
struct ReceivedEvent {
    VK_HANDLE login = nullptr;
    std::string code;  // the callback's own argument
    AlarmEventInfo info{};
    std::vector<uint8_t> detail;
    std::string packets;  // of a fingerprint

    template <class T>
    T As() const {
        T detailCopy{};
        EXPECT_EQ(detail.size(), sizeof(T)) << code;
        std::memcpy(&detailCopy, detail.data(), std::min(detail.size(), sizeof(T)));
        return detailCopy;
    }
};

class EventHost {
public:
    // Runs on the event thread after the event has been recorded.
    std::function<void(const ReceivedEvent&)> onEvent;

    EventSubscribeParam Param(const char* codes) {
        auto param = Sized<EventSubscribeParam>();
        std::strncpy(param.codes.codes, codes, sizeof param.codes.codes - 1);
        param.callback = &EventHost::OnEvent;
        param.user = this;
        return param;
    }

    VK_HANDLE Subscribe(VK_HANDLE login, const char* codes = "All") {
        const EventSubscribeParam param = Param(codes);
        return VK_Subscribe(login, &param, nullptr, kWait);
    }

    std::vector<ReceivedEvent> Events() {
        std::scoped_lock lock(mutex_);
        return events_;
    }

    bool WaitForEvents(size_t count) {
        return WaitUntil([&] { return Events().size() >= count; });
    }

private:
    static void OnEvent(VK_HANDLE login, const char* code, const AlarmEventInfo* info, void* user) {
        auto& host = *static_cast<EventHost*>(user);
        ReceivedEvent event{login, code, *info};
        const auto* detail = static_cast<const uint8_t*>(info->detail);
        if (detail) event.detail.assign(detail, detail + info->detailSize);
        if (detail && event.code == "Fingerprint") {
            const auto* print = static_cast<const FingerprintInfo*>(info->detail);
            if (print->packetData) {
                event.packets.assign(reinterpret_cast<const char*>(print->packetData),
                                     static_cast<size_t>(print->packetLength) * print->packetCount);
            }
        }
        {
            std::scoped_lock lock(host.mutex_);
            host.events_.push_back(event);
        }
        if (host.onEvent) host.onEvent(event);
    }

    std::mutex mutex_;  // guards events_
    std::vector<ReceivedEvent> events_;
};

}  // namespace velkor_test
