#pragma once

#include "core/login/LoginRequests.h"

namespace VELKOR {

// A request whose answer is polled from the link's capture, by a thread that serves many devices and must
// not block.
class PolledExchange {
public:
    explicit PolledExchange(CDevice& device) : device_(device) {}

    // False when the request cannot be encoded.
    bool Send(const IPDU& request);
    std::optional<std::string> TakeAnswer();
    bool HasWaited(int ms) const;

private:
    CDevice& device_;
    uint32_t sentTick_ = 0;
};

// The two steps of a login, as login tasks and reconnections take them. The numbers in its log lines are
// those of the reconnect states.
class PolledLogin {
public:
    enum class Progress { kWaiting, kTimedOut, kFailed, kDone };

    explicit PolledLogin(CDevice& device) : device_(device), exchange_(device) {}

    bool FirstLoginSend();
    // Done when the device has sent its challenge, which the device object then holds with the new session.
    Progress FirstLoginWaitAck(int waitMs);
    bool SecondLoginSend();
    Progress SecondLoginWaitAck(int waitMs);

    // Why the device refused the second step; VK_LOGIN_ERROR_NONE if it has not.
    int32_t Refusal() const { return refusal_; }

private:
    Progress Unanswered(int waitMs) const {
        return exchange_.HasWaited(waitMs) ? Progress::kTimedOut : Progress::kWaiting;
    }

    CDevice& device_;
    PolledExchange exchange_;
    int32_t refusal_ = VK_LOGIN_ERROR_NONE;
};

}  // namespace VELKOR
