// Turning a device's event push into the records that the host receives.
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <velkor/errors.h>
#include <velkor/events.h>

#include "foundation/Bytes.h"
#include "foundation/Json.h"

namespace VELKOR {

// One event and the detail that it owns, which is freed with it.
class EventRecord {
public:
    EventRecord() = default;
    EventRecord(EventRecord&& other) noexcept
        : info_(std::exchange(other.info_, {})),
          releaseNote_(other.releaseNote_),
          ownsPackets_(other.ownsPackets_) {}
    EventRecord& operator=(EventRecord&&) = delete;
    ~EventRecord();

    const AlarmEventInfo& Info() const { return info_; }
    AlarmEventInfo& Info() { return info_; }
    std::string_view Code() const { return info_.code; }

private:
    friend int DecodeEventPush(JsonView root, Bytes tail, std::vector<EventRecord>& events);

    AlarmEventInfo info_{};
    const char* releaseNote_ = nullptr;  // logged when the detail is freed
    bool ownsPackets_ = false;           // the detail is a fingerprint's, with its own copy of the packets
};

// What a detail is made of besides the event's "Data".
struct EventInput {
    JsonView data;
    int32_t index = 0;
    int32_t action = VK_EVENT_OTHER;
    Bytes tail;  // of the whole push
};

// The event codes that the library knows, and so delivers: some by name in any case, some by the number that
// the code table gives them, which takes the code exactly as it is spelt.
bool IsKnownEventCode(std::string_view code);

// The events of a "client.notifyEventStream" push whose codes are known, in the order of the push.
// VK_ERROR_BAD_REPLY, with no events, when the push is of another kind or has no list.
int DecodeEventPush(JsonView root, Bytes tail, std::vector<EventRecord>& events);

}  // namespace VELKOR
