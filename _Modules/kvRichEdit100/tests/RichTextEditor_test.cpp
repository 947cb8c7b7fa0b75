// The rich-text editor through its implementation on a real control: text
// in and out over ranges, formats, selection, the settings of a fresh
// editor, the control settings, the modified flag, trimming, focus, command
// routing and resizing.
#include <gtest/gtest.h>

#include "KvCharFormat2.h"
#include "KvColorTable.h"
#include "KvParaFormat2.h"
#include "KvToolBar100.h"
#include "RichQltContainer.h"
#include "RichTextEditorTestSupport.h"
#include "Ruler.h"

#include <platform/test_paths.h>

#include <string>

namespace {

using FLAGS = IRichTextEditor::FLAGS;

std::string Ascii(IRichTextEditor& editor, const CCharRange& range = CCharRange::rangeAll) {
    return std::string(editor.GetASCII(range));
}

CKvCharFormat2 BoldFormat(BOOL bold) {
    CKvCharFormat2 cf;
    cf.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(bold));
    return cf;
}

CKvCharFormat2 AllCapsFormat() {
    CKvCharFormat2 cf;
    cf.SetEffect2(CKvCharFormat2::EFFECT2_ALLCAPS, CTriStateBOOL(TRUE));
    return cf;
}

CTriStateBOOL BoldOf(IRichTextEditor& editor, const CCharRange& range) {
    CKvCharFormat2 cf;
    editor.GetCharFormat(&cf, range);
    return cf.GetEffect(CKvCharFormatBase::EFFECT_BOLD);
}

// An effect as -1 (mixed), 0 (off) or 1 (on); the format keeps the
// effect's bit as its value.
int StateOf(const CTriStateBOOL& effect) { return effect.IsDefined() ? (effect.GetValue() != 0 ? 1 : 0) : -1; }

CCharRange SelectionOf(IRichTextEditor& editor) {
    CCharRange sel;
    editor.GetSel(&sel);
    return sel;
}

// Records the editors whose control gained the focus.
class FocusTarget : public IRichTextEditor::CEventTarget {
public:
    void IRichTextEditor_OnSetFocus(IRichTextEditor* pEditor) override { calls.push_back(pEditor); }
    std::vector<IRichTextEditor*> calls;
};

}  // namespace

// ---- text in and out

TEST_F(RichTextEditorTest, PlainTextOfRanges) {
    IRichTextEditor& editor = EditorWith("Hello world");
    const struct {
        CCharRange range;
        const char* text;
    } cases[] = {
        {CCharRange::rangeAll, "Hello world"}, {CCharRange(6, -1), "world"}, {CCharRange(0, 5), "Hello"},
        {CCharRangeSL(6, -1), "world"},        {CCharRangeSL(2, 3), "llo"},  {CCharRange(3, 3), ""},
        // An end beyond the text stops at the text's end.
        {CCharRange(6, 99), "world"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ascii(editor, c.range), c.text) << c.range.GetMin() << "," << c.range.GetMax();
}

TEST_F(RichTextEditorTest, TextReplacesTheRange) {
    const struct {
        IRichTextEditor::FORMAT format;
        const char* text;
        CCharRange range;
        const char* result;
    } cases[] = {
        {IRichTextEditor::FORMAT_ASCII, "there", CCharRange(6, -1), "Hello there"},
        {IRichTextEditor::FORMAT_ASCII, "Oh, ", CCharRange(0, 0), "Oh, Hello world"},
        {IRichTextEditor::FORMAT_ASCII, "", CCharRange(5, -1), "Hello"},
        {IRichTextEditor::FORMAT_ASCII, "Bye", CCharRange::rangeAll, "Bye"},
        {IRichTextEditor::FORMAT_RTF, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hi}", CCharRange::rangeAll, "Hi"},
        {IRichTextEditor::FORMAT_RTF, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 big}", CCharRange(6, -1),
         "Hello big"},
        // Every value other than plain text is RTF.
        {static_cast<IRichTextEditor::FORMAT>(7), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hi}",
         CCharRange::rangeAll, "Hi"},
        // No text is the empty text.
        {IRichTextEditor::FORMAT_ASCII, nullptr, CCharRange::rangeAll, ""},
    };
    for (const auto& c : cases) {
        IRichTextEditor& editor = EditorWith("Hello world");
        editor.SetText(c.format, c.text, c.range);
        EXPECT_EQ(Ascii(editor), c.result) << (c.text ? c.text : "(null)");
    }
}

