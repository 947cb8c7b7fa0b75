// The RTF reader's control words: the table the reader looks words up in and
// the handler of each word.  Character words change the document's current
// format (what text read next receives), paragraph words the paragraph under
// construction, document words the document's settings; the private words
// whose names begin with QLT carry what the control's own writer adds to
// standard RTF.
#include "formats/RtfReader.h"

#include "formats/RtfFonts.h"
#include "layout/TextOut.h"
#include "model/Fonts.h"
#include "shell/TextCtx.h"

#include <windows.h>

#include <cstdint>

namespace {

using R = RtfReader;

// A numeric parameter: false (and the status reset) when it could not be
// read, and the word is then ignored.
bool RtfNumber(R* r, int32_t* n) {
    *n = ParseRtfInt(r, r->cur);
    if (r->status == kRtfBadNumber) {
        r->status = kRtfReading;
        return false;
    }
    return true;
}

// A flag word: off when its parameter begins with '0', else on.
int32_t RtfFlag(const R* r) { return r->cur[0] == '0' ? 0 : 1; }

// The fixed-colour index of the current colour.
int32_t RtfCurrentColourIndex(const R* r) {
    int32_t value = r->doc->newColour;
    if ((static_cast<uint32_t>(value) >> 24) == 0xFF) return value & 0x0F;
    return ColorRefToIndex(RunColourToRgb(r->doc, value));
}

// The largest size a font record holds is 2000 points: 4000 half-points.
constexpr int32_t kRtfMaxHalfPoints = 4000;

// Half-points as twips, an odd half-point dropped; sizes beyond what a font
// record holds are taken as the largest, so that no product overflows.
int32_t RtfHalfPointsToTwips(int32_t halfPoints) {
    if (halfPoints > kRtfMaxHalfPoints) halfPoints = kRtfMaxHalfPoints;
    if (halfPoints < -kRtfMaxHalfPoints) halfPoints = -kRtfMaxHalfPoints;
    return (halfPoints / 2) * 20;
}

// -n without overflow for the one value that has no negative.
int32_t RtfNegate(int32_t n) { return n == INT32_MIN ? INT32_MAX : -n; }

FONTREC& Pending(R* r) {
    BeginCharFormatChange(r->doc);
    return r->doc->pending;
}

// ---- private words

int WordNTag(R* r) {
    r->foreign = 0;
    int32_t n;
    if (RtfNumber(r, &n)) r->doc->newNTag = n;
    return 0;
}
int WordHTag(R* r) {
    r->foreign = 0;
    int32_t n;
    if (RtfNumber(r, &n)) r->doc->newHTag = n;
    return 0;
}
int WordPTag(R* r) {
    r->foreign = 0;
    int32_t n;
    if (RtfNumber(r, &n)) r->par.parTag = n;
    return 0;
}
int WordDefPTag(R* r) {
    r->foreign = 0;
    int32_t n;
    if (RtfNumber(r, &n)) r->par.parTag = r->doc->defaultParTag = n;
    return 0;
}
int WordBulletIndent(R* r) {
    r->ApplyIndents();
    r->bulletIndent = 1;
    r->pardCount = 0;
    return 0;
}
int WordAutoTabShift(R* r) {
    int32_t n = ParseRtfInt(r, r->cur);
    if (r->status == kRtfBadNumber) r->status = kRtfReading;
    r->doc->autoTabShift = n;
    return 0;
}
int WordWidth(R* r) {
    r->foreign = 0;
    int32_t n;
    if (RtfNumber(r, &n)) Pending(r).width = RtfHalfPointsToTwips(n);
    return 0;
}
int WordUnderCode(R* r) {
    r->foreign = 0;
    int32_t n;
    if (RtfNumber(r, &n)) Pending(r).underline = n;
    return 0;
}
int WordHiddenLevel(R* r) {
    r->foreign = 0;
    int32_t n;
    if (RtfNumber(r, &n)) Pending(r).hidden = n;
    return 0;
}
int WordShadowCode(R* r) {
    r->foreign = 0;
    int32_t n;
    if (RtfNumber(r, &n)) Pending(r).shadow = n;
    return 0;
}
int WordPageHeight(R* r) {
    r->foreign = 0;
    int32_t n;
    if (RtfNumber(r, &n) && n > 0) r->doc->pageHeight = n;
    return 0;
}
int WordTabStep(R* r) {
    r->foreign = 0;
    int32_t n;
    if (RtfNumber(r, &n)) r->par.tabStep = n < 16 ? 0 : n;
    return 0;
}
int WordBorderWord(R* r) {
    r->foreign = 0;
    int32_t n;
    if (RtfNumber(r, &n)) r->par.borders = n;
    return 0;
}

// ---- character words

int WordFont(R* r) {
    int32_t n;
    if (RtfNumber(r, &n)) r->SelectRtfFont(n + r->fontBase);
    return 0;
}

// \fs N: the height of N half-points, an odd half-point dropped (sizes over
// 2000 points are 2000 points); an active raise or lowering is ended first
// and applied again on the new height.
void SetRtfFontSize(R* r, int32_t halfPoints) {
    int state = r->subSup;
    if (state) r->EndSuperSub();
    Pending(r).height = -RtfHalfPointsToTwips(halfPoints);
    r->baseHeight = r->doc->pending.height;
    if (state) r->ApplySuperSub(state);
}
int WordFontSize(R* r) {
    int32_t n;
    // A negative size is no size: the word is refused.
    if (RtfNumber(r, &n) && n >= 0) SetRtfFontSize(r, n);
    return 0;
}
int WordColour(R* r) {
    int32_t n;
    if (RtfNumber(r, &n)) r->SetColor(n);
    return 0;
}
int WordBold(R* r) {
    int32_t on = RtfFlag(r);
    Pending(r).bold = on;
    return 0;
}
int WordItalic(R* r) {
    int32_t on = RtfFlag(r);
    Pending(r).italic = on;
    return 0;
}
int WordCaps(R* r) {
    int32_t on = RtfFlag(r);
    Pending(r).allCaps = on;
    return 0;
}
int WordStrike(R* r) {
    int32_t on = RtfFlag(r);
    Pending(r).strike = on;
    return 0;
}
int WordShadow(R* r) {
    int32_t on = RtfFlag(r);
    Pending(r).shadow = on ? 4592 : 0;
    return 0;
}
int WordHidden(R* r) {
    int32_t on = RtfFlag(r);
    Pending(r).hidden = on ? 32000 : 0;
    return 0;
}
// An underline word: off clears the underline, on adds the style bits and
// the current colour's index.
void SetRtfUnderline(R* r, int32_t style) {
    int32_t on = RtfFlag(r);
    int32_t index = RtfCurrentColourIndex(r);
    FONTREC& rec = Pending(r);
    rec.underline = on ? (rec.underline | index | style) : 0;
}
int WordUnderline(R* r) {
    SetRtfUnderline(r, 0x400);
    return 0;
}
int WordUnderNone(R* r) {
    Pending(r).underline = 0;
    return 0;
}
int WordUnderDouble(R* r) {
    SetRtfUnderline(r, 0x500);
    return 0;
}
int WordUnderDotted(R* r) {
    SetRtfUnderline(r, 0xC00);
    return 0;
}
int WordUnderWords(R* r) {
    SetRtfUnderline(r, 0x400);
    return r->ParseError();
}
int WordUp(R* r) {
    int32_t n;
    if (RtfNumber(r, &n)) Pending(r).subSup = n;
    return 0;
}
int WordDown(R* r) {
    int32_t n;
    if (RtfNumber(r, &n)) Pending(r).subSup = RtfNegate(n);
    return 0;
}
int WordSuper(R* r) {
    r->ApplySuperSub(1);
    return 0;
}
int WordSub(R* r) {
    r->ApplySuperSub(-1);
    return 0;
}
int WordNoSuperSub(R* r) {
    r->EndSuperSub();
    return 0;
}
int WordPlain(R* r) { return r->ApplyPlain(); }

// ---- paragraph words

int SetRtfAlign(R* r, int32_t value) {
    r->par.align = (r->par.align & ~7) | value;
    return 0;
}
int WordLeft(R* r) { return SetRtfAlign(r, 0); }
int WordRight(R* r) { return SetRtfAlign(r, 1); }
int WordCentre(R* r) { return SetRtfAlign(r, 2); }
int WordJustify(R* r) { return SetRtfAlign(r, 3); }
int WordLeftIndent(R* r) {
    int32_t n;
    if (RtfNumber(r, &n)) r->leftIndent = n;
    return 0;
}
int WordRightIndent(R* r) {
    int32_t n;
    if (RtfNumber(r, &n)) r->rightIndent = n;
    return 0;
}
int WordFirstIndent(R* r) {
    int32_t n;
    if (RtfNumber(r, &n)) r->par.firstIndent = n;
    return 0;
}
int WordLineSpacing(R* r) {
    int32_t n;
    if (RtfNumber(r, &n)) r->par.lineSpacing = n;
    return 0;
}
int WordSpaceBefore(R* r) {
    int32_t n;
    if (RtfNumber(r, &n)) r->par.spaceBefore = n == INT32_MAX ? n : n + 1;
    return 0;
}
int WordSpaceAfter(R* r) {
    int32_t n;
    if (RtfNumber(r, &n)) r->par.spaceAfter = n;
    return 0;
}

int ApplyRtfPard(R* r) {
    if (r->pntextDepth == r->depth || r->pardCount > 0) return 0;
    r->pardCount = 1;
    TEXTPAR& p = r->par;
    p.ClearTabs(nullptr);
    p.tabStep = 0;
    p.align &= ~7;
    p.leftEdge = p.leftIndent = kTextXOffset;
    p.borders = 0;
    p.spaceBefore = 1;
    p.lineSpacing = 0;
    p.spaceAfter = 0;
    p.firstIndent = 0;
    r->leftIndent = r->rightIndent = 0;
    p.parTag = r->doc->defaultParTag;
    return 0;
}
int WordPard(R* r) { return ApplyRtfPard(r); }

int WordTabStop(R* r) {
    if (r->singleLine) return 0;
    int32_t n;
    if (!RtfNumber(r, &n)) return 0;
    int64_t position = n == -1 ? static_cast<int64_t>(r->width) - r->rightIndent : static_cast<int64_t>(n) + kTextXOffset;
    // A position outside what a tab stop holds is refused by the stop list.
    if (position >= 0 && position <= INT32_MAX) r->par.AddTab(nullptr, -1, static_cast<int32_t>(position), r->tabAlign);
    r->tabAlign = 0;
    return 0;
}
int WordTabRight(R* r) {
    if (!r->singleLine) r->tabAlign = 2;
    return 0;
}
int WordTabCentre(R* r) {
    if (!r->singleLine) r->tabAlign = 1;
    return 0;
}
int SetRtfBorderBits(R* r, int32_t bits) {
    r->par.borders |= bits;
    return 0;
}
int WordBorderTop(R* r) { return SetRtfBorderBits(r, 4); }
int WordBorderBottom(R* r) { return SetRtfBorderBits(r, 8); }
int WordBorderRight(R* r) { return SetRtfBorderBits(r, 2); }
int WordBorderLeft(R* r) { return SetRtfBorderBits(r, 1); }
int WordBox(R* r) { return SetRtfBorderBits(r, 15); }
int WordBorderThick(R* r) { return SetRtfBorderBits(r, 0x100); }
int WordBorderDouble(R* r) { return SetRtfBorderBits(r, 0x200); }
int WordBorderShadow(R* r) { return SetRtfBorderBits(r, 0x800); }

// ---- breaks and document words

int WordPar(R* r) {
    if (r->singleLine) {
        r->AppendChar(kChLineBreak);
        return r->status == kRtfStop;
    }
    return r->FlushParagraph(kRtfNewParagraph) ? 1 : 0;
}
int WordSect(R* r) {
    if (WordPar(r)) return 1;
    ApplyRtfPard(r);
    return r->ApplyPlain();
}
int WordPaperWidth(R* r) {
    int32_t n;
    if (!RtfNumber(r, &n)) return 0;
    r->widthSettled = 1;
    if (r->docWasEmpty) r->width = n < 720 ? 720 : (n > 3200000 ? 3200000 : n);
    return 0;
}
int WordMargin(R* r) {
    int32_t n;
    if (!RtfNumber(r, &n) || !r->docWasEmpty) return 0;
    if (!r->widthSettled) {
        r->width = 12255;
        r->widthSettled = 1;
    }
    int64_t rest = static_cast<int64_t>(r->width) - n;
    if (rest >= 720 && rest <= 3200000) r->width = static_cast<int32_t>(rest);
    return 0;
}
int WordDefaultFont(R* r) {
    int32_t n;
    if (RtfNumber(r, &n)) r->defaultFont = n;
    return 0;
}
int WordRtf(R* r) {
    r->rtfSeen = 1;
    if (r->rtfDepth < 0) r->rtfDepth = r->depth;
    return 0;
}
int WordPnText(R* r) {
    r->pntextDepth = r->depth;
    return 0;
}

// ---- special characters

int AppendRtfChar(R* r, int code) {
    r->AppendChar(code);
    return r->status == kRtfStop;
}
int WordTab(R* r) { return r->singleLine ? 0 : AppendRtfChar(r, kChTab); }
int WordNbsp(R* r) { return AppendRtfChar(r, 160); }
int WordLine(R* r) { return AppendRtfChar(r, kChLineBreak); }
int WordPage(R* r) { return AppendRtfChar(r, kChPageBreak); }
int WordHyphen(R* r) { return AppendRtfChar(r, 45); }
int WordLQuote(R* r) { return AppendRtfChar(r, 145); }
int WordRQuote(R* r) { return AppendRtfChar(r, 146); }
int WordLDblQuote(R* r) { return AppendRtfChar(r, 147); }
int WordRDblQuote(R* r) { return AppendRtfChar(r, 148); }
int WordBullet(R* r) { return AppendRtfChar(r, 149); }
int WordEnDash(R* r) { return AppendRtfChar(r, 150); }
int WordEmDash(R* r) { return AppendRtfChar(r, 151); }
// \'hh: the byte given, without code-page conversion.  Line ends are not
// text; two characters that are not hex digits, or the byte 0, add nothing.
int WordHexByte(R* r) {
    int value = ParseRtfHexByte(r, r->cur);
    if (r->status == kRtfBadNumber) {
        r->status = kRtfReading;
        return 0;
    }
    if (value == 10 || value == 13) return 0;
    return AppendRtfChar(r, value);
}

// \uN: the character N (negative numbers stand for N + 65536) in the
// current font's code page; when it is there, the \ucN fallback characters
// that follow are passed over.
int WordUnicode(R* r) {
    int32_t n;
    if (!RtfNumber(r, &n)) return 0;
    if (n < 0) n += 65536;
    if (n <= 0 || n > 0xFFFF) return 0;
    if (r->AppendUnicode(n)) r->ucSkip = r->ucCount;
    return r->status == kRtfStop;
}
int WordUnicodeSkip(R* r) {
    int32_t n;
    if (RtfNumber(r, &n) && n >= 0) r->ucCount = n;
    return 0;
}
int WordAnsiCodePage(R* r) {
    int32_t n;
    if (RtfNumber(r, &n) && n > 0) r->ansiCodePage = n;
    return 0;
}

// ---- objects and the rest

int WordIgnored(R*) { return 0; }
int WordObjectRefused(R* r) {
    r->status = kRtfObjectFailed;
    return 0;
}
int WordUnknown(R* r) { return r->ParseError(); }

}  // namespace

