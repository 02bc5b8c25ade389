// Vocabularies: the words that a device uses for the numbers that the host sees.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "foundation/Json.h"
#include "foundation/Text.h"

namespace VELKOR {

struct NamedValue {
    std::string_view name;
    int32_t value;
};

// A table that is read in both directions; the first row that matches wins.
//
//     constexpr NameTable kDoorStates({{"Open", VK_DOOR_OPEN}, {"Close", VK_DOOR_CLOSED}});
template <size_t N>
class NameTable {
public:
    constexpr explicit NameTable(const NamedValue (&rows)[N]) : rows_(std::to_array(rows)) {}

    constexpr std::optional<int32_t> Find(std::string_view name) const {
        for (const NamedValue& row : rows_) {
            if (row.name == name) return row.value;
        }
        return std::nullopt;
    }

    std::optional<int32_t> FindIgnoringCase(std::string_view name) const {
        for (const NamedValue& row : rows_) {
            if (EqualsIgnoreCase(row.name, name)) return row.value;
        }
        return std::nullopt;
    }

    constexpr int32_t ValueOf(std::string_view name, int32_t otherwise = 0) const {
        return Find(name).value_or(otherwise);
    }
    int32_t FromJson(JsonView name, int32_t otherwise = 0) const { return ValueOf(name.AsText(), otherwise); }

    constexpr std::string_view NameOf(int32_t value, std::string_view otherwise = "") const {
        for (const NamedValue& row : rows_) {
            if (row.value == value) return row.name;
        }
        return otherwise;
    }
    Json::Value ToJson(int32_t value, std::string_view otherwise = "") const {
        return std::string(NameOf(value, otherwise));
    }

    constexpr auto begin() const { return rows_.begin(); }
    constexpr auto end() const { return rows_.end(); }

private:
    std::array<NamedValue, N> rows_;
};

// A vocabulary whose numbers are the positions of its words is just an array of them.
using NameList = std::span<const std::string_view>;

enum class RowZero {
    kIsAValue,
    kMeansNone,  // row 0 stands for a value that the device did not name
};

inline NameList::iterator FindName(NameList names, std::string_view name) {
    return std::find(names.begin(), names.end(), name);
}

// An unknown word gives 0 when row 0 means none, and otherwise the number of rows.
inline int32_t EnumFromJson(JsonView name, NameList names, RowZero rowZero = RowZero::kMeansNone) {
    const auto row = FindName(names, name.AsText());
    if (row == names.end() && rowZero == RowZero::kMeansNone) return 0;
    return static_cast<int32_t>(row - names.begin());
}

// The empty text for an index that stands for no word.
inline std::string EnumToName(int32_t index, NameList names, RowZero rowZero = RowZero::kMeansNone) {
    const int32_t first = rowZero == RowZero::kMeansNone ? 1 : 0;
    return index >= first && index < std::ssize(names) ? std::string(names[index]) : std::string();
}

}  // namespace VELKOR
