// The character-format, picture, device and switch numbers of the
// numbered-property engine, probed at the engine level: ctx.SetProperty(n, v)
// and ctx.GetProperty(n, &slot) with the values the dispatch handlers pass
// (16-bit values sign-extended, pointers whole).
#include "formats/ExtObj.h"
#include "formats/ObjParams.h"
#include "layout/TextOut.h"
#include "layout/Units.h"
#include "model/CharFormat.h"
#include "model/Notify.h"
#include "tests/RtfTestSupport.h"

#include <ocidl.h>
#include <olectl.h>
#include <platform/resource_table.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// In "hello world" the word "world" covers characters 6 to 10, so the tests select 6 to 11 with an
// end that is not included, probe 7 as inside and 2 as outside, and use the second paragraph to
// see whether a change reached the whole document.
constexpr const char kPropFormatRtf[] =
    "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\\f0\\fs20 hello world\\par second}";

// A control whose background picture the test gives.
class PictureControl : public CQLT32Ctrl {
public:
    IDispatch* GetBackPictureDispatch() override { return backPicture; }
    // Gives the pointer away once and forgets it, adding no reference: the reference held for
    // extPicture passes to the caller, who has to release it.
    IDispatch* TakeExtObjPicture() override {
        IDispatch* taken = extPicture;
        extPicture = nullptr;
        return taken;
    }
    IDispatch* backPicture = nullptr;
    IDispatch* extPicture = nullptr;
};

// A bitmap picture of w x h pixels, with a palette when asked.
IPictureDisp* MakeBitmapPicture(int w, int h, HPALETTE palette = nullptr) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = bitmap;
    desc.bmp.hpal = palette;
    IPictureDisp* picture = nullptr;
    // TRUE hands the bitmap to the picture, which deletes it with its last release, so the tests
    // free just the picture.
    EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, reinterpret_cast<void**>(&picture)), S_OK);
    return picture;
}

std::string Narrow(BSTR text) {
    std::string out;
    for (UINT i = 0; text && i < SysStringLen(text); ++i) out += static_cast<char>(text[i]);
    return out;
}

// Reaches the engine through ctx_->SetProperty and GetProperty, without the dispatch layer, so a
// test passes the raw number and value and then looks in three places: the control data, the font
// or run of a character, and the value read back under the same number.
class PropFormatTest : public RtfLaidOutTest {
protected:
    void SetUp() override {
        RtfLaidOutTest::SetUp();
        FreeNotifyRecord(doc_->lastNotified);  // the one the engine made at construction
        doc_->lastNotified = AllocNotifyRecord();
        data_ = control_->GetControlData();
    }
    void TearDown() override {
        FreeNotifyRecord(doc_->lastNotified);
        doc_->lastNotified = nullptr;
        RtfLaidOutTest::TearDown();
    }
    int32_t Set(int32_t number, LPARAM value) { return ctx_->SetProperty(number, value); }
    // The engine writes through the address of slot, so the reader has to match the width of the
    // property: a 32-bit value written here would run past the two bytes.
    int16_t Get16(int32_t number) {
        int16_t slot = 0;
        EXPECT_EQ(ctx_->GetProperty(number, reinterpret_cast<LPARAM>(&slot)), 0) << number;
        return slot;
    }
    int32_t Get32(int32_t number) {
        int32_t slot = 0;
        EXPECT_EQ(ctx_->GetProperty(number, reinterpret_cast<LPARAM>(&slot)), 0) << number;
        return slot;
    }
    // The string the engine puts into slot belongs to the caller, so it is copied and then freed.
    std::string GetText(int32_t number) {
        BSTR slot = nullptr;
        EXPECT_EQ(ctx_->GetProperty(number, reinterpret_cast<LPARAM>(&slot)), 0) << number;
        std::string text = Narrow(slot);
        SysFreeString(slot);
        return text;
    }
    void SelectWorld() { Select(0, 6, 0, 11); }

    CONTROLDATA* data_ = nullptr;
};

// ---- the character-format setters (engine numbers)

