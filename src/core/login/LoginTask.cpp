#include "core/login/LoginTask.h"

#include "core/Net/TcpSocket.h"
#include "core/requests/IdentityRequests.h"
#include "foundation/Text.h"
#include "platform/Clock.h"

namespace VELKOR {
namespace {

constexpr int kStepLimitMs = 5000;

}  // namespace

LoginTask::LoginTask(std::shared_ptr<Session> session, const StartLoginParam& param)
    : session_(std::move(session)),
      id_(param.taskId),
      onResult_(param.onResult),
      user_(param.resultUser),
      login_(Device()),
      question_(Device()),
      info_(MakeVersioned<LoginOutParam>()) {}

LoginTask::Status LoginTask::LoginStep() {
    const auto pass = steps_.Enter();
    if (!pass) return Status::kFailed;
    switch (state_) {
        case State::kConnecting: return Connect();
        case State::kFirstLogin: return AwaitFirstLogin();
        case State::kSecondLogin: return AwaitSecondLogin();
        default: return AwaitAnswer();
    }
}

LoginTask::Status LoginTask::Connect() {
    if (!startTick_) startTick_ = platform::TickCount();
    CTcpSocket& link = Device().Link();
    if (!link.ConnectStep(Device().Account().address, Device().Account().port)) {
        const bool tooLate = platform::TickCount() - *startTick_ >= kStepLimitMs;
        return tooLate ? Fail(VK_LOGIN_ERROR_CONNECT_TIMEOUT) : Status::kRunning;
    }
    link.SetAutoReconnect(true);
    state_ = State::kFirstLogin;
    return login_.FirstLoginSend() ? Status::kRunning : Status::kFailed;
}

LoginTask::Status LoginTask::AwaitFirstLogin() {
    switch (login_.FirstLoginWaitAck(kStepLimitMs)) {
        case PolledLogin::Progress::kWaiting: return KeepWaiting();
        case PolledLogin::Progress::kTimedOut: return Fail(VK_LOGIN_ERROR_TIMEOUT);
        case PolledLogin::Progress::kFailed: return Status::kFailed;
        case PolledLogin::Progress::kDone: break;
    }
    state_ = State::kSecondLogin;
    return login_.SecondLoginSend() ? Status::kRunning : Status::kFailed;
}

LoginTask::Status LoginTask::AwaitSecondLogin() {
    switch (login_.SecondLoginWaitAck(kStepLimitMs)) {
        case PolledLogin::Progress::kWaiting: return KeepWaiting();
        case PolledLogin::Progress::kTimedOut: return Fail(VK_LOGIN_ERROR_TIMEOUT);
        case PolledLogin::Progress::kFailed: return Fail(login_.Refusal());
        case PolledLogin::Progress::kDone: break;
    }
    return AskNext<CReqGetDeviceClass>(State::kClass);
}

template <class Question>
LoginTask::Status LoginTask::AskNext(State state) {
    Question question;
    question.Stamp(Device().Session());
    state_ = state;
    return question_.Send(question) ? Status::kRunning : Fail(VK_LOGIN_ERROR_UNKNOWN);
}

// False while there is none. A refusal is an answer too, and leaves the result 0.
template <class Question, class T>
bool LoginTask::TakeAnswer(T& result) {
    const auto text = question_.TakeAnswer();
    if (!text) return false;
    if (Question question; question.Decode(*text) == VK_OK) result = question.Result();
    return true;
}

LoginTask::Status LoginTask::AwaitAnswer() {
    if (state_ == State::kClass && TakeAnswer<CReqGetDeviceClass>(info_.deviceClass)) {
        return AskNext<CReqGetDeviceType>(State::kType);
    }
    if (std::string type; state_ == State::kType && TakeAnswer<CReqGetDeviceType>(type)) {
        CopyText(type, info_.deviceType.type);
        return AskNext<CReqAlarmGetInSlots>(State::kInputs);
    }
    if (state_ == State::kInputs && TakeAnswer<CReqAlarmGetInSlots>(info_.alarmInputCount)) {
        return AskNext<CReqAlarmGetOutSlots>(State::kOutputs);
    }
    if (state_ == State::kOutputs && TakeAnswer<CReqAlarmGetOutSlots>(info_.alarmOutputCount)) {
        BeginSession(Device());
        Device().SetLoginInfo(info_);
        return Status::kLoggedIn;
    }
    return question_.HasWaited(kStepLimitMs) ? Fail(VK_LOGIN_ERROR_TIMEOUT) : KeepWaiting();
}

LoginTask::Status LoginTask::KeepWaiting() {
    return Device().IsConnected() ? Status::kRunning : Fail(VK_LOGIN_ERROR_NONE);
}

LoginTask::Status LoginTask::Fail(int32_t loginError) {
    info_ = MakeVersioned<LoginOutParam>();
    info_.error = loginError;
    return Status::kFailed;
}

void LoginTask::Report(bool loggedIn) const {
    // Held, so that a logout on another thread waits for the report; a session that has been logged out
    // already is not reported.
    const DeviceHold hold = loggedIn ? Device().Hold() : DeviceHold();
    if (loggedIn && !hold) return;
    const LoginAccount& account = Device().Account();
    CallHost("the login result callback", onResult_, Device().Handle(), account.address.c_str(), account.port,
             loggedIn ? VK_TRUE : VK_FALSE, &info_, user_);
}

void LoginTask::Abandon() {
    steps_.Close();
    Device().Close();
}

}  // namespace VELKOR