TEST_F(RichTextEditorTest, RtfRoundTripKeepsTextAndFormat) {
    IRichTextEditor& source = EditorWith("Bold plain");
    source.SetCharFormat(BoldFormat(TRUE), CCharRange(0, 4));
    const CString rtf = source.GetRTF(CCharRange::rangeAll);
    EXPECT_TRUE(IRichTextEditor::IsRTF(rtf));

    IRichTextEditor& target = MakeEditor();
    target.SetRTF(rtf, CCharRange::rangeAll);
    EXPECT_EQ(Ascii(target), "Bold plain");
    EXPECT_EQ(BoldOf(target, CCharRange(0, 4)), CTriStateBOOL(TRUE));
    EXPECT_EQ(BoldOf(target, CCharRange(5, -1)), CTriStateBOOL(FALSE));

    // The RTF of a part carries only that part.
    IRichTextEditor& part = MakeEditor();
    part.SetRTF(source.GetRTF(CCharRangeSL(5, 5)), CCharRange::rangeAll);
    EXPECT_EQ(Ascii(part), "plain");
}

TEST_F(RichTextEditorTest, AppendRtfInsertsAtTheEnd) {
    IRichTextEditor& source = EditorWith(" more");
    source.SetCharFormat(BoldFormat(TRUE), CCharRange::rangeAll);
    IRichTextEditor& editor = EditorWith("Text");
    editor.AppendRTF(source.GetRTF(CCharRange::rangeAll));
    EXPECT_EQ(Ascii(editor), "Text more");
    EXPECT_EQ(BoldOf(editor, CCharRange(0, 4)), CTriStateBOOL(FALSE));
    EXPECT_EQ(BoldOf(editor, CCharRange(5, -1)), CTriStateBOOL(TRUE));
}

