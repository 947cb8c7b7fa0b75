// Export preparation: before the host saves the selected text as plain
// text, HTML or RTF for use outside the program, the text is rewritten so
// that nothing in it depends on the symbol fonts or on the all-caps
// attribute.  Symbol characters become ordinary characters, bullets in the
// bullet typeface become the standard bullet character, and for HTML every
// symbol character becomes a stretch of raw HTML between the marker bytes
// that the HTML writer copies as it stands.  The document itself changes.
//
// Also here: applying the pending character format to a paragraph range
// while leaving the paragraph's bullet alone.
#include "formats/HtmlBulletMap.h"
#include "formats/HtmlWriter.h"
#include "layout/Chunks.h"
#include "layout/Line.h"
#include "layout/TextOut.h"
#include "model/CharFormat.h"
#include "model/Fonts.h"
#include "model/Tags.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

constexpr char kExportBulletChar = static_cast<char>(149);
// The marker bytes around a stretch of raw HTML in the text.
constexpr char kExportHtmlOpen = static_cast<char>(152);
constexpr char kExportHtmlClose = static_cast<char>(153);

// White space as the export steps see it: blank, tab, line feed, vertical
// tab, form feed and carriage return.  Embedded objects (10 and 13) and the
// line and page breaks (11 and 12) are white space, so no step rewrites them.
bool ExportIsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const FONTREC* ExportFontRecord(const TEXT* doc, int32_t index) {
    const FONTTABLE* table = DocFontTable(doc);
    if (!table->records || index < 0 || index >= table->count) return nullptr;
    return &table->records[index];
}

// One step of the walk over a paragraph range: [start, end) lies in one font
// run, whose index and bounds are given too.
struct ExportSegment {
    int32_t start, end;
    int32_t font;
    int32_t runStart, runEnd;  // the whole run, clipped to the text
};

// The segment at pos: the first run whose end lies after pos, cut at to.
// False at the range end or without runs.
bool ExportSegmentAt(const TEXTPAR* par, int32_t pos, int32_t to, ExportSegment* seg) {
    if (pos >= to || par->fontRuns.count == 0) return false;
    const int32_t r = RunIndexAt(&par->fontRuns, pos);
    if (r < 0) return false;
    const TEXTRUN* run = par->fontRuns.At<TEXTRUN>(static_cast<unsigned>(r));
    seg->start = pos;
    // Runs that end before the text does leave the rest to the last run.
    seg->end = run->end > pos ? std::min(run->end, to) : to;
    seg->font = run->value;
    seg->runStart = r > 0 ? std::min(par->fontRuns.At<TEXTRUN>(static_cast<unsigned>(r - 1))->end, pos) : 0;
    seg->runEnd = std::min(std::max(run->end, seg->end), par->charCount);
    return true;
}

// The paragraph's range clamped to its text: false when nothing is left.
bool ExportClampRange(const TEXTPAR* par, int32_t* from, int32_t* to) {
    if (!par || !par->text || par->charCount <= 0) return false;
    *from = std::clamp(*from, 0, par->charCount);
    *to = std::clamp(*to, *from, par->charCount);
    return *from < *to;
}

// Upper-cases [start, end); true when a character changed.
bool ExportUpperCase(TEXTPAR* par, int32_t start, int32_t end) {
    bool changed = false;
    for (int32_t i = start; i < end; ++i) {
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(par->text[i])));
        changed = changed || up != par->text[i];
        par->text[i] = up;
    }
    return changed;
}

// Every character of [start, end) that is not white space becomes c; true
// when one changed.
bool ExportReplaceChars(TEXTPAR* par, int32_t start, int32_t end, char c) {
    bool changed = false;
    for (int32_t i = start; i < end; ++i) {
        if (ExportIsWhite(par->text[i]) || par->text[i] == c) continue;
        par->text[i] = c;
        changed = true;
    }
    return changed;
}

// Characters or runs of the paragraph changed in place: its chunks and lines
// are measured again.
void ExportRelayout(TEXTCTX* ctx, int32_t p) {
    PARITER it{};
    it.Init(ctx->text, p);
    if (!it.Par()) return;
    DiscardParLayout(ctx->text, &it);
    ctx->EnsureLayout(&it);
}

// Selects (p, from) .. (p, to) as the control's cursor properties do.
void ExportSelect(TEXTCTX* ctx, int32_t p, int32_t from, int32_t to) {
    ctx->SetCursor(p, from, 0, 1, 0);
    ctx->SetCursor(p, to, 1, 1, 0);
}

}  // namespace

