// Page painting: the page table of a printed range, the print twin of the
// paragraph painter, and the painting of a page, of the first page and of a
// document y range into a printer, page-image or PDF page device context.
#include "layout/PagePaint.h"

#include "formats/ExtObj.h"
#include "layout/Borders.h"
#include "layout/Chunks.h"
#include "layout/HitTest.h"
#include "layout/Line.h"
#include "layout/PageBreaks.h"
#include "layout/Printing.h"
#include "layout/Paint.h"
#include "layout/RunFonts.h"
#include "layout/SegmentWalk.h"
#include "layout/TextOut.h"
#include "layout/Units.h"
#include "model/FontRec.h"
#include "model/Fonts.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Selects a font run's font for printing: through the display font while
// the document's font-selection switch is on (scaled range drawing), else
// the record's reference (printer) font.
void PrintSelectRunFont(TEXTCTX* ctx, const TEXTRUN* run) {
    const int32_t index = run ? run->value : 0;
    if (ctx->text->fontSelectionSwitch)
        ctx->SelectFont(index);
    else
        ctx->SelectReferenceFont(index);
}

// An object of an object chunk printing itself with its top at y.
void PrintChunkObject(const TEXT* doc, HDC dc, EXTOBJ* object, int32_t x, int32_t lineTop, int32_t ascent,
                      const FONTREC* rec) {
    if (!object) return;
    RECT r{};
    object->GetRect(&r);
    const int32_t height = PixelsToTwipsY(r.bottom - r.top);
    const int32_t y = lineTop + ascent + object->baselineDescent - (rec ? rec->subSup : 0) - height;
    const int saved = SaveDC(dc);
    object->PrintAt(dc, x, y);
    RestoreDC(dc, saved);
    // An object may leave the device context in a mapping of its own: the
    // job's mapping is put back for the text that follows.
    if (doc->printJob) PutTargetMapping(dc, doc->printJob->ready);
}

// The border painter shortens its line ends by one unit on a printer; a
// job that draws into a caller's device context draws them whole.
void DrawPrintedBorder(TEXT* doc, HDC dc, const TEXTPAR* par, int32_t xOffset, int32_t yOffset) {
    g_printCorrection = (doc->printJob && doc->printJob->deviceKind == 1) ? 0 : 1;
    DrawParagraphBorder(doc, dc, par, xOffset, yOffset, 0);
    g_printCorrection = 0;
}

// The text of a printed line gathered into runs: consecutive text segments
// in one font and colour at one baseline go out in one ExtTextOut.  Each
// character keeps the advance the measuring device gives it, and each
// segment still starts at the x layout gave it: the last advance before a
// segment reaches that x, bridging a justified gap or a tab.
class PRINTTEXTRUN {
public:
    PRINTTEXTRUN(HDC dc, HDC measure) : dc_(dc), measure_(measure) {}
    PRINTTEXTRUN(const PRINTTEXTRUN&) = delete;
    PRINTTEXTRUN& operator=(const PRINTTEXTRUN&) = delete;
    ~PRINTTEXTRUN() { Flush(); }

    // Whether a segment in this font and colour at this baseline goes on
    // with the run being gathered.
    bool Continues(const FONTREC* rec, int32_t colour, int32_t baseline) const {
        return !chars_.empty() && rec == rec_ && colour == colour_ && baseline == baseline_;
    }
    // Adds a segment's characters at x; the font is the one selected now.
    void Add(std::string chars, int32_t x, int32_t baseline, const FONTREC* rec, int32_t colour) {
        if (chars.empty()) return;
        if (chars_.empty()) {
            x_ = penX_ = x;
            baseline_ = baseline;
            rec_ = rec;
            colour_ = colour;
        } else {
            advances_.back() += x - penX_;
            penX_ = x;
        }
        const size_t at = advances_.size();
        advances_.resize(at + chars.size());
        penX_ += MeasureTextRun(measure_, chars.data(), static_cast<int32_t>(chars.size()), rec, &advances_[at]);
        chars_ += chars;
    }
    // Draws what was gathered, in the font and colour still selected.
    void Flush() {
        if (chars_.empty()) return;
        SetTextAlign(dc_, TA_BASELINE);
        ExtTextOutA(dc_, x_, baseline_, 0, nullptr, chars_.data(), static_cast<UINT>(chars_.size()), advances_.data());
        chars_.clear();
        advances_.clear();
    }

private:
    HDC dc_, measure_;
    const FONTREC* rec_ = nullptr;
    int32_t colour_ = 0, x_ = 0, baseline_ = 0, penX_ = 0;
    std::string chars_;
    std::vector<INT> advances_;
};

