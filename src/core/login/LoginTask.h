#pragma once

#include "core/login/Session.h"

namespace VELKOR {

// A login in the background: it connects, logs in and asks the device about itself, one short step at a time.
class LoginTask {
public:
    enum class Status { kRunning, kFailed, kLoggedIn };

    LoginTask(std::shared_ptr<Session> session, const StartLoginParam& param);

    CDevice& Device() const { return session_->Device(); }
    const std::shared_ptr<Session>& GetSession() const { return session_; }
    int32_t Id() const { return id_; }

    // For the login thread. Never blocks.
    Status LoginStep();
    // Calls the host, after the last step.
    void Report(bool loggedIn) const;

    // Waits for a step in progress, forbids further ones and closes the link.
    void Abandon();

private:
    enum class State { kConnecting, kFirstLogin, kSecondLogin, kClass, kType, kInputs, kOutputs };

    Status Connect();
    Status AwaitFirstLogin();
    Status AwaitSecondLogin();
    template <class Question>
    Status AskNext(State state);
    template <class Question, class T>
    bool TakeAnswer(T& result);
    Status AwaitAnswer();
    Status KeepWaiting();
    Status Fail(int32_t loginError);

    const std::shared_ptr<Session> session_;
    const int32_t id_;
    const LoginResultCallback onResult_;
    void* const user_;

    Gate steps_;
    State state_ = State::kConnecting;
    std::optional<uint32_t> startTick_;
    PolledLogin login_;
    PolledExchange question_;
    LoginOutParam info_;
};

}  // namespace VELKOR
