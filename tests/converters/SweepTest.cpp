// One sweep for every reader: empty, wrongly typed and oversized documents must leave each record within its
// bounds, its counts within their arrays and its texts terminated. The sanitizer builds check the bytes.
#include <cctype>
#include <limits>
#include <sstream>

#include "converters/ConverterReaders.h"
#include "converters/Documents.h"
#include "converters/FacePerson.h"
#include "converters/Shapes.h"
#include "converters/TimeText.h"

namespace velkor_test {

void ReportBreach(const char* what) { ADD_FAILURE() << what; }

namespace {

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

TEST(ConverterSweep, EveryReaderStaysWithinItsRecord) {
    const std::vector<Json::Value> documents = HostileDocuments();
    for (const auto& [name, read] : kReaders) {
        for (size_t i = 0; i < documents.size(); ++i) {
            SCOPED_TRACE(testing::Message() << name << " on document " << i);
            read(documents[i]);
        }
    }
}

// Every writer, given a record whose signed numbers are all `n`. Unsigned numbers stay 0, but for those that
// the host may set negative.
std::vector<std::pair<const char*, std::function<Json::Value(int32_t)>>> Writers() {
    return {
        {"BuildMobileNetworkJson",
         [](int32_t n) {
             auto config = std::make_unique<MobileNetworkConfig>();
             config->enable = config->index = config->keepAlive = config->apn = config->authMode = n;
             config->autoDial = config->dayFluxTactic = config->dayFluxAction = config->workMode = n;
             config->activate = n;
             config->fluxTactic = static_cast<uint32_t>(n);
             for (auto& day : config->timeSections)
                 std::fill(std::begin(day), std::end(day), WeekTimeSection{n});
             Json::Value json;
             BuildMobileNetworkJson(*config, json);
             return json;
         }},
        {"BuildFacePersonExJson",
         [](int32_t n) {
             auto person = std::make_unique<FacePersonInfoEx>();
             person->emotion = person->glassesType = person->eye = person->mouth = person->mask = n;
             person->beard = person->attractive = person->featureState = person->ageMin = person->ageMax = n;
             person->ageRangeValid = 1;
             person->emotionCount = 1;
             person->emotions[0] = n;
             person->groupAttribute = person->featureErrorCode = n;
             person->imageInfoCount = 1;
             person->imageInfos[0].isDetected = person->imageInfos[0].featureState = n;
             person->imageInfos[0].pictureOperation = n;
             Json::Value json;
             BuildFacePersonExJson(json, *person, 0);
             return json;
         }},
        {"DateTimeToJson",
         [](int32_t n) {
             return Built(DateTimeToJson, DateTimeFields{n, n, n, n, n, n});
         }},
        {"BuildCompactDateTime",
         [](int32_t n) {
             return Built(BuildCompactDateTime, DateTimeFields{n, n, n, n, n, n});
         }},
        {"BuildDashedDateTime",
         [](int32_t n) {
             return Built(BuildDashedDateTime, DateTimeFields{n, n, n, n, n, n});
         }},
        {"BuildDateTimeMs",
         [](int32_t n) {
             return Built(BuildDateTimeMs, DateTimeFieldsMs{n, n, n, n, n, n, n});
         }},
        {"BuildDate",
         [](int32_t n) {
             return Built(BuildDate, CalendarDate{n, n, n});
         }},
        {"BuildTimeOfDay",
         [](int32_t n) {
             return Built(BuildTimeOfDay, TimeOfDay{n, n, n});
         }},
        {"BuildTimeRange",
         [](int32_t n) {
             return Built(BuildTimeRange, TimeOfDay{n, n, n}, TimeOfDay{n, n, n});
         }},
        {"BuildWeekSection",
         [](int32_t n) {
             return Built(BuildWeekSection, WeekTimeSection{n, n, n, n, n, n, n});
         }},
        {"BuildTimeSection",
         [](int32_t n) {
             Json::Value json;
             CJsonConvertHelper::BuildTimeSection({.section = {n, n, n, n, n, n, n}}, json);
             return json;
         }},
        {"BuildContactKind",
         [](int32_t n) {
             Json::Value json;
             CJsonConvertHelper::BuildContactKind(n, json);
             return json;
         }},
        {"BuildFourNumbers",
         [](int32_t n) {
             return Built(BuildFourNumbers, FourNumbers{n, n, n, n});
         }},
        {"BuildPoint",
         [](int32_t n) {
             const auto low = static_cast<int16_t>(n);
             return Built(BuildPoint, Point16{low, low});
         }},
        {"BuildTriple",
         [](int32_t n) {
             const int32_t numbers[3] = {n, n, n};
             return Built(BuildTriple, numbers);
         }},
        {"BuildRangeInt",
         [](int32_t n) {
             const auto real = static_cast<float>(n);
             Json::Value json;
             BuildRangeInt({real, real, 1, real, 1, real, {}}, json);
             return json;
         }},
        {"BuildDms", [](int32_t n) { return Built(BuildDms, n / 1000.0); }},
        {"BuildFourState", [](int32_t n) { return Built(BuildFourState, n); }},
        {"BuildFaceDbType", [](int32_t n) { return Built(BuildFaceDbType, n); }},
    };
}

// A negative number that passed through an unsigned type reaches the device above 2^31, as a number or in a
// text. Digits in a text are taken without their sign, which may be a separator.
void ExpectNoWrappedNumber(const Json::Value& value) {
    constexpr uint64_t kLargest = std::numeric_limits<int32_t>::max();
    if (value.isUInt64()) {
        EXPECT_LE(value.asUInt64(), kLargest) << value;
    }
    if (value.isString()) {
        uint64_t digits = 0;
        for (const char c : value.asString() + ' ') {
            if (std::isdigit(static_cast<unsigned char>(c))) {
                digits = std::min(digits * 10 + static_cast<uint64_t>(c - '0'), kLargest + 2);
            } else {
                EXPECT_LE(digits, kLargest + 1) << value;
                digits = 0;
            }
        }
    }
    for (const Json::Value& member : value) ExpectNoWrappedNumber(member);
}

TEST(ConverterSweep, NoWriterSendsANegativeNumberAsAHugeOne) {
    for (const auto& [name, write] : Writers()) {
        for (const int32_t n : {-1, -5, std::numeric_limits<int32_t>::min()}) {
            SCOPED_TRACE(testing::Message() << name << " of " << n);
            ExpectNoWrappedNumber(write(n));
        }
    }
}

}  // namespace
}  // namespace velkor_test
