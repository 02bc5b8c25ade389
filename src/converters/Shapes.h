// The small shapes of which device records are made: boxes, colours, points, images and ranges.
#pragma once

#include <cstdint>
#include <span>

#include "converters/Fields.h"

namespace VELKOR {

using FourNumbers = int32_t[4];  // a box: left, top, right, bottom
using Point16 = int16_t[2];      // x, y

// Both need an array of exactly four. The first clears the numbers when it has none; the second keeps them.
bool ParseFourNumbers(JsonView value, FourNumbers& numbers);
bool ParseRect(JsonView value, FourNumbers& numbers);
void BuildFourNumbers(Json::Value& value, const FourNumbers& numbers);

// Four bytes, element 0 lowest.
bool ParsePackedColor(JsonView value, uint32_t& color);
void BuildPackedColor(Json::Value& value, uint32_t color);

// Needs an array of exactly two, and keeps the point otherwise.
bool ParsePoint(JsonView value, Point16& point);
void BuildPoint(Json::Value& value, const Point16& point);

// One byte per colour that the object names, in the order Red, Yellow, Green, Cyan, Blue, Purple, Black,
// White, for as many colours as `levels` holds.
void ParseColorLevels(JsonView value, std::span<uint8_t> levels);

struct SceneImage {
    uint32_t offset;
    uint32_t length;
    uint16_t width;
    uint16_t height;
    char filePath[64];
    uint8_t isDetected;
};
static_assert(sizeof(SceneImage) == 80);

struct SceneImageEx {
    uint32_t offset;
    uint32_t length;
    uint32_t width;
    uint32_t height;
    int32_t isDetected;  // 0 or 1
    char filePath[256];
};
static_assert(sizeof(SceneImageEx) == 276);

struct ImageSize {
    uint32_t length;
    uint32_t width;
    uint32_t height;
    char filePath[260];
};
static_assert(sizeof(ImageSize) == 272);

struct ImageFile {
    uint32_t offset;
    uint32_t length;
    uint32_t width;
    uint32_t height;
    char filePath[260];
};
static_assert(sizeof(ImageFile) == 276);

struct ImageRegion {
    uint32_t offset;
    uint32_t length;
    uint32_t width;
    uint32_t height;
};

// The four numbers of any image record, each by a signed read when present.
template <class Image>
void ReadImageNumbersIfPresent(JsonView value, Image& image) {
    ReadSignedIfPresent(value["Offset"], image.offset);
    ReadSignedIfPresent(value["Length"], image.length);
    ReadSignedIfPresent(value["Width"], image.width);
    ReadSignedIfPresent(value["Height"], image.height);
}

// "IsDetected", only when it is a boolean.
template <class Image>
void ReadDetectedFlag(JsonView object, Image& image) {
    if (object["IsDetected"].IsBool()) image.isDetected = object["IsDetected"].AsBool() ? 1 : 0;
}

// These take only the members that are present, and "IsDetected" only as a boolean.
void ParseSceneImage(JsonView value, SceneImage& image);
void ParseSceneImageEx(JsonView value, SceneImageEx& image);
void ParseImageSize(JsonView value, ImageSize& image);
void ParseImage(JsonView value, ImageFile& image);
// These take every member, missing ones as 0 or the empty text; the first does nothing for null.
void ParseImageFile(JsonView value, ImageFile& image);
void ParseImageRegion(JsonView value, ImageRegion& region);

struct RangeRecord {
    float max;
    float min;
    int32_t hasStep;
    float step;
    int32_t hasDefault;
    float defaultValue;
    uint8_t reserved[16];
};
static_assert(sizeof(RangeRecord) == 40);

// "Max", "Min", and "Default" and "Step" where the record has them; whole numbers are cut toward zero.
void BuildRangeInt(const RangeRecord& range, Json::Value& value);
void BuildRangeReal(const RangeRecord& range, Json::Value& value);
// Clears the record first.
void ParseRange(JsonView value, RangeRecord& range);

struct RangeNP {
    int32_t maxN;
    int32_t maxP;
    int32_t min;
    int32_t step;
    uint8_t reserved[16];
};
static_assert(sizeof(RangeNP) == 32);

void ParseRangeNP(JsonView value, RangeNP& range);

}  // namespace VELKOR
