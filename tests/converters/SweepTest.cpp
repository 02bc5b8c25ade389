// One sweep for every reader: empty, wrongly typed and oversized documents must leave each record within its
// bounds, its counts within their arrays and its texts terminated. The sanitizer builds check the bytes.
#include <functional>
#include <memory>
#include <sstream>

#include "converters/Analytics.h"
#include "converters/DetectedObjects.h"
#include "converters/Documents.h"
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
namespace {

using namespace VELKOR;

// Every member name that a reader looks for.
constexpr std::string_view kKeys =
    "3GFlux 3GFluxTactic 3GFluxUp ABSTime APN Action Activate ActualGain ActualShutter AdditionalCode "
    "Address Age AgeGroup AlarmPoints Altitude Angle AntennasStatus Attractive AuthMode AuthorityList "
    "AutoDial AvailableSpaceNum AverageLength AverageSpeed AxisNum AxisType AxleLengthInfo AxleNum "
    "AxleWeightInfo BackBag BackOfQueue Bag BagColor Beard Bearing BeginFileOffset BeginSequence "
    "BeginTime Birthday Black BlackList Blue BoundingBox BrandYear Call Caller CancelTime Cap "
    "CarLogoIndex CarType CarWindow CardNum CarrierBag Category Center CertificateType Channel "
    "ChannelName CitizenID City CoatColor CoatType Color ColorSimilar Comment Confidence Contour Country "
    "Current CurrentSequence CurrentTimeStamp CustomParkNo CustomPersonInfo CustomRoadwayDirection Cyan "
    "DailNumber DataType Day3GFluxAction Day3GFluxTactic Day3GFluxUp Day3GFluxUse DeckNo Default "
    "DefendCode Density DepartureTime Destination DetailedAddress DeviceAddress Dir Direction DownClothes "
    "DrivingDirection EffectiveTime EleTagInfoUTC Emotion Enable EndFileOffset EndSequence Event "
    "EventLongID Eye FaceAttributes FaceFeatureVector FaceFeatureVersion FaceImage FaceSceneImage "
    "FeatureEnc FeatureErrCode FeatureState FeatureValid FeatureValue FeatureValueInfo FeatureVector "
    "FeatureVersion FilePath Flag FreeDeckCount FullDeckCount GEObjectType Glass Glasses GlassesType "
    "Green GroupAttribute GroupID GroupName HDOP HairColor HairStyle HasBag HasHat HasUmbrella HatColor "
    "HatType HeadTemperature Height Helmet Hold HomeAddress Human ICCID ID IMEI Image ImageData Important "
    "Index InoutRegion IsBlackCar IsCustomType IsDetected IsHit KeepAlive Lane LaneType LargeVehicles "
    "Latitude LeftTemperature Length Liveness LongVehicles Longitude LowerBodyColor LowerBodyColorSimilar "
    "LowerSpeedLimit MachineAddress MachineGroup MachineName MainColor Mask MaskColor Max MaxDistance "
    "MaxN MaxP MeasureTemper MediumVehicles MessengerBag Min MotionStatus MotoVehicles Mouth "
    "MovingDirection Name Net NumOfCycling NumOfFace OBUMAC ObjectID ObjectType ObjectWeight Offset "
    "OpenGate OriginalBoundingBox OverSpeedMargin OverSpeedVehicles OverWeight PDOP PIN Password Period "
    "Person PersonInfo PhysicalLane PicOperate PictureID Plate PlateColor PlateImage PlateNumber "
    "PlateType PositioningResult Predict Province Purple QulityScore RadarFreeStream RailingHigh Range "
    "Rank Raw RecNo Red Redundance RelativeID ResultType RiderList RightTemperature RoadwayNo Rough SNR "
    "SatelliteCount SceneImage ScheduleID Score Sequence Sex ShoesColor ShoesType ShotFrame ShoulderBag "
    "Sign SignalStrength Similarity Size SmallVehicles SnapTime SnapshotMode Source SpaceHeadway "
    "SpaceOccupyRatio Speed SrcChannel SrcEvent SrcTime State Stature Step StereoGarage Strabismus "
    "SubBrand SubText Sync SynopsisExtra Tare TemperatureUnit Text Threshold Time TimeHeadway "
    "TimeOccupyRatio TimeSection TimeType TotalDeckCount TotalWeight TrafficBlackListID TrousersColor "
    "TrousersPattern TrousersType TrustCar Type TypeIndex TypeName UID UTC UTCMS Umbrella UmbrellaColor "
    "UnderSpeedMargin UnderSpeedVehicles UpClothes UpperBodyColor UpperBodyColorSimilar UpperPattern "
    "UpperSpeedLimit UpperType UserName VehHeight VehId VehLength VehSpeed VehType VehVolume VehWidth "
    "VehicleBrandYearText VehicleColor VehicleColorRGB VehicleID VehicleLength VehicleSign VehicleSize "
    "Vehicles ViolationCode ViolationDesc ViolationName WeighInfo Weight White WhiteList Width WorkMode "
    "WorkStatus Worst Yellow ";

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    std::istringstream words{std::string(kKeys)};
    for (std::string key; words >> key;) keys.push_back(key);
    return keys;
}

Json::Value WithEveryKey(const Json::Value& value) {
    Json::Value object(Json::objectValue);
    for (const std::string& key : Keys()) object[key] = value;
    return object;
}

std::string Oversized(size_t characters) {
    std::string text;
    for (size_t i = 0; i < characters; ++i) text += "\xC3\xA9";  // two bytes each
    return text;
}

