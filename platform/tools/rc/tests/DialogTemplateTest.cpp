// Dialog templates: the exact DLGTEMPLATE and DLGTEMPLATEEX layouts, the
// default styles of the control statements, and what the header statements
// add to the dialog's style.
#include "ScriptFixture.h"

#include <platform/test_paths.h>

namespace cvrc::testing {
namespace {

class DialogTest : public ScriptFixture {
protected:
    std::vector<std::string> platformIncludes() const {
        return {platform::testing::BuildPath("CVRC_PLATFORM_INCLUDE")};
    }
};

TEST_F(DialogTest, DialogTemplateMatchesTheDocumentedLayout) {
    CompileResult r = compile(R"(#include <winuser.h>
1 DIALOG 10, 20, 100, 50
STYLE WS_POPUP
CAPTION "Hi"
FONT 8, "Tahoma"
BEGIN
    PUSHBUTTON "OK", IDOK, 5, 6, 40, 14
    EDITTEXT 2, 5, 25, 60, 12, NOT WS_TABSTOP
END
)",
                              platformIncludes());
    Bytes e;
    w32(e, 0x80C00040);  // WS_POPUP | WS_CAPTION (from CAPTION) | DS_SETFONT (from FONT)
    w32(e, 0);           // extended style
    w16(e, 2);           // cdit
    w16(e, 10), w16(e, 20), w16(e, 100), w16(e, 50);
    w16(e, 0);  // no menu
    w16(e, 0);  // predefined dialog class
    wstr(e, u"Hi");
    w16(e, 8);
    wstr(e, u"Tahoma");
    pad4(e);
    // PUSHBUTTON: BS_PUSHBUTTON | WS_TABSTOP | WS_CHILD | WS_VISIBLE
    w32(e, 0x50010000), w32(e, 0);
    w16(e, 5), w16(e, 6), w16(e, 40), w16(e, 14);
    w16(e, 1);
    w16(e, 0xFFFF), w16(e, 0x0080);
    wstr(e, u"OK");
    w16(e, 0);  // no creation data
    pad4(e);
    // EDITTEXT: ES_LEFT | WS_BORDER with WS_TABSTOP taken away
    w32(e, 0x50800000), w32(e, 0);
    w16(e, 5), w16(e, 25), w16(e, 60), w16(e, 12);
    w16(e, 2);
    w16(e, 0xFFFF), w16(e, 0x0081);
    w16(e, 0);  // empty text
    w16(e, 0);
    EXPECT_EQ(dataOf(r, RT_DIALOG, 1), e);
}

TEST_F(DialogTest, DialogExTemplateMatchesTheDocumentedLayout) {
    CompileResult r = compile(R"(#include <winuser.h>
#define IDI_APP 7
2 DIALOGEX 0, 0, 120, 60, 99
STYLE DS_SETFONT | WS_POPUP
EXSTYLE WS_EX_TOOLWINDOW
MENU 5
CLASS "MyDlg"
FONT 9, "Segoe", 700, 1, 0
BEGIN
    CONTROL "Go", 10, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 1, 2, 30, 10, WS_EX_CLIENTEDGE, 77
    ICON IDI_APP, -1, 4, 5
    CONTROL "", 12, "Custom", 0, 0, 0, 10, 10
    BEGIN
        0x0102, "ab"
    END
END
)",
                              platformIncludes());
    Bytes e;
    w16(e, 1), w16(e, 0xFFFF);  // dlgVer, signature
    w32(e, 99);                 // helpID
    w32(e, 0x00000080);         // WS_EX_TOOLWINDOW
    w32(e, 0x80000040);         // WS_POPUP | DS_SETFONT
    w16(e, 3);
    w16(e, 0), w16(e, 0), w16(e, 120), w16(e, 60);
    w16(e, 0xFFFF), w16(e, 5);  // menu by ordinal
    wstr(e, u"MyDlg");
    wstr(e, u"");  // no caption
    w16(e, 9), w16(e, 700);
    e.push_back(1), e.push_back(0);  // italic, charset
    wstr(e, u"Segoe");
    pad4(e);
    // CONTROL with a predefined class named in lower case
    w32(e, 77), w32(e, 0x00000200), w32(e, 0x50010003);
    w16(e, 1), w16(e, 2), w16(e, 30), w16(e, 10);
    w32(e, 10);
    w16(e, 0xFFFF), w16(e, 0x0080);
    wstr(e, u"Go");
    w16(e, 0);
    pad4(e);
    // ICON: the text names the icon resource by ordinal
    w32(e, 0), w32(e, 0), w32(e, 0x50000003);
    w16(e, 4), w16(e, 5), w16(e, 0), w16(e, 0);
    w32(e, 0xFFFFFFFF);
    w16(e, 0xFFFF), w16(e, 0x0082);
    w16(e, 0xFFFF), w16(e, 7);
    w16(e, 0);
    pad4(e);
    // A control of a registered class, with creation data
    w32(e, 0), w32(e, 0), w32(e, 0x50000000);
    w16(e, 0), w16(e, 0), w16(e, 10), w16(e, 10);
    w32(e, 12);
    wstr(e, u"Custom");
    wstr(e, u"");
    w16(e, 4);
    e.insert(e.end(), {0x02, 0x01, 'a', 'b'});
    EXPECT_EQ(dataOf(r, RT_DIALOG, 2), e);
}

