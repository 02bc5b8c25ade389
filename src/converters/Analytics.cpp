#include "converters/Analytics.h"

#include <algorithm>
#include <string_view>

#include "converters/PersonImages.h"
#include "converters/Traffic.h"
#include "converters/Vocabulary.h"
#include "foundation/NameTable.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

constexpr NameTable kTimeTypes({{"Absolute", 0}, {"Relative", 1}});
constexpr NameTable kWalkingDirections({{"LeftToRight", 1}, {"RightToLeft", 2}});

// Element 0 in the top byte. False without four elements.
bool ReadColor(JsonView value, uint32_t& color) {
    if (value.Size() < 4) return false;
    color = 0;
    for (int i = 0; i < 4; ++i) color |= value[i].AsUInt() << (24 - 8 * i);
    return true;
}

void ReadImage(JsonView value, AnalyticsImage& image) {
    ReadIfPresent(value["Offset"], image.offset);
    ReadIfPresent(value["Length"], image.length);
    if (value.Has("Width")) image.width = static_cast<uint16_t>(value["Width"].AsUInt());
    if (value.Has("Height")) image.height = static_cast<uint16_t>(value["Height"].AsUInt());
    ReadImagePath(value, image.filePath);
}

void ReadStamps(JsonView object, AnalyticsStamps& stamps) {
    const auto read = [&](std::string_view key, DateTimeFieldsMs& stamp) {
        if (object.Has(key)) ReadUtcStamp(object[key], stamp, NumberRead::kSigned);
    };
    read("CurrentTimeStamp", stamps.current);
    read("StartTimeStamp", stamps.start);
    read("EndTimeStamp", stamps.end);
}

void ReadTrack(JsonView object, AnalyticsTrack& track) {
    ParseFourNumbers(object["OriginalBoundingBox"], track.originalBoundingBox);
    ParseFourNumbers(object["Sign"]["BoundingBox"], track.signBoundingBox);
    Read(object["CurrentSequence"], track.currentSequence);
    Read(object["BeginSequence"], track.beginSequence);
    Read(object["EndSequence"], track.endSequence);
    track.beginFileOffset = Truncate<int64_t>(object["BeginFileOffset"].AsDouble());
    track.endFileOffset = Truncate<int64_t>(object["EndFileOffset"].AsDouble());
    ParseColorLevels(object["ColorSimilar"], track.colorSimilar);
    ParseColorLevels(object["UpperBodyColorSimilar"], track.upperBodyColorSimilar);
    ParseColorLevels(object["LowerBodyColorSimilar"], track.lowerBodyColorSimilar);
    ReadSignedIfPresent(object["RelativeID"], track.relativeId);
    ReadCutTextIfPresent(object["SubText"], track.subText);
}

// What all three layouts share. The record has been cleared.
template <class Record>
void ReadObject(JsonView object, Record& record) {
    ReadSignedIfPresent(object["ObjectID"], record.objectId);
    ReadCutTextIfPresent(object["ObjectType"], record.objectType);
    ReadCutTextIfPresent(object["Text"], record.text);
    ReadCutTextIfPresent(object["Category"], record.category);
    ReadSignedIfPresent(object["Confidence"], record.confidence);
    if (object.Has("Action")) record.action = ParseObjectAction(object["Action"].AsText().substr(0, 127));

    if (object.Has("BoundingBox")) ReadAtLeast(object["BoundingBox"], record.boundingBox);
    if (object.Has("Center")) ReadAtLeast(object["Center"], record.center);
    if (const JsonView contour = object["Contour"]; !contour.IsNull()) {
        record.contourCount = std::min(contour.Size(), kMaxContourPoints);
        for (int i = 0; i < record.contourCount; ++i) ReadAtLeast(contour[i], record.contour[i]);
    }
    record.mainColorValid = ReadColor(object["MainColor"], record.mainColor);
    if (object.Has("ShotFrame")) record.shotFrame = object["ShotFrame"].AsBool();
    if (const JsonView image = object["Image"]; !image.IsNull()) {
        record.imagePresent = 1;
        ReadImage(image, record.image);
    }
    ReadStamps(object, record.stamps);
    ReadTrack(object, record.track);
    if (object["TimeType"].IsString())
        record.timeType =
            static_cast<uint8_t>(kTimeTypes.FindIgnoringCase(object["TimeType"].AsText()).value_or(0));
}

void ReadNewerMembers(JsonView object, AnalyticsObjectEx& record) {
    record.lowerBodyColorValid = ReadColor(object["LowerBodyColor"], record.lowerBodyColor);
    if (const JsonView person = object["Person"]; !person.IsNull()) {
        Read(person["Stature"], record.stature);
        if (const auto direction = kWalkingDirections.Find(person["Direction"].AsText()))
            record.direction = *direction;
    }
}

}  // namespace

int ParseAnalyticsObject(JsonView object, AnalyticsObject* record) {
    if (!record) return -1;
    *record = {};
    ReadObject(object, *record);
    ReadIfPresent(object["SubBrand"], record->subBrand);
    ReadIfPresent(object["BrandYear"], record->brandYear);
    Read(object["CarLogoIndex"], record->carLogoIndex);
    return 0;
}

int ParseAnalyticsObjectEx(JsonView object, AnalyticsObjectEx* record) {
    if (!record) return -1;
    *record = {.dwSize = sizeof(AnalyticsObjectEx)};
    ReadObject(object, *record);
    ReadNewerMembers(object, *record);
    if (object["Image"].Has("QulityScore"))
        record->image.qualityScore = static_cast<uint8_t>(object["Image"]["QulityScore"].AsUInt());
    return 0;
}

int ParseAnalyticsObjectEx2(JsonView object, AnalyticsObjectEx2* record) {
    if (!record) return 0;
    *record = {.object = {.dwSize = sizeof(AnalyticsObjectEx2)}};
    ReadObject(object, record->object);
    ReadNewerMembers(object, record->object);
    if (const JsonView extra = object["SynopsisExtra"]; !extra.IsNull()) {
        Read(extra["Speed"], record->speed);
        Read(extra["Size"], record->size);
        const JsonView direction = extra["Direction"];
        record->directionValid = IsRealArray(direction) && direction.Size() == 2;
        if (record->directionValid) {
            ParsePoint(direction[0], record->directionStart);
            ParsePoint(direction[1], record->directionEnd);
        }
    }
    return 1;
}

}  // namespace VELKOR
