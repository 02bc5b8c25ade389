// The requests that begin, hold and end a session. They are sent on the link as whole packets and no
// operation waits for them: their answers, where they matter, are read from the link's capture.
#pragma once

#include "core/Device.h"
#include "core/Request.h"

namespace VELKOR {

// The legacy probe, which asks a device for the port to log in on.
std::vector<uint8_t> EncodeProbe();

struct ProbeAnswer {
    std::optional<uint16_t> port;
};

// Nothing when the bytes are no answer to a probe.
std::optional<ProbeAnswer> DecodeProbeAnswer(Bytes answer);

struct LoginAnswer {
    bool accepted = false;
    int32_t error = VK_LOGIN_ERROR_UNKNOWN;
    uint32_t session = 0;
    LoginChallenge challenge;  // of a first answer that is not accepted

    bool IsChallenge() const { return !accepted && error == VK_LOGIN_ERROR_CHALLENGE; }
};

// "global.login". The first names the user and is answered with a challenge; the second proves the password.
class CReqLogin : public IPDU {
public:
    enum class Step : uint32_t { kFirst = 1, kSecond = 2 };

    // The second step uses the session and the challenge that the device holds by then.
    CReqLogin(const CDevice& device, Step step) : IPDU("global.login"), device_(device), step_(step) {
        SetHead({.session = step == Step::kSecond ? device.Session() : 0, .id = static_cast<uint32_t>(step)});
    }

    // Nothing for a challenge of an unknown authority type.
    std::optional<std::string> Encode() const override;
    // VK_OK for any answer that parses, also a refusal.
    int Decode(std::string_view json) override;

    const LoginAnswer& Answer() const { return answer_; }

private:
    const CDevice& device_;
    const Step step_;
    LoginAnswer answer_;
};

class CReqKeepLive : public JsonReqRes {
public:
    explicit CReqKeepLive(uint32_t timeoutSeconds) : JsonReqRes("global.keepAlive") {
        SetParams(OneParam("timeout", timeoutSeconds));
    }

    // Reads the answer up to its first NUL, as a capture may hold one.
    int Decode(std::string_view json) override { return JsonReqRes::Decode(json.substr(0, json.find('\0'))); }

    uint32_t GrantedTimeout() const { return GetResult()["timeout"].AsUInt(); }
};

// Nothing waits for its answer, and whatever the device says, the session ends.
class CReqLogout : public PlainRequest<"global.logout"> {
public:
    int Decode(std::string_view /*json*/) override { return VK_OK; }
};

// Sends the request, with the head that it has, so that the link captures its answer and no earlier one.
// False when it cannot be encoded; a link that does not take it simply brings no answer.
bool SendForCapture(CDevice& device, const IPDU& request);

// What follows every accepted login: the link gets its keep-alive, the session a new key.
void BeginSession(CDevice& device);

// Awaits no reply.
void SendLogout(CDevice& device);

}  // namespace VELKOR