TEST(RichTextEditorIsRtfTest, FindsEitherWordAnywhereInItsCase) {
    const struct {
        const char* text;
        BOOL rtf;
    } cases[] = {
        {"{\\rtf1\\ansi x}", TRUE},  {"x {\\rtf1 y", TRUE},    {"{\\fonttbl{\\f0 Arial;}}", TRUE},
        {"abc{\\font", TRUE},       {"{\\RTF1 x}", FALSE},     {"{\\Font x}", FALSE},
        {"\\rtf1 without brace", FALSE}, {"plain text", FALSE}, {"", FALSE},
        {nullptr, FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(IRichTextEditor::IsRTF(c.text), c.rtf) << (c.text ? c.text : "(null)");
}

// ---- selection

TEST_F(RichTextEditorTest, ReadingAndFormattingKeepTheSelection) {
    IRichTextEditor& editor = EditorWith("Hello world");
    const CCharRange user(2, 4);
    editor.SetSel(user);
    ASSERT_EQ(SelectionOf(editor), user);

    CKvCharFormat2 cf;
    CKvParaFormat2 pf;
    editor.GetText(IRichTextEditor::FORMAT_ASCII, CCharRange(6, -1));
    editor.GetRTF(CCharRange::rangeAll);
    editor.GetCharFormat(&cf, CCharRange(0, 5));
    editor.SetCharFormat(BoldFormat(TRUE), CCharRange(6, -1));
    editor.GetParaFormat(&pf, CCharRange::rangeAll);
    editor.GetTextLength();
    EXPECT_EQ(SelectionOf(editor), user);
}

TEST_F(RichTextEditorTest, SetParaFormatLeavesItsRangeSelected) {
    IRichTextEditor& editor = EditorWith("Hello world");
    editor.SetSel(CCharRange(1, 2));
    CKvParaFormat2 pf;
    pf.SetAlignment2(CKvParaFormat2::CTriState_ALIGNMENT2(CKvParaFormat2::ALIGNMENT2_CENTER));
    editor.SetParaFormat(pf, CCharRange(3, 8));
    EXPECT_EQ(SelectionOf(editor), CCharRange(3, 8));

    CKvParaFormat2 read;
    editor.GetParaFormat(&read, CCharRange::rangeAll);
    EXPECT_EQ(read.GetAlignment2(), pf.GetAlignment2());
}

TEST_F(RichTextEditorTest, SetTextCollapsesTheSelectionAtTheRangesStart) {
    IRichTextEditor& editor = EditorWith("Hello world");
    editor.SetText(IRichTextEditor::FORMAT_ASCII, "there", CCharRange(6, -1));
    EXPECT_EQ(SelectionOf(editor), CCharRange(6, 6));
}

TEST_F(RichTextEditorTest, SelectionRangesAsAnEditControlTakesThem) {
    IRichTextEditor& editor = EditorWith("0123456789");
    const struct {
        CCharRange set;
        CCharRange read;
    } cases[] = {
        {CCharRange(2, 5), CCharRange(2, 5)},
        {CCharRange::rangeAll, CCharRange(0, 10)},
        {CCharRange(4, -1), CCharRange(4, 10)},
        {CCharRange(7, 3), CCharRange(3, 7)},
        {CCharRange(-1, 0), CCharRange(10, 10)},
        {CCharRange(3, 50), CCharRange(3, 10)},
    };
    for (const auto& c : cases) {
        editor.SetSel(c.set);
        EXPECT_EQ(SelectionOf(editor), c.read) << c.set.GetMin() << "," << c.set.GetMax();
    }
}

// ---- formats

TEST_F(RichTextEditorTest, CharacterFormatOfRanges) {
    IRichTextEditor& editor = EditorWith("Hello world");
    editor.SetCharFormat(BoldFormat(TRUE), CCharRange(0, 5));
    const struct {
        CCharRange range;
        CTriStateBOOL bold;
    } cases[] = {
        {CCharRange(0, 5), CTriStateBOOL(TRUE)},
        {CCharRange(6, -1), CTriStateBOOL(FALSE)},
        {CCharRange::rangeAll, CTriStateBOOL()},  // mixed
    };
    for (const auto& c : cases) {
        const CTriStateBOOL bold = BoldOf(editor, c.range);
        EXPECT_EQ(bold.IsDefined(), c.bold.IsDefined()) << c.range.GetMin();
        if (c.bold.IsDefined()) {
            EXPECT_EQ(bold.GetValue(), c.bold.GetValue());
        }
    }
}

TEST_F(RichTextEditorTest, AsciiIsUpperCasedOnlyWhenAllCapsThroughout) {
    IRichTextEditor& editor = EditorWith("Hello world");
    editor.SetCharFormat(AllCapsFormat(), CCharRange(0, 5));
    EXPECT_EQ(Ascii(editor, CCharRange(0, 5)), "HELLO");
    EXPECT_EQ(Ascii(editor, CCharRange(6, -1)), "world");
    // Mixed capitals: the text as it is.
    EXPECT_EQ(Ascii(editor), "Hello world");
    editor.SetCharFormat(AllCapsFormat(), CCharRange::rangeAll);
    EXPECT_EQ(Ascii(editor), "HELLO WORLD");
    // The plain text itself is unchanged.
    EXPECT_EQ(std::string(editor.GetText(IRichTextEditor::FORMAT_ASCII, CCharRange::rangeAll)), "Hello world");
}

// ---- trimming

TEST_F(RichTextEditorTest, TrimRemovesOuterSpacesAndKeepsFormats) {
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"  ab c ", "ab c"}, {"abc", "abc"}, {"   ", ""}, {" x", "x"}, {"x  ", "x"}, {"", ""},
        // Only the space counts as a blank.
        {"\tx\t", "\tx\t"},
    };
    for (const auto& c : cases) {
        IRichTextEditor& editor = EditorWith(c.text);
        editor.Trim(1, 1);
        EXPECT_EQ(Ascii(editor), c.trimmed) << '"' << c.text << '"';
    }

    // Each kept character keeps its own format.
    IRichTextEditor& editor = EditorWith("  bold plain ");
    editor.SetCharFormat(BoldFormat(TRUE), CCharRange(2, 6));
    editor.Trim(1, 1);
    ASSERT_EQ(Ascii(editor), "bold plain");
    EXPECT_EQ(BoldOf(editor, CCharRange(0, 4)), CTriStateBOOL(TRUE));
    EXPECT_EQ(BoldOf(editor, CCharRange(5, -1)), CTriStateBOOL(FALSE));
}

