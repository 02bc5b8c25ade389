#pragma once

#include <mutex>
#include <string>
#include <type_traits>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include "platform/Library.h"

// The entry points that are bound, by library. OpenSSL's headers supply their types; nothing links against
// it.
// clang-format off
#define VELKOR_CRYPTO_ENTRY_POINTS(ENTRY)                                                                     \
    ENTRY(ERR_error_string) ENTRY(ERR_error_string_n) ENTRY(ERR_get_error) ENTRY(ERR_clear_error)             \
    ENTRY(X509_NAME_oneline) ENTRY(X509_get_subject_name) ENTRY(X509_get_issuer_name) ENTRY(X509_free)        \
    ENTRY(X509_VERIFY_PARAM_set1_host) ENTRY(X509_VERIFY_PARAM_set1_ip_asc)                                   \
    ENTRY(BIO_new) ENTRY(BIO_s_mem) ENTRY(BIO_free) ENTRY(BIO_read) ENTRY(BIO_write) ENTRY(BIO_ctrl)          \
    ENTRY(BIO_ctrl_pending) ENTRY(BIO_test_flags)

#define VELKOR_SSL_ENTRY_POINTS(ENTRY)                                                                        \
    ENTRY(OPENSSL_init_ssl) ENTRY(TLS_client_method) ENTRY(SSL_CTX_new) ENTRY(SSL_CTX_free)                   \
    ENTRY(SSL_CTX_set_verify) ENTRY(SSL_CTX_load_verify_file) ENTRY(SSL_CTX_set_default_verify_paths)         \
    ENTRY(SSL_new) ENTRY(SSL_free) ENTRY(SSL_set_fd) ENTRY(SSL_set_bio) ENTRY(SSL_set_connect_state)          \
    ENTRY(SSL_get0_param) ENTRY(SSL_get1_session) ENTRY(SSL_set_session) ENTRY(SSL_SESSION_free)              \
    ENTRY(SSL_connect) ENTRY(SSL_is_init_finished) ENTRY(SSL_state_string_long) ENTRY(SSL_get_error)          \
    ENTRY(SSL_get1_peer_certificate) ENTRY(SSL_write) ENTRY(SSL_read) ENTRY(SSL_peek) ENTRY(SSL_pending)      \
    ENTRY(SSL_shutdown)
// clang-format on

namespace NET_TOOL {

struct OpensslApi {
// The argument names a member and a function; it cannot be parenthesised.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define VELKOR_DECLARE_ENTRY(name) decltype(&::name) name = nullptr;
    VELKOR_CRYPTO_ENTRY_POINTS(VELKOR_DECLARE_ENTRY)
    VELKOR_SSL_ENTRY_POINTS(VELKOR_DECLARE_ENTRY)
#undef VELKOR_DECLARE_ENTRY
};

// OpenSSL 3, loaded at run time so that hosts without TLS need not have it. Safe on any thread.
class OpensslMgr {
public:
    static OpensslMgr& GetInstance();

    // Certificates are checked against those in `trustFile`, or against the system's store when it is null.
    // On failure what was loaded before stays.
    [[nodiscard]] bool LoadLibraries(const char* cryptoPath, const char* sslPath,
                                     const char* trustFile = nullptr);

    // Every call fails from then on, so connections in TLS mode are closed first. OpenSSL's own state is left
    // alone, as the host may be using it too, and needs no clean-up: so this always succeeds.
    bool UnloadLibraries();

    std::string TrustFile() const;

    // Calls an entry point, one call at a time in the process: Call(&OpensslApi::SSL_read, ssl, buffer,
    // size). Nothing is called when the entry point is not bound or the handle, its first argument, is null.
    // The answer is then -1 for a signed result, else 0 or null; a function without a result answers whether
    // it was called.
    template <typename Result, typename... Parameters>
    auto Call(Result (*OpensslApi::*entry)(Parameters...), std::type_identity_t<Parameters>... arguments) {
        std::scoped_lock lock(mutex_);
        const bool callable = api_.*entry && !LacksHandle(arguments...);
        if constexpr (std::is_void_v<Result>) {
            if (callable) (api_.*entry)(arguments...);
            return callable;
        } else if constexpr (std::is_signed_v<Result>) {
            return callable ? (api_.*entry)(arguments...) : Result{-1};
        } else {
            return callable ? (api_.*entry)(arguments...) : Result{};
        }
    }

    // The TLS error code of a call that answered `result`, or -1. Logs and empties this thread's error queue.
    int GetError(const SSL* connection, int result);

private:
    static bool LacksHandle() { return false; }
    template <typename First, typename... Rest>
    static bool LacksHandle(First first, Rest...) {
        if constexpr (std::is_pointer_v<First>) return first == nullptr;
        return false;
    }

    mutable std::mutex mutex_;  // guards all below, and every call into the libraries
    platform::Library crypto_;
    platform::Library ssl_;
    OpensslApi api_;
    std::string trustFile_;
};

}  // namespace NET_TOOL
