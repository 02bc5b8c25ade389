#include "core/login/Session.h"

#include "core/DeviceFunMdl.h"
#include "core/Net/TcpSocket.h"
#include "foundation/Log.h"

namespace VELKOR {

// Reports for handles that are not valid are dropped, so a loss during the login has to wait for the listing.
class Session::LinkReporter {
public:
    LinkReporter(CDeviceFunMdl& module, VK_HANDLE login) : module_(module), login_(login) {}

    void OnLost() {
        std::scoped_lock lock(mutex_);
        lost_ = true;
        ReportIfDue();
    }

    void OnListed() {
        std::scoped_lock lock(mutex_);
        listed_ = true;
        ReportIfDue();
    }

    // Under the lock, so that the news of a link that is lost again at once cannot come first.
    void OnRestored(const CDevice& device) {
        std::scoped_lock lock(mutex_);
        if (device.IsConnected()) module_.QueueDisconnectReport(login_, VK_LINK_RESTORED);
    }

private:
    void ReportIfDue() {
        if (listed_ && std::exchange(lost_, false)) module_.QueueDisconnectReport(login_, VK_LINK_LOST);
    }

    CDeviceFunMdl& module_;
    const VK_HANDLE login_;
    std::mutex mutex_;  // guards the two flags
    bool listed_ = false;
    bool lost_ = false;
};

Session::Session(CDeviceFunMdl& module, std::shared_ptr<CDevice> device, LinkObserver observer)
    : device_(std::move(device)),
      observer_(observer),
      reporter_(std::make_shared<LinkReporter>(module, device_->Handle())),
      login_(*device_) {
    device_->InstallLinkCallbacks([reporter = reporter_] { reporter->OnLost(); });
}

void Session::OnListed() { reporter_->OnListed(); }

void Session::Heartbeat() {
    // The answer to a keep-alive would be taken for that of a login step.
    if (!device_->NeedsLogin() || !device_->IsConnected()) device_->Link().Heartbeat();
}

void Session::EndReconnect() {
    state_ = kIdle;
    renewal_.reset();
}

void Session::EndForLogout() {
    if (renewal_) renewal_->End();
    EndReconnect();
}

void Session::ReconnectStep(IEventSource* events) {
    if (const uint32_t reconnections = device_->Reconnections(); reconnections != reconnections_) {
        EndReconnect();
        reconnections_ = reconnections;
        state_ = k1stLoginSend;
    }
    if (state_ == kIdle) return;
    state_ = device_->IsConnected() ? NextState(events) : kIdle;
    if (state_ == kIdle) EndReconnect();
}

Session::State Session::NextState(IEventSource* events) {
    switch (state_) {
        case k1stLoginSend:
            if (!login_.FirstLoginSend()) {
                LOG_INFO("[%d]first send error\n", state_);
                return k1stLoginSend;
            }
            LOG_INFO("[%d]\n", state_);
            return k1stLoginWaitAck;
        case k1stLoginWaitAck: return AfterFirstWait();
        case k2ndLoginSend:
            if (!login_.SecondLoginSend()) {
                LOG_INFO("[%d]second send error\n", state_);
                return k1stLoginSend;
            }
            LOG_INFO("[%d]\n", state_);
            return k2ndLoginWaitAck;
        case k2ndLoginWaitAck: return AfterSecondWait();
        case kAlarmReset:
            if (events) renewal_ = events->BeginRenewal(*device_);
            [[fallthrough]];
        case kRenewing: return renewal_ && !renewal_->Step() ? kRenewing : kIdle;
        case kIdle: break;
    }
    return kIdle;
}

Session::State Session::AfterFirstWait() {
    switch (login_.FirstLoginWaitAck(device_->Settings().waitMs)) {
        case PolledLogin::Progress::kWaiting: LOG_INFO("[%d]wait for first login ack", state_); return state_;
        case PolledLogin::Progress::kDone:
            LOG_INFO("[%d]first ack should error\n", state_);
            return k2ndLoginSend;
        case PolledLogin::Progress::kFailed:
            LOG_INFO("[%d]return to 1stLoginSend\n", state_);
            return k1stLoginSend;
        case PolledLogin::Progress::kTimedOut: break;
    }
    return GiveUpLink();
}

Session::State Session::AfterSecondWait() {
    switch (login_.SecondLoginWaitAck(device_->Settings().waitMs)) {
        case PolledLogin::Progress::kWaiting:
            LOG_INFO("[%d]wait for second login ack", state_);
            return state_;
        case PolledLogin::Progress::kFailed: LOG_INFO("[%d]2nd ack error\n", state_); return k1stLoginSend;
        case PolledLogin::Progress::kTimedOut: return GiveUpLink();
        case PolledLogin::Progress::kDone: break;
    }
    BeginSession(*device_);
    device_->SetLoggedInAfter(reconnections_);
    LOG_INFO("[%d]reconnection done\n", state_);
    reporter_->OnRestored(*device_);
    LOG_INFO("[2ndLoginWaitAck]nIsHaveTask changed to 0\n");
    return kAlarmReset;
}

// The link reconnects by itself, and the login then starts over.
Session::State Session::GiveUpLink() {
    LOG_ERROR("Reconnect device timeout(%d)", device_->Settings().waitMs.load());
    device_->Link().Disconnect();
    return kIdle;
}

}  // namespace VELKOR
