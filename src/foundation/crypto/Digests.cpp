#include "foundation/crypto/Digests.h"

// The devices' password schemes are built on MD5.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1

#include <fstream>

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/md5.h>

#include "foundation/Bytes.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

constexpr size_t kFileBlockSize = 4096;
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

CMd5::Digest Md5Of(std::string_view bytes) {
    CMd5 md5;
    md5.Update(bytes);
    return md5.GetDigest();
}

std::string_view LeadingBase64(std::string_view text) {
    return text.substr(0, text.find_first_not_of(kBase64Alphabet));
}

template <class Coder, class... Options>
std::string Code(std::string_view input, Options... options) {
    std::string output;
    Coder coder(new CryptoPP::StringSink(output), options...);  // the coder owns the sink
    coder.PutMessageEnd(AsBytes(input).data(), input.size());
    return output;
}

}  // namespace

struct CMd5::Hash : CryptoPP::Weak::MD5 {};

CMd5::CMd5() : hash_(std::make_unique<Hash>()) {}

CMd5::~CMd5() = default;

void CMd5::Reset() {
    hash_->Restart();
    finished_.reset();
}

void CMd5::Update(std::string_view bytes) {
    if (bytes.empty()) return;
    finished_.reset();
    hash_->Update(AsBytes(bytes).data(), bytes.size());
}

CMd5::Digest CMd5::GetDigest() {
    if (!finished_) hash_->Final(finished_.emplace().data());  // which also restarts the hash
    return *finished_;
}

std::string CMd5::GetHexDigest() { return ToHex(GetDigest(), HexCase::kLower); }

std::string Md5HexUpper(std::string_view bytes) { return ToHex(Md5Of(bytes), HexCase::kUpper); }

std::string Md5HexLower(std::string_view bytes) { return ToHex(Md5Of(bytes), HexCase::kLower); }

std::optional<std::string> Md5FileHexUpper(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    CMd5 md5;
    for (char block[kFileBlockSize]; file;) {
        file.read(block, sizeof block);
        md5.Update({block, static_cast<size_t>(file.gcount())});
    }
    if (!file.eof()) return std::nullopt;
    return ToHex(md5.GetDigest(), HexCase::kUpper);
}

std::string Base64Encode(std::string_view bytes) {
    return Code<CryptoPP::Base64Encoder>(bytes, /*insertLineBreaks=*/false);
}

std::string Base64Decode(std::string_view text) { return Base64DecodeSkippingNoise(LeadingBase64(text)); }

std::string Base64DecodeSkippingNoise(std::string_view text) { return Code<CryptoPP::Base64Decoder>(text); }

size_t Base64DecodeLength(std::string_view text) { return (LeadingBase64(text).size() + 3) / 4 * 3 + 1; }

}  // namespace VELKOR