// Printed text is drawn without a background: the page is the paper, and an
// opaque text cell would wipe out the rules and borders drawn before it.
class TRANSPARENTTEXT {
public:
    explicit TRANSPARENTTEXT(HDC dc) : dc_(dc), mode_(SetBkMode(dc, TRANSPARENT)) {}
    ~TRANSPARENTTEXT() { SetBkMode(dc_, mode_); }
    TRANSPARENTTEXT(const TRANSPARENTTEXT&) = delete;
    TRANSPARENTTEXT& operator=(const TRANSPARENTTEXT&) = delete;

private:
    HDC dc_;
    int mode_;
};

// Prints paragraphs first..last into the context's paint area; with
// stopAtBottom, stops after a paragraph at or below the area bottom or one
// that filled the page.  Paragraphs laid out here get their positions
// recomputed two ahead, and all of them from first once at the end.
// Answers the device y where painting ended.
int32_t PrintParagraphRange(TEXTCTX* ctx, int32_t first, int32_t last, bool stopAtBottom) {
    TEXT* doc = ctx->text;
    const int32_t areaBottom = ctx->paintTop + ctx->paintHeight;
    int32_t endY = ctx->paintTop;
    bool laidOutHere = false;
    for (int32_t p = std::max(first, 0); p <= last && p < doc->parCount; ++p) {
        const bool wasLaidOut = (ParAt(doc, p)->layoutFlags & kParLinesValid) != 0;
        int32_t used = 0;
        const int full = ctx->PrintParagraph(p, kParEnd, &used);
        if (!wasLaidOut) {
            RecalcParPositions(doc, p, 2);
            laidOutHere = true;
        }
        // Only a paragraph that reaches into the area moves the end.
        const TEXTPAR* par = ParAt(doc, p);
        if (par->top < areaBottom && par->top + par->height > ctx->paintTop) endY = std::max(endY, used);
        if (stopAtBottom && (full || par->top >= areaBottom)) break;
    }
    if (laidOutHere) RecalcParPositions(doc, std::max(first, 0), 0);
    return endY - ctx->yOffset;
}

}  // namespace

