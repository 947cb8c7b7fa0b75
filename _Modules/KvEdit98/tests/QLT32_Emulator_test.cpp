// The typed facade: the alignment conversions, the paragraph format over
// mixed paragraphs, the bullet RTF and the bullet methods, the coded
// properties through their enumerations, texts and device contexts lent by
// number, the clipboard and undo messages, scrolling, and copying one
// control's whole state to another.
#include "EditTestSupport.h"

#include "CharFormatEx98.h"
#include "QLT32_Emulator.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Emu = CQLT32_Emulator;
using Align2 = CKvParaFormat2::CTriState_ALIGNMENT2;

// Opens the protected bullet RTF to the tests.
struct BulletProbe : CQLT32_Emulator {
    using CQLT32_Emulator::GetBulletRTF;
};

Align2 Undefined() { return {}; }

// The caret at the start of a paragraph.
void CaretIn(Emu& ctl, LONG paragraph) {
    ctl.SetSelect(0);
    ctl.SetCurPar(paragraph);
    ctl.SetCurChar(0);
    ctl.SetSelLength(0);
}

void SelectAll(Emu& ctl) {
    ctl.SetSelect(0);
    ctl.SetSelStart(0);
    ctl.SetSelLength(ctl.TextLength());
}

}  // namespace

TEST(QLT32EmulatorAlignment, ControlAlignmentsConvertToTheParagraphFormat) {
    const struct {
        short control;
        bool defined;
        int format;
    } cases[] = {
        {0, true, CKvParaFormat2::ALIGNMENT2_LEFT},     {1, true, CKvParaFormat2::ALIGNMENT2_RIGHT},
        {2, true, CKvParaFormat2::ALIGNMENT2_CENTER},   {3, true, CKvParaFormat2::ALIGNMENT2_JUSTIFY},
        {-32000, false, CKvParaFormat2::ALIGNMENT2_LEFT}, {4, true, CKvParaFormat2::ALIGNMENT2_LEFT},
        {-1, true, CKvParaFormat2::ALIGNMENT2_LEFT},    {32767, true, CKvParaFormat2::ALIGNMENT2_LEFT},
        {-32001, true, CKvParaFormat2::ALIGNMENT2_LEFT},
    };
    for (const auto& c : cases) {
        const Align2 format = Emu::AlignmentToParaFormat(c.control);
        EXPECT_EQ(format.IsDefined(), c.defined) << c.control;
        EXPECT_EQ(format.GetValue(), c.format) << c.control;
    }
}

