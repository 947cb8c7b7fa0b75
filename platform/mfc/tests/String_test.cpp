// CString and CStringW: the documented index rules, editing counts,
// formatting in the C locale, 1252 case and conversion, buffers and BSTRs.
#include <afx.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include "AfxThrow.h"

namespace {

// Makes the process's numeric locale one whose decimal separator is a comma:
// an installed German or French locale, or else a one-category locale built
// with localedef in a temporary folder.
class CommaLocale {
public:
    // Takes the first of the four names that setlocale accepts and leaves m_dir empty in that
    // case. Otherwise it builds a locale in a fresh folder. A failed step is not reported from
    // here, so a user of the class has to ask active() before relying on the comma.
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) return;
        }
        // mkdtemp writes the chosen name over the six X's in place, so this has to be a writable
        // array and not a pointer to a literal.
        char dir[] = "/tmp/cstring-locale-XXXXXX";
        if (mkdtemp(dir) == nullptr) return;
        m_dir = dir;
        std::string source = m_dir + "/comma.src";
        if (FILE* f = std::fopen(source.c_str(), "w")) {
            // LC_CTYPE is copied from POSIX, so LC_NUMERIC is the one category that differs:
            // U+002C, the comma, becomes the decimal point and U+002E, the full stop, separates
            // thousands.
            std::fputs("comment_char %\nescape_char /\nLC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                       "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                       "grouping 3;3\nEND LC_NUMERIC\n",
                       f);
            // Closing flushes the buffered text, so localedef finds the whole source when it runs
            // below.
            std::fclose(f);
        }
        // With -c localedef writes its output even after warnings. Its exit status is compared
        // with -1 alone, which means no process could be started; whether the build worked shows
        // later in active().
        std::string command = "localedef -c -i " + source + " -f UTF-8 " + m_dir + "/comma.UTF-8 >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1) return;
        // The C library consults LOCPATH when it looks a locale up, so the variable must be set
        // before the setlocale call that names comma.UTF-8.
        setenv("LOCPATH", m_dir.c_str(), 1);
        std::setlocale(LC_NUMERIC, "comma.UTF-8");
    }
    // Puts every category back to "C", so that tests running later in this process do not inherit
    // the comma. The variable and the folder are undone just when the constructor made a folder.
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        if (!m_dir.empty()) {
            unsetenv("LOCPATH");
            std::system(("rm -rf " + m_dir).c_str());
        }
    }
    // Whether the C library now writes 3.5 as "3,5".
    bool active() const {
        // Asks the C library directly and not CString, so the answer does not depend on the code
        // under test. 3.5 is exact in binary, so rounding cannot blur the result.
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 3.5);
        return std::string(buf) == "3,5";
    }

private:
    // Empty unless mkdtemp succeeded, which makes it the destructor's sign that there is something
    // to clean up.
    std::string m_dir;
};

// A null pointer and a repeat count of zero or less both give an empty string, whereas a negative
// length given with a pointer throws. The two kinds of count follow different rules.
TEST(CStringTest, ConstructionForms) {
    EXPECT_STREQ(CString().GetString(), "");
    // The cast selects the narrow-pointer constructor; there is a wide-pointer form too, so a bare
    // nullptr would not say which is meant.
    EXPECT_STREQ(CString(static_cast<LPCSTR>(nullptr)).GetString(), "");
    EXPECT_STREQ(CString('x', 3).GetString(), "xxx");
    EXPECT_TRUE(CString('x', 0).IsEmpty());
    EXPECT_TRUE(CString('x', -2).IsEmpty());
    // The counted form keeps embedded NULs in the length.
    CString counted("a\0b", 3);
    EXPECT_EQ(counted.GetLength(), 3);
    EXPECT_EQ(counted.GetAt(2), 'b');
    // A comparison that stopped at the first NUL would see "a" on both sides and call them equal,
    // so this checks that the stored length takes part.
    EXPECT_NE(counted, CString("a"));
    EXPECT_EQ(counted.Find('b'), 2);
    // Negative counts are invalid arguments.
    EXPECT_AFX_THROW(CString("abc", -1), CInvalidArgException);
}

