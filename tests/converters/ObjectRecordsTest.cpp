/*
 * Reads detected objects, roadside records and a mobile network configuration from JSON, and
 * writes that configuration back. Records are often preset with marker values such as 9 or 1999
 * before a read, so that a member left alone can be told from one set to zero. The readers differ
 * in this and in how they treat arrays of the wrong size, so one reader's rule must not be carried
 * over to another. The writer's warnings are checked through LogLines, which has to exist before
 * the writer runs and is read after it.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "converters/DetectedObjects.h"
#include "converters/Documents.h"
#include "converters/MobileNetwork.h"
#include "converters/Roadside.h"
#include "foundation/Log.h"

namespace velkor_test {
namespace {

using namespace VELKOR;

TEST(DetectedObjects, ScoredObjectsAcceptLongerArrays) {
    ScoredObject scored{.sequence = 9};
    // Without a destination the reader reports 0 and stores nothing; success is 1.
    EXPECT_EQ(ParseScoredObject(Doc("{}"), nullptr), 0);
    Json::Value document = Doc(R"({"ObjectID": 1, "BoundingBox": [1, 2, 3, 4, 5], "Center": [1, 2, 3],
                                   "Score": 80})");
    // Of the 300 characters, 127 are kept and the terminator takes the last byte.
    document["ObjectType"] = std::string(300, 'x');
    ASSERT_EQ(ParseScoredObject(document, &scored), 1);
    EXPECT_EQ(scored.objectId, 1);
    EXPECT_EQ(std::strlen(scored.objectType), 127U);
    // Surplus elements are dropped: the first four of five and the first two of three are used.
    // Too few make the array zero, as the second read shows.
    EXPECT_THAT(scored.boundingBox, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(scored.center, ElementsAre(1, 2));
    // The document has no sequence, so the preset 9 is cleared.
    EXPECT_EQ(scored.sequence, 0);
    EXPECT_EQ(scored.score, 80);
    ParseScoredObject(Doc(R"({"Center": [1]})"), &scored);
    EXPECT_THAT(scored.center, Each(0));
}

TEST(DetectedObjects, TheOthersNeedExactSizes) {
    RelatedObject related{.objectId = 5};
    // A null document leaves the record as it was, so the preset 5 survives.
    ParseRelatedObject(Json::Value(), related);
    EXPECT_EQ(related.objectId, 5U);
    ParseRelatedObject(Doc(R"({"ObjectID": 1, "RelativeID": 2, "ObjectType": "Package",
                               "BoundingBox": [1, 2, 3, 4], "OriginalBoundingBox": [1, 2, 3]})"),
                       related);
    EXPECT_EQ(related.objectId, 1U);
    EXPECT_EQ(related.relativeId, 2U);
    EXPECT_STREQ(related.objectType, "Package");
    EXPECT_THAT(related.boundingBox, ElementsAre(1, 2, 3, 4));
    // Three elements are too few for a box, and none of them is stored.
    EXPECT_THAT(related.originalBoundingBox, Each(0));

    // The preset centre shows that an array of three elements is ignored here, neither cut to two
    // nor cleared.
    DetectedObject detected{.center = {7, 7}};
    EXPECT_EQ(ParseDetectedObject(Doc("{}"), nullptr), 0);
    ASSERT_EQ(ParseDetectedObject(Doc(R"({"ObjectID": 3, "GEObjectType": {"TypeIndex": 4, "TypeName": "Dog"},
        "Confidence": 70, "Action": "Rename", "BoundingBox": [1, 2, 3, 4], "OriginalBoundingBox": [5, 6, 7, 8],
        "Center": [1, 2, 3], "MainColor": [255],
        "Image": {"Offset": -1, "Length": 2, "Width": 3, "Height": 4, "FilePath": "/d.jpg"},
        "CurrentTimeStamp": {"UTC": 86400, "UTCMS": 250}})"),
                                  &detected),
              1);
    EXPECT_EQ(detected.objectId, 3U);
    EXPECT_EQ(detected.typeIndex, 4U);
    EXPECT_STREQ(detected.typeName, "Dog");
    EXPECT_EQ(detected.confidence, 70U);
    // Action names become numbers, "Rename" being 8.
    EXPECT_EQ(detected.action, 8);
    EXPECT_THAT(detected.boundingBox, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(detected.originalBoundingBox, ElementsAre(5, 6, 7, 8));
    EXPECT_THAT(detected.center, ElementsAre(7, 7));
    EXPECT_EQ(detected.mainColorValid, 1);
    // The colour accepts a short array, unlike the boxes: the one element is stored, the rest are
    // zero and the colour is marked valid.
    EXPECT_THAT(detected.mainColor, ElementsAre(255, 0, 0, 0));
    EXPECT_THAT((std::array{detected.image.offset, detected.image.length, detected.image.width,
                            detected.image.height}),
                ElementsAre(-1, 2, 3, 4));
    EXPECT_STREQ(detected.image.filePath, "/d.jpg");
    // 86400 seconds are exactly one day after the start of 1970, which gives midnight on 2 January
    // with no time zone applied. UTCMS supplies the 250 milliseconds.
    EXPECT_THAT(Numbers(detected.currentTimeStamp), ElementsAre(1970, 1, 2, 0, 0, 0, 250, 0, 0));
    // "move" is not recognised by this reader, so the 8 of the previous read becomes 0.
    // ParseObjectAction, by contrast, takes "MOVE" as 2.
    ParseDetectedObject(Doc(R"({"Action": "move"})"), &detected);
    EXPECT_EQ(detected.action, 0);

    auto animal = std::make_unique<AnimalObject>();
    EXPECT_EQ(ParseAnimalObject(Doc(R"({"ObjectID": 1, "Category": "Dog", "BoundingBox": [1, 2, 3, 4],
        "ObjectWeight": 20, "ImageData": {"Length": 5, "FilePath": "/dog.jpg"}, "MotionStatus": 1,
        "InoutRegion": 2, "ResultType": 3})"),
                                *animal),
              1);
    EXPECT_EQ(animal->category, 3);
    EXPECT_THAT(animal->boundingBox, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(animal->objectWeight, 20U);
    EXPECT_EQ(animal->imageData.length, 5U);
    EXPECT_STREQ(animal->imageData.filePath, "/dog.jpg");
    EXPECT_THAT((std::array{animal->motionStatus, animal->inoutRegion, animal->resultType}),
                ElementsAre(1, 2, 3));

    SimpleObject simple{};
    EXPECT_EQ(ParseSimpleObject(Doc(R"({"ObjectID": 2, "ObjectType": "Package", "Center": [3, 4]})"), simple),
              1);
    EXPECT_EQ(simple.objectId, 2U);
    // The type is stored as a number here, 13 for "Package", while RelatedObject keeps the text
    // itself.
    EXPECT_EQ(simple.objectType, 13);
    EXPECT_THAT(simple.center, ElementsAre(3, 4));
}

TEST(Roadside, GpsStatus) {
    auto status = std::make_unique<GpsStatus>();
    // The marker year shows whether an incomplete Time array is skipped as a whole or copied in
    // part.
    status->time[0] = 1999;
    status->alarmPoints[130 % kMaxGpsAlarmPoints] = 0;
    Json::Value document = Doc(R"({"Time": [2022, 7, 13, 8, 9], "Longitude": [120, 30, 0],
        "Latitude": [31, 15, 0], "Altitude": 12.5, "Bearing": 90, "Speed": 60, "SatelliteCount": 65546,
        "AntennasStatus": 5, "PositioningResult": false, "WorkStatus": 3, "SNR": 300, "Source": "InertialNavigation",
        "SignalStrength": 4, "HDOP": 1.5, "PDOP": 2.5})");
    // The 200 entries exceed the 128 that the record holds. The first two are replaced so that one
    // list covers a known high number, an unknown one and an ordinary one.
    document["AlarmPoints"] = Repeated(1, 200);
    document["AlarmPoints"][0] = 202;
    document["AlarmPoints"][1] = 9;
    ParseGpsStatus(document, *status);
    const GpsStatus& s = *status;
    EXPECT_EQ(s.time[0], 1999) << "five elements are too few";
    // Degrees, minutes and seconds become millionths of a degree: 120 + 30/60 = 120.5, and 31 +
    // 15/60 = 31.25 below.
    EXPECT_EQ(s.longitude, 120'500'000.0);
    EXPECT_EQ(s.latitude, 31'250'000.0);
    EXPECT_EQ(s.altitude, 12.5);
    EXPECT_EQ(s.bearing, 90.0);
    EXPECT_EQ(s.speed, 60.0);
    // Sixteen bits are kept: 65546 - 65536 = 10.
    EXPECT_EQ(s.satelliteCount, 10);
    // The number 5 is stored as 1, and an absent member gives 2, as the last line of this test
    // shows.
    EXPECT_EQ(s.antennasStatus, 1);
    EXPECT_EQ(s.positioningResult, 0);
    EXPECT_EQ(s.workStatus, 3);
    EXPECT_EQ(s.alarmPointCount, 128U);
    // Alarm points are translated through a table: 202 becomes 0x2187, 1 becomes 0x2101, and 9,
    // which it does not know, becomes -1. Index 127 is the last slot, so the list was filled to
    // its end.
    EXPECT_THAT((std::array{s.alarmPoints[0], s.alarmPoints[1], s.alarmPoints[127]}),
                ElementsAre(0x2187, -1, 0x2101));
    // One byte is kept: 300 - 256 = 44.
    EXPECT_EQ(s.snr, 44);
    EXPECT_EQ(s.source, 1);
    EXPECT_EQ(s.signalStrength, 4U);
    EXPECT_EQ(s.hdop, 1.5F);
    EXPECT_EQ(s.pdop, 2.5F);

    ParseGpsStatus(Doc(R"({"Time": [2022, 7, 13, 8, 9, 10]})"), *status);
    EXPECT_THAT(s.time, ElementsAre(2022, 7, 13, 8, 9, 10));
    EXPECT_EQ(s.antennasStatus, 2);
}

TEST(Roadside, MeasurementsQueuesAndTickets) {
    // The first document has no MeasureTemper, so these two markers must survive it.
    VehicleMeasurement measure{.leftTemperature = 9, .temperatureUnit = 9};
    EXPECT_EQ(ParseVehicleMeasurement(Doc(R"({"WeighInfo": {"Rough": 3, "Tare": 1, "Net": 2},
        "AvailableSpaceNum": 5, "RadarFreeStream": {"ABSTime": 1.9e10, "VehicleID": 6, "OBUMAC": 7}})"),
                                      measure),
              1);
    EXPECT_THAT((std::array{measure.roughWeight, measure.tareWeight, measure.netWeight,
                            measure.availableSpaces, measure.radarVehicleId, measure.radarObuMac}),
                ElementsAre(3, 1, 2, 5, 6, 7));
    // The value does not fit 32 bits, so it must reach a 64-bit field without being narrowed on
    // the way.
    EXPECT_EQ(measure.radarAbsoluteTime, 19'000'000'000);
    EXPECT_EQ(measure.leftTemperature, 9.0F);
    EXPECT_EQ(measure.temperatureUnit, 9);
    ParseVehicleMeasurement(
        Doc(R"({"RadarFreeStream": {"ABSTime": -2.5}, "MeasureTemper": {"LeftTemperature": 36.5,
        "RightTemperature": 36, "HeadTemperature": 37, "TemperatureUnit": "Kelvin"}})"),
        measure);
    // The fraction is dropped towards zero, so -2.5 becomes -2 and not -3.
    EXPECT_EQ(measure.radarAbsoluteTime, -2);
    EXPECT_THAT((std::array{measure.leftTemperature, measure.rightTemperature, measure.headTemperature}),
                ElementsAre(36.5F, 36.0F, 37.0F));
    // An unknown unit is stored as -1, whereas a missing MeasureTemper left the old unit in place.
    EXPECT_EQ(measure.temperatureUnit, -1);

    TrafficQueueRecord queue{};
    // This reader returns -1 on failure and 0 on success, so its result cannot be tested like that
    // of the readers that return 1 for success.
    EXPECT_EQ(ParseTrafficQueue(Doc("{}"), nullptr), -1);
    EXPECT_EQ(
        ParseTrafficQueue(Doc(R"({"Lane": 3, "BackOfQueue": 120.5, "Rank": "Branch", "State": 2})"), &queue),
        0);
    // The lane goes into the nested flow record, though the document has it at the top level.
    EXPECT_EQ(queue.flow.lane, 3);
    EXPECT_EQ(queue.backOfQueue, 120.5);
    EXPECT_EQ(queue.rank, 4);
    EXPECT_EQ(queue.state, 2);
    // Ranks are compared with case, so "branch" is unknown and replaces the 4 with 0.
    ParseTrafficQueue(Doc(R"({"Rank": "branch"})"), &queue);
    EXPECT_EQ(queue.rank, 0);

    SourceEventInfo source{};
    ParseSourceEvent(Doc(R"({"SrcEvent": "Snap", "SrcTime": "2022-07-13 08:09:10.5", "SrcChannel": 2})"),
                     source);
    EXPECT_STREQ(source.event, "Snap");
    // The digits after the point are taken as a plain number of milliseconds: ".5" gives 5, not
    // 500.
    EXPECT_THAT(Numbers(source.time), ElementsAre(2022, 7, 13, 8, 9, 10, 5, 0, 0));
    EXPECT_EQ(source.channel, 2);

    auto ticket = std::make_unique<PassengerTicket>();
    std::strcpy(ticket->name, "old");
    EXPECT_FALSE(ParsePassengerTicket(Doc("{}"), nullptr));
    EXPECT_TRUE(
        ParsePassengerTicket(Doc(R"({"Flag": 1, "CitizenID": "C1", "DepartureTime": "2022/07/13 08:09:10",
        "Destination": "Port", "ScheduleID": "S9"})"),
                             ticket.get()));
    EXPECT_EQ(ticket->flag, 1U);
    // An absent name is cleared, so nothing of an earlier passenger stays in a reused ticket.
    EXPECT_STREQ(ticket->name, "");
    EXPECT_STREQ(ticket->citizenId, "C1");
    // Slashes between the parts of the date are accepted.
    EXPECT_THAT(Numbers(ticket->departureTime), ElementsAre(2022, 7, 13, 8, 9, 10));
    EXPECT_STREQ(ticket->destination, "Port");
    EXPECT_STREQ(ticket->scheduleId, "S9");

    IntercomCallerInfo caller{.reserved = 5, .callerType = 9};
    // An absent caller resets the type to 0, and the reserved member is never written.
    ParseCallerType(Doc("{}"), caller);
    EXPECT_EQ(caller.callerType, 0);
    ParseCallerType(Doc(R"({"Caller": "Security"})"), caller);
    EXPECT_EQ(caller.callerType, 3);
    EXPECT_EQ(caller.reserved, 5U);
}

// Logs to a file of its own while it lives.
class LogLines {
public:
    // The process number in the name keeps test processes that run at the same time from sharing a
    // log file.
    LogLines() : path_(testing::TempDir() + "mobile_network_" + std::to_string(getpid()) + ".log") {
        LogOpenParams params;
        params.path = path_;
        params.outputMode = kLogToFile;
        OpenLog(params);
    }
    // The log is closed before its file is removed, so nothing still writes to it.
    ~LogLines() {
        CloseLog();
        std::remove(path_.c_str());
    }
    // Returns the whole file as one text. Closing the log first makes sure that everything logged
    // has reached the file, but it also ends the logging, so call this after the code under test
    // has run. The destructor then closes the log a second time.
    std::string All() {
        CloseLog();
        std::ifstream file(path_);
        return {std::istreambuf_iterator<char>(file), {}};
    }

private:
    std::string path_;
};

TEST(MobileNetwork, ReadsAndWritesTheConfiguration) {
    auto config = std::make_unique<MobileNetworkConfig>();
    // The document lists three days only, so this marker on a later day shows that days past the
    // end of the list are not cleared.
    config->timeSections[5][0].enable = 7;
    ParseMobileNetwork(
        Doc(R"({"Enable": true, "Index": 2, "KeepAlive": 30, "APN": "CMNET", "AuthMode": "CHAP",
        "UserName": "user", "Password": "secret", "AutoDial": 1,
        "TimeSection": [["1 08:00:00-17:00:00"], [], ["0 01:02:03-04:05:06", "1 8"]],
        "3GFluxTactic": 1, "3GFluxUp": 100, "3GFlux": 50, "Day3GFluxTactic": "ByTime", "Day3GFluxUp": 10,
        "Day3GFluxUse": 5, "Day3GFluxAction": "3GNetDown", "WorkMode": "Auto", "DailNumber": "*99#",
        "Activate": true, "CardNum": "C", "IMEI": "I", "PIN": "1234", "ICCID": "89"})"),
        *config);
    const MobileNetworkConfig& c = *config;
    EXPECT_THAT((std::array{c.enable, c.index, c.keepAlive, c.apn, c.authMode, c.autoDial}),
                ElementsAre(1, 2, 30, 2, 3, 1));
    // The access point is kept twice, as a number and as its text. The text is what the writer
    // needs when the number is 0.
    EXPECT_STREQ(c.apnText, "CMNET");
    EXPECT_STREQ(c.userName, "user");
    EXPECT_STREQ(c.password, "secret");
    // A section is the enable flag followed by the start and end times, seven numbers in all.
    EXPECT_THAT(Numbers(c.timeSections[0][0]), ElementsAre(1, 8, 0, 0, 17, 0, 0));
    EXPECT_THAT(Numbers(c.timeSections[2][0]), ElementsAre(0, 1, 2, 3, 4, 5, 6));
    EXPECT_THAT(Numbers(c.timeSections[2][1]), Each(0)) << "a section is read whole or not at all";
    EXPECT_EQ(c.timeSections[5][0].enable, 7);
    // The volume tactic is stored one above the document's number, 1 becoming 2, and the writer
    // subtracts the one again.
    EXPECT_THAT((std::array{c.fluxTactic, c.fluxUp, c.flux, c.dayFluxUp, c.dayFluxUse}),
                ElementsAre(2, 100, 50, 10, 5));
    EXPECT_THAT((std::array{c.dayFluxTactic, c.dayFluxAction, c.workMode, c.activate}),
                ElementsAre(2, 2, 16, 1));
    EXPECT_STREQ(c.dialNumber, "*99#");
    EXPECT_STREQ(c.cardNumber, "C");
    EXPECT_STREQ(c.imei, "I");
    EXPECT_STREQ(c.pin, "1234");
    EXPECT_STREQ(c.iccid, "89");

    Json::Value json;
    EXPECT_EQ(BuildMobileNetworkJson(c, json), 1);
    EXPECT_FALSE(json.isMember("Index"));
    EXPECT_EQ(json["APN"], "CMNET");
    EXPECT_EQ(json["AuthMode"], "CHAP");
    EXPECT_EQ(json["3GFluxTactic"].asInt(), 1);
    EXPECT_EQ(json["Day3GFluxAction"], "3GNetDown");
    EXPECT_EQ(json["WorkMode"], "Auto");
    // All seven days are written, though only three were read.
    EXPECT_EQ(json["TimeSection"].size(), 7U);
    EXPECT_EQ(json["TimeSection"][2][0], "0 01:02:03-04:05:06");
    EXPECT_EQ(json["Enable"], true);

    ParseMobileNetwork(Doc(R"({"3GFluxTactic": 7, "APN": "own"})"), *config);
    // A tactic of 7 is out of range and becomes 0, replacing the earlier 2.
    EXPECT_EQ(c.fluxTactic, 0U);
    EXPECT_EQ(c.apn, 0);
    config->workMode = 17;
    json = Json::Value();
    BuildMobileNetworkJson(c, json);
    // Number 0 stands for an access point outside the table, so the stored text is written in its
    // place.
    EXPECT_EQ(json["APN"], "own");
    // A mode of 17, just past "Auto" at 16, gives an empty text. A mode of -1 leaves the member
    // out instead, as the warning test shows.
    EXPECT_EQ(json["WorkMode"], "");
}

TEST(MobileNetwork, AVolumeTacticBelowZeroIsWrittenAsZero) {
    // The stored number is unsigned but is judged as a signed one: both values with the top bit
    // set count as negative and give 0, while 0x7FFFFFFF is merely lowered by one. A stored 0 is
    // not listed because the writer then leaves the member out.
    const struct {
        uint32_t stored;
        int written;
    } cases[] = {
        {1, 0}, {2, 1}, {static_cast<uint32_t>(-1), 0}, {0x8000'0000, 0}, {0x7FFF'FFFF, 0x7FFF'FFFE}};
    for (const auto& c : cases) {
        auto config = std::make_unique<MobileNetworkConfig>();
        config->fluxTactic = c.stored;
        Json::Value json;
        BuildMobileNetworkJson(*config, json);
        EXPECT_EQ(json["3GFluxTactic"], c.written) << c.stored;
    }
}

TEST(MobileNetwork, TheWriterWarnsOfWhatItCannotName) {
    auto config = std::make_unique<MobileNetworkConfig>();
    // Reading an empty object comes first because it sets the access point to -1. A record that
    // was only zeroed would hold 0, which has a meaning of its own.
    ParseMobileNetwork(Doc("{}"), *config);
    EXPECT_EQ(config->apn, -1);
    // These two are set by hand to the values for which the writer finds no name.
    config->workMode = -1;
    config->fluxTactic = 0;

    LogLines log;
    Json::Value json;
    BuildMobileNetworkJson(*config, json);
    for (const char* absent :
         {"APN", "AuthMode", "3GFluxTactic", "Day3GFluxTactic", "Day3GFluxAction", "WorkMode"})
        EXPECT_FALSE(json.isMember(absent)) << absent;
    // The log is read only after the writer has run, since this call closes it.
    const std::string lines = log.All();
    // Two of the texts name emAuthMode and emWorkMode rather than the JSON members, so they are
    // matched as they are logged.
    for (const char* warning :
         {"APN is unknown!", "emAuthMode is unknown!", "3GFluxTactic is unknown!",
          "Day3GFluxTactic is unknown!", "Day3GFluxAction is unknown!", "emWorkMode is unknown!"})
        EXPECT_THAT(lines, testing::HasSubstr(warning));
    EXPECT_THAT(lines, testing::Not(testing::HasSubstr("secret")));
}

}  // namespace
}  // namespace velkor_test
