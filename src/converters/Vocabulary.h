// The words that devices use for enumerated values in analytics and traffic records. Names compare in any
// case unless a function says "exactly".
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/Json.h"

namespace VELKOR {

inline constexpr int32_t kUnknownResolution = 255;

// "D1", "704x576", "1080P" and so on, in the codes 0 to 38.
int32_t ParseResolution(std::string_view name);

// "Appear" 1 to "Rename" 8; 0 for anything else.
int32_t ParseObjectAction(std::string_view name);

// The object's "DataType": 1 real time, 2 history, 0 for anything else.
void ParseDataType(JsonView object, uint32_t& type);

// A state 0 to 3, or -1 when the value does not hold one. The writer leaves the value alone for others.
void ParseFourState(JsonView value, int32_t& state);
void BuildFourState(Json::Value& value, int32_t state);

// Exactly; 0 for anything else.
int32_t ParseStorageFailure(std::string_view name);
int32_t ParseRaidFailure(std::string_view name);
uint8_t SafetyBeltFromText(std::string_view name);

// The classes of the rights that the texts name, each once: 1 system, 2 configuration, 3 storage, 4 events,
// 5 recording, 6 accounts, 7 logs, 8 playback, 9 remote devices. Reads as many texts as `classes` holds.
void ParseRightClasses(JsonView texts, std::span<int32_t> classes, int32_t& count);

// The value's word in its table; `number` is left alone for a word that is not there.
void ParsePlateColor(JsonView value, uint32_t& number);
void ParseVehicleCategory(JsonView value, uint32_t& number);
void ParseVehicleColor(JsonView value, uint32_t& number);
void ParsePlateType(JsonView value, uint32_t& number);

// Store 0 and then the number of the first name that the value's text matches: 1 "Close", 2 "Auto",
// 3 "Manual"; 1 "WithSafeBelt", 2 "WithoutSafeBelt"; 1 "Yes", 2 "No". The last tells whether one matched.
void ParseSwitchMode(JsonView value, uint8_t& mode);
void ParseSafetyBelt(JsonView value, uint8_t& belt);
bool ParseYesNo(JsonView value, int32_t& answer);

// 1 "HistoryDB", 2 "BlackListDB", 3 "WhiteListDB", 4 "AlarmDB", 5 "PasserbyDB". Both are false, and leave
// their output alone, for what is not in the table.
bool ParseFaceDbType(JsonView value, int32_t& type);
bool BuildFaceDbType(Json::Value& value, int32_t type);

}  // namespace VELKOR