const RTFWORD g_rtfWordTable[kRtfWordTableSize] = {
    {"QLTnt", WordNTag, 0},
    {"QLTht", WordHTag, 1},
    {"QLTpt", WordPTag, 2},
    {"QLTdefpt", WordDefPTag, 3},
    {"QLTBulletIndent", WordBulletIndent, 4},
    {"QLTAutoTabShift", WordAutoTabShift, 5},
    {"QLTwd", WordWidth, 6},
    {"QLTul", WordUnderCode, 7},
    {"QLTv", WordHiddenLevel, 8},
    {"QLTsh", WordShadowCode, 9},
    {"QLTph", WordPageHeight, 10},
    {"f", WordFont, 11},
    {"fs", WordFontSize, 12},
    {"cf", WordColour, 13},
    {"b", WordBold, 14},
    {"i", WordItalic, 15},
    {"caps", WordCaps, 16},
    {"ul", WordUnderline, 17},
    {"ulnone", WordUnderNone, 18},
    {"uldb", WordUnderDouble, 19},
    {"uld", WordUnderDotted, 20},
    {"ulw", WordUnderWords, 21},
    {"up", WordUp, 22},
    {"dn", WordDown, 23},
    {"super", WordSuper, 24},
    {"sub", WordSub, 25},
    {"nosupersub", WordNoSuperSub, 26},
    {"strike", WordStrike, 27},
    {"shad", WordShadow, 28},
    {"v", WordHidden, 29},
    {"ql", WordLeft, 30},
    {"qr", WordRight, 31},
    {"qc", WordCentre, 32},
    {"qj", WordJustify, 33},
    {"li", WordLeftIndent, 34},
    {"ri", WordRightIndent, 35},
    {"fi", WordFirstIndent, 36},
    {"sl", WordLineSpacing, 37},
    {"sb", WordSpaceBefore, 38},
    {"sa", WordSpaceAfter, 39},
    {"par", WordPar, 40},
    {"sect", WordSect, 41},
    {"paperw", WordPaperWidth, 42},
    {"margl", WordMargin, 43},
    {"margr", WordMargin, 44},
    {"pard", WordPard, 45},
    {"plain", WordPlain, 46},
    {"deff", WordDefaultFont, 47},
    {"deftab", WordIgnored, 48},
    {"QLTts", WordTabStep, 49},
    {"tx", WordTabStop, 50},
    {"tqr", WordTabRight, 51},
    {"tqc", WordTabCentre, 52},
    {"tqdec", WordIgnored, 53},
    {"QLTbrdr", WordBorderWord, 54},
    {"brdrt", WordBorderTop, 55},
    {"brdrb", WordBorderBottom, 56},
    {"brdrr", WordBorderRight, 57},
    {"brdrl", WordBorderLeft, 58},
    {"box", WordBox, 59},
    {"brdrs", WordIgnored, 60},
    {"brdrth", WordBorderThick, 61},
    {"brdrdb", WordBorderDouble, 62},
    {"brdrsh", WordBorderShadow, 63},
    {"brsp", WordIgnored, 64},
    {"brdrw", WordIgnored, 65},
    {"tab", WordTab, 66},
    {"~", WordNbsp, 67},
    {"line", WordLine, 68},
    {"page", WordPage, 69},
    {"'", WordHexByte, 70},
    {"objw", WordIgnored, 71},
    {"objh", WordIgnored, 72},
    {"objemb", WordIgnored, 73},
    {"objlink", WordObjectRefused, 74},
    {"objautlink", WordObjectRefused, 75},
    {"objsub", WordObjectRefused, 76},
    {"objpub", WordObjectRefused, 77},
    {"objicemb", WordObjectRefused, 78},
    {"QLToN", WordIgnored, 79},
    {"endash", WordEnDash, 80},
    {"emdash", WordEmDash, 81},
    {"bullet", WordBullet, 82},
    {"lquote", WordLQuote, 83},
    {"rquote", WordRQuote, 84},
    {"ldblquote", WordLDblQuote, 85},
    {"rdblquote", WordRDblQuote, 86},
    {"_", WordHyphen, 87},
    {"pntext", WordPnText, 88},
    {"cell", WordTab, 89},
    {"row", WordPar, 90},
    {"trowd", WordIgnored, 91},
    {"cellx", WordIgnored, 92},
    {"trleft", WordIgnored, 93},
    {"intbl", WordIgnored, 94},
    {"trbrdrt", WordIgnored, 95},
    {"trbrdrl", WordIgnored, 96},
    {"trbrdrb", WordIgnored, 97},
    {"trbrdrr", WordIgnored, 98},
    {"trbrdrh", WordIgnored, 99},
    {"trbrdrv", WordIgnored, 100},
    {"clbrdrt", WordIgnored, 101},
    {"clbrdrl", WordIgnored, 102},
    {"clbrdrb", WordIgnored, 103},
    {"clbrdrr", WordIgnored, 104},
    {"rtf", WordRtf, 105},
    {"ansi", WordIgnored, 106},
    {"deflang", WordIgnored, 107},
    {"u", WordUnicode, 108},
    {"uc", WordUnicodeSkip, 109},
    {"ansicpg", WordAnsiCodePage, 110},
    {"", WordUnknown, 111},
};

