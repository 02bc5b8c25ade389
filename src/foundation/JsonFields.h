// Moves single fields between JSON and the host's structures. The field's type chooses the conversion and
// gives the bound. Device texts are UTF-8 and host texts are in the host's code page: Read and Write convert,
// ReadBytes and WriteBytes do not.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <velkor/base.h>

#include "foundation/Json.h"

namespace VELKOR {

// The text in a host's field, which need not be terminated.
template <size_t N>
constexpr std::string_view FieldText(const char (&field)[N]) {
    return {field, static_cast<size_t>(std::find(field, field + N, '\0') - field)};
}

// The text behind a host's pointer; null counts as empty.
constexpr std::string_view TextOrEmpty(const char* text) { return text ? text : ""; }

// A host's count, cut to what its array holds.
template <class T, size_t N>
constexpr std::span<T> FirstOf(T (&array)[N], int64_t count) {
    return {array, static_cast<size_t>(std::clamp<int64_t>(count, 0, N))};
}

// Zeroes `out`, then copies as much of a string as leaves room for the terminator. False for other types.
bool GetJsonString(JsonView value, std::span<char> out, bool convert);
// Leaves `out` alone when the value is null.
void GetJsonStringIfPresent(JsonView value, std::span<char> out);
// False, with the value unchanged, for a null text.
bool SetJsonString(Json::Value& value, const char* text, bool convert);
inline bool SetJsonAnsiString(Json::Value& value, const char* text) {
    return SetJsonString(value, text, true);
}

// Reading. A missing or wrongly typed value gives 0 or the empty text.

template <std::integral T>
void Read(JsonView value, T& field) {
    if constexpr (std::same_as<T, bool>) {
        field = value.AsBool();
    } else if constexpr (std::signed_integral<T>) {
        field = static_cast<T>(sizeof(T) > sizeof(int32_t) ? value.AsInt64() : value.AsInt());
    } else {
        field = static_cast<T>(sizeof(T) > sizeof(uint32_t) ? value.AsUInt64() : value.AsUInt());
    }
}

template <std::floating_point T>
void Read(JsonView value, T& field) {
    field = static_cast<T>(value.AsDouble());
}

template <size_t N>
void Read(JsonView value, char (&field)[N]) {
    GetJsonString(value, field, true);
}

// From "2022-07-13 08:09:10". Fields that the text lacks keep their values.
void Read(JsonView value, NetTime& field);

inline void ReadBytes(JsonView value, std::span<char> field) { GetJsonString(value, field, false); }

// For a VK_BOOL, which Read cannot tell from a number.
template <std::integral T>
void ReadFlag(JsonView value, T& field) {
    field = value.AsBool() ? 1 : 0;
}

// Leaves the field alone when the value is null.
template <class T>
void ReadIfPresent(JsonView value, T& field) {
    if (!value.IsNull()) Read(value, field);
}

// Reads as many elements as the array has and `out` holds, each with read(element, item). Returns how many.
// Anything but an array has none: the members of an object would each read as a null element.
template <class Items, class Reader>
int32_t ReadArray(JsonView array, Items&& out, Reader read) {
    array = array.AsArray();
    const auto count = static_cast<int32_t>(std::min<size_t>(array.Size(), std::size(out)));
    for (int32_t i = 0; i < count; ++i) read(array[i], out[i]);
    return count;
}

template <class Items>
int32_t ReadArray(JsonView array, Items&& out) {
    return ReadArray(array, out, [](JsonView element, auto& item) { Read(element, item); });
}

// Writing. Numbers need no helper: assign them, and assign `flag != 0` for a VK_BOOL.

void WriteText(Json::Value& value, std::string_view hostText);
void WriteBytes(Json::Value& value, std::string_view bytes);

template <size_t N>
void Write(Json::Value& value, const char (&field)[N]) {
    WriteText(value, FieldText(field));
}

template <size_t N>
void WriteBytes(Json::Value& value, const char (&field)[N]) {
    WriteBytes(value, FieldText(field));
}

template <class T>
requires std::is_arithmetic_v<T>
void Write(Json::Value& value, T field) { value = field; }

// As "2022-7-13 8:9:10".
void Write(Json::Value& value, const NetTime& field);

// Writes one element per item, each with write(element, item). Without items `array` is left as it is.
template <class Items, class Writer>
void WriteArray(Json::Value& array, const Items& items, Writer write) {
    Json::ArrayIndex index = 0;
    for (const auto& item : items) write(Element(array, index++), item);
}

template <class Items>
void WriteArray(Json::Value& array, const Items& items) {
    WriteArray(array, items, [](Json::Value& element, const auto& item) { Write(element, item); });
}

}  // namespace VELKOR
