// How the library reads and writes JSON. Documents are JsonCpp values, but JsonCpp's own accessors throw on
// a type that they do not expect, and a device may send any type anywhere: read through JsonView only.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <json/value.h>

namespace VELKOR {

// Reads a value that it does not own. Nothing fails: what is missing reads as null, and a value of another
// type reads as 0, false or the empty text, so `reply["params"]["list"][3].AsInt()` is always safe.
class JsonView {
public:
    class Iterator;

    JsonView() : value_(&Json::Value::nullSingleton()) {}
    JsonView(const Json::Value& value) : value_(&value) {}  // NOLINT(google-explicit-constructor)

    JsonView operator[](std::string_view key) const;
    JsonView operator[](int index) const;
    // Elements of an array, members of an object, 0 for anything else.
    int Size() const { return static_cast<int>(value_->size()); }
    // A member that is null counts as absent.
    bool Has(std::string_view key) const { return !(*this)[key].IsNull(); }

    // Walks the indices 0 to Size() - 1, which are all null unless this is an array.
    Iterator begin() const;
    Iterator end() const;

    Json::ValueType Type() const { return value_->type(); }
    bool IsNull() const { return Type() == Json::nullValue; }
    bool IsInt() const { return Type() == Json::intValue; }
    bool IsUInt() const { return Type() == Json::uintValue; }
    bool IsReal() const { return Type() == Json::realValue; }
    bool IsString() const { return Type() == Json::stringValue; }
    bool IsBool() const { return Type() == Json::booleanValue; }
    // Null passes for an empty array or object. Compare Type() to tell them apart.
    bool IsArray() const { return IsNull() || Type() == Json::arrayValue; }
    bool IsObject() const { return IsNull() || Type() == Json::objectValue; }

    // A wider integer gives its low 32 bits; a real is truncated, or 0 when it is out of range.
    int32_t AsInt() const;
    // As AsInt, but a negative number gives 0.
    uint32_t AsUInt() const;
    // 0 for a number that is out of range.
    int64_t AsInt64() const;
    uint64_t AsUInt64() const;
    double AsDouble() const;
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    // True for anything that is neither zero nor empty.
    bool AsBool() const;
    // A string up to its first NUL, or "true" or "false". The view is terminated and lives with the value.
    std::string_view AsText() const;
    std::string AsString() const { return std::string(AsText()); }
    // Null unless this is an array: walking an object would give one null per member.
    JsonView AsArray() const { return IsArray() ? *this : JsonView(); }
    // Null unless this is a string.
    const char* AsCString() const { return IsString() ? AsText().data() : nullptr; }

    const Json::Value& Value() const { return *value_; }

private:
    const Json::Value* value_;
};

class JsonView::Iterator {
public:
    Iterator(JsonView array, int index) : array_(array), index_(index) {}

    JsonView operator*() const { return array_[index_]; }
    Iterator& operator++() {
        ++index_;
        return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

private:
    JsonView array_;
    int index_;
};

inline JsonView::Iterator JsonView::begin() const { return {*this, 0}; }
inline JsonView::Iterator JsonView::end() const { return {*this, Size()}; }

// A real as the integer accessors read one: toward zero, and 0 when the real lies outside what T holds (NaN
// too), where a plain cast would be undefined.
template <std::integral T>
T Truncate(double real) {
    using Limits = std::numeric_limits<T>;
    // A 64-bit maximum rounds up to a power of two, which itself does not fit.
    constexpr auto kHighest = static_cast<double>(Limits::max());
    const bool belowHighest = sizeof(T) < sizeof(double) ? real <= kHighest : real < kHighest;
    return real >= static_cast<double>(Limits::min()) && belowHighest ? static_cast<T>(real) : 0;
}

// Writing access for a value of unknown type, which first becomes an empty object or array if it is not one.
// A value that is being built from scratch needs only JsonCpp's operator[].
Json::Value& Member(Json::Value& object, std::string_view key);
Json::Value& Element(Json::Value& array, Json::ArrayIndex index);

// True when `text` begins with a complete value; what follows that value is not examined.
[[nodiscard]] bool ParseJson(std::string_view text, Json::Value& root);

// The form in which devices get their JSON: one line, keys sorted, blanks around the punctuation, "\n" last.
std::string WriteJson(JsonView value);

// Indented, for people to read, as JsonCpp's styled writer indents it, but no more than its first `limit`
// characters: the indentation of a deep document takes hundreds of times the document's size.
std::string WriteStyledJson(JsonView value, size_t limit);

}  // namespace VELKOR
