// The current character format of a document: the format new text gets and
// the font properties report.  It is a table record (the cached font index)
// or, while a change is being prepared or a selection is mixed, the pending
// format, whose integer fields may hold -4096 and whose face may be empty
// for "not given or mixed".
#include "model/Fonts.h"

#include "layout/TextOut.h"
#include "model/CharFormat.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

#include <platform/text.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Tags have their own marker, while colours and font fields use -4096. A tag that really holds
// this value cannot be told from a mixed one.
constexpr int32_t kMixedTag = INT32_MIN;  // 0x80000000: the selected values differ

// Unlike GetCurrentFontIndex this neither resolves the pending format nor adds a record, so
// property reads leave the table alone. Mixed markers are visible to the caller whenever no valid
// index is cached.
const FONTREC* CurrentRecord(const TEXT* doc) {
    FONTTABLE* table = DocFontTable(doc);
    int32_t cached = doc->cachedFontIndex;
    if (cached >= 0 && cached < table->count && table->records) return &table->records[cached];
    return &doc->pending;
}

// A null value leaves the face empty, which MergeCharFormatChange reads as "keep the face of the
// run".
void SetPendingFace(FONTREC* rec, const char* value) {
    std::memset(rec->face, 0, kFaceSize);
    if (value) std::memcpy(rec->face, value, strnlen(value, kFaceSize - 1));
}

// Case does not count: "Arial" and "ARIAL" are the same face.
bool FacesDiffer(const char* a, const char* b) { return strncasecmp(a, b, kFaceSize) != 0; }

// Field by field: a value that differs becomes -4096 in the pending format.
bool MarkMixed(int32_t& pending, int32_t value) {
    // Once a field is -4096, every later real value differs from it again, so the field stays
    // mixed for the rest of the scan.
    if (pending == value) return false;
    pending = kNotGiven;
    return true;
}

// The symbol guards of a scan: whether a symbol-font run is left out, noting
// in the record that the selection holds symbol text beyond a bullet.
bool SymbolRunSkipped(TEXT* doc, int32_t parIndex, int32_t runStart, int32_t runEnd, int32_t scanStart,
                      const FONTREC* runRec, tagDatCharFormatEx* rec) {
    // Without a record there are no guards, and symbol runs are scanned like others.
    if (!rec || !IsSymbolFont(runRec)) return false;
    int bulletKind = 0;
    // The bullet test is made only when the scan starts at the paragraph start and the run begins
    // within the first two characters. For a selection starting further in, bulletKind stays 0.
    if (scanStart == 0 && runStart < 2) {
        TEXTCTX ctx(doc);
        bulletKind = ctx.ParIsBulleted(parIndex);
    }
    // In a bulleted paragraph a symbol run over characters 0 to 2 is just the bullet and its tab
    // and is not noted; one over 0 to 9 reaches into the text and is.
    if (!(runStart == 0 && runEnd <= 2 && bulletKind != 0)) rec->mixedSymbol = 1;
    if (rec->DontChangeSymbolBullet && bulletKind != 0 && runEnd > 0 && runEnd <= 2) return true;
    // DontChangeSymbol leaves out every symbol run, whereas DontChangeSymbolBullet above covers
    // only a bullet run ending by character 2.
    return rec->DontChangeSymbol != 0;
}

// One attribute-run array over [from, to): the first value of the first
// paragraph is taken, any other value makes the result mixed.
template <class Take, class Compare>
void ScanAttributeRuns(const DYNARR& runs, int32_t from, int32_t to, bool first, Take take, Compare compare) {
    // With from 3, to 8 and runs ending at 3, 6 and 12, the first run is passed over, the second
    // is taken, the third is compared and ends the loop. When first is false, even the first
    // overlapping run is compared with what earlier paragraphs left.
    bool taken = !first;
    for (unsigned i = 0; i < runs.count; ++i) {
        const TEXTRUN* run = runs.At<TEXTRUN>(i);
        if (run->end <= from) continue;
        if (!taken) {
            take(run->value);
            taken = true;
        } else {
            compare(run->value);
        }
        if (run->end >= to) break;
    }
}

}  // namespace