TEST(QLT32EmulatorAlignment, ParagraphFormatAlignmentsConvertToTheControl) {
    const struct {
        Align2 format;
        short control;
    } cases[] = {
        {Undefined(), -32000},
        {CKvParaFormat2::ALIGNMENT2_LEFT, 0},
        {CKvParaFormat2::ALIGNMENT2_RIGHT, 1},
        {CKvParaFormat2::ALIGNMENT2_CENTER, 2},
        {CKvParaFormat2::ALIGNMENT2_JUSTIFY, 3},
        {static_cast<CKvParaFormat2::ALIGNMENT2>(0), 0},
        {static_cast<CKvParaFormat2::ALIGNMENT2>(5), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Emu::AlignmentFromParaFormat(c.format), c.control)
            << c.format.IsDefined() << " " << c.format.GetValue();
}

TEST(QLT32EmulatorBullet, TheBulletRtfHoldsTheTypefaceInTheSymbolSetAndTheCharacterAsAByte) {
    EXPECT_EQ(BulletProbe::GetBulletRTF("Wingdings", 159),
              CString("{\\rtf1\\ansi\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fcharset2 Wingdings;}}\\f0 \x9F"
                      "\\fs8\\tab}"));
    EXPECT_EQ(BulletProbe::GetBulletRTF("Symbol", 'o'),
              CString("{\\rtf1\\ansi\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fcharset2 Symbol;}}\\f0 o\\fs8\\tab}"));
}

TEST_F(EmulatorTest, MixedParagraphsReadAsAnUndefinedAlignmentThatLeavesEachAsItWas) {
    Emu& ctl = Control(0);
    ctl.SetText("one\r\ntwo");
    ASSERT_EQ(ctl.numParagraphs(), 2);
    CaretIn(ctl, 0);
    ctl.SetAlignment(Emu::QLT_PARAGRAPH_RIGHT);
    CaretIn(ctl, 1);
    ctl.SetAlignment(Emu::QLT_PARAGRAPH_CENTER);

    SelectAll(ctl);
    EXPECT_EQ(ctl.GetAlignment(), Emu::QLT_PARAGRAPH_MIXED);
    CKvParaFormat2 format;
    format.SetAlignment2(CKvParaFormat2::ALIGNMENT2_JUSTIFY);
    ctl.GetParaFormat(&format);
    EXPECT_FALSE(format.GetAlignment2().IsDefined());
    ctl.SetParaFormat(format);

    CaretIn(ctl, 0);
    EXPECT_EQ(ctl.GetAlignment(), Emu::QLT_PARAGRAPH_RIGHT);
    CaretIn(ctl, 1);
    EXPECT_EQ(ctl.GetAlignment(), Emu::QLT_PARAGRAPH_CENTER);
}

TEST_F(EmulatorTest, EachParagraphFormatAlignmentReachesTheControlAndReadsBack) {
    Emu& ctl = Control(0);
    ctl.SetText("one\r\ntwo");
    const struct {
        CKvParaFormat2::ALIGNMENT2 format;
        Emu::QLT_PARAGRAPH control;
    } cases[] = {
        {CKvParaFormat2::ALIGNMENT2_RIGHT, Emu::QLT_PARAGRAPH_RIGHT},
        {CKvParaFormat2::ALIGNMENT2_CENTER, Emu::QLT_PARAGRAPH_CENTER},
        {CKvParaFormat2::ALIGNMENT2_JUSTIFY, Emu::QLT_PARAGRAPH_JUSTIFY},
        {CKvParaFormat2::ALIGNMENT2_LEFT, Emu::QLT_PARAGRAPH_LEFT},
    };
    for (const auto& c : cases) {
        SelectAll(ctl);
        CKvParaFormat2 format;
        format.SetAlignment2(c.format);
        ctl.SetParaFormat(format);
        EXPECT_EQ(ctl.GetAlignment(), c.control) << c.format;
        CKvParaFormat2 read;
        ctl.GetParaFormat(&read);
        ASSERT_TRUE(read.GetAlignment2().IsDefined()) << c.format;
        EXPECT_EQ(read.GetAlignment2().GetValue(), c.format);
    }
}

TEST_F(EmulatorTest, TheCodedPropertiesReadBackThroughTheirEnumerations) {
    Emu& ctl = Control(0);
    const struct {
        const char* name;
        std::function<void(short)> set;
        std::function<short()> get;
        std::vector<short> values;
    } properties[] = {
        {"WriteProtect", [&](short v) { ctl.SetWriteProtect(static_cast<Emu::QLT_PROTECT>(v)); },
         [&] { return static_cast<short>(ctl.GetWriteProtect()); },
         {Emu::QLT_PROTECT_READONLY, Emu::QLT_PROTECT_INTERNAL, Emu::QLT_PROTECT_ALL, Emu::QLT_PROTECT_NONE}},
        {"ScrollBarH", [&](short v) { ctl.SetScrollBarH(static_cast<Emu::QLT_SCROLLBAR>(v)); },
         [&] { return static_cast<short>(ctl.GetScrollBarH()); },
         {Emu::QLT_SCROLLBAR_VISIBLE, Emu::QLT_SCROLLBAR_INVISIBLE, Emu::QLT_SCROLLBAR_AUTOMATIC}},
        {"ScrollBarV", [&](short v) { ctl.SetScrollBarV(static_cast<Emu::QLT_SCROLLBAR>(v)); },
         [&] { return static_cast<short>(ctl.GetScrollBarV()); },
         {Emu::QLT_SCROLLBAR_VISIBLE, Emu::QLT_SCROLLBAR_INVISIBLE, Emu::QLT_SCROLLBAR_AUTOMATIC}},
        {"TextEditMode", [&](short v) { ctl.SetTextEditMode(static_cast<Emu::QLT_SF_EDIT_MODE>(v)); },
         [&] { return static_cast<short>(ctl.GetTextEditMode()); },
         {Emu::QLT_SF_EDIT_MODE_SIZELIMIT, Emu::QLT_SF_EDIT_MODE_FIXED, Emu::QLT_SF_EDIT_MODE_NORMAL}},
        {"FormatFlag", [&](short v) { ctl.SetFormatFlag(static_cast<Emu::AFX_FORMATFLAG>(v)); },
         [&] { return static_cast<short>(ctl.GetFormatFlag()); },
         {Emu::AFX_FORMATFLAG_REFERENCEMETRICS, Emu::AFX_FORMATFLAG_NONE}},
        {"LimitFontColors", [&](short v) { ctl.SetLimitFontColors(v); },
         [&] { return static_cast<short>(ctl.GetLimitFontColors()); }, {TRUE, FALSE}},
    };
    for (const auto& p : properties)
        for (short value : p.values) {
            p.set(value);
            EXPECT_EQ(p.get(), value) << p.name;
        }
}

TEST_F(EmulatorTest, TextsRecordsAndDeviceContextsReachTheControlByNumber) {
    Emu& ctl = Control(0);
    ctl.SetSelFText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 lent \\b text\\b0}");
    EXPECT_EQ(ctl.GetText(), "lent text");

    SelectAll(ctl);
    tagDatCharFormatEx format{};
    format.cbSize = 60;
    format.dwMask = CCharFormatEx98::MASK_BOLD | CCharFormatEx98::MASK_FACE;
    ctl.GetFontCharFormat(&format);
    EXPECT_STRCASEEQ(format.szFaceName, "Arial");
    EXPECT_NE(format.dwUndefinedEffects & CCharFormatEx98::MASK_BOLD, 0u) << "bold is mixed";

    tagDatCharFormatEx bold{};
    bold.cbSize = 60;
    bold.dwMask = CCharFormatEx98::MASK_BOLD;
    bold.dwEffects = CCharFormatEx98::MASK_BOLD;
    ctl.SetFontCharFormat(&bold);
    tagDatCharFormatEx read{};
    read.cbSize = 60;
    read.dwMask = CCharFormatEx98::MASK_BOLD;
    ctl.GetFontCharFormat(&read);
    EXPECT_EQ(read.dwUndefinedEffects & CCharFormatEx98::MASK_BOLD, 0u);
    EXPECT_NE(read.dwEffects & CCharFormatEx98::MASK_BOLD, 0u);

    tagDatCharFormatEx dominant{};
    dominant.cbSize = 60;
    dominant.dwMask = CCharFormatEx98::MASK_ALL;
    ctl.GetDominantCharFormat(&dominant);
    EXPECT_STRCASEEQ(dominant.szFaceName, "Arial");

    const HDC dc = ::CreateCompatibleDC(nullptr);
    ctl.SetFormatDC(dc);
    EXPECT_EQ(ctl.GetFormatDC(), dc);
    ctl.SetFormatDC(nullptr);
    ::DeleteDC(dc);
}