// ---- the modified flag

TEST_F(RichTextEditorTest, ModifiedFlagAgainstTheSnapshot) {
    // An empty editor after a snapshot is unmodified.
    IRichTextEditor& empty = MakeEditor();
    empty.SetModifiedFlag(FALSE);
    EXPECT_FALSE(empty.GetModifiedFlag());

    IRichTextEditor& editor = EditorWith("Hello");
    EXPECT_TRUE(editor.GetModifiedFlag());  // SetText set it
    editor.SetModifiedFlag(FALSE);
    EXPECT_FALSE(editor.GetModifiedFlag());
    // A format change is a change of the RTF.
    editor.SetCharFormat(BoldFormat(TRUE), CCharRange(0, 2));
    EXPECT_TRUE(editor.GetModifiedFlag());
    editor.SetModifiedFlag(FALSE);
    // The same RTF again through SetText counts as a change.
    editor.SetRTF(editor.GetRTF(CCharRange::rangeAll), CCharRange::rangeAll);
    EXPECT_TRUE(editor.GetModifiedFlag());
    editor.SetModifiedFlag(TRUE);
    EXPECT_TRUE(editor.GetModifiedFlag());
}

TEST_F(RichTextEditorTest, TypingSetsTheModifiedFlag) {
    CRichTextEditor_QLT& editor = EditorWith("Hello");
    editor.SetModifiedFlag(FALSE);
    editor.SetSel(CCharRange(5, 5));
    editor.GetRichQlt()->SetFocus();
    platform::testing::TypeText("x");
    ASSERT_EQ(Ascii(editor), "Hellox");
    platform::testing::PressKey(VK_BACK);
    ASSERT_EQ(Ascii(editor), "Hello");
    // Back to the snapshot's text, but a character was typed.
    EXPECT_TRUE(editor.GetModifiedFlag());
}

// ---- a fresh editor and the control settings