// ---- the current format

int32_t GetCurrentFontIndex(TEXT* doc) {
    // Turns the pending format into a table index, adding a record if no match exists, and caches
    // it so that later calls return at once.
    if (!doc) return 0;
    FONTTABLE* table = DocFontTable(doc);
    if (doc->cachedFontIndex >= 0 && doc->cachedFontIndex < table->count) return doc->cachedFontIndex;
    ComputeDeviceRequest(doc, &doc->pending);
    int32_t index = FindOrAddFont(doc, &doc->pending, -1, -1);
    // After a failed lookup the cached index stays unset, so the next call tries again; 0 is only
    // a fallback for the caller.
    if (index < 0 || index >= table->count) return 0;
    doc->cachedFontIndex = index;
    // The whole record is copied, not just its key part, so the pending format agrees with the
    // table entry now cached.
    std::memcpy(&doc->pending, &table->records[index], sizeof(FONTREC));
    return index;
}

// Every change to the pending format starts here, because a valid cached index takes precedence
// over it. A second call returns at once, so several changes in a row accumulate instead of being
// overwritten by the table record.
void BeginCharFormatChange(TEXT* doc) {
    if (!doc || doc->cachedFontIndex < 0) return;
    FONTTABLE* table = DocFontTable(doc);
    if (doc->cachedFontIndex < table->count && table->records)
        std::memcpy(&doc->pending, &table->records[doc->cachedFontIndex], kFontKeySize);
    doc->cachedFontIndex = -1;
}

// Lays the given pending fields over the record at index and returns the index of the result. A
// run of height -240 without bold, merged with bold 1 and height -4096, becomes -240 bold. The
// base record, the pending format and the cached index are not modified here; an index out of
// range falls back to record 0.
int32_t MergeCharFormatChange(TEXT* doc, int32_t index) {
    if (!doc) return 0;
    FONTTABLE* table = DocFontTable(doc);
    FONTREC merged{};
    if (table->records && table->count > 0)
        std::memcpy(&merged, &table->records[index >= 0 && index < table->count ? index : 0], kFontKeySize);
    const FONTREC& p = doc->pending;
    auto given = [](int32_t v) { return v != kNotGiven; };
    if (given(p.pitchFamily)) merged.pitchFamily = p.pitchFamily;
    if (given(p.charset)) merged.charset = p.charset;
    if (given(p.bold)) merged.bold = p.bold;
    if (p.face[0]) std::memcpy(merged.face, p.face, kFaceSize);
    // Zero also means "not given" for height and width, in contrast to the flags, where 0 switches
    // an effect off.
    if (given(p.height) && p.height != 0) merged.height = p.height;
    if (given(p.width) && p.width != 0) merged.width = p.width;
    if (given(p.hidden)) merged.hidden = p.hidden;
    if (given(p.allCaps)) merged.allCaps = p.allCaps;
    if (given(p.italic)) merged.italic = p.italic;
    if (given(p.underline)) merged.underline = p.underline;
    if (given(p.strike)) merged.strike = p.strike;
    if (given(p.shadow)) merged.shadow = p.shadow;
    if (given(p.subSup)) merged.subSup = p.subSup;
    ComputeDeviceRequest(doc, &merged);
    return FindOrAddFont(doc, &merged, -1, -1);
}

// ---- the scan of a selection

