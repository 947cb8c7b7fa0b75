// The numbered properties of the character format: the font setters and
// readers, the font colour, the font index and table, and the 128-byte
// character-format record of the editor library.  The group's entry hands
// the other numbers of the group to the picture, device and switch parts.
#include "layout/TextOut.h"
#include "model/CharFormat.h"
#include "model/Fonts.h"
#include "model/Notify.h"
#include "model/Tags.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

#include <platform/text.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A 32-bit value as the number's signed value (16-bit dispatch values
// arrive sign-extended).
int32_t Int(LPARAM value) { return static_cast<int32_t>(value); }

// Folds any nonzero input to -1, so 1, 2 and -1 all read back as the same true.
int32_t Flag(int32_t value) { return value ? -1 : 0; }

// -|value| without overflow.
int32_t NegAbs(int32_t value) { return value < 0 ? value : (value == INT32_MIN ? INT32_MIN : -value); }

// Points (the value) to twips, negative: -(whole part of |value / 0.05 + 0.5|).
int32_t PointsToNegTwips(int32_t points) {
    // Twelve points give 12 / 0.05 + 0.5 = 240.5, returned as -240; zero gives 0.5, which
    // truncates to 0.
    double twips = std::fabs(points / 0.05 + 0.5);
    // Keeps the cast below in range: 200,000,000 points would come to about 4,000,000,000 twips,
    // more than an int32_t holds.
    twips = std::min(twips, 2147483647.0);
    return -static_cast<int32_t>(twips);
}

// Twips (a stored width) to whole points: (|width| x 0.05) + 0.5, truncated.
int32_t TwipsToPoints(int32_t twips) {
    // A stored -240 gives 12.0 + 0.5 and reads back as 12. The absolute value is taken on a
    // double, so INT32_MIN does not overflow.
    return static_cast<int32_t>(std::fabs(static_cast<double>(twips)) * 0.05 + 0.5);
}

// A font colour as the colour property reports it: -4096 as it is, a
// colour index (top byte 0xFF) as that entry of the fixed table, else the
// value as stored.
int32_t ReportedFontColour(int32_t value) {
    // This test has to come first: -4096 is 0xFFFFF000, whose top byte is also 0xFF, so the index
    // test below would report it as entry 0 of the table.
    if (value == kNotGiven) return kNotGiven;
    auto v = static_cast<uint32_t>(value);
    // The low four bits pick the entry, so 0xFF000003 reads entry 3 and no index goes past entry
    // 15.
    if ((v >> 24) == 0xFF) return static_cast<int32_t>(kFixedColourTable[v & 15] & 0xFFFFFFu);
    return value;
}

bool SelectionEmpty(const TEXT* doc) { return TextPosEqual(doc->selStart, doc->selEnd); }

}  // namespace

// ---- the group's entry and the shared helpers

int TEXTCTX::SetFormatGroupProperty(int32_t number, LPARAM value, int32_t* result) {
    // A part returns 0 for a number outside its list, and the first one that returns 1 ends the
    // chain. The 1 means claimed, not done: *result tells whether the request was refused.
    return SetCharFormatProperty(number, value, result) || SetPictureProperty(number, value, result) ||
           SetDeviceProperty(number, value, result) || SetSwitchProperty(number, value, result);
}

int TEXTCTX::GetFormatGroupProperty(int32_t number, LPARAM out, int32_t* result) {
    // The lists for reading differ from those for setting: 39 and 126 can be read but not set, 22
    // and 124 set but not read.
    return GetCharFormatProperty(number, out, result) || GetPictureProperty(number, out, result) ||
           GetDeviceProperty(number, out, result) || GetSwitchProperty(number, out, result);
}

// The return value says whether the number is the caller's, *result whether the caller may go on.
// A reader asked for 47 with a null slot gets 1 with *result 1 and stops; a number outside the
// list leaves *result untouched for the next part.
int TEXTCTX::ClaimFormatNumber(int32_t number, const int32_t* numbers, int count, bool usable, int32_t* result) {
    if (std::find(numbers, numbers + count, number) == numbers + count) return 0;
    *result = text && usable ? 0 : 1;
    return 1;
}