TEST_F(RichTextEditorTest, ClearAllConfiguresByKind) {
    const struct {
        FLAGS flags;
        BOOL multiline;
        short selFType;
        LONG docWidth;
        CQLT32_Emulator::QLT_SCROLLBAR scrollBars;
        CQLT32_Emulator::QLT_SF_EDIT_MODE editMode;
        BOOL singleLine;
        bool ruler;
    } cases[] = {
        {IRichTextEditor::FLAGS_NONE, TRUE, 77, 10800, CQLT32_Emulator::QLT_SCROLLBAR_AUTOMATIC,
         CQLT32_Emulator::QLT_SF_EDIT_MODE_NORMAL, FALSE, true},
        {IRichTextEditor::FLAGS_SINGLELINE, FALSE, 73, 320000, CQLT32_Emulator::QLT_SCROLLBAR_INVISIBLE,
         CQLT32_Emulator::QLT_SF_EDIT_MODE_SIZELIMIT, TRUE, false},
        {IRichTextEditor::FLAGS_PLAIN_SELTYPE, TRUE, 73, 10800, CQLT32_Emulator::QLT_SCROLLBAR_AUTOMATIC,
         CQLT32_Emulator::QLT_SF_EDIT_MODE_NORMAL, FALSE, true},
        {IRichTextEditor::FLAGS_NEEDS_CONTROL, TRUE, 77, 10800, CQLT32_Emulator::QLT_SCROLLBAR_AUTOMATIC,
         CQLT32_Emulator::QLT_SF_EDIT_MODE_NORMAL, FALSE, true},
    };
    for (const auto& c : cases) {
        CRichTextEditor_QLT& editor = MakeEditor(c.flags);
        // Whatever the editor went through before.
        editor.SetText(IRichTextEditor::FORMAT_ASCII, "old", CCharRange::rangeAll);
        editor.SetDocWidth(4000);
        editor.SetReadOnly(TRUE);
        editor.SetUndo(TRUE);
        editor.EnableWindow(FALSE);
        editor.ClearAll();

        CRichQlt* qlt = editor.GetRichQlt();
        SCOPED_TRACE(static_cast<int>(c.flags));
        EXPECT_EQ(editor.IsMultiline(), c.multiline);
        EXPECT_EQ(editor.GetTextLength(), 0);
        EXPECT_EQ(qlt->GetSelFType(), c.selFType);
        EXPECT_EQ(qlt->GetDocWidth(), c.docWidth);
        EXPECT_EQ(qlt->GetScrollBarV(), c.scrollBars);
        EXPECT_EQ(qlt->GetScrollBarH(), c.scrollBars);
        EXPECT_EQ(qlt->GetTextEditMode(), c.editMode);
        EXPECT_EQ(qlt->GetSingleLineEdit(), c.singleLine);
        EXPECT_EQ(editor.GetRichQltContainer()->GetRuler() != nullptr, c.ruler);
        EXPECT_EQ(qlt->GetFormatDC(), host_.DisplayDC());
        EXPECT_EQ(qlt->GetChangeEventMask(), 255537);
        EXPECT_NE(qlt->GetEventMask() & 0x10000, 0);
        EXPECT_EQ(qlt->GetBackColor(), 0x2FFFFFF);
        EXPECT_TRUE(editor.GetRichQltContainer()->IsWindowEnabled());
        EXPECT_TRUE(qlt->IsWindowEnabled());
        EXPECT_EQ(qlt->GetUseMSWordCompatibleHeight(), TRUE);

        // Text typed into a fresh editor comes in Arial 11 points.
        editor.SetText(IRichTextEditor::FORMAT_ASCII, "new", CCharRange::rangeAll);
        CKvCharFormat2 cf;
        editor.GetCharFormat(&cf, CCharRange::rangeAll);
        EXPECT_EQ(std::string(cf.GetFaceName().GetString()), "Arial");
        EXPECT_EQ(cf.GetHeight().GetValue(), 220);
    }
}

TEST_F(RichTextEditorTest, ControlSettings) {
    CRichTextEditor_QLT& editor = MakeEditor();
    CRichQlt* qlt = editor.GetRichQlt();

    editor.SetReadOnly(TRUE);
    EXPECT_EQ(qlt->GetWriteProtect(), CQLT32_Emulator::QLT_PROTECT_ALL);
    editor.SetReadOnly(FALSE);
    EXPECT_EQ(qlt->GetWriteProtect(), CQLT32_Emulator::QLT_PROTECT_NONE);

    editor.SetDocWidth(5000);
    EXPECT_EQ(qlt->GetDocWidth(), 5000);
    EXPECT_EQ(editor.GetRichQltContainer()->GetRuler()->GetSafeHwnd() != nullptr, true);

    editor.SetMaxFontSize(24);
    EXPECT_EQ(qlt->GetFontSizeDisplayLimit(), 24);

    CClientDC dc(&parent_);
    editor.SetFormatDC(&dc);
    EXPECT_EQ(qlt->GetFormatDC(), dc.GetSafeHdc());
    // None: the control formats for the screen again.
    editor.SetFormatDC(nullptr);
    EXPECT_NE(qlt->GetFormatDC(), dc.GetSafeHdc());

    editor.EnableWindow(FALSE);
    EXPECT_FALSE(editor.GetRichQltContainer()->IsWindowEnabled());
    EXPECT_FALSE(qlt->IsWindowEnabled());
    editor.EnableWindow(TRUE);
    EXPECT_TRUE(qlt->IsWindowEnabled());

    EXPECT_FALSE(editor.EnableRealTimeSpellCheck(TRUE));
    EXPECT_TRUE(editor.EnableRealTimeSpellCheck(FALSE));
    EXPECT_EQ(editor.Editor_GetCmdTargetWnd(), &editor);
    EXPECT_EQ(static_cast<IRichTextEditor&>(editor).GetRichQlt(), editor.GetRichQltContainer()->GetRichQlt());
}

