// What the core expects of the modules above it.
#pragma once

#include <memory>

#include <velkor/errors.h>

namespace VELKOR {

class CDevice;
class CManager;

// A function module. Modules live as long as the library is loaded. The manager starts, stops and asks them
// in the order of their construction.
class IFunMdl {
public:
    explicit IFunMdl(CManager& manager);
    virtual ~IFunMdl() = default;
    IFunMdl(const IFunMdl&) = delete;
    IFunMdl& operator=(const IFunMdl&) = delete;

    virtual int Start() { return Stop(); }
    // Also called when Start never ran. Every device has been released by then.
    virtual int Stop() { return VK_OK; }

    // Closes every handle of a device that is being logged out. No other thread holds the device any more,
    // and its link still carries requests. May run inside any of the host's callbacks.
    virtual int ReleaseDevice(CDevice&) { return VK_OK; }

    // Called once a second on the timer thread; must not block.
    virtual void KeepAliveStreams() {}

protected:
    CManager& Manager() const { return manager_; }

private:
    CManager& manager_;
};

// The renewal of one device's subscriptions after it was logged in again. It lives on the timer thread, and
// is dropped unfinished when the link is lost again, or ended when the device is logged out.
class IRenewal {
public:
    virtual ~IRenewal() = default;

    // Takes one step, once a second, without blocking. True when nothing is left to do.
    virtual bool Step() = 0;
    // The device is logging out, with the link still up: ends on the device what the step under way has
    // made, after a short wait for the answer in flight. The logout's thread calls it, once holds have ended.
    virtual void End() {}
};

// The module that turns a device's pushes into events for the host.
class IEventSource {
public:
    // Runs on the event thread after CManager::SignalAlarm. Delivers one queued event, and signals again if
    // there may be more.
    virtual void DispatchOneEvent() = 0;

    // The SIDs of the old session are no longer routed. Null when there is nothing to renew.
    virtual std::unique_ptr<IRenewal> BeginRenewal(CDevice& device) = 0;

protected:
    ~IEventSource() = default;
};

}  // namespace VELKOR
