/*
 * Parses, writes and compares JSON for the device and the tests. JsonText joins the three: its
 * constructor parses text, its comparisons go through SameJson and its printing through
 * ToJsonText.
 */
#include "support/device/JsonText.h"

#include <algorithm>
#include <clocale>
#include <memory>
#include <stdexcept>

namespace velkor_test {

std::optional<Json::Value> TryParseJsonText(std::string_view text) {
    static const auto kBuilder = [] {
        Json::CharReaderBuilder builder;
        Json::CharReaderBuilder::strictMode(&builder.settings_);
        // Strict mode alone takes only an object or an array at the root; this also admits a bare
        // number, text or boolean.
        builder["strictRoot"] = false;
        return builder;
    }();
    const std::unique_ptr<Json::CharReader> reader(kBuilder.newCharReader());
    Json::Value value;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, nullptr)) return std::nullopt;
    return value;
}

std::string ToJsonText(const Json::Value& value) {
    static const auto kBuilder = [] {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        builder["emitUTF8"] = true;
        return builder;
    }();
    // JsonCpp writes reals in the thread's locale and mends only a decimal comma: in a host's locale of a
    // longer decimal point, the device would send reals that no reader takes.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // Changes the locale of the calling thread alone, and the earlier one is put back after
    // writing.
    const locale_t before = uselocale(classic);
    std::string text = Json::writeString(kBuilder, value);
    uselocale(before);
    return text;
}

bool SameJson(const Json::Value& left, const Json::Value& right) {
    // Swapping the sides leaves one mixed case to handle below.
    if (left.type() == Json::uintValue && right.type() == Json::intValue) return SameJson(right, left);
    if (left.type() == Json::intValue && right.type() == Json::uintValue) {
        // A negative number fails isUInt64, so -1 does not equal 18446744073709551615.
        return left.isUInt64() && left.asUInt64() == right.asUInt64();
    }
    // An integer and a real differ even at the same value, 1 against 1.0. Equal sizes also let the
    // object comparison look up only the left side's keys: with as many members on the right, none
    // can be extra.
    if (left.type() != right.type() || left.size() != right.size()) return false;
    if (!left.isArray() && !left.isObject()) return left == right;
    return left.isArray() ? std::equal(left.begin(), left.end(), right.begin(), right.end(), SameJson)
                          : std::ranges::all_of(left.getMemberNames(), [&](const std::string& key) {
                                return right.isMember(key) && SameJson(left[key], right[key]);
                            });
}

JsonText::JsonText(std::string_view text) {
    auto value = TryParseJsonText(text);
    if (!value) throw std::invalid_argument("not JSON: " + std::string(text));
    swap(*value);
}

}  // namespace velkor_test
