#include <utility>
#include <vector>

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

// JsonCpp's styled writer, laid out as it lays a document out (and so to be kept in step with it), but
// stopping at a limit: each line is indented by its depth, so that a deeply nested document of a few hundred
// bytes takes hundreds of kilobytes of text, while its reader keeps only the start. Values without members
// are written by JsonCpp itself.
class StyledText {
public:
    explicit StyledText(size_t limit) : limit_(limit) {}

    std::string Write(const Json::Value& root) {
        WriteValue(root);
        if (!Full()) text_ += '\n';
        if (Full()) text_.resize(limit_);
        return std::move(text_);
    }

private:
    static constexpr size_t kIndent = 3;
    static constexpr size_t kRightMargin = 74;

    bool Full() const { return text_.size() >= limit_; }

    void WriteValue(const Json::Value& value) {
        if (value.type() == Json::arrayValue) return WriteArray(value);
        if (value.type() != Json::objectValue || value.empty()) return Push(Scalar(value));
        WriteWithIndent("{");
        Indent();
        for (auto member = value.begin(); member != value.end(); ++member) {
            if (member != value.begin()) text_ += ',';
            if (Full()) return;
            WriteWithIndent(Json::valueToQuotedString(member.name().c_str()));
            text_ += " : ";
            WriteValue(*member);
        }
        Unindent();
        WriteWithIndent("}");
    }

    void WriteArray(const Json::Value& array) {
        const Json::ArrayIndex size = array.size();
        if (size == 0) return Push("[]");
        if (!IsMultiLine(array)) {
            text_ += "[ ";
            for (Json::ArrayIndex index = 0; index < size; ++index) {
                if (index > 0) text_ += ", ";
                text_ += children_[index];
            }
            text_ += " ]";
            return;
        }
        WriteWithIndent("[");
        Indent();
        // Only the texts of an array without members in its elements are written ahead.
        const std::vector<std::string> written = std::exchange(children_, {});
        for (Json::ArrayIndex index = 0; index < size; ++index) {
            if (index > 0) text_ += ',';
            if (Full()) return;
            if (!written.empty()) {
                WriteWithIndent(written[index]);
            } else {
                WriteIndent();
                WriteValue(array[index]);
            }
        }
        Unindent();
        WriteWithIndent("]");
    }

    // An array goes on one line when it is short, its elements have no members, and they fit within the
    // margin; the texts of such elements are then in children_.
    bool IsMultiLine(const Json::Value& array) {
        const Json::ArrayIndex size = array.size();
        children_.clear();
        if (size_t{size} * 3 >= kRightMargin) return true;
        for (const Json::Value& element : array) {
            if ((element.isArray() || element.isObject()) && !element.empty()) return true;
        }
        size_t length = 4 + (size - 1) * 2;  // "[ ", ", " between the elements, " ]"
        addChildren_ = true;
        for (const Json::Value& element : array) {
            WriteValue(element);
            length += children_.back().size();
        }
        addChildren_ = false;
        return length >= kRightMargin;
    }

    std::string Scalar(const Json::Value& value) {
        std::string text = scalars_.write(value);
        text.pop_back();  // its line feed
        return text;
    }

    void Push(std::string value) {
        if (addChildren_) {
            children_.push_back(std::move(value));
        } else {
            text_ += value;
        }
    }

    void WriteIndent() {
        if (!text_.empty()) {
            if (text_.back() == ' ') return;
            if (text_.back() != '\n') text_ += '\n';
        }
        text_ += indentation_;
    }

    void WriteWithIndent(std::string_view value) {
        WriteIndent();
        text_ += value;
    }

    void Indent() { indentation_.append(kIndent, ' '); }
    void Unindent() { indentation_.resize(indentation_.size() - kIndent); }

    const size_t limit_;
    Json::StyledWriter scalars_;
    std::string text_;
    std::string indentation_;
    bool addChildren_ = false;
    std::vector<std::string> children_;
};

}  // namespace

std::string WriteJson(JsonView value) {
    std::string text;
    text.reserve(kTypicalLength);
    Append(value, text);
    text += '\n';
    return text;
}

// JsonCpp writes reals in the thread's locale, and puts right a decimal comma but no longer point.
std::string WriteStyledJson(JsonView value, size_t limit) {
    const platform::ClassicLocaleScope classic;
    return StyledText(limit).Write(value.Value());
}

}  // namespace VELKOR
