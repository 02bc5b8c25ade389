#include "core/login/LoginRequests.h"

#include "core/Net/TcpSocket.h"
#include "foundation/crypto/Passwords.h"
#include "platform/Clock.h"

namespace VELKOR {
namespace {

constexpr int kKeepAliveIntervalSeconds = 10;
constexpr int kSilenceLimitSeconds = 60;

constexpr size_t kMaxRealmLength = 127;
constexpr size_t kMaxRandomLength = 127;
constexpr size_t kMaxAuthorityTypeLength = 31;

constexpr std::pair<uint32_t, int32_t> kLoginErrors[] = {
    {0x10030000, 13}, {0x10030001, 14}, {0x10030002, 15}, {0x10030003, 16},
    {0x10030004, 17}, {0x10030005, 18}, {0x10030006, 2},  {0x10030007, 1},
    {0x10030008, 37}, {0x10030009, 6},  {0x1003000A, 4},  {0x1003000B, 10},
    {0x1003000C, 19}, {0x1003000D, 20}, {0x1003000E, 21}, {0x1003000F, VK_LOGIN_ERROR_CHALLENGE},
    {0x10030011, 5},  {0x10030015, 33}, {0x10030016, 32}, {0x10030017, 34},
    {0x10030018, 35}, {0x10030019, 36},
};

int32_t LoginErrorOf(uint32_t deviceCode) {
    const auto* row = std::ranges::find(kLoginErrors, deviceCode, &std::pair<uint32_t, int32_t>::first);
    return row == std::end(kLoginErrors) ? int32_t{VK_LOGIN_ERROR_UNKNOWN} : row->second;
}

// Empty when the request cannot be encoded.
std::vector<uint8_t> EncodePacket(const IPDU& request) {
    const auto json = request.Encode();
    return json ? BuildWholePacket(request.Head().session, request.Head().id, *json) : std::vector<uint8_t>();
}

}  // namespace

std::vector<uint8_t> EncodeProbe() {
    std::vector<uint8_t> probe(kHeaderSize);
    probe[0] = kLegacyRequestTag;
    probe[24] = 5;
    return probe;
}

std::optional<ProbeAnswer> DecodeProbeAnswer(Bytes answer) {
    if (answer.size() < kHeaderSize || answer[0] != kLegacyAnswerTag) return std::nullopt;
    const bool namesPort = answer[8] != 0 && answer[9] == 0x0A;
    return namesPort ? ProbeAnswer{LoadLittleEndian<uint16_t>(&answer[21])} : ProbeAnswer{};
}

std::optional<std::string> CReqLogin::Encode() const {
    const LoginAccount& account = device_.Account();
    Json::Value root;
    root["method"] = Method();
    root["id"] = static_cast<int32_t>(Head().id);
    Json::Value& params = root["params"];
    params["userName"] = account.userName;
    params["clientType"] = "Tarsk3.0-RPC";
    params["ipAddr"] = device_.LocalAddress();

    if (step_ == Step::kFirst) {
        params["stochasticId"] = static_cast<int32_t>(platform::UnixSeconds());
        params["password"] = "";
        return WriteJson(root);
    }
    const LoginChallenge challenge = device_.Challenge();
    const auto digest = MakeLoginAnswer(
        {challenge.encryption, account.userName, challenge.realm, account.password}, challenge.random);
    if (!digest) return std::nullopt;
    params["password"] = *digest;
    params["authorityType"] = challenge.encryption;
    root["session"] = static_cast<int32_t>(Head().session);
    return WriteJson(root);
}

int CReqLogin::Decode(std::string_view json) {
    Json::Value document;
    if (!ParseJson(json.substr(0, json.find('\0')), document)) return VK_ERROR_FAILED;
    const JsonView root = document;
    answer_ = {.accepted = root["result"].AsBool(),
               .error = LoginErrorOf(root["error"]["code"].AsUInt()),
               .session = root["session"].AsUInt()};
    if (step_ == Step::kFirst && !answer_.accepted) {
        const JsonView params = root["params"];
        answer_.challenge.realm = params["realm"].AsText().substr(0, kMaxRealmLength);
        answer_.challenge.random = params["random"].AsText().substr(0, kMaxRandomLength);
        answer_.challenge.encryption = params["encryption"].AsText().substr(0, kMaxAuthorityTypeLength);
    }
    return VK_OK;
}

bool SendForCapture(CDevice& device, const IPDU& request) {
    const std::vector<uint8_t> packet = EncodePacket(request);
    if (packet.empty()) return false;
    device.Link().ClearCapture();
    device.Link().Send(packet);
    return true;
}

void BeginSession(CDevice& device) {
    CReqKeepLive keepAlive(kKeepAliveIntervalSeconds);
    keepAlive.Stamp(device.Session());
    device.Link().SetHeartbeat(EncodePacket(keepAlive), kKeepAliveIntervalSeconds, kSilenceLimitSeconds);
    device.MakeSecureKey();
    device.SetPeerAddress(device.Link().GetPeerIp());
}

void SendLogout(CDevice& device) {
    CReqLogout logout;
    logout.Stamp(device.Session());
    device.Link().Send(EncodePacket(logout));
}

}  // namespace VELKOR
