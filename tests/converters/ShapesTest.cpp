/*
 * Converts small shared shapes, serial port settings, word tables and single values between JSON
 * and C++ types. Targets are filled with markers before a call, because the functions differ in
 * what they do on bad input: some leave the target alone, some clear it, and some store -1.
 * Variables carry over from one check to the next within a test, so the order of the checks
 * matters. Writers are mostly called through Built, which hands them a null value and returns what
 * they made of it.
 */
#include "converters/Shapes.h"

#include "converters/Documents.h"
#include "converters/SerialPort.h"
#include "converters/SmallReaders.h"
#include "converters/Vocabulary.h"

namespace velkor_test {
namespace {

using namespace VELKOR;

TEST(Shapes, BoxesAndPointsNeedTheirExactSize) {
    FourNumbers box{9, 9, 9, 9};
    // On a wrong size both readers return false, but ParseRect leaves the box as it was while
    // ParseFourNumbers fills it with zeros.
    EXPECT_FALSE(ParseRect(Doc("[1, 2, 3]"), box));
    EXPECT_THAT(box, ElementsAre(9, 9, 9, 9));
    EXPECT_FALSE(ParseFourNumbers(Doc("[1, 2, 3]"), box));
    EXPECT_THAT(box, Each(0));
    // An object with four members has the right size but is still refused, since only an array
    // will do.
    EXPECT_FALSE(ParseFourNumbers(Doc(R"({"a": 1, "b": 2, "c": 3, "d": 4})"), box));
    // Elements are converted to integers: 3.9 loses its fraction and true becomes 1.
    EXPECT_TRUE(ParseRect(Doc("[1, -2, 3.9, true]"), box));
    EXPECT_THAT(box, ElementsAre(1, -2, 3, 1));
    ExpectJson(Built(BuildFourNumbers, box), "[1, -2, 3, 1]");

    Point16 point{7, 7};
    EXPECT_FALSE(ParsePoint(Doc("[10, 20, 30]"), point));
    EXPECT_THAT(point, ElementsAre(7, 7));
    // Sixteen bits are kept: 65537 - 65536 = 1.
    EXPECT_TRUE(ParsePoint(Doc("[65537, -1]"), point));
    EXPECT_THAT(point, ElementsAre(1, -1));
    ExpectJson(Built(BuildPoint, point), "[1, -1]");

    int32_t triple[3]{4, 4, 4};
    ParseTriple(Doc("[1, 2]"), triple);
    EXPECT_THAT(triple, Each(4));
    ParseTriple(Doc("[1, 2, 3]"), triple);
    ExpectJson(Built(BuildTriple, triple), "[1, 2, 3]");
}

TEST(Shapes, ColoursKeepTheLowByteOfEachElement) {
    uint32_t color = 0;
    EXPECT_TRUE(ParsePackedColor(Doc("[255, 0, 128, 300]"), color));
    // The first element goes into the lowest byte and the fourth into the highest: 255 is FF, 0 is
    // 00, 128 is 80, and 300 - 256 = 44 is 2C.
    EXPECT_EQ(color, 0x2C8000FFU);
    ExpectJson(Built(BuildPackedColor, color), "[255, 0, 128, 44]");
    EXPECT_FALSE(ParsePackedColor(Doc("[1, 2, 3]"), color));

    uint8_t levels[8]{};
    // The span of three has no room for Blue at index 4 or White at index 7, so both are skipped.
    // With all eight levels they are stored, White as 257 - 256 = 1.
    ParseColorLevels(Doc(R"({"Red": 5, "Blue": 9, "White": 257})"), std::span(levels, 3));
    EXPECT_THAT(levels, ElementsAre(5, 0, 0, 0, 0, 0, 0, 0));
    ParseColorLevels(Doc(R"({"Red": 5, "Blue": 9, "White": 257})"), levels);
    EXPECT_THAT(levels, ElementsAre(5, 0, 0, 0, 9, 0, 0, 1));
}

TEST(Shapes, ImagesTakeWhatIsPresent) {
    SceneImage scene{.width = 3, .isDetected = 7};
    ParseSceneImage(Doc(R"({"Offset": 1, "Length": 2, "Height": 65540, "FilePath": "a/b", "IsDetected": 1})"),
                    scene);
    EXPECT_EQ(scene.offset, 1U);
    EXPECT_EQ(scene.width, 3);
    // The height keeps 16 bits, 65540 - 65536 = 4. SceneImageEx has wider fields and holds 70000
    // unchanged.
    EXPECT_EQ(scene.height, 4);
    EXPECT_STREQ(scene.filePath, "a/b");
    EXPECT_EQ(scene.isDetected, 7) << "only a boolean counts";
    ParseSceneImage(Doc(R"({"IsDetected": false})"), scene);
    EXPECT_EQ(scene.isDetected, 0);

    SceneImageEx wide{};
    ParseSceneImageEx(Doc(R"({"Width": 70000, "IsDetected": true, "FilePath": "c"})"), wide);
    EXPECT_EQ(wide.width, 70000U);
    EXPECT_EQ(wide.isDetected, 1);

    ImageFile image{.offset = 5, .filePath = "kept"};
    // ParseImage changes only what the document has, while ParseImageFile on the same record
    // clears the absent offset and path.
    ParseImage(Doc(R"({"Length": 2})"), image);
    EXPECT_EQ(image.offset, 5U);
    EXPECT_STREQ(image.filePath, "kept");
    ParseImageFile(Doc(R"({"Length": 2})"), image);
    EXPECT_EQ(image.offset, 0U);
    EXPECT_STREQ(image.filePath, "");
    // The assignment resets the record and passes it on in one step. A null document then leaves
    // it alone, even with the reader that clears absent members.
    ParseImageFile(Json::Value(), image = {.offset = 5});
    EXPECT_EQ(image.offset, 5U);

    ImageSize size{};
    ParseImageSize(Doc(R"({"Length": 1, "Width": 2, "Height": 3, "FilePath": "d"})"), size);
    EXPECT_THAT((std::array{size.length, size.width, size.height}), ElementsAre(1, 2, 3));
    EXPECT_STREQ(size.filePath, "d");
}

TEST(Shapes, RangesWriteOnlyWhatTheyHave) {
    RangeRecord range{};
    ParseRange(Doc(R"({"Max": 2.9, "Min": -2.9, "Step": 0.5})"), range);
    // The document has no Default, so the flag stays 0 and neither writer puts that member out.
    EXPECT_EQ(range.hasDefault, 0);
    EXPECT_EQ(range.hasStep, 1);
    // The lambda swaps the arguments, since Built passes the value first and this writer takes it
    // second. Fractions are dropped towards zero, so -2.9 gives -2 and the step 0.5 gives 0.
    ExpectJson(Built([&](Json::Value& v) { BuildRangeInt(range, v); }),
               R"({"Max": 2, "Min": -2, "Step": 0})");
    // The limits are stored as float, so 2.9 comes back as the nearest float written with the
    // digits of a double. The step 0.5 is exact in binary and stays as it is.
    ExpectJson(Built([&](Json::Value& v) { BuildRangeReal(range, v); }),
               R"({"Max": 2.9000000953674316, "Min": -2.9000000953674316, "Step": 0.5})");

    RangeNP np{.reserved = {1}};
    ParseRangeNP(Doc(R"({"MaxN": 1, "MaxP": 2, "Min": 3, "Step": 4})"), np);
    // The marker in the reserved numbers is gone, so this reader clears them as well.
    EXPECT_THAT(Numbers(np), ElementsAre(1, 2, 3, 4, 0, 0, 0, 0));
}

TEST(SerialPort, IndexesAreWrittenOnlyWhenInTheirTables) {
    struct Case {
        SerialAttributes attributes;
        const char* json;
    };
    // The order is data bits, stop bits, parity and baud rate, all as table indexes. Index 10 is
    // past the baud rates, so in the third row the first element is null because later ones are
    // set. In the last row no index is in its table, and the value keeps its 5.
    const Case cases[] = {
        {{3, 0, 0, 5}, R"([9600, 8, "None", "1"])"},
        {{3, 2, 4, 9}, R"([115200, 8, "Space", "2"])"},
        {{3, 0, 0, 10}, R"([null, 8, "None", "1"])"},
        {{4, 3, 5, 10}, "5"},
    };
    for (const Case& c : cases) {
        Json::Value value = 5;
        BuildSerialAttributes(c.attributes, value);
        ExpectJson(value, c.json);
    }

    SerialAttributes read{};
    EXPECT_TRUE(ParseSerialAttributes(Doc(R"([115200, 8, "even", "2"])"), read));
    EXPECT_THAT((std::array{read.dataBits, read.stopBits, read.parity, read.baudRate}),
                ElementsAre(3, 2, 0, 9));
    // Numbers missing from their tables, 9601 and 5, are read as index 0.
    EXPECT_TRUE(ParseSerialAttributes(Doc(R"([9601, 5, "Mark", "1.5"])"), read));
    EXPECT_THAT((std::array{read.dataBits, read.stopBits, read.parity, read.baudRate}),
                ElementsAre(0, 1, 3, 0));
    read = {1, 1, 1, 1};
    // Three elements are too few. The read fails and clears all four members, so the ones set
    // above do not survive.
    EXPECT_FALSE(ParseSerialAttributes(Doc(R"([9600, 8, "None"])"), read));
    EXPECT_THAT((std::array{read.dataBits, read.stopBits, read.parity, read.baudRate}), Each(0));
}

TEST(Vocabulary, Tables) {
    EXPECT_EQ(ParseResolution("1080p"), 18);
    EXPECT_EQ(ParseResolution("1920X1080"), 18);
    EXPECT_EQ(ParseResolution("160*90"), 32);
    // The separator may be "X" or "*", but spaces around it make the text unknown.
    EXPECT_EQ(ParseResolution("160 * 90"), kUnknownResolution);
    EXPECT_EQ(ParseObjectAction("MOVE"), 2);
    // Only the whole word matches. Case does not matter for actions, though it does for storage
    // failures below.
    EXPECT_EQ(ParseObjectAction("Moved"), 0);
    EXPECT_EQ(ParseStorageFailure("ISCSIFailed"), 7);
    EXPECT_EQ(ParseStorageFailure("iscsifailed"), 0);
    EXPECT_EQ(ParseRaidFailure("RaidDegraded"), 2);
    EXPECT_EQ(SafetyBeltFromText("WithoutSafeBelt"), 2);

    uint32_t type = 9;
    ParseDataType(Doc(R"({"DataType": "history"})"), type);
    EXPECT_EQ(type, 2U);
    ParseDataType(Doc("{}"), type);
    EXPECT_EQ(type, 0U);

    int32_t state = 0;
    // Only 0 to 3 are states. The number above them, the one below and a null all become -1.
    for (const char* value : {"4", "-1", "null"}) {
        ParseFourState(Doc(value), state);
        EXPECT_EQ(state, -1) << value;
    }
    ParseFourState(Doc("3"), state);
    EXPECT_EQ(state, 3);
    Json::Value written = "kept";
    // A state outside the range writes nothing, so the old text stays.
    BuildFourState(written, 4);
    EXPECT_EQ(written, "kept");

    uint32_t number = 99;
    ParsePlateType(Doc(R"("other")"), number);
    EXPECT_EQ(number, 0U);
    ParseVehicleColor(Doc(R"("Purple")"), number);
    EXPECT_EQ(number, 9U);
    ParseVehicleCategory(Doc(R"("passerby")"), number);
    EXPECT_EQ(number, 36U);
    // At this point the number still holds the 36 of the passerby category, and reading the
    // unknown colour must end with 36.
    ParsePlateColor(Doc(R"("Mauve")"), number);
    EXPECT_EQ(number, 36U);
}

TEST(Vocabulary, RightClassesKeepTheLastClassFound) {
    int32_t classes[4]{};
    int32_t count = -1;
    ParseRightClasses(Doc(R"(["System Log", "Playback Record", "Event", "nothing"])"), classes, count);
    // The unknown fourth text is not counted.
    EXPECT_EQ(count, 3);
    EXPECT_THAT(classes, ElementsAre(7, 8, 4, 0));
    // The span limits the read to the first three texts, of which only "Config" is known. It is
    // stored at index 0 although it came second, so the unknown text before it takes no slot.
    ParseRightClasses(Doc(R"(["nothing", "Config", "x", "Storage", "RemoteDevice"])"), std::span(classes, 3),
                      count);
    EXPECT_EQ(count, 1) << "only as many texts as the array holds";
    EXPECT_EQ(classes[0], 2);
}

TEST(Vocabulary, SmallEnums) {
    uint8_t byte = 9;
    ParseSwitchMode(Doc(R"("auto")"), byte);
    EXPECT_EQ(byte, 2);
    ParseSwitchMode(Doc(R"("MANUAL")"), byte);
    EXPECT_EQ(byte, 3);
    // A number is no mode name and gives 0, replacing the earlier 3.
    ParseSwitchMode(Doc("1"), byte);
    EXPECT_EQ(byte, 0);
    ParseSafetyBelt(Doc(R"("withsafebelt")"), byte);
    EXPECT_EQ(byte, 1);

    int32_t answer = 9;
    EXPECT_TRUE(ParseYesNo(Doc(R"("no")"), answer));
    EXPECT_EQ(answer, 2);
    // An unknown answer returns false and also clears the result. ParseFaceDbType returns false
    // too but keeps the last type.
    EXPECT_FALSE(ParseYesNo(Doc(R"("maybe")"), answer));
    EXPECT_EQ(answer, 0);

    int32_t db = 9;
    EXPECT_TRUE(ParseFaceDbType(Doc(R"("alarmdb")"), db));
    EXPECT_EQ(db, 4);
    EXPECT_FALSE(ParseFaceDbType(Doc(R"("OtherDB")"), db));
    EXPECT_EQ(db, 4);
    Json::Value name = "kept";
    EXPECT_FALSE(BuildFaceDbType(name, 6));
    EXPECT_EQ(name, "kept");
    EXPECT_TRUE(BuildFaceDbType(name, 5));
    EXPECT_EQ(name, "PasserbyDB");
}

TEST(SmallReaders, IntegersInRange) {
    EXPECT_EQ(ParseIntInRange(Doc("7"), 0, 5, -1), -1);
    // A real number is refused even when its value is whole, and so is a boolean.
    EXPECT_EQ(ParseIntInRange(Doc("3.0"), 0, 5, -1), -1);
    EXPECT_EQ(ParseIntInRange(Doc("true"), 0, 5, -1), -1);
    EXPECT_EQ(ParseIntInRange(Doc("5"), 0, 5, -1), 5);
    // The number is 2 to the power of 32, whose low 32 bits are 0. Cutting it down before the
    // check would pass it off as lying within 0 to 5.
    EXPECT_EQ(ParseIntInRange(Doc("4294967296"), 0, 5, -1), -1) << "not its low 32 bits";
}

TEST(SmallReaders, DepthProbeEndsOnEveryValue) {
    const ArrayDepthProbe wide(31);
    const ArrayDepthProbe narrow(0);
    EXPECT_EQ(wide.MinDepth(Doc("5")), 0);
    EXPECT_EQ(wide.MinDepth(Doc("null")), 0);
    EXPECT_EQ(wide.MinDepth(Doc("[]")), 1);
    EXPECT_EQ(wide.MinDepth(Doc("[null]")), 1);
    // Both branches are followed and the shallowest end counts: 1 and 2 lie at depth 2, while 3
    // lies at depth 3.
    EXPECT_EQ(wide.MinDepth(Doc("[[1], [2, [3]]]")), 2);
    // The plain 2 ends at depth 1, which is the minimum here. The narrow probe gives 2 for the
    // same text, the depth along the first element.
    EXPECT_EQ(wide.MinDepth(Doc("[[1], 2]")), 1);
    EXPECT_EQ(narrow.MinDepth(Doc("[[1], 2]")), 2);
    // A probe made with -1 answers -1 whatever the nesting, while a large number lets it count all
    // three levels.
    EXPECT_EQ(ArrayDepthProbe(-1).Probe(Doc("[[[]]]")), -1);
    EXPECT_EQ(ArrayDepthProbe(40).Probe(Doc("[[[]]]")), 3);
}

TEST(SmallReaders, TextsAndDiskItems) {
    char id[52] = "old";
    // The long ID is cleared when absent, whereas the category text further down keeps its old
    // content.
    EXPECT_EQ(ParseEventLongId(Doc("{}"), id), 1);
    EXPECT_STREQ(id, "");
    char code[36];
    ParseAdditionalCode(Doc(R"({"AdditionalCode": "A1"})"), code);
    EXPECT_STREQ(code, "A1");
    char category[64] = "kept";
    ParseCategoryText(Doc("{}"), category);
    EXPECT_STREQ(category, "kept");

    Json::Value text;
    // The length covers all seven bytes, but the text ends at the zero inside it. In the next call
    // the length of 2 ends it first.
    SetJsonTextFromAnsi(text, "abc\0def", 7);
    EXPECT_EQ(text, "abc");
    SetJsonTextFromAnsi(text, "abcdef", 2);
    EXPECT_EQ(text, "ab");

    DiskSmartItem item{};
    ParseDiskSmartItem(Doc(R"({"ID": 5, "Current": 100, "Name": "Reallocated", "Worst": 90, "Threshold": 10,
                               "Raw": "0x00", "Predict": 1, "Sync": -5})"),
                       item);
    EXPECT_EQ(item.id, 5);
    EXPECT_EQ(item.current, 100);
    EXPECT_STREQ(item.name, "Reallocated");
    EXPECT_EQ(item.worst, 90);
    EXPECT_EQ(item.threshold, 10);
    EXPECT_STREQ(item.raw, "0x00");
    EXPECT_EQ(item.predict, 1);
    // A negative Sync such as -5 is stored as -1, and the 2 read next is kept as it stands.
    EXPECT_EQ(item.sync, -1);
    ParseDiskSmartItem(Doc(R"({"Sync": 2})"), item);
    EXPECT_EQ(item.sync, 2);
}

}  // namespace
}  // namespace velkor_test