void TEXTCTX::PrepareSelectionForExport(int kind) {
    TEXT* doc = text;
    if (!doc || doc->parCount <= 0 || TextPosEqual(doc->selStart, doc->selEnd)) return;
    const TEXTPOS start = doc->selStart, end = doc->selEnd, anchor = doc->anchor, cursor = doc->cursor;
    const int32_t p1 = std::clamp(start.par, 0, doc->parCount - 1);
    const int32_t p2 = std::clamp(end.par, 0, doc->parCount - 1);
    auto step = [&](int32_t p, int32_t from, int32_t to) {
        if (kind == 0) ReplaceSymbolChars('*', p, from, to);
        else if (kind == 2) PrepareParForHtml(p, from, to);
        else if (kind == 3) PrepareParBulletsForRtf(p, from, to);
    };
    for (int32_t p = p1; p <= p2; ++p) {
        const TEXTPAR* par = ParAt(doc, p);
        if (!par) continue;
        const int32_t from = p == p1 ? std::clamp(start.chr, 0, par->charCount) : 0;
        const int32_t to = p == p2 ? std::clamp(end.chr, 0, par->charCount) : par->charCount;
        step(p, from, to);
    }
    doc->selStart = start;
    doc->selEnd = end;
    doc->anchor = anchor;
    doc->cursor = cursor;
}

void TEXTCTX::ReplaceSymbolChars(char replacement, int32_t p, int32_t from, int32_t to) {
    TEXTPAR* par = ParAt(text, p);
    if (!ExportClampRange(par, &from, &to)) return;
    bool changed = false;
    ExportSegment seg{};
    for (int32_t pos = from; ExportSegmentAt(par, pos, to, &seg); pos = seg.end) {
        const FONTREC* rec = ExportFontRecord(text, seg.font);
        if (IsSymbolFont(rec)) changed |= ExportReplaceChars(par, seg.start, seg.end, replacement);
        if (rec && rec->allCaps > 0) changed |= ExportUpperCase(par, seg.start, seg.end);
    }
    if (changed) ExportRelayout(this, p);
}

void TEXTCTX::PrepareParBulletsForRtf(int32_t p, int32_t from, int32_t to) {
    TEXTPAR* par = ParAt(text, p);
    if (!ExportClampRange(par, &from, &to)) return;
    bool changed = false;
    bool waiting = false;           // a bullet run waits for the font of the text after it
    int32_t bulletStart = 0, bulletEnd = 0;
    ExportSegment seg{};
    for (int32_t pos = from; ExportSegmentAt(par, pos, to, &seg); pos = seg.end) {
        const FONTREC* rec = ExportFontRecord(text, seg.font);
        if (IsSymbolFont(rec) && IsBulletTypeface(rec)) {
            changed |= ExportReplaceChars(par, seg.start, seg.end, kExportBulletChar);
            waiting = true;
            bulletStart = seg.runStart;
            bulletEnd = seg.runEnd;
        } else if (waiting && !IsSymbolFont(rec)) {
            // The blank that follows a bullet is not yet the text after it.
            if (par->text[seg.start] == ' ' && seg.start <= bulletEnd + 1) continue;
            // The bullet's run takes the text's font.  The runs are counted
            // afresh when the table is compacted; the records' own counts
            // (the borrowers of their GDI fonts) stay as they are.
            SetRunRange(&par->fontRuns, par->charCount, bulletStart, bulletEnd, seg.font);
            waiting = false;
            changed = true;
        }
    }
    if (changed) ExportRelayout(this, p);
}

int TEXTCTX::ApplyFormatKeepBullet(int32_t n, TEXTPAR* par, int32_t from, int32_t to, int keepSymbolRuns) {
    TEXT* doc = text;
    if (!doc || !par || ParAt(doc, n) != par) return 0;
    // The pending format as the current format leaves it.
    BeginCharFormatChange(doc);
    FONTREC saved{};
    std::memcpy(&saved, &doc->pending, kFontKeySize);
    const TEXTPOS start = doc->selStart, end = doc->selEnd, anchor = doc->anchor, cursor = doc->cursor;
    const int32_t suppressed = doc->redrawSuppressed;
    doc->redrawSuppressed = 1;

    // The bullet test reads the paragraph's first line.
    PARITER it{};
    it.Init(doc, n);
    EnsureLayout(&it);
    const bool bulleted = ParIsBulleted(n) != 0;
    if (ExportClampRange(par, &from, &to)) {
        ExportSegment seg{};
        int32_t pos = from;
        while (ExportSegmentAt(par, pos, to, &seg)) {
            const bool symbol = IsSymbolFont(ExportFontRecord(doc, seg.font)) != 0;
            if (bulleted && pos == 0 && symbol && to > 2) {
                pos = 2;  // the bullet and its tab
                continue;
            }
            if (!(keepSymbolRuns && symbol)) {
                ExportSelect(this, n, seg.start, seg.end);
                BeginCharFormatChange(doc);
                std::memcpy(&doc->pending, &saved, kFontKeySize);
                FormatSelection();
                // The change may have split or merged the runs: the walk goes
                // on by position.
                par = ParAt(doc, n);
                if (!par || !par->text) break;
                to = std::min(to, par->charCount);
            }
            pos = seg.end;
        }
    }

    doc->selStart = start;
    doc->selEnd = end;
    doc->anchor = anchor;
    doc->cursor = cursor;
    doc->redrawSuppressed = suppressed;
    const int result = RedrawRange(&doc->selStart, &doc->selEnd);
    std::memcpy(&doc->pending, &saved, kFontKeySize);
    doc->cachedFontIndex = -1;
    return result;
}

