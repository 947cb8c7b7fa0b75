/*
 * Tests character formatting from the record a caller fills in down to the pixels drawn. The
 * record's layout is checked by byte offset; then it is applied to the document's pending font,
 * filled back from that font, and filled from the format that covers the most text. The remaining
 * tests need no fixture: they cover colour values, which may be an RGB, a palette form or a table
 * index with 0xFF in the top byte, and text drawn into a memory bitmap.
 */
#include "layout/Line.h"
#include "layout/TextOut.h"
#include "model/CharFormat.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include "tests/ParFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A laid-out paragraph of the text with the given font runs, green.
TEXTPAR* CharFormatPar(TEXT* doc, const char* text, const std::vector<TEXTRUN>& fonts) {
    TestParRuns runs;
    runs.fonts = fonts;
    // A run ending at kParEnd reaches the end of the paragraph, so one colour run covers text of
    // any length.
    runs.colours = {{0x00FF00, kParEnd}};
    runs.oneLine = true;
    return AppendTestPar(doc, text, runs);
}

// Reads a field by its byte offset instead of its name, so a moved or resized member shows up as a
// wrong value. The memcpy avoids alignment and aliasing trouble.
template <class T>
T FieldAt(const tagDatCharFormatEx& rec, size_t offset) {
    T value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&rec) + offset, sizeof value);
    return value;
}

TEST(CharFormatRecordTest, FieldsSitAtTheirOffsets) {
    tagDatCharFormatEx rec{};
    rec.cbSize = kCharFormatPartSize;
    rec.dwMask = 0x80000001u;
    rec.dwEffects = 0x10;
    rec.yHeight = 240;
    rec.yOffset = -20;
    rec.crTextColor = kNotGiven;
    rec.bCharSet = 2;
    rec.bPitchAndFamily = 0x22;
    std::strcpy(rec.szFaceName, "Arial");
    rec.undefinedMask = 0x4;
    rec.underlineStyle = 3;
    rec.underlineDouble = 1;
    rec.underlineColour = 200;
    rec.DontChangeSymbolBullet = 11;
    rec.DontChangeSymbol = 12;
    rec.DominatFontIsNotSymbol = 13;
    rec.symbolSelection = 14;
    rec.mixedSymbol = 15;
    std::strcpy(rec.dominantBulletFont, "Symbol");
    rec.dominantBulletChar = 'o';
    // The first 60 bytes follow the Win32 CHARFORMATA: the face name starts at 26 and takes 32
    // bytes, and two bytes of padding lead to the added fields at 60. cbSize holds the size of
    // that first part, not of the whole record.
    EXPECT_EQ(FieldAt<uint32_t>(rec, 0), 60u);
    EXPECT_EQ(FieldAt<uint32_t>(rec, 4), 0x80000001u);
    EXPECT_EQ(FieldAt<uint32_t>(rec, 8), 0x10u);
    EXPECT_EQ(FieldAt<int32_t>(rec, 12), 240);
    EXPECT_EQ(FieldAt<int32_t>(rec, 16), -20);
    EXPECT_EQ(FieldAt<int32_t>(rec, 20), -4096);
    EXPECT_EQ(FieldAt<uint8_t>(rec, 24), 2);
    EXPECT_EQ(FieldAt<uint8_t>(rec, 25), 0x22);
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&rec) + 26, "Arial", 6), 0);
    EXPECT_EQ(FieldAt<uint32_t>(rec, 60), 4u);
    EXPECT_EQ(FieldAt<int16_t>(rec, 64), 3);
    EXPECT_EQ(FieldAt<int16_t>(rec, 66), 1);
    EXPECT_EQ(FieldAt<int16_t>(rec, 68), 200);
    // Five 32-bit fields in a row, at 72, 76, 80, 84 and 88, hold the values 11 to 15 set above.
    for (size_t o = 72, v = 11; o <= 88; o += 4, ++v) EXPECT_EQ(FieldAt<int32_t>(rec, o), static_cast<int32_t>(v));
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&rec) + 92, "Symbol", 7), 0);
    EXPECT_EQ(FieldAt<char>(rec, 124), 'o');
}

