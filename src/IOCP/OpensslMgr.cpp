#include "IOCP/OpensslMgr.h"

#include <utility>

#include "foundation/Log.h"

namespace NET_TOOL {
namespace {

constexpr size_t kErrorTextSize = 512;

}  // namespace

OpensslMgr& OpensslMgr::GetInstance() {
    static OpensslMgr instance;
    return instance;
}

bool OpensslMgr::LoadLibraries(const char* cryptoPath, const char* sslPath, const char* trustFile) {
    if (!cryptoPath || !sslPath) {
        LOG_ERROR("pLibeayPath=%p or pSsleayPath=%p is null \n", static_cast<const void*>(cryptoPath),
                  static_cast<const void*>(sslPath));
        return false;
    }
    std::scoped_lock lock(mutex_);
    std::string cryptoReason;
    std::string sslReason;
    auto crypto = platform::Library::Load(cryptoPath, &cryptoReason);
    auto ssl = platform::Library::Load(sslPath, &sslReason);
    if (!crypto || !ssl) {
        LOG_ERROR("LoadLibrary err ,m_hcryptoModule = %p,m_hsslModule = %p,\n", crypto.Handle(),
                  ssl.Handle());
        for (const std::string* reason : {&cryptoReason, &sslReason}) {
            if (!reason->empty()) LOG_ERROR("%s", reason->c_str());
        }
        return false;
    }

    OpensslApi api;
#define BIND_CRYPTO(name) crypto.Bind(#name, api.name);
#define BIND_SSL(name) ssl.Bind(#name, api.name);
    VELKOR_CRYPTO_ENTRY_POINTS(BIND_CRYPTO)
    VELKOR_SSL_ENTRY_POINTS(BIND_SSL)
#undef BIND_CRYPTO
#undef BIND_SSL
    if (!api.OPENSSL_init_ssl || api.OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS, nullptr) != 1) {
        LOG_ERROR("Failed to initialise OpenSSL, m_hsslModule = %p: %s", ssl.Handle(),
                  api.OPENSSL_init_ssl ? "OPENSSL_init_ssl failed" : "no OPENSSL_init_ssl");
        return false;
    }

    trustFile_ = trustFile ? trustFile : "";
    api_ = api;
    ssl_ = std::move(ssl);
    crypto_ = std::move(crypto);
    return true;
}

bool OpensslMgr::UnloadLibraries() {
    std::scoped_lock lock(mutex_);
    api_ = {};
    ssl_.Free();
    crypto_.Free();
    return true;
}

std::string OpensslMgr::TrustFile() const {
    std::scoped_lock lock(mutex_);
    return trustFile_;
}

int OpensslMgr::GetError(const SSL* connection, int result) {
    const int error = Call(&OpensslApi::SSL_get_error, connection, result);
    while (const unsigned long reason = Call(&OpensslApi::ERR_get_error)) {
        char text[kErrorTextSize] = {};
        Call(&OpensslApi::ERR_error_string_n, reason, text, sizeof text);
        LOG_ERROR("TLS: %s", text);
    }
    return error;
}

}  // namespace NET_TOOL