// The slot is 16 bits wide: -1 and -4096 arrive whole, but 40000 would read as -25536.
void TEXTCTX::PutProp16(LPARAM out, int32_t value) {
    if (out) *reinterpret_cast<int16_t*>(out) = static_cast<int16_t>(value);
}

void TEXTCTX::PutProp32(LPARAM out, int32_t value) {
    if (out) *reinterpret_cast<int32_t*>(out) = value;
}

void TEXTCTX::PutPropText(LPARAM out, const char* text) {
    if (!out) return;
    // A null text is answered as an empty string. The BSTR put into the slot belongs to the
    // caller, who has to free it.
    std::u16string wide = platform::AnsiToUtf16(text ? text : "");
    *reinterpret_cast<BSTR*>(out) =
        SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
}

void TEXTCTX::RepaintFormatGroup() {
    if (!hwnd) return;
    if (control && control->RunMode() == 2) InvalidateWithChildren(hwnd);
    else SafeInvalidateRect(hwnd, nullptr, TRUE);
}

void TEXTCTX::MarkFormatChangePending() {
    // Bit 4: the current font index is reported by the next pass whatever
    // it was before.
    if (text && text->lastNotified) text->lastNotified[kNotifyForced] |= 4;
}

// ---- the 128-byte record with the bullets left alone

void TEXTCTX::SetFontCharFormatKeepBullet(tagDatCharFormatEx* rec) {
    TEXT* doc = text;
    if (!doc || !rec) return;
    // Kept by value, because the passes below work through the document's own selection; the four
    // positions are put back after the record is applied and again after the paragraph loop.
    const TEXTPOS start = doc->selStart, end = doc->selEnd, anchor = doc->anchor, cursor = doc->cursor;

    // The selection's own character set.
    tagDatCharFormatEx own{};
    own.cbSize = kCharFormatPartSize;
    own.dwMask = kCharFormatFace;
    GetFontCharFormat(&own);
    // A symbol selection that the record marks as meant takes the whole record in the ordinary
    // way, with no separate treatment of bullets.
    if (own.bCharSet == SYMBOL_CHARSET && rec->symbolSelection) {
        SetFontCharFormatDefault(rec);
        return;
    }

    // The colour reaches the whole selection, bullets included.
    tagDatCharFormatEx copy = *rec;
    // With the mask cut to the colour bit, this first pass changes nothing but the colour; the
    // record's full mask comes back for the second pass.
    copy.dwMask = rec->dwMask & kCharFormatColour;
    SetFontCharFormatDefault(&copy);
    copy.dwMask = rec->dwMask;
    copy.crTextColor = kNotGiven;  // given already
    int changed = 0;
    ApplyCharFormatRecord(&copy, &changed);

    doc->selStart = start, doc->selEnd = end, doc->anchor = anchor, doc->cursor = cursor;
    // An empty selection has no characters to walk over, and the parCount test also keeps the
    // bounds of the clamps below in order.
    if (SelectionEmpty(doc) || doc->parCount <= 0) return;
    const int32_t firstPar = std::clamp(start.par, 0, doc->parCount - 1);
    const int32_t lastPar = std::clamp(end.par, 0, doc->parCount - 1);
    auto clampChar = [&](int32_t p, int32_t c) {
        const TEXTPAR* par = ParAt(doc, p);
        return std::clamp(c, 0, par ? par->charCount : 0);
    };
    const int32_t from = clampChar(firstPar, start.chr), to = clampChar(lastPar, end.chr);
    for (int32_t p = firstPar; p <= lastPar; ++p) {
        TEXTPAR* par = ParAt(doc, p);
        if (!par) continue;
        // Only the end paragraphs are cut: a selection from paragraph 2, character 5 to paragraph
        // 4, character 3 covers 2 from 5 to its end, 3 whole, and 4 from 0 to 3.
        ApplyFormatKeepBullet(p, par, p == firstPar ? from : 0, p == lastPar ? to : par->charCount,
                              rec->DontChangeSymbol);
    }
    doc->selStart = start, doc->selEnd = end, doc->anchor = anchor, doc->cursor = cursor;
    RedrawRange(&doc->selStart, &doc->selEnd);
}

// ---- setters

