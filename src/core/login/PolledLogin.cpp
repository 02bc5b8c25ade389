#include "core/login/PolledLogin.h"

#include "core/Net/TcpSocket.h"
#include "foundation/Log.h"
#include "platform/Clock.h"

namespace VELKOR {
namespace {

constexpr int kFirstWaitState = 1;
constexpr int kSecondSendState = 2;
constexpr int kSecondWaitState = 3;

}  // namespace

bool PolledExchange::Send(const IPDU& request) {
    sentTick_ = platform::TickCount();
    return SendForCapture(device_, request);
}

std::optional<std::string> PolledExchange::TakeAnswer() { return device_.Link().TakeCapture(0); }

bool PolledExchange::HasWaited(int ms) const {
    return platform::TickCount() - sentTick_ >= static_cast<uint32_t>(ms);
}

bool PolledLogin::FirstLoginSend() {
    const bool sent = exchange_.Send(CReqLogin(device_, CReqLogin::Step::kFirst));
    if (!sent) LOG_INFO("[first send]Serialize error\n");
    return sent;
}

PolledLogin::Progress PolledLogin::FirstLoginWaitAck(int waitMs) {
    const auto text = exchange_.TakeAnswer();
    if (!text) {
        LOG_INFO("[%d]data of 1st login ack not received\n", kFirstWaitState);
        return Unanswered(waitMs);
    }
    CReqLogin login(device_, CReqLogin::Step::kFirst);
    if (login.Decode(*text) != VK_OK) {
        LOG_INFO("[%d]first ack Deserialize error\n", kFirstWaitState);
        return Progress::kFailed;
    }
    const LoginAnswer& answer = login.Answer();
    if (!answer.IsChallenge()) {
        LOG_INFO("[%d]result shouldn't be true\n", kFirstWaitState);
        return Progress::kFailed;
    }
    device_.SetSession(answer.session, answer.challenge);
    LOG_INFO("[%d]get session:%d\n", kFirstWaitState, static_cast<int>(answer.session));
    LOG_INFO("[%d]first ack hand shake error\n", kFirstWaitState);
    return Progress::kDone;
}

bool PolledLogin::SecondLoginSend() {
    const bool sent = exchange_.Send(CReqLogin(device_, CReqLogin::Step::kSecond));
    if (!sent) LOG_INFO("[%d]second send Serialize error\n", kSecondSendState);
    return sent;
}

PolledLogin::Progress PolledLogin::SecondLoginWaitAck(int waitMs) {
    const auto text = exchange_.TakeAnswer();
    if (!text) {
        LOG_INFO("[%d]data of 2st login ack not received\n", kSecondWaitState);
        return Unanswered(waitMs);
    }
    CReqLogin login(device_, CReqLogin::Step::kSecond);
    if (login.Decode(*text) != VK_OK) {
        LOG_INFO("[%d]second ack Deserialize error\n", kSecondWaitState);
        return Progress::kFailed;
    }
    if (!login.Answer().accepted) {
        refusal_ = login.Answer().error;
        LOG_INFO("[%d]second ack bResult error\n", kSecondWaitState);
        return Progress::kFailed;
    }
    return Progress::kDone;
}

}  // namespace VELKOR
