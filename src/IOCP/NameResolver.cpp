#include "IOCP/NameResolver.h"

namespace NET_TOOL {
namespace {

constexpr const char* kThreadName = "name resolver";

}  // namespace

void NameResolver::Lookup::Finish() {
    isDone_ = true;
    if (done_) VELKOR::RunGuarded("the end of a name lookup", [this] { done_(*this); });
}

std::shared_ptr<NameResolver::Lookup> NameResolver::Resolve(std::string_view host, int port, Done done) {
    auto lookup = std::make_shared<Lookup>(host, port, std::move(done));
    if (IPAddress literal; IPAddress::tryParseLiteral(host, port, literal)) {
        lookup->addresses_.push_back(literal);
    } else {
        std::scoped_lock lock(mutex_);
        if (!stopped_ && (thread_.IsStarted() || thread_.Start(kThreadName, [this] { Run(); }))) {
            queue_.push_back(lookup);
            changed_.notify_one();
            return lookup;
        }
    }
    lookup->Finish();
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
            VELKOR::RunGuarded(kThreadName, [&] {
                lookup->addresses_ = IPAddress::ResolveAll(lookup->host_, lookup->port_);
            });
        }
        lookup->Finish();
    }
}

}  // namespace NET_TOOL
