#include "converters/FaceAttributes.h"

#include "converters/Fields.h"
#include "converters/TimeText.h"
#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

constexpr int32_t kNoAngle = 180;

int32_t NumberOrZero(JsonView value) { return value.IsNull() ? 0 : value.AsInt(); }

}  // namespace

void ParseFaceAttributeInfo(JsonView object, FaceAttributeInfo& face) {
    if (object.IsNull()) return;
    face.sex = EnumFromJson(object["Sex"], kGenderNames);
    Read(object["Age"], face.age);
    face.eye = OptionalState(object["Eye"]);
    face.mouth = OptionalState(object["Mouth"]);
    face.mask = OptionalState(object["Mask"]);
    face.beard = OptionalState(object["Beard"]);
    Read(object["Attractive"], face.attractive);
    face.glass = NumberOrZero(object["Glass"]);
    face.strabismus = NumberOrZero(object["Strabismus"]);
    face.emotion = EnumFromJson(object["Emotion"], kEmotionNames);
    ParseFourNumbers(object["BoundingBox"], face.boundingBox);

    const JsonView angle = object["Angle"];
    for (int i = 0; i < 3; ++i) {
        const JsonView element = IsRealArray(angle) ? angle[i] : JsonView();
        face.angle[i] = element.IsNull() ? kNoAngle : element.AsInt();
    }
    if (const JsonView center = object["Center"]; !center.IsNull()) ReadPadded(center, face.center);
}

int32_t ParseGenderWord(JsonView value) {
    return value.AsText() == "Unknown" ? 0 : EnumFromJson(value, kGenderWordNames);
}

void ParseFaceAttributeInfoEx(JsonView object, FaceAttributeInfoEx& face) {
    if (object.IsNull()) return;
    face.sex = ParseGenderWord(object["Sex"]);
    Read(object["Age"], face.age);
    face.glasses = NumberOrZero(object["Glasses"]);
    face.beard = OptionalState(object["Beard"]);
    face.mask = OptionalState(object["Mask"]);
    face.emotion = PlusOne(object["Emotion"].AsInt());
    face.liveness = NumberOrZero(object["Liveness"]);
    ParseDateTimeMs(object["SnapTime"], face.snapTime);
}

}  // namespace VELKOR