// A code holds the style from bit 10 up, 0x100 for a double line and the colour in the low bits:
// style 2, double, colour 5 gives 2048 + 256 + 5 = 2309. Style 16 is refused, and the whole code
// becomes 0.
TEST(CharFormatRecordTest, UnderlineCodes) {
    EXPECT_EQ(MakeUnderlineCode(1, 0, 0), 1024);
    EXPECT_EQ(MakeUnderlineCode(2, 1, 5), (2 << 10) | 0x100 | 5);
    EXPECT_EQ(MakeUnderlineCode(16, 1, 5), 0);
    struct Case {
        int32_t code;
        int16_t style, isDouble, colour;
    } cases[] = {{1024, 1, 0, 0}, {-1, 1, 0, 0}, {(3 << 10) | 0x100 | 9, 3, 1, 9}, {kNotGiven, 7, 7, 16}};
    for (const Case& c : cases) {
        // Starting from 7 shows which outputs the split leaves alone. For kNotGiven the style and
        // the double flag stay 7 and just the colour is written, as 16; a code of -1 reads as a
        // plain single line.
        int16_t style = 7, isDouble = 7, colour = 7;
        SplitUnderlineCode(c.code, &style, &isDouble, &colour);
        EXPECT_EQ(style, c.style) << c.code;
        EXPECT_EQ(isDouble, c.isDouble) << c.code;
        EXPECT_EQ(colour, c.colour) << c.code;
    }
}

class CharFormatTest : public ControlDocTest {
protected:
    // Returns the index of the new font record, which the tests use as the value of a font run.
    int32_t Add(const char* face, int32_t height, int32_t bold = 0, int32_t charset = ANSI_CHARSET) {
        return AddFont(face, height, bold, charset, 0);
    }
};

