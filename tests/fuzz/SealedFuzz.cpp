// A sealed reply. The first byte picks the ciphers that the device offered. Then either the envelope as the
// device sends it (second byte 0), or a plain text that is sealed here under the exchange's own key, so that
// the text inside the envelope is reached too. The decoded reply goes to a request that reads any JSON.
#include <memory>

#include "IOCP/TPNetworkManager.h"
#include "core/Device.h"
#include "core/Net/TcpSocket.h"
#include "core/SealedExchange.h"
#include "foundation/crypto/CipherCaps.h"
#include "tests/fuzz/Common.h"

using namespace VELKOR;

namespace {

// Any odd number does for sealing a key that nobody opens.
constexpr const char* kModulus =
    "C3A5E6F1B2D48E9A7C1F3B5D7E9A2C4E6F8B1D3F5A7C9E2B4D6F8A1C3E5B7D9F"
    "1A3C5E7B9D2F4A6C8E1B3D5F7A9C2E4B6D8F1A3C5E7B9D2F4A6C8E1B3D5F7A9B";

struct Sealing {
    explicit Sealing(CipherFlags flags) {
        device->MakeSecureKey();
        SecureTransmitInfo info = device->GetSecureKey();
        info.modulus = kModulus;
        info.exponent = "010001";
        info.cipherFlags = flags;
        device->UpdateSecureKey(info);
        sealed = exchange
                     .EncryptRequest(*device, {.session = 1, .id = 2}, R"({"method":"fuzz.ask"})",
                                     Envelope::kMultiSec)
                     .has_value();
        cipher.SetMode(SelectAesMode(flags));
        cipher.SetKey(MakeAesKey(info.key, flags, settings.secureKeyLength));
    }

    NET_TOOL::TPNetworkManager manager;
    NetworkSettings settings;
    std::shared_ptr<CDevice> device =
        std::make_shared<CDevice>(LoginAccount{}, CTcpSocket::Create(manager, 1), settings);
    SealedExchange exchange;
    CAESEncryptDecrypt cipher;
    bool sealed = false;
};

Sealing& SealingFor(uint8_t choice) {
    static Sealing sealings[] = {Sealing(kCipherAes), Sealing(kCipherAes | kCipherRpac),
                                 Sealing(kCipherAes | kCipherRoae)};
    return sealings[choice % std::size(sealings)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Sealing& sealing = SealingFor(data[0]);
    if (!sealing.sealed) __builtin_trap();  // the harness itself is broken
    const auto [text, tail] = velkor_fuzz::SplitMessage({data + 2, size - 2});

    std::string envelope(text);
    if (data[1] != 0) {
        const auto ciphertext = sealing.cipher.Encrypt(text);
        const auto content = ciphertext ? CAESEncryptDecrypt::EncodeBase64(*ciphertext) : std::nullopt;
        if (!content) return 0;
        envelope = R"({"id":2,"result":true,"params":{"content":")" + *content + "\"}}";
    }
    JsonReqRes request("fuzz.ask");
    (void)sealing.exchange.DecryptReply({envelope, tail}, request);
    return 0;
}