// ---- character state shared with the font and colour tables

void RtfReader::EndSuperSub() {
    if (subSup == 0) return;
    subSup = 0;
    FONTREC& rec = Pending(this);
    rec.height = baseHeight;
    rec.subSup = 0;
}

void RtfReader::ApplySuperSub(int state) {
    if (state == 0 || state == subSup) return;
    if (subSup != 0) EndSuperSub();
    subSup = state;
    const FONTREC* current = FontRecordAt(CurrentFontIndex());
    int32_t b = current ? current->height : 0;
    baseHeight = b;
    FONTREC& rec = Pending(this);
    rec.height = static_cast<int32_t>(b * 0.75);
    int32_t points = b == 0 ? 0 : static_cast<int32_t>((b < 0 ? -b : b) * static_cast<double>(0.05f) + 0.5);
    rec.subSup = state > 0 ? static_cast<int32_t>(points * 0.625) : static_cast<int32_t>(-points * 0.375);
}

int RtfReader::ApplyPlain() {
    SetColor(0);
    SelectRtfFont(defaultFont);
    EndSuperSub();
    FONTREC& rec = Pending(this);
    rec.height = -(((!rtfSeen || ownSignature) ? 20 : 24) / 2 * 20);
    baseHeight = rec.height;
    doc->newHTag = doc->savedHTag = 0;
    doc->newNTag = doc->savedNTag = 0;
    rec.bold = rec.hidden = rec.italic = rec.underline = rec.strike = 0;
    rec.allCaps = rec.shadow = rec.subSup = rec.width = 0;
    return 0;
}

