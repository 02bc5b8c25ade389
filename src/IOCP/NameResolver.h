#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "IOCP/IPAddress.h"
#include "foundation/Thread.h"

namespace NET_TOOL {

// Resolves host names for the polled connect steps and the network threads, which serve many devices and so
// must not wait for a name server. Its one thread starts with the first name; literals never need it.
class NameResolver {
public:
    class Lookup;
    // Runs once the lookup is done: on the resolver's thread, or within Resolve for a literal and when the
    // resolver has stopped. So it must not take a lock that the caller of Resolve holds, nor block.
    using Done = std::function<void(const Lookup&)>;

    class Lookup {
    public:
        Lookup(std::string_view host, int port, Done done)
            : host_(host), port_(port), done_(std::move(done)) {}

        bool IsDone() const { return isDone_; }
        // Once done, in the order of preference. Empty when the name could not be resolved.
        const std::vector<IPAddress>& Addresses() const { return addresses_; }

    private:
        friend class NameResolver;

        void Finish();

        const std::string host_;
        const int port_;
        const Done done_;
        std::vector<IPAddress> addresses_;
        std::atomic<bool> isDone_ = false;
    };

    ~NameResolver() { Stop(); }

    // Never blocks; the lookup of a literal is done on return. Dropping a lookup cancels it: its `done` then
    // never runs, unless it is running already.
    std::shared_ptr<Lookup> Resolve(std::string_view host, int port, Done done = {});

    // Waits for the name being resolved, if any. Every other lookup fails from then on.
    void Stop();

private:
    void Run();

    std::mutex mutex_;  // guards stopped_ and queue_
    std::condition_variable changed_;
    bool stopped_ = false;
    std::deque<std::weak_ptr<Lookup>> queue_;
    VELKOR::COSThread thread_;
};

}  // namespace NET_TOOL
