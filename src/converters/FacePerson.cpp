// Reading and writing the persons of a face database. Both layouts use the same member names, so that what
// they share is said once.
#include "converters/FacePerson.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "converters/TimeText.h"
#include "foundation/NameTable.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

constexpr NameTable kPersonTypes({{"Normal", 1},
                                  {"Suspicion", 2},
                                  {"Thief", 3},
                                  {"ArgXT", 3},
                                  {"VIP", 4},
                                  {"FateCheck", 5},
                                  {"Staff", 6}});
constexpr NameTable kCertificateTypes({{"IC", 1}, {"Passport", 2}, {"Military", 3}});
constexpr NameTable kSexes({{"Male", kMale}, {"Female", kFemale}});

constexpr std::string_view kFaceFeatureNames[] = {
    "",        "WearGlasses", "Smile",     "Anger", "Sadness",  "Disgust", "Fear",      "Surprise",
    "Neutral", "Laugh",       "NoGlasses", "Happy", "Confused", "Scream",  "SunGlasses"};
constexpr std::string_view kGlassesTypes[] = {"", "SunGlasses", "Glasses"};
constexpr std::string_view kGroupAttributes[] = {"",    "Normal", "BlackList", "WhiteList",
                                                 "VIP", "Staff",  "Leader"};

void ReadListedIgnoringCase(JsonView value, const auto& table, uint8_t& field) {
    if (value.IsNull()) return;
    if (const auto found = table.FindIgnoringCase(value.AsText())) field = static_cast<uint8_t>(*found);
}

// Zeroes no more of `out` than the text and its terminator take.
void ReadStringPrefix(JsonView value, std::span<char> out) {
    if (!value.IsString() || out.data() == nullptr) return;
    Utf8ToAnsi(value.AsText(), out.first(std::min(out.size(), value.AsText().size() + 1)));
}

// What the text lacks reads as 0.
void ReadBirthday(JsonView value, PersonBirthday& birthday) {
    if (value.IsNull()) return;
    CalendarDate date{};
    ParseDateText(value, date);
    birthday = {static_cast<uint16_t>(date.year), static_cast<uint8_t>(date.month),
                static_cast<uint8_t>(date.day)};
}

template <class Person>
void ReadPerson(JsonView object, Person& person) {
    GetJsonStringIfPresent(object["Name"], person.name);
    GetJsonStringIfPresent(object["Province"], person.province);
    GetJsonStringIfPresent(object["City"], person.city);
    GetJsonStringIfPresent(object["ID"], person.id);
    GetJsonStringIfPresent(object["Country"], person.country);
    if (object["UID"].IsString()) Read(object["UID"], person.uid);
    ReadSignedIfPresent(object["Important"], person.important);
    ReadListedIgnoringCase(object["Sex"], kSexes, person.sex);
    ReadListedIgnoringCase(object["CertificateType"], kCertificateTypes, person.certificateType);
    ReadListedIgnoringCase(object["Type"], kPersonTypes, person.type);
    ReadBirthday(object["Birthday"], person.birthday);
    if (const JsonView images = object["Image"]; !images.IsNull()) {
        person.imageCount =
            static_cast<uint16_t>(ReadArray(images.AsArray(), person.images, ParsePersonImage));
        if constexpr (requires { person.imageInfos; })
            person.imageInfoCount = ReadArray(images.AsArray(), person.imageInfos, ParsePersonImageInfo);
    }
    if (object.Has("IsCustomType")) {
        ReadSigned(object["IsCustomType"], person.isCustomType);
        if (person.isCustomType == 1) Read(object["Type"], person.customType);
    }
    Read(object["Glasses"], person.glasses);
    Read(object["Age"], person.age);
    person.emotion = EnumFromJson(object["Emotion"], kFaceFeatureNames);
}

}  // namespace

void ParseFacePerson(JsonView object, FacePersonInfo& person) {
    ReadPerson(object, person);
    ReadStringPrefix(object["Comment"], {person.comment, person.commentSize});
    ReadStringPrefix(object["GroupID"], {person.groupId, person.groupIdSize});
    ReadStringPrefix(object["GroupName"], {person.groupName, person.groupNameSize});
    ReadStringPrefix(object["FeatureValue"], {person.featureValue, person.featureValueSize});
}

void ParseFacePersonEx(JsonView object, FacePersonInfoEx& person) {
    ReadPerson(object, person);
    ReadStringPrefix(object["Comment"], person.comment);
    ReadStringPrefix(object["GroupID"], person.groupId);
    ReadStringPrefix(object["GroupName"], person.groupName);
    if (object["HomeAddress"].IsString()) Read(object["HomeAddress"], person.homeAddress);

    if (object.Has("GlassesType")) person.glassesType = EnumFromJson(object["GlassesType"], kGlassesTypes);
    ReadIfPresent(object["Eye"], person.eye);
    ReadIfPresent(object["Mouth"], person.mouth);
    ReadIfPresent(object["Mask"], person.mask);
    ReadIfPresent(object["Beard"], person.beard);
    ReadIfPresent(object["FeatureState"], person.featureState);
    person.attractive = -1;
    ReadIfPresent(object["Attractive"], person.attractive);
    if (const JsonView infos = object["CustomPersonInfo"]; !infos.IsNull()) {
        person.customPersonInfoCount =
            ReadArray(infos.AsArray(), person.customPersonInfos, [](JsonView text, CustomPersonInfo& info) {
                if (!text.IsNull()) Read(text, info.personInfo);
            });
    }
    person.groupAttribute = EnumFromJson(object["GroupAttribute"], kGroupAttributes);
    if (object.Has("EffectiveTime")) ParseDateTime(object["EffectiveTime"], person.effectiveTime);
    ReadIfPresent(object["FeatureErrCode"], person.featureErrorCode);
}

