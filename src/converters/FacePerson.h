// A person of a face-recognition device's database, in the older layout, whose free texts live in buffers
// that the caller lends, and in the newer one, which holds them itself.
#pragma once

#include <cstdint>

#include <velkor/times.h>

#include "converters/PersonImages.h"

namespace VELKOR {

inline constexpr int kMaxPersonImages = 48;
inline constexpr int kMaxPersonImageInfos = 6;
inline constexpr int kMaxPersonEmotions = 32;
inline constexpr int kMaxCustomPersonInfos = 4;

struct PersonBirthday {
    uint16_t year;
    uint8_t month;
    uint8_t day;
};

enum PersonSex : uint8_t { kMale = 1, kFemale = 2 };

struct FacePersonInfo {
    char customType[16];  // the "Type" text when isCustomType is 1
    PersonBirthday birthday;
    char id[32];
    uint8_t important;
    uint8_t sex;
    uint16_t imageCount;
    PersonImageEntry images[kMaxPersonImages];
    uint8_t type;             // 1 normal, 2 suspicion, 3 thief, 4 VIP, 5 fate check, 6 staff
    uint8_t certificateType;  // 1 IC, 2 passport, 3 military
    uint8_t glasses;
    uint8_t age;
    char province[64];
    char city[64];
    char name[64];
    char uid[32];
    char country[3];
    uint8_t isCustomType;
    char* comment;  // the caller's buffers, of the sizes below
    char* groupId;
    char* groupName;
    char* featureValue;
    uint8_t groupIdSize;
    uint8_t groupNameSize;
    uint8_t featureValueSize;
    uint8_t commentSize;
    int32_t emotion;  // in the face feature table
};
static_assert(sizeof(FacePersonInfo) == ByPointerWidth(1656, 2248));

struct CustomPersonInfo {
    char personInfo[64];
    uint8_t reserved[124];
};

struct FeatureValueInfo {
    uint32_t offset;
    uint32_t length;
};

struct FacePersonInfoEx {
    char name[64];
    PersonBirthday birthday;
    uint8_t important;
    uint8_t sex;
    char id[32];
    uint16_t imageCount;
    PersonImageEntry images[kMaxPersonImages];
    uint8_t type;
    uint8_t certificateType;
    uint8_t glasses;
    uint8_t age;
    char province[64];
    char city[64];
    char uid[32];
    char country[3];
    uint8_t isCustomType;
    char customType[16];
    char comment[100];
    char groupId[64];
    char groupName[128];
    int32_t emotion;
    char homeAddress[128];
    int32_t glassesType;  // 1 sunglasses, 2 glasses
    uint8_t reserved1[4];
    int32_t eye;
    int32_t mouth;
    int32_t mask;
    int32_t beard;
    int32_t attractive;  // -1 when not given
    int32_t featureState;
    int32_t ageRangeValid;
    int32_t ageMin;
    int32_t ageMax;
    uint32_t emotionCount;
    int32_t emotions[kMaxPersonEmotions];  // in the face feature table; 0 for any
    uint32_t customPersonInfoCount;
    CustomPersonInfo customPersonInfos[kMaxCustomPersonInfos];
    int32_t groupAttribute;  // 1 normal, 2 black list, 3 white list, 4 VIP, 5 staff, 6 leader
    DateTimeFields effectiveTime;
    int32_t featureErrorCode;
    uint32_t imageInfoCount;
    PersonImageInfoEntry imageInfos[kMaxPersonImageInfos];
    FeatureValueInfo featureValueInfo;
    uint8_t reserved2[524];
};
static_assert(sizeof(FacePersonInfoEx) == ByPointerWidth(4108, 4712));

// Neither clears the record: members that are missing leave their fields as they were.
void ParseFacePerson(JsonView object, FacePersonInfo& person);
void ParseFacePersonEx(JsonView object, FacePersonInfoEx& person);

// A `choice` of 1 writes type 3 as "ArgXT", any other as "Thief". Counts are cut to the arrays, and texts to
// their fields and buffers.
void BuildFacePersonJson(Json::Value& object, const FacePersonInfo& person, int choice);
void BuildFacePersonExJson(Json::Value& object, const FacePersonInfoEx& person, int choice);

}  // namespace VELKOR
