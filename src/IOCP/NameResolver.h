#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "IOCP/IPAddress.h"
#include "foundation/Thread.h"

namespace NET_TOOL {

// Resolves host names for the polled connect steps, which serve every device from one thread and so must not
// wait for a name server. Its one thread starts with the first name; literals never need it.
class NameResolver {
public:
    class Lookup {
    public:
        Lookup(std::string_view host, int port) : host_(host), port_(port) {}

        bool IsDone() const { return done_; }
        // Once done. Empty when the name could not be resolved.
        const IPAddress& Address() const { return address_; }

    private:
        friend class NameResolver;

        const std::string host_;
        const int port_;
        IPAddress address_;
        std::atomic<bool> done_ = false;
    };

    ~NameResolver() { Stop(); }

    // Never blocks; the lookup of a literal is done on return. Dropping a lookup cancels it.
    std::shared_ptr<Lookup> Resolve(std::string_view host, int port);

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