// Style and class atom of the first control of a minimal DIALOG.
struct ControlCase {
    const char* statement;
    std::uint32_t style;
    std::uint16_t atom;
};

TEST_F(DialogTest, ControlStatementsApplyTheirDefaultStyles) {
    const ControlCase cases[] = {
        {"LTEXT \"t\", 1, 0, 0, 1, 1", 0x50020000, 0x82},            // SS_LEFT | WS_GROUP
        {"RTEXT \"t\", 1, 0, 0, 1, 1", 0x50020002, 0x82},            // SS_RIGHT | WS_GROUP
        {"CTEXT \"t\", 1, 0, 0, 1, 1", 0x50020001, 0x82},            // SS_CENTER | WS_GROUP
        {"PUSHBUTTON \"t\", 1, 0, 0, 1, 1", 0x50010000, 0x80},       // BS_PUSHBUTTON | WS_TABSTOP
        {"DEFPUSHBUTTON \"t\", 1, 0, 0, 1, 1", 0x50010001, 0x80},    // BS_DEFPUSHBUTTON | WS_TABSTOP
        {"PUSHBOX \"t\", 1, 0, 0, 1, 1", 0x5001000A, 0x80},          // BS_PUSHBOX | WS_TABSTOP
        {"CHECKBOX \"t\", 1, 0, 0, 1, 1", 0x50010002, 0x80},         // BS_CHECKBOX | WS_TABSTOP
        {"AUTOCHECKBOX \"t\", 1, 0, 0, 1, 1", 0x50010003, 0x80},     // BS_AUTOCHECKBOX | WS_TABSTOP
        {"RADIOBUTTON \"t\", 1, 0, 0, 1, 1", 0x50010004, 0x80},      // BS_RADIOBUTTON | WS_TABSTOP
        {"AUTORADIOBUTTON \"t\", 1, 0, 0, 1, 1", 0x50010009, 0x80},  // BS_AUTORADIOBUTTON | WS_TABSTOP
        {"STATE3 \"t\", 1, 0, 0, 1, 1", 0x50010005, 0x80},           // BS_3STATE | WS_TABSTOP
        {"AUTO3STATE \"t\", 1, 0, 0, 1, 1", 0x50010006, 0x80},       // BS_AUTO3STATE | WS_TABSTOP
        {"GROUPBOX \"t\", 1, 0, 0, 1, 1", 0x50000007, 0x80},         // BS_GROUPBOX
        {"EDITTEXT 1, 0, 0, 1, 1", 0x50810000, 0x81},                // ES_LEFT | WS_BORDER | WS_TABSTOP
        {"COMBOBOX 1, 0, 0, 1, 1", 0x50010001, 0x85},                // CBS_SIMPLE | WS_TABSTOP
        {"LISTBOX 1, 0, 0, 1, 1", 0x50800001, 0x83},                 // LBS_NOTIFY | WS_BORDER
        {"SCROLLBAR 1, 0, 0, 1, 1", 0x50000000, 0x84},               // SBS_HORZ
        {"ICON \"i\", 1, 0, 0", 0x50000003, 0x82},                   // SS_ICON
        {"CONTROL \"\", 1, \"Edit\", ES_MULTILINE, 0, 0, 1, 1", 0x50000004, 0x81},
        {"CONTROL \"\", 1, SCROLLBAR, 1, 0, 0, 1, 1", 0x50000001, 0x84},
        {"CONTROL \"\", 1, \"ComboBox\", 0, 0, 0, 1, 1", 0x50000000, 0x85},
        {"CONTROL \"\", 1, \"ListBox\", 0, 0, 0, 1, 1", 0x50000000, 0x83},
        {"CONTROL \"\", 1, \"Static\", NOT WS_VISIBLE, 0, 0, 1, 1", 0x40000000, 0x82},
        {"LTEXT \"t\", 1, 0, 0, 1, 1, SS_NOPREFIX | NOT WS_GROUP", 0x50000080, 0x82},
        {"PUSHBUTTON \"t\", 1, 0, 0, 1, 1, WS_DISABLED", 0x58010000, 0x80},
        {"COMBOBOX 1, 0, 0, 1, 1, CBS_DROPDOWN | WS_VSCROLL", 0x50210002, 0x85},   // the kind given replaces CBS_SIMPLE
        {"COMBOBOX 1, 0, 0, 1, 1, CBS_SORT", 0x50010101, 0x85},                    // no kind given: CBS_SIMPLE stays
        {"CHECKBOX \"t\", 1, 0, 0, 1, 1, BS_LEFTTEXT", 0x50010022, 0x80},          // a button keeps its kind
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.statement);
        CompileResult r = compile(
            std::string("#include <winuser.h>\n1 DIALOG 0, 0, 10, 10\nSTYLE 0\nBEGIN\n") + c.statement + "\nEND\n",
            platformIncludes());
        Bytes d = dataOf(r, RT_DIALOG, 1);
        // The header without menu, class, caption or font is 24 bytes.
        ASSERT_GE(d.size(), 46u);
        std::uint32_t style = d[24] | d[25] << 8 | d[26] << 16 | static_cast<std::uint32_t>(d[27]) << 24;
        EXPECT_EQ(style, c.style);
        EXPECT_EQ(d[42] | d[43] << 8, 0xFFFF);
        EXPECT_EQ(d[44] | d[45] << 8, c.atom);
    }
}