// The documents of the sweep.
std::vector<Json::Value> HostileDocuments() {
    const Json::Value text = Oversized(3000);
    const std::vector<Json::Value> values = {
        Json::Value(),
        "",
        text,
        -1,
        Json::Value::UInt64(1) << 40,
        1e300,
        -1e300,
        true,
        Repeated(text, 300),
        Repeated(Doc("[1, 2, 3, 4, 5, 6, 7]"), 300),
        Repeated(Doc("[]"), 3),
        Json::Value(Json::objectValue),
    };
    std::vector<Json::Value> documents(values.begin(), values.end());
    for (const Json::Value& value : values) documents.push_back(WithEveryKey(value));
    documents.push_back(WithEveryKey(WithEveryKey(Oversized(150))));
    documents.push_back(WithEveryKey(WithEveryKey(-1)));
    documents.push_back(WithEveryKey(Repeated(WithEveryKey(-1), 60)));
    return documents;
}

template <size_t N>
void ExpectTerminated(const char (&field)[N], const char* name) {
    EXPECT_LT(strnlen(field, N), N) << name;
}

template <class Record, class Reader>
std::function<void(JsonView)> Reading(Reader read, std::function<void(const Record&)> check = {}) {
    return [read, check](JsonView document) {
        auto record = std::make_unique<Record>();
        read(document, *record);
        if (check) check(*record);
    };
}

const std::pair<const char*, std::function<void(JsonView)>> kReaders[] = {
    {"AxleWeights", Reading<AxleWeights>(ParseAxleWeights,
                                         [](const AxleWeights& r) { EXPECT_LE(r.axleCount, 8U); })},
    {"VehiclePassage", Reading<VehiclePassage>(ParseVehiclePassage,
                                               [](const VehiclePassage& r) { ExpectTerminated(r.time, "time"); })},
    {"TrafficFlowStats", Reading<TrafficFlowStats>([](JsonView j, TrafficFlowStats& r) { ParseTrafficFlowStats(j, &r); },
                                                   [](const TrafficFlowStats& r) {
                                                       ExpectTerminated(r.drivingDirection[0], "direction");
                                                   })},
    {"AnalyticsObject", Reading<AnalyticsObject>([](JsonView j, AnalyticsObject& r) { ParseAnalyticsObject(j, &r); },
                                                 [](const AnalyticsObject& r) {
                                                     EXPECT_LE(r.contourCount, kMaxContourPoints);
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
         auto person = std::make_unique<FacePersonInfo>();
         char lent[4][20];
         person->comment = lent[0];
         person->groupId = lent[1];
         person->groupName = lent[2];
         person->featureValue = lent[3];
         person->commentSize = person->groupIdSize = person->groupNameSize = person->featureValueSize = 20;
         ParseFacePerson(document, *person);
         EXPECT_LE(person->imageCount, kMaxPersonImages);
         ExpectTerminated(person->country, "country");
         ExpectTerminated(lent[0], "comment");
     }},
    {"FacePersonEx", Reading<FacePersonInfoEx>(ParseFacePersonEx,
                                               [](const FacePersonInfoEx& r) {
                                                   EXPECT_LE(r.imageCount, kMaxPersonImages);
                                                   EXPECT_LE(r.imageInfoCount, 6U);
                                                   EXPECT_LE(r.customPersonInfoCount, 4U);
                                                   ExpectTerminated(r.comment, "comment");
                                                   ExpectTerminated(r.customPersonInfos[0].personInfo, "info");
                                               })},
    {"FaceMatch", Reading<FaceMatchResult>(ParseFaceMatch)},
    {"FaceMatchEx", Reading<FaceMatchResultEx>(ParseFaceMatchEx,
                                               [](const FaceMatchResultEx& r) {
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
                                     [](const GpsStatus& r) { EXPECT_LE(r.alarmPointCount, 128U); })},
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
         char category[64]{};
         char id[52];
         char code[36];
         ParseCategoryText(document, category);
         ParseEventLongId(document, id);
         ParseAdditionalCode(document, code);
         ExpectTerminated(category, "category");
         int32_t classes[3];
         int32_t count = 0;
         ParseRightClasses(document, classes, count);
         EXPECT_LE(count, 3);
         EXPECT_GE(ArrayDepthProbe(31).Probe(document), 0);
         EXPECT_GE(ArrayDepthProbe(0).Probe(document), 0);
     }},
    {"Shapes", [](JsonView document) {
         auto image = std::make_unique<ImageFile>();
         ParseImageFile(document, *image);
         ExpectTerminated(image->filePath, "path");
         auto scene = std::make_unique<SceneImage>();
         ParseSceneImage(document, *scene);
         RangeRecord range;
         ParseRange(document, range);
         uint8_t levels[8];
         ParseColorLevels(document, levels);
     }},
    {"TimeTexts", [](JsonView document) {
         auto schedule = std::make_unique<WeekSchedule>();
         ParseWeekSchedule(document, *schedule);
         ParseWeekSchedule(document["TimeSection"], *schedule);
         WeekTimeSection sections[3];
         ParseSectionList(document, sections);
         DateTimeFieldsMs time{};
         ParseDateTimeMs(document, time);
         SizedTimeSection sized{};
         CJsonConvertHelper::ParseTimeSection(document, sized);
     }},
};

TEST(ConverterSweep, EveryReaderStaysWithinItsRecord) {
    const std::vector<Json::Value> documents = HostileDocuments();
    for (const auto& [name, read] : kReaders) {
        for (size_t i = 0; i < documents.size(); ++i) {
            SCOPED_TRACE(testing::Message() << name << " on document " << i);
            read(documents[i]);
        }
    }
}

}  // namespace
}  // namespace velkor_test
