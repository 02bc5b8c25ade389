/*
 * Pins the legacy conversion helpers to worked values: code tables, calendar arithmetic, time and
 * address texts, byte order, text trimming and record file windows. The tests share no variables,
 * so each can run alone. Many expectations cover what comes back for unknown or malformed input,
 * so a changed fallback fails here as well as a changed hit. The port probe works against a real
 * UDP socket on loopback, while the adapter lookups get a made-up list.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "foundation/legacy/Addresses.h"
#include "foundation/legacy/DateTime.h"
#include "foundation/legacy/RecordFile.h"
#include "foundation/legacy/Tables.h"
#include "foundation/legacy/Utils.h"

namespace velkor_test {
namespace {

using namespace VELKOR::legacy;
using testing::ElementsAre;

TEST(LegacyTables, Lookups) {
    EXPECT_EQ(ChannelStatusToCode("channelnotadd"), 1001);
    // "Busy" is a channel state but no channel status: this table gives -1, the state table below
    // gives 12.
    EXPECT_EQ(ChannelStatusToCode("Busy"), -1);
    EXPECT_EQ(ChannelStateToCode("LICENSEERROR"), 18);
    EXPECT_EQ(ChannelStateToCode("Busy"), 12);
    EXPECT_EQ(ResolutionNameToNumber("2cif"), 2);
    // Unknown names give 255 here, while an unknown number gives the name "Original".
    EXPECT_EQ(ResolutionNameToNumber("1280x720"), 255);
    EXPECT_EQ(ResolutionNumberToName(19), "1_3M");
    EXPECT_EQ(ResolutionNumberToName(99), "Original");
    EXPECT_EQ(UnitNameToCode("m/s"), 2);
    EXPECT_EQ(StorageTypeToCode("ReadWrite-1"), 0x1001);
    EXPECT_EQ(StorageTypeToCode("nasiscsi-2"), 0x1009);
    // The bare name gives 0; the entry above has the same letters in lower case plus a numeric
    // suffix.
    EXPECT_EQ(StorageTypeToCode("NASISCSI"), 0);
    EXPECT_EQ(TourModeToCode("RealTime"), 1);
    EXPECT_EQ(TourModeToCode("Other"), 2);
    EXPECT_EQ(StreamTypeToIndex("extra2"), 3);
    EXPECT_EQ(StreamTypeName(10), "");
    EXPECT_EQ(GpsAlarmPointToAlarmType(1), 0x2101);
    // No single offset fits the points: 1 maps to 0x2100 + 1, but 170 is 0xAA and maps to 0x2129.
    // Point 21 has no alarm type and gives -1.
    EXPECT_EQ(GpsAlarmPointToAlarmType(170), 0x2129);
    EXPECT_EQ(GpsAlarmPointToAlarmType(202), 0x2187);
    EXPECT_EQ(GpsAlarmPointToAlarmType(21), -1);
    EXPECT_EQ(EventInfoSize(2), 681'616);
    EXPECT_EQ(EventInfoSize(663), 7'514'340);
    EXPECT_EQ(EventInfoSize(1), 0);
}

TEST(LegacyTimes, Calendar) {
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    // 1900 divides by 100 but not by 400, so it is no leap year; 2000 divides by 400 and is one.
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2023, 11), 30);
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
    // Two seconds past 23:59:59 must carry through every field up to the year.
    EXPECT_EQ(AddSeconds({2023, 12, 31, 23, 59, 59}, 2), (DateTime{2024, 1, 1, 0, 0, 1}));
    EXPECT_EQ(AddSeconds({2024, 2, 28, 12, 0, 0}, 86400), (DateTime{2024, 2, 29, 12, 0, 0}));

    const DateTime early{2022, 7, 13, 8, 9, 10};
    const DateTime late{2022, 7, 13, 8, 9, 11};
    EXPECT_TRUE(IsLater(late, early));
    // Equal times count as both not later and not earlier.
    EXPECT_TRUE(IsNotLater(early, early));
    EXPECT_TRUE(IsNotEarlier(early, early));
    EXPECT_EQ(SecondsBetween(early, late), 1);
}

TEST(LegacyTimes, PackedYearsCountFrom2000) {
    const auto packed = ParsePackedDateTime("2022-7-13 9:5:30");
    ASSERT_TRUE(packed);
    EXPECT_EQ(UnpackDateTime(*packed), (DateTime{2022, 7, 13, 9, 5, 30}));
    // A year written as 22 packs to the same value as 2022.
    EXPECT_EQ(ParsePackedDateTime("22-7-13 9:5:30"), packed);
    EXPECT_TRUE(IsLater(*ParsePackedDateTime("2023-1-1 0:0:0"), *packed));
    EXPECT_FALSE(ParsePackedDateTime("2022-7-13 9:5"));

    // Fields are written without leading zeros, so texts of different times can differ in length.
    EXPECT_EQ(FormatDateTime({2022, 7, 3, 9, 5, 0}), "2022-7-3 9:5:0");
    EXPECT_EQ(ParseDateTime("2022-7-3 9:5:0"), (DateTime{2022, 7, 3, 9, 5, 0}));
    EXPECT_FALSE(ParseDateTime("2022-7-3"));
    const auto section = ParseTimeSection("8:0:0-17:30:5");
    ASSERT_TRUE(section);
    EXPECT_EQ(section->end.minute, 30);
    EXPECT_FALSE(ParseTimeSection("8:0:0-17:30"));
}

TEST(LegacyAddresses, Ipv4AndIpv6Texts) {
    EXPECT_EQ(Ipv4ToText(0x0100007F), "127.0.0.1");
    EXPECT_EQ(TextToIpv4("127.0.0.1"), 0x0100007FU);
    EXPECT_EQ(TextToIpv4("300.1"), 0x0000012CU);

    const auto network = ParseIpv6("FE80::1/60");
    ASSERT_TRUE(network && network->mask);
    EXPECT_EQ(network->address[0], 0xFE);
    EXPECT_EQ(network->address[15], 1);
    // Output is lower case, the run of zero groups becomes "::", and every group that is written
    // gets four digits, so 1 becomes 0001.
    EXPECT_EQ(FormatIpv6(*network), "fe80::0001/60");
    EXPECT_EQ(FormatIpv6(*ParseIpv6("1:2:3:4:5:6:7:8/128")), "0001:0002:0003:0004:0005:0006:0007:0008/128");
    EXPECT_EQ(FormatIpv6(*ParseIpv6("::/0")), "::/0");
    // In order: two "::", seven groups without "::", nine groups, a group of five digits, a mask
    // above 128, and a letter that is no hex digit.
    for (const char* bad : {"fe80::1::2", "1:2:3:4:5:6:7", "1:2:3:4:5:6:7:8:9", "12345::", "::1/129", "g::1"})
        EXPECT_FALSE(ParseIpv6(bad)) << bad;
}

TEST(LegacyAddresses, Probes) {
    const std::vector<platform::Adapter> adapters = {
        {"eth0", {1, 2, 3, 4, 5, 6}, {"10.0.0.5"}},
        {"eth1", {7, 8, 9, 10, 11, 12}, {"10.0.1.5", "10.0.2.5"}},
    };
    // The match is on an adapter's second address, so looking at the first address alone would
    // fail.
    EXPECT_EQ(GetAdapterMac("10.0.2.5", adapters), adapters[1].mac);
    // An address that no adapter has falls back to the first adapter; only the empty list below
    // leaves nothing to return.
    EXPECT_EQ(GetAdapterMac("192.168.0.1", adapters), adapters[0].mac);
    EXPECT_FALSE(GetAdapterMac("10.0.0.5", {}));
    EXPECT_TRUE(HasVendorMacPrefix("anything", '_'));

    // A port that this test holds is not free; the one after it may be.
    const int held = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(held, 0);
    // Port 0 lets the system choose a free port, which getsockname then reads back, so the test
    // depends on no fixed number.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(held, reinterpret_cast<sockaddr*>(&address), &length);
    const uint16_t port = ntohs(address.sin_port);
    // The range holds just the occupied port, so the search has nowhere to move on to.
    EXPECT_FALSE(FindFreeUdpPort("127.0.0.1", port, port));
    close(held);
    // The socket must be closed first: the same one-port range now succeeds.
    EXPECT_EQ(FindFreeUdpPort("127.0.0.1", port, port), port);
}

TEST(LegacyUtils, BytesAndTexts) {
    uint8_t bytes[4];
    // The last argument picks the order: false puts the high byte first, true the low byte.
    PutUint32(0x01020304, bytes, false);
    EXPECT_THAT(bytes, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(GetUint32(bytes, true), 0x04030201U);
    PutUint16(0x0102, std::span(bytes).first<2>(), true);
    EXPECT_EQ(GetUint16(std::span(bytes).first<2>(), false), 0x0201);

    std::string text = "ab\xE4";
    // The result is not the number of bytes removed: here one byte goes and 0 comes back, and
    // below two go and 1 comes back.
    EXPECT_EQ(TrimIncompleteUtf8(text), 0);
    EXPECT_EQ(text, "ab");
    text = "ab\xE4\xB8";
    EXPECT_EQ(TrimIncompleteUtf8(text), 1);
    EXPECT_EQ(text, "ab");
    // E4 B8 AD is a complete three-byte character, so all 5 bytes stay.
    text = "ab\xE4\xB8\xAD";
    TrimIncompleteUtf8(text);
    EXPECT_EQ(text.size(), 5U);

    EXPECT_EQ(FindSiblingLibraryName("/opt/qzvelkor.dll"), 5U);
    EXPECT_EQ(FindSiblingLibraryName("qzvelkor.dll"), std::string_view::npos);
    // Room for three characters and the terminating NUL; "wxyz" would need five bytes and is
    // refused rather than cut.
    char between[4];
    EXPECT_EQ(ExtractBetween("<a>xyz</a>", "<a>", "</a>", between), 3U);
    EXPECT_STREQ(between, "xyz");
    EXPECT_EQ(ExtractBetween("<a>wxyz</a>", "<a>", "</a>", between), std::string_view::npos);
    EXPECT_TRUE(IsSuccessText("SUCCESSED"));
    // An empty prefix matches nothing, unlike std::string_view::starts_with. The last argument
    // asks for matching case.
    EXPECT_FALSE(HasPrefix("abc", "", true));
    EXPECT_TRUE(HasPrefix("ABC", "ab", false));
    EXPECT_FALSE(HasPrefix("ABC", "ab", true));

    Json::Value value;
    ASSERT_TRUE(SetJsonBase64Data(value, VELKOR::AsBytes("face data")));
    uint8_t decoded[9];
    EXPECT_EQ(GetJsonBase64Data(value, decoded), 9U);
    // "face data" is 9 bytes, so a buffer of 8 gives no result.
    EXPECT_FALSE(GetJsonBase64Data(value, std::span(decoded).first(8)));
    // Only the array's first element is kept, with its keys sorted; text that does not parse gives
    // an empty string.
    EXPECT_EQ(NormaliseJsonText(R"([{"b":1,"a":2}, 3])"), "{ \"a\" : 2, \"b\" : 1 }\n");
    EXPECT_EQ(NormaliseJsonText("{"), "");
}

TEST(LegacyRecordFiles, KindsAndWindows) {
    EXPECT_EQ(RecordFileKind({.typeFlag = 1}), 4);
    EXPECT_EQ(RecordFileKind({}), 0);
    // Code 371 decides although 7 comes first; 7 alone gives 5.
    EXPECT_EQ(RecordFileKind({.codes = {7, 371}}), 19);
    EXPECT_EQ(RecordFileKind({.codes = {7}}), 5);
    EXPECT_EQ(RecordFileKind({.codes = {285}, .secondCodes = {14}}), 3);
    EXPECT_TRUE(RecordFileHasCode2({.secondCodes = {2}}));

    const RecordFile record{{2022, 1, 1, 10, 0, 0}, {2022, 1, 1, 12, 0, 0}, 0, {284}, {}};
    const RecordFileQuery window{{2022, 1, 1, 11, 0, 0}, {2022, 1, 1, 13, 0, 0}, true, 3, true};
    const auto info = RecordFileToHostInfo(record, window);
    ASSERT_TRUE(info);
    // The record runs from 10:00 to 12:00 and the window opens at 11:00, so the start is moved up
    // to the window's.
    EXPECT_EQ(info->start, (DateTime{2022, 1, 1, 11, 0, 0}));
    EXPECT_EQ(info->kind, 2);
    EXPECT_THAT(info->codes, ElementsAre(284));
    EXPECT_FALSE(RecordFileToHostInfo(record, {window.windowStart, window.windowEnd, true, 1}));
    EXPECT_FALSE(RecordFileToHostInfo({record.end, record.start}, window));
    // A record that ends at the very moment the window opens is left out.
    EXPECT_FALSE(RecordFileToHostInfo(record, {{2022, 1, 1, 12, 0, 0}, {2022, 1, 1, 13, 0, 0}, true}));
}

}  // namespace
}  // namespace velkor_test
