// Paragraph operations behind the control's methods: bullets put in front
// of paragraphs and taken away, bullets copied by Enter, the hanging indent
// of bullets, trimming blank text at the start and end of the document,
// recolouring behind colour markers, paragraph values over the selection,
// soft returns and page breaks.
//
// They work the way the control's own selection interface does: move the
// cursor, extend the selection, replace the selected text (as plain text,
// or as RTF with the text-format word 81), and read or set the selection's
// colour and character format.  Each leaves the selection where its last
// step put it.
#include "formats/RtfReader.h"
#include "formats/RtfWriter.h"
#include "formats/Stream.h"
#include "layout/Caret.h"
#include "layout/Chunks.h"
#include "model/Addpar.h"
#include "model/CharFormat.h"
#include "model/FormatChange.h"
#include "model/LongString.h"
#include "model/Selection.h"
#include "model/Tags.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/TextCtx.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The text-format word with which bullets go in and out: font table,
// standard words and the text.
constexpr int kParOpsBulletFlags = 0x51;
// The character-format fields a bullet's tab and the text after a copied
// bullet take over.
constexpr uint32_t kParOpsFormatMask = 0xF800003Fu;
constexpr char kParOpsColourMarker[] = "<!@AutoColor@!>";
constexpr int32_t kParOpsMarkerLength = sizeof(kParOpsColourMarker) - 1;

// Blank text as the trims see it.  A paragraph's own characters hold no CR
// or LF: 10 and 13 there are embedded objects, which are never blank.
bool ParOpsBlank(char c) { return c == ' ' || c == '\t'; }

std::string ParOpsText(const TEXTPAR* par) {
    return par && par->text ? std::string(par->text, static_cast<size_t>(par->charCount)) : std::string();
}

// Collapses the selection onto (p, c).
void ParOpsCollapse(TEXTCTX* ctx, int32_t p, int32_t c) { ctx->SetCursor(p, c, 0, 1, 0); }

// Selects (p1, c1) .. (p2, c2).
void ParOpsSelect(TEXTCTX* ctx, int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
    ParOpsCollapse(ctx, p1, c1);
    ctx->SetCursor(p2, c2, 1, 1, 0);
}

// Selects paragraph p whole: to the start of the next, or to its end when
// it is the last.
void ParOpsSelectPar(TEXTCTX* ctx, int32_t p) {
    TEXT* doc = ctx->text;
    if (p + 1 < doc->parCount) ParOpsSelect(ctx, p, 0, p + 1, 0);
    else ParOpsSelect(ctx, p, 0, p, ParAt(doc, p)->charCount);
}

// Selects n characters from (p, c), a paragraph break counting two.
void ParOpsSelectLength(TEXTCTX* ctx, int32_t p, int32_t c, int32_t n) {
    int32_t p2 = p, c2 = c;
    AdvancePosition(ctx->text, p, c, n, &p2, &c2);
    ParOpsSelect(ctx, p, c, p2, c2);
}

void ParOpsDeleteSelection(TEXTCTX* ctx) {
    if (!TextPosEqual(ctx->text->selStart, ctx->text->selEnd)) ctx->InsertString("", 15, 0, nullptr, 0);
}

// The paragraph's lines dropped and laid out again, and the host told.
void ParOpsRelayout(TEXTCTX* ctx, int32_t p) {
    PARITER it{};
    it.Init(ctx->text, p);
    if (!it.Par()) return;
    DiscardParLines(ctx->text, &it);
    ctx->ReflowParagraph(it.Par());
    MarkDataChanged(ctx->control, kChangeKindData);
}

// The body's left edge: a hanging first line starts left of it.
int32_t ParOpsTextEdge(const TEXTPAR* par) {
    return par->firstIndent < 0 ? par->leftEdge - par->firstIndent : par->leftEdge;
}

// The selection as RTF with the text-format word given.
std::string ParOpsSelectionRtf(TEXTCTX* ctx, int flags) {
    TEXT* doc = ctx->text;
    std::string out;
    REAL2_QLTSTREAM stream(doc, nullptr, ctx->control, ctx->hwnd, nullptr, -1);
    stream.flushOnClose = 0;
    if (PutRTF(&stream, doc, &doc->selStart, &doc->selEnd, flags, 0) && stream.lstr && stream.lstr->handle) {
        const char* bytes = static_cast<const char*>(GlobalLock(stream.lstr->handle));
        if (bytes) out.assign(bytes, static_cast<size_t>(stream.lstr->Size()));
        GlobalUnlock(stream.lstr->handle);
    }
    return out;
}

