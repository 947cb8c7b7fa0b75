// Values: every type through both views and through the store's file, size
// queries, ERROR_MORE_DATA and the checks on bad input.
#include <cstring>
#include <stdexcept>
#include <vector>

#include "RegistryFixture.h"

namespace {

using Bytes = std::vector<BYTE>;

// Splits each UTF-16 unit into its low byte and then its high byte, so U+20AC becomes AC 20
// whatever the byte order of the host. No terminator is added; a case that needs one must have it
// inside the view.
Bytes Wide(std::u16string_view text) {
    Bytes out;
    for (char16_t c : text) {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
    return out;
}
// Copies as many bytes as the view holds, embedded zeros included. A bare literal turns into a
// view that stops at its first zero, which is why such cases pass a std::string with a length.
Bytes Narrow(std::string_view text) { return Bytes(text.begin(), text.end()); }

// One value in both encodings. The round-trip test writes `wide` and expects `ansi` from the A
// functions; the ANSI write test goes the other way, from `ansi` to `wide`.
struct TypeCase {
    const char* label;
    DWORD type;
    Bytes wide;   // the data as the W functions see it
    Bytes ansi;   // the same value as the A functions see it
};

// The explicit lengths keep the trailing and inner zeros, which a plain literal would lose:
// "a\0bc\0\0" with 6 holds two strings and the closing zero. In the row outside 1252, U+4E2D has
// no code page equivalent and reads as '?', while the euro sign becomes the single byte 0x80.
const TypeCase kTypeCases[] = {
    {"sz", REG_SZ, Wide(std::u16string(u"h\u00e9llo\0", 6)), Narrow(std::string("h\xe9llo\0", 6))},
    {"sz without terminator", REG_SZ, Wide(u"abc"), Narrow("abc")},
    {"sz of odd size", REG_SZ, Bytes{0x41, 0x00, 0x42}, Narrow("A")},  // the A view drops the half unit
    {"sz empty", REG_SZ, Wide(std::u16string(u"\0", 1)), Narrow(std::string("\0", 1))},
    {"sz outside 1252", REG_SZ, Wide(std::u16string(u"\u4e2d\u20ac\0", 3)), Narrow(std::string("?\x80\0", 3))},
    {"expand_sz", REG_EXPAND_SZ, Wide(std::u16string(u"%HOME%\\x\0", 9)), Narrow(std::string("%HOME%\\x\0", 9))},
    {"multi_sz", REG_MULTI_SZ, Wide(std::u16string(u"a\0bc\0\0", 6)), Narrow(std::string("a\0bc\0\0", 6))},
    {"dword", REG_DWORD, Bytes{0x78, 0x56, 0x34, 0x12}, Bytes{0x78, 0x56, 0x34, 0x12}},
    {"dword of odd size", REG_DWORD, Bytes{1, 2}, Bytes{1, 2}},
    {"dword big endian", REG_DWORD_BIG_ENDIAN, Bytes{0x12, 0x34, 0x56, 0x78}, Bytes{0x12, 0x34, 0x56, 0x78}},
    {"qword", REG_QWORD, Bytes{1, 2, 3, 4, 5, 6, 7, 0x80}, Bytes{1, 2, 3, 4, 5, 6, 7, 0x80}},
    {"binary", REG_BINARY, Bytes{0, 0xFF, 0x0A, 0x22, 0x5C}, Bytes{0, 0xFF, 0x0A, 0x22, 0x5C}},
    {"binary empty", REG_BINARY, Bytes{}, Bytes{}},
    {"none", REG_NONE, Bytes{9, 8}, Bytes{9, 8}},
    {"unnamed type", 0x1234, Bytes{7}, Bytes{7}},
};

// Looks a row up by its text. It throws on an unknown label so that a mistyped name ends the test
// instead of checking some other row. The reference stays valid because the table is static.
const TypeCase& CaseNamed(std::string_view label) {
    for (const TypeCase& c : kTypeCases) {
        if (label == c.label) return c;
    }
    throw std::logic_error("no such case");
}

// Asks for the size first and then for the data, and checks both against the wide form. A failed
// ASSERT leaves only this helper, so the calling test goes on with its next statement.
void ExpectValueW(HKEY key, const TypeCase& c) {
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"v", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    ASSERT_EQ(size, c.wide.size());
    // The spare byte keeps data() non-null for an empty value; a null pointer would turn the
    // second query into another size query. `size` still holds the exact length, so the call is
    // told nothing of the extra byte.
    Bytes data(size + 1);
    ASSERT_EQ(RegQueryValueExW(key, u"v", nullptr, &type, data.data(), &size), ERROR_SUCCESS);
    // Drops the spare byte, since the vectors are compared by length as well as content.
    data.resize(size);
    EXPECT_EQ(data, c.wide);
}

// Same two steps for the A view. The size must already be that of the converted text: the "sz" row
// takes 12 bytes in the W view and 6 here.
void ExpectValueA(HKEY key, const TypeCase& c) {
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExA(key, "v", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    ASSERT_EQ(size, c.ansi.size());
    Bytes data(size + 1);
    ASSERT_EQ(RegQueryValueExA(key, "v", nullptr, &type, data.data(), &size), ERROR_SUCCESS);
    data.resize(size);
    EXPECT_EQ(data, c.ansi);
}

}  // namespace

TEST_F(RegistryTest, EveryTypeRoundTripsThroughBothViewsAndTheFile) {
    for (const TypeCase& c : kTypeCases) {
        SCOPED_TRACE(c.label);
        {
            // The inner scope ends this holder before the reset, so the second block has to open
            // the key again. All rows share one key and the value name "v", so each write must
            // replace both the type and the data of the row before.
            KeyHolder key(Create("Software\\Types"));
            ASSERT_EQ(RegSetValueExW(key, u"v", 0, c.type, c.wide.data(), static_cast<DWORD>(c.wide.size())),
                      ERROR_SUCCESS);
            ExpectValueW(key, c);
            ExpectValueA(key, c);
        }
        PlatformRegistryReset();  // read back from the file
        {
            KeyHolder key(Create("Software\\Types"));
            ExpectValueW(key, c);
            ExpectValueA(key, c);
        }
    }
}

// Uses rows that survive the conversion both ways. "sz outside 1252" would not do here, because
// its '?' would come back as U+003F and not as the original character.
TEST_F(RegistryTest, AnsiWritesConvertThroughCodePage1252) {
    // Only the string types are converted; the W view doubles their size.
    KeyHolder key(Create("Software\\Types"));
    const TypeCase& sz = CaseNamed("sz");
    ASSERT_EQ(RegSetValueExA(key, "v", 0, REG_SZ, sz.ansi.data(), static_cast<DWORD>(sz.ansi.size())), ERROR_SUCCESS);
    ExpectValueW(key, sz);
    // The inner zeros show that the conversion follows the given size and does not stop at the
    // first terminator: 6 bytes in, 12 bytes out.
    const TypeCase& multi = CaseNamed("multi_sz");
    ASSERT_EQ(RegSetValueExA(key, "v", 0, REG_MULTI_SZ, multi.ansi.data(), static_cast<DWORD>(multi.ansi.size())),
              ERROR_SUCCESS);
    ExpectValueW(key, multi);
    const TypeCase& binary = CaseNamed("binary");
    ASSERT_EQ(RegSetValueExA(key, "v", 0, REG_BINARY, binary.ansi.data(), static_cast<DWORD>(binary.ansi.size())),
              ERROR_SUCCESS);
    ExpectValueW(key, binary);
}

TEST_F(RegistryTest, QueryReportsSizesAndMoreData) {
    KeyHolder key(Create("Software\\Sizes"));
    ASSERT_EQ(RegSetValueExA(key, "name", 0, REG_SZ, reinterpret_cast<const BYTE*>("hello"), 6), ERROR_SUCCESS);

    struct Case {
        const char* label;
        bool withBuffer;
        DWORD bufferSize;
        LONG result;
        DWORD sizeAfter;
    };
    // The size afterwards is 6 in every row, five letters and the terminator, whether the buffer
    // was absent, too small or too large. A caller can therefore retry with the reported size
    // after ERROR_MORE_DATA.
    const Case cases[] = {
        {"no buffer: size only", false, 0, ERROR_SUCCESS, 6},
        {"exact buffer", true, 6, ERROR_SUCCESS, 6},
        {"larger buffer", true, 100, ERROR_SUCCESS, 6},
        {"one byte short", true, 5, ERROR_MORE_DATA, 6},
        {"zero-sized buffer", true, 0, ERROR_MORE_DATA, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each row, so text left by an earlier row cannot satisfy the string check.
        // Its 100 bytes match the largest bufferSize in the table.
        char buffer[100] = {};
        DWORD type = 0, size = c.bufferSize;
        // A null pointer and a zero-sized buffer are different requests: the first only asks for
        // the size and succeeds, the second fails with ERROR_MORE_DATA.
        LONG rc = RegQueryValueExA(key, "name", nullptr, &type, c.withBuffer ? reinterpret_cast<BYTE*>(buffer) : nullptr,
                                   &size);
        EXPECT_EQ(rc, c.result);
        EXPECT_EQ(size, c.sizeAfter);
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));  // the type is reported even with ERROR_MORE_DATA
        if (rc == ERROR_SUCCESS && c.withBuffer) {
            EXPECT_STREQ(buffer, "hello");
        }
    }
    // The W view counts its own bytes.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"name", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    // Six UTF-16 units, terminator included, at two bytes each.
    EXPECT_EQ(size, 12u);
    // Only the type.
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "name", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
}

TEST_F(RegistryTest, QueryAndSetRefuseBadArguments) {
    KeyHolder key(Create("Software\\Bad"));
    BYTE buffer[8];
    DWORD reserved = 0;
    DWORD size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(key, "missing", nullptr, nullptr, buffer, &size), ERROR_FILE_NOT_FOUND);
    // The name does not exist either, yet the buffer without a size pointer decides the result:
    // arguments are checked before the value is looked up. The same holds for the non-null
    // reserved pointer in the next call.
    EXPECT_EQ(RegQueryValueExA(key, "missing", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key, "missing", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
    // Null data is refused only when the size claims there are bytes to read; with size 0 it
    // stores an empty value.
    EXPECT_EQ(RegSetValueExA(key, "v", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExA(key, "v", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);

    // The limit of 1 MiB is inclusive: 1048577 bytes are refused, and after pop_back the remaining
    // 1048576 are accepted.
    std::vector<BYTE> tooBig(1024 * 1024 + 1);
    EXPECT_EQ(RegSetValueExA(key, "big", 0, REG_BINARY, tooBig.data(), static_cast<DWORD>(tooBig.size())),
              ERROR_INVALID_PARAMETER);
    tooBig.pop_back();
    EXPECT_EQ(RegSetValueExA(key, "big", 0, REG_BINARY, tooBig.data(), static_cast<DWORD>(tooBig.size())),
              ERROR_SUCCESS);

    // Value names hold at most 16383 characters.
    std::string longest(16383, 'n');
    std::string tooLong(16384, 'n');
    DWORD v = 1;
    auto* data = reinterpret_cast<const BYTE*>(&v);
    EXPECT_EQ(RegSetValueExA(key, longest.c_str(), 0, REG_DWORD, data, 4), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, tooLong.c_str(), 0, REG_DWORD, data, 4), ERROR_INVALID_PARAMETER);
    // An overlong name is an invalid argument for a query too, not merely a value that was not
    // found.
    EXPECT_EQ(RegQueryValueExA(key, tooLong.c_str(), nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

// Writes through the null name, then reads and deletes through the empty one, which works only if
// both lead to the same value. The size 5 includes the terminator that the string comparison
// relies on.
TEST_F(RegistryTest, DefaultValueIsTheEmptyOrNullName) {
    KeyHolder key(Create("Software\\Default"));
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("dflt"), 5), ERROR_SUCCESS);
    char buffer[16];
    DWORD size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(RegDeleteValueA(key, ""), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ValueNamesIgnoreCaseAndKeepTheirOwn) {
    KeyHolder key(Create("Software\\Case"));
    DWORD one = 1, two = 2;
    ASSERT_EQ(RegSetValueExA(key, "WindowWidth", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_SUCCESS);
    // In code page 1252 these bytes spell an accented name, so the later lookups test case folding
    // beyond ASCII.
    ASSERT_EQ(RegSetValueExA(key, "\xc9t\xe9", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_SUCCESS);
    // Overwriting through another spelling keeps the first spelling.
    ASSERT_EQ(RegSetValueExA(key, "WINDOWWIDTH", 0, REG_DWORD, reinterpret_cast<BYTE*>(&two), 4), ERROR_SUCCESS);
    DWORD v = 0, size = 4;
    EXPECT_EQ(RegQueryValueExA(key, "windowwidth", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(v, 2u);
    EXPECT_EQ(RegQueryValueExA(key, "\xe9T\xc9", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // The W lookup must find the value that was written through the A function, as both views
    // share one set of names.
    EXPECT_EQ(RegQueryValueExW(key, u"\u00c9T\u00c9", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "WindowWidth2", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);

    char name[32];
    DWORD nameSize = sizeof name;
    // Expects index 0 to be the value written first, and under its first spelling although its
    // data was replaced through another.
    ASSERT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "WindowWidth");
    DWORD count = 0;
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    // Three writes leave two values, because the second spelling of the window name overwrote the
    // first entry.
    EXPECT_EQ(count, 2u);
}

TEST_F(RegistryTest, DeleteValue) {
    KeyHolder key(Create("Software\\Delete"));
    DWORD v = 5;
    ASSERT_EQ(RegSetValueExA(key, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    // Deletes through the other case; the second call then finds nothing under the original
    // spelling.
    EXPECT_EQ(RegDeleteValueA(key, "V"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "v"), ERROR_FILE_NOT_FOUND);
    // Checks that the deletion reached the file and not just the state in memory. The value is
    // looked up through a newly opened key, not the earlier holder.
    PlatformRegistryReset();
    KeyHolder again(Create("Software\\Delete"));
    EXPECT_EQ(RegQueryValueExA(again, "v", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
}
