#include "foundation/Text.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/JsonFields.h"
#include "foundation/Names.h"
#include "foundation/NetTime.h"
#include "foundation/StrParse.h"
#include "foundation/TextScanner.h"
#include "foundation/crypto/Digests.h"
#include "foundation/crypto/Passwords.h"
#include "platform/CodePage.h"
#include "support/Locale.h"

namespace VELKOR {
namespace {

TEST(SplitAtSeparator, HandsOutOneTokenPerCall) {
    std::string_view rest = "a:b:c";
    std::string heads;
    while (!rest.empty()) {
        const SplitText split = SplitAtSeparator(rest, ":");
        heads.append(split.head).append("|");
        rest = split.rest;
    }
    EXPECT_EQ(heads, "a|b|c|");
    EXPECT_EQ(SplitAtSeparator(":x", ":").head, "");

    // The limit holds whether or not a separator is found.
    EXPECT_EQ(SplitAtSeparator("abcdef", ":", 3).head, "abc");
    EXPECT_EQ(SplitAtSeparator("ab:cd", ":", 4).rest, "c");
    EXPECT_EQ(SplitAtSeparator("abc", ":", 10).head, "abc");
}

TEST(TrimBlanks, RemovesSpacesTabsAndLineEnds) {
    EXPECT_EQ(TrimBlanks(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimBlanks(" \t\r\n"), "");
    EXPECT_EQ(TrimBlanks(" ab  cd", 4), "ab");
    EXPECT_EQ(TrimBlanks("\vx\f"), "\vx\f") << "only the four blanks count";
}

TEST(Format, WritesNumbersAsInCAndLeavesTheHostsLocaleAsItWas) {
    const velkor_test::ScopedLocale comma(velkor_test::kCommaLocale);
    ASSERT_TRUE(comma.Set()) << "the install step generates " << velkor_test::kCommaLocale;
    std::string other;
    std::thread([&] { other = Format("%.1f", 0.5); }).join();
    EXPECT_EQ(Format("%.2f %g %#.3g %e", 1.25, -0.5, 2.0, 1e-3) + " " + other,
              "1.25 -0.5 2.00 1.000000e-03 0.5");

    char host[8];
    std::snprintf(host, sizeof host, "%.1f", 1.5);
    EXPECT_STREQ(host, "1,5") << "the calling thread's own formatting is as the host set it";
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

TEST(CodePage, TextCutToAFieldEndsOnAWholeCharacter) {
    // "é" and "€" take two and three bytes. On this host the code page is UTF-8, so nothing is recoded.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC";
    char out[6];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(Utf8ToAnsi(text, out), 3);
    EXPECT_EQ(std::string(out, sizeof out), std::string("a\xC3\xA9\0\0\0", 6)) << "the rest is zeroed";
    EXPECT_EQ(AnsiToUtf8(text, std::span(out, 4)), 3);
    EXPECT_EQ(Utf8ToAnsi("", out), 0);
    EXPECT_EQ(Utf8ToAnsi(text, std::span(out, 0)), 0);
    EXPECT_EQ(Utf8ToAnsiString(text), text);
}

TEST(CodePage, RecodesWholeCharactersAndMarksWhatHasNoForm) {
    // Straight through the system's converters, as a host whose locale is Latin-1 would.
    char out[16] = {};
    EXPECT_EQ(platform::Recode("ISO-8859-1", "UTF-8", "\xE9t\xE9", out), 5U);
    EXPECT_EQ(std::string_view(out, 5), "\xC3\xA9t\xC3\xA9") << "the whole text, each byte growing to two";
    EXPECT_EQ(platform::Recode("ISO-8859-1", "UTF-8", "\xE9t\xE9", std::span(out, 4)), 3U)
        << "no character is split";
    EXPECT_EQ(platform::Recode("UTF-8", "ISO-8859-1", "\xC3\xA9\xE2\x82\xAC\xFFz", out), 4U);
    EXPECT_EQ(std::string_view(out, 4), "\xE9??z") << "one mark for the euro, one for the stray byte";
}

// Runs `work` in a Latin-1 locale, built for the occasion, as a host that sets its locale would.
template <class Work>
void InLatin1Host(Work work) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velkor-locale-" + std::to_string(getpid()));
    const std::string build = "localedef -i en_US -f ISO-8859-1 " + (folder / "en_US.ISO-8859-1").string();
    std::filesystem::create_directories(folder);
    ASSERT_EQ(std::system(build.c_str()), 0) << build;
    setenv("LOCPATH", folder.c_str(), 1);
    bool set = false;
    {
        // Whatever locale the run has, it is back for the tests after this one.
        const velkor_test::ScopedLocale latin1("en_US.ISO-8859-1", LC_CTYPE);
        unsetenv("LOCPATH");
        set = latin1.Set();
        if (set) work();
    }
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(set);
}

TEST(CodePage, ALatin1HostGetsItsOwnBytes) {
    InLatin1Host([] {
        ASSERT_FALSE(platform::HostCodePageIsUtf8());
        const std::string host(300, '\xE9');
        Json::Value value;
        EXPECT_TRUE(SetJsonString(value, host.c_str(), true));
        EXPECT_EQ(value.asString().size(), 600U) << "each letter grows to two bytes, and all of them go";
        EXPECT_TRUE(Utf8ToAnsiString(value.asString()) == host) << "and come back";

        char out[4];
        EXPECT_EQ(Utf8ToAnsi("a\xC3\xA9\xE2\x82\xAC!", out), 3);
        EXPECT_STREQ(out, "a\xE9?") << "the euro has no Latin-1 form";
        EXPECT_EQ(AnsiToUtf8("a\xE9\xE9", out), 3);
        EXPECT_STREQ(out, "a\xC3\xA9") << "no letter is split";
        EXPECT_TRUE(GetJsonString(Json::Value("\xC3\xA9t\xC3\xA9"), out, true));
        EXPECT_STREQ(out, "\xE9t\xE9");
    });
}

TEST(JsonFields, TextsTravelWhole) {
    char field[5];
    std::memset(field, 'x', sizeof field);
    EXPECT_FALSE(GetJsonString(Json::Value(12), field, true));
    EXPECT_EQ(std::string(field, 5), std::string(5, '\0'));
    EXPECT_TRUE(GetJsonString(Json::Value("abcdef"), field, false));
    EXPECT_STREQ(field, "abcd");
    EXPECT_TRUE(GetJsonString(Json::Value("abc\xC3\xA9"), field, true));
    EXPECT_STREQ(field, "abc") << "the cut falls before the two-byte letter";
    GetJsonStringIfPresent(Json::Value(), field);
    EXPECT_STREQ(field, "abc");

    Json::Value value = 7;
    EXPECT_FALSE(SetJsonString(value, nullptr, true));
    EXPECT_EQ(value, 7);
    const std::string longText(300, '\xE9');  // of which a Latin-1 host's UTF-8 form is twice as long
    EXPECT_TRUE(SetJsonString(value, ("\xC3\xA9" + longText).c_str(), false));
    EXPECT_EQ(value.asString().size(), 302U);
}

TEST(Names, SensorTypesIgnoreCase) {
    EXPECT_EQ(ParseSensorType("doormagnetism"), 0);
    EXPECT_EQ(ParseSensorType("PERIMETER"), 23);
    EXPECT_EQ(ParseSensorType("TempAndHumiSM7820B"), 49) << "48 is not used";
    EXPECT_EQ(ParseSensorType("WattHurDDSU666"), 50);
    EXPECT_EQ(ParseSensorType("Door"), -1);
}

TEST(NetTime, LocalFieldsCarryOver) {
    EXPECT_EQ(MakeLocalTime(2021, 2, 29, 0, 0, 0), MakeLocalTime(2021, 3, 1, 0, 0, 0));
    EXPECT_EQ(MakeLocalTime(2021, 3, 1, 0, 0, 0) - MakeLocalTime(2021, 2, 28, 0, 0, 0), 86'400);
}

TEST(Md5, DigestsInPiecesAndRepeats) {
    EXPECT_EQ(Md5HexLower(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5HexUpper("abc"), "900150983CD24FB0D6963F7D28E17F72");

    CMd5 md5;
    md5.Update("a");
    md5.Update("bc");
    EXPECT_EQ(md5.GetHexDigest(), "900150983cd24fb0d6963f7d28e17f72");
    md5.Update("");
    EXPECT_EQ(md5.GetHexDigest(), "900150983cd24fb0d6963f7d28e17f72") << "no bytes start no new digest";
    md5.Update("abc");
    EXPECT_EQ(md5.GetHexDigest(), "900150983cd24fb0d6963f7d28e17f72") << "but bytes do";

    const std::string path =
        std::filesystem::temp_directory_path() / ("velkor-md5-" + std::to_string(getpid()));
    std::ofstream(path) << std::string(5000, 'a');
    EXPECT_EQ(Md5FileHexUpper(path), Md5HexUpper(std::string(5000, 'a'))) << "across the 4,096-byte blocks";
    std::remove(path.c_str());
    EXPECT_FALSE(Md5FileHexUpper(path));
}

TEST(Base64, StopsAtTheFirstCharacterOutsideTheAlphabet) {
    const struct {
        std::string_view bytes;
        std::string_view text;
    } codes[] = {{"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}};
    for (const auto& code : codes) {
        EXPECT_EQ(Base64Encode(code.bytes), code.text);
        EXPECT_EQ(Base64EncodeLength(code.bytes.size()), code.text.size() + 1);
    }
    EXPECT_EQ(Base64Encode(std::string(100, 'x')).find('\n'), std::string::npos);

    const struct {
        std::string_view text;
        std::string_view bytes;
    } decodes[] = {{"TWE=", "Ma"}, {"TQ", "M"}, {"T", ""}, {" TQ==", ""}, {"TWFu TWFu", "Man"}};
    for (const auto& decode : decodes) EXPECT_EQ(Base64Decode(decode.text), decode.bytes) << decode.text;
    EXPECT_EQ(Base64DecodeLength("TWE="), 4U);
}

TEST(Passwords, EachAuthorityTypeComposesItsOwnForms) {
    const struct {
        const char* type;
        const char* login;
        const char* confirmation;
        const char* stored;
    } cases[] = {
        {"", "C32E9AF38EE7F10D6FA0F2DA4B2E438A", "EE61628F3C1D29AB3C94E86990F3440B",
         "11E8E2DB1EE8BC42E827BC5C19926750"},
        {"default", "C32E9AF38EE7F10D6FA0F2DA4B2E438A", "EE61628F3C1D29AB3C94E86990F3440B",
         "11E8E2DB1EE8BC42E827BC5C19926750"},
        {"OldDigest", "tMR8sXqS", "97E865D9A9BC9C67B3A0E36E8FC8F5C0", "tMR8sXqS"},
        {"BASIC", "YWRtaW46cGE1NQ==", "YWRtaW46cGE1NQ==", "YWRtaW46cGE1NQ=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const PasswordInput input{c.type, "admin", "Login to 1A2B", "pa55"};
        EXPECT_EQ(MakeLoginAnswer(input, "8af3"), c.login);
        EXPECT_EQ(MakeOperatorConfirmation(input), c.confirmation);
        EXPECT_EQ(MakeStoredPassword(input), c.stored);
    }
    const PasswordInput unknown{"Digest", "admin", "realm", "pa55"};
    EXPECT_FALSE(MakeLoginAnswer(unknown, "8af3"));
    EXPECT_FALSE(MakeOperatorConfirmation(unknown));

    EXPECT_EQ(MakePasswordDigest8("abc"), "LkM7s2Ht");
    EXPECT_EQ(MakePasswordDigest8(""), "tlJwpbo6");
}

TEST(StrParse, CutsAtTheSeparatorAndCountsEmptyTokens) {
    const struct {
        const char* text;
        const char* separator;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a:b:", ":", {"a", "b", ""}},
        {"a::b", ":", {"a", "", "b"}},
        {":a", ":", {"", "a"}},
        {" x : y ", ":", {"x", "y"}},
        {"A&&B", "&&", {"A", "B"}},
        {"whole", ",", {"whole"}},
        {"", ":", {}},
        {"a:b", "", {}},
    };
    for (const auto& c : cases) {
        CStrParse parse;
        parse.SetSeparator(c.separator);
        EXPECT_EQ(parse.Parse(c.text), !c.tokens.empty()) << c.text;
        EXPECT_EQ(parse.GetTokens(), c.tokens) << c.text;
    }

    CStrParse parse("7:8:9", ":");
    EXPECT_EQ(parse.GetToken(1), "8");
    EXPECT_EQ(parse.GetToken(CStrParse::kNext), "9");
    EXPECT_EQ(parse.GetToken(CStrParse::kNext), CStrParse::kErrorToken);
    EXPECT_EQ(parse.GetTokenAsInt(0), 7);
    EXPECT_EQ(parse.GetTokenAsInt(5), 0);
}

TEST(TextScanner, ReadsNumbersAndLeavesTheCursorOnFailure) {
    const struct {
        const char* text;
        std::optional<int32_t> value;
        int cursorAfter;
    } cases[] = {
        {"-7", -7, 2},  {"-", std::nullopt, 0}, {".", std::nullopt, 0},
        {"12.", 12, 2}, {"12.5x", 12, 4},       {"42", 42, 2},
    };
    for (const auto& c : cases) {
        CTextScanner scanner(c.text);
        EXPECT_EQ(scanner.ReadInt(), c.value) << c.text;
        EXPECT_EQ(scanner.GetPos(), c.cursorAfter) << c.text;
    }
    CTextScanner hex("fFz");
    EXPECT_EQ(hex.ReadHex(), 0xFFU);
    EXPECT_EQ(hex.ReadHex(), 0U);
    EXPECT_EQ(hex.GetPos(), 2);
}

TEST(TextScanner, ReadsHostsOfEveryForm) {
    const struct {
        const char* text;
        std::optional<std::string> host;
        char next;
    } cases[] = {
        {"192.168.001.010:554", "192.168.1.10", ':'},
        {"[fe80::1%3]:554", "fe80::1%3", ':'},
        {"fe80::1 x", "fe80::1", ' '},
        {"camera:554", "camera", ':'},
        {"[fe80::1", std::nullopt, '['},
        {":554", std::nullopt, ':'},
    };
    for (const auto& c : cases) {
        CTextScanner scanner(c.text);
        EXPECT_EQ(scanner.ReadHost(), c.host) << c.text;
        EXPECT_EQ(scanner.PeekChar(), c.next) << c.text;
    }
}

TEST(TextScanner, FindsBytesWithAndWithoutCase) {
    constexpr size_t kNowhere = std::string_view::npos;
    const struct {
        std::string_view text, pattern;
        size_t exact, anyCase;
    } cases[] = {
        {"Content-Length: 5", "content-length", kNowhere, 0},
        {"a CSeq: 2", "CSEQ", kNowhere, 2},
        {"tail END", "end", kNowhere, 5},
        {"same", "same", 0, 0},
        {"short", "shorter", kNowhere, kNowhere},
        {"text", "", kNowhere, kNowhere},
        {"", "x", kNowhere, kNowhere},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindBytes(c.text, c.pattern), c.exact) << c.text << " / " << c.pattern;
        EXPECT_EQ(FindBytesNoCase(c.text, c.pattern), c.anyCase) << c.text << " / " << c.pattern;
    }
}

TEST(TextScanner, WalksLinesAndRuns) {
    CTextScanner scanner("abc\r\n");
    EXPECT_EQ(scanner.ReadUntilAny("\r\n"), "abc");
    EXPECT_EQ(scanner.PeekChar(), '\n');
    scanner.SetText("abc");
    EXPECT_EQ(scanner.ReadUntilAny("\r\n"), "abc");
    EXPECT_TRUE(scanner.AtEnd());
    EXPECT_EQ(scanner.ReadUntilAny("\r\n"), "");

    scanner.SetText("0123456789");
    EXPECT_EQ(scanner.ReadCount(20), "0123456789");
    scanner.SetPos(1000);
    EXPECT_EQ(scanner.GetPos(), 9);

    scanner.SetText("a\nb");
    EXPECT_EQ(scanner.NextLine(), 2);
    EXPECT_EQ(scanner.PeekChar(), 'b');
    scanner.SetText("ab\n");
    EXPECT_EQ(scanner.NextLine(), 2) << "a line end that ends the text keeps the cursor";
    EXPECT_EQ(scanner.PeekChar(), '\n');

    scanner.SetText("Content-Length: 5\r\nCSeq: 2\r\n");
    EXPECT_EQ(scanner.FindNoCase("cseq"), 19);
    EXPECT_EQ(scanner.FindInLine("Content"), CTextScanner::kNotFound);
    EXPECT_EQ(scanner.GetPos(), 19);
    EXPECT_EQ(scanner.CountLines(), 2);
}

}  // namespace
}  // namespace VELKOR
