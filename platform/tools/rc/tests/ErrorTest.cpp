// Script errors: each fails with "file:line: error: message" naming the line
// at fault, in the script or in the file it included.
#include "ScriptFixture.h"

namespace cvrc::testing {
namespace {

using ErrorTest = ScriptFixture;

TEST_F(ErrorTest, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"FOO BAR\n", 1, "unknown statement 'FOO'"},
        {"\n1 DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"x\", 1, 0, 0, 1, 1\n", 3,
         "unterminated block: BEGIN has no matching END"},
        {"1 BITMAP \"missing.bmp\"\n", 1, "cannot find file 'missing.bmp'"},
        {"1 RCDATA\nBEGIN\n  12abc\nEND\n", 3, "bad number '12abc'"},
        {"1 RCDATA BEGIN 0x END\n", 1, "bad number '0x'"},
        {"1 DIALOG 0, 0, 1, 1\nBEGIN\n  EDITTEXT IDC_NOPE, 0, 0, 1, 1\nEND\n", 3, "undefined identifier 'IDC_NOPE'"},
        {"1 DIALOG 0, 0, 1, 1\nBEGIN\n  SLIDER 1, 0, 0, 1, 1\nEND\n", 3, "unknown control statement 'SLIDER'"},
        {"\n#if 1\n1 RCDATA BEGIN 1 END\n", 2, "unterminated #if (no matching #endif)"},
        {"#endif\n", 1, "#endif without #if"},
        {"#if 1 / 0\n#endif\n", 1, "division by zero in #if expression"},
        {"\n\n#error stop \"here\"\n", 3, "#error stop \"here\""},
        {"#include \"nope.h\"\n", 1, "cannot open include file 'nope.h'"},
        {"#frobnicate\n", 1, "unknown preprocessor directive '#frobnicate'"},
        {"1 RCDATA BEGIN 1 END\n\n1 RCDATA BEGIN 2 END\n", 3,
         "duplicate resource: type 10, name 1 was already defined at {script}:1"},
        {"STRINGTABLE BEGIN\n1 \"open\nEND\n", 2, "unterminated string"},
        {"1 MENU BEGIN\nPOPUP \"x\" BEGIN END\nEND\n", 2, "a POPUP needs at least one MENUITEM"},
        {"#define ID(x) x\nID(1 RCDATA BEGIN 1 END\n", 2, "unterminated argument list for macro ID"},
        {"1 DIALOG 0, 0, 1, 1 BEGIN PUSHBUTTON \"x\", 1, 0, 0, 1, 1, 0, 0, 5 END\n", 1,
         "help ids of controls need DIALOGEX"},
        {"1 VERSIONINFO FILEVERSION 1 BEGIN WHAT END\n", 1,
         "expected BLOCK, VALUE or END in VERSIONINFO, found 'WHAT'"},
        {"#pragma code_page(932)\n", 1, "unsupported code page 932 (1252 and 65001 are supported)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string message = c.message;
        std::size_t at = message.find("{script}");
        if (at != std::string::npos) message.replace(at, 8, path("test.rc"));
        EXPECT_EQ(errorOf(c.script), path("test.rc") + ":" + std::to_string(c.line) + ": error: " + message);
    }
}

TEST_F(ErrorTest, ErrorsInIncludedFilesNameThatFile) {
    writeFile("dialogs.rc2", "\n1 RCDATA BEGIN \"\n");
    writeFile("ids.h", "#define X 1\n#if X ==\n#endif\n");
    EXPECT_EQ(errorOf("#include \"dialogs.rc2\"\n"), path("dialogs.rc2") + ":2: error: unterminated string");
    EXPECT_EQ(errorOf("\n#include \"ids.h\"\n"), path("ids.h") + ":2: error: incomplete #if expression");
}

TEST_F(ErrorTest, ErrorsThroughMacrosPointAtTheLineThatUsesThem) {
    writeFile("ids.h", "#define BAD_ID 12abc\n");
    EXPECT_EQ(errorOf("#include \"ids.h\"\n\nBAD_ID RCDATA BEGIN 1 END\n"),
              path("test.rc") + ":3: error: bad number '12abc'");
}

}  // namespace
}  // namespace cvrc::testing
