/*
 * Fills a fixed-layout record from a device's JSON description of a non-motor vehicle, its plate
 * and its riders. ParseNonMotor drives the work: it reads the vehicle's own members, hands the
 * elements of RiderList to ParseRider, and passes feature codes to ParseFeatureVersion. Names
 * become numbers through the tables at the top, so the order of their entries is part of the
 * record's meaning. The record is not cleared first, so a caller that reuses one must reset it, or
 * values from the previous vehicle can remain.
 */
#include "converters/NonMotor.h"

#include <algorithm>
#include <string_view>

#include "converters/Fields.h"
#include "converters/SmallReaders.h"
#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

// A name's position is the number stored in the record: "Tricycle" is 1, "Bicycle" is 4 and
// "NoMannedConvertibleTricycle" is 16. Add new names at the end, since inserting one shifts the
// numbers behind it. The empty first entry keeps 0 from standing for a real category.
constexpr std::string_view kCategories[] = {"",
                                            "Tricycle",
                                            "Motorcycle",
                                            "Non-Motor",
                                            "Bicycle",
                                            "DualTriWheelMotorcycle",
                                            "LightMotorcycle",
                                            "EmbassyMotorcycle",
                                            "MarginalMotorcycle",
                                            "AreaoutMotorcycle",
                                            "ForeignMotorcycle",
                                            "TrialMotorcycle",
                                            "CoachMotorcycle",
                                            "Passerby",
                                            "VanTricycle",
                                            "MannedConvertibleTricycle",
                                            "NoMannedConvertibleTricycle"};

// Shared by the vehicle's colour and the rider's upper and lower body colours, so a change here
// affects three fields. Positions are the stored numbers, from "White" at 1 to "Other" at 29.
constexpr std::string_view kColors[] = {
    "",       "White",          "Orange",     "Pink",        "Black",       "Red",      "Yellow",
    "Gray",   "Blue",           "Green",      "Purple",      "Brown",       "Silver",   "Darkviolet",
    "Maroon", "Dimgray",        "Whitesmoke", "Darkorange",  "Mistyrose",   "Tomato",   "Olive",
    "Gold",   "Darkolivegreen", "Chartreuse", "Greenyellow", "Forestgreen", "Seagreen", "Deepskyblue",
    "Cyan",   "Other"};
// Catches an entry added or dropped by accident, but not two that were swapped.
static_assert(std::size(kColors) == 30);

// Unlike the two tables above, position 0 holds a real name, "Unknown"; "Blue" is 2 and
// "YellowGreen" is 9.
constexpr std::string_view kPlateColors[] = {"Unknown", "Other", "Blue",  "Yellow",      "White",
                                             "Black",   "Red",   "Green", "ShadowGreen", "YellowGreen"};

// The numbers have gaps, for instance from 4 to 31 and from 34 to 39, so they are written out
// beside each code instead of following from its position.
constexpr NameTable kFeatureVersions({
    {"1003001001001", 1},   {"1003001002001", 2},   {"1003001003001", 3},   {"1003001004001", 4},
    {"1003001001002", 31},  {"1003001002002", 32},  {"1003001003002", 33},  {"1003001004002", 34},
    {"1003001009002", 39},  {"1003001001003", 61},  {"1003001002003", 62},  {"1005000000001", 91},
    {"1005001000001", 92},  {"1006001000001", 93},  {"1005001001000", 94},  {"1006001001000", 95},
    {"1005001001001", 96},  {"1006001001001", 97},  {"1007000000001", 121}, {"1007000000002", 122},
    {"1007001000001", 123}, {"1008001000001", 124}, {"1007001000002", 125}, {"1008001000002", 126},
    {"1102001005000", 151}, {"1102001008001", 152}, {"1102002001003", 153}, {"1102002039006", 154},
    {"1102002039007", 155}, {"1102002039008", 156}, {"1102000000239", 157}, {"1102000000242", 158},
    {"1102000000244", 159}, {"1102000000245", 160}, {"1204002004002", 181}, {"1204002005007", 182},
});

// The null test belongs here because ParseImageRegion has none; an absent region leaves its four
// numbers as they were.
void ReadRegionIfPresent(JsonView value, ImageRegion& region) {
    if (!value.IsNull()) ParseImageRegion(value, region);
}

void ReadFeatureVector(JsonView value, FeatureVector& vector) {
    if (value.IsNull()) return;
    Read(value["Offset"], vector.offset);
    Read(value["Length"], vector.length);
    ReadFlag(value["FeatureEnc"], vector.encrypted);
}

void ReadCenter(JsonView value, uint16_t (&center)[2]) {
    if (!value.IsNull()) ReadPadded(value, center);
}

