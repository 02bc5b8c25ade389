#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/Event.h"

namespace VELKOR {

// Logs the exception that is being handled as having escaped from `where`.
void LogEscapedException(const char* where) noexcept;

// Runs `step`, and logs instead of throwing; false then. A thread's loop wraps each turn in it, so that one
// failure does not end the thread.
template <class Step>
bool RunGuarded(const char* where, Step&& step) noexcept {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        LogEscapedException(where);
        return false;
    }
}

// Calls a callback of the host, unless it is null. What it throws is logged and goes no further: the thread
// that calls it carries on as if it had returned, so that one failing callback stops nothing else.
template <class Callback, class... Args>
void CallHost(const char* which, Callback callback, Args&&... args) noexcept {
    if (callback) RunGuarded(which, [&] { callback(std::forward<Args>(args)...); });
}

// Owns one thread at a time, and never kills it: the owner tells the routine to end, then joins. Every
// operation may be called from any thread.
class COSThread {
public:
    static constexpr uint32_t kDefaultPatienceMs = 10'000;

    COSThread() = default;
    COSThread(const COSThread&) = delete;
    COSThread& operator=(const COSThread&) = delete;
    // Joins. On the thread itself it lets go instead, and the routine must not touch its owner again.
    ~COSThread();

    // `name` is a literal, for the log. An exception that leaves `routine` is logged. False when the system
    // has no thread to give, or the previous one has not been joined.
    [[nodiscard]] bool Start(const char* name, std::function<void()> routine);

    // From Start until Join, whether or not the routine has returned.
    bool IsStarted() const;
    bool IsCurrent() const;
    // Whether the caller runs on any COSThread, as most of the host's callbacks do.
    static bool IsLibraryThread();

    // True when the routine has returned within the time, or none was started.
    bool Wait(uint32_t milliseconds) const;

    // Waits for the thread to end, however long that takes, and logs once when it outlasts `patienceMs`.
    // On the thread itself it returns at once and leaves the thread started.
    void Join(uint32_t patienceMs = kDefaultPatienceMs);

private:
    mutable std::mutex mutex_;  // guards everything below
    std::thread thread_;
    const char* name_ = "";
    std::shared_ptr<COSEvent> finished_;  // shared with the thread, which may outlive this object
};

}  // namespace VELKOR
