// The editing commands of an editor, sent through its command routing, and
// their update rules asked through a command-UI object: effects, sizes,
// colours, alignment, breaks, the clipboard and undo, the toolbar's size,
// zoom and face boxes, the format queries and the face change with its
// question about symbol text.
#include "CmdTargetTestSupport.h"

#include <KvCharFormat2.h>
#include <KvColorTable.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Emu = CQLT32_Emulator;
using edit_test::kMixedSymbolRtf;
using edit_test::kPlainRtf;

constexpr DISPID kDispidSetEditingScale = 192;

class EditingCommandsTest : public CmdTargetTest {};

TEST_F(EditingCommandsTest, BoldMakesAHalfBoldSelectionBoldThenPlain) {
    CRichQlt& editor = Load(kPlainRtf);
    editor.SetSel(0, 5);
    ASSERT_TRUE(Command(ID_QLT_BOLD));
    EXPECT_EQ(FormatOf(0, 5).IsBold(), 1);
    EXPECT_EQ(FormatOf(6, 11).IsBold(), 0);

    editor.SetSel(0, -1);
    EXPECT_FALSE(Format().GetBold().IsDefined()) << "half bold reads as mixed";
    EXPECT_EQ(Update(ID_QLT_BOLD).checked, 0);
    Command(ID_QLT_BOLD);
    EXPECT_EQ(FormatOf(0, -1).IsBold(), 1);
    EXPECT_EQ(Update(ID_QLT_BOLD).checked, 1);
    Command(ID_QLT_BOLD);
    const CCharFormatEx98 plain = FormatOf(0, -1);
    EXPECT_TRUE(plain.GetBold().IsDefined());
    EXPECT_EQ(plain.IsBold(), 0);
    EXPECT_EQ(Update(ID_QLT_BOLD).checked, 0);
}

TEST_F(EditingCommandsTest, EffectsLeaveTheBulletAlone) {
    CRichQlt& editor = Load(kPlainRtf);
    ASSERT_TRUE(editor.BulletSelectedParagraph("Wingdings", 159, TRUE));
    const LONG length = editor.GetTextLength();
    editor.SetSel(0, -1);
    Command(ID_QLT_BOLD);
    Command(ID_QLT_UNDERLINE);
    const CCharFormatEx98 bullet = FormatOf(0, 1);
    EXPECT_EQ(FaceOf(0, 1), "WINGDINGS");
    EXPECT_EQ(bullet.IsBold(), 0);
    const CCharFormatEx98 text = FormatOf(length - 5, length);
    EXPECT_EQ(text.IsBold(), 1);
    EXPECT_EQ(text.GetUnderlineType().GetValue(), CTriStateUnderlineType::UNDERLINE_SINGLE);
}

