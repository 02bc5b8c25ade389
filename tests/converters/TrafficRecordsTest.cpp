#include "converters/Analytics.h"
#include "converters/Documents.h"
#include "converters/NonMotor.h"
#include "converters/Traffic.h"
#include "converters/TrafficVehicle.h"

namespace velkor_test {
namespace {

using namespace VELKOR;

TEST(TrafficRecords, AxlesAndPassages) {
    AxleWeights axles{};
    EXPECT_EQ(ParseAxleWeights(Doc(R"({"AxleNum": 3, "MaxDistance": 900, "AxleWeightInfo": [1, 2, 3, 4],
                                       "AxleLengthInfo": [10, 20, 30], "OverWeight": 5, "TotalWeight": 6,
                                       "AxisType": 7})"),
                               axles),
              1);
    EXPECT_THAT(Numbers(axles), ElementsAre(3, 900, 1, 2, 3, 0, 0, 0, 0, 0, 10, 20, 0, 0, 0, 0, 0, 5, 6, 7));
    ParseAxleWeights(Doc(R"({"AxleNum": 12, "AxleWeightInfo": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]})"), axles);
    EXPECT_EQ(axles.axleCount, 8U);
    EXPECT_EQ(axles.weights[7], 8U);
    axles = {};
    ParseAxleWeights(Doc(R"({"AxleNum": 0, "AxleLengthInfo": [10, 20]})"), axles);
    EXPECT_THAT(axles.distances, Each(0));

    VehiclePassage passage{.direction = 9};
    ParseVehiclePassage(Doc(R"({"VehId": 1, "VehLength": 2, "VehWidth": 3, "VehHeight": 4, "VehVolume": 5,
                                "Lane": 6, "Dir": -1, "Time": "2022-07-13", "RailingHigh": 7, "VehSpeed": 8,
                                "VehType": 9, "AxisNum": 10, "AxisType": 11})"),
                        passage);
    EXPECT_THAT(
        (std::array{passage.vehicleId, passage.length, passage.width, passage.height, passage.volume,
                    passage.lane, passage.railingHeight, passage.speed, passage.axleCount, passage.axisType}),
        ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 10, 11));
    EXPECT_EQ(passage.direction, 2);
    EXPECT_STREQ(passage.time, "2022-07-13");
    EXPECT_EQ(passage.vehicleType, 9);
    ParseVehiclePassage(Doc(R"({"Dir": 5, "VehType": 12})"), passage);
    EXPECT_EQ(passage.direction, 2);
    EXPECT_EQ(passage.vehicleType, 0);
}

TEST(TrafficRecords, FlowStatisticsTakeOnlyWhatIsPresent) {
    EXPECT_EQ(ParseTrafficFlowStats(Doc("{}"), nullptr), -1);
    TrafficFlowStats stats{.lane = 4, .period = 9};
    ASSERT_EQ(ParseTrafficFlowStats(Doc(R"({"Lane": 2})"), &stats), 0);
    EXPECT_EQ(stats.lane, 2);
    EXPECT_EQ(stats.period, 9);

    ParseTrafficFlowStats(Doc(R"({"MachineAddress": "Ring road", "MachineName": "Cam 1",
        "DrivingDirection": ["Approach", "North", "South", "ignored"], "UTC": 86400, "UTCMS": 250,
        "Period": 60, "Vehicles": 12, "AverageSpeed": 40.5, "AverageLength": 4.5, "TimeOccupyRatio": 0.25,
        "SpaceOccupyRatio": 0.5, "SpaceHeadway": 30, "TimeHeadway": 2, "Density": 8, "OverSpeedVehicles": 1,
        "UnderSpeedVehicles": 2, "LargeVehicles": 3, "MediumVehicles": 4, "SmallVehicles": 5,
        "MotoVehicles": 6, "LongVehicles": 7})"),
                          &stats);
    EXPECT_STREQ(stats.machineAddress, "Ring road");
    EXPECT_STREQ(stats.machineName, "Cam 1");
    EXPECT_STREQ(stats.drivingDirection[0], "Approach");
    EXPECT_STREQ(stats.drivingDirection[2], "South");
    EXPECT_THAT(Numbers(stats.time), ElementsAre(1970, 1, 2, 0, 0, 0, 250, 0, 0));
    EXPECT_EQ(stats.period, 60);
    EXPECT_EQ(stats.vehicles, 12);
    EXPECT_THAT((std::array{stats.averageSpeed, stats.averageLength, stats.timeOccupancy,
                            stats.spaceOccupancy, stats.spaceHeadway, stats.timeHeadway, stats.density}),
                ElementsAre(40.5F, 4.5F, 0.25F, 0.5F, 30.0F, 2.0F, 8.0F));
    EXPECT_THAT(
        (std::array{stats.overSpeedVehicles, stats.underSpeedVehicles, stats.largeVehicles,
                    stats.mediumVehicles, stats.smallVehicles, stats.motoVehicles, stats.longVehicles}),
        ElementsAre(1, 2, 3, 4, 5, 6, 7));
}