// RTF read in at the cursor, replacing the selection.  1 when it was read.
int ParOpsInsertRtf(TEXTCTX* ctx, const char* rtf) {
    TEXT* doc = ctx->text;
    ParOpsDeleteSelection(ctx);
    std::vector<char> copy(rtf, rtf + std::strlen(rtf) + 1);
    REAL1_QLTSTREAM stream(doc, nullptr, copy.data());
    TEXTPOS at = doc->cursor;
    return GetRTF(ctx->control, ctx->hdc ? ctx->hdc : doc->screenDC, doc, &at, &stream, 0);
}

// The character format at the cursor, as the bullet operations keep it.
void ParOpsReadFormat(TEXTCTX* ctx, tagDatCharFormatEx* rec) {
    std::memset(rec, 0, sizeof *rec);
    rec->cbSize = kCharFormatPartSize;
    rec->dwMask = kParOpsFormatMask;
    ctx->GetFontCharFormat(rec);
}

// The format given to the selection (or to new text), as one undo step.
void ParOpsApplyFormat(TEXTCTX* ctx, tagDatCharFormatEx* rec) {
    ctx->text->undo.BeginGroup();
    ctx->SetFontCharFormatDefault(rec);
    ctx->text->undo.EndGroup();
}

// The selected paragraphs, first and last.
bool ParOpsSelectedRange(TEXT* doc, int32_t* first, int32_t* last) {
    if (!doc || doc->parCount <= 0) return false;
    *first = std::clamp(doc->selStart.par, 0, doc->parCount - 1);
    *last = std::clamp(doc->selEnd.par, *first, doc->parCount - 1);
    return true;
}

// The end of the selection operations: collapsed at the selection start,
// and the host told of the changes.
void ParOpsFinishSelection(TEXTCTX* ctx) {
    TEXTPOS start = ctx->text->selStart;
    ParOpsCollapse(ctx, start.par, start.chr);
    ctx->NotifyChanges(0);
}

}  // namespace

// ---- the hanging indent of bullets

void TEXTCTX::RemoveHangingIndent(PARITER* it) {
    TEXTPAR* par = it ? it->Par() : nullptr;
    if (!par || par->firstIndent >= 0) return;
    SetParProps(this, text, it->index, par, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven,
                kNotGiven, 0);
}

void TEXTCTX::AddBulletIndent(int32_t p) {
    TEXTPAR* par = ParAt(text, p);
    if (!par || text->bulletIndent >= par->textWidth) return;
    SetParProps(this, text, p, par, kNotGiven, ParOpsTextEdge(par) + text->bulletIndent, kNotGiven, kNotGiven,
                kNotGiven, kNotGiven, kNotGiven, -text->bulletIndent);
}

// ---- bullets

void TEXTCTX::RemoveBullet(int32_t p) {
    if (!text || !ParIsBulleted(p)) return;
    PARITER it{};
    it.Init(text, p);
    RemoveHangingIndent(&it);
    ParOpsSelect(this, p, 0, p, 2);
    ParOpsDeleteSelection(this);
    if (TEXTPAR* par = ParAt(text, p)) par->bulletGap = 0;
    ParOpsRelayout(this, p);
}

int TEXTCTX::BulletParagraph(const char* bulletRtf, int32_t p, int force) {
    TEXT* doc = text;
    if (!doc || doc->parCount <= 0 || !ParAt(doc, p) || !bulletRtf) return 0;
    ParOpsSelectPar(this, p);
    // A paragraph without characters holds nothing but its break.
    if (!force && ParAt(doc, p)->charCount == 0) return 0;
    // A bullet given in place of an old one hangs where the old one hung:
    // the text stays where it is instead of moving right by the indent.
    const bool replacing = ParIsBulleted(p) != 0;
    const int32_t oldEdge = ParOpsTextEdge(ParAt(doc, p));
    RemoveBullet(p);
    TEXTPAR* par = ParAt(doc, p);
    if (doc->bulletIndent >= par->textWidth) return 0;
    const int32_t left = replacing ? oldEdge : ParOpsTextEdge(par) + doc->bulletIndent;
    const int32_t first = -doc->bulletIndent;

    ParOpsCollapse(this, p, 0);
    const int32_t colour = RunValueAt(&par->colourRuns, 0);
    tagDatCharFormatEx format;
    ParOpsReadFormat(this, &format);
    if (ParOpsInsertRtf(this, bulletRtf) != 1) return 0;

    // The bullet in the colour of the text, its tab in the text's format
    // without underline.
    ParOpsSelect(this, p, 0, p, 2);
    SetSelectionColour(this, colour);
    ParOpsSelect(this, p, 1, p, 2);
    format.underlineStyle = 0;
    ParOpsApplyFormat(this, &format);

    par = ParAt(doc, p);
    par->bulletGap = 1;
    SetParProps(this, doc, p, par, kNotGiven, left, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, first);
    ParOpsRelayout(this, p);
    return 1;
}