TEST_F(EditingCommandsTest, ItalicAndUnderlineToggleAndCheck) {
    CRichQlt& editor = Load(kPlainRtf);
    struct Case {
        UINT id;
        std::function<bool(const CCharFormatEx98&)> on;
    };
    const Case cases[] = {
        {ID_QLT_ITALIC, [](const CCharFormatEx98& f) { return f.IsItalic() == 1; }},
        {ID_QLT_UNDERLINE,
         [](const CCharFormatEx98& f) {
             return f.GetUnderlineType().IsDefined() &&
                    f.GetUnderlineType().GetValue() == CTriStateUnderlineType::UNDERLINE_SINGLE;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        editor.SetSel(0, 5);
        EXPECT_EQ(Update(c.id).checked, 0);
        Command(c.id);
        EXPECT_TRUE(c.on(FormatOf(0, 5)));
        EXPECT_FALSE(c.on(FormatOf(6, 11)));
        editor.SetSel(0, 5);
        const edit_test::CmdUIProbe ui = Update(c.id);
        EXPECT_EQ(ui.enabled, 1);
        EXPECT_EQ(ui.checked, 1);
        Command(c.id);
        EXPECT_FALSE(c.on(FormatOf(0, 5)));
    }
}

TEST_F(EditingCommandsTest, SizeCommandsSetTheHeightAndCheckOnlyTheirRow) {
    CRichQlt& editor = Load(kPlainRtf);
    editor.SetSel(0, -1);
    ASSERT_TRUE(Command(925));
    EXPECT_EQ(Format().GetHeight().GetValue(), 960);
    for (const CRichQltCmdTarget::TABLE& row : CRichQltCmdTarget::m_table) {
        const edit_test::CmdUIProbe ui = Update(row.id);
        EXPECT_EQ(ui.enabled, 1) << row.text;
        EXPECT_EQ(ui.checked, row.points == 48 ? 1 : 0) << row.text;
    }

    // Two sizes in the selection: no row is checked, the size box empties.
    editor.SetSel(0, 5);
    Command(918);
    EXPECT_EQ(FormatOf(0, 5).GetHeight().GetValue(), 200);
    editor.SetSel(0, -1);
    for (const CRichQltCmdTarget::TABLE& row : CRichQltCmdTarget::m_table)
        EXPECT_EQ(Update(row.id).checked, 0) << row.text;
    CComboBox& box = Combo();
    box.SetWindowText("48");
    Update(ID_QLT_FONT_SIZE_BOX, &box);
    EXPECT_EQ(ComboText(), "");
    editor.SetSel(0, 3);
    Update(ID_QLT_FONT_SIZE_BOX, &box);
    EXPECT_EQ(ComboText(), "10");
}

TEST_F(EditingCommandsTest, ASingleLineEditorScrollsBackToItsTopAfterASize) {
    CRichQlt& editor = Load(kPlainRtf);
    const DISPID scrollVert = edit_test::DispidOfName(editor, "ScrollVert");
    ASSERT_NE(scrollVert, DISPID_UNKNOWN);
    for (BOOL singleLine : {FALSE, TRUE}) {
        editor.SetSingleLineEdit(singleLine);
        editor.SetSel(0, -1);
        edit_test::DispatchSpy spy(editor, true);
        Command(924);
        int puts = 0;
        for (const auto& call : spy.calls) puts += call.id == scrollVert && call.kind == DISPATCH_PROPERTYPUT;
        EXPECT_EQ(puts, singleLine ? 1 : 0) << singleLine;
    }
    EXPECT_EQ(editor.GetScrollVert(), 0);
}

TEST_F(EditingCommandsTest, SizeTableAndItsMenuItems) {
    EXPECT_EQ(CRichQltCmdTarget::GetFontSizePoints(925), 48u);
    EXPECT_EQ(CRichQltCmdTarget::GetFontSizePoints(920), 12u);
    EXPECT_EQ(CRichQltCmdTarget::GetFontSizePoints(999), 8u) << "no row: the first row's points";
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_TRUE(CRichQltCmdTarget::AppendFontSizeMenuItems(&menu));
    ASSERT_EQ(menu.GetMenuItemCount(), 10u);
    for (UINT i = 0; i < 10; ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        EXPECT_EQ(std::string(text), CRichQltCmdTarget::m_table[i].text);
        EXPECT_EQ(menu.GetMenuItemID((int)i), CRichQltCmdTarget::m_table[i].id);
    }
    menu.DestroyMenu();
}

TEST_F(EditingCommandsTest, SizeBoxAppliesTheLeadingNumberOnly) {
    CRichQlt& editor = Load(kPlainRtf);
    CComboBox& box = Combo({"8", "10", "12"});
    struct Case {
        const char* text;
        int height;  // after the command, from 10 pt
    };
    const Case cases[] = {
        {"12 pt", 240}, {"abc", 200}, {"0", 200}, {"-4", 200}, {"", 200}, {"99999999999", 200}, {" 9", 180},
    };
    for (const Case& c : cases) {
        editor.SetSel(0, -1);
        Command(918);
        box.SetWindowText(c.text);
        EXPECT_TRUE(Command(ID_QLT_FONT_SIZE_BOX, &box)) << c.text;
        EXPECT_EQ(FormatOf(0, -1).GetHeight().GetValue(), c.height) << c.text;
    }
}

TEST_F(EditingCommandsTest, ZoomBoxSetsTheScaleOnlyWhenItChanges) {
    CRichQlt& editor = Load(kPlainRtf);
    CComboBox& box = Combo({"100%", "150%", "200%"});
    editor.SetEditingScale(1, 1);
    box.SetWindowText("150%");
    EXPECT_TRUE(Command(ID_QLT_ZOOM_BOX, &box));
    short numerator = 0, denominator = 0;
    editor.GetEditingScale(&numerator, &denominator);
    EXPECT_EQ(numerator, 150);
    EXPECT_EQ(denominator, 100);

    editor.SetEditingScale(3, 2);
    {
        edit_test::DispatchSpy spy(editor, true);
        Command(ID_QLT_ZOOM_BOX, &box);
        for (DISPID id : spy.Ids()) EXPECT_NE(id, kDispidSetEditingScale) << "150% already";
    }
    // Texts that are no zoom leave the scale alone.
    for (const char* text : {"abc", "0%", "-50%", "40000%"}) {
        box.SetWindowText(text);
        Command(ID_QLT_ZOOM_BOX, &box);
        editor.GetEditingScale(&numerator, &denominator);
        EXPECT_EQ(numerator, 3) << text;
        EXPECT_EQ(denominator, 2) << text;
    }
}

TEST_F(EditingCommandsTest, ZoomBoxShowsTheScale) {
    CRichQlt& editor = Load(kPlainRtf);
    CComboBox& box = Combo({"100%", "150%", "200%"});
    editor.SetEditingScale(3, 2);
    Update(ID_QLT_ZOOM_BOX, &box);
    EXPECT_EQ(ComboText(), "150%");
    EXPECT_EQ(box.GetCurSel(), 1) << "the item is selected";
    editor.SetEditingScale(7, 4);
    Update(ID_QLT_ZOOM_BOX, &box);
    EXPECT_EQ(ComboText(), "175%") << "no item: the text as it is";
}

TEST_F(EditingCommandsTest, NoBoxIsRewrittenWhileTheUserWorksInIt) {
    CRichQlt& editor = Load(kPlainRtf);
    editor.SetSel(0, -1);
    editor.SetEditingScale(2, 1);
    CComboBox& box = Combo({"typed"});
    struct Row {
        UINT id;
        const char* shown;  // what the box shows once the user leaves it
    };
    const Row rows[] = {
        {ID_QLT_FONT_FACE_BOX, "ARIAL"},
        {ID_QLT_FONT_SIZE_BOX, "10"},
        {ID_QLT_ZOOM_BOX, "200%"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        box.SetWindowText("typed");
        box.SetFocus();
        ASSERT_NE(::GetFocus(), editor.m_hWnd);
        Update(row.id, &box);
        EXPECT_EQ(ComboText(), "typed") << "the box or its edit part has the focus";
        editor.SetFocus();
        box.ShowDropDown(TRUE);
        ASSERT_TRUE(box.GetDroppedState());
        Update(row.id, &box);
        EXPECT_EQ(ComboText(), "typed") << "the list is dropped down";
        box.ShowDropDown(FALSE);
        Update(row.id, &box);
        CString shown;
        box.GetWindowText(shown);
        shown.MakeUpper();
        EXPECT_EQ(std::string(shown), row.shown);
    }
}

TEST_F(EditingCommandsTest, AlignmentCommandsSetAndCheckTheirAlignment) {
    CRichQlt& editor = Load(kPlainRtf);
    struct Row {
        UINT id;
        Emu::QLT_PARAGRAPH alignment;
    };
    const Row rows[] = {
        {ID_QLT_ALIGN_CENTER, Emu::QLT_PARAGRAPH_CENTER},
        {ID_QLT_ALIGN_JUSTIFY, Emu::QLT_PARAGRAPH_JUSTIFY},
        {ID_QLT_ALIGN_RIGHT, Emu::QLT_PARAGRAPH_RIGHT},
        {ID_QLT_ALIGN_LEFT, Emu::QLT_PARAGRAPH_LEFT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        ASSERT_TRUE(Command(row.id));
        EXPECT_EQ(editor.GetAlignment(), row.alignment);
        for (const Row& other : rows) {
            const edit_test::CmdUIProbe ui = Update(other.id);
            EXPECT_EQ(ui.enabled, 1);
            EXPECT_EQ(ui.checked, other.id == row.id ? 1 : 0) << other.id;
        }
    }

    // A single-line editor has no paragraphs to align, break or hold a
    // picture.
    editor.SetSingleLineEdit(TRUE);
    for (UINT id : {ID_QLT_ALIGN_CENTER, ID_QLT_ALIGN_JUSTIFY, ID_QLT_ALIGN_RIGHT, ID_QLT_ALIGN_LEFT}) {
        const edit_test::CmdUIProbe ui = Update(id);
        EXPECT_EQ(ui.enabled, 0) << id;
        EXPECT_EQ(ui.checked, 0) << id;
    }
    EXPECT_EQ(Update(ID_QLT_PAGE_BREAK).enabled, 0);
    EXPECT_EQ(Update(ID_QLT_INSERT_PICTURE).enabled, 0);
    EXPECT_EQ(Update(ID_QLT_SOFT_RETURN).enabled, 1);
    editor.SetSingleLineEdit(FALSE);
    EXPECT_EQ(Update(ID_QLT_PAGE_BREAK).enabled, 1);
    EXPECT_EQ(Update(ID_QLT_INSERT_PICTURE).enabled, 1);
}

TEST_F(EditingCommandsTest, ColourCommandsUseTheColourTable) {
    CRichQlt& editor = Load(kPlainRtf);
    for (UINT id = ID_QLT_COLOR_FIRST; id <= ID_QLT_COLOR_LAST; ++id) {
        editor.SetSel(0, 5);
        ASSERT_TRUE(Command(id));
        const COLORREF wanted = CKvColorTable::GetColor((int)(id - ID_QLT_COLOR_FIRST));
        EXPECT_EQ((COLORREF)FormatOf(0, 5).GetTextColor().GetValue(), wanted) << id;
        editor.SetSel(0, 5);
        for (UINT other = ID_QLT_COLOR_FIRST; other <= ID_QLT_COLOR_LAST; ++other) {
            const edit_test::CmdUIProbe ui = Update(other);
            EXPECT_EQ(ui.enabled, 1);
            EXPECT_EQ(ui.checked, other == id ? 1 : 0) << id << " " << other;
        }
    }
    // Two colours in the selection check none.
    editor.SetSel(0, -1);
    for (UINT id = ID_QLT_COLOR_FIRST; id <= ID_QLT_COLOR_LAST; ++id) EXPECT_EQ(Update(id).checked, 0) << id;

    // The colour by value comes as the extra pointer.
    EXPECT_TRUE(Command(ID_QLT_COLOR_VALUE, (void*)(DWORD_PTR)RGB(0, 0, 255)));
    EXPECT_EQ((COLORREF)FormatOf(0, -1).GetTextColor().GetValue(), RGB(0, 0, 255));
    EXPECT_EQ(FormatOf(0, -1).GetHeight().GetValue(), 200) << "only the colour changes";
}

TEST_F(EditingCommandsTest, PasteNeedsTextOnTheClipboardAndAWritableControl) {
    CRichQlt& editor = Load(kPlainRtf);
    auto put = [&](UINT format, HANDLE data) {
        ASSERT_TRUE(::OpenClipboard(parent_.m_hWnd));
        ::EmptyClipboard();
        if (data) ::SetClipboardData(format, data);
        ::CloseClipboard();
    };
    HDC screen = ::GetDC(nullptr);
    put(CF_BITMAP, ::CreateCompatibleBitmap(screen, 8, 8));
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(Update(ID_QLT_PASTE).enabled, 0) << "only a bitmap";

    HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(::GlobalLock(text), "paste", 6);
    ::GlobalUnlock(text);
    put(CF_TEXT, text);
    EXPECT_EQ(Update(ID_QLT_PASTE).enabled, 1);

    const char rtf[] = "{\\rtf1 x}";
    HGLOBAL rich = ::GlobalAlloc(GMEM_MOVEABLE, sizeof rtf);
    std::memcpy(::GlobalLock(rich), rtf, sizeof rtf);
    ::GlobalUnlock(rich);
    put(::RegisterClipboardFormatA("Rich Text Format"), rich);
    EXPECT_EQ(Update(ID_QLT_PASTE).enabled, 1);

    editor.ModifyStyle(0, 0x800);
    EXPECT_EQ(Update(ID_QLT_PASTE).enabled, 0) << "read-only";
    put(0, nullptr);
}

TEST_F(EditingCommandsTest, CutAndCopyNeedASelectionAndCutAWritableControl) {
    CRichQlt& editor = Load(kPlainRtf);
    editor.SetSel(2, 2);
    EXPECT_EQ(Update(ID_QLT_COPY).enabled, 0);
    EXPECT_EQ(Update(ID_QLT_CUT).enabled, 0);
    editor.SetSel(0, 5);
    EXPECT_EQ(Update(ID_QLT_COPY).enabled, 1);
    EXPECT_EQ(Update(ID_QLT_CUT).enabled, 1);
    editor.ModifyStyle(0, 0x800);
    EXPECT_EQ(Update(ID_QLT_COPY).enabled, 1);
    EXPECT_EQ(Update(ID_QLT_CUT).enabled, 0) << "read-only";
    editor.ModifyStyle(0x800, 0);

    ASSERT_TRUE(Command(ID_QLT_CUT));
    EXPECT_EQ(std::string(editor.GetText()), " world");
    editor.SetSel(-1, -1);
    ASSERT_TRUE(Command(ID_QLT_PASTE));
    EXPECT_EQ(std::string(editor.GetText()), " worldHello");
    EXPECT_EQ(::GetFocus(), editor.m_hWnd) << "the control has the focus after a command";
}

TEST_F(EditingCommandsTest, UndoIsEnabledExactlyWhileTheControlHasAnUndoAction) {
    CRichQlt& editor = Load(kPlainRtf);
    std::vector<short> actions;
    auto expectRule = [&](const char* when) {
        actions.push_back(editor.GetUnDoAction());
        EXPECT_EQ(Update(ID_QLT_UNDO).enabled, editor.GetUnDoAction() > 0 ? 1 : 0) << when;
    };
    editor.EnableUndo(TRUE);
    expectRule("loaded");
    editor.SetSel(0, 5);
    Command(ID_QLT_BOLD);
    ASSERT_GT(editor.GetUnDoAction(), 0);
    expectRule("after bold");
    ASSERT_TRUE(Command(ID_QLT_UNDO));
    EXPECT_EQ(FormatOf(0, 5).IsBold(), 0) << "undone";
    expectRule("after undo");
    editor.ClearAll();
    expectRule("cleared");
    // Both sides of the rule were asked.
    EXPECT_NE(std::find(actions.begin(), actions.end(), 0), actions.end());
    EXPECT_NE(std::find_if(actions.begin(), actions.end(), [](short a) { return a > 0; }), actions.end());
}

TEST_F(EditingCommandsTest, BreaksSelectAllAndTheAlwaysEnabledCommands) {
    CRichQlt& editor = Load(kPlainRtf);
    editor.SetSel(5, 5);
    const LONG paragraphs = editor.numParagraphs();
    ASSERT_TRUE(Command(ID_QLT_PAGE_BREAK));
    EXPECT_EQ(editor.numParagraphs(), paragraphs + 1);
    const LONG length = editor.GetTextLength();
    ASSERT_TRUE(Command(ID_QLT_SOFT_RETURN));
    EXPECT_EQ(editor.GetTextLength(), length + 1);
    EXPECT_EQ(editor.numParagraphs(), paragraphs + 1) << "a soft return stays in its paragraph";
    for (UINT id : {ID_QLT_PAGE_BREAK, ID_QLT_SOFT_RETURN}) EXPECT_EQ(Update(id).checked, 0) << id;

    ASSERT_TRUE(Command(ID_QLT_SELECT_ALL));
    LONG start = -1, end = -1;
    editor.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, editor.GetTextLength());
    for (UINT id : {ID_QLT_SELECT_ALL, ID_QLT_INSERT_SYMBOL, ID_QLT_FONT}) EXPECT_EQ(Update(id).enabled, 1) << id;
}

TEST_F(EditingCommandsTest, CharFormatQueryFillsTheCallersRecord) {
    CRichQlt& editor = Load(kPlainRtf);
    editor.SetSel(0, 5);
    Command(ID_QLT_BOLD);
    editor.SetSel(0, 5);
    CHARFORMAT2A cf;
    std::memset(&cf, 0xCD, sizeof cf);
    Update(ID_QLT_CHARFORMAT_QUERY, reinterpret_cast<CWnd*>(&cf));
    EXPECT_EQ(cf.cbSize, 84u);
    const CKvCharFormat2 read(cf);
    EXPECT_STRCASEEQ(read.GetFaceName().GetString(), "Arial");
    EXPECT_EQ(read.GetHeight().GetValue(), 200);
    EXPECT_TRUE(read.GetEffect(CKvCharFormatBase::EFFECT_BOLD).GetValue());

    // And the format goes back the other way.
    CKvCharFormat2 italic;
    italic.SetEffect(CKvCharFormatBase::EFFECT_ITALIC, CTriStateBOOL(TRUE));
    editor.SetSel(6, 11);
    editor.GetCmdTarget().OnCharFormat2(const_cast<CHARFORMAT2A*>(&italic.GetCHARFORMAT2()));
    EXPECT_EQ(FormatOf(6, 11).IsItalic(), 1);
    EXPECT_EQ(FormatOf(6, 11).IsBold(), 0) << "only what the record defines";
}

TEST_F(EditingCommandsTest, ParaFormatQueryGivesAlignmentAndBullet) {
    CRichQlt& editor = Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 one\\par two}");
    struct Case {
        Emu::QLT_PARAGRAPH alignment;
        WORD wAlignment;
    };
    const Case cases[] = {
        {Emu::QLT_PARAGRAPH_LEFT, PFA_LEFT},
        {Emu::QLT_PARAGRAPH_RIGHT, PFA_RIGHT},
        {Emu::QLT_PARAGRAPH_CENTER, PFA_CENTER},
        {Emu::QLT_PARAGRAPH_JUSTIFY, PFA_JUSTIFY},
    };
    auto query = [&] {
        PARAFORMAT2 pf;
        std::memset(&pf, 0xCD, sizeof pf);
        Update(ID_QLT_PARAFORMAT_QUERY, reinterpret_cast<CWnd*>(&pf));
        return pf;
    };
    for (const Case& c : cases) {
        editor.SetSel(0, 0);
        editor.SetAlignment(c.alignment);
        const PARAFORMAT2 pf = query();
        EXPECT_EQ(pf.cbSize, 188u);
        EXPECT_TRUE(pf.dwMask & PFM_ALIGNMENT);
        EXPECT_EQ(pf.wAlignment, c.wAlignment);
        EXPECT_TRUE(pf.dwMask & PFM_NUMBERING);
        EXPECT_EQ(pf.wNumbering, 0);
    }
    // Two alignments in the selection: no alignment in the record.
    editor.SetSel(0, -1);
    EXPECT_FALSE(query().dwMask & PFM_ALIGNMENT);

    editor.SetSel(0, 0);
    editor.BulletSelectedParagraph("Wingdings", 159, TRUE);
    ASSERT_TRUE(editor.IsBullet());
    EXPECT_EQ(query().wNumbering, PFN_BULLET);

    // The alignment goes back when its mask is set, only then.
    editor.SetAlignment(Emu::QLT_PARAGRAPH_LEFT);
    PARAFORMAT2 centre{};
    centre.cbSize = sizeof centre;
    centre.wAlignment = PFA_CENTER;
    editor.GetCmdTarget().OnParaFormat2(&centre);
    EXPECT_EQ(editor.GetAlignment(), Emu::QLT_PARAGRAPH_LEFT) << "no mask";
    centre.dwMask = PFM_ALIGNMENT;
    editor.GetCmdTarget().OnParaFormat2(&centre);
    EXPECT_EQ(editor.GetAlignment(), Emu::QLT_PARAGRAPH_CENTER);
}

// ---- the face box and the face change

TEST_F(EditingCommandsTest, FaceBoxChangesThePlainFaceWithoutAQuestion) {
    CRichQlt& editor = Load(kPlainRtf);
    CComboBox& box = Combo({"Arial", "Courier New", "Times New Roman"});
    editor.SetSel(0, 5);
    box.SetWindowText("Courier New");
    EXPECT_TRUE(Command(ID_QLT_FONT_FACE_BOX, &box));
    EXPECT_TRUE(platform::testing::RecordedMessageBoxes().empty());
    EXPECT_EQ(FaceOf(0, 5), "COURIER NEW");
    EXPECT_EQ(FaceOf(6, 11), "ARIAL");
    LONG start = -1, end = -1;
    editor.SetSel(0, 5);
    Command(ID_QLT_FONT_FACE_BOX, &box);
    editor.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5) << "the selection stays";

    // An empty box, or none at all, changes nothing but is taken.
    box.SetWindowText("");
    editor.SetSel(0, -1);
    EXPECT_TRUE(Command(ID_QLT_FONT_FACE_BOX, &box));
    EXPECT_TRUE(Command(ID_QLT_FONT_FACE_BOX, nullptr));
    EXPECT_EQ(FaceOf(0, 5), "COURIER NEW");
    EXPECT_EQ(FaceOf(6, 11), "ARIAL");
}

TEST_F(EditingCommandsTest, FaceChangeOverSymbolTextAsksWhatToChange) {
    struct Case {
        int answer;
        const char* regular;  // face of "Hello" afterwards, in capitals
        const char* symbols;  // face of "abc" afterwards
    };
    const Case cases[] = {
        {IDYES, "COURIER NEW", "COURIER NEW"},
        {IDNO, "COURIER NEW", "SYMBOL"},
        // Cancel leaves everything as it was.
        {IDCANCEL, "ARIAL", "SYMBOL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CRichQlt& editor = Load(kMixedSymbolRtf);
        ASSERT_EQ(FaceOf(6, 9), "SYMBOL");
        CComboBox& box = Combo();
        box.SetWindowText("Courier New");
        editor.SetSel(0, -1);
        platform::testing::ClearRecordedMessageBoxes();
        platform::testing::PushMessageBoxAnswer(c.answer);
        EXPECT_TRUE(Command(ID_QLT_FONT_FACE_BOX, &box));
        const auto boxes = platform::testing::RecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Selection includes regular text and symbols.\n\nDo you want to change everything?");
        EXPECT_EQ(boxes[0].type & MB_TYPEMASK, (UINT)MB_YESNOCANCEL);
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, (UINT)MB_ICONWARNING);
        EXPECT_EQ(FaceOf(0, 5), c.regular);
        EXPECT_EQ(FaceOf(6, 9), c.symbols);
    }
}

TEST_F(EditingCommandsTest, FaceBoxShowsTheFaceOfTheRegularText) {
    CRichQlt& editor = Load(kMixedSymbolRtf);
    CComboBox& box = Combo({"Arial", "Arial Black", "Courier New"});
    editor.SetSel(0, 3);
    Update(ID_QLT_FONT_FACE_BOX, &box);
    EXPECT_EQ(ComboText(), "Arial");
    EXPECT_EQ(box.GetCurSel(), 0);
    // Over symbol text the face shown is that of the regular text.
    editor.SetSel(0, -1);
    box.SetWindowText("Courier New");
    Update(ID_QLT_FONT_FACE_BOX, &box);
    EXPECT_EQ(ComboText(), "Arial");

    editor.SetFText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0 one \\f1 two}");
    editor.SetSel(0, -1);
    Update(ID_QLT_FONT_FACE_BOX, &box);
    EXPECT_EQ(ComboText(), "") << "two faces: nothing shown, no item picked";
}

