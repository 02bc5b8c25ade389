// Helpers for writing down JSON documents and the records expected of them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "foundation/Json.h"

namespace velkor_test {

using testing::Each;
using testing::ElementsAre;

inline Json::Value Doc(std::string_view text) {
    Json::Value root;
    EXPECT_TRUE(VELKOR::ParseJson(text, root)) << text;
    return root;
}

inline Json::Value Repeated(const Json::Value& element, int count) {
    Json::Value array(Json::arrayValue);
    for (int i = 0; i < count; ++i) array.append(element);
    return array;
}

// A record of 32-bit numbers, as a list.
template <class Record>
auto Numbers(const Record& record) {
    constexpr size_t kBytes = sizeof(Record);
    return std::bit_cast<std::array<int32_t, kBytes / sizeof(int32_t)>>(record);
}

// Compares as a device would see it, to which signed and unsigned numbers look alike.
inline void ExpectJson(const Json::Value& actual, std::string_view expected) {
    EXPECT_EQ(VELKOR::WriteJson(actual), VELKOR::WriteJson(Doc(expected)));
}

// What write(value, arguments...) makes of a null value.
template <class Writer, class... Arguments>
Json::Value Built(Writer write, const Arguments&... arguments) {
    Json::Value value;
    write(value, arguments...);
    return value;
}

// What read(document, record) makes of a zeroed record.
template <class Record, class Result>
Record Parsed(Result (*read)(VELKOR::JsonView, Record&), std::string_view document) {
    Record record{};
    read(Doc(document), record);
    return record;
}

}  // namespace velkor_test