int TEXTCTX::PrintParagraph(int32_t parIndex, int32_t charLimit, int32_t* usedY) {
    TEXT* doc = text;
    int32_t ignored = 0;
    if (!usedY) usedY = &ignored;
    *usedY = 0;
    if (!doc) return 0;
    doc->pendingRepaintPar = -1;
    HDC dc = hdc;
    PARITER it{};
    it.Init(doc, parIndex);
    if (!dc || !it.Par()) return 0;
    if (!EnsureLayout(&it)) return 0;
    const TRANSPARENTTEXT transparent(dc);
    TEXTPAR* par = it.Par();
    *usedY = par->top;
    const int32_t areaBottom = paintTop + paintHeight;
    if (par->top >= areaBottom) return 1;
    if (par->top + par->height <= paintTop) return 0;

    int full = 0;
    if (!par->text || par->charCount == 0) {
        *usedY = par->top + par->height + par->spaceAfter;
    } else {
        LINEPLACE place;
        place.top = par->top;
        const int32_t lineCount = par->lines.count;
        while (place.index < lineCount && place.top + ParLineAt(par, place.index)->height <= paintTop)
            place = NextLinePlace(par, place);
        if (place.index >= lineCount) {
            *usedY = place.top;
            DrawPrintedBorder(doc, dc, par, xOffset, yOffset);
            return 0;
        }
        HDC measure = doc->refDC ? doc->refDC : dc;
        const int32_t rightEdge = par->leftEdge + par->textWidth - xOffset;
        for (; place.index < lineCount; place = NextLinePlace(par, place)) {
            const TEXTLINE* line = ParLineAt(par, place.index);
            if (line->firstChar >= charLimit) break;
            if (place.top + line->height > areaBottom) {
                full = 1;
                break;
            }
            const int32_t lineTop = place.top - yOffset;
            const LINESTART start = AlignedLineStart(par, place.index);
            const bool justified = par->Align() == 3 && place.index < lineCount - 1 && line->lastTabAlign != 1 &&
                                   line->lastTabAlign != 2;
            int32_t colourValue = ParColourAt(par, line->firstChar);
            SetTextColor(dc, ResolveRunColour(doc, colourValue));
            UNDERLINEPEN ul;
            PRINTTEXTRUN run(dc, measure);
            WalkLineSegmentsOn(this, par, place, nullptr, 0, true, [&](const SEGMENT& s) {
                const int32_t x = s.x - xOffset;
                const FONTREC* rec = RunFontRecord(doc, s.fontRun);
                const int32_t segColour = ParColourAt(par, s.start);
                const int32_t extraTop = rec ? rec->spaceAbove : 0;
                const int32_t baseline0 = extraTop + lineTop + line->ascent;
                const int32_t subSup = rec ? rec->subSup : 0;
                const int kind = s.chunk->Kind();
                const int32_t baseline = baseline0 - subSup;
                const bool plainText = kind == kChunkText && !HasTextEffects(rec);
                // What was gathered goes out in its own font and colour
                // before either changes, and before anything else draws.
                if (!run.Continues(rec, segColour, baseline) || kind == kChunkObject ||
                    (kind == kChunkText && !plainText))
                    run.Flush();
                if (segColour != colourValue) {
                    colourValue = segColour;
                    SetTextColor(dc, ResolveRunColour(doc, colourValue));
                }
                PrintSelectRunFont(this, s.fontRun);
                if (plainText)
                    run.Add(SegmentText(par, s, rec), x, baseline, rec, colourValue);
                else if (kind == kChunkText)
                    DrawSegmentText(dc, measure, doc, par, s, x, baseline, rec, colourValue);
                else if (kind == kChunkObject)
                    PrintChunkObject(doc, dc, s.chunk->object, x, lineTop, line->ascent, rec);
                DrawSegmentUnderline(dc, &ul, UNDERLINEPLACE{line, justified, start.perGap, rightEdge, baseline0, true},
                                     doc, s, x, rec, colourValue);
                return true;
            });
        }
        *usedY = place.top + par->spaceAfter;
    }
    DrawPrintedBorder(doc, dc, par, xOffset, yOffset);
    return full;
}

PAGETABLE::PAGETABLE(CQLT32Ctrl* ctrl) : control(ctrl) {
    DAConstruct__(sizeof(PAGEENTRY), &pages, 10, 0, "PagePaint", __LINE__);
    text = control ? EnsureControlDocument(control) : nullptr;
}

PAGETABLE::~PAGETABLE() {
    if (prepared) Restore();
    DADestruct__(&pages);
}

const PAGEENTRY* PAGETABLE::Page(int32_t n) const {
    if (n < 0 || n >= pageCount || n >= pages.count) return nullptr;
    return pages.At<PAGEENTRY>(static_cast<unsigned>(n));
}

void PAGETABLE::Init(int32_t first, int32_t last, int32_t height, int32_t width) {
    if (!text || text->parCount <= 0) return;
    if (last < 0) last = text->parCount - 1;
    if (last < first) return;
    firstPar = std::clamp(first, 0, text->parCount - 1);
    lastPar = std::clamp(last, 0, text->parCount - 1);
    pageHeight = height;
    printWidth = width;
    Prepare();
    Build();
}

void PAGETABLE::Prepare() {
    TEXT* doc = text;
    if (!doc || prepared) return;
    prepared = true;
    widthBefore = doc->docWidth;
    writeProtectBefore = doc->writeProtect;
    modifiedBefore = control ? control->IsModified() : FALSE;
    // Frozen: the screen painter leaves the document alone while it is laid
    // out for print.
    doc->writeProtect = 2;
    TEXTCTX ctx(doc);
    if (!doc->refDC) {
        HDC printer = AcquireSharedPrinterDC();
        if (printer) {
            doc->refDC = printer;
            gavePrinterDC = true;
            g_printScreenDC = doc->screenDC;
            ctx.BindDC(doc->screenDC);
            RecreateDeviceFonts(doc);
            for (int32_t p = 0; p < doc->parCount; ++p) {
                PARITER it{};
                it.Init(doc, p);
                DiscardParLayout(doc, &it);
            }
        } else {
            ReleaseSharedPrinterDC(1);
        }
    }
    if (printWidth != doc->docWidth) ctx.SetDocWidth(printWidth);
    for (int32_t p = 0; p < doc->parCount; ++p) {
        PARITER it{};
        it.Init(doc, p);
        ctx.EnsureLayout(&it);
    }
    if (doc->firstDirtyTop >= 0 && doc->firstDirtyTop < doc->parCount) RecalcParPositions(doc, doc->firstDirtyTop, 0);
}