TEST_F(PropFormatTest, FormatSettersRecordTheValueAndFormatTheSelection) {
    // Pointers to members let one loop check a different pair of fields per row. The stored value
    // and the font value often differ: bold -1 becomes 1, an underline of 1 becomes 1024, subSup 7
    // becomes the even 6 and -7 becomes -6, a size of 240 is kept as -240, a width of 12 as 12 *
    // -20 = -240, and family 2 is shifted to 2 * 16 = 32. Sizes, widths and families are turned
    // back on reading.
    struct Case {
        int32_t number;
        int32_t value;
        int32_t CONTROLDATA::*stored;
        int32_t wantStored;
        int32_t FONTREC::*field;
        int32_t wantField;
        int32_t readBack;  // the engine's GET of the same number
    } cases[] = {
        {37, -1, &CONTROLDATA::fontBold, -1, &FONTREC::bold, 1, -1},
        {40, 1, &CONTROLDATA::fontItalic, -1, &FONTREC::italic, 1, -1},
        {43, -1, &CONTROLDATA::fontStrike, -1, &FONTREC::strike, 1, -1},
        {41, -1, &CONTROLDATA::fontAllCaps, 1, &FONTREC::allCaps, 1, -1},
        {42, 1, &CONTROLDATA::fontUnder, -1, &FONTREC::underline, 1024, 1024},
        {42, -5, &CONTROLDATA::fontUnder, -5, &FONTREC::underline, 0, 0},
        {42, 0x905, &CONTROLDATA::fontUnder, 0x905, &FONTREC::underline, 0x905, 0x905},
        {44, 0x1005, &CONTROLDATA::fontShadow, 0x0005, &FONTREC::shadow, 0x1005, 0x1005},
        {71, 7, &CONTROLDATA::fontSubSup, 6, &FONTREC::subSup, 6, 6},
        {71, -7, &CONTROLDATA::fontSubSup, -6, &FONTREC::subSup, -6, -6},
        {71, 500, &CONTROLDATA::fontSubSup, 500, &FONTREC::subSup, 500, 500},
        {35, 240, &CONTROLDATA::fontSize, -240, &FONTREC::height, -240, 240},
        {35, -300, &CONTROLDATA::fontSize, -300, &FONTREC::height, -300, 300},
        {36, 12, &CONTROLDATA::fontWidth, -240, &FONTREC::width, -240, 12},
        {33, 2, &CONTROLDATA::fontFamily, 2, &FONTREC::pitchFamily, 32, 2},
    };
    for (const Case& c : cases) {
        BuildLaidOut(kPropFormatRtf);
        SelectWorld();
        const int32_t outside = FontAt(0, 2).*c.field;
        EXPECT_EQ(Set(c.number, c.value), 0) << c.number << " " << c.value;
        EXPECT_EQ(data_->*c.stored, c.wantStored) << c.number << " " << c.value;
        EXPECT_EQ(FontAt(0, 7).*c.field, c.wantField) << c.number << " " << c.value;
        EXPECT_EQ(FontAt(0, 2).*c.field, outside) << "outside the selection " << c.number;
        EXPECT_EQ(Get16(c.number), static_cast<int16_t>(c.readBack)) << c.number << " " << c.value;
        // Bit 4 of the pending-change mask: the font index is reported again.
        EXPECT_EQ(doc_->lastNotified[kNotifyForced] & 4, 4) << c.number;
        doc_->lastNotified[kNotifyForced] = 0;
        FreeText(doc_);
    }
}

TEST_F(PropFormatTest, WithoutSelectionOnlyThePendingFormatChanges) {
    BuildLaidOut(kPropFormatRtf);
    // Start and end are equal, so there is no text to format: the values go to doc_->pending and
    // the character keeps its font index.
    Select(0, 7, 0, 7);
    const int32_t before = FontIndexAt(0, 7);
    EXPECT_EQ(Set(113, -3), 0);
    // The control data keeps the -3 as given, while the pending format gets the default character
    // set in its place.
    EXPECT_EQ(data_->fontCharSet, -3);
    EXPECT_EQ(doc_->pending.charset, DEFAULT_CHARSET);  // negative: 1
    EXPECT_EQ(Set(37, 1), 0);
    EXPECT_EQ(doc_->pending.bold, 1);
    EXPECT_EQ(Get16(37), -1);
    EXPECT_EQ(FontIndexAt(0, 7), before);
}

TEST_F(PropFormatTest, FontNameIsCutTo31CharactersAndReadBack) {
    BuildLaidOut(kPropFormatRtf);
    SelectWorld();
    EXPECT_EQ(Set(34, reinterpret_cast<LPARAM>("Times New Roman")), 0);
    EXPECT_STREQ(FontAt(0, 7).face, "Times New Roman");
    EXPECT_STREQ(data_->fontName, "Times New Roman");
    EXPECT_EQ(GetText(34), "Times New Roman");
    const std::string longFace(40, 'F');
    EXPECT_EQ(Set(34, reinterpret_cast<LPARAM>(longFace.c_str())), 0);
    EXPECT_EQ(std::string(FontAt(0, 7).face), longFace.substr(0, 31));
    EXPECT_EQ(Set(34, 0), 0);  // no name: nothing given, nothing changes
    EXPECT_EQ(std::string(FontAt(0, 7).face), longFace.substr(0, 31));
}

TEST_F(PropFormatTest, RefusedValuesChangeNothing) {
    BuildLaidOut(kPropFormatRtf);
    SelectWorld();
    const int32_t before = FontIndexAt(0, 7);
    // 500 is accepted in the setters' table above; one more in either direction is refused, as is
    // the marker for a value not given, and the stored 0 stays.
    for (int32_t v : {501, -501, kNotGiven}) {
        EXPECT_EQ(Set(71, v), 1) << v;
        EXPECT_EQ(data_->fontSubSup, 0) << v;
    }
    EXPECT_EQ(Set(48, 1), 1);
    EXPECT_EQ(FontIndexAt(0, 7), before);
    EXPECT_EQ(doc_->lastNotified[kNotifyForced], 0);
}