// ReadArray calls this for the elements of RiderList, with the rider entry to fill.
void ParseRider(JsonView rider, NonMotorRider& entry) {
    ReadFlag(rider["FeatureValid"], entry.featureValid);
    entry.sex = EnumFromJson(rider["Sex"], kGenderNames);
    Read(rider["Age"], entry.age);
    Read(rider["Helmet"], entry.helmet);
    Read(rider["Call"], entry.call);
    Read(rider["Bag"], entry.bag);
    Read(rider["CarrierBag"], entry.carrierBag);
    Read(rider["Umbrella"], entry.umbrella);
    Read(rider["Glasses"], entry.glasses);
    Read(rider["Mask"], entry.mask);
    entry.emotion = EnumFromJson(rider["Emotion"], kEmotionNames);
    Read(rider["UpClothes"], entry.upClothes);
    Read(rider["DownClothes"], entry.downClothes);
    entry.upperBodyColor = EnumFromJson(rider["UpperBodyColor"], kColors);
    entry.lowerBodyColor = EnumFromJson(rider["LowerBodyColor"], kColors);
    // Assigned on every call, so it also drops back to 0 when the image is absent. The region
    // itself is then left alone, so check this flag before using faceImage.
    entry.faceImageValid = rider.Has("FaceImage");
    ReadRegionIfPresent(rider["FaceImage"], entry.faceImage);
    entry.faceAttributesValid = rider.Has("FaceAttributes");
    ParseFaceAttributeInfo(rider["FaceAttributes"], entry.faceAttributes);
    // These last three pass their permitted range along, 0 to 2, 0 to 3 and 0 to 6, while the
    // plain numbers above are read without one.
    entry.hasHat = ParseIntInRange(rider["HasHat"], 0, 2, 0);
    entry.cap = ParseIntInRange(rider["Cap"], 0, 3, 0);
    entry.hairStyle = ParseIntInRange(rider["HairStyle"], 0, 6, 0);
}

}  // namespace

void ParseFeatureVersion(JsonView value, uint32_t* version) {
    if (!version) return;
    *version = 0;
    // The version was set to 0 beforehand, so a null value ends as 0 too. "1003001009002" gives
    // 39.
    if (!value.IsNull()) *version = static_cast<uint32_t>(kFeatureVersions.ValueOf(value.AsText()));
}

void ParseNonMotor(JsonView object, NonMotorRecord& record) {
    Read(object["ObjectID"], record.objectId);
    record.category = EnumFromJson(object["Category"], kCategories);
    ReadAtLeast(object["BoundingBox"], record.boundingBox);
    ReadAtLeast(object["OriginalBoundingBox"], record.originalBoundingBox);
    ReadAtLeast(object["MainColor"], record.mainColor);
    record.color = EnumFromJson(object["Color"], kColors);
    // imageValid is set to 1 here but not reset when the image is missing, unlike the flags in
    // ParseRider. It relies on the caller having cleared the record.
    if (object.Has("Image")) {
        record.imageValid = 1;
        ParseImageFile(object["Image"], record.image);
    }
    // Read independently of RiderList and not compared with it, so it does not tell how many
    // entries of riders were filled.
    Read(object["NumOfCycling"], record.numOfCycling);
    ReadArray(object["RiderList"].AsArray(), record.riders, ParseRider);
    ReadRegionIfPresent(object["SceneImage"], record.sceneImage);
    ReadRegionIfPresent(object["FaceSceneImage"], record.faceSceneImage);
    Read(object["NumOfFace"], record.numOfFace);
    Read(object["Speed"], record.speed);
    ReadFeatureVector(object["FeatureVector"], record.featureVector);
    // Without the test for presence, ParseFeatureVersion would overwrite the stored version with 0
    // when the device sends none.
    if (object.Has("FeatureVersion")) ParseFeatureVersion(object["FeatureVersion"], &record.featureVersion);

    // Without a plate object the text, boxes, image and colour of the plate all keep their earlier
    // values.
    if (const JsonView plate = object["Plate"]; !plate.IsNull()) {
        Read(plate["Text"], record.plateText);
        ParseRect(plate["BoundingBox"], record.plateBoundingBox);
        ParseRect(plate["OriginalBoundingBox"], record.plateOriginalBoundingBox);
        ReadRegionIfPresent(plate["PlateImage"], record.plateImage);
        record.plateColor = EnumFromJson(plate["PlateColor"], kPlateColors);
    }
    ReadCenter(object["Center"], record.center);
    ReadFeatureVector(object["FaceFeatureVector"], record.faceFeatureVector);
    if (object.Has("FaceFeatureVersion"))
        ParseFeatureVersion(object["FaceFeatureVersion"], &record.faceFeatureVersion);
}

}  // namespace VELKOR