void TEXTCTX::BulletSelectedParagraphs(const char* bulletRtf, int force) {
    int32_t first = 0, last = 0;
    if (!ParOpsSelectedRange(text, &first, &last)) return;
    const bool put = bulletRtf && *bulletRtf;
    for (int32_t p = first; p <= last; ++p) {
        if (put) BulletParagraph(bulletRtf, p, force);
        else RemoveBullet(p);
    }
    ParOpsFinishSelection(this);
}

void TEXTCTX::ReplaceSelectedBullets(const char* bulletRtf, int force) {
    int32_t first = 0, last = 0;
    if (!ParOpsSelectedRange(text, &first, &last)) return;
    const bool put = bulletRtf && *bulletRtf;
    for (int32_t p = first; p <= last; ++p) {
        if (!ParIsBulleted(p)) continue;
        if (put) BulletParagraph(bulletRtf, p, force);
        else RemoveBullet(p);
    }
    ParOpsFinishSelection(this);
}

int TEXTCTX::AnySelectedBulleted() {
    int32_t first = 0, last = 0;
    if (!ParOpsSelectedRange(text, &first, &last)) return 0;
    for (int32_t p = first; p <= last; ++p)
        if (ParIsBulleted(p)) return 1;
    return 0;
}

void TEXTCTX::PrepareBulletsForAscii() {
    int32_t first = 0, last = 0;
    if (!ParOpsSelectedRange(text, &first, &last)) return;
    const int32_t indent = text->bulletIndent;
    for (int32_t p = first; p <= last; ++p) {
        ParOpsSelectPar(this, p);
        TEXTPAR* par = ParAt(text, p);
        if (!ParIsBulleted(p) || indent >= par->textWidth) continue;
        int32_t left = ParOpsTextEdge(par);
        int32_t firstLine = par->firstIndent;
        if (left - firstLine < 3 * indent) {
            left += indent;
            firstLine -= indent;
        }
        ParOpsCollapse(this, p, 0);
        par->bulletGap = 1;
        SetParProps(this, text, p, par, kNotGiven, left, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven,
                    firstLine);
        ParOpsRelayout(this, p);
    }
    ParOpsFinishSelection(this);
}

void TEXTCTX::CopyBullet(int32_t target, int32_t source) {
    TEXT* doc = text;
    TEXTPAR* from = ParAt(doc, source);
    if (!from || !ParAt(doc, target) || !ParIsBulleted(source)) return;
    if (from->charCount <= 2) {
        // Enter on a line that holds only its bullet ends the list.
        RemoveBullet(source);
        PARITER it{};
        it.Init(doc, target);
        RemoveHangingIndent(&it);
        ParOpsRelayout(this, target);
        return;
    }
    ParOpsCollapse(this, target, 0);
    tagDatCharFormatEx format;
    ParOpsReadFormat(this, &format);
    ParOpsSelect(this, source, 0, source, 2);
    const std::string bullet = ParOpsSelectionRtf(this, kParOpsBulletFlags);
    ParOpsCollapse(this, target, 0);
    if (bullet.empty() || ParOpsInsertRtf(this, bullet.c_str()) != 1) return;
    ParOpsCollapse(this, target, 2);
    ParOpsApplyFormat(this, &format);
    ParOpsCollapse(this, target, 1);
}

// ---- trims

void TEXTCTX::TrimLeft() {
    TEXT* doc = text;
    if (!doc) return;
    while (doc->parCount > 0) {
        // The paragraph's blanks, with its break when it is blank through.
        std::string s = ParOpsText(ParAt(doc, 0));
        int32_t n = 0;
        while (n < static_cast<int32_t>(s.size()) && ParOpsBlank(s[static_cast<size_t>(n)])) ++n;
        if (n == static_cast<int32_t>(s.size()) && doc->parCount > 1) n += 2;
        if (n > 0) {
            ParOpsSelectLength(this, 0, 0, n);
            ParOpsDeleteSelection(this);
            MarkDataChanged(control, kChangeKindData);
        }
        // What moved into its place: gone too when it is blank.
        s = ParOpsText(ParAt(doc, 0));
        bool blank = true;
        for (char c : s) blank = blank && ParOpsBlank(c);
        if (!blank) break;
        // A last paragraph without characters is all that is left.
        if (s.empty() && doc->parCount == 1) break;
        ParOpsSelectPar(this, 0);
        ParOpsDeleteSelection(this);
        MarkDataChanged(control, kChangeKindData);
    }
}

