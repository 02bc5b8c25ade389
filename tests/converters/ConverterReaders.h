// Every reader of the converters in one table, for the sweep test and the fuzz target. A reader's checks
// report what they find broken to ReportBreach, which each program defines.
#pragma once

#include <cstring>
#include <functional>
#include <memory>

#include "converters/Analytics.h"
#include "converters/DetectedObjects.h"
#include "converters/FaceMatch.h"
#include "converters/JsonConvertHelper.h"
#include "converters/MobileNetwork.h"
#include "converters/NonMotor.h"
#include "converters/Position.h"
#include "converters/Roadside.h"
#include "converters/SerialPort.h"
#include "converters/SmallReaders.h"
#include "converters/TrafficVehicle.h"
#include "converters/Vocabulary.h"

namespace velkor_test {

using namespace VELKOR;

// Called with what a reader left broken: a count beyond its array or a text without its terminator.
void ReportBreach(const char* what);

// Takes the condition's text along with its value, so the two must be edited together or the
// report names the wrong bound.
inline void Expect(bool kept, const char* what) {
    if (!kept) ReportBreach(what);
}

// N is deduced from the array, so a pointer is rejected at compile time and the limit cannot drift
// from the field's size. strnlen looks at no more than N characters and returns N when it finds no
// terminator: in a field of 20, a text of 19 passes and 20 characters without a null are reported.
template <size_t N>
inline void ExpectTerminated(const char (&field)[N], const char* name) {
    if (strnlen(field, N) == N) ReportBreach(name);
}

// Wraps a reader as a table entry that takes only the document. Record has to be named at the
// call, while Reader is deduced from the argument. Readers that take a pointer instead of a
// reference are adapted by a small lambda in the table. Without a check the entry still runs the
// reader, but looks at nothing in the result.
template <class Record, class Reader>
inline std::function<void(JsonView)> Reading(Reader read, std::function<void(const Record&)> check = {}) {
    // Captures by copy, since the returned function lives on in the table after the parameters
    // here are gone.
    return [read, check](JsonView document) {
        // A new record for each document, so nothing carries over from one run to the next.
        // make_unique value-initialises it, which means a plain structure starts as zeros, and the
        // heap keeps large records off the stack.
        auto record = std::make_unique<Record>();
        read(document, *record);
        // An empty std::function tests as false; calling it would throw std::bad_function_call.
        if (check) check(*record);
    };
}

// Every reader of the converters, each with the bounds that its record must keep.
inline const std::pair<const char*, std::function<void(JsonView)>> kReaders[] = {
    {"AxleWeights", Reading<AxleWeights>(ParseAxleWeights,
                                         [](const AxleWeights& r) { Expect(r.axleCount <= 8U, "r.axleCount <= 8U"); })},
    {"VehiclePassage", Reading<VehiclePassage>(ParseVehiclePassage,
                                               [](const VehiclePassage& r) { ExpectTerminated(r.time, "time"); })},
    {"TrafficFlowStats", Reading<TrafficFlowStats>([](JsonView j, TrafficFlowStats& r) { ParseTrafficFlowStats(j, &r); },
                                                   [](const TrafficFlowStats& r) {
                                                       // Only the first element of the direction array is
                                                       // looked at, here and in the TrafficVehicle entry.
                                                       ExpectTerminated(r.drivingDirection[0], "direction");
                                                   })},
    {"AnalyticsObject", Reading<AnalyticsObject>([](JsonView j, AnalyticsObject& r) { ParseAnalyticsObject(j, &r); },
                                                 [](const AnalyticsObject& r) {
                                                     // A count equal to the limit is allowed, because it
                                                     // means a full array; one more would send a host
                                                     // that loops over the contour past its end.
                                                     Expect(r.contourCount <= kMaxContourPoints, "r.contourCount <= kMaxContourPoints");
                                                     ExpectTerminated(r.category, "category");
                                                     ExpectTerminated(r.track.subText, "subText");
                                                 })},
    {"AnalyticsObjectEx", Reading<AnalyticsObjectEx>([](JsonView j, AnalyticsObjectEx& r) { ParseAnalyticsObjectEx(j, &r); })},
    {"AnalyticsObjectEx2",
     Reading<AnalyticsObjectEx2>([](JsonView j, AnalyticsObjectEx2& r) { ParseAnalyticsObjectEx2(j, &r); })},
    {"TrafficVehicle", Reading<TrafficVehicleRecord>([](JsonView j, TrafficVehicleRecord& r) { ParseTrafficVehicle(j, &r); },
                                                     [](const TrafficVehicleRecord& r) {
                                                         ExpectTerminated(r.plateType, "plateType");
                                                         ExpectTerminated(r.drivingDirection[0], "direction");
                                                         ExpectTerminated(r.customParkNo, "park");
                                                     })},
    {"NonMotor", Reading<NonMotorRecord>(ParseNonMotor)},
    {"FaceAttributeInfo", Reading<FaceAttributeInfo>(ParseFaceAttributeInfo)},
    {"FaceAttributeInfoEx", Reading<FaceAttributeInfoEx>(ParseFaceAttributeInfoEx)},
    {"FacePerson", [](JsonView document) {
         // Written out by hand because this record points to text buffers that the caller
         // supplies. Reading would hand the reader a record without them.
         auto person = std::make_unique<FacePersonInfo>();
         // Not cleared, so the terminator looked for in lent[0] below is not one that the entry
         // put there itself. The rows must stay alive until the last check, since the record only
         // points to them.
         char lent[4][20];
         person->comment = lent[0];
         person->groupId = lent[1];
         person->groupName = lent[2];
         person->featureValue = lent[3];
         // The sizes must equal the row length of lent. A larger number would permit writing into
         // the next row or, for featureValue in the last row, beyond the whole array.
         person->commentSize = person->groupIdSize = person->groupNameSize = person->featureValueSize = 20;
         ParseFacePerson(document, *person);
         Expect(person->imageCount <= kMaxPersonImages, "person->imageCount <= kMaxPersonImages");
         ExpectTerminated(person->country, "country");
         // Stands for the lent buffers: the other three are filled through the same kind of
         // pointer and size, but not looked at.
         ExpectTerminated(lent[0], "comment");
     }},
    {"FacePersonEx", Reading<FacePersonInfoEx>(ParseFacePersonEx,
                                               [](const FacePersonInfoEx& r) {
                                                   // The extended record has three separate counts,
                                                   // each held to its own limit. For example, an
                                                   // imageInfoCount of 6 passes and 7 is reported.
                                                   Expect(r.imageCount <= kMaxPersonImages, "r.imageCount <= kMaxPersonImages");
                                                   Expect(r.imageInfoCount <= 6U, "r.imageInfoCount <= 6U");
                                                   Expect(r.customPersonInfoCount <= 4U, "r.customPersonInfoCount <= 4U");
                                                   ExpectTerminated(r.comment, "comment");
                                                   // Looks at the first element whatever the count
                                                   // says, so the text must be terminated even when the
                                                   // document names no custom info.
                                                   ExpectTerminated(r.customPersonInfos[0].personInfo, "info");
                                               })},
    {"FaceMatch", Reading<FaceMatchResult>(ParseFaceMatch)},
    {"FaceMatchEx", Reading<FaceMatchResultEx>(ParseFaceMatchEx,
                                               [](const FaceMatchResultEx& r) {
                                                   // The scene's path is kept in two places, inside the
                                                   // image and beside it, and each must end within its
                                                   // own field.
                                                   ExpectTerminated(r.sceneImage.filePath, "scene");
                                                   ExpectTerminated(r.sceneImagePath, "scenePath");
                                               })},
    {"HumanTraitsEx", Reading<HumanTraitsEx>(ParseHumanTraitsEx)},
    {"ScoredObject", Reading<ScoredObject>([](JsonView j, ScoredObject& r) { ParseScoredObject(j, &r); },
                                           [](const ScoredObject& r) { ExpectTerminated(r.objectType, "type"); })},
    {"RelatedObject", Reading<RelatedObject>(ParseRelatedObject)},
    {"DetectedObject", Reading<DetectedObject>([](JsonView j, DetectedObject& r) { ParseDetectedObject(j, &r); })},
    {"AnimalObject", Reading<AnimalObject>(ParseAnimalObject)},
    {"SimpleObject", Reading<SimpleObject>(ParseSimpleObject)},
    {"GpsStatus", Reading<GpsStatus>(ParseGpsStatus,
                                     [](const GpsStatus& r) { Expect(r.alarmPointCount <= 128U, "r.alarmPointCount <= 128U"); })},
    {"VehicleMeasurement", Reading<VehicleMeasurement>(ParseVehicleMeasurement)},
    {"TrafficQueue", Reading<TrafficQueueRecord>([](JsonView j, TrafficQueueRecord& r) { ParseTrafficQueue(j, &r); })},
    {"SourceEvent", Reading<SourceEventInfo>(ParseSourceEvent)},
    {"PassengerTicket", Reading<PassengerTicket>([](JsonView j, PassengerTicket& r) { ParsePassengerTicket(j, &r); })},
    {"CallerType", Reading<IntercomCallerInfo>(ParseCallerType)},
    {"MobileNetwork", Reading<MobileNetworkConfig>(ParseMobileNetwork,
                                                   [](const MobileNetworkConfig& r) { ExpectTerminated(r.imei, "imei"); })},
    {"GpsPosition", Reading<GpsPosition>(ParseGpsPosition)},
    {"DiskSmartItem", Reading<DiskSmartItem>(ParseDiskSmartItem)},
    {"SerialAttributes", Reading<SerialAttributes>(ParseSerialAttributes)},
    {"SmallTexts", [](JsonView document) {
         // Starts as zeros, unlike id and code, so its check fails only if the reader fills all 64
         // characters and leaves no terminator.
         char category[64]{};
         char id[52];
         char code[36];
         ParseCategoryText(document, category);
         ParseEventLongId(document, id);
         ParseAdditionalCode(document, code);
         ExpectTerminated(category, "category");
         // The length must match the 3 in the check below; the reader reports through count how
         // many elements it filled.
         int32_t classes[3];
         int32_t count = 0;
         ParseRightClasses(document, classes, count);
         Expect(count <= 3, "count <= 3");
         // The same document is probed with two different arguments, and neither may give a
         // negative result. Each call uses a temporary probe of its own, so the second cannot
         // depend on the first.
         Expect(ArrayDepthProbe(31).Probe(document) >= 0, "ArrayDepthProbe(31).Probe(document) >= 0");
         Expect(ArrayDepthProbe(0).Probe(document) >= 0, "ArrayDepthProbe(0).Probe(document) >= 0");
     }},
    {"Shapes", [](JsonView document) {
         // Several readers of small shapes share this entry. Each gets the whole document whatever
         // its form, so most of them meet input that was not meant for them and must cope with it.
         auto image = std::make_unique<ImageFile>();
         ParseImageFile(document, *image);
         ExpectTerminated(image->filePath, "path");
         auto scene = std::make_unique<SceneImage>();
         ParseSceneImage(document, *scene);
         // Neither the range nor the colour levels are checked afterwards; these calls only
         // exercise the readers on the document.
         RangeRecord range;
         ParseRange(document, range);
         uint8_t levels[8];
         ParseColorLevels(document, levels);
     }},
    {"TimeTexts", [](JsonView document) {
         auto schedule = std::make_unique<WeekSchedule>();
         ParseWeekSchedule(document, *schedule);
         // Reads again into the schedule that the line above may have filled, this time from the
         // nested member. This covers both a document that is the list itself and one that wraps
         // it, as well as a reader that meets a record already in use.
         ParseWeekSchedule(document["TimeSection"], *schedule);
         // A short list on purpose kept local: a document with more sections than 3 must not make
         // the reader write past it.
         WeekTimeSection sections[3];
         ParseSectionList(document, sections);
         // Zeroed first, as is the sized section below, so both readers start from the same state
         // for every document.
         DateTimeFieldsMs time{};
         ParseDateTimeMs(document, time);
         SizedTimeSection sized{};
         CJsonConvertHelper::ParseTimeSection(document, sized);
     }},
};

}  // namespace velkor_test