TEST_F(RichTextEditorTest, ReadOnlyEditorIgnoresTyping) {
    CRichTextEditor_QLT& editor = EditorWith("Hello");
    editor.SetReadOnly(TRUE);
    editor.SetSel(CCharRange(5, 5));
    editor.GetRichQlt()->SetFocus();
    platform::testing::TypeText("x");
    EXPECT_EQ(Ascii(editor), "Hello");
    editor.SetReadOnly(FALSE);
    editor.SetSel(CCharRange(5, 5));
    platform::testing::TypeText("y");
    EXPECT_EQ(Ascii(editor), "Helloy");
}

TEST_F(RichTextEditorTest, UndoOnlyWhenSwitchedOn) {
    for (const BOOL undo : {FALSE, TRUE}) {
        CRichTextEditor_QLT& editor = EditorWith("Hello");
        editor.SetUndo(undo);
        editor.SetSel(CCharRange(5, 5));
        editor.GetRichQlt()->SetFocus();
        platform::testing::TypeText("x");
        ASSERT_EQ(Ascii(editor), "Hellox");
        editor.GetRichQlt()->EditUndo();
        platform::testing::PumpUntilIdle(200);
        EXPECT_EQ(Ascii(editor), undo ? "Hello" : "Hellox") << undo;
    }
}

TEST_F(RichTextEditorTest, MetricSetsTheRulerOfMultiLineEditorsOnly) {
    host_.SetMeasurements(CKvEditHost::measureCentimetres);
    CRichTextEditor_QLT& multi = MakeEditor();
    CRulerControl* ruler = multi.GetRichQltContainer()->GetRuler();
    ASSERT_NE(ruler, nullptr);
    EXPECT_FALSE(ruler->IsInches());
    multi.SetMetric(FALSE);
    EXPECT_TRUE(ruler->IsInches());

    CRichTextEditor_QLT& single = MakeEditor(IRichTextEditor::FLAGS_SINGLELINE);
    single.SetMetric(TRUE);
    EXPECT_EQ(single.GetRichQltContainer()->GetRuler(), nullptr);
}

TEST_F(RichTextEditorTest, ResizingIsNoChange) {
    for (const BOOL changed : {FALSE, TRUE}) {
        CRichTextEditor_QLT& editor = EditorWith("Hello");
        editor.GetRichQlt()->SetDataChanged(changed);
        editor.MoveWindow(10, 10, 300, 80, TRUE);
        platform::testing::PumpUntilIdle(200);
        EXPECT_EQ(editor.GetRichQlt()->GetDataChanged(), changed);
        CRect container;
        editor.GetRichQltContainer()->GetWindowRect(&container);
        EXPECT_EQ(container.Width(), 300);
        EXPECT_EQ(container.Height(), 80);
    }
}

// ---- focus and commands

TEST_F(RichTextEditorTest, FocusOnTheControlTellsTheEventTarget) {
    FocusTarget target;
    CRichTextEditor_QLT& editor = MakeEditor(IRichTextEditor::FLAGS_NONE, &target);
    CRichTextEditor_QLT& other = MakeEditor();
    other.GetRichQlt()->SetFocus();
    platform::testing::PumpUntilIdle(200);
    EXPECT_TRUE(target.calls.empty());
    editor.GetRichQlt()->SetFocus();
    platform::testing::PumpUntilIdle(200);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0], &editor);

    // Without a target nothing is told.
    editor.SetEventTarget(nullptr);
    other.GetRichQlt()->SetFocus();
    editor.GetRichQlt()->SetFocus();
    platform::testing::PumpUntilIdle(200);
    EXPECT_EQ(target.calls.size(), 1u);
}

