// Conversions between Windows-1252, UTF-8 and UTF-16 at the OS boundary.
#include <platform/text.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct HighByte {
    unsigned char byte;
    char32_t codePoint;
};

// Every byte of 0x80..0x9F, including the five that 1252 leaves undefined.
constexpr HighByte kHighBytes[] = {
    {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
    {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039},
    {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
    {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
    {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
    {0x9E, 0x017E}, {0x9F, 0x0178},
};

TEST(TextEncoding, EveryHighByteRoundTripsThroughUtf16AndUtf8) {
    for (const auto& row : kHighBytes) {
        std::string ansi(1, static_cast<char>(row.byte));
        EXPECT_EQ(AnsiCharToUnicode(row.byte), row.codePoint) << std::hex << int(row.byte);
        EXPECT_EQ(UnicodeToAnsiChar(row.codePoint), row.byte);
        EXPECT_EQ(AnsiToUtf16(ansi), std::u16string(1, static_cast<char16_t>(row.codePoint)));
        EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(ansi)), ansi);
        EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(ansi)), ansi);
    }
}

TEST(TextEncoding, LatinOneRangeIsIdentity) {
    for (int c = 0xA0; c <= 0xFF; ++c) {
        EXPECT_EQ(AnsiCharToUnicode(static_cast<unsigned char>(c)), static_cast<char32_t>(c));
        EXPECT_EQ(UnicodeToAnsiChar(static_cast<char32_t>(c)), c);
    }
}

TEST(TextEncoding, UnrepresentableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToAnsi("a\xE2\x82\xAC" "b\xE4\xB8\xAD"), "a\x80" "b?");  // € maps, 中 does not
    EXPECT_EQ(Utf16ToAnsi(u"\u0100x"), "?x");
    EXPECT_EQ(Utf16ToAnsi(u"\U0001F600"), "?");  // one code point, one '?'
}

TEST(TextEncoding, MalformedUtf8IsReplacedNotOverread) {
    struct Case {
        std::string input;
        std::u16string expected;
    };
    const Case cases[] = {
        {"\xC3", u"\uFFFD"},                   // truncated two-byte sequence
        {"\xE2\x82", u"\uFFFD\uFFFD"},         // truncated three-byte sequence
        {"\xC0\xAF", u"\uFFFD\uFFFD"},         // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"a\x80z", u"a\uFFFDz"},               // stray continuation byte
        {"\xF0\x9F\x98\x80", u"\U0001F600"},   // a valid four-byte sequence
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.input), c.expected);
}

TEST(TextEncoding, LoneSurrogatesInUtf16AreReplaced) {
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00)) + u"a"), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(TextEncoding, HostPathUsesForwardSlashesAndDropsTheDrive) {
    struct Case {
        const char* ansi;
        const char* host;
    };
    const Case cases[] = {
        {"C:\\tmp\\resume.rsm", "/tmp/resume.rsm"},
        {"c:/tmp/x", "/tmp/x"},
        {"relative\\file.txt", "relative/file.txt"},
        {"/already/unix", "/already/unix"},
        {"\\tmp\\caf\xE9.txt", "/tmp/caf\xC3\xA9.txt"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HostPath(c.ansi), c.host) << c.ansi;
    EXPECT_EQ(AnsiPathFromHost("/tmp/caf\xC3\xA9.txt"), "/tmp/caf\xE9.txt");
}

}  // namespace