namespace {

std::string_view PersonTypeName(uint8_t type, int choice) {
    if (type == 3) return choice == 1 ? "ArgXT" : "Thief";
    return kPersonTypes.NameOf(type);
}

// What both layouts write of a person, in the order in which devices expect it.
template <class Person>
void WriteIdentity(Json::Value& object, const Person& person) {
    if (const auto sex = kSexes.NameOf(person.sex); !sex.empty()) object["Sex"] = std::string(sex);
    const PersonBirthday& b = person.birthday;
    if (b.year && b.month && b.day) object["Birthday"] = Format("%d-%d-%d", b.year, b.month, b.day);
    Write(object["Province"], person.province);
    Write(object["City"], person.city);
    if (const auto type = kCertificateTypes.NameOf(person.certificateType); !type.empty())
        object["CertificateType"] = std::string(type);
    Write(object["ID"], person.id);
}

template <class Person>
void WriteType(Json::Value& object, const Person& person, int choice) {
    if (person.important) object["Important"] = person.important;
    object["IsCustomType"] = person.isCustomType;
    if (person.isCustomType == 1) {
        Write(object["Type"], person.customType);
    } else if (person.isCustomType == 0) {
        if (const auto type = PersonTypeName(person.type, choice); !type.empty())
            object["Type"] = std::string(type);
    }
}

void WriteImages(Json::Value& object, std::span<const PersonImageEntry> images) {
    if (images.empty()) return;
    WriteArray(object["Image"], images, [](Json::Value& element, const PersonImageEntry& image) {
        element["Offset"] = image.offset;
        element["Length"] = image.length;
        element["Width"] = image.width;
        element["Height"] = image.height;
        element["IsDetected"] = image.isDetected;
    });
}

// A text in a buffer that the caller lends; nothing for a null buffer.
void WriteLent(Json::Value& object, const char* key, const char* text, size_t size) {
    if (text) WriteText(object[key], std::string_view(text, strnlen(text, size)));
}

}  // namespace

void BuildFacePersonJson(Json::Value& object, const FacePersonInfo& person, int choice) {
    // A person without a name is known by its custom type.
    Write(object["Name"], person.customType);
    if (person.name[0] != '\0') Write(object["Name"], person.name);
    WriteIdentity(object, person);
    WriteType(object, person, choice);
    WriteImages(object, FirstOf(person.images, person.imageCount));
    Write(object["UID"], person.uid);
    Write(object["Country"], person.country);
    WriteLent(object, "Comment", person.comment, std::min<size_t>(person.commentSize, 100));
    WriteLent(object, "GroupID", person.groupId, person.groupIdSize);
    WriteLent(object, "GroupName", person.groupName, person.groupNameSize);
    WriteLent(object, "FeatureValue", person.featureValue, person.featureValueSize);
    object["Glasses"] = person.glasses;
}

void BuildFacePersonExJson(Json::Value& object, const FacePersonInfoEx& person, int choice) {
    Write(object["Name"], person.name);
    WriteIdentity(object, person);
    WriteType(object, person, choice);
    if (person.imageInfoCount != 0) {
        WriteArray(object["Image"], FirstOf(person.imageInfos, person.imageInfoCount),
                   [](Json::Value& element, const PersonImageInfoEntry& image) {
                       element["Offset"] = image.offset;
                       element["Length"] = image.length;
                       element["Width"] = image.width;
                       element["Height"] = image.height;
                       element["IsDetected"] = image.isDetected != 0;
                       Write(element["PictureID"], image.pictureId);
                       if (image.pictureOperation != 0)
                           element["PicOperate"] = MinusOne(image.pictureOperation);
                   });
    } else {
        WriteImages(object, FirstOf(person.images, person.imageCount));
    }
    Write(object["UID"], person.uid);
    Write(object["Country"], person.country);
    Write(object["Comment"], person.comment);
    Write(object["GroupID"], person.groupId);
    Write(object["GroupName"], person.groupName);
    object["Glasses"] = person.glasses;
    Write(object["HomeAddress"], person.homeAddress);
    if (person.glassesType == 1 || person.glassesType == 2)
        object["GlassesType"] = std::string(kGlassesTypes[person.glassesType]);

    // The device counts these states from 0; the record from 1, keeping 0 for none.
    const auto writeState = [&object](const char* key, int32_t state) {
        if (state != 0) object[key] = MinusOne(state);
    };
    writeState("Eye", person.eye);
    writeState("Mouth", person.mouth);
    writeState("Mask", person.mask);
    writeState("Beard", person.beard);
    if (person.attractive >= 0) object["Attractive"] = person.attractive;
    if (person.featureState != 0) object["FeatureState"] = person.featureState;
    if (person.ageRangeValid == 1) {
        object["Age"][0] = person.ageMin;
        object["Age"][1] = person.ageMax;
    }
    object["Emotion"] = Json::Value(Json::arrayValue);
    WriteArray(object["Emotion"], FirstOf(person.emotions, person.emotionCount),
               [](Json::Value& element, int32_t emotion) {
                   element = emotion == 0 ? std::string("*") : EnumToName(emotion, kFaceFeatureNames);
               });
    object["CustomPersonInfo"] = Json::Value(Json::arrayValue);
    WriteArray(object["CustomPersonInfo"], FirstOf(person.customPersonInfos, person.customPersonInfoCount),
               [](Json::Value& element, const CustomPersonInfo& info) {
                   Write(element["PersonInfo"], info.personInfo);
               });
    DateTimeToJson(object["EffectiveTime"], person.effectiveTime);
    object["FeatureValueInfo"]["Offset"] = person.featureValueInfo.offset;
    object["FeatureValueInfo"]["Length"] = person.featureValueInfo.length;
}

}  // namespace VELKOR
