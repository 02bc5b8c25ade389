#pragma once

#include "core/FunMdl.h"
#include "core/login/PolledLogin.h"

namespace VELKOR {

class CDeviceFunMdl;

// Where the host wants to hear of a device's link.
struct LinkObserver {
    DisconnectCallback callback = nullptr;
    void* user = nullptr;
};

// The device module's record of a device: it keeps the link alive, logs in again when the link has come back,
// and has the host told of both.
class Session {
public:
    Session(CDeviceFunMdl& module, std::shared_ptr<CDevice> device, LinkObserver observer);

    CDevice& Device() const { return *device_; }
    const LinkObserver& Observer() const { return observer_; }

    // The handle is valid from now on. A loss of the link that came earlier is reported now.
    void OnListed();

    // The three below are for the timer thread while it holds the device, or for whoever has ended all holds.
    void Heartbeat();
    void ReconnectStep(IEventSource* events);
    void EndReconnect();
    // For the logout: lets the renewal under way end what it made on the device first.
    void EndForLogout();

private:
    class LinkReporter;

    // The numbers appear in the log.
    enum State {
        kIdle = -1,
        k1stLoginSend,
        k1stLoginWaitAck,
        k2ndLoginSend,
        k2ndLoginWaitAck,
        kAlarmReset,
        kRenewing
    };

    State NextState(IEventSource* events);
    State AfterFirstWait();
    State AfterSecondWait();
    State GiveUpLink();

    const std::shared_ptr<CDevice> device_;
    const LinkObserver observer_;
    const std::shared_ptr<LinkReporter> reporter_;  // shared with the link

    State state_ = kIdle;
    uint32_t reconnections_ = 0;  // the one that state_ belongs to
    PolledLogin login_;
    std::unique_ptr<IRenewal> renewal_;
};

}  // namespace VELKOR
