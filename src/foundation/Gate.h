#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace VELKOR {

// Admits any number of threads until it is closed; closing waits for those inside to leave.
//
// This is how "no callback runs after its handle is closed" is kept without holding a lock around the
// callback: the callback runs inside a pass, and closing the handle closes the gate. A thread never waits
// for its own passes, so a callback may close its own handle. Whoever holds a pass must keep the gate alive,
// and whoever closes it must hold no lock that those inside may need.
//
//     if (auto pass = gate_.Enter()) callback_(handle_, data, user_);
class Gate {
public:
    class [[nodiscard]] Pass {
    public:
        Pass() = default;
        Pass(Pass&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
        Pass& operator=(Pass&&) = delete;
        ~Pass() {
            if (gate_) gate_->Leave();
        }

        explicit operator bool() const { return gate_ != nullptr; }

    private:
        friend class Gate;
        explicit Pass(Gate* gate) : gate_(gate) {}

        Gate* gate_ = nullptr;
    };

    // The pass is false when the gate is closed. It must stay on the calling thread.
    Pass Enter();

    // Admits nobody any more, and returns once no other thread is inside.
    void Close();

private:
    void Leave();

    std::mutex mutex_;  // guards closed_ and inside_
    std::condition_variable left_;
    bool closed_ = false;
    std::vector<std::thread::id> inside_;  // one entry per pass
};

}  // namespace VELKOR
