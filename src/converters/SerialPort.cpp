/*
 * Translates a serial port's settings between the device's four-element array and four table
 * indexes. Both directions use the same tables, so an index written by one is read back by the
 * other.
 */
#include "converters/SerialPort.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace VELKOR {
namespace {

// Indexes into these tables are what hosts keep, so the order must not change: 9600 is 5 and 8
// data bits is 3.
constexpr int32_t kBaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int32_t kDataBits[] = {5, 6, 7, 8};
constexpr std::string_view kParities[] = {"None", "Odd", "Even", "Mark", "Space"};
constexpr std::string_view kStopBits[] = {"1", "1.5", "2"};

// The position of `value` in `table`, or 0.
template <class Item, size_t N>
uint8_t IndexIn(const Item (&table)[N], const Item& value) {
    const auto* found = std::find(std::begin(table), std::end(table), value);
    return found == std::end(table) ? 0 : static_cast<uint8_t>(found - std::begin(table));
}

template <class Item, size_t N>
void WriteListed(Json::Value& value, Json::ArrayIndex position, const Item (&table)[N], uint8_t index) {
    // data() yields the whole name because the entries are string literals, which end in a zero.
    if (index < N) Element(value, position) = Json::Value(table[index].data());
}

// Chosen over the template above for the number tables, whose items have no data().
template <size_t N>
void WriteListed(Json::Value& value, Json::ArrayIndex position, const int32_t (&table)[N], uint8_t index) {
    if (index < N) Element(value, position) = table[index];
}

}  // namespace

void BuildSerialAttributes(const SerialAttributes& attributes, Json::Value& value) {
    WriteListed(value, 0, kBaudRates, attributes.baudRate);
    WriteListed(value, 1, kDataBits, attributes.dataBits);
    WriteListed(value, 2, kParities, attributes.parity);
    WriteListed(value, 3, kStopBits, attributes.stopBits);
}

bool ParseSerialAttributes(JsonView value, SerialAttributes& attributes) {
    attributes = {};
    if (value.Type() != Json::arrayValue || value.Size() < 4) return false;
    // Index 0 is also a real setting: an unlisted rate such as 14400 reads as 300.
    attributes.baudRate = IndexIn(kBaudRates, value[0].AsInt());
    attributes.dataBits = IndexIn(kDataBits, value[1].AsInt());
    attributes.parity = IndexIn(kParities, value[2].AsText());
    attributes.stopBits = IndexIn(kStopBits, value[3].AsText());
    return true;
}

}  // namespace VELKOR
