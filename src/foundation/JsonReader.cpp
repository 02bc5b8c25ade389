#include <algorithm>
#include <charconv>
#include <locale>
#include <memory>
#include <mutex>
#include <vector>

#include <json/reader.h>

#include "foundation/Json.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

// Deeper documents are refused, so that neither reading nor freeing one can exhaust a thread's stack.
constexpr int kMaxDepth = 256;

// Any exponent beyond this already overflows or underflows a double.
constexpr long long kMaxExponent = 1'000'000'000;

Json::CharReaderBuilder MakeBuilder() {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowTrailingCommas"] = false;
    builder["stackLimit"] = kMaxDepth;
    return builder;
}

// The length of the number at the start of `text` as the reader takes it: digits, then a fraction and an
// exponent, each of which may lack its digits. What follows is the next token, even a second ".".
size_t NumberLength(std::string_view text) {
    const auto digitsFrom = [text](size_t at) {
        return std::min(text.find_first_not_of(kDigits, at), text.size());
    };
    size_t end = digitsFrom(0);
    if (end < text.size() && text[end] == '.') end = digitsFrom(end + 1);
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        ++end;
        if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
        end = digitsFrom(end);
    }
    return end;
}

// Appends a number without its decimal point: "-1.25e3" as "-125e1". An exponent without digits stays as
// it is, so that the number fails to read as it would anywhere.
void AppendWithoutPoint(std::string_view number, std::string& out) {
    const size_t point = number.find('.');
    const size_t mark = std::min(number.find_first_of("eE"), number.size());
    if (point > mark) {
        out += number;
        return;
    }
    std::string_view exponentText = number.substr(std::min(mark + 1, number.size()));
    if (mark < number.size() && exponentText.find_first_of(kDigits) == exponentText.npos) {
        out.append(number.substr(0, point)).append(number.substr(point + 1));
        return;
    }
    if (exponentText.starts_with('+')) exponentText.remove_prefix(1);
    long long exponent = 0;
    const auto read =
        std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    if (read.ec == std::errc::result_out_of_range)
        exponent = exponentText.starts_with('-') ? -kMaxExponent : kMaxExponent;

    const std::string_view fraction = number.substr(point + 1, mark - point - 1);
    exponent = std::clamp(exponent, -kMaxExponent, kMaxExponent) - static_cast<long long>(fraction.size());
    out.append(number.substr(0, point)).append(fraction).append("e").append(std::to_string(exponent));
}

// JsonCpp reads reals through a stream in the host's global locale, where "." may mean something else.
// Written without a point, a number has the same value in every locale.
std::string WithoutDecimalPoints(std::string_view text) {
    std::string out;
    bool inString = false;
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (!inString && c >= '0' && c <= '9') {
            const std::string_view number = text.substr(at, NumberLength(text.substr(at)));
            AppendWithoutPoint(number, out);
            at += number.size();
            continue;
        }
        const size_t length = inString && c == '\\' ? 2 : 1;
        if (c == '"') inString = !inString;
        out += text.substr(at, length);
        at += length;
    }
    return out;
}

// Making a reader costs about as much as a short parse, so readers are reused. They are pooled rather than
// kept per thread: a thread-local reader would need a destructor at thread exit, and the loader keeps a
// library mapped while any thread owes it one, so a host could never unload the library.
class ReaderPool {
public:
    using Reader = std::unique_ptr<Json::CharReader>;

    Reader Take() {
        {
            std::scoped_lock lock(mutex_);
            if (!idle_.empty()) {
                Reader reader = std::move(idle_.back());
                idle_.pop_back();
                return reader;
            }
        }
        return Reader(builder_.newCharReader());
    }

    // Keeps no more than the threads that parse at once are likely to need.
    void Give(Reader reader) {
        std::scoped_lock lock(mutex_);
        if (idle_.size() < kMaxIdle) idle_.push_back(std::move(reader));
    }

private:
    static constexpr size_t kMaxIdle = 16;

    const Json::CharReaderBuilder builder_ = MakeBuilder();
    std::mutex mutex_;  // guards idle_
    std::vector<Reader> idle_;
};

}  // namespace

bool ParseJson(std::string_view text, Json::Value& root) {
    static ReaderPool readers;

    std::string rewritten;
    if (std::use_facet<std::numpunct<char>>(std::locale()).decimal_point() != '.') {
        text = rewritten = WithoutDecimalPoints(text);
    }
    if (text.empty()) return false;
    try {
        ReaderPool::Reader reader = readers.Take();
        const bool parsed = reader->parse(text.data(), text.data() + text.size(), &root, nullptr);
        readers.Give(std::move(reader));
        return parsed;
    } catch (const Json::Exception&) {
        return false;
    }
}

}  // namespace VELKOR
