// What the converters of this folder share, beyond foundation/JsonFields.h.
//
// A reader (Parse...) fills a record from a device's JSON and absorbs whatever is missing or wrongly typed.
// It clears the record first only where it says so. A writer (Build...) sets a JSON value from a record. A
// member is "present" when it exists and is not null. Members named `reserved` keep a record at its
// established size.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>

#include "foundation/JsonFields.h"
#include "foundation/Text.h"

namespace VELKOR {

// For pinning the size of a record that holds pointers.
constexpr size_t ByPointerWidth(size_t on32Bits, size_t on64Bits) {
    return sizeof(void*) == sizeof(uint32_t) ? on32Bits : on64Bits;
}

// A terminated text that its record owns. It takes one pointer's room.
using OwnedText = std::unique_ptr<char[]>;

// The value's text in the host's code page; null when there is no memory for it.
inline OwnedText CopyOwnedText(JsonView value) {
    const size_t size = value.AsText().size() + 1;
    OwnedText text(new (std::nothrow) char[size]);
    if (text) GetJsonString(value, {text.get(), size}, true);
    return text;
}

// True also for a member whose value is null, which Has does not count.
inline bool HasMember(JsonView object, const char* key) {
    return object.Type() == Json::objectValue && object.Value().isMember(key);
}

// JsonView::IsArray lets null pass; this does not.
inline bool IsRealArray(JsonView value) { return value.Type() == Json::arrayValue; }

// The device's text cut to the field before it is converted, as devices that fill a field to its end expect.
template <size_t N>
void ReadCutTextIfPresent(JsonView value, char (&field)[N]) {
    if (!value.IsNull()) Utf8ToAnsi(value.AsText().substr(0, N), field);
}

// The number when it lies in [minimum, maximum], else 0.
inline int32_t InRangeOrZero(int32_t number, int32_t minimum, int32_t maximum) {
    return number >= minimum && number <= maximum ? number : 0;
}

// For an unsigned field that keeps the low bits of a negative number, which Read would make 0.
template <std::integral T>
void ReadSigned(JsonView value, T& field) {
    field = static_cast<T>(value.AsInt());
}

template <std::integral T>
void ReadSignedIfPresent(JsonView value, T& field) {
    if (!value.IsNull()) ReadSigned(value, field);
}

// A state that devices count from 0 is stored plus one, which leaves 0 for "not given".
inline int32_t PlusOne(int32_t state) { return static_cast<int32_t>(int64_t{state} + 1); }
inline int32_t MinusOne(int32_t state) { return static_cast<int32_t>(int64_t{state} - 1); }
inline int32_t OptionalState(JsonView value) { return value.IsNull() ? 0 : PlusOne(value.AsInt()); }

// Fills all of `out` from an array of exactly its size. Anything else gives false and leaves `out` alone.
template <class Items>
bool ReadExactly(JsonView array, Items& out) {
    if (!IsRealArray(array) || array.Size() != std::ssize(out)) return false;
    ReadArray(array, out);
    return true;
}

// Fills all of `out` from the head of a value with enough elements; false, with `out` left alone, otherwise.
template <class Items>
bool ReadAtLeast(JsonView array, Items& out) {
    if (!IsRealArray(array) || array.Size() < std::ssize(out)) return false;
    ReadArray(array, out);
    return true;
}

// Fills all of `out`, with zeros where elements are missing, unless the value is null.
template <class Items>
void ReadPadded(JsonView array, Items& out) {
    if (array.IsNull()) return;
    for (int i = 0; i < std::ssize(out); ++i) Read(array[i], out[i]);
}

}  // namespace VELKOR
