#include "foundation/Json.h"

#include <limits>

namespace VELKOR {

JsonView JsonView::operator[](std::string_view key) const {
    if (Type() != Json::objectValue) return {};
    const Json::Value* member = value_->find(key.data(), key.data() + key.size());
    return member ? JsonView(*member) : JsonView();
}

JsonView JsonView::operator[](int index) const {
    if (Type() != Json::arrayValue || index < 0) return {};
    return (*value_)[index];
}

int32_t JsonView::AsInt() const {
    constexpr uint64_t kHighest = std::numeric_limits<int32_t>::max();
    if (IsReal()) return Truncate<int32_t>(value_->asDouble());
    if (IsUInt() && value_->asUInt64() >= kHighest) return 0;
    return static_cast<int32_t>(AsInt64());
}

uint32_t JsonView::AsUInt() const {
    return IsReal() ? Truncate<uint32_t>(value_->asDouble()) : static_cast<uint32_t>(AsUInt64());
}

int64_t JsonView::AsInt64() const {
    switch (Type()) {
        case Json::intValue:
        case Json::booleanValue: return value_->asInt64();
        case Json::uintValue: return value_->isInt64() ? value_->asInt64() : 0;
        case Json::realValue: return Truncate<int64_t>(value_->asDouble());
        default: return 0;
    }
}

uint64_t JsonView::AsUInt64() const {
    switch (Type()) {
        case Json::uintValue:
        case Json::booleanValue: return value_->asUInt64();
        case Json::intValue: return value_->isUInt64() ? value_->asUInt64() : 0;
        case Json::realValue: return Truncate<uint64_t>(value_->asDouble());
        default: return 0;
    }
}

double JsonView::AsDouble() const { return value_->isNumeric() || IsBool() ? value_->asDouble() : 0.0; }

bool JsonView::AsBool() const {
    if (IsString()) return !AsText().empty();
    return Size() > 0 || AsDouble() != 0.0;
}

std::string_view JsonView::AsText() const {
    if (IsBool()) return value_->asBool() ? "true" : "false";
    const char* text = IsString() ? value_->asCString() : nullptr;
    return text ? text : "";
}

Json::Value& Member(Json::Value& object, std::string_view key) {
    if (object.type() != Json::objectValue) object = Json::objectValue;
    return object[std::string(key)];
}

Json::Value& Element(Json::Value& array, Json::ArrayIndex index) {
    if (array.type() != Json::arrayValue) array = Json::arrayValue;
    return array[index];
}

}  // namespace VELKOR