TEST_F(EmulatorTest, TheBulletMethodsBulletReplaceAndRemove) {
    Emu& ctl = Control(0);
    ctl.SetText("item");
    CaretIn(ctl, 0);
    ASSERT_FALSE(ctl.IsBullet());
    ctl.BulletSelectedParagraph("Wingdings", 159, TRUE);
    EXPECT_TRUE(ctl.IsBullet());
    ctl.ReplaceSelectedParagraphBullet("Symbol", 0xB7, TRUE);
    EXPECT_TRUE(ctl.IsBullet());
    ctl.RemoveParagraphBullet();
    EXPECT_FALSE(ctl.IsBullet());
    EXPECT_EQ(ctl.GetText(), "item");
}

TEST_F(EmulatorTest, ClipboardAndUndoGoToTheControlAsMessages) {
    Emu& from = Control(0);
    Emu& to = Control(1);
    from.SetText("copied");
    SelectAll(from);
    from.EditCopy();
    to.EditPaste();
    EXPECT_EQ(to.GetText(), "copied");

    SelectAll(from);
    from.EditCut();
    EXPECT_EQ(from.GetText(), "");
    ASSERT_GT(from.GetUnDoAction(), 0);
    from.EditUndo();
    EXPECT_EQ(from.GetText(), "copied");
}