int RunFormatDiffers(TEXT* doc, int32_t parIndex, int32_t runStart, int32_t runEnd, int32_t scanStart,
                     int32_t /*scanEnd*/, FONTREC* pending, const FONTREC* runRec, int* skipped,
                     tagDatCharFormatEx* rec) {
    // A skipped run returns 0 and leaves the pending format untouched, so excluded symbol text
    // cannot make the selection look mixed.
    bool skip = SymbolRunSkipped(doc, parIndex, runStart, runEnd, scanStart, runRec, rec);
    if (skipped) *skipped = skip ? 1 : 0;
    if (skip || !pending || !runRec) return 0;
    bool differs = false;
    // An empty face already means mixed and is not compared again, so a later run cannot bring a
    // name back.
    if (pending->face[0] && FacesDiffer(pending->face, runRec->face)) {
        std::memset(pending->face, 0, kFaceSize);
        differs = true;
    }
    // The compound assignment evaluates every call; a short-circuiting || would leave the fields
    // after the first difference unmarked.
    differs |= MarkMixed(pending->pitchFamily, runRec->pitchFamily);
    differs |= MarkMixed(pending->charset, runRec->charset);
    differs |= MarkMixed(pending->height, runRec->height);
    differs |= MarkMixed(pending->width, runRec->width);
    differs |= MarkMixed(pending->bold, runRec->bold);
    differs |= MarkMixed(pending->hidden, runRec->hidden);
    differs |= MarkMixed(pending->italic, runRec->italic);
    differs |= MarkMixed(pending->underline, runRec->underline);
    differs |= MarkMixed(pending->strike, runRec->strike);
    differs |= MarkMixed(pending->shadow, runRec->shadow);
    differs |= MarkMixed(pending->subSup, runRec->subSup);
    differs |= MarkMixed(pending->allCaps, runRec->allCaps);
    return differs ? 1 : 0;
}

// The return value says whether the paragraph was scanned, not whether it differs. An empty range
// returns 0, so the caller still takes its reference values from a later paragraph.
int ScanParagraphFormat(TEXT* doc, int32_t parIndex, TEXTPAR* par, int32_t from, int32_t to, int first,
                        tagDatCharFormatEx* rec) {
    if (!doc || !par || from == to) return 0;
    FONTTABLE* table = DocFontTable(doc);
    bool referenceTaken = !first;
    bool differs = false;
    const DYNARR& runs = par->fontRuns;
    for (unsigned i = 0; i < runs.count; ++i) {
        const TEXTRUN* run = runs.At<TEXTRUN>(i);
        if (run->end <= from) continue;
        int32_t runStart = i == 0 ? 0 : runs.At<TEXTRUN>(i - 1)->end;
        if (run->value >= 0 && run->value < table->count) {
            const FONTREC* runRec = &table->records[run->value];
            if (!referenceTaken) {
                // A skipped symbol run does not become the reference; the next run that is not
                // left out does.
                if (!SymbolRunSkipped(doc, parIndex, runStart, run->end, from, runRec, rec)) {
                    std::memcpy(&doc->pending, runRec, kFontKeySize);
                    doc->cachedFontIndex = run->value;
                    referenceTaken = true;
                }
            } else {
                int skipped = 0;
                differs |= RunFormatDiffers(doc, parIndex, runStart, run->end, from, to, &doc->pending, runRec,
                                            &skipped, rec) != 0;
            }
        }
        if (run->end >= to) break;
    }
    // One difference is enough to drop the index, so that readers see the pending format with its
    // markers. A uniform selection keeps the index of its reference run.
    if (differs) doc->cachedFontIndex = -1;

    // Colour and tag runs start from first, not from the font reference, because the symbol guards
    // apply to fonts alone.
    bool firstValues = first != 0;
    // Colours are compared after conversion to RGB, so a palette index and the same colour given
    // directly do not count as mixed.
    ScanAttributeRuns(
        par->colourRuns, from, to, firstValues,
        [&](int32_t v) { doc->newColour = static_cast<int32_t>(RunColourToRgb(doc, v)); },
        [&](int32_t v) {
            if (doc->newColour != static_cast<int32_t>(RunColourToRgb(doc, v))) doc->newColour = kNotGiven;
        });
    ScanAttributeRuns(
        par->hTagRuns, from, to, firstValues, [&](int32_t v) { doc->newHTag = v; },
        [&](int32_t v) {
            if (doc->newHTag != v) doc->newHTag = kMixedTag;
        });
    ScanAttributeRuns(
        par->nTagRuns, from, to, firstValues, [&](int32_t v) { doc->newNTag = v; },
        [&](int32_t v) {
            if (doc->newNTag != v) doc->newNTag = kMixedTag;
        });
    return 1;
}

