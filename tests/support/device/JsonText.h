#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include <json/json.h>

namespace velkor_test {

// Strict: nothing but one JSON value, without comments or repeated keys.
std::optional<Json::Value> TryParseJsonText(std::string_view text);

// Without blanks; bytes outside ASCII are written as they are.
std::string ToJsonText(const Json::Value& value);

// Equality that sees no difference between a signed and an unsigned integer of one value.
bool SameJson(const Json::Value& left, const Json::Value& right);

// A JSON value that may be given as text. Text that does not parse throws std::invalid_argument.
//
//   EXPECT_EQ(device.Last("a.b").params, R"({"channel": 1})"_json);
class JsonText : public Json::Value {
public:
    JsonText() = default;
    JsonText(Json::Value value) : Json::Value(std::move(value)) {}
    JsonText(std::string_view text);
    JsonText(const char* text) : JsonText(std::string_view(text)) {}
    JsonText(const std::string& text) : JsonText(std::string_view(text)) {}

    friend bool operator==(const JsonText& left, const JsonText& right) { return SameJson(left, right); }
    friend bool operator==(const Json::Value& left, const JsonText& right) { return SameJson(left, right); }
    friend bool operator==(const JsonText& left, const Json::Value& right) { return SameJson(left, right); }
    friend void PrintTo(const JsonText& value, std::ostream* out) { *out << ToJsonText(value); }
};

inline JsonText operator""_json(const char* text, size_t length) { return std::string_view(text, length); }

}  // namespace velkor_test

namespace Json {

// Without this a failed expectation prints a value as a container, and leaves out keys and scalars.
inline void PrintTo(const Value& value, std::ostream* out) { *out << velkor_test::ToJsonText(value); }

}  // namespace Json
