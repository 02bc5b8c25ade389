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
          packets_(std::move(other.packets_)),
          packetBytes_(std::exchange(other.packetBytes_, 0)) {}
    EventRecord& operator=(EventRecord&&) = delete;
    ~EventRecord();

    const AlarmEventInfo& Info() const { return info_; }
    AlarmEventInfo& Info() { return info_; }
    std::string_view Code() const { return info_.code; }
    // The bytes that the record holds, itself and its detail, and the packets of a fingerprint for the first
    // record of a push that holds them.
    size_t Weight() const { return sizeof *this + info_.detailSize + packetBytes_; }

private:
    friend int DecodeEventPush(JsonView root, Bytes tail, std::vector<EventRecord>& events);

    AlarmEventInfo info_{};
    const char* releaseNote_ = nullptr;  // logged when the detail is freed
    // The copy of the push's tail that a fingerprint's detail points to: one for all fingerprints of a push,
    // which would otherwise each take the whole tail.
    std::shared_ptr<const uint8_t[]> packets_;
    size_t packetBytes_ = 0;  // of packets_, for the record that made the copy
};

// What a detail is made of besides the event's "Data".
struct EventInput {
    JsonView data;
    int32_t index = 0;
    int32_t action = VK_EVENT_OTHER;
    Bytes tail;  // of the whole push
    // The push's copy of the tail, for a fingerprint; null when there is none or no memory for it.
    const uint8_t* tailCopy = nullptr;
};

// The event codes that the library knows, and so delivers: some by name in any case, some by the number that
// the code table gives them, which takes the code exactly as it is spelt.
bool IsKnownEventCode(std::string_view code);

// The events of a "client.notifyEventStream" push whose codes are known, in the order of the push.
// VK_ERROR_BAD_REPLY, with no events, when the push is of another kind or has no list.
int DecodeEventPush(JsonView root, Bytes tail, std::vector<EventRecord>& events);

}  // namespace VELKOR