void PAGETABLE::Build() {
    TEXT* doc = text;
    pageCount = 0;
    if (!doc || lastPar < firstPar || doc->parCount <= 0) return;
    PAGECUT cut{&pages, 0, PAGEENTRY{0, 0, firstPar, 0}, 0, pageHeight + firstPageExtra, pageHeight, 0, 0};
    if (!CutPages(doc, &cut, firstPar, lastPar)) return;
    cut.current.endY = cut.y;
    if (!PutPage(&pages, cut.page, cut.current)) return;
    DASetCount__(&pages, static_cast<unsigned>(cut.page) + 1, 0);
    pageCount = cut.page + 1;
}

void PAGETABLE::Restore() {
    TEXT* doc = text;
    if (!doc || !prepared) return;
    prepared = false;
    TEXTCTX ctx(doc);
    // The printer measuring device context stays with the document.
    if (gavePrinterDC) {
        doc->screenDC = g_printScreenDC;
        g_printScreenDC = nullptr;
        gavePrinterDC = false;
    }
    if (printWidth != widthBefore) ctx.SetDocWidth(widthBefore);
    doc->writeProtect = writeProtectBefore;
    if (control) control->SetModifiedFlag(modifiedBefore);
    if (ctx.hwnd) RedrawWindow(ctx.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

int PAGETABLE::PaintPage(HDC dc, int32_t n, int32_t x, int32_t y, int32_t* usedY, int flags) {
    (void)flags;
    if (usedY) *usedY = y;
    const PAGEENTRY* page = Page(n);
    if (!page || !text) return 0;
    TEXTCTX ctx(text, dc);
    const int32_t top = n > 0 ? Page(n - 1)->endY + page->skip : 0;
    ctx.paintTop = top;
    ctx.paintHeight = page->endY - top;
    ctx.paintLeft = 0;
    ctx.paintWidth = text->docWidth;
    ctx.yOffset = top - y;
    ctx.xOffset = -x;
    const int32_t end = PrintParagraphRange(&ctx, page->startPar, lastPar, true);
    if (usedY) *usedY = end;
    return 0;
}

int PAGETABLE::PaintAll(HDC dc, int32_t x, int32_t y, int32_t* usedY, int flags) {
    (void)flags;
    if (usedY) *usedY = y;
    const PAGEENTRY* page = Page(0);
    if (!page || !text) return 0;
    TEXTCTX ctx(text, dc);
    ctx.paintTop = 0;
    ctx.paintHeight = page->endY;
    ctx.paintLeft = 0;
    ctx.paintWidth = text->docWidth;
    ctx.yOffset = -y;
    ctx.xOffset = -x;
    const int32_t end = PrintParagraphRange(&ctx, firstPar, lastPar, false);
    if (usedY) *usedY = end;
    return 0;
}

int PrintRegion(HDC dc, TEXT* doc, int32_t dcY, int32_t dcX, int32_t height, int32_t top, int32_t bottomLimit,
                int32_t* usedY, int empty, int flags) {
    (void)flags;
    if (usedY) *usedY = dcY;
    if (!doc || doc->parCount <= 0) return 1;
    const int32_t requestedEnd = top + height;
    const int32_t bottom = std::min(requestedEnd, bottomLimit);
    if (!empty && bottom > top) {
        TEXTCTX ctx(doc, dc);
        ctx.paintTop = top;
        ctx.paintHeight = bottom - top;
        ctx.paintLeft = 0;
        ctx.paintWidth = doc->docWidth;
        ctx.yOffset = top - dcY;
        ctx.xOffset = -dcX;
        const int32_t end = PrintParagraphRange(&ctx, FindParAtY(doc, top), doc->parCount - 1, true);
        if (usedY) *usedY = end;
    }
    const TEXTPAR* lastPar = ParAt(doc, doc->parCount - 1);
    const bool remain = lastPar && lastPar->top + lastPar->height > requestedEnd;
    return requestedEnd < bottomLimit && remain ? 0 : 1;
}