constexpr char kAnalyticsObject[] = R"({
    "ObjectID": 7, "RelativeID": 8, "ObjectType": "Vehicle", "Text": "AB123", "Category": "Bus",
    "SubText": "sub", "Confidence": 90, "Action": "appear", "BoundingBox": [1, 2, 3, 4, 5],
    "Center": [10, 20], "Contour": [[1, 1], [5], [3, 3]], "MainColor": [255, 0, 0, 255], "ShotFrame": true,
    "Image": {"Offset": 100, "Length": 200, "Width": 65537, "Height": 480, "FilePath": "/img/1.jpg",
              "QulityScore": 300},
    "StartTimeStamp": {"UTC": 0, "UTCMS": 250}, "EndTimeStamp": {"UTCMS": 5},
    "OriginalBoundingBox": [5, 6, 7, 8], "Sign": {"BoundingBox": [1, 2, 3]},
    "CurrentSequence": 1, "BeginSequence": 2, "EndSequence": 3, "BeginFileOffset": 1.9e10,
    "EndFileOffset": -2.5, "TimeType": "RELATIVE", "ColorSimilar": {"Red": 10, "White": 20},
    "SubBrand": 5, "BrandYear": 2020, "CarLogoIndex": 70000,
    "LowerBodyColor": [1, 2, 3, 4], "Person": {"Stature": 170, "Direction": "RightToLeft"},
    "SynopsisExtra": {"Speed": 30, "Size": 40, "Direction": [[1, 2], [3, 4]]}})";