int TEXTCTX::SetCharFormatProperty(int32_t number, LPARAM value, int32_t* result) {
    static const int32_t kNumbers[] = {28, 33, 34, 35, 36, 37, 38, 40, 41, 42, 43, 44, 47, 48, 71, 113, 143};
    // While a stream is busy these numbers are still claimed, but refused with *result 1.
    if (!ClaimFormatNumber(number, kNumbers, text && !text->streamBusy, result)) return 0;
    if (*result) return 1;
    TEXT* doc = text;
    const int32_t v = Int(value);
    switch (number) {
        case 28: {
            int32_t colour = v;
            // Under the colour limit the index form goes into the settings, the text and newColour
            // alike; ReportedFontColour turns it back into a colour for the reader.
            if (doc->limitFontColors)
                colour = static_cast<int32_t>(0xFF000000u |
                                              static_cast<uint32_t>(ColorRefToIndex(static_cast<COLORREF>(v))));
            if (data) data->fontColor = colour;
            // In unifont mode one colour goes to the whole text, so the selection is first
            // stretched from the start to the end of the last paragraph.
            if (doc->unifontMode && doc->parCount > 0) {
                const TEXTPAR* last = ParAt(doc, doc->parCount - 1);
                doc->selStart = doc->anchor = TEXTPOS{0, 0, nullptr};
                doc->selEnd = doc->cursor = TEXTPOS{doc->parCount - 1, last ? last->charCount : 0, nullptr};
            }
            AcquireDC();
            SetSelectionColour(this, colour);
            doc->newColour = colour;
            if (!SelectionEmpty(doc)) RepaintFormatGroup();
            return 1;
        }
        case 38: {
            auto* rec = reinterpret_cast<tagDatCharFormatEx*>(value);
            if (!rec) {
                *result = 1;
                return 1;
            }
            // The bullet flag wins when both flags are set.
            if (rec->DontChangeSymbolBullet) SetFontCharFormatKeepBullet(rec);
            else if (rec->DominatFontIsNotSymbol) EnsureDominantFontNotSymbol(rec);
            else SetFontCharFormatDefault(rec);
            MarkFormatChangePending();
            return 1;
        }
        case 47: {
            FONTTABLE* table = DocFontTable(doc);
            // The index is held inside the table: with five fonts 9 becomes 4 and -3 becomes 0.
            // With an empty table 0 is used and the cached index stays as it was.
            int32_t index = std::max(v, 0);
            if (table->count > 0) index = std::min(index, table->count - 1);
            else index = 0;
            SetFontIndex(index);
            if (index < table->count) doc->cachedFontIndex = index;
            if (data) data->fontIndex = index;
            return 1;
        }
        case 48:
            // Setting 48 is a command, not a count: zero compacts the table and other values are
            // refused.
            if (v != 0) {
                *result = 1;
                return 1;
            }
            CompactFontTable(doc, IsDocEmpty(doc) != 0);
            return 1;
        case 71:
            // Checked before the second switch, so a refused value reaches neither the settings
            // nor the text.
            if (v < -500 || v > 500) {
                *result = 1;
                return 1;
            }
            break;
        default:
            break;
    }

    // The format setters: the value into the settings block, then the one
    // field of the pending format applied to the selection.
    CONTROLDATA scratch{};
    // Without a settings block the values land in a scratch one and are dropped, while the
    // selection is still formatted.
    CONTROLDATA* d = data ? data : &scratch;
    switch (number) {
        case 33:
            d->fontFamily = v;
            SetFontFamily(v);
            break;
        case 34: {
            const char* face = reinterpret_cast<const char*>(value);
            // Clearing the field first and copying at most its size less one leaves a terminating
            // zero; a null face gives an empty name.
            std::memset(d->fontName, 0, sizeof d->fontName);
            if (face) std::memcpy(d->fontName, face, strnlen(face, sizeof d->fontName - 1));
            SetFontName(d->fontName);
            break;
        }
        case 35:
            // 12 and -12 are both stored as -12, and the reader drops the sign again. -4096 passes
            // through unchanged.
            d->fontSize = NegAbs(v);
            SetFontSize(d->fontSize);
            break;
        case 36:
            d->fontWidth = PointsToNegTwips(v);
            SetFontWidth(d->fontWidth);
            break;
        case 37:
            d->fontBold = Flag(v);
            SetFontBold(v);
            break;
        case 40:
            d->fontItalic = Flag(v);
            SetFontItalic(v);
            break;
        case 41:
            d->fontAllCaps = v ? 1 : 0;
            SetFontAllCaps(v);
            break;
        case 42:
            // 1 is turned into -1; other values, such as 2, are kept as given.
            d->fontUnder = v == 1 ? -1 : v;
            SetFontUnder(d->fontUnder);
            break;
        case 43:
            d->fontStrike = Flag(v);
            SetFontStrike(v);
            break;
        case 44:
            // The 0x1000 bit is left out of the saved value but still reaches SetFontShadow:
            // 0x1001 is saved as 1.
            d->fontShadow = v & ~0x1000;
            SetFontShadow(v);
            break;
        case 71:
            // Odd values go to the even number nearer zero: 7 becomes 6 and -7 becomes -6.
            d->fontSubSup = v / 2 * 2;
            SetFontSubSup(d->fontSubSup);
            break;
        case 113:
            d->fontCharSet = v;
            SetFontCharSet(v);
            break;
        case 143:
            d->hiddenFont = v;
            SetFontHidden(v ? kParEnd : 0);
            break;
        default:
            break;
    }
    MarkFormatChangePending();
    return 1;
}

