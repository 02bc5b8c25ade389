#pragma once

#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <vector>

namespace VELKOR {

inline constexpr uint32_t kWaitForever = 0xFFFFFFFF;

// A flag that threads wait for. It starts clear and holds no resource of the system. Waits run in real time:
// advancing the tick count does not shorten them. The thread that a Set wakes may destroy the event at once.
class COSEvent {
public:
    enum Mode {
        kAutoReset,    // the one wait that a Set satisfies clears the event
        kManualReset,  // it stays set until Reset
    };

    explicit COSEvent(Mode mode = kAutoReset) : mode_(mode) {}

    void Set();
    void Reset();

    // False when the time runs out. A wait of 0 only looks.
    bool Wait(uint32_t milliseconds = kWaitForever);

    // Waits for one of `events` and returns its position, the first if several are set. Only that one is
    // consumed. Nothing when the time runs out.
    static std::optional<size_t> WaitAny(std::initializer_list<COSEvent*> events,
                                         uint32_t milliseconds = kWaitForever);

private:
    class Watcher;

    const Mode mode_;
    std::mutex mutex_;  // guards everything below; taken before a watcher's
    std::condition_variable changed_;
    bool set_ = false;
    std::vector<COSEvent*> watchers_;  // of the WaitAny calls in progress; set along with this event
};

}  // namespace VELKOR