TEST_F(EditingCommandsTest, TypedTextIsFormattedByTheCommands) {
    CRichQlt& editor = Editor();
    editor.SetFocus();
    platform::testing::TypeText("Dear Sir");
    ASSERT_EQ(std::string(editor.GetText()), "Dear Sir");
    editor.SetSel(0, 4);
    Command(ID_QLT_BOLD);
    Command(924);
    EXPECT_EQ(::GetFocus(), editor.m_hWnd);
    // Typing goes on at the end.
    editor.SetSel(-1, -1);
    platform::testing::TypeText(",");
    EXPECT_EQ(std::string(editor.GetText()), "Dear Sir,");
    const CCharFormatEx98 dear = FormatOf(0, 4);
    EXPECT_EQ(dear.IsBold(), 1);
    EXPECT_EQ(dear.GetHeight().GetValue(), 480);
    const CCharFormatEx98 rest = FormatOf(5, 9);
    EXPECT_EQ(rest.IsBold(), 0);
    EXPECT_NE(rest.GetHeight().GetValue(), 480);
}

TEST_F(EditingCommandsTest, InsertPictureAsksForAFile) {
    CRichQlt& editor = Load(kPlainRtf);
    platform::testing::PushFileDialogCancel();
    ASSERT_TRUE(Command(ID_QLT_INSERT_PICTURE));
    const auto dialogs = platform::testing::RecordedCommonDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, platform::testing::CommonDialogKind::Open);
    EXPECT_EQ(dialogs[0].title, "Insert Picture");
    EXPECT_EQ(std::string(editor.GetText()), "Hello world") << "cancelled";
}

TEST_F(EditingCommandsTest, AnEditorWithoutItsWindowTakesNoCommand) {
    CRichQlt unmade;
    edit_test::CmdUIProbe ui(ID_QLT_BOLD);
    for (UINT id : {ID_QLT_BOLD, ID_QLT_UNDO, ID_QLT_PASTE, ID_QLT_FONT_SIZE_BOX, ID_QLT_COLOR_VALUE}) {
        EXPECT_FALSE(unmade.GetCmdTarget().OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
        ui.m_nID = id;
        EXPECT_FALSE(unmade.GetCmdTarget().OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
    }
    EXPECT_EQ(ui.enabled, -1);
}

TEST_F(EditingCommandsTest, UpdatesOfTheBoxesWithoutABoxChangeNothing) {
    Load(kPlainRtf);
    for (UINT id : {ID_QLT_FONT_FACE_BOX, ID_QLT_FONT_SIZE_BOX, ID_QLT_ZOOM_BOX}) {
        const edit_test::CmdUIProbe ui = Update(id, nullptr);
        EXPECT_EQ(ui.enabled, -1) << id;
        EXPECT_TRUE(Command(id, nullptr)) << id;
    }
}

}  // namespace