TEST_F(CharFormatTest, ApplyWritesThePendingFormat) {
    tagDatCharFormatEx rec{};
    rec.dwMask = kCharFormatBold | kCharFormatItalic | kCharFormatUnderline | kCharFormatFace | kCharFormatSize |
                 kCharFormatOffset | kCharFormatColour;
    // The bit for italic is in dwMask, dwEffects and undefinedMask at once; undefinedMask wins, so
    // the italic effect is not applied.
    rec.undefinedMask = kCharFormatItalic;
    rec.dwEffects = kCharFormatBold | kCharFormatItalic;
    rec.underlineStyle = 2;
    rec.underlineDouble = 1;
    rec.underlineColour = 4;
    std::strcpy(rec.szFaceName, "Courier New");
    rec.bCharSet = 0;
    rec.yHeight = 280;
    rec.yOffset = -7;
    rec.crTextColor = static_cast<int32_t>(RGB(10, 20, 30));
    int changed = 0;
    EXPECT_EQ(ctx_->ApplyCharFormatRecord(&rec, &changed), 0);
    EXPECT_EQ(changed, 1);
    // A reference and not a copy, so the checks after the later calls see the live pending record.
    const FONTREC& p = doc_->pending;
    EXPECT_EQ(doc_->cachedFontIndex, -1);
    EXPECT_EQ(p.bold, 1);
    EXPECT_EQ(p.italic, 0);  // undefined: left as the current format has it
    EXPECT_EQ(p.underline, (2 << 10) | 0x100 | 4);
    EXPECT_STREQ(p.face, "Courier New");
    // The height is stored negative, which in a Windows font height means character height without
    // internal leading.
    EXPECT_EQ(p.height, -280);
    // The offset is not stored exactly as given: -7 becomes -6, here with a return value of 0. The
    // control's fontSubSup must follow the same stored value.
    EXPECT_EQ(p.subSup, -6);
    EXPECT_EQ(control_->GetControlData()->fontSubSup, -6);
    EXPECT_EQ(doc_->newColour, static_cast<int32_t>(RGB(10, 20, 30)));

    tagDatCharFormatEx offset{};
    offset.dwMask = kCharFormatOffset;
    offset.yOffset = 601;
    // 601 is stored as 600, and this time the call returns 1.
    EXPECT_EQ(ctx_->ApplyCharFormatRecord(&offset, &changed), 1);
    EXPECT_EQ(p.subSup, 600);

    // The mask asks for a face and a size, but both fields are still zeroed. Such a request counts
    // as no change, so the earlier face survives.
    tagDatCharFormatEx nothing{};
    nothing.dwMask = kCharFormatFace | kCharFormatSize;
    EXPECT_EQ(ctx_->ApplyCharFormatRecord(&nothing, &changed), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_STREQ(p.face, "Courier New");
}

TEST_F(CharFormatTest, GetReportsTheCurrentFormat) {
    FONTREC& p = doc_->pending;
    BeginCharFormatChange(doc_);
    // An attribute without a single value is reported through undefinedMask and left out of
    // dwEffects. Strikeout is asked for too, but it is off and so appears in neither.
    p.bold = kNotGiven;
    p.italic = 1;
    p.underline = (1 << 10) | 0x100 | 5;
    p.subSup = 40;
    // 0xFF in the top byte marks a table index; entry 3 comes back as RGB(128, 128, 0).
    doc_->newColour = static_cast<int32_t>(0xFF000003u);
    tagDatCharFormatEx rec{};
    rec.dwMask = kCharFormatBold | kCharFormatItalic | kCharFormatUnderline | kCharFormatStrike | kCharFormatFace |
                 kCharFormatSize | kCharFormatOffset | kCharFormatColour;
    EXPECT_EQ(ctx_->GetFontCharFormat(&rec), 40);
    EXPECT_EQ(rec.dwEffects, kCharFormatItalic | kCharFormatUnderline);
    EXPECT_EQ(rec.undefinedMask, kCharFormatBold);
    EXPECT_EQ(rec.underlineStyle, 1);
    EXPECT_EQ(rec.underlineDouble, 1);
    EXPECT_EQ(rec.underlineColour, 5);
    EXPECT_STREQ(rec.szFaceName, "Arial");
    // The height comes back with the stored sign, -199, although the test above applies a positive
    // one.
    EXPECT_EQ(rec.yHeight, -199);
    EXPECT_EQ(rec.yOffset, 40);
    EXPECT_EQ(rec.crTextColor, static_cast<int32_t>(RGB(128, 128, 0)));
}

TEST_F(CharFormatTest, DominantFormatCountsCharacters) {
    // Index 0 is the default font record, Arial at -199, which CharFormatPar uses for the unbolded
    // rest.
    int32_t plain = 0;
    int32_t bold = Add("Arial", -199, 1);
    int32_t times = Add("Times New Roman", -240);
    // Of ten characters, five bold ones are only a tie and do not make the text bold; six do.
    for (int boldCount : {5, 6}) {
        FreeText(doc_);
        ParListInit(&doc_->parList, 0);
        CharFormatPar(doc_, "abcdefghij", {{bold, boldCount}, {plain, kParEnd}});
        tagDatCharFormatEx rec{};
        rec.dwMask = kCharFormatBold | kCharFormatFace | kCharFormatSize | kCharFormatColour;
        ctx_->GetDominantCharFormat(&rec);
        EXPECT_EQ((rec.dwEffects & kCharFormatBold) != 0, boldCount == 6) << boldCount;
        EXPECT_STREQ(rec.szFaceName, "Arial");
        EXPECT_EQ(rec.yHeight, -199);
        EXPECT_EQ(rec.crTextColor, 0x00FF00);
    }
    // Two paragraphs of bulleted Times text outweigh the Arial paragraph.
    int32_t symbol = Add("Symbol", -199, 0, SYMBOL_CHARSET);
    // The Symbol run covers the bullet and its tab. The text after them gives 18 + 19 = 37 Times
    // characters against the 10 Arial ones left by the last round, and the bullet's font and
    // character are reported separately.
    CharFormatPar(doc_, "o\tfirst item of text", {{symbol, 2}, {times, kParEnd}});
    CharFormatPar(doc_, "o\tsecond item of text", {{symbol, 2}, {times, kParEnd}});
    tagDatCharFormatEx rec{};
    rec.dwMask = kCharFormatFace | kCharFormatSize;
    ctx_->GetDominantCharFormat(&rec);
    EXPECT_STREQ(rec.szFaceName, "Times New Roman");
    EXPECT_EQ(rec.yHeight, -240);
    EXPECT_STREQ(rec.dominantBulletFont, "Symbol");
    EXPECT_EQ(rec.dominantBulletChar, 'o');
}

TEST_F(CharFormatTest, DominantSymbolFontSelectsEverythingAsArial) {
    int32_t symbol = Add("Symbol", -199, 0, SYMBOL_CHARSET);
    // Six Symbol characters against two in font 0 make Symbol dominant, so the call selects from
    // the start to the end of the last paragraph, {1, 2}, and makes Arial with charset 0 the
    // pending font.
    CharFormatPar(doc_, "abcdef", {{symbol, kParEnd}});
    CharFormatPar(doc_, "xy", {{0, kParEnd}});
    tagDatCharFormatEx rec{};
    rec.DominatFontIsNotSymbol = 1;
    ctx_->EnsureDominantFontNotSymbol(&rec);
    EXPECT_EQ(doc_->selStart.par, 0);
    EXPECT_EQ(doc_->selStart.chr, 0);
    EXPECT_EQ(doc_->selEnd.par, 1);
    EXPECT_EQ(doc_->selEnd.chr, 2);
    EXPECT_STREQ(doc_->pending.face, "Arial");
    EXPECT_EQ(doc_->pending.charset, 0);
    EXPECT_STREQ(control_->GetControlData()->fontName, "Arial");
    EXPECT_NE(doc_->changeFlags & 4, 0);

    // Mostly text: nothing happens.
    TEXTPAR* first = ParAt(doc_, 0);
    // Pointing the first run at font 0 leaves no Symbol text, so the one-point selection set next
    // must survive the call.
    first->fontRuns.At<TEXTRUN>(0)->value = 0;
    doc_->selStart = doc_->selEnd = TEXTPOS{0, 1, nullptr};
    ctx_->EnsureDominantFontNotSymbol(&rec);
    EXPECT_EQ(doc_->selEnd.chr, 1);
}

// Matching is not a search for the nearest colour: RGB(192, 0, 0) is 63 away from the full red of
// entry 9, yet gives 0, while RGB(200, 0, 0) gives 9. For a marked index the low four bits count,
// so 0x1D gives 13, and the flag byte of a PALETTERGB is ignored.
TEST(TextOutTest, ColourIndexesOfTheFixedTable) {
    struct Case {
        COLORREF colour;
        int32_t index;
    } cases[] = {
        {RGB(0, 0, 0), 0},         {RGB(64, 64, 64), 7},   {RGB(200, 0, 0), 9},   {RGB(192, 0, 0), 0},
        {RGB(255, 255, 255), 15},  {RGB(0, 100, 0), 2},    {RGB(190, 190, 190), 8}, {0xFF00000Cu, 12},
        {0xFF00001Du, 13},         {PALETTERGB(0, 0, 200), 12},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorRefToIndex(c.colour), c.index) << std::hex << c.colour;
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(ColorRefToIndex(kFixedColourTable[i]), i);
}

TEST(TextOutTest, RunColoursThroughTheControlsTable) {
    TEXT doc;
    COLORREF table[16];
    std::memcpy(table, kFixedColourTable, sizeof table);
    // Entry 0 is made to differ from the fixed table, which proves that the document's own table
    // is used. A null document falls back to black for 0.
    table[0] = RGB(1, 2, 3);
    doc.colourTable = table;
    EXPECT_EQ(ResolveRunColour(&doc, 0), RGB(1, 2, 3));
    EXPECT_EQ(ResolveRunColour(&doc, static_cast<int32_t>(0xFF000005u)), RGB(128, 0, 128));
    EXPECT_EQ(ResolveRunColour(&doc, static_cast<int32_t>(RGB(9, 8, 7))), PALETTERGB(9, 8, 7));
    // A value in PALETTEINDEX form passes through unchanged, while the plain RGB above gains the
    // PALETTERGB flag.
    EXPECT_EQ(ResolveRunColour(&doc, 0x01000007), 0x01000007u);
    EXPECT_EQ(ResolveRunColour(nullptr, 0), RGB(0, 0, 0));
    EXPECT_EQ(RunColourToRgb(&doc, static_cast<int32_t>(0xFF000009u)), RGB(255, 0, 0));
}

TEST(TextOutTest, DrawTextRunDrawsALongRunWhole) {
    HDC dc = CreateCompatibleDC(nullptr);
    // The bitmap is made from the screen's DC because a new memory DC holds a monochrome bitmap,
    // and one compatible with that could not show red.
    HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 200, 40);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, 200, 40};
    EXPECT_EQ(FillRectWithColour(dc, &all, RGB(255, 0, 0)), 0);
    EXPECT_EQ(GetPixel(dc, 100, 20), RGB(255, 0, 0));

    SIZE x{};
    GetTextExtentPoint32A(dc, "x", 1, &x);
    std::vector<char> text(300, 'x');
    int32_t width = -1;
    // The seventh argument is 1 here, and just the returned width is checked: 300 equal letters
    // must measure 300 times one letter. The calls below pass 0 and are checked by their pixels.
    EXPECT_EQ(DrawTextRun(dc, dc, 0, 30, text.data(), 300, 1, 0, nullptr, &width), 1);
    EXPECT_EQ(width, 300 * x.cx);
    // Drawn: the text lands on the red.
    SetTextColor(dc, RGB(0, 0, 255));
    // With an opaque background the text's own box would already change red pixels, and the search
    // below would succeed without any glyph.
    SetBkMode(dc, TRANSPARENT);
    EXPECT_EQ(DrawTextRun(dc, dc, 0, 30, "xxxxxxxxxxxxxxxx", 16, 0, 0, nullptr, &width), 1);
    EXPECT_EQ(width, 16 * x.cx);
    bool blue = false;
    for (int px = 0; px < width && !blue; ++px)
        for (int py = 0; py < 40 && !blue; ++py) blue = GetPixel(dc, px, py) != RGB(255, 0, 0);
    EXPECT_TRUE(blue);
    EXPECT_EQ(GetTextAlign(dc) & TA_BASELINE, static_cast<UINT>(TA_BASELINE));
    // The characters past the 256th are drawn too: shifted left so that
    // only they land on a red bitmap, they show.
    EXPECT_EQ(FillRectWithColour(dc, &all, RGB(255, 0, 0)), 0);
    // Moved left by 256 letter widths, the 257th letter starts at x = 0. If drawing stopped after
    // 256, the bitmap would stay red.
    EXPECT_EQ(DrawTextRun(dc, dc, -256 * x.cx, 30, text.data(), 300, 0, 0, nullptr, &width), 1);
    blue = false;
    for (int px = 0; px < 200 && !blue; ++px)
        for (int py = 0; py < 40 && !blue; ++py) blue = GetPixel(dc, px, py) != RGB(255, 0, 0);
    EXPECT_TRUE(blue);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
