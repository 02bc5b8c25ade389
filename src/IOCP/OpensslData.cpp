#include "IOCP/OpensslData.h"

#include <new>
#include <utility>

#include "IOCP/IPAddress.h"
#include "foundation/Log.h"

namespace NET_TOOL {
namespace {

using Api = OpensslApi;

bool Check(bool succeeded, const char* failure) {
    if (!succeeded) LOG_ERROR("%s", failure);
    return succeeded;
}

}  // namespace

std::shared_ptr<OpensslData> OpensslData::Create(const std::string& host) {
    auto state = std::make_shared<OpensslData>();
    const bool made = state->CreateContext() && state->CreateConnection() &&
                      Check(state->ExpectPeer(host), "TLS: the device's name cannot be checked");
    return made ? state : nullptr;
}

OpensslData::~OpensslData() {
    ssl_.Call(&Api::SSL_free, connection_);
    ssl_.Call(&Api::SSL_CTX_free, context_);
    // The queue is the thread's, and the host may use OpenSSL on it.
    ssl_.Call(&Api::ERR_clear_error);
}

bool OpensslData::CreateContext() {
    context_ = ssl_.Call(&Api::SSL_CTX_new, ssl_.Call(&Api::TLS_client_method));
    if (!Check(context_ != nullptr, "SSL_CTX_new return NULL")) return false;

    const std::string trustFile = ssl_.TrustFile();
    const int trusted = trustFile.empty()
                            ? ssl_.Call(&Api::SSL_CTX_set_default_verify_paths, context_)
                            : ssl_.Call(&Api::SSL_CTX_load_verify_file, context_, trustFile.c_str());
    return Check(trusted == 1, "TLS: the trusted certificates cannot be read") &&
           Check(ssl_.Call(&Api::SSL_CTX_set_verify, context_, SSL_VERIFY_PEER, nullptr),
                 "SSL_CTX_set_verify error");
}

bool OpensslData::CreateConnection() {
    connection_ = ssl_.Call(&Api::SSL_new, context_);
    if (!Check(connection_ != nullptr, "SSL_new return NULL")) return false;

    incoming_ = ssl_.Call(&Api::BIO_new, ssl_.Call(&Api::BIO_s_mem));
    outgoing_ = ssl_.Call(&Api::BIO_new, ssl_.Call(&Api::BIO_s_mem));
    const bool attached =
        Check(incoming_ != nullptr, "BIO_new RECV return NULL") &&
        Check(outgoing_ != nullptr, "BIO_new SEND return NULL") &&
        Check(ssl_.Call(&Api::SSL_set_bio, connection_, incoming_, outgoing_), "SSL_set_bio err");
    if (!attached) {
        ssl_.Call(&Api::BIO_free, incoming_);
        ssl_.Call(&Api::BIO_free, outgoing_);
        return false;
    }
    return Check(ssl_.Call(&Api::SSL_set_connect_state, connection_), "SSL_set_connect_state err");
}

bool OpensslData::ExpectPeer(const std::string& host) {
    if (host.empty()) return false;  // to OpenSSL, no name means any name
    X509_VERIFY_PARAM* checks = ssl_.Call(&Api::SSL_get0_param, connection_);
    if (IPAddress address; IPAddress::tryParseLiteral(host, 0, address)) {
        return ssl_.Call(&Api::X509_VERIFY_PARAM_set1_ip_asc, checks, address.GetHostText().c_str()) == 1;
    }
    return ssl_.Call(&Api::X509_VERIFY_PARAM_set1_host, checks, host.c_str(), host.size()) == 1;
}

bool OpensslData::Feed(VELKOR::Bytes records) {
    const int size = static_cast<int>(records.size());
    return ssl_.Call(&Api::BIO_write, incoming_, records.data(), size) == size;
}

std::optional<VELKOR::Bytes> OpensslData::Read() {
    ssl_.Call(&Api::ERR_clear_error);  // what the host left on this thread would pass for our failure
    const int size =
        ssl_.Call(&Api::SSL_read, connection_, plaintext_.data(), static_cast<int>(plaintext_.size()));
    if (size <= 0 && ssl_.GetError(connection_, size) != SSL_ERROR_WANT_READ) return std::nullopt;
    connected_ = connected_ || ssl_.Call(&Api::SSL_is_init_finished, connection_) == 1;
    return VELKOR::Bytes(plaintext_).first(size > 0 ? static_cast<size_t>(size) : 0);
}

bool OpensslData::Write(VELKOR::Bytes plaintext) {
    if (!std::in_range<int>(plaintext.size())) return false;
    ssl_.Call(&Api::ERR_clear_error);
    const int size = static_cast<int>(plaintext.size());
    const int written = ssl_.Call(&Api::SSL_write, connection_, plaintext.data(), size);
    if (written == size) return true;
    const int error = ssl_.GetError(connection_, written);
    LOG_ERROR("SSL_write err = %d;", error);
    return false;
}

std::optional<std::vector<uint8_t>> OpensslData::TakeRecords() {
    std::vector<uint8_t> records;
    try {
        records.resize(ssl_.Call(&Api::BIO_ctrl_pending, outgoing_));
    } catch (const std::bad_alloc&) {
        LOG_ERROR("NEW char failed");
        return std::nullopt;
    }
    const int size = static_cast<int>(records.size());
    if (size != 0 && ssl_.Call(&Api::BIO_read, outgoing_, records.data(), size) != size) return std::nullopt;
    return records;
}

}  // namespace NET_TOOL
