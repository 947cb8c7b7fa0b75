// The preprocessor: #if expressions, conditionals, includes with header
// lines skipped, macros of every kind, and the predefined names.
#include "ScriptFixture.h"

#include <platform/test_paths.h>

namespace cvrc::testing {
namespace {

using PreprocessorTest = ScriptFixture;

TEST_F(PreprocessorTest, IfExpressions) {
    struct Case {
        const char* expression;
        bool value;
    };
    const Case cases[] = {
        {"1", true},
        {"0", false},
        {"UNDEFINED_NAME", false},  // an undefined name is 0, not an error
        {"!UNDEFINED_NAME", true},
        {"defined(RC_INVOKED) && defined _WIN32", true},
        {"defined(UNDEFINED_NAME) || !defined UNDEFINED_NAME", true},
        {"TWO * 3 == 6", true},
        {"10 / 3 == 3 && 10 % 4 == 2", true},
        {"1 << 4 == 16 && 256 >> 4 == 16", true},
        {"0x10 == 16 && 010 == 8", true},
        {"-1 < 0", true},
        {"~0 == -1", true},
        {"(DWORD)5 == 5 && (unsigned long)-1 != 0", true},
        {"5UL == 5 && 7L == 7 && 3u == 3", true},
        {"1 ? 0 : 1", false},
        {"0 && 1 / 0", false},  // not evaluated, so no division by zero
        {"(1 | 2) == 3 && (6 & 3) == 2 && (5 ^ 1) == 4", true},
        {"ADD(2, 3) == 5", true},
        {"'A' == 65", true},
        {"WINVER >= 0x0400 && WINVER < 0x0600", true},
        {"2 > 1 && 1 >= 1 && 1 <= 2 && 1 != 2 && !(2 < 1)", true},
        {"FROM_COMMAND_LINE == 3 && defined(FLAG) && FLAG == 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        CompileResult r = compile(std::string("#define TWO 2\n#define ADD(a, b) ((a) + (b))\n#define WINVER 0x0500\n"
                                              "#if ") +
                                      c.expression + "\n1 RCDATA BEGIN 1 END\n#else\n1 RCDATA BEGIN 0 END\n#endif\n",
                                  {}, {{"FROM_COMMAND_LINE", "3"}, {"FLAG", ""}});
        EXPECT_EQ(dataOf(r, RT_RCDATA, 1), Bytes({static_cast<std::uint8_t>(c.value ? 1 : 0), 0}));
    }
}

TEST_F(PreprocessorTest, NestedConditionalsTakeOneBranch) {
    CompileResult r = compile(R"(
#define A 2
#ifdef A
#  if A == 1
1 RCDATA BEGIN 1 END
#  elif A == 2
#    ifndef B
1 RCDATA BEGIN 2 END
#    else
#      error not reached
#    endif
#  else
1 RCDATA BEGIN 3 END
#  endif
#else
#  if garbage ((( is not evaluated
#  endif
#endif
#undef A
#ifdef A
2 RCDATA BEGIN 0 END
#endif
)");
    EXPECT_EQ(dataOf(r, RT_RCDATA, 1), Bytes({2, 0}));
    EXPECT_EQ(find(r, RT_RCDATA, ResourceId::fromNumber(2)), nullptr);
}

TEST_F(PreprocessorTest, HeadersGiveMacrosAndTheirOtherLinesAreSkipped) {
    writeFile("inc/ids.h", R"(#pragma once
// A header shared with C++: only its directives matter here.
#include "more.h"
#include <string>
#define IDR_DATA 40 + \
    2
struct Widget { int x; const char* s = "/* not a comment */"; };
1 RCDATA BEGIN 9 END
inline int twice(int v) { return 2 * v; }
#define IDS_TITLE (IDS_BASE + 1)
)");
    writeFile("inc/more.h", "#define IDS_BASE 0x100\n");
    writeFile("sys/config.h", "/* found through -I */\n#define CONFIG_VALUE 5L\n");
    writeFile("extra.rc2", "3 RCDATA BEGIN CONFIG_VALUE END\n");
    CompileResult r = compile(R"(#include "inc/ids.h"
#include "inc\\ids.h"
#include <config.h>
#include "extra.rc2"
IDR_DATA RCDATA BEGIN 1 END
STRINGTABLE BEGIN IDS_TITLE "Title" END
)",
                              {path("sys")});
    EXPECT_EQ(dataOf(r, RT_RCDATA, 42), Bytes({1, 0}));
    EXPECT_EQ(dataOf(r, RT_RCDATA, 3), Bytes({5, 0, 0, 0}));
    EXPECT_EQ(find(r, RT_RCDATA, ResourceId::fromNumber(1)), nullptr);  // the header's statement is skipped
    EXPECT_NE(find(r, RT_STRING, ResourceId::fromNumber(0x11)), nullptr);
    std::vector<std::string> deps = r.dependencies;
    EXPECT_EQ(deps, (std::vector<std::string>{path("test.rc"), path("inc/ids.h"), path("inc/more.h"),
                                              path("sys/config.h"), path("extra.rc2")}));
}