void RtfReader::RecolourUnderline() {
    // The pending format matches the cached font's record while that is in
    // force, so the test needs no lookup; the change always reaches the
    // text read next.
    if (!foreign || doc->pending.underline == 0) return;
    int32_t index = RtfCurrentColourIndex(this);
    Pending(this).underline |= index;
}

// ---- Unicode characters

UINT RtfReader::CharsetCodePage(int32_t charset) const {
    if (charset == 1) return ansiCodePage > 0 ? static_cast<UINT>(ansiCodePage) : 1252;
    return RtfCharsetCodePage(charset);
}

int32_t RtfReader::AnsiCharset() const {
    if (ansiCodePage <= 0 || ansiCodePage == 1252) return 1;
    int32_t charset = RtfCodePageCharset(static_cast<UINT>(ansiCodePage));
    return charset >= 0 ? charset : 1;
}

namespace {

// The byte of a character in a code page (CP_SYMBOL for symbol fonts);
// -1 when the code page lacks it or is not known.
int RtfCharInCodePage(UINT codePage, int32_t code) {
    if (codePage == 0) return -1;
    WCHAR wide = static_cast<WCHAR>(code);
    char out[2] = {};
    BOOL usedDefault = FALSE;
    const DWORD flags = codePage == CP_SYMBOL ? 0 : WC_NO_BEST_FIT_CHARS;
    if (WideCharToMultiByte(codePage, flags, &wide, 1, out, 2, nullptr, &usedDefault) != 1 || usedDefault) return -1;
    return static_cast<unsigned char>(out[0]);
}

// The character sets a character may move to when its font's code page
// lacks it, in the order tried.
constexpr int32_t kRtfOtherCharsets[] = {0, 238, 204, 161, 162, 186};

}  // namespace

