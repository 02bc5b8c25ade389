/*
 * Reads JSON about faces, persons, matches and human traits into fixed-layout records, and writes
 * person records back to JSON. A test parses its text with Doc, passes it to one reader, and
 * compares the record member by member or flattened through Numbers. Several tests read a second
 * document into the same record, which shows which absent members are cleared and which keep their
 * value. The two person readers share the kPerson text, so differences in their results come from
 * the layouts and not from the input.
 */
#include "converters/Documents.h"
#include "converters/FaceAttributes.h"
#include "converters/FaceMatch.h"
#include "converters/FacePerson.h"

namespace velkor_test {
namespace {

using namespace VELKOR;

TEST(FaceAttributes, AFullDocumentAndTheDefaults) {
    FaceAttributeInfo face{};
    ParseFaceAttributeInfo(Doc(R"({"Sex": "Female", "Age": 30, "Eye": 0, "Mouth": 1, "Mask": 2, "Beard": 3,
                                   "Attractive": 80, "Glass": 1, "Strabismus": 2, "Emotion": "Calmness",
                                   "BoundingBox": [1, 2, 3, 4], "Angle": [10, null], "Center": [70000, 5]})"),
                           face);
    EXPECT_EQ(face.sex, 2);
    EXPECT_EQ(face.age, 30);
    // These four are stored one above the document's number, so Eye 0 becomes 1 and Beard 3
    // becomes 4. That leaves 0 free to mean that the member was absent, as the second document
    // shows.
    EXPECT_THAT((std::array{face.eye, face.mouth, face.mask, face.beard}), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(face.attractive, 80);
    EXPECT_EQ(face.glass, 1);
    EXPECT_EQ(face.strabismus, 2);
    EXPECT_EQ(face.emotion, 13);
    EXPECT_THAT(face.boundingBox, ElementsAre(1, 2, 3, 4));
    // The null second element and the missing third one both become 180, while the 10 that is
    // present is kept.
    EXPECT_THAT(face.angle, ElementsAre(10, 180, 180));
    // The centre keeps 16 bits of each number: 70000 - 65536 = 4464.
    EXPECT_THAT(face.center, ElementsAre(4464, 5));

    // The record is reused without clearing, so the zeros and 180s below come from this read. A
    // box of five elements is refused as a whole rather than cut to four, and an angle given as
    // text counts as no angle.
    ParseFaceAttributeInfo(Doc(R"({"Sex": "Woman", "BoundingBox": [1, 2, 3, 4, 5], "Angle": "10"})"), face);
    EXPECT_EQ(face.sex, 0);
    EXPECT_THAT(face.boundingBox, Each(0));
    EXPECT_THAT(face.angle, Each(180));
    EXPECT_THAT((std::array{face.eye, face.mouth, face.mask, face.beard, face.glass}), Each(0));

    FaceAttributeInfo untouched{.age = 5};
    // A null document ends the read before any default is stored, unlike an object that merely
    // lacks members.
    ParseFaceAttributeInfo(Json::Value(), untouched);
    EXPECT_EQ(untouched.age, 5);
}

TEST(FaceAttributes, TheShorterRecord) {
    FaceAttributeInfoEx face{};
    // This reader takes "Woman" as 2, where the longer record's reader gave 0. Beard, Mask and
    // Emotion are raised by one, while Glasses and Liveness are stored as they stand.
    ParseFaceAttributeInfoEx(Doc(R"({"Sex": "Woman", "Age": 40, "Glasses": 1, "Beard": 0, "Mask": 1,
                                     "Emotion": 2, "Liveness": 1, "SnapTime": "2022-07-13 08:09:10.250"})"),
                             face);
    // The age is cast because std::array deduces a single element type from its arguments.
    EXPECT_THAT((std::array{face.sex, static_cast<int32_t>(face.age), face.glasses, face.beard, face.mask,
                            face.emotion, face.liveness}),
                ElementsAre(2, 40, 1, 1, 2, 3, 1));
    EXPECT_THAT(Numbers(face.snapTime), ElementsAre(2022, 7, 13, 8, 9, 10, 250, 0, 0));

