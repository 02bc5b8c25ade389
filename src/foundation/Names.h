// The vocabularies that several families of requests share. Names compare exactly unless a function says
// otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <velkor/config.h>

#include "foundation/Json.h"

namespace VELKOR {

// What is not known counts as "PCM", 0.
int32_t AudioFormatFromName(std::string_view name);
std::string_view AudioFormatToName(int32_t format);

// What is not known counts as "Main", 0.
int32_t StreamNameToType(std::string_view name);
std::string_view StreamTypeToName(int32_t type);

// In any case. What is not known gives 0, or the empty text; so does a class that is only ever read.
int32_t DeviceClassFromName(std::string_view name);
std::string_view DeviceClassToName(int32_t deviceClass);

// How an attached device is reached. What is not known gives 0 ("Local"), or the empty text.
int32_t ProtocolTypeFromName(std::string_view name);
std::string_view ProtocolTypeToName(int32_t type);

// "Standard" and "High". What is not known gives -1, or the empty text.
int32_t LevelFromName(std::string_view name);
std::string_view LevelToName(int32_t level);

// The sensor of an alarm zone, in any case; -1 when it is not known.
int32_t ParseSensorType(std::string_view name);

// From the "options" array of the reply to a configuration.
ConfigOptionFlags ConfigOptionsToFlags(JsonView options);

// What lies between the first `opening` and the next `closing`, as a view into `text`.
std::optional<std::string_view> TextBetween(std::string_view text, std::string_view opening,
                                            std::string_view closing);

// The top-level "object" of a JSON text, or 0.
uint32_t ObjectIdFromJsonText(std::string_view text);

}  // namespace VELKOR