TEST_F(RichTextEditorTest, ToolBarCommandsRunAsEditorCommands) {
    const struct {
        UINT toolBar;
        UINT editor;
    } cases[] = {
        {800, 944}, {801, 945}, {802, 946}, {804, 939}, {805, 938}, {806, 940}, {808, 941}, {812, 933}, {813, 934},
        {814, 935}, {816, 952}, {818, 947}, {819, 948}, {822, 929}, {823, 926}, {824, 928}, {825, 927},
        {803, 0},   {809, 0},   {820, 0},   {933, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CRichTextEditor_QLT::TranslateToolBarCommand(c.toolBar), c.editor);

    CRichTextEditor_QLT& editor = EditorWith("Hello world");
    editor.SetSel(CCharRange(0, 5));
    EXPECT_TRUE(edit_test::Execute(editor, CKvToolBar100::ID_BOLD));
    EXPECT_EQ(BoldOf(editor, CCharRange(0, 5)), CTriStateBOOL(TRUE));
    EXPECT_EQ(BoldOf(editor, CCharRange(6, -1)), CTriStateBOOL(FALSE));
    // The editor's own command id is taken too.
    editor.SetSel(CCharRange(6, -1));
    EXPECT_TRUE(edit_test::Execute(editor, 933));
    EXPECT_EQ(BoldOf(editor, CCharRange(6, -1)), CTriStateBOOL(TRUE));
    // The update rule of the translated command sets the toolbar's button.
    editor.SetSel(CCharRange(0, 5));
    EXPECT_EQ(edit_test::Update(editor, CKvToolBar100::ID_BOLD).checked, 1);

    // The container's own command: the Tabs dialog, for multi-line editors.
    EXPECT_EQ(edit_test::Update(editor, CRichQltContainer::kTabsDialogCommand).enabled, 1);
    CRichTextEditor_QLT& single = MakeEditor(IRichTextEditor::FLAGS_SINGLELINE);
    EXPECT_EQ(edit_test::Update(single, CRichQltContainer::kTabsDialogCommand).enabled, 0);
    // A command nobody handles.
    EXPECT_FALSE(edit_test::Execute(editor, 4999));
}

TEST(RichTextEditorColorTest, ColourCommandOfTheNearestTextColour) {
    for (int i = 0; i < CKvColorTable::GetColorCount(); ++i)
        EXPECT_EQ(CRichTextEditor_QLT::COLORREF2KvEdit98ColorID(CKvColorTable::GetColor(i)), 900 + i);
    // Near-black is black.
    EXPECT_EQ(CRichTextEditor_QLT::COLORREF2KvEdit98ColorID(RGB(1, 1, 1)),
              CRichTextEditor_QLT::COLORREF2KvEdit98ColorID(RGB(0, 0, 0)));
}

// ---- what the user sees

TEST_F(RichTextEditorTest, PictureOfAMultiLineAndASingleLineEditor) {
    CRichTextEditor_QLT& multi = EditorWith("Project manager\r\nLed a team of six through two releases.");
    multi.SetCharFormat(BoldFormat(TRUE), CCharRangeSL(0, 15));
    CRichTextEditor_QLT& single = EditorWith("Jane Sample", IRichTextEditor::FLAGS_SINGLELINE);
    single.SetCharFormat(AllCapsFormat(), CCharRange::rangeAll);
    parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::testing::PumpUntilIdle(300);

    // The multi-line editor shows its ruler above the text; the single-line
    // one none.
    CRect ruler;
    multi.GetRichQltContainer()->GetRuler()->GetWindowRect(&ruler);
    CRect control;
    multi.GetRichQlt()->GetWindowRect(&control);
    EXPECT_EQ(control.top, ruler.bottom);
    single.GetRichQlt()->GetWindowRect(&control);
    CRect editor;
    single.GetWindowRect(&editor);
    EXPECT_EQ(control.top, editor.top);
    EXPECT_TRUE(platform::testing::SaveWindowPng(
        parent_.m_hWnd, platform::testing::BuildPath("KVRICHEDIT100_PICTURES", "/rich_text_editors.png")));
}

// ---- lifetime

TEST_F(RichTextEditorTest, WithoutItsWindowAnEditorAnswersEmptyAndChangesNothing) {
    CRichTextEditor_QLT editor(IRichTextEditor::FLAGS_NONE);
    editor.SetRTF("{\\rtf1 x}", CCharRange::rangeAll);
    editor.ClearAll();
    editor.SetMetric(TRUE);
    editor.SetDocWidth(5000);
    editor.EnableWindow(FALSE);
    editor.Trim(1, 1);
    EXPECT_EQ(editor.GetTextLength(), 0);
    EXPECT_TRUE(editor.GetRTF(CCharRange::rangeAll).IsEmpty());
    EXPECT_TRUE(editor.GetASCII(CCharRange::rangeAll).IsEmpty());
    EXPECT_EQ(SelectionOf(editor), CCharRange(0, 0));
    EXPECT_FALSE(editor.GetModifiedFlag());
}

TEST_F(RichTextEditorTest, DeletedWhileItsWindowLivesItTakesItsWindows) {
    auto* editor = new CRichTextEditor_QLT(IRichTextEditor::FLAGS_NONE);
    ASSERT_TRUE(editor->CreateEx(WS_EX_CONTROLPARENT, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100),
                                 &parent_, 5));
    editor->SetText(IRichTextEditor::FORMAT_ASCII, "abc", CCharRange::rangeAll);
    const HWND window = editor->m_hWnd;
    const HWND control = editor->GetRichQlt()->m_hWnd;
    delete editor;
    platform::testing::PumpUntilIdle(200);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(::IsWindow(control));
}

