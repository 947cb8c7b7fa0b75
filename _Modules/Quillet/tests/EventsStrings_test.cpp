// The string conversions of the control's events and string properties:
// ANSI text to BSTRs of UTF-16 and of bytes and back.
#include <gtest/gtest.h>

#include "shell/QltEvents.h"

#include <string>

namespace {

std::u16string Wide(BSTR text) { return std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text)); }
// Takes the length in bytes because a byte BSTR may hold an odd number: for the three bytes of
// "new", SysStringLen would give 1.
std::string Bytes(BSTR text) { return std::string(reinterpret_cast<const char*>(text), SysStringByteLen(text)); }

}  // namespace

TEST(EventsStrings, AnsiToBstrConvertsTheCodePageAndTakesTheLengthGiven) {
    struct Case {
        const char* text;
        int length;
        std::u16string wide;
    };
    // A length of -1 reads up to the terminator, while 3 cuts "abcdef" to "abc". The last row
    // needs a code page such as 1252, where byte 0x80 is U+20AC.
    const Case cases[] = {
        {"caf\xe9", -1, u"caf\u00e9"}, {"abcdef", 3, u"abc"}, {nullptr, -1, u""}, {nullptr, 5, u""}, {"", -1, u""},
        {"\x80uro", -1, u"\u20acuro"},
    };
    for (const Case& c : cases) {
        BSTR text = QltAnsiToBstr(c.text, c.length);
        // Wide would turn a null BSTR into an empty string too, so only this check shows that null
        // text still yields an allocated, empty BSTR.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(Wide(text), c.wide) << (c.text ? c.text : "(null)");
        QltFreeBstr(text);
    }
}

TEST(EventsStrings, ByteBstrsKeepTheBytesAndConvertFromUtf16) {
    BSTR bytes = QltAnsiToByteBstr("caf\xe9 au lait", 4);
    EXPECT_EQ(Bytes(bytes), "caf\xe9");
    QltFreeBstr(bytes);
    bytes = QltAnsiToByteBstr(nullptr, 7);
    EXPECT_EQ(SysStringByteLen(bytes), 0u);
    QltFreeBstr(bytes);
    bytes = QltAnsiToByteBstr("whole", -1);
    EXPECT_EQ(Bytes(bytes), "whole");

    // Byte 0x80 widens to the single unit U+20AC and narrows back to one byte, so both forms have
    // length 3.
    BSTR wide = QltAnsiToBstr("\x80 5", -1);
    BSTR back = QltBstrToByteBstr(wide);
    EXPECT_EQ(Bytes(back), "\x80 5");
    EXPECT_EQ(Wide(wide), u"\u20ac 5") << "the BSTR given stays as it was";
    EXPECT_EQ(QltBstrToAnsi(wide), "\x80 5");
    EXPECT_EQ(QltBstrToAnsi(nullptr), "");

    // Replace frees what the slot held and stores the new bytes.
    QltReplaceByteBstr(&bytes, "new", -1);
    EXPECT_EQ(Bytes(bytes), "new");
    // A null slot is accepted, and the call leaves nothing to free.
    QltReplaceByteBstr(nullptr, "ignored", -1);
    QltFreeBstr(bytes);
    QltFreeBstr(back);
    QltFreeBstr(wide);
    QltFreeBstr(nullptr);
}
