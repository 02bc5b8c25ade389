#include "foundation/Thread.h"

#include <stdexcept>

#include "foundation/Log.h"

namespace VELKOR {
namespace {

thread_local bool onLibraryThread = false;

}  // namespace

void LogEscapedException(const char* where) noexcept {
    try {
        throw;
    } catch (const std::exception& exception) {
        LOG_ERROR("Exception in %s: %s", where, exception.what());
    } catch (...) {
        LOG_ERROR("Unknown exception in %s", where);
    }
}

COSThread::~COSThread() {
    Join();
    if (thread_.joinable()) thread_.detach();
}

bool COSThread::Start(const char* name, std::function<void()> routine) {
    return RunGuarded(name, [&] {
        std::scoped_lock lock(mutex_);
        if (thread_.joinable()) throw std::logic_error("the thread is already started");

        auto finished = std::make_shared<COSEvent>(COSEvent::kManualReset);
        thread_ = std::thread([name, finished, body = std::move(routine)]() mutable {
            onLibraryThread = true;
            RunGuarded(name, body);
            // What the routine captured may own this object, so it goes while no joiner holds the lock.
            body = nullptr;
            finished->Set();
        });
        name_ = name;
        finished_ = std::move(finished);
    });
}

bool COSThread::IsStarted() const {
    std::scoped_lock lock(mutex_);
    return thread_.joinable();
}

bool COSThread::IsCurrent() const {
    std::scoped_lock lock(mutex_);
    return thread_.get_id() == std::this_thread::get_id();
}

bool COSThread::IsLibraryThread() { return onLibraryThread; }

bool COSThread::Wait(uint32_t milliseconds) const {
    std::unique_lock lock(mutex_);
    const auto finished = finished_;
    lock.unlock();
    return !finished || finished->Wait(milliseconds);
}

void COSThread::Join(uint32_t patienceMs) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) return;
    const auto finished = finished_;
    const char* name = name_;
    lock.unlock();

    if (!finished->Wait(patienceMs)) {
        LOG_WARN("Thread %s has not ended after %u ms; still waiting", name, patienceMs);
        finished->Wait();
    }

    lock.lock();
    if (finished_ != finished) return;  // another caller joined it meanwhile
    thread_.join();
    finished_.reset();
}

}  // namespace VELKOR