TEST_F(PreprocessorTest, MacrosExpandInStatements) {
    CompileResult r = compile(R"(
#define MAKEID(group, n) ((group) * 100 + (n))
#define STR(x) #x
#define IDS_X 7
#define ID(n) IDS_##n
#define EMPTY
#define SELF SELF
#define LIST(...) __VA_ARGS__
MAKEID(1, 2) RCDATA BEGIN 1 END
STRINGTABLE
BEGIN
    ID(X) STR(hello world)
    8 "a" EMPTY "b"
END
SELF RCDATA BEGIN LIST(1, 2) END
5 RCDATA BEGIN (WORD)5, (DWORD)6L END
/* a comment
   over lines */ 6 RCDATA // and one to the end of the line
BEGIN 1 END
)");
    EXPECT_NE(find(r, RT_RCDATA, ResourceId::fromNumber(102)), nullptr);
    const CompiledResource* strings = find(r, RT_STRING, ResourceId::fromNumber(1));
    ASSERT_NE(strings, nullptr);
    Bytes e;
    for (int i = 0; i < 16; ++i) {
        std::u16string s = i == 7 ? u"hello world" : i == 8 ? u"ab" : u"";
        w16(e, static_cast<std::uint16_t>(s.size()));
        for (char16_t c : s) w16(e, c);
    }
    EXPECT_EQ(strings->data, e);
    // A macro that names itself stops expanding: the name stays a string.
    const CompiledResource* self = find(r, RT_RCDATA, ResourceId::fromName("SELF"));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->data, Bytes({1, 0, 2, 0}));
    EXPECT_EQ(dataOf(r, RT_RCDATA, 5), Bytes({5, 0, 6, 0, 0, 0}));
    EXPECT_NE(find(r, RT_RCDATA, ResourceId::fromNumber(6)), nullptr);
}

TEST_F(PreprocessorTest, ResourceTypesFromThePlatformHeadersResolveToNumbers) {
    // MAKEINTRESOURCE-style casts in header macros are ignored.
    CompileResult r = compile(R"(
#define MAKEINTRESOURCE(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define RT_MANIFEST MAKEINTRESOURCE(24)
1 RT_MANIFEST BEGIN "x" END
)");
    EXPECT_EQ(dataOf(r, 24, 1), Bytes({'x'}));
}

TEST_F(PreprocessorTest, LanguageStatementsSetEachResourcesLanguage) {
    CompileResult r = compile(R"(#include <winnt.h>
1 RCDATA BEGIN 1 END
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US
2 RCDATA BEGIN 1 END
3 RCDATA LANGUAGE LANG_GERMAN, SUBLANG_DEFAULT BEGIN 1 END
4 RCDATA BEGIN 1 END
)",
                              {platform::testing::BuildPath("CVRC_PLATFORM_INCLUDE")});
    auto lang = [&](std::uint16_t name) { return find(r, RT_RCDATA, ResourceId::fromNumber(name))->language; };
    EXPECT_EQ(lang(1), 0x0000);
    EXPECT_EQ(lang(2), 0x0409);
    EXPECT_EQ(lang(3), 0x0407);
    EXPECT_EQ(lang(4), 0x0409);
}

TEST_F(PreprocessorTest, PlatformHeadersPreprocessCleanly) {
    // The headers a real script includes, with their C++ declarations, and
    // the names such scripts take from them.
    CompileResult r = compile(R"(#include <afxres.h>
#include <windows.h>
1 DIALOGEX 0, 0, 10, 10
STYLE WS_CHILD | DS_CONTROL
BEGIN
    PUSHBUTTON "x", ID_FILE_NEW, 0, 0, 1, 1
END
VS_VERSION_INFO VERSIONINFO
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
BEGIN
END
2 RT_MANIFEST BEGIN "m" END
)",
                              {platform::testing::BuildPath("CVRC_PLATFORM_INCLUDE")});
    EXPECT_EQ(r.resources.size(), 3u);
    EXPECT_NE(find(r, 16, ResourceId::fromNumber(1)), nullptr);
    EXPECT_NE(find(r, 24, ResourceId::fromNumber(2)), nullptr);
}

}  // namespace
}  // namespace cvrc::testing
