// The objects that video-analytics devices detect (people, vehicles, animals, fire, packages), in the shapes
// that hosts know.
#pragma once

#include <cstdint>

#include <velkor/times.h>

#include "converters/Shapes.h"

namespace VELKOR {

struct ScoredObject {
    int32_t objectId;
    char objectType[128];
    FourNumbers boundingBox;
    Point16 center;
    int32_t sequence;
    int32_t score;
    uint8_t reserved[512];
};
static_assert(sizeof(ScoredObject) == 672);

struct RelatedObject {
    uint32_t objectId;
    uint32_t relativeId;
    char objectType[128];
    FourNumbers boundingBox;
    FourNumbers originalBoundingBox;
};

struct DetectedImage {
    int32_t offset;
    int32_t length;
    int32_t width;
    int32_t height;
    char filePath[260];
};

struct DetectedObject {
    uint32_t objectId;
    uint32_t typeIndex;
    char typeName[32];
    uint32_t confidence;
    int32_t action;  // 1 appear, 2 move, 3 stay, 4 remove, 5 disappear, 6 split, 7 merge, 8 rename
    FourNumbers boundingBox;
    FourNumbers originalBoundingBox;
    Point16 center;
    int32_t mainColorValid;
    uint8_t mainColor[4];
    DetectedImage image;
    DateTimeFieldsMs currentTimeStamp;  // UTC
};
static_assert(sizeof(DetectedObject) == 404);

struct AnimalObject {
    uint32_t objectId;
    int32_t category;  // 1 pig, 2 cat, 3 dog, 4 bird
    FourNumbers boundingBox;
    uint32_t objectWeight;
    ImageFile imageData;
    uint8_t reserved[508];
    uint32_t motionStatus;
    uint32_t inoutRegion;
    uint32_t resultType;
};
static_assert(sizeof(AnimalObject) == 824);

struct SimpleObject {
    uint32_t objectId;
    int32_t objectType;  // in the table of object types, "Unknown" first
    FourNumbers boundingBox;
    Point16 center;
};
static_assert(sizeof(SimpleObject) == 28);

// Clears the record first and takes only what is present. 0 for a null record, else 1.
int ParseScoredObject(JsonView object, ScoredObject* record);
// These take every member, missing ones as 0 or the empty text; boxes and points need their exact sizes.
// The first does nothing for null; the second answers 0 for a null record and 1 otherwise; the others 1.
void ParseRelatedObject(JsonView object, RelatedObject& record);
int ParseDetectedObject(JsonView object, DetectedObject* record);
int ParseAnimalObject(JsonView object, AnimalObject& record);
int ParseSimpleObject(JsonView object, SimpleObject& record);

}  // namespace VELKOR
