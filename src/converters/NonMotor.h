// A non-motor vehicle (bicycle, tricycle, motorcycle and their kinds) with its riders.
#pragma once

#include <cstdint>

#include "converters/FaceAttributes.h"
#include "converters/Shapes.h"

namespace VELKOR {

inline constexpr int kMaxRiders = 16;

struct NonMotorRider {
    int32_t featureValid;
    int32_t sex;  // 1 male, 2 female
    int32_t age;
    int32_t helmet;
    int32_t call;
    int32_t bag;
    int32_t carrierBag;
    int32_t umbrella;
    int32_t glasses;
    int32_t mask;
    int32_t emotion;
    int32_t upClothes;
    int32_t downClothes;
    int32_t upperBodyColor;
    int32_t lowerBodyColor;
    int32_t faceImageValid;
    ImageRegion faceImage;
    uint8_t reserved1[48];
    int32_t faceAttributesValid;
    FaceAttributeInfo faceAttributes;
    uint8_t reserved2[48];
    int32_t hasHat;     // 0-2
    int32_t cap;        // 0-3
    int32_t hairStyle;  // 0-6
    uint8_t reserved3[304];
};
static_assert(sizeof(NonMotorRider) == 576);

struct FeatureVector {
    uint32_t offset;
    uint32_t length;
    int32_t encrypted;
    uint8_t reserved[28];
};

struct NonMotorRecord {
    int32_t objectId;
    int32_t category;
    FourNumbers boundingBox;
    FourNumbers originalBoundingBox;
    uint32_t mainColor[4];
    int32_t color;
    int32_t imageValid;
    ImageFile image;
    uint8_t reserved1[512];
    int32_t numOfCycling;
    NonMotorRider riders[kMaxRiders];
    ImageRegion sceneImage;
    uint8_t reserved2[56];
    ImageRegion faceSceneImage;
    uint8_t reserved3[56];
    int32_t numOfFace;
    float speed;
    FeatureVector featureVector;
    uint32_t featureVersion;
    char plateText[128];
    FourNumbers plateBoundingBox;
    FourNumbers plateOriginalBoundingBox;
    ImageRegion plateImage;
    uint8_t reserved4[512];
    int32_t plateColor;
    uint8_t reserved5[132];
    uint16_t center[2];
    FeatureVector faceFeatureVector;
    uint32_t faceFeatureVersion;
};
static_assert(sizeof(NonMotorRecord) == 11140);

// Does not clear the record: what the object lacks keeps its value, or the default the field names.
void ParseNonMotor(JsonView object, NonMotorRecord& record);

// The number of the device's 13-digit code of a feature algorithm; 0 for a code it does not know. Nothing for
// a null value.
void ParseFeatureVersion(JsonView value, uint32_t* version);

}  // namespace VELKOR
