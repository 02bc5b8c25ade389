#include "IOCP/RtpReorderQueue.h"

#include <iterator>

namespace NET_TOOL {
namespace {

// A number up to this far ahead of another comes after it, also across a wrap; one further ahead is from
// before the other, whichever way its plain value lies.
constexpr uint16_t kWindow = 8191;

uint16_t Ahead(uint16_t sequence, uint16_t from) { return static_cast<uint16_t>(sequence - from); }

bool IsNewer(uint16_t sequence, uint16_t newest) { return Ahead(sequence, newest) <= kWindow; }

bool IsLate(uint16_t sequence, uint16_t expected) { return Ahead(sequence, expected) >= kWindow; }

// Also across a wrap.
bool ComesShortlyBefore(uint16_t earlier, uint16_t later) {
    const uint16_t distance = Ahead(later, earlier);
    return distance > 0 && distance < kWindow;
}

}  // namespace

RtpReorderQueue::Placement RtpReorderQueue::Insert(uint16_t sequence, VELKOR::Bytes packet) {
    if (started_ && sequence == newest_) return Placement::kDuplicate;
    // A packet that PopNext would drop adds to the run, one that it keeps ends it.
    outsideRun_ = started_ && IsLate(sequence, expected_) ? outsideRun_ + 1 : 0;
    if (outsideRun_ == kResyncRun) StartOver();
    if (!started_) expected_ = sequence;
    started_ = true;

    if (spare_.empty()) spare_.emplace_front();
    spare_.front().sequence = sequence;
    spare_.front().packet.assign(packet.begin(), packet.end());

    const bool isNewest = IsNewer(sequence, newest_);
    auto place = entries_.end();
    while (!isNewest && place != entries_.begin() &&
           !ComesShortlyBefore(std::prev(place)->sequence, sequence)) {
        --place;
    }
    if (isNewest || entries_.empty()) newest_ = sequence;
    entries_.splice(place, spare_, spare_.begin());
    return isNewest ? Placement::kNewest : Placement::kInOrder;
}

std::optional<VELKOR::Bytes> RtpReorderQueue::PopNext() {
    while (!entries_.empty() && IsLate(entries_.front().sequence, expected_)) RecycleFront();
    if (entries_.empty()) return std::nullopt;

    if (entries_.front().sequence != expected_) {
        if (entries_.size() >= kMaxWaiting) expected_ = entries_.front().sequence;
        return std::nullopt;
    }
    ++expected_;
    RecycleFront();
    return spare_.front().packet;
}

void RtpReorderQueue::StartOver() {
    spare_.splice(spare_.begin(), entries_);
    started_ = false;
    newest_ = 0;
    outsideRun_ = 0;
}

void RtpReorderQueue::Clear() {
    entries_.clear();
    spare_.clear();
}

}  // namespace NET_TOOL
