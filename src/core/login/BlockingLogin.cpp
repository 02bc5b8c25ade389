// VK_Login: the whole login on the caller's thread.
#include "core/DeviceFunMdl.h"
#include "core/Manager.h"
#include "core/Net/TcpSocket.h"
#include "core/login/Session.h"
#include "core/requests/IdentityRequests.h"
#include "foundation/JsonFields.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

// A login fails with two codes: one for the last error, and one for LoginOutParam::error.
struct Failure {
    int lastError;
    int32_t loginError;
};
using Outcome = std::optional<Failure>;

constexpr Failure kNoConnection{VK_ERROR_CONNECT, VK_LOGIN_ERROR_CONNECT};
constexpr Failure kNoAnswer{VK_ERROR_LOGIN_TIMEOUT, VK_LOGIN_ERROR_TIMEOUT};
constexpr Failure kUnreadable{VK_ERROR_BAD_REPLY, VK_LOGIN_ERROR_BAD_REPLY};

// Replaces the port by the one that the device names there.
Outcome Probe(ConnectParam& connect, int waitMs) {
    const auto link = CreateTcpSocket(connect);
    if (!link) return kNoConnection;
    link->Send(EncodeProbe());
    const auto captured = link->TakeCapture(waitMs);
    link->Close();
    if (!captured) return kNoAnswer;

    const auto answer = DecodeProbeAnswer(AsBytes(*captured));
    if (!answer) return kUnreadable;
    if (!answer->port) return Failure{VK_ERROR_NO_LOGIN_PORT, VK_LOGIN_ERROR_NO_PORT};
    connect.port = *answer->port;
    return std::nullopt;
}

Outcome TakeStep(CDevice& device, CReqLogin& step) {
    if (!SendForCapture(device, step)) return kNoAnswer;
    const auto captured = device.Link().TakeCapture(device.Settings().waitMs);
    if (!captured) return kNoAnswer;
    return step.Decode(*captured) == VK_OK ? Outcome() : kUnreadable;
}

Outcome Authenticate(CDevice& device) {
    CReqLogin first(device, CReqLogin::Step::kFirst);
    if (const Outcome failure = TakeStep(device, first)) return failure;
    device.SetSession(first.Answer().session, first.Answer().challenge);
    if (first.Answer().accepted) return std::nullopt;
    if (!first.Answer().IsChallenge()) return Failure{VK_OK, first.Answer().error};

    CReqLogin second(device, CReqLogin::Step::kSecond);
    if (const Outcome failure = TakeStep(device, second)) return failure;
    const LoginAnswer& answer = second.Answer();
    if (!answer.accepted) return Failure{answer.error, answer.error};
    if (answer.session != 0) device.SetSession(answer.session, first.Answer().challenge);
    return std::nullopt;
}

// A device need not answer any of this.
void QueryDeviceAfterLogin(CDevice& device, LoginOutParam& info, int waitMs) {
    info.hasVideoInputCount = IsMethodSupported(device, CReqVideoInCollect::kMethod, waitMs) &&
                              GetVideoInputChannels(device, info.videoInputCount, waitMs) == VK_OK;
    GetDeviceClassAndType(device, info.deviceClass, info.deviceType.type, waitMs);
    GetAlarmSlotCounts(device, info.alarmInputCount, info.alarmOutputCount);
}

}  // namespace

HandleOrError CDeviceFunMdl::Login(const LoginInParam* hostIn, LoginOutParam* hostOut) {
    if (!hostIn || !hostOut) return VK_ERROR_INVALID_PARAM;
    const LoginInParam in = WorkingCopy(*hostIn);
    LoginOutParam info{.dwSize = sizeof info};
    const auto finish = [&](HandleOrError result) {
        CopyVersioned(info, *hostOut);
        CopyWholeMember(info, *hostOut, &LoginOutParam::deviceType);
        return result;
    };
    const auto fail = [&](Failure failure) {
        info.error = failure.loginError;
        return finish(failure.lastError);
    };

    // Read whole: a host name cut short may name another host.
    ConnectParam connect{.address = std::string(TextOrEmpty(in.address)),
                         .port = in.port,
                         .streamBufferSize = settings_.socketBufferSize,
                         .connectTimeoutMs = settings_.connectTimeoutMs,
                         .connectAttempts = settings_.connectTries,
                         .networkManager = &Manager().Network()};
    if (const Outcome failure = in.skipProbe ? Outcome() : Probe(connect, settings_.waitMs))
        return fail(*failure);
    const auto link = CreateTcpSocket(connect);
    if (!link) return fail(kNoConnection);
    CopyText(link->GetLocalIp(), info.localAddress);
    // Nothing can be sent without these, so no answer will come.
    if (!in.userName || !in.password) return fail(kNoAnswer);

    const auto device = std::make_shared<CDevice>(
        LoginAccount{connect.address, connect.port, in.userName, in.password}, link, settings_);
    const auto session = std::make_shared<Session>(*this, device, LinkObserver{in.onDisconnect, in.user});
    if (const Outcome failure = Authenticate(*device)) return fail(*failure);

    BeginSession(*device);
    link->SetAutoReconnect(in.autoReconnect);
    QueryDeviceAfterLogin(*device, info, settings_.loginQueryWaitMs);
    device->SetLoginInfo(info);
    if (List(session)) return finish(device->Handle());
    // A clean-up came in between: the device has the session, and must hear that it is over.
    EndSessions({&session, 1});
    return fail(kNoConnection);
}

}  // namespace VELKOR
