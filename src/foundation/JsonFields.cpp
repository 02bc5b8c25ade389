#include "foundation/JsonFields.h"

#include "foundation/NetTime.h"
#include "foundation/Text.h"

namespace VELKOR {

bool GetJsonString(JsonView value, std::span<char> out, bool convert) {
    std::fill(out.begin(), out.end(), '\0');
    if (!value.IsString()) return false;
    if (convert) {
        Utf8ToAnsi(value.AsText(), out);
    } else {
        CopyText(value.AsText(), out);
    }
    return true;
}

void GetJsonStringIfPresent(JsonView value, std::span<char> out) {
    if (!value.IsNull()) GetJsonString(value, out, true);
}

bool SetJsonString(Json::Value& value, const char* text, bool convert) {
    if (!text) return false;
    value = convert ? AnsiToUtf8String(text) : text;
    return true;
}

void Read(JsonView value, NetTime& field) { TextToNetTime(value.AsText().data(), field); }

void WriteText(Json::Value& value, std::string_view hostText) { value = AnsiToUtf8String(hostText); }

void WriteBytes(Json::Value& value, std::string_view bytes) { value = std::string(bytes); }

void Write(Json::Value& value, const NetTime& field) { value = NetTimeToText(field); }

}  // namespace VELKOR