// ---- HTML

namespace {

// Whether the record's face is the control's bullet typeface (the copy the
// control loaded at construction), case ignored.
bool ExportIsControlBulletFace(const CQLT32Ctrl* control, const FONTREC* rec) {
    if (!control || !rec) return false;
    char face[kFaceSize + 1] = {};
    std::memcpy(face, rec->face, kFaceSize);
    return strcasecmp(face, control->GetBulletTypeface()) == 0;
}

// The pixel size of a bullet image for a font of p points: the text size
// of the HTML size class of p.
int32_t ExportBulletPixels(int32_t points) {
    static const int32_t pixels[] = {8, 10, 12, 14, 18, 24, 36};
    return pixels[HtmlPointSizeClass(points) - 1];
}

// The HTML font size of a character reference for a font of p points.
int32_t ExportFontTagSize(int32_t points) {
    if (points <= 10) return 1;
    if (points <= 12) return 2;
    if (points <= 14) return 3;
    if (points <= 18) return 4;
    if (points <= 24) return 5;
    if (points <= 36) return 6;
    return 7;
}

const char* ExportFamilyList(int32_t pitchFamily) {
    switch (pitchFamily & 0xFF) {
    case 0x10: return ", Times New Roman, Times";
    case 0x30: return ", Courier New, Courier";
    default: return ", Arial, Helvetica";
    }
}

// A bullet image's side in pixels: s points at the screen's points per pixel,
// three quarters of it.
int32_t ExportImageSide(int32_t points, float pointsPerPixel) {
    if (pointsPerPixel <= 0.0f) return 0;
    return static_cast<int32_t>(std::fabs(points / static_cast<double>(pointsPerPixel)) * 3 / 4);
}

std::string ExportImageTag(const std::string& file, int32_t width, int32_t height) {
    char tail[96];
    std::snprintf(tail, sizeof tail, "\" width=\"%d\" height=\"%d\" align=\"top\">", width, height);
    return "<img src=\"" + file + tail;
}

}  // namespace

std::string TEXTCTX::BulletCharToHtml(int32_t lineHeight, int32_t lineAscent, int32_t fontIndex, FONTTABLE* fonts,
                                      COLORREF colour, unsigned char ch) {
    if (!fonts || !fonts->records || fontIndex < 0 || fontIndex >= fonts->count) return std::string();
    const FONTREC* rec = &fonts->records[fontIndex];
    CHtmlBulletMap* map = control ? control->GetBulletMap() : nullptr;
    std::string entry = map ? map->GetBulletFile(ExportIsControlBulletFace(control, rec) ? ch : -1) : std::string();
    if (entry.empty()) {
        CHtmlExportState* state = control ? control->GetHtmlExportState() : nullptr;
        if (!state) return std::string();
        int32_t width = 0, height = 0;
        const std::string file = state->MakeSymbolImage(fonts, fontIndex, ch, colour, lineHeight, lineAscent, &width, &height);
        return ExportImageTag(file, width, height);
    }
    const int32_t points = FontHeightToPoints(rec->height);
    if (entry.rfind("&#", 0) != 0 && entry.rfind("<b>&#", 0) != 0) {
        const int32_t side = ExportBulletPixels(points);
        return ExportImageTag(entry, ExportImageSide(side, g_pointsPerPixelX), ExportImageSide(side, g_pointsPerPixelY));
    }
    const uint32_t rgb = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    char tag[160];
    std::snprintf(tag, sizeof tag, "<font face=\"Arial%s\" size=\"%d\" color=\"#%06X\">", ExportFamilyList(rec->pitchFamily),
                  ExportFontTagSize(points), rgb);
    return tag + entry + "</font>";
}