TEST_F(PropFormatTest, TheBusyDocumentRefusesTheBusyNumbers) {
    BuildLaidOut(kPropFormatRtf);
    SelectWorld();
    const int32_t before = FontIndexAt(0, 7);
    // Set by hand to stand for a read or write under way. While it is set, the numbers below
    // refuse with 1 and leave the fonts and the control data alone.
    doc_->streamBusy = 1;
    for (int32_t n : {28, 33, 35, 36, 37, 40, 41, 42, 43, 44, 47, 48, 71, 72, 113, 143})
        EXPECT_EQ(Set(n, 0), 1) << n;
    EXPECT_EQ(Set(34, reinterpret_cast<LPARAM>("Symbol")), 1);
    tagDatCharFormatEx rec{};
    EXPECT_EQ(Set(38, reinterpret_cast<LPARAM>(&rec)), 1);
    EXPECT_EQ(Set(107, reinterpret_cast<LPARAM>("qltpic:x.bmp")), 1);
    BSTR text = nullptr;
    EXPECT_EQ(ctx_->GetProperty(107, reinterpret_cast<LPARAM>(&text)), 1);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(FontIndexAt(0, 7), before);
    EXPECT_EQ(data_->fontBold, 0);
    // The switches are not busy numbers.
    EXPECT_EQ(Set(148, 1), 0);
    EXPECT_EQ(Set(130, 50), 0);
    doc_->streamBusy = 0;
}

TEST_F(PropFormatTest, MixedSelectionReadsNotGiven) {
    // "plain " is characters 0 to 5 and "bold" 6 to 9; \fs28 is in half points, so 14 points or
    // 280 twips.
    BuildLaidOut("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 plain {\\b\\fs28 bold}}");
    Select(0, 0, 0, 10);
    RefreshSelectionFormat(doc_, nullptr);
    // -4096 is the 16-bit 0xF000.
    for (int32_t n : {35, 37}) EXPECT_EQ(static_cast<uint16_t>(Get16(n)), 0xF000u) << n;
    // Italic is the same in both runs, so it still reads as a value; a property is marked as mixed
    // by itself, not the selection as a whole.
    EXPECT_EQ(Get16(40), 0);
    EXPECT_EQ(Get16(47), static_cast<int16_t>(kNotGiven));
    // A single run: its values, and no index marker.
    Select(0, 6, 0, 10);
    RefreshSelectionFormat(doc_, nullptr);
    EXPECT_EQ(Get16(37), -1);
    EXPECT_EQ(Get16(35), 280);
    EXPECT_EQ(Get16(47), FontIndexAt(0, 7));
}

TEST_F(PropFormatTest, FontHiddenAppliesTheHiddenLevel) {
    BuildLaidOut(kPropFormatRtf);
    SelectWorld();
    EXPECT_EQ(Set(143, -1), 0);
    EXPECT_EQ(data_->hiddenFont, -1);
    EXPECT_EQ(Set(144, -1), 0);  // shown already: no change
    EXPECT_EQ(Get16(144), 1);
    Select(0, 7, 0, 7);
    doc_->cachedFontIndex = FontIndexAt(0, 7);
    EXPECT_EQ(FontAt(0, 7).hidden, 32000);
    EXPECT_EQ(Get16(143), -1);
    // Written straight into the control data and not through number 144, so the text is not folded
    // and just the answer changes.
    data_->showHidden = 0;
    EXPECT_EQ(Get16(143), 0);  // folded text reads as not hidden
}

TEST_F(PropFormatTest, ShowHiddenRecordsTheChangeAndKeepsTheModifiedFlag) {
    BuildLaidOut(kPropFormatRtf);
    control_->SetModifiedFlag(FALSE);
    const uint8_t depth = doc_->savedDepth;
    EXPECT_EQ(Set(144, 0), 0);
    EXPECT_EQ(data_->showHidden, 0);
    // A change that takes effect adds one step, yet the document does not count as modified;
    // setting the same value again adds no step.
    EXPECT_EQ(doc_->savedDepth, depth + 1);
    EXPECT_FALSE(control_->IsModified());
    EXPECT_EQ(Set(144, 0), 0);  // unchanged: nothing recorded
    EXPECT_EQ(doc_->savedDepth, depth + 1);
    EXPECT_EQ(Get16(145), 0);   // nothing hidden at the caret or in the selection
    EXPECT_EQ(Set(144, 1), 0);
    EXPECT_EQ(Get16(144), 1);
    EXPECT_EQ(Get16(145), 0);   // hidden text shown
}

TEST_F(PropFormatTest, HiddenTextFoldsAndComesBackThroughTheNumbers) {
    BuildLaidOut(kPropFormatRtf);
    // Characters 2 to 4 are "llo"; once folded, these three are replaced by one object character,
    // so the line shrinks from 11 characters to 9 and the positions used while it is folded count
    // in the shorter text.
    Select(0, 2, 0, 5);
    EXPECT_EQ(Set(143, 1), 0);
    EXPECT_EQ(Text(0), "hello world");  // shown: the text stays
    EXPECT_EQ(Set(144, 0), 0);
    EXPECT_EQ(Text(0), std::string("he") + static_cast<char>(kChObject) + " world");
    // The caret on the block: IsHidden; with hidden text shown never.
    ctx_->SetCursor(0, 2, 0, 1, 0);
    EXPECT_EQ(Get16(145), -1);
    ctx_->SetCursor(0, 5, 0, 1, 0);
    EXPECT_EQ(Get16(145), 0);
    Select(0, 0, 0, 6);
    EXPECT_EQ(Get16(145), -1);  // the selection holds the block
    EXPECT_EQ(Set(144, 1), 0);
    EXPECT_EQ(Text(0), "hello world");
    EXPECT_EQ(Get16(145), 0);
}

// ---- the colour, the index and the table