    face = {};
    ParseFaceAttributeInfoEx(Doc(R"({"Sex": "Unknown"})"), face);
    EXPECT_EQ(face.emotion, 1);
    // An absent emotion is stored as 1, the only default here that is not zero. Clearing it lets
    // one comparison over the whole record prove that everything else is zero.
    face.emotion = 0;
    EXPECT_THAT(Numbers(face), Each(0));
}

// Some values are picked to hit limits: "CNX" is longer than its field, 258 does not fit a byte,
// UID and FeatureValue are numbers where text is expected, and CustomPersonInfo has a null in the
// middle.
constexpr char kPerson[] = R"({
    "Name": "Zhang", "Sex": "FEMALE", "Birthday": "1990-12", "Province": "North", "City": "Harbour",
    "CertificateType": "passport", "ID": "X123", "Country": "CNX", "UID": 7, "Important": 258,
    "Type": "argxt", "IsCustomType": 0, "Glasses": 1, "Age": 33, "Emotion": "Smile",
    "Image": [{"Offset": 1, "Length": 2, "Width": 3, "Height": 4, "FilePath": "/p.jpg", "IsDetected": true,
               "PictureID": "pic", "FeatureState": 1, "FeatureErrCode": 2, "PicOperate": 0}],
    "Comment": "a comment that does not fit", "GroupID": "G1", "GroupName": "Staff", "FeatureValue": 5,
    "HomeAddress": "Home", "GlassesType": "Glasses", "Eye": 3, "Mouth": 1, "Attractive": 60,
    "FeatureState": 2, "CustomPersonInfo": ["one", null, "three"], "GroupAttribute": "Leader",
    "EffectiveTime": "2030-01-02 03:04:05", "FeatureErrCode": 4})";

TEST(FacePerson, TheOlderLayoutWritesIntoTheCallersBuffers) {
    auto person = std::make_unique<FacePersonInfo>();
    // In this layout the comment, group and feature texts live in buffers owned by the caller.
    // Pointers and sizes must be in the record before the read, since the reader learns from them
    // where to write and how much fits.
    char comment[10];
    char groupId[8] = "xxxxxxx";
    char featureValue[8] = "kept";
    person->comment = comment;
    person->commentSize = sizeof comment;
    person->groupId = groupId;
    person->groupIdSize = sizeof groupId;
    person->featureValue = featureValue;
    person->featureValueSize = sizeof featureValue;
    std::strcpy(person->uid, "kept");
    ParseFacePerson(Doc(kPerson), *person);

    const FacePersonInfo& p = *person;
    EXPECT_STREQ(p.name, "Zhang");
    EXPECT_EQ(p.sex, kFemale);
    // The text "1990-12" has no day, so the day is 0.
    EXPECT_THAT((std::array<int, 3>{p.birthday.year, p.birthday.month, p.birthday.day}),
                ElementsAre(1990, 12, 0));
    EXPECT_STREQ(p.province, "North");
    EXPECT_STREQ(p.city, "Harbour");
    EXPECT_EQ(p.certificateType, 2);
    EXPECT_STREQ(p.id, "X123");
    // The field has room for two characters, so "CNX" is cut to "CN".
    EXPECT_STREQ(p.country, "CN");
    EXPECT_STREQ(p.uid, "kept") << "a number is no UID";
    // One byte is kept: 258 - 256 = 2.
    EXPECT_EQ(p.important, 2);
    // The document spells it "argxt" while the writer produces "ArgXT", so this lookup ignores
    // case.
    EXPECT_EQ(p.type, 3);
    EXPECT_EQ(p.isCustomType, 0);
    EXPECT_EQ(p.glasses, 1);
    EXPECT_EQ(p.age, 33);
    EXPECT_EQ(p.emotion, 2);
    ASSERT_EQ(p.imageCount, 1);
    EXPECT_EQ(p.images[0].offset, 1U);
    EXPECT_EQ(p.images[0].height, 4);
    EXPECT_STREQ(p.images[0].filePath.get(), "/p.jpg");
    EXPECT_EQ(p.images[0].isDetected, 1);
    // Ten bytes hold the nine characters of "a comment" and the terminator.
    EXPECT_STREQ(comment, "a comment");
    EXPECT_STREQ(groupId, "G1");
    // The explicit length of 7 makes the comparison look past the terminator, where the filler
    // must still stand. A reader that padded the buffer with zeros would fail here.
    EXPECT_EQ(std::string_view(groupId, 7), std::string_view("G1\0xxxx", 7)) << "only what the text takes";
    EXPECT_STREQ(featureValue, "kept");
}

