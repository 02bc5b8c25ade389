#include <utility>

#include <json/writer.h>

#include "foundation/Json.h"
#include "foundation/Text.h"
#include "platform/Locale.h"

namespace VELKOR {
namespace {

constexpr size_t kTypicalLength = 256;

void AppendQuoted(std::string_view text, std::string& out) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '/': out += "\\/"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    out += '"';
}

void Append(JsonView view, std::string& out) {
    const Json::Value& value = view.Value();
    const char* separator = "";
    switch (view.Type()) {
        case Json::nullValue: out += "null"; break;
        case Json::booleanValue: out += view.AsText(); break;
        case Json::intValue: out += std::to_string(value.asInt64()); break;
        case Json::uintValue: out += std::to_string(value.asUInt64()); break;
        case Json::realValue: out += Format("%#.16g", value.asDouble()); break;
        case Json::stringValue: AppendQuoted(view.AsText(), out); break;
        case Json::arrayValue:
            out += "[ ";
            for (const JsonView element : view) {
                out += std::exchange(separator, ", ");
                Append(element, out);
            }
            out += " ]";
            break;
        case Json::objectValue:
            out += "{ ";
            for (auto member = value.begin(); member != value.end(); ++member) {
                const char* nameEnd = nullptr;
                out += std::exchange(separator, ", ");
                AppendQuoted(member.memberName(&nameEnd), out);
                out += " : ";
                Append(*member, out);
            }
            out += " }";
            break;
    }
}

}  // namespace

std::string WriteJson(JsonView value) {
    std::string text;
    text.reserve(kTypicalLength);
    Append(value, text);
    text += '\n';
    return text;
}

// JsonCpp writes reals in the thread's locale, and puts right a decimal comma but no longer point.
std::string WriteStyledJson(JsonView value) {
    const platform::ClassicLocaleScope classic;
    return Json::StyledWriter().write(value.Value());
}

}  // namespace VELKOR