TEST_F(EmulatorTest, ScrollingToZeroBothWaysShowsTheTopLeftCorner) {
    Emu& ctl = Control(0);
    ctl.SetDocWidth(20000);
    CString text;
    for (int i = 0; i < 60; ++i) text += "a line of text that is long enough to need a wide document\r\n";
    ctl.SetText(text);
    ctl.SetScrollVert(600);
    ctl.SetScrollHorz(600);
    ASSERT_GT(ctl.GetScrollVert(), 0);
    ASSERT_GT(ctl.GetScrollHorz(), 0);
    ctl.SetScrollVert(0);
    ctl.SetScrollHorz(0);
    EXPECT_EQ(ctl.GetScrollVert(), 0);
    EXPECT_EQ(ctl.GetScrollHorz(), 0);
}

TEST_F(EmulatorTest, CopyToGivesTheTargetTheWholeStateAndLeavesTheSourcesFormatSelector) {
    Emu& source = Control(0);
    Emu& target = Control(1);
    source.SetSelFText("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\fs28 first \\b bold\\b0\\par\\qc second}");
    source.SetEditingScale(3, 2);
    source.SetBackColor(RGB(10, 20, 30));
    source.SetScrollBarV(Emu::QLT_SCROLLBAR_VISIBLE);
    source.SetScrollBarH(Emu::QLT_SCROLLBAR_INVISIBLE);
    source.SetFormatFlag(Emu::AFX_FORMATFLAG_REFERENCEMETRICS);
    source.SetDocWidth(7777);
    const HDC dc = ::CreateCompatibleDC(nullptr);
    source.SetFormatDC(dc);
    source.SetSelFType(77);
    target.SetSelFType(73);
    target.SetText("to be replaced");

    source.CopyTo(&target);

    // The selector is part of the saved state, so the target takes the
    // source's.
    EXPECT_EQ(source.GetSelFType(), 77);
    EXPECT_EQ(target.GetSelFType(), 77);
    EXPECT_EQ(target.GetText(), source.GetText());
    EXPECT_EQ(target.GetSelAllFText(Emu::kSelFTypeComplete), source.GetSelAllFText(Emu::kSelFTypeComplete));
    EXPECT_EQ(target.numParagraphs(), 2);
    CaretIn(target, 1);
    EXPECT_EQ(target.GetAlignment(), Emu::QLT_PARAGRAPH_CENTER);
    short numerator = 0, denominator = 0;
    target.GetEditingScale(&numerator, &denominator);
    EXPECT_EQ(numerator, 3);
    EXPECT_EQ(denominator, 2);
    EXPECT_EQ(target.GetBackColor(), RGB(10, 20, 30));
    EXPECT_EQ(target.GetScrollBarV(), Emu::QLT_SCROLLBAR_VISIBLE);
    EXPECT_EQ(target.GetScrollBarH(), Emu::QLT_SCROLLBAR_INVISIBLE);
    EXPECT_EQ(target.GetFormatFlag(), Emu::AFX_FORMATFLAG_REFERENCEMETRICS);
    EXPECT_EQ(target.GetFormatDC(), dc);
    EXPECT_EQ(target.GetDocWidth(), 7777) << "from the saved state";
    source.SetFormatDC(nullptr);
    target.SetFormatDC(nullptr);
    ::DeleteDC(dc);
}