TEST(FacePerson, TheNewerLayout) {
    auto person = std::make_unique<FacePersonInfoEx>();
    Json::Value document = Doc(kPerson);
    // Sixty copies exceed both image limits, so each count must stop at its own constant. Repeated
    // builds a new array from the first element before the assignment replaces the old one.
    document["Image"] = Repeated(document["Image"][0], 60);
    ParseFacePersonEx(document, *person);

    const FacePersonInfoEx& p = *person;
    EXPECT_EQ(p.imageCount, kMaxPersonImages);
    EXPECT_EQ(p.imageInfoCount, static_cast<uint32_t>(kMaxPersonImageInfos));
    EXPECT_STREQ(p.imageInfos[5].pictureId, "pic");
    EXPECT_EQ(p.imageInfos[5].featureState, 1);
    EXPECT_EQ(p.imageInfos[5].featureErrorCode, 2);
    // The operation is stored one above the document's number, 0 becoming 1, and the writer takes
    // the one off again.
    EXPECT_EQ(p.imageInfos[5].pictureOperation, 1);
    EXPECT_EQ(p.imageInfos[5].width, 3U);
    EXPECT_STREQ(p.comment, "a comment that does not fit");
    EXPECT_STREQ(p.groupId, "G1");
    EXPECT_STREQ(p.groupName, "Staff");
    EXPECT_STREQ(p.homeAddress, "Home");
    EXPECT_EQ(p.glassesType, 2);
    // Eye and Mouth are stored here without the shift that FaceAttributeInfo uses. Mask and Beard
    // are not in the document and become 0.
    EXPECT_THAT((std::array{p.eye, p.mouth, p.mask, p.beard}), ElementsAre(3, 1, 0, 0));
    EXPECT_EQ(p.attractive, 60);
    EXPECT_EQ(p.featureState, 2);
    // The null entry still takes a slot, so the count is 3 and "three" stays at index 2.
    EXPECT_EQ(p.customPersonInfoCount, 3U);
    EXPECT_STREQ(p.customPersonInfos[0].personInfo, "one");
    EXPECT_STREQ(p.customPersonInfos[2].personInfo, "three");
    EXPECT_EQ(p.groupAttribute, 6);
    EXPECT_THAT(Numbers(p.effectiveTime), ElementsAre(2030, 1, 2, 3, 4, 5));
    EXPECT_EQ(p.featureErrorCode, 4);

    // With IsCustomType set, the text goes to customType as it stands. The reference p sees this
    // second read, because it refers to the same record.
    ParseFacePersonEx(Doc(R"({"IsCustomType": 1, "Type": "Courier"})"), *person);
    // An absent Attractive becomes -1 rather than 0, and the writer leaves -1 out.
    EXPECT_EQ(p.attractive, -1);
    EXPECT_STREQ(p.customType, "Courier");
    EXPECT_EQ(p.type, 3) << "an unknown type keeps the last";
}

