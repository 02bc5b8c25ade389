#include "converters/FaceMatch.h"

#include <string_view>

#include "converters/FaceAttributes.h"
#include "converters/TimeText.h"
#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

constexpr std::string_view kCoatColors[] = {"",       "White",  "Orange",    "Pink", "Black",
                                            "Red",    "Yellow", "Gray",      "Blue", "Green",
                                            "Purple", "Brown",  "Darkorange"};
constexpr std::string_view kTraitColors[] = {"",     "White", "Orange", "Pink",   "Black", "Red",  "Yellow",
                                             "Gray", "Blue",  "Green",  "Purple", "Brown", "Other"};

void ReadCoatColor(JsonView value, int32_t& color) {
    if (value.IsString()) color = EnumFromJson(value, kCoatColors);
}

void ReadKind(JsonView value, int32_t maximum, int32_t& kind) {
    if (!value.IsNull()) kind = InRangeOrZero(value.AsInt(), 0, maximum);
}

template <class Match, class Person>
void ReadMatch(JsonView object, Match& match, void (*readPerson)(JsonView, Person&)) {
    ReadSignedIfPresent(object["Similarity"], match.similarity);
    ReadIfPresent(object["Channel"], match.channel);
    ReadSignedIfPresent(object["Range"], match.range);
    if (object.Has("Time")) ParseDateTime(object["Time"], match.time);
    GetJsonStringIfPresent(object["Address"], match.address);
    if (object.Has("Person")) readPerson(object["Person"], match.person);
    if (object.Has("IsHit")) ReadFlag(object["IsHit"], match.isHit);
}

}  // namespace

void ParseFaceMatch(JsonView object, FaceMatchResult& match) {
    ReadMatch(object, match, ParseFacePerson);
    if (object.Has("SceneImage")) ParseSceneImage(object["SceneImage"], match.sceneImage);
}

void ParseFaceMatchEx(JsonView object, FaceMatchResultEx& match) {
    ReadMatch(object, match, ParseFacePersonEx);
    if (object.Has("Human")) ParseHumanTraits(object["Human"], match.human);
    if (const JsonView scene = object["SceneImage"]; !scene.IsNull()) {
        ParseSceneImage(scene, match.sceneImage);
        GetJsonStringIfPresent(scene["FilePath"], match.sceneImagePath);
    }
}

void ParseHumanTraits(JsonView object, HumanTraits& human) {
    ReadCoatColor(object["CoatColor"], human.coatColor);
    ReadKind(object["CoatType"], 2, human.coatType);
    ReadCoatColor(object["TrousersColor"], human.trousersColor);
    ReadKind(object["TrousersType"], 3, human.trousersType);
    ReadKind(object["HasHat"], 2, human.hasHat);
    ReadKind(object["HasBag"], 2, human.hasBag);
    if (object.Has("BoundingBox")) ParseRect(object["BoundingBox"], human.boundingBox);
    Read(object["Age"], human.age);
    human.sex = EnumFromJson(object["Sex"], kGenderWordNames);
    Read(object["Angle"], human.angle);
    Read(object["HasUmbrella"], human.hasUmbrella);
    Read(object["Bag"], human.bag);
    Read(object["UpperPattern"], human.upperPattern);
    Read(object["HairStyle"], human.hairStyle);
    Read(object["Cap"], human.cap);
    Read(object["BackBag"], human.backBag);
    Read(object["CarrierBag"], human.carrierBag);
    Read(object["ShoulderBag"], human.shoulderBag);
    Read(object["MessengerBag"], human.messengerBag);
    if (object.Has("Image")) ParseImageSize(object["Image"], human.image);
    if (object.Has("FaceImage")) ParseImageSize(object["FaceImage"], human.faceImage);
}

void ParseHumanTraitsEx(JsonView object, HumanTraitsEx& human) {
    if (object.IsNull()) return;
    const auto color = [&object](const char* key) { return EnumFromJson(object[key], kTraitColors); };
    human.sex = ParseGenderWord(object["Sex"]);
    Read(object["AgeGroup"], human.ageGroup);
    Read(object["CoatType"], human.coatType);
    Read(object["TrousersType"], human.trousersType);
    Read(object["Angle"], human.angle);
    Read(object["UpperPattern"], human.upperPattern);
    human.trousersColor = color("TrousersColor");
    Read(object["Umbrella"], human.umbrella);
    human.umbrellaColor = color("UmbrellaColor");
    Read(object["Hold"], human.hold);
    Read(object["TrousersPattern"], human.trousersPattern);
    Read(object["HatType"], human.hatType);
    human.hatColor = color("HatColor");
    Read(object["UpperType"], human.upperType);
    human.coatColor = color("CoatColor");
    Read(object["HairStyle"], human.hairStyle);
    human.hairColor = color("HairColor");
    Read(object["ShoesType"], human.shoesType);
    human.shoesColor = color("ShoesColor");
    Read(object["Bag"], human.bag);
    human.bagColor = color("BagColor");
    Read(object["Mask"], human.mask);
    human.maskColor = color("MaskColor");
    ParseDateTimeMs(object["SnapTime"], human.snapTime);
}

}  // namespace VELKOR
