#include "foundation/legacy/Utils.h"

#include <algorithm>
#include <bit>

#include "foundation/Log.h"
#include "foundation/Names.h"
#include "foundation/Text.h"
#include "foundation/crypto/Digests.h"

namespace VELKOR::legacy {
namespace {

constexpr size_t kNowhere = std::string_view::npos;
constexpr size_t kLeadByteSearchLength = 8;

bool IsUsableBuffer(Bytes buffer) {
    if (!buffer.data()) {
        LOG_ERROR("szInBuf is NULL.");
    } else if (buffer.empty()) {
        LOG_ERROR("nBufLen is invalid, nBufLen = %d.", 0);
    }
    return !buffer.empty();
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), ToLowerAscii);
    return lower;
}

}  // namespace

void PutUint32(uint32_t value, std::span<uint8_t, 4> bytes, bool littleEndian) {
    littleEndian ? StoreLittleEndian(bytes.data(), value) : StoreBigEndian(bytes.data(), value);
}

void PutUint16(uint16_t value, std::span<uint8_t, 2> bytes, bool littleEndian) {
    littleEndian ? StoreLittleEndian(bytes.data(), value) : StoreBigEndian(bytes.data(), value);
}

uint32_t GetUint32(std::span<const uint8_t, 4> bytes, bool littleEndian) {
    return littleEndian ? LoadLittleEndian<uint32_t>(bytes.data()) : LoadBigEndian<uint32_t>(bytes.data());
}

uint16_t GetUint16(std::span<const uint8_t, 2> bytes, bool littleEndian) {
    return littleEndian ? LoadLittleEndian<uint16_t>(bytes.data()) : LoadBigEndian<uint16_t>(bytes.data());
}

void CopyBytes(std::span<uint8_t> out, Bytes bytes) {
    std::copy_n(bytes.begin(), std::min(bytes.size(), out.size()), out.begin());
}

void AppendHex(Bytes bytes, std::string& text) { text += ToHex(bytes, HexCase::kLower); }

int TrimIncompleteUtf8(std::string& text) {
    for (size_t following = 0; following < std::min(text.size(), kLeadByteSearchLength); ++following) {
        const size_t at = text.size() - 1 - following;
        // 0 for ASCII and 1 for a continuation; a lead byte gives the length of its character.
        const auto announced = static_cast<size_t>(std::countl_one(static_cast<uint8_t>(text[at])));
        if (announced == 1) continue;
        if (announced > following + 1) text.resize(at);
        return static_cast<int>(following);
    }
    return 0;
}

int AnsiTextToUtf8(std::string_view text, std::span<char> out) {
    std::string terminated(out.size() + 1, '\0');
    const int length = AnsiToUtf8(text, terminated);
    std::copy_n(terminated.begin(), length, out.begin());
    return length;
}

size_t LastOccurrence(std::string_view text, std::string_view pattern) {
    return pattern.empty() ? kNowhere : text.rfind(pattern);
}

size_t FindSiblingLibraryName(std::string_view path) {
    constexpr std::string_view kName = "qzvelkor.dll";
    return path.size() > kName.size() ? path.find(kName) : kNowhere;
}

size_t ExtractBetween(std::string_view text, std::string_view opening, std::string_view closing,
                      std::span<char> out) {
    const auto between = TextBetween(text, opening, closing);
    const bool fits = between && between->size() < out.size();
    CopyText(fits ? *between : "", out);
    return fits ? static_cast<size_t>(between->data() - text.data()) : kNowhere;
}

bool IsSuccessText(std::string_view text) { return EqualsIgnoreCase(text, "Successed"); }

bool HasPrefix(std::string_view text, std::string_view prefix, bool caseSensitive) {
    return !prefix.empty() && (caseSensitive ? text.starts_with(prefix) : StartsWithIgnoreCase(text, prefix));
}

int ComparePrefix(std::string_view a, std::string_view b, size_t count) {
    return LowerCase(a.substr(0, count)).compare(LowerCase(b.substr(0, count)));
}

bool AllSet(std::span<const int32_t, 6> flags) { return std::ranges::count(flags, 0) == 0; }

std::optional<size_t> GetJsonBase64Data(JsonView value, std::span<uint8_t> out) {
    if (!IsUsableBuffer(out)) return std::nullopt;
    if (!value.IsString()) {
        LOG_ERROR("pfaceData is NULL.");
        return std::nullopt;
    }
    const std::string bytes = Base64Decode(value.AsText());
    if (bytes.size() > out.size()) {
        LOG_ERROR("Real length is greater than ,nRealLen:%zu, nBufLen:%zu", bytes.size(), out.size());
        return std::nullopt;
    }
    CopyBytes(out, AsBytes(bytes));
    return bytes.size();
}

bool SetJsonBase64Data(Json::Value& value, Bytes bytes) {
    if (!IsUsableBuffer(bytes)) return false;
    value = Base64Encode(AsText(bytes));
    return true;
}

std::string NormaliseJsonText(std::string_view text) {
    Json::Value root;
    if (!ParseJson(text, root)) return {};
    const JsonView document(root);
    return WriteJson(document.Type() == Json::arrayValue ? document[0] : document);
}

}  // namespace VELKOR::legacy