TEST(CStringTest, WideConversionOf1252Specials) {
    // € ‘ ’ é in 1252 and in UTF-16.
    const char ansi[] = "\x80\x91\x92\xE9";
    // The first three bytes are where 1252 departs from Latin-1: 0x80 is U+20AC, not U+0080.
    // Simply widening each byte would get 0xE9 right and the other three wrong.
    const char16_t wide[] = u"\u20AC\u2018\u2019\u00E9";
    CStringW w(ansi);
    // Each of these characters is one byte in 1252 and one UTF-16 unit, so the length is 4 on both
    // sides.
    EXPECT_EQ(w.GetLength(), 4);
    EXPECT_EQ(w.str(), std::u16string(wide));
    CString back(w);
    EXPECT_EQ(back.str(), std::string(ansi));
    EXPECT_EQ(CString(wide).str(), std::string(ansi));
    // A character that 1252 lacks becomes '?'.
    EXPECT_STREQ(CString(u"a\u0416b").GetString(), "a?b");
    CString assigned;
    assigned = CStringW(u"\u20AC5");
    // The literal is split because a hex escape takes every hex digit that follows; "\x805" would
    // be read as one escape.
    EXPECT_STREQ(assigned.GetString(), "\x80" "5");
}

// The result is held by value and computed while the table is being built; the loop afterwards
// merely compares. The what text names the call in a failure message.
struct IndexCase {
    const char* what;
    CString result;
    const char* expected;
};

// A negative start counts as 0, a negative count as 0, and a count that runs past the end is cut
// there. Moving the start does not shorten the count: Mid(-2, 3) gives "abc", not the "a" that
// would remain if the two missing positions were subtracted.
TEST(CStringTest, ExtractionClampsIndices) {
    const CString s("abcdef");
    const IndexCase cases[] = {
        {"Mid(2)", s.Mid(2), "cdef"},
        {"Mid(0)", s.Mid(0), "abcdef"},
        {"Mid(6)", s.Mid(6), ""},
        {"Mid(9)", s.Mid(9), ""},
        {"Mid(-3)", s.Mid(-3), "abcdef"},
        {"Mid(1, 2)", s.Mid(1, 2), "bc"},
        {"Mid(4, 10)", s.Mid(4, 10), "ef"},
        {"Mid(-2, 3)", s.Mid(-2, 3), "abc"},
        {"Mid(2, -1)", s.Mid(2, -1), ""},
        {"Mid(7, 2)", s.Mid(7, 2), ""},
        {"Left(0)", s.Left(0), ""},
        {"Left(3)", s.Left(3), "abc"},
        {"Left(99)", s.Left(99), "abcdef"},
        {"Left(-1)", s.Left(-1), ""},
        {"Right(2)", s.Right(2), "ef"},
        {"Right(99)", s.Right(99), "abcdef"},
        {"Right(-1)", s.Right(-1), ""},
        {"SpanIncluding", CString("aabbc").SpanIncluding("ab"), "aabb"},
        {"SpanIncluding none", CString("xab").SpanIncluding("ab"), ""},
        {"SpanExcluding", CString("key=value").SpanExcluding("=;"), "key"},
        {"SpanExcluding none found", CString("key").SpanExcluding("="), "key"},
    };
    for (const IndexCase& c : cases) EXPECT_STREQ(c.result.GetString(), c.expected) << c.what;
}

