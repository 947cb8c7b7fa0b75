// FormatMessageA: texts from a string or a module's string table, with
// their inserts, escapes and line widths.
#include "ResourceFixtures.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

using namespace resources_test;

namespace {

std::string Format(DWORD flags, const char* text, ...) {
    va_list args;
    va_start(args, text);
    char buffer[256] = {};
    const DWORD length = FormatMessageA(flags | FORMAT_MESSAGE_FROM_STRING, text, 0, 0, buffer, sizeof buffer, &args);
    va_end(args);
    return length == 0 ? std::string("<failed>") : std::string(buffer, length);
}

TEST(FormatMessage, FillsInsertsAndEscapes) {
    EXPECT_EQ(Format(0, "%1 has %2!d! items", "Cart", 3), "Cart has 3 items");
    EXPECT_EQ(Format(0, "%2 before %1", "one", "two"), "two before one");
    EXPECT_EQ(Format(0, "%1!5s!|%2!04x!", "ab", 255), "   ab|00ff");
    EXPECT_EQ(Format(0, "100%% done%.%!"), "100% done.!");
    EXPECT_EQ(Format(0, "a%nb%tc%rd"), "a\r\nb\tc\rd");
    EXPECT_EQ(Format(0, "kept%0 and cut"), "kept");
    // A conversion that would write through an argument, or take more than
    // one, is refused.
    EXPECT_EQ(Format(0, "%1!n!", nullptr), "<failed>");
    EXPECT_EQ(Format(0, "%1!*d!", 4, 5), "<failed>");
    EXPECT_EQ(Format(0, "%1!S!", "x"), "<failed>");
    EXPECT_EQ(Format(0, "%1!ld! %2!I64u!", -3, 1ull << 40), "-3 1099511627776");
    // Inserts stay as written when ignored.
    EXPECT_EQ(Format(FORMAT_MESSAGE_IGNORE_INSERTS, "%1 and %2!d!"), "%1 and %2!d!");
    // Line breaks of the text become spaces; %n stays a break.
    EXPECT_EQ(Format(FORMAT_MESSAGE_MAX_WIDTH_MASK, "one\r\ntwo%nthree"), "one two\r\nthree");
    EXPECT_EQ(Format(10, "aaa bbb ccc ddd"), "aaa bbb\r\nccc ddd");
}

TEST(FormatMessage, TakesAnArgumentArray) {
    DWORD_PTR args[] = {reinterpret_cast<DWORD_PTR>("file.txt"), 42};
    char buffer[64];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, "%1 at line %2!u!",
                                        0, 0, buffer, sizeof buffer, reinterpret_cast<va_list*>(args));
    EXPECT_EQ(std::string(buffer, length), "file.txt at line 42");
}

TEST(FormatMessage, FindsModuleMessagesInTheStringTable) {
    ScopedResources resources({Numbered(6, (0x3000 >> 4) + 1, 0, StringBlock({{2, u"Cannot open %1.\r\n"}}))});
    const char* name = "cv.doc";
    DWORD_PTR args[] = {reinterpret_cast<DWORD_PTR>(name)};
    LPSTR text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                       nullptr, 0x3002, 0, reinterpret_cast<LPSTR>(&text), 0, reinterpret_cast<va_list*>(args));
    ASSERT_EQ(length, 21u);
    EXPECT_STREQ(text, "Cannot open cv.doc.\r\n");
    LocalFree(text);

    char buffer[8];
    struct Row {
        DWORD flags;
        DWORD id;
        DWORD error;
    };
    const Row rows[] = {
        {FORMAT_MESSAGE_FROM_HMODULE, 0x3003, ERROR_MR_MID_NOT_FOUND},  // no such string
        {FORMAT_MESSAGE_FROM_SYSTEM, 2, ERROR_MR_MID_NOT_FOUND},        // no system table here
        {FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, 0x3002, ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FormatMessageA(row.flags, nullptr, row.id, 0, buffer, sizeof buffer, nullptr), 0u) << row.id;
        EXPECT_EQ(GetLastError(), row.error) << row.id;
    }
}

}  // namespace
