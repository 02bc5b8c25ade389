// One sweep for every reader: empty, wrongly typed and oversized documents must leave each record within its
// bounds, its counts within their arrays and its texts terminated. The sanitizer builds check the bytes.
#include <sstream>

#include "converters/ConverterReaders.h"
#include "converters/Documents.h"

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

}  // namespace
}  // namespace velkor_test