template <class Record>
void ExpectCommonAnalytics(const Record& r) {
    EXPECT_EQ(r.objectId, 7);
    EXPECT_EQ(r.track.relativeId, 8);
    EXPECT_STREQ(r.objectType, "Vehicle");
    EXPECT_STREQ(r.text, "AB123");
    EXPECT_STREQ(r.category, "Bus");
    EXPECT_STREQ(r.track.subText, "sub");
    EXPECT_EQ(r.confidence, 90);
    EXPECT_EQ(r.action, 1);
    EXPECT_THAT(r.boundingBox, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(r.center, ElementsAre(10, 20));
    EXPECT_EQ(r.contourCount, 3);
    EXPECT_THAT(Numbers(r.contour),
                ElementsAre(0x00010001, 0, 0x00030003, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(r.mainColor, 0xFF0000FFU);
    EXPECT_EQ(r.mainColorValid, 1);
    EXPECT_EQ(r.shotFrame, 1);
    EXPECT_EQ(r.imagePresent, 1);
    EXPECT_EQ(r.image.offset, 100U);
    EXPECT_EQ(r.image.length, 200U);
    EXPECT_EQ(r.image.width, 1);
    EXPECT_EQ(r.image.height, 480);
    ASSERT_TRUE(r.image.filePath);
    EXPECT_STREQ(r.image.filePath.get(), "/img/1.jpg");
    EXPECT_THAT(Numbers(r.stamps.start), ElementsAre(1970, 1, 1, 0, 0, 0, 250, 0, 0));
    EXPECT_THAT(Numbers(r.stamps.end), ElementsAre(1970, 1, 1, 0, 0, 0, 5, 0, 0));
    EXPECT_THAT(Numbers(r.stamps.current), Each(0));
    EXPECT_THAT(r.track.originalBoundingBox, ElementsAre(5, 6, 7, 8));
    EXPECT_THAT(r.track.signBoundingBox, Each(0));
    EXPECT_THAT((std::array{r.track.currentSequence, r.track.beginSequence, r.track.endSequence}),
                ElementsAre(1, 2, 3));
    EXPECT_EQ(int64_t{r.track.beginFileOffset}, 19'000'000'000);
    EXPECT_EQ(int64_t{r.track.endFileOffset}, -2);
    EXPECT_EQ(r.timeType, 1);
    EXPECT_THAT(r.track.colorSimilar, ElementsAre(10, 0, 0, 0, 0, 0, 0, 20));
}

TEST(AnalyticsObjects, AllThreeLayoutsReadOneDocument) {
    const Json::Value document = Doc(kAnalyticsObject);
    AnalyticsObject old;
    ASSERT_EQ(ParseAnalyticsObject(document, &old), 0);
    ExpectCommonAnalytics(old);
    EXPECT_EQ(old.subBrand, 5);
    EXPECT_EQ(old.brandYear, 2020);
    EXPECT_EQ(old.carLogoIndex, 70000 & 0xFFFF);

    AnalyticsObjectEx ex;
    ex.stature = 5;
    ASSERT_EQ(ParseAnalyticsObjectEx(document, &ex), 0);
    ExpectCommonAnalytics(ex);
    EXPECT_EQ(ex.dwSize, sizeof(AnalyticsObjectEx));
    EXPECT_EQ(ex.image.qualityScore, 44);
    EXPECT_EQ(ex.lowerBodyColor, 0x01020304U);
    EXPECT_EQ(ex.lowerBodyColorValid, 1);
    EXPECT_EQ(ex.stature, 170);
    EXPECT_EQ(ex.direction, 2);

    auto ex2 = std::make_unique<AnalyticsObjectEx2>();
    ASSERT_EQ(ParseAnalyticsObjectEx2(document, ex2.get()), 1);
    ExpectCommonAnalytics(ex2->object);
    EXPECT_EQ(ex2->object.dwSize, sizeof(AnalyticsObjectEx2));
    EXPECT_EQ(ex2->object.image.qualityScore, 0);
    EXPECT_EQ(ex2->speed, 30);
    EXPECT_EQ(ex2->size, 40);
    EXPECT_EQ(ex2->directionValid, 1);
    EXPECT_THAT(ex2->directionStart, ElementsAre(1, 2));
    EXPECT_THAT(ex2->directionEnd, ElementsAre(3, 4));

    EXPECT_EQ(ParseAnalyticsObject(document, nullptr), -1);
    EXPECT_EQ(ParseAnalyticsObjectEx(document, nullptr), -1);
    EXPECT_EQ(ParseAnalyticsObjectEx2(document, nullptr), 0);
}

TEST(AnalyticsObjects, ShortColoursAndLongContours) {
    AnalyticsObjectEx ex;
    Json::Value document = Doc(R"({"MainColor": [1, 2, 3]})");
    document["Contour"] = Repeated(Doc("[1, 2]"), 20);
    ParseAnalyticsObjectEx(document, &ex);
    EXPECT_EQ(ex.mainColorValid, 0);
    EXPECT_EQ(ex.contourCount, kMaxContourPoints);
    EXPECT_EQ(ex.imagePresent, 0);
    EXPECT_FALSE(ex.image.filePath);
}

TEST(TrafficVehicle, AnEmptyObjectGivesTheDefaults) {
    auto record = std::make_unique<TrafficVehicleRecord>();
    record->speed = 5;
    ASSERT_EQ(ParseTrafficVehicle(Doc("{}"), record.get()), 0);
    EXPECT_EQ(record->speed, 0);
    EXPECT_EQ(record->vehicleSize, -1);
    EXPECT_EQ(record->direction, 8);
    EXPECT_FALSE(record->deviceAddress || record->machineAddress || record->detailedAddress);
    EXPECT_EQ(ParseTrafficVehicle(Doc("{}"), nullptr), -1);
}

TEST(TrafficVehicle, AFullDocument) {
    auto record = std::make_unique<TrafficVehicleRecord>();
    const std::string longType(40, 'T');
    Json::Value document = Doc(R"({
        "PlateNumber": "AB123", "PlateColor": "Blue", "VehicleColor": "White", "Speed": 61,
        "Event": "TrafficJunction", "ViolationCode": "1625", "ViolationDesc": "Red light",
        "LowerSpeedLimit": 10, "UpperSpeedLimit": 60, "OverSpeedMargin": 5, "UnderSpeedMargin": 6, "Lane": 2,
        "VehicleSize": "Oversize", "VehicleLength": 4.5, "SnapshotMode": 1, "ChannelName": "Gate",
        "MachineName": "Cam", "MachineGroup": "East", "RoadwayNo": "R1",
        "DrivingDirection": ["Approach", "North", "South", "West", "East"], "DeviceAddress": "Main st",
        "VehicleSign": "Audi", "Redundance": [1, 2, 3, 4, 5, 6, 7, 300, 9, 10, 11, 12],
        "MachineAddress": null, "ActualShutter": 1.5, "ActualGain": 258, "Direction": 3,
        "DetailedAddress": "No. 5", "DefendCode": "D", "TrafficBlackListID": 9,
        "VehicleColorRGB": [1, 2, 3, 4], "UTC": 86400, "RecNo": 77, "CustomParkNo": "P9",
        "StereoGarage": {"DeckNo": 1, "FreeDeckCount": 2, "TotalDeckCount": 4}, "ViolationName": "Run",
        "Weight": 1500, "CustomRoadwayDirection": "Up", "PhysicalLane": 3, "MovingDirection": 2,
        "EleTagInfoUTC": 0, "CarWindow": {"BoundingBox": [1, 2, 3, 4]},
        "WhiteList": {"TrustCar": true, "BeginTime": "2022-07-13 08:09:10", "CancelTime": "2023-01-01",
                      "AuthorityList": {"OpenGate": 1}},
        "CarType": "NormalCar", "LaneType": "Bus", "VehicleBrandYearText": "2019", "Category": "Car",
        "BlackList": {"Enable": true, "IsBlackCar": false, "BeginTime": "2020-01-02 03:04:05"}})");
    document["PlateType"] = longType;
    ASSERT_EQ(ParseTrafficVehicle(document, record.get()), 0);
    const TrafficVehicleRecord& r = *record;
    EXPECT_STREQ(r.plateNumber, "AB123");
    EXPECT_EQ(std::string(r.plateType), longType.substr(0, 31));
    EXPECT_STREQ(r.plateColor, "Blue");
    EXPECT_STREQ(r.vehicleColor, "White");
    EXPECT_EQ(r.speed, 61);
    EXPECT_STREQ(r.event, "TrafficJunction");
    EXPECT_STREQ(r.violationCode, "1625");
    EXPECT_STREQ(r.violationDesc, "Red light");
    EXPECT_THAT(
        (std::array{r.lowerSpeedLimit, r.upperSpeedLimit, r.overSpeedMargin, r.underSpeedMargin, r.lane}),
        ElementsAre(10, 60, 5, 6, 2));
    EXPECT_EQ(r.vehicleSize, 4);
    EXPECT_EQ(r.vehicleLength, 4.5F);
    EXPECT_EQ(r.snapshotMode, 1);
    EXPECT_STREQ(r.channelName, "Gate");
    EXPECT_STREQ(r.machineName, "Cam");
    EXPECT_STREQ(r.machineGroup, "East");
    EXPECT_STREQ(r.roadwayNo, "R1");
    EXPECT_STREQ(r.drivingDirection[0], "Approach");
    EXPECT_STREQ(r.drivingDirection[1], "North");
    EXPECT_STREQ(r.drivingDirection[2], "South");
    EXPECT_STREQ(r.deviceAddress.get(), "Main st");
    EXPECT_STREQ(r.vehicleSign, "Audi");
    EXPECT_THAT(r.redundance, ElementsAre(1, 2, 3, 4, 5, 6, 7, 44));
    ASSERT_TRUE(r.machineAddress);
    EXPECT_STREQ(r.machineAddress.get(), "");
    EXPECT_EQ(r.actualShutter, 1.5F);
    EXPECT_EQ(r.actualGain, 2);
    EXPECT_EQ(r.direction, 3);
    EXPECT_STREQ(r.detailedAddress.get(), "No. 5");
    EXPECT_STREQ(r.defendCode, "D");
    EXPECT_EQ(r.trafficBlackListId, 9);
    EXPECT_THAT(r.vehicleColorRgb, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(Numbers(r.utc), ElementsAre(1970, 1, 2, 0, 0, 0));
    EXPECT_EQ(r.recNo, 77);
    EXPECT_STREQ(r.customParkNo, "P9");
    EXPECT_THAT(Numbers(r.stereoGarage), ElementsAre(1, 2, 0, 4));
    EXPECT_STREQ(r.violationName, "Run");
    EXPECT_EQ(r.weight, 1500);
    EXPECT_STREQ(r.customRoadwayDirection, "Up");
    EXPECT_EQ(r.physicalLane, 3);
    EXPECT_EQ(r.movingDirection, 2U);
    EXPECT_THAT(Numbers(r.eleTagInfoUtc), ElementsAre(1970, 1, 1, 0, 0, 0));
    EXPECT_THAT(r.carWindowBoundingBox, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(r.whiteListTrustCar, 1);
    EXPECT_THAT(Numbers(r.whiteListBeginTime), ElementsAre(2022, 7, 13, 8, 9, 10));
    EXPECT_THAT(Numbers(r.whiteListCancelTime), ElementsAre(2023, 1, 1, 0, 0, 0));
    EXPECT_EQ(r.whiteListOpenGate, 1);
    EXPECT_EQ(r.carType, 3);
    EXPECT_EQ(r.laneType, 4);
    EXPECT_STREQ(r.vehicleBrandYearText, "2019");
    EXPECT_STREQ(r.category, "Car");
    EXPECT_EQ(r.blackListEnable, 1);
    EXPECT_EQ(r.blackListIsBlackCar, 0);
    EXPECT_THAT(Numbers(r.blackListBeginTime), ElementsAre(2020, 1, 2, 3, 4, 5));
}

TEST(TrafficVehicle, MembersThatNeedTheirKind) {
    auto record = std::make_unique<TrafficVehicleRecord>();
    ParseTrafficVehicle(Doc(R"({"VehicleSize": "medium", "VehicleColorRGB": [1, 2, 3], "UTC": "100",
                                "Weight": 1.5, "DrivingDirection": ["Approach"], "DeviceAddress": null,
                                "CarType": ""})"),
                        record.get());
    EXPECT_EQ(record->vehicleSize, -1);
    EXPECT_THAT(record->vehicleColorRgb, Each(0));
    EXPECT_THAT(Numbers(record->utc), Each(0));
    EXPECT_EQ(record->weight, 0);
    EXPECT_STREQ(record->drivingDirection[1], "");
    EXPECT_FALSE(record->deviceAddress);
    EXPECT_EQ(record->carType, 0);
}

TEST(NonMotor, AFullDocument) {
    auto record = std::make_unique<NonMotorRecord>();
    record->riders[1].age = 99;
    ParseNonMotor(Doc(R"({
        "ObjectID": 3, "Category": "Bicycle", "BoundingBox": [1, 2, 3, 4, 5], "OriginalBoundingBox": [1, 2, 3],
        "MainColor": [9, 8, 7, 6], "Color": "Other",
        "Image": {"Offset": 1, "Length": 2, "Width": 3, "Height": 4, "FilePath": "/a.jpg"},
        "NumOfCycling": 1,
        "RiderList": [{"FeatureValid": true, "Sex": "Female", "Age": 30, "Helmet": 1, "Call": 2, "Bag": 3,
                       "CarrierBag": 4, "Umbrella": 5, "Glasses": 6, "Mask": 7, "Emotion": "Smile",
                       "UpClothes": 8, "DownClothes": 9, "UpperBodyColor": "Red", "LowerBodyColor": "red",
                       "FaceImage": {"Offset": 10, "Length": 11},
                       "FaceAttributes": {"Sex": "Male", "Eye": 0}, "HasHat": 3, "Cap": 3, "HairStyle": 2.0}],
        "SceneImage": {"Offset": 20, "Length": 21, "Width": 22, "Height": 23},
        "FaceSceneImage": {"Offset": 30}, "NumOfFace": 2, "Speed": 3.5,
        "FeatureVector": {"Offset": 40, "Length": 41, "FeatureEnc": true}, "FeatureVersion": "1003001009002",
        "Plate": {"Text": "P1", "BoundingBox": [1, 2, 3, 4, 5], "OriginalBoundingBox": [4, 3, 2, 1],
                  "PlateImage": {"Offset": 50}, "PlateColor": "Yellow"},
        "Center": [65537, 2], "FaceFeatureVector": {"Length": 60}, "FaceFeatureVersion": "10030010090021"})"),
                  *record);
    const NonMotorRecord& r = *record;
    EXPECT_EQ(r.objectId, 3);
    EXPECT_EQ(r.category, 4);
    EXPECT_THAT(r.boundingBox, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(r.originalBoundingBox, Each(0));
    EXPECT_THAT(r.mainColor, ElementsAre(9, 8, 7, 6));
    EXPECT_EQ(r.color, 29);
    EXPECT_EQ(r.imageValid, 1);
    EXPECT_THAT((std::array{r.image.offset, r.image.length, r.image.width, r.image.height}),
                ElementsAre(1, 2, 3, 4));
    EXPECT_STREQ(r.image.filePath, "/a.jpg");
    EXPECT_EQ(r.numOfCycling, 1);

    const NonMotorRider& rider = r.riders[0];
    EXPECT_EQ(rider.featureValid, 1);
    EXPECT_EQ(rider.sex, 2);
    EXPECT_THAT((std::array{rider.age, rider.helmet, rider.call, rider.bag, rider.carrierBag, rider.umbrella,
                            rider.glasses, rider.mask, rider.upClothes, rider.downClothes}),
                ElementsAre(30, 1, 2, 3, 4, 5, 6, 7, 8, 9));
    EXPECT_EQ(rider.emotion, 2);
    EXPECT_EQ(rider.upperBodyColor, 5);
    EXPECT_EQ(rider.lowerBodyColor, 0);
    EXPECT_EQ(rider.faceImageValid, 1);
    EXPECT_THAT(Numbers(rider.faceImage), ElementsAre(10, 11, 0, 0));
    EXPECT_EQ(rider.faceAttributesValid, 1);
    EXPECT_EQ(rider.faceAttributes.sex, 1);
    EXPECT_EQ(rider.faceAttributes.eye, 1);
    EXPECT_THAT((std::array{rider.hasHat, rider.cap, rider.hairStyle}), ElementsAre(0, 3, 0));
    EXPECT_EQ(r.riders[1].age, 99) << "riders beyond the list are left alone";

    EXPECT_THAT(Numbers(r.sceneImage), ElementsAre(20, 21, 22, 23));
    EXPECT_THAT(Numbers(r.faceSceneImage), ElementsAre(30, 0, 0, 0));
    EXPECT_EQ(r.numOfFace, 2);
    EXPECT_EQ(r.speed, 3.5F);
    EXPECT_THAT((std::array<uint32_t, 3>{r.featureVector.offset, r.featureVector.length,
                                         static_cast<uint32_t>(r.featureVector.encrypted)}),
                ElementsAre(40, 41, 1));
    EXPECT_EQ(r.featureVersion, 39U);
    EXPECT_STREQ(r.plateText, "P1");
    EXPECT_THAT(r.plateBoundingBox, Each(0));
    EXPECT_THAT(r.plateOriginalBoundingBox, ElementsAre(4, 3, 2, 1));
    EXPECT_THAT(Numbers(r.plateImage), ElementsAre(50, 0, 0, 0));
    EXPECT_EQ(r.plateColor, 3);
    EXPECT_THAT(r.center, ElementsAre(1, 2));
    EXPECT_EQ(r.faceFeatureVector.length, 60U);
    EXPECT_EQ(r.faceFeatureVersion, 0U);
}

TEST(NonMotor, RidersAreCappedAndVersionsNeedAllDigits) {
    auto record = std::make_unique<NonMotorRecord>();
    record->featureVersion = 5;
    Json::Value document = Doc("{}");
    document["RiderList"] = Repeated(Doc(R"({"Age": 1})"), 20);
    ParseNonMotor(document, *record);
    EXPECT_EQ(record->riders[15].age, 1);
    EXPECT_EQ(record->featureVersion, 5U);

    uint32_t version = 7;
    ParseFeatureVersion(Doc("1003001009002"), &version);
    EXPECT_EQ(version, 0U) << "a number is no code";
    ParseFeatureVersion(Doc(R"("1204002005007")"), &version);
    EXPECT_EQ(version, 182U);
    ParseFeatureVersion(Doc(R"("1204002005007")"), nullptr);
}

}  // namespace
}  // namespace velkor_test