// ---- readers

int TEXTCTX::GetCharFormatProperty(int32_t number, LPARAM out, int32_t* result) {
    static const int32_t kNumbers[] = {28, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 47, 48, 71, 113,
                                       143};
    if (!ClaimFormatNumber(number, kNumbers, out != 0, result)) return 0;
    if (*result) return 1;
    TEXT* doc = text;
    switch (number) {
        case 28:
            PutProp32(out, ReportedFontColour(doc->newColour));
            return 1;
        case 34: {
            *reinterpret_cast<BSTR*>(out) = GetFontName();
            return 1;
        }
        case 38:
            GetFontCharFormat(reinterpret_cast<tagDatCharFormatEx*>(out));
            return 1;
        case 39:
            GetDominantCharFormat(reinterpret_cast<tagDatCharFormatEx*>(out));
            return 1;
        case 47:
            // With no selection the index is worked out at the moment of reading; otherwise the
            // cached index answers, and a negative one is reported as not given.
            if (SelectionEmpty(doc)) PutProp16(out, GetCurrentFontIndex(doc));
            else PutProp16(out, doc->cachedFontIndex < 0 ? kNotGiven : doc->cachedFontIndex);
            return 1;
        case 48:
            PutProp16(out, DocFontTable(doc)->count);
            return 1;
        default:
            break;
    }

    // The readers of the settings block: the current format copied in first.
    CONTROLDATA scratch{};
    CONTROLDATA* saved = data;
    // LoadCurrentFormat fills whatever data points to, so a scratch block stands in when there is
    // none.
    if (!data) data = &scratch;
    LoadCurrentFormat();
    const CONTROLDATA& d = *data;
    // Put back before anything can return, since scratch dies with this call; d still refers to
    // the block that was filled.
    data = saved;
    int32_t answer = 0;
    switch (number) {
        case 33: answer = d.fontFamily; break;
        // The -4096 mark is tested before the sign is dropped, or it would read as size 4096; in
        // the width below it would read as 205 points.
        case 35: answer = d.fontSize == kNotGiven ? kNotGiven : std::abs(d.fontSize); break;
        case 36: answer = d.fontWidth == kNotGiven ? kNotGiven : (d.fontWidth == 0 ? 0 : TwipsToPoints(d.fontWidth)); break;
        case 37: answer = d.fontBold; break;
        case 40: answer = d.fontItalic; break;
        case 41: answer = d.fontAllCaps; break;
        case 42: answer = d.fontUnder; break;
        case 43: answer = d.fontStrike; break;
        case 44: answer = d.fontShadow; break;
        case 71: answer = d.fontSubSup; break;
        case 113: answer = d.fontCharSet; break;
        // Answers 0 while hidden text is not being shown, whatever the format itself says.
        case 143: answer = d.showHidden ? d.hiddenFont : 0; break;
        default: break;
    }
    PutProp16(out, answer);
    return 1;
}