TEST_F(PropFormatTest, FontColorWithAndWithoutTheColourLimit) {
    BuildLaidOut(kPropFormatRtf);
    SelectWorld();
    const COLORREF wanted = RGB(250, 10, 10);
    EXPECT_EQ(Set(28, static_cast<LPARAM>(wanted)), 0);
    EXPECT_EQ(RunValueAt(&ParAt(doc_, 0)->colourRuns, 7), static_cast<int32_t>(wanted));
    EXPECT_EQ(Get32(28), static_cast<int32_t>(wanted));

    EXPECT_EQ(Set(148, 1), 0);
    EXPECT_EQ(Get16(148), 1);
    EXPECT_EQ(Set(28, static_cast<LPARAM>(wanted)), 0);
    const int32_t index = ColorRefToIndex(wanted);
    // With the limit on, 0xFF in the top byte marks the value as an index into the colour table,
    // and the low bytes hold the index. Code that reads a run has to tell the two forms apart by
    // that byte.
    EXPECT_EQ(static_cast<uint32_t>(doc_->newColour), 0xFF000000u | static_cast<uint32_t>(index));
    EXPECT_EQ(static_cast<uint32_t>(RunValueAt(&ParAt(doc_, 0)->colourRuns, 7)), 0xFF000000u | static_cast<uint32_t>(index));
    EXPECT_EQ(RunValueAt(&ParAt(doc_, 0)->colourRuns, 2), 0);
    // Read back as the RGB of the table colour.
    EXPECT_EQ(Get32(28), static_cast<int32_t>(kFixedColourTable[index] & 0xFFFFFF));
    // The not-given marker must come through as it is, without a look-up in the colour table.
    doc_->newColour = kNotGiven;
    EXPECT_EQ(Get32(28), kNotGiven);

    // Select-all mode colours the whole document without a selection.
    EXPECT_EQ(Set(148, 0), 0);
    // There is no selection here; unifontMode widens the change to both paragraphs, checked at the
    // first character and inside "second".
    Select(0, 1, 0, 1);
    doc_->unifontMode = 1;
    EXPECT_EQ(Set(28, static_cast<LPARAM>(RGB(0, 0, 200))), 0);
    doc_->unifontMode = 0;
    EXPECT_EQ(RunValueAt(&ParAt(doc_, 0)->colourRuns, 0), static_cast<int32_t>(RGB(0, 0, 200)));
    EXPECT_EQ(RunValueAt(&ParAt(doc_, 1)->colourRuns, 3), static_cast<int32_t>(RGB(0, 0, 200)));
}

TEST_F(PropFormatTest, FontIndexIsClampedAndBecomesCurrent) {
    BuildLaidOut(kPropFormatRtf);
    const int32_t count = g_fontTable.count;
    ASSERT_GE(count, 2);
    SelectWorld();
    // Out-of-range indexes are not refused but pulled to the nearest end: 999 to count - 1, and -5
    // to 0.
    EXPECT_EQ(Set(47, 999), 0);
    EXPECT_EQ(doc_->cachedFontIndex, count - 1);
    EXPECT_EQ(FontIndexAt(0, 7), count - 1);
    EXPECT_EQ(Set(47, -5), 0);
    EXPECT_EQ(FontIndexAt(0, 7), 0);
    Select(0, 0, 0, 0);
    EXPECT_EQ(Get16(47), 0);
    EXPECT_EQ(Get16(48), g_fontTable.count);
    // Writing 0 to 48 is accepted, where 1 is refused in an earlier test; the table may lose
    // records by it but must not gain them.
    EXPECT_EQ(Set(48, 0), 0);
    EXPECT_LE(Get16(48), count);
}

// ---- the 128-byte record

