// What a face-recognition device reports when it compares a captured face with its database, and the traits
// of a whole human body.
#pragma once

#include <cstdint>

#include <velkor/times.h>

#include "converters/FacePerson.h"
#include "converters/Shapes.h"

namespace VELKOR {

struct HumanTraits {
    int32_t coatColor;
    int32_t coatType;  // 0-2
    int32_t trousersColor;
    int32_t trousersType;  // 0-3
    int32_t hasHat;        // 0-2
    int32_t hasBag;        // 0-2
    FourNumbers boundingBox;
    uint32_t age;
    int32_t sex;  // 1 man, 2 woman
    uint32_t angle;
    uint32_t hasUmbrella;
    uint32_t bag;
    uint32_t upperPattern;
    uint32_t hairStyle;
    uint32_t cap;
    uint32_t backBag;
    uint32_t carrierBag;
    uint32_t shoulderBag;
    uint32_t messengerBag;
    ImageSize image;
    ImageSize faceImage;
};
static_assert(sizeof(HumanTraits) == 632);

struct HumanTraitsEx {
    int32_t sex;
    uint32_t ageGroup;
    uint32_t coatType;
    uint32_t trousersType;
    uint32_t angle;
    uint32_t upperPattern;
    int32_t trousersColor;
    uint32_t umbrella;
    int32_t umbrellaColor;
    uint32_t hold;
    uint32_t trousersPattern;
    uint32_t hatType;
    int32_t hatColor;
    uint32_t upperType;
    int32_t coatColor;
    uint32_t hairStyle;
    int32_t hairColor;
    uint32_t shoesType;
    int32_t shoesColor;
    uint32_t bag;
    int32_t bagColor;
    uint32_t mask;
    int32_t maskColor;
    DateTimeFieldsMs snapTime;
};
static_assert(sizeof(HumanTraitsEx) == 128);

struct FaceMatchResult {
    FacePersonInfo person;
    uint8_t similarity;
    uint8_t range;
    DateTimeFields time;
    char address[260];
    int32_t isHit;
    SceneImage sceneImage;
    uint8_t reserved[8];
    int32_t channel;
};

struct FaceMatchResultEx {
    FacePersonInfoEx person;
    uint8_t similarity;
    uint8_t range;
    DateTimeFields time;
    char address[260];
    int32_t isHit;
    SceneImage sceneImage;
    uint8_t reserved[8];
    int32_t channel;
    char sceneImagePath[256];  // in full, where sceneImage has room for 63 bytes
    HumanTraits human;
};

// None of these clears the record: what the object lacks keeps its value.
void ParseFaceMatch(JsonView object, FaceMatchResult& match);
void ParseFaceMatchEx(JsonView object, FaceMatchResultEx& match);
void ParseHumanTraits(JsonView object, HumanTraits& human);
// Writes every field unless the object is null.
void ParseHumanTraitsEx(JsonView object, HumanTraitsEx& human);

}  // namespace VELKOR