// selStart must not lie after selEnd, since the paragraphs are walked upwards from one to the
// other. A collapsed selection returns before anything is written, which preserves the format set
// for new text.
void ScanSelectionFormat(TEXT* doc, tagDatCharFormatEx* rec) {
    if (!doc || doc->parCount <= 0 || TextPosEqual(doc->selStart, doc->selEnd)) return;
    // Positions outside the document are clamped: with 4 paragraphs, paragraph 9 becomes 3.
    auto clampPar = [&](int32_t p) { return p < 0 ? 0 : (p >= doc->parCount ? doc->parCount - 1 : p); };
    int32_t startPar = clampPar(doc->selStart.par);
    int32_t endPar = clampPar(doc->selEnd.par);
    auto clampChar = [&](int32_t p, int32_t c) {
        TEXTPAR* par = ParAt(doc, p);
        int32_t n = par ? par->charCount : 0;
        return c < 0 ? 0 : (c > n ? n : c);
    };
    int32_t startChar = clampChar(startPar, doc->selStart.chr);
    int32_t endChar = clampChar(endPar, doc->selEnd.chr);

    bool scanned = false;
    for (int32_t p = startPar; p <= endPar; ++p) {
        TEXTPAR* par = ParAt(doc, p);
        if (!par) continue;
        int32_t from = p == startPar ? startChar : 0;
        int32_t to = p == endPar ? endChar : par->charCount;
        // The first paragraph that holds selected characters gives the
        // reference values.
        scanned |= ScanParagraphFormat(doc, p, par, from, to, scanned ? 0 : 1, rec) != 0;
    }

    TEXTPAR* start = ParAt(doc, startPar);
    int32_t tag = start ? start->parTag : 0;
    for (int32_t p = startPar + 1; p <= endPar; ++p) {
        TEXTPAR* par = ParAt(doc, p);
        if (par && par->parTag != tag) tag = kMixedTag;
    }
    // The paragraph tag is compared over every paragraph touched, including those without selected
    // characters.
    doc->defaultParTag = tag;
    doc->savedHTag = doc->newHTag;
    doc->savedNTag = doc->newNTag;
}

void RefreshSelectionFormat(TEXT* doc, tagDatCharFormatEx* rec) {
    if (!doc || TextPosEqual(doc->selStart, doc->selEnd)) return;
    // The old index is dropped before the scan so that it cannot outlive the selection it
    // described; the scan sets it again if the fonts agree.
    doc->cachedFontIndex = -1;
    ScanSelectionFormat(doc, rec);
}

// Both ends are included, so a collapsed selection still tags the paragraph it stands in. An empty
// document only gets the default.
void SetSelectedParagraphTag(TEXT* doc, int32_t value) {
    if (!doc) return;
    if (doc->parCount > 0) {
        auto clampPar = [&](int32_t p) { return p < 0 ? 0 : (p >= doc->parCount ? doc->parCount - 1 : p); };
        for (int32_t p = clampPar(doc->selStart.par); p <= clampPar(doc->selEnd.par); ++p)
            if (TEXTPAR* par = ParAt(doc, p)) par->parTag = value;
    }
    doc->defaultParTag = value;
}

// ---- the font properties

BSTR TEXTCTX::GetFontName() {
    // The extra byte terminates a face that fills its field. A mixed face, or no document, gives
    // an empty string; the caller owns the returned BSTR.
    char face[kFaceSize + 1] = {};
    if (text) std::memcpy(face, CurrentRecord(text)->face, kFaceSize);
    std::u16string wide = platform::AnsiToUtf16(face);
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
}

// Copies the current format into the control's property fields, except for the face, which
// GetFontName reads directly.
int TEXTCTX::LoadCurrentFormat() {
    if (!text || !data) return 1;
    const FONTREC* cur = CurrentRecord(text);
    // Positive flags become -1, the automation value for True, while 0 and the mixed marker -4096
    // pass unchanged.
    auto flag = [](int32_t v) { return v > 0 ? -1 : v; };
    // Dividing by 16 removes the pitch bits, 34 giving family 2. A mixed value appears as -256
    // here.
    data->fontFamily = cur->pitchFamily / 16;
    data->fontCharSet = cur->charset;
    data->fontSize = cur->height;
    data->fontWidth = cur->width;
    data->fontUnder = cur->underline;
    data->fontShadow = cur->shadow;
    data->fontSubSup = cur->subSup;
    data->fontBold = flag(cur->bold);
    data->fontItalic = flag(cur->italic);
    data->fontStrike = flag(cur->strike);
    data->fontAllCaps = flag(cur->allCaps);
    data->hiddenFont = flag(cur->hidden);
    return 1;
}

