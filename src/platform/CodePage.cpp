#include "platform/CodePage.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstdint>

namespace platform {
namespace {

constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kAscii = "ANSI_X3.4-1968";

const char* HostCodePage() {
    const char* name = nl_langinfo(CODESET);
    return std::string_view(name) == kAscii ? kUtf8 : name;
}

class Converter {
public:
    Converter(const char* from, const char* to) : handle_(iconv_open(to, from)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (IsOpen()) iconv_close(handle_);
    }

    // Moves both views past what it converts. True when it stopped at a character that it cannot convert.
    bool ConvertUntilStuck(std::string_view& text, std::span<char>& out) {
        if (!IsOpen()) return CopyAscii(text, out);

        char* from = const_cast<char*>(text.data());
        char* to = out.data();
        size_t textLeft = text.size();
        size_t outLeft = out.size();
        const bool stuck = iconv(handle_, &from, &textLeft, &to, &outLeft) == SIZE_MAX && errno != E2BIG;
        // Some character sets hold a letter back in case an accent follows.
        iconv(handle_, nullptr, nullptr, &to, &outLeft);
        text = {from, textLeft};
        out = {to, outLeft};
        return stuck;
    }

private:
    bool IsOpen() const { return reinterpret_cast<intptr_t>(handle_) != -1; }

    // All that is known of a character set for which the system has no converter.
    static bool CopyAscii(std::string_view& text, std::span<char>& out) {
        for (; !text.empty() && !out.empty(); text.remove_prefix(1), out = out.subspan(1)) {
            if (text.front() & 0x80) return true;
            out.front() = text.front();
        }
        return false;
    }

    iconv_t handle_;
};

}  // namespace

bool HostCodePageIsUtf8() { return std::string_view(HostCodePage()) == kUtf8; }

size_t Recode(Recoding direction, std::string_view text, std::span<char> out) {
    const bool fromUtf8 = direction == Recoding::kUtf8ToHost;
    return Recode(fromUtf8 ? kUtf8 : HostCodePage(), fromUtf8 ? HostCodePage() : kUtf8, text, out);
}

size_t Recode(const char* from, const char* to, std::string_view text, std::span<char> out) {
    const bool fromUtf8 = std::string_view(from) == kUtf8;
    Converter converter(from, to);

    std::span<char> room = out;
    while (!text.empty() && !room.empty() && converter.ConvertUntilStuck(text, room) && !room.empty()) {
        room.front() = '?';
        room = room.subspan(1);
        // One mark stands for all the bytes of a UTF-8 character.
        do {
            text.remove_prefix(text.empty() ? 0 : 1);
        } while (fromUtf8 && !text.empty() && (text.front() & 0xC0) == 0x80);
    }
    return out.size() - room.size();
}

}  // namespace platform