bool RtfReader::AppendUnicode(int32_t code) {
    if (code < 0x80) {
        if (code != 10 && code != 13) AppendChar(code);
        return true;
    }
    const FONTTABLE* table = DocFontTable(doc);
    const int32_t cached = doc->cachedFontIndex;
    const int32_t charset =
        cached >= 0 && cached < table->count ? table->records[cached].charset : doc->pending.charset;
    int byte = RtfCharInCodePage(CharsetCodePage(charset), code);
    if (byte < 0 && charset != 2) {
        // Another character set of the same face holds it: the text stays
        // readable where a fallback would lose it.
        for (int32_t other : kRtfOtherCharsets) {
            if (other == charset || CharsetCodePage(other) == CharsetCodePage(charset)) continue;
            byte = RtfCharInCodePage(CharsetCodePage(other), code);
            if (byte < 0) continue;
            BeginCharFormatChange(doc);
            doc->pending.charset = other;
            break;
        }
    }
    if (byte <= 0) return false;
    AppendChar(byte);
    return true;
}

bool RtfReader::SkipUnicodeFallback() {
    const char c = *cur;
    if (c == '{' || c == '}') {
        ucSkip = 0;
        return false;
    }
    if (c == '\r' || c == '\n') {
        ++cur;  // line ends are no characters
        return true;
    }
    --ucSkip;
    if (c != '\\') {
        ++cur;
        return true;
    }
    const char* p = cur + 1;
    if (*p == '\'') {
        ++p;
        for (int i = 0; i < 2 && *p; ++i) ++p;
    } else if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')) {
        while ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')) ++p;
        if (*p == '-') ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == ' ') ++p;
    } else if (*p) {
        ++p;
    }
    cur = const_cast<char*>(p);
    return true;
}