TEST_F(PropFormatTest, TheRecordTakesOneOfThreeWays) {
    // The plain way: bold over the selection.
    BuildLaidOut(kPropFormatRtf);
    SelectWorld();
    tagDatCharFormatEx rec{};
    rec.cbSize = kCharFormatPartSize;
    // dwMask says which fields count and dwEffects gives their values, so the bit is put in both
    // to switch bold on.
    rec.dwMask = kCharFormatBold;
    rec.dwEffects = kCharFormatBold;
    EXPECT_EQ(Set(38, reinterpret_cast<LPARAM>(&rec)), 0);
    EXPECT_EQ(FontAt(0, 7).bold, 1);
    EXPECT_EQ(FontAt(0, 2).bold, 0);
    EXPECT_EQ(doc_->lastNotified[kNotifyForced] & 4, 4);
    tagDatCharFormatEx read{};
    read.dwMask = kCharFormatBold;
    EXPECT_EQ(ctx_->GetProperty(38, reinterpret_cast<LPARAM>(&read)), 0);
    EXPECT_EQ(read.dwEffects & kCharFormatBold, kCharFormatBold);
    tagDatCharFormatEx dominant{};
    dominant.dwMask = kCharFormatBold | kCharFormatFace;
    EXPECT_EQ(ctx_->GetProperty(39, reinterpret_cast<LPARAM>(&dominant)), 0);
    // The selected "world" is bold throughout, so an answer of plain shows that 39 goes by text
    // beyond the selection: 5 of the 11 characters in the paragraph are bold, and 5 of the 17 in
    // the document.
    EXPECT_EQ(dominant.dwEffects & kCharFormatBold, 0u);  // most of the text is plain
    EXPECT_STRCASEEQ(dominant.szFaceName, "Arial");
    EXPECT_EQ(Set(38, 0), 1);  // no record
    FreeText(doc_);

    // The symbol repair: a text mostly in a symbol font becomes Arial; the
    // record's own fields are not applied.
    BuildLaidOut("{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}{\\f1 Arial;}}\\f0 abcdefgh{\\f1 xy}}");
    // One character is selected, yet character 2 is checked: the repair works on text outside the
    // selection too. Eight of the ten characters are in Symbol, which makes it the main font.
    Select(0, 0, 0, 1);
    tagDatCharFormatEx repair{};
    repair.dwMask = kCharFormatItalic;
    repair.dwEffects = kCharFormatItalic;
    repair.DominatFontIsNotSymbol = 1;
    EXPECT_EQ(Set(38, reinterpret_cast<LPARAM>(&repair)), 0);
    EXPECT_STRCASEEQ(FontAt(0, 2).face, "Arial");
    // The character set has to change with the face, from 2 for symbols to 0 for ANSI; a leftover
    // 2 would still ask Windows for a symbol font.
    EXPECT_EQ(FontAt(0, 2).charset, 0);
    EXPECT_EQ(FontAt(0, 2).italic, 0);
    FreeText(doc_);

    // The bullet kept: a bulleted paragraph's bullet and tab keep their font.
    BuildLaidOut("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\f1 \\'b7}\\f0\\tab item text}");
    ASSERT_EQ(Text(0), "\xb7\titem text");
    // The bullet is character 0 and the tab character 1, so the text starts at 2; character 4 lies
    // in "item".
    Select(0, 0, 0, Text(0).size());
    tagDatCharFormatEx keep{};
    keep.dwMask = kCharFormatItalic;
    keep.dwEffects = kCharFormatItalic;
    keep.DontChangeSymbolBullet = 1;
    EXPECT_EQ(Set(38, reinterpret_cast<LPARAM>(&keep)), 0);
    EXPECT_EQ(FontAt(0, 0).italic, 0);
    EXPECT_STRCASEEQ(FontAt(0, 0).face, "Symbol");
    EXPECT_EQ(FontAt(0, 4).italic, 1);
    // The selection is put back.
    EXPECT_EQ(doc_->selStart.chr, 0);
    EXPECT_EQ(doc_->selEnd.chr, static_cast<int32_t>(Text(0).size()));
}

// ---- page height, caret and the format device

TEST_F(PropFormatTest, PageHeightAndCaretWidthRanges) {
    BuildLaidOut(kPropFormatRtf);
    struct Case {
        int32_t number, value, result, read;
    } cases[] = {
        {130, 50, 0, 100}, {130, 99, 0, 100}, {130, 100, 0, 100}, {130, 20000, 0, 20000},
        {90, 3, 0, 3},     {90, 101, 1, 3},   {90, -1, 1, 3},     {90, 0, 0, 0},
        {90, 100, 0, 100},
    };
    // The rows run in order on one document. Number 130 raises a low value to 100 and accepts it;
    // number 90 refuses what lies outside 0 to 100, and the refused rows read back the 3 left by
    // the row before them.
    for (const Case& c : cases) {
        EXPECT_EQ(Set(c.number, c.value), c.result) << c.number << " " << c.value;
        if (c.number == 130) EXPECT_EQ(Get32(130), c.read) << c.value;
        else EXPECT_EQ(Get16(90), c.read) << c.value;
    }
}

