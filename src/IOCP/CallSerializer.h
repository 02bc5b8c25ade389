#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

#include "foundation/Thread.h"

namespace NET_TOOL {

// Keeps the listener calls of one client from overlapping, without a lock held during them: a thread takes
// the turn, makes its calls and gives the turn back. An exception from a call is logged and goes no further.
class CallSerializer {
public:
    // Queues a notice and runs nothing, so that it can be called under the lock that decides the order.
    void Post(std::function<void()> notice);

    // Runs the queued notices, unless a call is under way; they then follow it. Never waits.
    void RunPosted();

    // Waits for the turn and runs `call`, after the notices queued so far. Not from inside a call.
    template <typename Call>
    void Run(Call&& call) {
        TakeTurn();
        VELKOR::RunGuarded(kWhere, call);
        EndTurn();
    }

    // Drops the queued notices.
    void Cancel();

    // Returns once no other thread has the turn.
    void AwaitOthers();

private:
    static constexpr const char* kWhere = "a network listener";

    void TakeTurn();
    void EndTurn();
    void Drain(std::unique_lock<std::mutex>& lock);
    void Release();
    bool IsFree() const { return holder_ == std::thread::id(); }

    std::mutex mutex_;  // guards holder_ and notices_
    std::condition_variable released_;
    std::thread::id holder_;
    std::list<std::function<void()>> notices_;
};

}  // namespace NET_TOOL