// Replaces the whole format at once, where the setters below change one field each. An index out
// of range is clamped to the first or last record.
void TEXTCTX::SetFontIndex(int32_t index) {
    if (!text) return;
    BeginCharFormatChange(text);
    FONTTABLE* table = DocFontTable(text);
    if (table->records && table->count > 0) {
        if (index < 0) index = 0;
        if (index >= table->count) index = table->count - 1;
        std::memcpy(&text->pending, &table->records[index], kFontKeySize);
    }
    FormatSelection();
}

void TEXTCTX::SetFontFamily(int32_t value) {
    if (!text) return;
    BeginCharFormatChange(text);
    // Family 2 is stored as 32 with the pitch bits cleared; a negative family becomes 0.
    text->pending.pitchFamily = (value > 0 ? value : 0) * 16;
    FormatSelection();
}

void TEXTCTX::SetFontName(const char* value) {
    if (!text) return;
    BeginCharFormatChange(text);
    SetPendingFace(&text->pending, value);
    FormatSelection();
}

void TEXTCTX::SetFontSize(int32_t value) {
    if (!text) return;
    BeginCharFormatChange(text);
    // The value is stored with its sign as given, unlike in ApplyCharFormatRecord, and 0 leaves
    // heights alone in a merge.
    text->pending.height = value;
    FormatSelection();
}

void TEXTCTX::SetFontWidth(int32_t value) {
    if (!text) return;
    BeginCharFormatChange(text);
    text->pending.width = value;
    FormatSelection();
}

void TEXTCTX::SetFontBold(int32_t value) {
    if (!text) return;
    BeginCharFormatChange(text);
    // Any nonzero value, including the -1 that LoadCurrentFormat reports, is stored as 1.
    text->pending.bold = value ? 1 : 0;
    FormatSelection();
}

void TEXTCTX::SetFontItalic(int32_t value) {
    if (!text) return;
    BeginCharFormatChange(text);
    text->pending.italic = value ? 1 : 0;
    FormatSelection();
}

void TEXTCTX::SetFontAllCaps(int32_t value) {
    if (!text) return;
    BeginCharFormatChange(text);
    text->pending.allCaps = value ? 1 : 0;
    FormatSelection();
}

void TEXTCTX::SetFontUnder(int32_t value) {
    if (!text) return;
    BeginCharFormatChange(text);
    // -1 becomes 1024, style 1 without double or colour. Lower values, -4096 among them, switch
    // the underline off, and others are taken as finished codes such as 1286.
    text->pending.underline = value == -1 ? 1024 : (value < -1 ? 0 : value);
    FormatSelection();
}

void TEXTCTX::SetFontStrike(int32_t value) {
    if (!text) return;
    BeginCharFormatChange(text);
    text->pending.strike = value ? 1 : 0;
    FormatSelection();
}

void TEXTCTX::SetFontShadow(int32_t value) {
    if (!text) return;
    BeginCharFormatChange(text);
    text->pending.shadow = value;
    FormatSelection();
}

void TEXTCTX::SetFontSubSup(int32_t value) {
    if (!text) return;
    BeginCharFormatChange(text);
    // The offset is stored as given, without the rounding to even numbers that
    // ApplyCharFormatRecord makes.
    text->pending.subSup = value;
    FormatSelection();
}

void TEXTCTX::SetFontCharSet(int32_t value) {
    if (!text) return;
    BeginCharFormatChange(text);
    // 0 is a real charset, ANSI_CHARSET, and is kept; only negative values fall back to
    // DEFAULT_CHARSET.
    text->pending.charset = value < 0 ? DEFAULT_CHARSET : value;
    FormatSelection();
}
