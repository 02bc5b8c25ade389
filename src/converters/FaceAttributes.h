// The looks of a face as face-detection and analytics devices describe them.
#pragma once

#include <cstdint>
#include <string_view>

#include <velkor/times.h>

#include "converters/Shapes.h"

namespace VELKOR {

inline constexpr std::string_view kGenderNames[] = {"", "Male", "Female"};
inline constexpr std::string_view kGenderWordNames[] = {"", "Man", "Woman"};
inline constexpr std::string_view kEmotionNames[] = {"",        "Normal",   "Smile",    "Anger",   "Sadness",
                                                     "Disgust", "Fear",     "Surprise", "Neutral", "Laugh",
                                                     "Happy",   "Confused", "Scream",   "Calmness"};

// A state of the device's that is stored plus one counts from 1, so that 0 says it was not given.
struct FaceAttributeInfo {
    int32_t sex;  // 1 male, 2 female
    int32_t age;
    uint8_t reserved1[4];
    int32_t eye;  // plus one
    int32_t mouth;
    int32_t mask;
    int32_t beard;
    int32_t attractive;
    int32_t glass;  // as the device gives it
    int32_t emotion;
    FourNumbers boundingBox;
    uint8_t reserved2[4];
    int32_t strabismus;
    int32_t angle[3];  // 180 where the device gives none
    uint16_t center[2];
};
static_assert(sizeof(FaceAttributeInfo) == 80);

struct FaceAttributeInfoEx {
    int32_t sex;  // 1 man, 2 woman
    uint32_t age;
    int32_t glasses;
    int32_t beard;  // plus one
    uint8_t reserved[4];
    int32_t mask;     // plus one
    int32_t emotion;  // plus one, even when not given
    DateTimeFieldsMs snapTime;
    int32_t liveness;
};
static_assert(sizeof(FaceAttributeInfoEx) == 68);

// Both leave the record alone for null.
void ParseFaceAttributeInfo(JsonView object, FaceAttributeInfo& face);
void ParseFaceAttributeInfoEx(JsonView object, FaceAttributeInfoEx& face);

// "Unknown", and what the table does not hold, give 0.
int32_t ParseGenderWord(JsonView value);

}  // namespace VELKOR