// A start index may equal the length but not exceed it: on these six characters Find("", 6) gives
// 6, while a start of 7 gives -1. A negative start is not clamped as it is in Mid; it finds
// nothing.
TEST(CStringTest, SearchingReturnsIndexOrMinusOne) {
    // 'b' stands at 1 and 4, so a search from 2 must give 4, counted from the beginning of the
    // string and not from the start index, and a search from 5 must fail.
    const CString s("abcabc");
    struct Case {
        const char* what;
        int result;
        int expected;
    } cases[] = {
        {"Find('b')", s.Find('b'), 1},
        {"Find('b', 2)", s.Find('b', 2), 4},
        {"Find('b', 5)", s.Find('b', 5), -1},
        {"Find('a', 6) at the end", s.Find('a', 6), -1},
        {"Find('a', -1)", s.Find('a', -1), -1},
        {"Find('z')", s.Find('z'), -1},
        {"Find(\"ca\")", s.Find("ca"), 2},
        {"Find(\"bc\", 2)", s.Find("bc", 2), 4},
        {"Find(\"\", 3) empty matches at start", s.Find("", 3), 3},
        {"Find(\"\", 6)", s.Find("", 6), 6},
        {"Find(\"a\", 7) past the end", s.Find("a", 7), -1},
        {"Find(NULL)", s.Find(static_cast<LPCSTR>(nullptr)), -1},
        {"ReverseFind('a')", s.ReverseFind('a'), 3},
        {"ReverseFind('z')", s.ReverseFind('z'), -1},
        {"FindOneOf(\"xc\")", s.FindOneOf("xc"), 2},
        {"FindOneOf(\"\")", s.FindOneOf(""), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

// Replace and Remove return how many matches they changed, Insert and Delete the new length.
// Replace goes on after the matched text and does not scan its own output: in "aaa", "aa" becomes
// "aaa" once, the last 'a' stays, and the result is "aaaa" with a count of 1. Replacing a
// character by itself counts 0.
TEST(CStringTest, EditingReturnsCountsAndLengths) {
    struct Case {
        const char* start;
        // The lambdas capture nothing, so they convert to this plain function pointer.
        int (*edit)(CString&);
        int expectedResult;
        const char* expectedText;
    } cases[] = {
        {"a.b.c", [](CString& s) { return s.Replace('.', '/'); }, 2, "a/b/c"},
        {"aaa", [](CString& s) { return s.Replace('a', 'a'); }, 0, "aaa"},
        {"aaaa", [](CString& s) { return s.Replace("aa", "b"); }, 2, "bb"},
        {"aaa", [](CString& s) { return s.Replace("aa", "aaa"); }, 1, "aaaa"},
        {"abc", [](CString& s) { return s.Replace("", "x"); }, 0, "abc"},
        {"a-b-c", [](CString& s) { return s.Replace("-", nullptr); }, 2, "abc"},
        {"abc", [](CString& s) { return s.Replace("x", "y"); }, 0, "abc"},
        {"banana", [](CString& s) { return s.Remove('a'); }, 3, "bnn"},
        {"abc", [](CString& s) { return s.Insert(1, 'X'); }, 4, "aXbc"},
        {"abc", [](CString& s) { return s.Insert(-5, "XY"); }, 5, "XYabc"},
        {"abc", [](CString& s) { return s.Insert(99, "XY"); }, 5, "abcXY"},
        {"abcdef", [](CString& s) { return s.Delete(1, 2); }, 4, "adef"},
        {"abcdef", [](CString& s) { return s.Delete(4, 99); }, 4, "abcd"},
        {"abcdef", [](CString& s) { return s.Delete(-1, 1); }, 5, "bcdef"},
        {"abc", [](CString& s) { return s.Delete(9, 1); }, 3, "abc"},
        {"abc", [](CString& s) { return s.Delete(1, -1); }, 3, "abc"},
    };
    for (const Case& c : cases) {
        // The edits work in place, so each case starts from its own string.
        CString s(c.start);
        // This call does the editing, so it has to come before the check of the text.
        EXPECT_EQ(c.edit(s), c.expectedResult) << c.start;
        EXPECT_STREQ(s.GetString(), c.expectedText) << c.start;
    }
}

TEST(CStringTest, TrimForms) {
    struct Case {
        const char* start;
        // The trims return the string itself. The lambdas must spell out CString& as their return
        // type, because a deduced type would be a copy and would not convert to this pointer.
        CString& (*trim)(CString&);
        const char* expected;
    } cases[] = {
        {" \t\r\n x y \v\f", [](CString& s) -> CString& { return s.Trim(); }, "x y"},
        {"  x  ", [](CString& s) -> CString& { return s.TrimLeft(); }, "x  "},
        {"  x  ", [](CString& s) -> CString& { return s.TrimRight(); }, "  x"},
        {"xxaxx", [](CString& s) -> CString& { return s.Trim('x'); }, "a"},
        {"xxaxx", [](CString& s) -> CString& { return s.TrimLeft('x'); }, "axx"},
        {"xxaxx", [](CString& s) -> CString& { return s.TrimRight('x'); }, "xxa"},
        {"-+a+-", [](CString& s) -> CString& { return s.Trim("+-"); }, "a"},
        {"-+a+-", [](CString& s) -> CString& { return s.TrimRight("+-"); }, "-+a"},
        {"   ", [](CString& s) -> CString& { return s.Trim(); }, ""},
        {"\xA0x", [](CString& s) -> CString& { return s.Trim(); }, "\xA0x"},  // no-break space is no white space in C
    };
    for (const Case& c : cases) {
        CString s(c.start);
        // The quotes in the message make leading and trailing blanks visible when a case fails.
        EXPECT_STREQ(c.trim(s).GetString(), c.expected) << '"' << c.start << '"';
    }
}

TEST(CStringTest, TokenizeWalksTokensThenReturnsMinusOne) {
    // The leading, doubled and trailing delimiters must yield no empty tokens, which leaves three
    // tokens.
    const CString s(",,a,bb;;c,");
    std::vector<std::string> tokens;
    int pos = 0;
    // The loop ends on pos and not on the token's text. "c" must still come back with a pos other
    // than -1, although just a delimiter follows it; the call after that finds nothing and sets
    // -1.
    for (CString t = s.Tokenize(",;", pos); pos != -1; t = s.Tokenize(",;", pos)) tokens.push_back(t.GetString());
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "bb", "c"}));

    // An empty delimiter set returns the rest without moving on, as
    // documented.
    pos = 2;
    EXPECT_STREQ(s.Tokenize("", pos).GetString(), "a,bb;;c,");
    EXPECT_EQ(pos, 2);
    // A start past the end is an ordinary finish, with an empty token and pos set to -1. Handing
    // that -1 back in is an error and throws, so a caller must stop as soon as it sees it.
    pos = 99;
    EXPECT_TRUE(s.Tokenize(",", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
    pos = -1;
    EXPECT_AFX_THROW(s.Tokenize(",", pos), CInvalidArgException);
}

TEST(CStringTest, CaseMappingFollows1252) {
    // No single offset serves here: é (0xE9) goes down by 0x20 to 0xC9, š (0x9A) by 0x10 to 0x8A,
    // and ÿ (0xFF) goes to 0x9F. ß and µ have no capital in 1252 and stay. ÷ (0xF7) is no letter;
    // subtracting 0x20 would turn it into ×.
    CString s("abc \xE9\x9A\xFF\x9C\x9E\xDF\xB5\xF7");  // é š ÿ œ ž ß µ ÷
    s.MakeUpper();
    EXPECT_STREQ(s.GetString(), "ABC \xC9\x8A\x9F\x8C\x8E\xDF\xB5\xF7");
    // Lowering has to give back the starting bytes, so the mapping loses nothing for these
    // letters.
    s.MakeLower();
    EXPECT_STREQ(s.GetString(), "abc \xE9\x9A\xFF\x9C\x9E\xDF\xB5\xF7");
    // 0xD7 lies between the capitals of 1252, and adding 0x20 would make it ÷ (0xF7).
    CString d("A\xD7Z");  // × has no lower case
    EXPECT_STREQ(d.MakeLower().GetString(), "a\xD7z");
    EXPECT_STREQ(CString("abc").MakeReverse().GetString(), "cba");
}

// "abc" is greater than "ABC" because 'a' is 0x61 and 'A' is 0x41. é (0xE9) is greater than 'z'
// (0x7A) with or without case; read as a signed char it would be -23 and the order would turn
// round.
TEST(CStringTest, Comparison) {
    struct Case {
        const char* a;
        const char* b;
        int compare;
        int compareNoCase;
    } cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "ABC", 1, 0},
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"\xE9t\xE9", "\xC9T\xC9", 1, 0},  // été / ÉTÉ
        {"\xE9", "z", 1, 1},                // bytes compare unsigned
        {"", "", 0, 0},
    };
    // Reduces a result to -1, 0 or 1, so the table fixes the order and not the size of the number
    // returned.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(CString(c.a).Compare(c.b)), c.compare) << c.a << " vs " << c.b;
        EXPECT_EQ(sign(CString(c.a).CompareNoCase(c.b)), c.compareNoCase) << c.a << " vs " << c.b;
    }
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE("b" > CString("a"));
    EXPECT_TRUE(CString("a") == "a");
    EXPECT_TRUE(CString("a") != "b");
    EXPECT_EQ(CString("apple").CollateNoCase("APPLE"), 0);
    EXPECT_LT(CString("apple").Collate("banana"), 0);
}