void TEXTCTX::TrimRight() {
    TEXT* doc = text;
    if (!doc) return;
    for (int32_t k = doc->parCount - 1; k >= 0 && k < doc->parCount; --k) {
        const std::string s = ParOpsText(ParAt(doc, k));
        int32_t n = 0;
        while (n < static_cast<int32_t>(s.size()) && ParOpsBlank(s[s.size() - 1 - static_cast<size_t>(n)])) ++n;
        if (n > 0) {
            ParOpsSelectLength(this, k, static_cast<int32_t>(s.size()) - n, n);
            ParOpsDeleteSelection(this);
            MarkDataChanged(control, kChangeKindData);
        }
        // Paragraph k with the break in front of it, when nothing but
        // blanks is left of it.
        const std::string rest = ParOpsText(ParAt(doc, k));
        bool blank = true;
        for (char c : rest) blank = blank && ParOpsBlank(c);
        if (!blank) break;
        if (k > 0) {
            ParOpsSelect(this, k - 1, ParAt(doc, k - 1)->charCount, k, static_cast<int32_t>(rest.size()));
            ParOpsDeleteSelection(this);
            MarkDataChanged(control, kChangeKindData);
        }
    }
}

// ---- colour markers

void TEXTCTX::ApplyAutoColorMarkers(int32_t p) {
    TEXT* doc = text;
    if (!doc || !ParAt(doc, p)) return;
    std::string s = ParOpsText(ParAt(doc, p));
    for (size_t at = s.find(kParOpsColourMarker); at != std::string::npos; at = s.find(kParOpsColourMarker)) {
        const auto pos = static_cast<int32_t>(at);
        ParOpsSelect(this, p, pos, p, pos + kParOpsMarkerLength);
        ParOpsDeleteSelection(this);
        s = ParOpsText(ParAt(doc, p));
        if (s.find(kParOpsColourMarker) == at) break;  // the marker could not be taken out
        int32_t before = pos - 1;
        while (before >= 0 && std::isspace(static_cast<unsigned char>(s[static_cast<size_t>(before)]))) --before;
        if (before < 0 || pos >= static_cast<int32_t>(s.size())) continue;
        ParOpsSelect(this, p, before, p, before + 1);
        const int32_t colour = RunValueAt(&ParAt(doc, p)->colourRuns, before);
        ParOpsSelect(this, p, pos, p, pos + 1);
        SetSelectionColour(this, colour);
    }
}

// ---- paragraph values over the selection

int TEXTCTX::ApplyParPropsToSelection(int32_t align, int32_t left, int32_t right, int32_t spaceBefore,
                                      int32_t tabStep, int32_t spaceAfter, int32_t lineSpacing, int32_t firstIndent) {
    TEXT* doc = text;
    if (!doc || doc->parCount <= 0) return 0;
    ClampTextPos(doc, &doc->selEnd);
    int32_t first = 0, last = 0;
    if (!ParOpsSelectedRange(doc, &first, &last)) return 0;
    for (int32_t p = first; p <= last; ++p) {
        PARITER it{};
        it.Init(doc, p);
        SetParProps(this, doc, p, it.Par(), align, left, right, spaceBefore, tabStep, spaceAfter, lineSpacing,
                    firstIndent);
        DiscardParLines(doc, &it);
    }
    return 0;
}

// ---- soft returns and page breaks

void TEXTCTX::InsertSoftReturn() {
    TEXT* doc = text;
    if (!doc || doc->parCount <= 0) return;
    const bool hasSel = !TextPosEqual(doc->selStart, doc->selEnd);
    if (hasSel) doc->undo.BeginGroup();
    const char line[] = {kChLineBreak, 0};
    InsertString(line, 15, 0, nullptr, 0);
    doc->undo.RecordTypedText(this, line);
    if (hasSel) doc->undo.EndGroup();
}

void TEXTCTX::InsertPageBreak() {
    TEXT* doc = text;
    if (!doc || doc->parCount <= 0) return;
    const bool hasSel = !TextPosEqual(doc->selStart, doc->selEnd);
    // At a paragraph's start the break goes in front of its text; elsewhere
    // the text after it starts a paragraph of its own.
    const bool atStart = (hasSel ? doc->selStart.chr : doc->cursor.chr) == 0;
    if (hasSel) doc->undo.BeginGroup();
    const char page[] = {kChPageBreak, 0};
    InsertString(page, 15, 0, nullptr, 0);
    doc->undo.RecordTypedText(this, page);
    if (hasSel) doc->undo.EndGroup();
    if (atStart) return;
    const TEXTPOS at = doc->cursor;
    if (SplitParagraph(at.par, at.chr) == 0) SetCursor(at.par + 1, 0, 0, 1, 0);
}
