#include "core/SealedExchange.h"

#include "core/Device.h"

namespace VELKOR {
namespace {

constexpr int kPublicKeyWaitMs = 3000;
constexpr size_t kMaxPublicKeyLength = 1023;

constexpr std::string_view kEncryptedMethodList[] = {
    "RecordUpdater.insert",   "RecordUpdater.update",  "RecordUpdater.insertEx",
    "RecordUpdater.updateEx", "RecordUpdater.get",     "RecordUpdater.getEx",
    "RecordUpdater.remove",   "RecordUpdater.clear",   "RecordFinder.startFind",
    "RecordFinder.doFind",    "RecordFinder.stopFind", "accessControlManager.setQRCodeDecodeInfo",
    "SmartLock.updateUser",
};

class CReqPublicKey : public DeviceRequest {
public:
    CReqPublicKey() : DeviceRequest("Security.getEncryptInfo", Json::nullValue) {}

    CipherCaps& Result() { return caps_; }

private:
    // A usable key is the only sign of success: "result" is not looked at.
    int OnReply(JsonView root) override {
        const JsonView params = root["params"];
        PublicKeyInfo info{.algorithm = params["asymmetric"].AsString(),
                           .publicKey = params["pub"].AsString()};
        // Cutting the text would give another key.
        if (info.publicKey.size() > kMaxPublicKeyLength) return VK_ERROR_FAILED;
        for (const JsonView name : params["cipher"]) {
            if (info.ciphers.size() < PublicKeyInfo::kMaxCiphers) info.ciphers.push_back(name.AsString());
        }
        const auto caps = CCipherCapsParser::ParsePublicKeyInfo(info);
        if (!caps) return VK_ERROR_FAILED;
        caps_ = *caps;
        return VK_OK;
    }

    CipherCaps caps_;
};

int GetEncryptInfo(CDevice& device, SecureTransmitInfo& info) {
    info = device.GetSecureKey();
    if (!info.modulus.empty()) return VK_OK;

    CipherCaps caps;
    if (const int error = Ask(device, CReqPublicKey(), caps, kPublicKeyWaitMs)) return error;
    info.modulus = caps.key.modulus;
    info.exponent = caps.key.exponent;
    info.cipherFlags = caps.ciphers;
    return VK_OK;
}

}  // namespace

bool IsEncryptedMethod(std::string_view method) {
    return std::ranges::find(kEncryptedMethodList, method) != std::end(kEncryptedMethodList);
}

std::optional<std::string> SealedExchange::EncryptRequest(CDevice& device, const RequestHead& head,
                                                          std::string_view json, Envelope envelope) {
    SecureTransmitInfo info;
    if (GetEncryptInfo(device, info) != VK_OK) return std::nullopt;

    cipher_.SetCipherFlags(info.cipherFlags);
    cipher_.SetKey(MakeAesKey(info.key, info.cipherFlags, device.Settings().secureKeyLength));
    // The salt holds the key, so it is good only while the host asks for the same length.
    if (info.saltKeyLength == cipher_.GetKey().size()) cipher_.SetSalt(info.salt);

    const auto parts = cipher_.EncryptAndWrap("[" + std::string(json) + "]", {info.modulus, info.exponent});
    if (!parts) return std::nullopt;
    info.salt = parts->salt;
    info.saltKeyLength = cipher_.GetKey().size();
    device.UpdateSecureKey(info);

    Json::Value root;
    if (envelope == Envelope::kBinarySec) {
        root["method"] = "system.binarySec";
        root["binFlag"] = 0;
    } else {
        root["method"] = std::string(kMultiSecMethod);
    }
    root["params"]["salt"] = parts->salt;
    root["params"]["cipher"] = parts->cipher;
    root["params"]["content"] = parts->content;
    root["session"] = head.session;
    root["id"] = head.id;
    return WriteJson(root);
}

int SealedExchange::DecryptReply(const Message& reply, IPDU& request) const {
    if (reply.Size() == 0) return VK_ERROR_FAILED;
    Json::Value envelope;
    if (!ParseJson(reply.json, envelope)) return VK_ERROR_BAD_SEALED_REPLY;

    // A device that could not open the request refuses it in the clear.
    const JsonView params = JsonView(envelope)["params"];
    if (params.IsNull()) return request.Decode(reply.json);

    // The opened document is gone before the request reads the reply, so that only one is alive at a time.
    std::string json;
    {
        const auto plain = cipher_.UnwrapAndDecrypt(params["content"].AsText());
        if (!plain) return VK_ERROR_DECRYPT;
        Json::Value replies;
        if (!ParseJson(std::string_view(*plain).substr(0, plain->find('\0')), replies))
            return VK_ERROR_FAILED;
        json = WriteJson(JsonView(replies)[0]);
    }
    return reply.tail.empty() ? request.Decode(json) : request.DecodeWithAttachment(json, reply.tail);
}

}  // namespace VELKOR
