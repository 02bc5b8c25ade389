// The vocabularies of the older protocol texts. Names compare in any case.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace VELKOR::legacy {

// The comments give the result for what the table does not hold.
int32_t ChannelStatusToCode(std::string_view name);                  // -1
int32_t ChannelStateToCode(std::string_view name);                   // 12
int32_t ResolutionNameToNumber(std::string_view name);               // 255
std::string_view ResolutionNumberToName(int32_t number);             // "Original"
int32_t UnitNameToCode(std::string_view name);                       // -1
int32_t StorageTypeToCode(std::string_view name);                    // 0; goes by how the name begins
int32_t RemoteProtocolToCode(std::string_view name);                 // 0
std::optional<std::string_view> RemoteProtocolToName(int32_t code);  // nothing
int32_t TourModeToCode(std::string_view name);                       // 2
int32_t StreamTypeToIndex(std::string_view name);                    // 0
std::string_view StreamTypeName(int32_t index);                      // ""
int32_t GpsAlarmPointToAlarmType(int32_t point);                     // -1
int32_t EventInfoSize(int32_t eventType);  // 0; the bytes of the host's record for that event

}  // namespace VELKOR::legacy
