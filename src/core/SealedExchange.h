// Secure transmission: a request travels AES-encrypted inside an envelope request, and so does its reply. The
// AES key goes along, encrypted under the device's RSA key, as the envelope's "salt".
#pragma once

#include "core/Operate.h"
#include "core/Transaction.h"
#include "foundation/crypto/AESEncryptDecrypt.h"

namespace VELKOR {

// A device that lists this method offers sealing.
inline constexpr std::string_view kMultiSecMethod = "system.multiSec";

// Whether the method's requests or replies carry card numbers, passwords or keys.
bool IsEncryptedMethod(std::string_view method);

// The cipher state that one request shares with its reply.
class SealedExchange {
public:
    // The envelope for the encoded request. The first of a session fetches the device's public key.
    std::optional<std::string> EncryptRequest(CDevice& device, const RequestHead& head, std::string_view json,
                                              Envelope envelope);

    // Opens the reply and has `request` decode it.
    int DecryptReply(const Message& reply, IPDU& request) const;

private:
    CAESEncryptDecrypt cipher_;
};

}  // namespace VELKOR