TEST(CStringTest, Concatenation) {
    // The chain starts from a CString, so each + has a CString on its left; two bare literals
    // cannot be added in C++.
    CString s = CString("a") + "b" + 'c' + CString("d");
    EXPECT_STREQ(s.GetString(), "abcd");
    EXPECT_STREQ(("x" + s).GetString(), "xabcd");
    // The wide text is converted to 1252 on its way in, so the euro sign arrives as the single
    // byte 0x80.
    s += u"\u20AC";
    EXPECT_STREQ(s.GetString(), "abcd\x80");
}

// Reading accepts 0 up to and including the length, writing stops one short of it. For "ab"
// GetAt(2) is valid and SetAt(2) throws, which keeps the terminator from being overwritten.
TEST(CStringTest, AccessChecksIndices) {
    CString s("ab");
    EXPECT_EQ(s[1], 'b');
    EXPECT_EQ(s.GetAt(2), '\0');  // the terminator may be read
    EXPECT_AFX_THROW(s.GetAt(3), CInvalidArgException);
    EXPECT_AFX_THROW(s.SetAt(2, 'x'), CInvalidArgException);
    s.SetAt(0, 'z');
    EXPECT_STREQ(s.GetString(), "zb");
}

// The strings are formatted during this call, under whatever locale is then current. Two tests
// share the table, so one that wants another locale must set it before calling.
void ExpectFormatTable() {
    struct Case {
        CString result;
        const char* expected;
    };
    // Arguments are taken by value, so literals decay to pointers before they pass through the
    // variable argument list. Nothing converts them there, which is why the table casts each
    // argument to the width its conversion reads.
    auto fmt = [](LPCSTR f, auto... args) {
        CString s;
        s.Format(f, args...);
        return s;
    };
    // Some results need working out. %hd keeps the low 16 bits, so 70000 - 65536 = 4464. %u reads
    // -1 as 4294967295. 2.25 is exact in binary, and as a tie it rounds to the even digit, 2.2.
    // %S, %C, %ls and %ws take UTF-16 and give 1252 bytes.
    const Case cases[] = {
        {fmt("%f", 3.5), "3.500000"},
        {fmt("%.2f|%g|%e", 1234.5678, 0.0001, 12345.0), "1234.57|0.0001|1.234500e+04"},
        {fmt("%I64d", static_cast<__int64>(-9000000000LL)), "-9000000000"},
        {fmt("%I64u %I64x", static_cast<ULONGLONG>(18446744073709551615ULL), static_cast<__int64>(255)),
         "18446744073709551615 ff"},
        {fmt("%ld %lu", static_cast<LONG>(-5), static_cast<DWORD>(4000000000U)), "-5 4000000000"},
        {fmt("%d|%5d|%-5d|%05d", 1, 2, 3, -4), "1|    2|3    |-0004"},
        {fmt("%x %X %#x %o", 255, 255, 255, 8), "ff FF 0xff 10"},
        {fmt("%u", -1), "4294967295"},
        {fmt("%hd", 70000), "4464"},
        {fmt("%s|%5s|%-5s|%.2s", "abc", "ab", "ab", "abc"), "abc|   ab|ab   |ab"},
        {fmt("%*d|%-*s|%.*f", 4, 7, 3, "a", 1, 2.25), "   7|a  |2.2"},
        {fmt("%c%c", 'o', 'k'), "ok"},
        {fmt("%S", u"\u20ACuro"), "\x80uro"},
        {fmt("%ls/%ws", u"w1", u"w2"), "w1/w2"},
        {fmt("%C", static_cast<int>(u'\u2019')), "\x92"},
        {fmt("%s", static_cast<LPCSTR>(nullptr)), "(null)"},
        {fmt("100%%"), "100%"},
        {fmt("%Id", static_cast<INT_PTR>(-3)), "-3"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.result.GetString(), c.expected);
}

TEST(CStringTest, FormatConversions) { ExpectFormatTable(); }

TEST(CStringTest, FormatUsesTheCLocaleWhateverTheProcessLocale) {
    // Constructed before the table is built and destroyed on leaving the test, also when
    // GTEST_SKIP returns early, so the locale does not outlast it.
    CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale could be installed or built";
    ExpectFormatTable();
    CString s;
    // The same format and value for which active() has just seen the C library write "3,5".
    s.Format("%.1f", 3.5);
    EXPECT_STREQ(s.GetString(), "3.5");
}

TEST(CStringTest, AppendFormatAndLongResults) {
    CString s("n=");
    s.AppendFormat("%d", 42);
    EXPECT_STREQ(s.GetString(), "n=42");
    CString big;
    // The width pads the single digit to 300 characters; with the bar and 1000 more that makes
    // 1301, so the result has to outgrow a small buffer. The temporary std::string lives until the
    // end of the statement, so its pointer stays valid for the call.
    big.Format("%300d|%s", 1, std::string(1000, 'x').c_str());
    EXPECT_EQ(big.GetLength(), 300 + 1 + 1000);
}

// Inserts are numbered from 1 and chosen by number, so the text may use them in another order or
// twice. A printf conversion may stand between exclamation marks; without one the insert is read
// as a string.
TEST(CStringTest, FormatMessageInserts) {
    struct Case {
        CString result;
        const char* expected;
    };
    auto fmt = [](LPCSTR f, auto... args) {
        CString s;
        s.FormatMessage(f, args...);
        return s;
    };
    // %n becomes a carriage return and line feed, %t a tab, and %0 ends the message, dropping "
    // here". The 64-bit case casts 1 before shifting, since a shift by 40 does not fit a 32-bit
    // int.
    const Case cases[] = {
        {fmt("%2 before %1", "one", "two"), "two before one"},
        {fmt("%1!d! items, %2!s!", 3, "ok"), "3 items, ok"},
        {fmt("%1!5.1f!|%2", 2.25, "x"), "  2.2|x"},
        {fmt("%1!I64d!", static_cast<__int64>(1) << 40), "1099511627776"},
        {fmt("%1%%%n%t%.%!%1", "a"), "a%\r\n\t.!a"},
        {fmt("stop%0 here"), "stop"},
        {fmt("%1!-4s!|", "ab"), "ab  |"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.result.GetString(), c.expected);
}

TEST(CStringTest, GetBufferAndReleaseBuffer) {
    CString s("abc");
    // Room for ten characters, of which "hello" uses five and its terminator. Text written through
    // the pointer does not count until ReleaseBuffer has settled the length.
    char* p = s.GetBuffer(10);
    std::strcpy(p, "hello");
    s.ReleaseBuffer();  // -1: up to the terminator
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_STREQ(s.GetString(), "hello");

    p = s.GetBuffer(0);  // keeps the text
    EXPECT_STREQ(p, "hello");
    // An explicit count sets the length without looking for a terminator, which cuts "hello" to
    // "he".
    s.ReleaseBuffer(2);
    EXPECT_STREQ(s.GetString(), "he");

    // The length becomes 4 at once, with "he" kept in front. Positions 2 and 3 have to be filled
    // before the text is read, which the next writes do.
    p = s.GetBufferSetLength(4);
    EXPECT_EQ(s.GetLength(), 4);
    p[2] = 'y';
    p[3] = '!';
    s.ReleaseBuffer(-1);
    EXPECT_STREQ(s.GetString(), "hey!");

    // A copy taken while the buffer is out does not see later writes.
    CString copy = s;
    // copy was made before this call, so LockBuffer must hand out storage that copy does not
    // share; otherwise the 'H' written through p would appear in both.
    p = s.LockBuffer();
    p[0] = 'H';
    s.UnlockBuffer();
    EXPECT_STREQ(copy.GetString(), "hey!");
    EXPECT_STREQ(s.GetString(), "Hey!");
    s.FreeExtra();
    EXPECT_STREQ(s.GetString(), "Hey!");
    EXPECT_AFX_THROW(s.GetBuffer(-1), CInvalidArgException);
}

TEST(CStringTest, SysStrings) {
    CString s("\x80" "5");
    // The result is UTF-16 and belongs to the caller, who must free it with SysFreeString. The two
    // 1252 bytes become two characters, which take four bytes.
    BSTR b = s.AllocSysString();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 2u);
    EXPECT_EQ(SysStringByteLen(b), 4u);
    // The length prefix sits in the four bytes before the characters.
    DWORD prefix;
    // Copying the bytes out avoids reading them through a pointer of another type.
    std::memcpy(&prefix, reinterpret_cast<const char*>(b) - 4, 4);
    EXPECT_EQ(prefix, 4u);
    EXPECT_EQ(b[0], u'\u20AC');
    // A terminator follows the characters, although neither length counts it.
    EXPECT_EQ(b[2], 0);
    // b is passed by address because the longer text may need other storage. From here on the
    // pointer it now holds is the one to read and free.
    CString("longer text").SetSysString(&b);
    EXPECT_EQ(SysStringLen(b), 11u);
    EXPECT_STREQ(CString(b).GetString(), "longer text");
    SysFreeString(b);
    SysFreeString(nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
}

// é has a byte in both code pages, so nothing is lost on the way there and back; a character found
// in one page alone could not make the trip.
TEST(CStringTest, OemRoundTrip) {
    CString s("caf\xE9");
    s.AnsiToOem();
    EXPECT_STREQ(s.GetString(), "caf\x82");  // é is 0x82 in code page 437
    s.OemToAnsi();
    EXPECT_STREQ(s.GetString(), "caf\xE9");
}

// Fields count from 0 and end at a newline unless another separator is given. In "a\nbb\n\nc"
// field 2 is empty but present, so the call still succeeds; the return value is what tells an
// empty field from a missing one.
TEST(CStringTest, ExtractSubString) {
    CString out;
    EXPECT_TRUE(AfxExtractSubString(out, "a\nbb\n\nc", 1));
    EXPECT_STREQ(out.GetString(), "bb");
    EXPECT_TRUE(AfxExtractSubString(out, "a\nbb\n\nc", 2));
    EXPECT_STREQ(out.GetString(), "");
    EXPECT_TRUE(AfxExtractSubString(out, "a;b", 1, ';'));
    EXPECT_STREQ(out.GetString(), "b");
    // out still holds "b" from the call before, so its being empty afterwards shows that a failed
    // call clears it.
    EXPECT_FALSE(AfxExtractSubString(out, "a\nb", 2));
    EXPECT_TRUE(out.IsEmpty());
}

TEST(CStringTest, FormatStrings) {
    CString out;
    LPCSTR args[] = {"one", "two"};
    // Two arguments are passed, so %3 has none and adds nothing. The dashes around it remain,
    // hence the double dash in the result.
    AfxFormatStrings(out, "%2-%1-%3-%1", args, 2);
    EXPECT_STREQ(out.GetString(), "two-one--one");
}

TEST(CStringWTest, SameShapeAsCString) {
    CStringW w(u"Hello World");
    EXPECT_EQ(w.Find(u'o'), 4);
    EXPECT_EQ(w.Find(u"World"), 6);
    EXPECT_EQ(w.ReverseFind(u'o'), 7);
    EXPECT_EQ(w.Mid(6, 3).str(), u"Wor");
    EXPECT_EQ(w.Left(5) + u"!", CStringW(u"Hello!"));
    EXPECT_EQ(CStringW(u"\u00C9T\u00C9").CompareNoCase(u"\u00E9t\u00E9"), 0);
    EXPECT_EQ(CStringW(u"x").Compare(u"y"), -1);
    // The text is still in the buffer, so two writes are enough: 'J' over the 'H', and a zero over
    // the blank at index 5. ReleaseBuffer then measures five characters.
    LPWSTR p = w.GetBuffer(20);
    p[0] = u'J';
    p[5] = 0;
    w.ReleaseBuffer();
    EXPECT_EQ(w.str(), u"Jello");
    EXPECT_EQ(w.Replace(u"l", u"L"), 2);
    EXPECT_EQ(w.str(), u"JeLLo");
}

}  // namespace