TEST(FacePerson, WritersFollowTheirOwnRules) {
    auto person = std::make_unique<FacePersonInfoEx>();
    person->isCustomType = 0;
    person->type = 3;
    person->sex = kMale;
    person->birthday = {1990, 12, 24};
    person->eye = 3;
    person->mouth = 0;
    person->attractive = -1;
    person->ageRangeValid = 1;
    person->ageMin = 20;
    person->ageMax = 30;
    // This count and the two below lie above the capacity of their arrays. The writer has to limit
    // them to 32 emotions, 4 custom texts and 6 images, or it would read past the arrays.
    person->emotionCount = 40;
    person->emotions[1] = 2;
    person->emotions[2] = 99;
    person->customPersonInfoCount = 9;
    person->imageInfoCount = 99;
    person->imageInfos[0].pictureOperation = 2;
    // Both texts fill their fields to the last byte, so the writer must stop at the field's size,
    // 64 and 32 characters, instead of searching for a terminator.
    std::memset(person->name, 'N', sizeof person->name);  // no terminator
    std::memset(person->id, '1', sizeof person->id);

    Json::Value json;
    // The last argument picks the table for the type: the same 3 is "ArgXT" with 1 and "Thief"
    // with 0.
    BuildFacePersonExJson(json, *person, 1);
    EXPECT_EQ(json["Name"], std::string(64, 'N'));
    EXPECT_EQ(json["ID"], std::string(32, '1'));
    EXPECT_EQ(json["Sex"], "Male");
    EXPECT_EQ(json["Birthday"], "1990-12-24");
    EXPECT_EQ(json["Type"], "ArgXT");
    // The stored number is written less one, 3 as 2, and a stored 0 such as the mouth's leaves its
    // member out.
    EXPECT_EQ(json["Eye"], 2);
    EXPECT_FALSE(json.isMember("Mouth"));
    EXPECT_FALSE(json.isMember("Attractive"));
    // As ageRangeValid is set, Age is written as a pair of minimum and maximum.
    ExpectJson(json["Age"], "[20, 30]");
    ASSERT_EQ(json["Emotion"].size(), 32U);
    // Emotion 0 is written as "*" and one outside the table, 99, as an empty text, so the
    // positions in the list do not shift.
    EXPECT_EQ(json["Emotion"][0], "*");
    EXPECT_EQ(json["Emotion"][1], "Smile");
    EXPECT_EQ(json["Emotion"][2], "");
    EXPECT_EQ(json["CustomPersonInfo"].size(), 4U);
    ASSERT_EQ(json["Image"].size(), 6U);
    EXPECT_EQ(json["Image"][0]["PicOperate"], 1);
    EXPECT_EQ(json["Image"][0]["IsDetected"], false);
    // A time of all zeros is still written, whereas a birthday whose day is 0 is left out.
    EXPECT_EQ(json["EffectiveTime"], "0000-00-00 00:00:00");
    ExpectJson(json["FeatureValueInfo"], R"({"Offset": 0, "Length": 0})");

    person->birthday.day = 0;
    // Starting from a null value keeps members of the first call from being mistaken for output of
    // the second.
    json = Json::Value();
    BuildFacePersonExJson(json, *person, 0);
    EXPECT_EQ(json["Type"], "Thief");
    EXPECT_FALSE(json.isMember("Birthday"));
}

TEST(FacePerson, TheOlderWriterNamesAPersonByItsCustomType) {
    auto person = std::make_unique<FacePersonInfo>();
    std::strcpy(person->customType, "Courier");
    person->isCustomType = 1;
    person->imageCount = 0xFFFF;
    // The count is far above the 48 images of the record. Marking the last one shows that the
    // writer goes to the end of the array and stops there.
    person->images[47].width = 5;
    // The comment has no terminator, so only commentSize tells the writer where the text ends.
    char comment[4] = {'a', 'b', 'c', 'd'};  // no terminator
    person->comment = comment;
    person->commentSize = sizeof comment;
    std::memset(person->uid, 'U', sizeof person->uid);

    Json::Value json;
    BuildFacePersonJson(json, *person, 1);
    EXPECT_EQ(json["Name"], "Courier");
    EXPECT_EQ(json["Type"], "Courier");
    EXPECT_EQ(json["IsCustomType"], 1);
    ASSERT_EQ(json["Image"].size(), 48U);
    EXPECT_EQ(json["Image"][47]["Width"], 5);
    EXPECT_EQ(json["Comment"], "abcd");
    EXPECT_EQ(json["UID"], std::string(32, 'U'));
    // No buffer was set for the group, so its member is left out.
    EXPECT_FALSE(json.isMember("GroupID"));
    EXPECT_EQ(json["Glasses"], 0);
}