TEST_F(PropFormatTest, FormatDeviceLowersThePageHeightToWhatThePrinterHolds) {
    BuildLaidOut(kPropFormatRtf);
    HDC printer = CreateDCA(nullptr, "Print to PDF", nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    // The division by 10 is in whole numbers and drops the rest before the factor is applied: 279
    // millimetres give 27 and a limit of 153312. The expected value has to round the same way as
    // the engine.
    const int32_t limit = static_cast<int32_t>((GetDeviceCaps(printer, VERTSIZE) / 10) * 5678.233438485805);
    ASSERT_GT(limit, 100);
    const int32_t savedLimit = g_sharedPrinter.heightLimit;

    doc_->pageHeight = 1000000;
    EXPECT_EQ(Set(127, reinterpret_cast<LPARAM>(printer)), 0);
    EXPECT_EQ(doc_->refDC, printer);
    EXPECT_EQ(doc_->pageHeight, limit);
    EXPECT_EQ(g_sharedPrinter.heightLimit, limit);
    HDC read = nullptr;
    EXPECT_EQ(ctx_->GetProperty(127, reinterpret_cast<LPARAM>(&read)), 0);
    EXPECT_EQ(read, printer);
    EXPECT_EQ(Get16(126), -1);

    // The same device again: the page height stays as the host set it.
    doc_->pageHeight = 1000000;
    EXPECT_EQ(Set(127, reinterpret_cast<LPARAM>(printer)), 0);
    EXPECT_EQ(doc_->pageHeight, 1000000);

    // 0: the control's own memory device context, which limits nothing.
    EXPECT_EQ(Set(127, 0), 0);
    ASSERT_NE(doc_->refDC, nullptr);
    EXPECT_NE(doc_->refDC, printer);
    HDC own = doc_->refDC;
    EXPECT_EQ(Get16(126), 0);
    EXPECT_EQ(doc_->pageHeight, 1000000);
    EXPECT_EQ(Set(127, 0), 0);
    EXPECT_EQ(doc_->refDC, own);  // made once

    // During a scaled rendering the page height is left alone.
    doc_->measureDeviceFlag = 1;
    // The printer replaces the control's own device here, which would lower the height as in the
    // first step; the flag is what holds it back.
    EXPECT_EQ(Set(127, reinterpret_cast<LPARAM>(printer)), 0);
    EXPECT_EQ(doc_->pageHeight, 1000000);
    doc_->measureDeviceFlag = 0;

    // The document must drop the printer and rebuild its fonts before the device is deleted, or it
    // would keep measuring on a handle that is gone.
    doc_->refDC = nullptr;
    RecreateDeviceFonts(doc_);
    DeleteDC(printer);
    g_sharedPrinter.heightLimit = savedLimit;
}

// ---- the background picture and the palette

class PropFormatPictureTest : public PropFormatTest {
protected:
    void SetUp() override {
        PropFormatTest::SetUp();
        ctx_->control = &owner_;  // the same document, seen from a control with a picture
        DestroyControlDocument(&owner_);
        owner_.GetControlData()->doc = doc_;
        owner_.SetRunMode(2);
    }
    void TearDown() override {
        // The picture and the palette belong to the test, which has released them already; the
        // cleared pointers keep the cleanup away from them.
        doc_->backgroundPicture = nullptr;
        doc_->palette = nullptr;
        // Two controls point to the same document. owner_ has to let go before it is destroyed, so
        // that control_ alone disposes of it.
        owner_.GetControlData()->doc = nullptr;
        ctx_->control = control_;
        PropFormatTest::TearDown();
    }
    PictureControl owner_;
};

TEST_F(PropFormatPictureTest, BackPictureTakesTheControlsBitmapAndItsSize) {
    IPictureDisp* picture = MakeBitmapPicture(40, 30);
    ASSERT_NE(picture, nullptr);
    owner_.backPicture = picture;
    // The picture comes from GetBackPictureDispatch and not from the value passed, so 0 both sets
    // it here and, once backPicture is null, takes it away below.
    EXPECT_EQ(Set(22, 0), 0);
    ASSERT_NE(doc_->backgroundPicture, nullptr);
    EXPECT_EQ(doc_->backgroundWidth, PixelsToTwipsX(40));
    EXPECT_EQ(doc_->backgroundHeight, PixelsToTwipsY(30));

    // The position: stored, and in run mode the picture moves there.
    EXPECT_EQ(Set(23, 300), 0);
    EXPECT_EQ(Set(24, 150), 0);
    EXPECT_EQ(Get32(23), 300);
    EXPECT_EQ(Get32(24), 150);
    EXPECT_EQ(doc_->backgroundX, 300);
    EXPECT_EQ(doc_->backgroundY, 150);
    owner_.SetRunMode(1);
    // In design mode the property takes the 900, but the picture stays where it was, at 300.
    EXPECT_EQ(Set(23, 900), 0);
    EXPECT_EQ(Get32(23), 900);
    EXPECT_EQ(doc_->backgroundX, 300);

    // Visible when a corner lies in the client area.
    CONTROLDATA* d = owner_.GetControlData();
    d->clientWidth = 200, d->clientHeight = 100;
    EXPECT_EQ(Get16(66), -1);
    doc_->vScroll = 100000;
    EXPECT_EQ(Get16(66), 0);
    doc_->vScroll = 0;

    // No picture any more: nothing behind the text.
    owner_.backPicture = nullptr;
    EXPECT_EQ(Set(22, 0), 0);
    EXPECT_EQ(doc_->backgroundPicture, nullptr);
    EXPECT_EQ(doc_->backgroundWidth, 0);
    EXPECT_EQ(Get16(66), 0);
    picture->Release();
}

TEST_F(PropFormatPictureTest, PaletteComesFromABitmapPictureWithOne) {
    LOGPALETTE entries{};
    entries.palVersion = 0x300;
    entries.palNumEntries = 1;
    entries.palPalEntry[0] = PALETTEENTRY{10, 20, 30, 0};
    HPALETTE palette = CreatePalette(&entries);
    ASSERT_NE(palette, nullptr);
    IPictureDisp* plain = MakeBitmapPicture(4, 4);
    EXPECT_EQ(Set(146, reinterpret_cast<LPARAM>(plain)), 0);
    EXPECT_EQ(doc_->palette, nullptr);
    IPictureDisp* withPalette = MakeBitmapPicture(4, 4, palette);
    EXPECT_EQ(Set(146, reinterpret_cast<LPARAM>(withPalette)), 0);
    EXPECT_EQ(doc_->palette, palette);
    EXPECT_EQ(Set(146, 0), 0);  // no picture: the palette stays
    EXPECT_EQ(doc_->palette, palette);
    plain->Release();
    withPalette->Release();
    DeleteObject(palette);
}

TEST_F(PropFormatPictureTest, BackStyleSwitchesTransparency) {
    EXPECT_EQ(Get16(72), 1);
    EXPECT_EQ(Set(72, 0), 0);
    // The property and the stored switch run opposite ways: 0 is stored as transparent -1.
    EXPECT_EQ(owner_.GetControlData()->transparent, -1);
    EXPECT_EQ(Get16(72), 0);
    EXPECT_EQ(Set(72, 1), 0);
    EXPECT_EQ(Get16(72), 1);
    EXPECT_EQ(doc_->snapshotRefresh, 1);
}

// ---- switches, the hover cursor and the about text

TEST_F(PropFormatTest, SwitchesAreStoredAndReadBack) {
    struct Case {
        int32_t number, value, result, read;
    } cases[] = {
        {91, 0, 0, 0},    {91, 1, 0, -1},   {116, 64, 0, 64},   {116, 255, 1, 64}, {116, -1, 1, 64},
        {116, 0, 0, 0},   {138, 1, 0, -1},  {138, 0, 0, 0},     {147, 0, 0, 0},    {147, 1, 0, 1},
        {148, 1, 0, 1},   {148, 0, 0, 0},   {149, -1, 0, -1},   {149, 0, 0, 0},
    };
    // As in the range table above, a refused row reads what an earlier row left: 116 keeps 64
    // after 255 and -1. The form read back differs between switches: for 1 the numbers 91 and 138
    // answer -1, while 147 and 148 answer 1.
    for (const Case& c : cases) {
        EXPECT_EQ(Set(c.number, c.value), c.result) << c.number << " " << c.value;
        EXPECT_EQ(Get16(c.number), c.read) << c.number << " " << c.value;
    }
    EXPECT_EQ(Set(124, 0x7), 0);
    EXPECT_EQ(data_->changeEventMask, 0x7);
    EXPECT_EQ(doc_->lastNotified[kNotifyForced], -1);
    EXPECT_EQ(Set(125, 1), 0);
    EXPECT_EQ(data_->dropFileMode, 1);
}

TEST_F(PropFormatTest, HoverCursorFollowsThePointerValue) {
    // Design mode: the value only.
    control_->SetRunMode(1);
    EXPECT_EQ(Set(106, 3), 0);
    EXPECT_EQ(Get16(106), 3);
    EXPECT_EQ(control_->m_hoverCursor, nullptr);
    control_->SetRunMode(2);
    EXPECT_EQ(Set(106, 3), 0);
    // LoadCursorA returns the same shared handle for a system cursor each time, so handles can be
    // compared.
    EXPECT_EQ(control_->m_hoverCursor, LoadCursorA(nullptr, IDC_IBEAM));
    EXPECT_EQ(Set(106, 11), 0);
    EXPECT_EQ(control_->m_hoverCursor, LoadCursorA(nullptr, IDC_WAIT));
    // A module cursor that is missing: no hover cursor.
    EXPECT_EQ(Set(106, 13), 0);
    EXPECT_EQ(Get16(106), 13);
    EXPECT_EQ(control_->m_hoverCursor, nullptr);
    EXPECT_EQ(Set(106, -4), 0);
    EXPECT_EQ(Get16(106), 0);
    EXPECT_EQ(control_->m_hoverCursor, nullptr);
}

// The bytes of a 32 x 32 cursor resource (hot spot, then a 32-bit DIB of
// doubled height with its AND mask) and of the group that names it.
std::vector<unsigned char> CursorResourceBytes() {
    std::vector<unsigned char> b;
    auto put16 = [&](uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    put16(1), put16(1);  // hot spot
    put32(40), put32(32), put32(64), put16(1), put16(32), put32(0), put32(0), put32(0), put32(0), put32(0),
        put32(0);
    // 32 * 32 pixels of four bytes are 4096 bytes, all opaque black. The mask that follows has one
    // bit per pixel, four bytes a row and 128 in total; with the hot spot and the 40-byte header
    // the resource is 4268 bytes.
    for (int i = 0; i < 32 * 32; ++i) put32(0xFF000000u);
    for (int i = 0; i < 32 * 4; ++i) b.push_back(0);
    return b;
}

std::vector<unsigned char> CursorGroupBytes(uint32_t cursorBytes, uint16_t id) {
    std::vector<unsigned char> b;
    auto put16 = [&](uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); };
    put16(0), put16(2), put16(1);
    // The height is doubled here as well. The byte count is split into two words, and id has to be
    // the number under which the cursor image is registered, or the group leads nowhere.
    put16(32), put16(64), put16(1), put16(32), put16(cursorBytes & 0xFFFF), put16(cursorBytes >> 16), put16(id);
    return b;
}

TEST_F(PropFormatTest, HoverCursorResourcesComeFromTheControlModule) {
    // Its address serves as the key under which the table is registered and later removed.
    static const char anchor = 0;
    const std::vector<unsigned char> cursor = CursorResourceBytes();
    const std::vector<unsigned char> group = CursorGroupBytes(static_cast<uint32_t>(cursor.size()), 200);
    // Type 12 is the cursor group, found under name 12 by the property value, and type 1 the
    // image, under the 200 that the group names. Loading needs both entries.
    const PlatformResource table[] = {
        {nullptr, 1, nullptr, 200, 0, cursor.data(), static_cast<DWORD>(cursor.size())},
        {nullptr, 12, nullptr, 12, 0, group.data(), static_cast<DWORD>(group.size())},
    };
    PlatformRegisterResources(&anchor, table, 2);
    const HINSTANCE savedModule = ControlModuleHandle;
    ControlModuleHandle = GetModuleHandleA(nullptr);
    control_->SetRunMode(2);
    EXPECT_EQ(Set(106, 12), 0);
    EXPECT_NE(control_->m_hoverCursor, nullptr);
    EXPECT_EQ(control_->m_hoverCursor, LoadCursorA(ControlModuleHandle, MAKEINTRESOURCEA(12)));
    EXPECT_EQ(Set(106, 14), 0);  // not in this module
    EXPECT_EQ(control_->m_hoverCursor, nullptr);
    // The cursor is dropped and the resources are removed before the function ends, since the
    // table points into the two local vectors.
    EXPECT_EQ(Set(106, 0), 0);
    ControlModuleHandle = savedModule;
    PlatformUnregisterResources(&anchor);
}

TEST_F(PropFormatTest, AboutTextNamesTheEdition) {
    const std::string about = GetText(115);
    EXPECT_NE(about.find("Edition"), std::string::npos);
    EXPECT_EQ(ctx_->GetProperty(115, 0), 1);  // nowhere to write
}

// ---- embedded objects

// An object with one text parameter and one picture parameter.
struct PropParamObject : EXTOBJ {
    std::string text = "initial";
    std::string picture;
    std::string name = "demo object";
    const char* GetName() override { return name.c_str(); }
    void GetRect(RECT* out) override { *out = RECT{0, 0, 20, 10}; }
    int GetParamType(const char* filter, const char* param, QLT_PARAMTYPE* type) override {
        // An empty or missing filter matches too. The index set below is the one that GetParam and
        // SetParam work with, 0 for the text and 1 for the picture.
        if ((filter && filter[0] && std::strcmp(filter, "demo") != 0) || !param) return -1;
        if (std::strcmp(param, "Caption") == 0) type->index = 0, type->valueKind = kParamText;
        else if (std::strcmp(param, "Image") == 0) type->index = 1, type->valueKind = kParamPicture;
        else return -1;
        return 0;
    }
    int GetParam(const char*, int index, BSTR* out, int) override {
        // Goes out as raw bytes and not as wide characters, so the engine has to convert a text
        // before it reaches the property.
        const std::string& v = index == 0 ? text : picture;
        *out = SysAllocStringByteLen(v.c_str(), static_cast<UINT>(v.size()));
        return 0;
    }
    int SetParam(const char*, int index, const char* value, int) override {
        (index == 0 ? text : picture) = value;
        return 0;
    }
};

TEST_F(PropFormatPictureTest, ExtObjNumbersReachTheNamedParameter) {
    BuildLaidOut(kPropFormatRtf);
    auto* object = new PropParamObject();
    Select(0, 2, 0, 2);
    // The object goes in at position 2 and is not deleted here; the selection from 0 to 5 below
    // covers it, which is how the parameter numbers find it.
    ctx_->InsertString("\r", 15, 0, object, 0);
    ASSERT_EQ(EnsureParLayout(doc_, ParAt(doc_, 0)), 1);
    Select(0, 0, 0, 5);

    // Without ExtObjParam both numbers refuse.
    EXPECT_EQ(Set(134, reinterpret_cast<LPARAM>("x")), 1);
    EXPECT_EQ(Set(133, 0), 1);
    BSTR slot = nullptr;
    EXPECT_EQ(ctx_->GetProperty(134, reinterpret_cast<LPARAM>(&slot)), 1);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(GetText(132), "");

    EXPECT_EQ(Set(132, reinterpret_cast<LPARAM>("demo:Caption")), 0);
    EXPECT_EQ(GetText(132), "demo:Caption");
    EXPECT_EQ(GetText(134), "initial");
    EXPECT_EQ(Set(134, reinterpret_cast<LPARAM>("new caption")), 0);
    EXPECT_EQ(object->text, "new caption");

    // The picture parameter carries the pointer whole, as decimal text; the
    // reference the control handed over is released.
    EXPECT_EQ(Set(132, reinterpret_cast<LPARAM>("demo:Image")), 0);
    FakeDispatch picture;
    const ULONG refs = picture.refs;
    picture.AddRef();
    owner_.extPicture = &picture;
    EXPECT_EQ(Set(133, 0), 0);
    // The cast to IDispatch* comes first because the engine sees that pointer, which need not
    // equal the address of the FakeDispatch object.
    const uintptr_t address = reinterpret_cast<uintptr_t>(static_cast<IDispatch*>(&picture));
    EXPECT_EQ(object->picture, std::to_string(address));
    EXPECT_EQ(picture.refs, refs);
    EXPECT_EQ(owner_.extPicture, nullptr);
    uintptr_t read = 0;
    EXPECT_EQ(ctx_->GetProperty(133, reinterpret_cast<LPARAM>(&read)), 0);
    EXPECT_EQ(read, address);

    EXPECT_EQ(Set(132, 0), 0);
    EXPECT_EQ(GetText(132), "");
    EXPECT_EQ(Set(133, 0), 1);
}

TEST_F(PropFormatTest, OleObjectAnswersTheObjectAtTheCaret) {
    BuildLaidOut(kPropFormatRtf);
    EXPECT_EQ(GetText(107), "");
    auto* object = new PropParamObject();
    Select(0, 2, 0, 2);
    ctx_->InsertString("\r", 15, 0, object, 0);
    ASSERT_EQ(EnsureParLayout(doc_, ParAt(doc_, 0)), 1);
    ctx_->SetCursor(0, 2, 0, 1, 0);
    EXPECT_EQ(GetText(107), "demo object");
    // A picture file that cannot be made refuses.
    EXPECT_EQ(Set(107, reinterpret_cast<LPARAM>("nokind:missing.bmp")), 1);
    EXPECT_EQ(Set(107, 0), 1);
}

}  // namespace
