/*
 * Converts the small shapes that other records are built from: rectangles, points, packed colours,
 * image descriptions and value ranges. The image readers differ mainly in how they treat missing
 * members, and the range readers clear their record first, so pick a function by that behaviour as
 * well as by its record type.
 */
#include "converters/Shapes.h"

#include <string_view>

#include "converters/Fields.h"
#include "foundation/Bytes.h"

namespace VELKOR {
namespace {

// The position of a key is the position of its level in the caller's span.
constexpr std::string_view kColorLevelKeys[] = {"Red",  "Yellow", "Green", "Cyan",
                                                "Blue", "Purple", "Black", "White"};

// Any record that begins with the four numbers of an image region.
template <class Image>
void ReadRegion(JsonView value, Image& image) {
    Read(value["Offset"], image.offset);
    Read(value["Length"], image.length);
    Read(value["Width"], image.width);
    Read(value["Height"], image.height);
}

template <class Range>
void BuildRange(const RangeRecord& range, Json::Value& value) {
    const auto number = [](float field) {
        // Range picks the JSON number type: a field of 2.7 is written as 2 for int, while for
        // double it is widened without a change of value.
        if constexpr (std::same_as<Range, int>) {
            return Json::Value(Truncate<int32_t>(field));
        } else {
            return Json::Value(double{field});
        }
    };
    value["Max"] = number(range.max);
    value["Min"] = number(range.min);
    if (range.hasDefault) value["Default"] = number(range.defaultValue);
    if (range.hasStep) value["Step"] = number(range.step);
}

}  // namespace

bool ParseFourNumbers(JsonView value, FourNumbers& numbers) {
    // Zeroed first so that a refused value does not leave earlier numbers behind. ParseRect skips
    // this step.
    std::fill(std::begin(numbers), std::end(numbers), 0);
    return ParseRect(value, numbers);
}

bool ParseRect(JsonView value, FourNumbers& numbers) { return ReadExactly(value, numbers); }

void BuildFourNumbers(Json::Value& value, const FourNumbers& numbers) { WriteArray(value, numbers); }

bool ParsePackedColor(JsonView value, uint32_t& color) {
    uint8_t bytes[4];
    // The exact size matters because bytes starts uninitialised and all four are combined below.
    // On failure the colour is untouched.
    if (!IsRealArray(value) || value.Size() != 4) return false;
    ReadArray(value, bytes, ReadSigned<uint8_t>);
    // The first element becomes the lowest byte: [1, 2, 3, 4] gives 0x04030201.
    color = LoadLittleEndian<uint32_t>(bytes);
    return true;
}

void BuildPackedColor(Json::Value& value, uint32_t color) {
    // The shift binds tighter than the mask, so element i is byte i counted from the lowest, the
    // reverse of ParsePackedColor.
    for (Json::ArrayIndex i = 0; i < 4; ++i) Element(value, i) = color >> (8 * i) & 0xFF;
}

bool ParsePoint(JsonView value, Point16& point) { return ReadExactly(value, point); }

void BuildPoint(Json::Value& value, const Point16& point) {
    // Replaces whatever the value held, so no older content remains beside the point.
    value = Json::Value(Json::arrayValue);
    WriteArray(value, point);
}

void ParseColorLevels(JsonView value, std::span<uint8_t> levels) {
    if (value.IsNull()) return;
    // The shorter of the two lengths decides: a span of three receives Red, Yellow and Green, and
    // levels beyond the eighth are not touched.
    for (size_t k = 0; k < std::min(levels.size(), std::size(kColorLevelKeys)); ++k)
        ReadSignedIfPresent(value[kColorLevelKeys[k]], levels[k]);
}

void ParseSceneImage(JsonView value, SceneImage& image) {
    ReadImageNumbersIfPresent(value, image);
    GetJsonStringIfPresent(value["FilePath"], image.filePath);
    ReadDetectedFlag(value, image);
}

void ParseSceneImageEx(JsonView value, SceneImageEx& image) {
    ReadImageNumbersIfPresent(value, image);
    GetJsonStringIfPresent(value["FilePath"], image.filePath);
    ReadDetectedFlag(value, image);
}

void ParseImageSize(JsonView value, ImageSize& image) {
    ReadIfPresent(value["Length"], image.length);
    ReadIfPresent(value["Width"], image.width);
    ReadIfPresent(value["Height"], image.height);
    GetJsonStringIfPresent(value["FilePath"], image.filePath);
}

// Takes each member only when it is present, so a partial object keeps the other fields.
// ParseImageFile reads the same members into the same record type without that test.
void ParseImage(JsonView value, ImageFile& image) {
    if (value.IsNull()) return;
    ReadIfPresent(value["Offset"], image.offset);
    ReadIfPresent(value["Length"], image.length);
    ReadIfPresent(value["Width"], image.width);
    ReadIfPresent(value["Height"], image.height);
    GetJsonStringIfPresent(value["FilePath"], image.filePath);
}

void ParseImageFile(JsonView value, ImageFile& image) {
    if (value.IsNull()) return;
    ReadRegion(value, image);
    Read(value["FilePath"], image.filePath);
}

void ParseImageRegion(JsonView value, ImageRegion& region) { ReadRegion(value, region); }

void BuildRangeInt(const RangeRecord& range, Json::Value& value) { BuildRange<int>(range, value); }

void BuildRangeReal(const RangeRecord& range, Json::Value& value) { BuildRange<double>(range, value); }

void ParseRange(JsonView value, RangeRecord& range) {
    range = {};
    Read(value["Max"], range.max);
    Read(value["Min"], range.min);
    // Kept apart from the value, so that a default of 0 can be told from none; BuildRange writes
    // Default and Step only when their flags are set.
    range.hasDefault = value.Has("Default");
    ReadIfPresent(value["Default"], range.defaultValue);
    range.hasStep = value.Has("Step");
    ReadIfPresent(value["Step"], range.step);
}

void ParseRangeNP(JsonView value, RangeNP& range) {
    // Clears values left from an earlier range before the four members are read.
    range = {};
    Read(value["MaxN"], range.maxN);
    Read(value["MaxP"], range.maxP);
    Read(value["Min"], range.min);
    Read(value["Step"], range.step);
}

}  // namespace VELKOR
