// A serial port's settings, which devices write as [baud rate, data bits, parity, stop bits], such as
// [9600, 8, "None", "1"], and hosts keep as four indexes into fixed tables.
#pragma once

#include <cstdint>

#include "foundation/Json.h"

namespace VELKOR {

struct SerialAttributes {
    uint8_t dataBits;  // 5, 6, 7, 8
    uint8_t stopBits;  // "1", "1.5", "2"
    uint8_t parity;    // "None", "Odd", "Even", "Mark", "Space"
    uint8_t baudRate;  // 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200
};
static_assert(sizeof(SerialAttributes) == 4);

// Writes only the elements whose index lies in its table, each at its own position.
void BuildSerialAttributes(const SerialAttributes& attributes, Json::Value& value);

// False for anything but an array of at least four. A setting that is not in its table reads as index 0, and
// so do all four on failure.
bool ParseSerialAttributes(JsonView value, SerialAttributes& attributes);

}  // namespace VELKOR