namespace {

// The record of the font without all caps (found or added) for upper-cased
// text; the document's current format stays as it was.
int32_t ExportCapslessFont(TEXT* doc, int32_t index) {
    const FONTREC* rec = ExportFontRecord(doc, index);
    if (!rec) return index;
    FONTREC plain{};
    std::memcpy(&plain, rec, kFontKeySize);
    plain.allCaps = 0;
    const int32_t cached = doc->cachedFontIndex;
    ComputeDeviceRequest(doc, &plain);
    const int32_t found = FindOrAddFont(doc, &plain, -1, -1);
    doc->cachedFontIndex = cached;
    return found;
}

// Raw HTML goes into the text as one stretch of characters: control bytes
// (which the text would take as objects and breaks) become blanks.
std::string ExportRawHtml(const std::string& html) {
    std::string out;
    out.reserve(html.size() + 2);
    out += kExportHtmlOpen;
    for (char c : html) out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    out += kExportHtmlClose;
    return out;
}

}  // namespace

void TEXTCTX::PrepareParForHtml(int32_t p, int32_t from, int32_t to) {
    TEXT* doc = text;
    TEXTPAR* par = ParAt(doc, p);
    if (!ExportClampRange(par, &from, &to)) return;
    ExportSegment seg{};
    int32_t pos = from;
    bool capitals = false;  // runs took other records: the lines are laid out again
    while (par && ExportSegmentAt(par, pos, to, &seg)) {
        int32_t font = seg.font;
        const FONTREC* rec = ExportFontRecord(doc, font);
        if (rec && rec->allCaps > 0) {
            // The text in capitals, in the same font without all caps: the
            // record itself is shared by every document and by the text
            // outside the range, which keep their all caps.
            ExportUpperCase(par, seg.start, seg.end);
            font = ExportCapslessFont(doc, font);
            SetRunRange(&par->fontRuns, par->charCount, seg.start, seg.end, font);
            capitals = true;
            rec = ExportFontRecord(doc, font);
        }
        int32_t j = seg.start;
        if (IsSymbolFont(rec))
            while (j < seg.end && ExportIsWhite(par->text[j])) ++j;
        if (!IsSymbolFont(rec) || j >= seg.end) {
            pos = seg.end;
            continue;
        }
        // The character alone selected: its colour and its line.
        if (capitals) ExportRelayout(this, p);
        capitals = false;
        ExportSelect(this, p, j, j + 1);
        const auto colour = static_cast<COLORREF>(doc->newColour == kNotGiven ? 0 : doc->newColour);
        PARITER it{};
        it.Init(doc, p);
        if (!EnsureLayout(&it) || par->lines.count == 0) break;
        const TEXTLINE* line = par->lines.At<TEXTLINE>(0);
        for (unsigned i = 1; i < par->lines.count && par->lines.At<TEXTLINE>(i)->firstChar <= j; ++i)
            line = par->lines.At<TEXTLINE>(i);
        const std::string stretch = BulletCharToHtml(line->height, line->ascent, font, DocFontTable(doc), colour,
                                                     static_cast<unsigned char>(par->text[j]));
        if (stretch.empty()) {
            // Without the control's map and export state the character stays.
            pos = j + 1;
            continue;
        }
        const std::string html = ExportRawHtml(stretch);
        // The stretch replaces the character, in Arial.
        const int32_t before = par->charCount;
        SetFontName("Arial");
        SetFontCharSet(0);
        InsertString(html.c_str(), 15, 0, nullptr, 0);
        par = ParAt(doc, p);
        if (!par) break;
        const int32_t growth = par->charCount - before;
        to = std::min(to + growth, par->charCount);
        // On after the stretch: it is not touched again.
        pos = std::max(j + growth + 1, seg.start);
    }
    if (capitals) ExportRelayout(this, p);
}

std::string TEXTCTX::GetHtmlParBullet(int32_t p) {
    TEXT* doc = text;
    TEXTPAR* par = ParAt(doc, p);
    if (!par) return std::string();
    PARITER it{};
    it.Init(doc, p);
    if (!EnsureLayout(&it) || par->lines.count == 0 || BulletDescription(doc, par).empty()) return std::string();
    // The bullet alone selected gives its colour.
    ExportSelect(this, p, 0, 1);
    par = ParAt(doc, p);
    if (!par || par->lines.count == 0) return std::string();
    const auto colour = static_cast<COLORREF>(doc->newColour == kNotGiven ? 0 : doc->newColour);
    const TEXTLINE* line = par->lines.At<TEXTLINE>(0);
    return BulletCharToHtml(line->height, line->ascent, RunValueAt(&par->fontRuns, line->firstChar),
                            DocFontTable(doc), colour, static_cast<unsigned char>(par->text[0]));
}