TEST_F(DialogTest, HeaderStatementsShapeTheDialogStyle) {
    struct Case {
        const char* header;
        std::uint32_t style;
    };
    const Case cases[] = {
        {"", 0x80880000},                // WS_POPUP | WS_BORDER | WS_SYSMENU
        {"CAPTION \"c\"", 0x80C80000},   // ... | WS_CAPTION
        {"FONT 8, \"f\"", 0x80880040},   // ... | DS_SETFONT
        {"STYLE WS_CHILD", 0x40000000},  // STYLE replaces the default
        {"STYLE WS_CHILD | WS_VISIBLE | NOT WS_VISIBLE", 0x40000000},
        {"STYLE DS_SHELLFONT\nFONT 8, \"f\"", 0x00000048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        CompileResult r =
            compile(std::string("#include <winuser.h>\n1 DIALOGEX 0, 0, 10, 10\n") + c.header + "\nBEGIN\nEND\n",
                    platformIncludes());
        Bytes d = dataOf(r, RT_DIALOG, 1);
        ASSERT_GE(d.size(), 16u);
        EXPECT_EQ(d[12] | d[13] << 8 | d[14] << 16 | static_cast<std::uint32_t>(d[15]) << 24, c.style);
    }
}

TEST_F(DialogTest, FontFieldsAppearOnlyWithSetFont) {
    // With DS_SETFONT from STYLE and no FONT statement the font fields are
    // still present (size 0, empty face) so the template stays readable.
    CompileResult r = compile("1 DIALOG 0, 0, 10, 10\nSTYLE 0x40\nBEGIN\nEND\n");
    Bytes e;
    w32(e, 0x40), w32(e, 0), w16(e, 0);
    w16(e, 0), w16(e, 0), w16(e, 10), w16(e, 10);
    w16(e, 0), w16(e, 0), wstr(e, u"");
    w16(e, 0), wstr(e, u"");
    EXPECT_EQ(dataOf(r, RT_DIALOG, 1), e);
}

}  // namespace
}  // namespace cvrc::testing
