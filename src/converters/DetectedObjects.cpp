#include "converters/DetectedObjects.h"

#include <string_view>

#include "converters/Fields.h"
#include "converters/Traffic.h"
#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

constexpr std::string_view kActions[] = {"",          "Appear", "Move",  "Stay",  "Remove",
                                         "Disappear", "Split",  "Merge", "Rename"};
constexpr std::string_view kAnimals[] = {"Unknown", "Pig", "Cat", "Dog", "Bird"};
constexpr std::string_view kObjectTypes[] = {"Unknown",    "Human",     "Vehicle",   "Fire",   "Smoke",
                                             "Plate",      "HumanFace", "Container", "Animal", "TrafficLight",
                                             "PastePaper", "HumanHead", "Entity",    "Package"};

// Reads the object's box and centre by the exact sizes.
template <class Record>
void ReadPlace(JsonView object, Record& record) {
    ParseRect(object["BoundingBox"], record.boundingBox);
    if constexpr (requires { record.originalBoundingBox; })
        ParseRect(object["OriginalBoundingBox"], record.originalBoundingBox);
    if constexpr (requires { record.center; }) ParsePoint(object["Center"], record.center);
}

}  // namespace

int ParseScoredObject(JsonView object, ScoredObject* record) {
    if (!record) return 0;
    ScoredObject& r = *record;
    r = {};
    ReadIfPresent(object["ObjectID"], r.objectId);
    ReadCutTextIfPresent(object["ObjectType"], r.objectType);
    ReadIfPresent(object["Sequence"], r.sequence);
    ReadIfPresent(object["Score"], r.score);
    ReadAtLeast(object["BoundingBox"], r.boundingBox);
    ReadAtLeast(object["Center"], r.center);
    return 1;
}

void ParseRelatedObject(JsonView object, RelatedObject& record) {
    if (object.IsNull()) return;
    Read(object["ObjectID"], record.objectId);
    Read(object["RelativeID"], record.relativeId);
    Read(object["ObjectType"], record.objectType);
    ReadPlace(object, record);
}

int ParseDetectedObject(JsonView object, DetectedObject* record) {
    if (!record) return 0;
    DetectedObject& r = *record;
    Read(object["ObjectID"], r.objectId);
    Read(object["GEObjectType"]["TypeIndex"], r.typeIndex);
    Read(object["GEObjectType"]["TypeName"], r.typeName);
    Read(object["Confidence"], r.confidence);
    r.action = EnumFromJson(object["Action"], kActions);
    ReadPlace(object, r);
    if (const JsonView color = object["MainColor"]; !color.IsNull()) {
        r.mainColorValid = 1;
        for (int i = 0; i < 4; ++i) ReadSigned(color[i], r.mainColor[i]);
    }
    const JsonView image = object["Image"];
    Read(image["Offset"], r.image.offset);
    Read(image["Length"], r.image.length);
    Read(image["Width"], r.image.width);
    Read(image["Height"], r.image.height);
    Read(image["FilePath"], r.image.filePath);
    ReadUtcStamp(object["CurrentTimeStamp"], r.currentTimeStamp, NumberRead::kUnsigned);
    return 1;
}

int ParseAnimalObject(JsonView object, AnimalObject& record) {
    Read(object["ObjectID"], record.objectId);
    record.category = EnumFromJson(object["Category"], kAnimals);
    ReadPlace(object, record);
    Read(object["ObjectWeight"], record.objectWeight);
    ParseImageFile(object["ImageData"], record.imageData);
    Read(object["MotionStatus"], record.motionStatus);
    Read(object["InoutRegion"], record.inoutRegion);
    Read(object["ResultType"], record.resultType);
    return 1;
}

int ParseSimpleObject(JsonView object, SimpleObject& record) {
    Read(object["ObjectID"], record.objectId);
    record.objectType = EnumFromJson(object["ObjectType"], kObjectTypes);
    ReadPlace(object, record);
    return 1;
}

}  // namespace VELKOR
