#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IOCP/OpensslMgr.h"
#include "foundation/Bytes.h"

namespace NET_TOOL {

// The TLS state of one client connection. It works on two memory buffers and never sees the socket: records
// from the peer go in through Feed, records for the peer come out of TakeRecords. Has no lock of its own.
class OpensslData {
public:
    // Null, with the reason logged, on failure. The peer's certificate must be for `host`, a name or an
    // address.
    static std::shared_ptr<OpensslData> Create(const std::string& host);

    OpensslData() = default;
    OpensslData(const OpensslData&) = delete;
    OpensslData& operator=(const OpensslData&) = delete;
    ~OpensslData();

    bool IsConnected() const { return connected_; }

    // 0 the records from the peer, 1 those for it; null for any other index. The connection owns both.
    BIO* Bio(int index) const { return index == 0 ? incoming_ : index == 1 ? outgoing_ : nullptr; }

    [[nodiscard]] bool Feed(VELKOR::Bytes records);

    // Moves the handshake on and answers the next plaintext, valid until the next Read; empty when more
    // records are needed. Nothing when the connection has failed or was ended by the peer.
    std::optional<VELKOR::Bytes> Read();

    [[nodiscard]] bool Write(VELKOR::Bytes plaintext);

    // Nothing on failure.
    std::optional<std::vector<uint8_t>> TakeRecords();

private:
    bool CreateContext();
    bool CreateConnection();
    bool ExpectPeer(const std::string& host);

    OpensslMgr& ssl_ = OpensslMgr::GetInstance();
    SSL_CTX* context_ = nullptr;
    SSL* connection_ = nullptr;
    BIO* incoming_ = nullptr;  // both belong to connection_
    BIO* outgoing_ = nullptr;
    bool connected_ = false;
    std::array<uint8_t, SSL3_RT_MAX_PLAIN_LENGTH> plaintext_;  // one record's
};

}  // namespace NET_TOOL