// ---- plain text in a format

TEST_F(RichTextEditorTest, PlainTextInAFormat) {
    CKvCharFormat2 italic;
    italic.SetEffect(CKvCharFormatBase::EFFECT_ITALIC, CTriStateBOOL(TRUE));
    italic.SetHeight(CTriStateInt(320));

    // The whole text: the text, then the format over all of it.
    IRichTextEditor& whole = EditorWith("old");
    whole.SetASCII("new text", italic, CCharRange::rangeAll);
    EXPECT_EQ(Ascii(whole), "new text");
    CKvCharFormat2 cf;
    whole.GetCharFormat(&cf, CCharRange::rangeAll);
    EXPECT_EQ(StateOf(cf.GetEffect(CKvCharFormatBase::EFFECT_ITALIC)), 1);
    EXPECT_EQ(cf.GetHeight(), CTriStateInt(320));

    // A part: the inserted run carries the format, the text around keeps
    // its own.
    IRichTextEditor& part = EditorWith("Hello world");
    part.SetCharFormat(BoldFormat(TRUE), CCharRange(0, 5));
    part.SetASCII("big", italic, CCharRange(6, -1));
    EXPECT_EQ(Ascii(part), "Hello big");
    part.GetCharFormat(&cf, CCharRange(6, -1));
    EXPECT_EQ(StateOf(cf.GetEffect(CKvCharFormatBase::EFFECT_ITALIC)), 1);
    EXPECT_EQ(cf.GetHeight(), CTriStateInt(320));
    part.GetCharFormat(&cf, CCharRange(0, 5));
    EXPECT_EQ(StateOf(cf.GetEffect(CKvCharFormatBase::EFFECT_BOLD)), 1);
    EXPECT_EQ(StateOf(cf.GetEffect(CKvCharFormatBase::EFFECT_ITALIC)), 0);
    EXPECT_EQ(cf.GetHeight(), CTriStateInt(220));
}
