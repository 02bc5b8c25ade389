// One object that a video-analytics device tracks, in the three layouts that hosts know.
#pragma once

#include <cstdint>

#include <velkor/times.h>

#include "converters/Fields.h"
#include "converters/Shapes.h"

namespace VELKOR {

// The file offsets lie at 4-byte boundaries in every layout.
typedef int64_t Int64At4 __attribute__((aligned(4)));

inline constexpr int kMaxContourPoints = 16;

struct AnalyticsImage {
    uint32_t offset;
    uint32_t length;
    uint16_t width;
    uint16_t height;
    OwnedText filePath;
    uint8_t reserved1[3];
    uint8_t qualityScore;  // only in AnalyticsObjectEx
    uint8_t reserved2[8];
};
static_assert(sizeof(AnalyticsImage) == ByPointerWidth(28, 40));

struct AnalyticsStamps {
    DateTimeFieldsMs current;
    DateTimeFieldsMs start;
    DateTimeFieldsMs end;
};

struct AnalyticsTrack {
    FourNumbers originalBoundingBox;
    FourNumbers signBoundingBox;
    uint32_t currentSequence;
    uint32_t beginSequence;
    uint32_t endSequence;
    Int64At4 beginFileOffset;
    Int64At4 endFileOffset;
    uint8_t colorSimilar[8];
    uint8_t upperBodyColorSimilar[8];
    uint8_t lowerBodyColorSimilar[8];
    int32_t relativeId;
    char subText[20];
};

struct AnalyticsObject {
    int32_t objectId;
    char objectType[128];
    int32_t confidence;
    int32_t action;  // as ParseObjectAction gives it
    FourNumbers boundingBox;
    Point16 center;
    int32_t contourCount;
    Point16 contour[kMaxContourPoints];
    uint32_t mainColor;  // element 0 of the device's array in the top byte
    char text[128];
    char category[62];
    uint16_t carLogoIndex;
    uint16_t subBrand;
    uint8_t reserved1;
    uint8_t imagePresent;
    AnalyticsImage image;
    uint8_t shotFrame;
    uint8_t mainColorValid;
    uint8_t reserved2;
    uint8_t timeType;  // 0 absolute, 1 relative
    AnalyticsStamps stamps;
    AnalyticsTrack track;
    uint16_t brandYear;
    uint8_t reserved3[2];
};
static_assert(sizeof(AnalyticsObject) == ByPointerWidth(680, 696));

struct AnalyticsObjectEx {
    uint32_t dwSize;
    int32_t objectId;
    char objectType[128];
    int32_t confidence;
    int32_t action;
    FourNumbers boundingBox;
    Point16 center;
    int32_t contourCount;
    Point16 contour[kMaxContourPoints];
    uint32_t mainColor;
    char text[128];
    char category[64];
    uint8_t reserved1[3];
    uint8_t imagePresent;
    AnalyticsImage image;
    uint8_t shotFrame;
    uint8_t mainColorValid;
    uint8_t lowerBodyColorValid;
    uint8_t timeType;
    AnalyticsStamps stamps;
    AnalyticsTrack track;
    int32_t stature;
    int32_t direction;  // 1 left to right, 2 right to left
    uint32_t lowerBodyColor;
};
static_assert(sizeof(AnalyticsObjectEx) == ByPointerWidth(692, 704));

struct AnalyticsObjectEx2 {
    AnalyticsObjectEx object;  // whose dwSize is that of the whole
    int32_t speed;
    int32_t size;
    int32_t directionValid;
    Point16 directionStart;
    Point16 directionEnd;
    uint8_t reserved[2048];
};
static_assert(sizeof(AnalyticsObjectEx2) == ByPointerWidth(2760, 2776));

// Each clears the record first. The first two answer -1 for a null record and 0 otherwise; the third 0 and
// 1.
int ParseAnalyticsObject(JsonView object, AnalyticsObject* record);
int ParseAnalyticsObjectEx(JsonView object, AnalyticsObjectEx* record);
int ParseAnalyticsObjectEx2(JsonView object, AnalyticsObjectEx2* record);

}  // namespace VELKOR
