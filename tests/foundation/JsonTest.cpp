/*
 * Pins down how JSON is read, converted and written, down to the exact bytes. Texts go through
 * ParseJson into Json::Value trees; these are then read through JsonView, copied into fixed
 * fields, or written by WriteJson in the device's one-line form or by WriteStyledJson in JsonCpp's
 * indented form. JsonCpp's own writer serves as the reference for the styled form, over fixed and
 * generated documents. Several tests swap the process's locale for a while and put it back, since
 * a decimal comma must not leak into numbers.
 */
#include "foundation/Json.h"

#include <locale>
#include <random>

#include <gtest/gtest.h>
#include <json/writer.h>

#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"
#include "support/Locale.h"

namespace VELKOR {
namespace {

// A failed parse marks the test as failed but still returns root, so the caller carries on. A
// fatal assertion is not possible in a function that returns a value.
Json::Value Parsed(std::string_view text) {
    Json::Value root;
    EXPECT_TRUE(ParseJson(text, root)) << text;
    return root;
}

TEST(Json, EveryTypeReadsThroughEveryAccessor) {
    // Integers and reals out of range differ: the integer 3000000000 keeps its low 32 bits as an
    // int, 3000000000 - 4294967296 = -1294967296, while the real 4e9 gives 0. Negative numbers
    // give 0 as unsigned. Texts are not parsed for digits, and AsText stops at a NUL. Empty texts
    // and containers are false, and an object with any member is true.
    const struct {
        const char* text;
        int32_t asInt;
        uint32_t asUInt;
        bool asBool;
        const char* asText;
    } cases[] = {
        {"null", 0, 0, false, ""},
        {"-1", -1, 0, true, ""},
        {"3000000000", -1294967296, 3000000000U, true, ""},
        {"18446744073709551615", 0, 0xFFFFFFFF, true, ""},
        {"-2.9", -2, 0, true, ""},
        {"2147483647.5", 0, 2147483647, true, ""},  // beyond what an int holds before it is truncated
        {"-2147483648.0", INT32_MIN, 0, true, ""},
        {"4e9", 0, 4000000000U, true, ""},
        {"1e300", 0, 0, true, ""},
        {"true", 1, 1, true, "true"},
        {R"("12")", 0, 0, true, "12"},
        {R"("")", 0, 0, false, ""},
        {R"("a\u0000b")", 0, 0, true, "a"},
        {"[]", 0, 0, false, ""},
        {R"({"a":0})", 0, 0, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Json::Value root = Parsed(c.text);
        const JsonView view = root;
        EXPECT_EQ(view.AsInt(), c.asInt);
        EXPECT_EQ(view.AsUInt(), c.asUInt);
        EXPECT_EQ(view.AsBool(), c.asBool);
        EXPECT_EQ(view.AsText(), c.asText);
        // A missing member, a negative index or a lookup in a scalar yields a null view that can
        // be looked into again, so chains need no checks in between.
        EXPECT_TRUE(view["params"][-1][0]["code"].IsNull());
    }
    // A value stored as unsigned already reads as 0 at 2147483647, although an int32_t could hold
    // it.
    EXPECT_EQ(JsonView(Json::Value(2147483647U)).AsInt(), 0);
    EXPECT_EQ(JsonView(Json::Value(2147483646U)).AsInt(), 2147483646);
}

TEST(Json, ParsesOneValueWithinTheGivenLength) {
    Json::Value root;
    EXPECT_TRUE(ParseJson(R"({"a":1} garbage)", root));
    // Six bytes leave off the closing brace, so the parser must not look past the end of the view.
    EXPECT_FALSE(ParseJson(std::string_view(R"({"a":1})", 6), root));
    EXPECT_FALSE(ParseJson({}, root));
    // Nesting this deep has to be refused; a parser that simply recursed could run out of stack.
    EXPECT_FALSE(ParseJson(std::string(30'000, '['), root));
}

TEST(Json, WritesTheDevicesForm) {
    // Starts as a number on purpose: Member turns it into an object, just as Element below turns
    // the text "replaced" into an array and fills places 0 and 1 with null.
    Json::Value root = 5;
    Member(root, "b") = 1.5;
    Member(root, "a") = Json::arrayValue;
    Member(root, "c") = "/\t\x01\xC3\xA9\"";
    Element(Member(root, "d") = "replaced", 2) = Json::objectValue;
    // Members come out sorted by name. Reals have 16 significant digits with their zeros kept; the
    // slash is escaped, while the control byte and the UTF-8 bytes pass unchanged.
    EXPECT_EQ(WriteJson(root),
              "{ \"a\" : [  ], \"b\" : 1.500000000000000, \"c\" : \"\\/\\t\x01\xC3\xA9\\\"\", "
              "\"d\" : [ null, null, {  } ] }\n");
}

// Any document, of the kinds that decide the styled layout: arrays short and long, with and without members
// in their elements, texts that do or do not fit the margin, escapes and NULs, and deep nesting.
Json::Value AnyDocument(std::mt19937& random, int depth) {
    // Plain remainders keep the values tied to the generator's fixed sequence, where a standard
    // distribution may differ from one library to another.
    const auto below = [&](uint32_t bound) { return static_cast<uint32_t>(random() % bound); };
    // At depth 0 only the five scalar kinds can be drawn, which ends the recursion.
    switch (depth > 0 ? below(9) : below(5)) {
        case 0: return Json::Value();
        case 1: return below(2) == 0 ? Json::Value(-static_cast<int>(below(100'000))) : Json::Value(true);
        case 2: return Json::Value(static_cast<double>(random()) / 7.0);
        case 3: return Json::Value(Json::UInt64{random()} << 32 | random());
        case 4: {
            std::string text(below(40), 'a');
            // The literal has 12 characters, the NUL in its middle included. The two bytes of one
            // accented letter are drawn singly, so a text may hold either without the other.
            for (char& c : text) c = "a\"\\/\n\t\x01\0\xC3\xA9 z"[below(12)];
            return Json::Value(text);
        }
        case 5:
        case 6: {
            Json::Value array(Json::arrayValue);
            for (uint32_t n = below(2) == 0 ? below(4) : below(30); n > 0; --n)
                array.append(AnyDocument(random, below(3) == 0 ? depth - 1 : 0));
            return array;
        }
        default: {
            Json::Value object(Json::objectValue);
            for (uint32_t n = below(5); n > 0; --n)
                object[std::string(1, static_cast<char>('a' + below(26)))] = AnyDocument(random, depth - 1);
            return object;
        }
    }
}

TEST(Json, WritesStyledTextsAsJsonCppDoesAsFarAsTheLimit) {
    std::vector<Json::Value> documents = {
        Parsed(R"({"a": [1, 2, 3], "b": {}, "c": [], "d": {"e": [[]]}, "f": "x"})"),
        Parsed(R"(["a text that is long enough to reach beyond the margin of the line", 1])"),
        Parsed(R"([[1, 2], {"a": 1}, [], {}, null])"),
        Parsed(R"("only a text")"),
        Parsed(std::string(250, '[') + std::string(250, ']')),
    };
    std::mt19937 random(16);
    for (int i = 0; i < 300; ++i) documents.push_back(AnyDocument(random, 6));

    for (const Json::Value& document : documents) {
        const std::string whole = [&] {
            // JsonCpp's reals follow the locale, the library's do not.
            const velkor_test::ScopedLocale classic("C");
            return Json::StyledWriter().write(document);
        }();
        ASSERT_EQ(WriteStyledJson(document, SIZE_MAX), whole);
        // substr stops at the end of a shorter text, so a limit beyond it expects the whole. The
        // writer ends with a newline, so whole is not empty and size() - 1 cannot wrap.
        for (const size_t limit : {size_t{0}, size_t{1}, size_t{74}, size_t{1023}, whole.size() - 1})
            ASSERT_EQ(WriteStyledJson(document, limit), whole.substr(0, limit)) << whole;
    }
}

TEST(Json, WritesNoMoreStyledTextThanItIsAskedFor) {
    // Unlimited, each level of this would take a line indented by its depth: some 90 KB.
    const Json::Value deep = Parsed(std::string(250, '[') + std::string(250, ']'));
    // Eight characters: bracket, newline, three spaces, bracket, newline, and the first of the six
    // spaces of the third line.
    EXPECT_EQ(WriteStyledJson(deep, 8), "[\n   [\n ");
}

// With these rules a stream would print 2000.5 as 2.000,5.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(Json, RealsIgnoreTheHostsLocale) {
    // The new locale owns the facet and deletes it. Streams take the global locale when they are
    // made, so parsing and writing both have to happen before it is restored.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    const std::string text = WriteJson(Parsed(R"([1.250, -1234.5e-1, 2.0E+3, 7, "\"1.5"])"));
    Json::Value huge;
    const bool readHuge = ParseJson("[1.5e99999999999999999999]", huge);
    std::locale::global(before);
    EXPECT_EQ(text, "[ 1.250000000000000, -123.4500000000000, 2000.000000000000, 7, \"\\\"1.5\" ]\n");
    EXPECT_FALSE(readHuge) << "out of range, as in any locale, and not 1.5: " << WriteJson(huge);
}

// The styled form is handed to hosts as a device's detail, and JsonCpp writes it in the thread's C locale.
TEST(Json, TheStyledFormWritesRealsAsInC) {
    for (const char* name : {velkor_test::kCommaLocale, velkor_test::kLongPointLocale}) {
        const velkor_test::ScopedLocale host(name);
        // An unavailable locale would leave the old one in force and the test would pass without
        // testing.
        ASSERT_TRUE(host.Set()) << "the install step generates " << name;
        // Here a real takes its short form, 2.5, where WriteJson would pad it with zeros.
        EXPECT_EQ(WriteStyledJson(Parsed(R"({"a": 2.5})"), SIZE_MAX), "{\n   \"a\" : 2.5\n}\n") << name;
    }
}

TEST(Json, MalformedNumbersReadAlikeInEveryLocale) {
    // A second point ends the number, and an exponent needs digits.
    const char* texts[] = {"1.2.3", "[1.2.3]", "[1.5e]", "[2.5E+]", "[1.]", "[7.25e-1x]"};
    const auto readAll = [&] {
        std::string results;
        for (const char* text : texts) {
            Json::Value root;
            results += ParseJson(text, root) ? WriteJson(root) : "fails\n";
        }
        return results;
    };
    const std::string classic = readAll();
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    const std::string comma = readAll();
    std::locale::global(before);
    EXPECT_EQ(comma, classic);
    // Alone, 1.2.3 reads as 1.2 because text after the value is ignored. Inside an array the
    // second point stands where a comma or bracket must be, so it fails. 1. needs no digits after
    // its point.
    EXPECT_EQ(classic, "1.200000000000000\nfails\nfails\nfails\n[ 1.000000000000000 ]\nfails\n");
}

TEST(JsonFields, TextsAndArraysStayInsideTheirFields) {
    char names[2][5] = {"old", "old"};
    // The escape takes two bytes in UTF-8, so the first text has 5, and a field of 5 has room for
    // 4 and the terminator. The letter is dropped whole, not split. The number 12 empties its
    // field, and the third element has no place.
    EXPECT_EQ(ReadArray(Parsed(R"(["abc\u00e9", 12, "third"])"), names), 2);
    EXPECT_STREQ(names[0], "abc");
    EXPECT_STREQ(names[1], "");
    int32_t numbers[2] = {7, 7};
    // An object is not an array: nothing is read and the fields keep what they had.
    EXPECT_EQ(ReadArray(Parsed(R"({"a": 1, "b": 2})"), numbers), 0);
    EXPECT_EQ(numbers[0], 7);

    // The first array has no terminator and the next follows directly, so a read past its bound
    // would give "abc".
    const struct {
        char unterminated[2] = {'a', 'b'};
        char next[2] = {'c', 0};
    } host;
    Json::Value value;
    Write(value, host.unterminated);
    EXPECT_EQ(value, "ab");
}

TEST(NameTable, ReadsBothWaysAndFallsBack) {
    constexpr NameTable kStates({{"Open", 1}, {"Close", 2}});
    EXPECT_EQ(kStates.ValueOf("close", -1), -1);
    EXPECT_EQ(kStates.FindIgnoringCase("close"), 2);
    EXPECT_EQ(kStates.NameOf(1), "Open");

    constexpr std::string_view kWords[] = {"Zero", "One"};
    EXPECT_EQ(EnumFromJson(Json::Value("Other"), kWords), 0);
    // With row zero a real value, 0 would mean "Zero", so an unknown word gives the number of
    // rows, 2.
    EXPECT_EQ(EnumFromJson(Json::Value("Other"), kWords, RowZero::kIsAValue), 2);
    // The sum is empty only if all three names are: row zero when it is no value, and an index on
    // either side of the table.
    EXPECT_EQ(EnumToName(0, kWords) + EnumToName(-1, kWords) + EnumToName(2, kWords), "");
    EXPECT_EQ(EnumToName(0, kWords, RowZero::kIsAValue), "Zero");
}

}  // namespace
}  // namespace VELKOR