TEST(FaceMatch, BothForms) {
    auto match = std::make_unique<FaceMatchResultEx>();
    ParseFaceMatchEx(Doc(R"({"Similarity": 300, "Channel": 2, "Range": 5, "Time": "2022-07-13 08:09:10",
        "Address": "Gate", "IsHit": "yes", "Person": {"Name": "Li"},
        "Human": {"CoatColor": "Other", "CoatType": 5, "TrousersType": 3, "HasHat": 2, "HasBag": 1,
                  "BoundingBox": [1, 2, 3, 4], "Age": 20, "Sex": "Man", "Angle": 1, "HasUmbrella": 2, "Bag": 3,
                  "UpperPattern": 4, "HairStyle": 5, "Cap": 6, "BackBag": 7, "CarrierBag": 8,
                  "ShoulderBag": 9, "MessengerBag": 10, "Image": {"Length": 1, "FilePath": "/h.jpg"},
                  "FaceImage": {"Width": 2}},
        "SceneImage": {"Offset": 4, "FilePath": "/a/very/long/path/that/is/longer/than/sixty/three/bytes/here/s.jpg"}})"),
                     *match);
    const FaceMatchResultEx& m = *match;
    // One byte is kept: 300 - 256 = 44.
    EXPECT_EQ(m.similarity, 44);
    EXPECT_EQ(m.channel, 2);
    EXPECT_EQ(m.range, 5);
    EXPECT_THAT(Numbers(m.time), ElementsAre(2022, 7, 13, 8, 9, 10));
    EXPECT_STREQ(m.address, "Gate");
    EXPECT_EQ(m.isHit, 1);
    EXPECT_STREQ(m.person.name, "Li");
    EXPECT_EQ(m.sceneImage.offset, 4U);
    // The path has 66 characters. The image's own field cuts it to 63, while sceneImagePath takes
    // it whole.
    EXPECT_EQ(std::strlen(m.sceneImage.filePath), 63U);
    EXPECT_STREQ(m.sceneImagePath, "/a/very/long/path/that/is/longer/than/sixty/three/bytes/here/s.jpg");
    const HumanTraits& h = m.human;
    // "Other" and the coat type 5 are both read as 0, while the trousers type 3 is kept.
    EXPECT_THAT((std::array{h.coatColor, h.coatType, h.trousersType, h.hasHat, h.hasBag}),
                ElementsAre(0, 0, 3, 2, 1));
    EXPECT_THAT(h.boundingBox, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(h.age, 20U);
    EXPECT_EQ(h.sex, 1);
    // Ten different numbers make two swapped members show up.
    EXPECT_THAT((std::array{h.angle, h.hasUmbrella, h.bag, h.upperPattern, h.hairStyle, h.cap, h.backBag,
                            h.carrierBag, h.shoulderBag, h.messengerBag}),
                ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    EXPECT_EQ(h.image.length, 1U);
    EXPECT_STREQ(h.image.filePath, "/h.jpg");
    EXPECT_EQ(h.faceImage.width, 2U);

    auto older = std::make_unique<FaceMatchResult>();
    std::strcpy(older->person.name, "kept");
    ParseFaceMatch(Doc(R"({"Similarity": 90, "SceneImage": {"Width": 640, "IsDetected": true}})"), *older);
    EXPECT_STREQ(older->person.name, "kept") << "no person, nothing of it changes";
    EXPECT_EQ(older->similarity, 90);
    EXPECT_EQ(older->sceneImage.width, 640);
    EXPECT_EQ(older->sceneImage.isDetected, 1);
}

TEST(HumanTraits, ColoursComeFromTheirOwnTables) {
    HumanTraits human{.coatColor = 7};
    // A colour given as a number is ignored and the stored 7 stays. Only texts are looked up.
    ParseHumanTraits(Doc(R"({"CoatColor": 4, "TrousersColor": "Darkorange"})"), human);
    EXPECT_EQ(human.coatColor, 7);
    EXPECT_EQ(human.trousersColor, 12);

    HumanTraitsEx ex{};
    ex.snapTime.year = 1999;
    ParseHumanTraitsEx(Doc(R"({"Sex": "Woman", "AgeGroup": 1, "CoatType": 2, "TrousersType": 3, "Angle": 4,
        "UpperPattern": 5, "TrousersColor": "Other", "Umbrella": 6, "UmbrellaColor": "Red", "Hold": 7,
        "TrousersPattern": 8, "HatType": 9, "HatColor": "Blue", "UpperType": 10, "CoatColor": "Pink",
        "HairStyle": 11, "HairColor": "Black", "ShoesType": 12, "ShoesColor": "White", "Bag": 13,
        "BagColor": "Brown", "Mask": 14, "MaskColor": "Gray"})"),
                       ex);
    // The whole record is compared as 32 numbers in memory order, so reordering or resizing its
    // members breaks this line too. The last nine are snapTime, whose preset year stays because
    // the document has no time. "Other" is 12 for these trousers, though it is 0 for the coat
    // colour of HumanTraits.
    EXPECT_THAT(Numbers(ex), ElementsAre(2, 1, 2, 3, 4, 5, 12, 6, 5, 7, 8, 9, 8, 10, 3, 11, 4, 12, 1, 13, 11,
                                         14, 7, 1999, 0, 0, 0, 0, 0, 0, 0, 0));
    // An empty object clears the plain numbers, the bag going from 13 to 0, but leaves the time
    // alone.
    ParseHumanTraitsEx(Doc("{}"), ex);
    EXPECT_EQ(ex.bag, 0U);
    EXPECT_EQ(ex.snapTime.year, 1999);
}

}  // namespace
}  // namespace velkor_test
