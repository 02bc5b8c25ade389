#include "IOCP/NameResolver.h"

namespace NET_TOOL {
namespace {

constexpr const char* kThreadName = "name resolver";

}  // namespace

std::shared_ptr<NameResolver::Lookup> NameResolver::Resolve(std::string_view host, int port) {
    auto lookup = std::make_shared<Lookup>(host, port);
    if (!IPAddress::tryParseLiteral(host, port, lookup->address_)) {
        std::scoped_lock lock(mutex_);
        if (!stopped_ && (thread_.IsStarted() || thread_.Start(kThreadName, [this] { Run(); }))) {
            queue_.push_back(lookup);
            changed_.notify_one();
            return lookup;
        }
    }
    lookup->done_ = true;
    return lookup;
}

void NameResolver::Stop() {
    {
        std::scoped_lock lock(mutex_);
        stopped_ = true;
        changed_.notify_one();
    }
    thread_.Join();
}

void NameResolver::Run() {
    for (;;) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
        if (queue_.empty()) return;
        const auto lookup = queue_.front().lock();
        queue_.pop_front();
        const bool wanted = !stopped_;
        lock.unlock();

        if (!lookup) continue;
        if (wanted) {
            VELKOR::RunGuarded(kThreadName,
                               [&] { IPAddress::tryParse(lookup->host_, lookup->port_, lookup->address_); });
        }
        lookup->done_ = true;
    }
}

}  // namespace NET_TOOL
