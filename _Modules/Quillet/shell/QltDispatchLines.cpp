// The dispatch methods that measure the laid-out text: line counts and
// extents, selecting a line, narrowing a one-paragraph text to balance its
// lines, page count and the minimal document height, and the resize
// requests to the host.  The layout they trigger sends no notifications:
// the control's event mask is cleared meanwhile.
#include "shell/Controls.h"

#include "formats/ExtObj.h"
#include "layout/Line.h"
#include "layout/PageBreaks.h"
#include "layout/Units.h"
#include "model/Text.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <climits>

namespace {

// The event mask cleared for the lifetime of the guard (set directly, so
// that the control is not marked modified by a query).
class CSilentEvents {
public:
    explicit CSilentEvents(int32_t& mask, int32_t keep = 0) : m_mask(mask), m_saved(mask) { mask &= keep; }
    ~CSilentEvents() { m_mask = m_saved; }
    CSilentEvents(const CSilentEvents&) = delete;
    CSilentEvents& operator=(const CSilentEvents&) = delete;

private:
    int32_t& m_mask;
    int32_t m_saved;
};

// Paragraph i laid out, or null.
TEXTPAR* LaidOut(TEXTCTX& ctx, int32_t i) {
    PARITER it{};
    it.Init(ctx.text, i);
    if (!it.Par()) return nullptr;
    ctx.EnsureLayout(&it);
    return it.Par();
}

int32_t LineCountOf(const TEXTPAR* par) { return par ? static_cast<int32_t>(par->lines.count) : 0; }

const TEXTLINE* LineOf(TEXTPAR* par, int32_t n) {
    if (!par || n < 0 || n >= LineCountOf(par)) return nullptr;
    return par->lines.At<TEXTLINE>(static_cast<unsigned>(n));
}

// The index of the last paragraph with text, or -1 when every paragraph
// is empty.
int32_t LastNonEmptyPar(const TEXT* doc) {
    for (int32_t i = doc->parCount - 1; i >= 0; --i) {
        const TEXTPAR* par = ParAt(doc, i);
        if (par && par->charCount > 0) return i;
    }
    return -1;
}

// The paragraph that holds document line `line`, counting max(lines, 1)
// per paragraph from the first, and the line's index within it; false when
// the line lies beyond the document.
bool FindLine(TEXTCTX& ctx, int32_t line, int32_t* parIndex, int32_t* lineInPar) {
    int32_t first = 0;
    for (int32_t i = 0; i < ctx.text->parCount; ++i) {
        const int32_t n = std::max(LineCountOf(LaidOut(ctx, i)), 1);
        if (line < first + n) {
            *parIndex = i;
            *lineInPar = line - first;
            return true;
        }
        first += n;
    }
    return false;
}

// The stored width of a chunk; an object chunk's own extent.
int32_t ChunkWidth(const TEXTCHUNK* chunk) {
    if (chunk->Kind() != kChunkObject) return chunk->width;
    if (!chunk->object) return 0;
    RECT r{};
    chunk->object->GetRect(&r);
    return PixelsToTwipsX(r.right - r.left);
}

// Over lines 0 .. count - 1 of a paragraph: the fewest chunks on a line and
// the narrowest last chunk of a line (the earlier line on a tie).
struct LineSpread {
    int32_t fewestChunks = INT_MAX;
    int32_t narrowestLast = INT_MAX;
    int32_t narrowestLine = -1;
};

LineSpread SpreadOf(TEXTPAR* par, int32_t count) {
    LineSpread s;
    int32_t chunkEnd = 0;
    for (int32_t n = 0; n < count; ++n) {
        const TEXTLINE* line = LineOf(par, n);
        if (!line) break;
        chunkEnd += line->chunkCount;
        s.fewestChunks = std::min(s.fewestChunks, line->chunkCount);
        if (line->chunkCount > 0 && chunkEnd - 1 < static_cast<int32_t>(par->chunks.count)) {
            const int32_t w = ChunkWidth(par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(chunkEnd - 1)));
            if (w < s.narrowestLast) {
                s.narrowestLast = w;
                s.narrowestLine = n;
            }
        }
    }
    return s;
}

int32_t LineWidth(TEXTPAR* par, int32_t n) {
    const TEXTLINE* line = LineOf(par, n);
    return line ? line->widthRef : 0;
}

}  // namespace

LONG CQLT32Ctrl::GetLineCount() {
    CSilentEvents silent(m_eventMask);
    TEXTCTX ctx(this);
    return CountLines(ctx);
}

int32_t CQLT32Ctrl::CountLines(TEXTCTX& ctx) {
    if (!ctx.text) return 1;
    int32_t total = 0;
    // Trailing paragraphs without text add nothing.
    for (int32_t i = LastNonEmptyPar(ctx.text); i >= 0; --i) total += LineCountOf(LaidOut(ctx, i));
    return total < 2 ? 1 : total;
}

LONG CQLT32Ctrl::GetLineExtent(LONG lLine) {
    CSilentEvents silent(m_eventMask);
    TEXTCTX ctx(this);
    if (!ctx.text || ctx.text->parCount <= 0) return 0;
    int32_t p = 0, n = 0;
    if (!FindLine(ctx, std::max<LONG>(lLine, 0), &p, &n)) return 0;
    TEXTPAR* par = ParAt(ctx.text, p);
    const TEXTLINE* line = LineOf(par, n);
    if (!line) return 0;
    if (par->chunks.count == 1) {
        const TEXTCHUNK* only = par->chunks.At<TEXTCHUNK>(0);
        if (only->Kind() == kChunkText) return only->width;
    }
    return line->widthRef;
}

short CQLT32Ctrl::SelectLine(LONG lLine) {
    int32_t p = 0, n = 0, from = 0, to = 0;
    {
        TEXTCTX ctx(this);
        if (!ctx.text || lLine < 0 || !FindLine(ctx, lLine, &p, &n)) return -1;
        TEXTPAR* par = ParAt(ctx.text, p);
        const TEXTLINE* line = LineOf(par, n);
        const TEXTLINE* next = LineOf(par, n + 1);
        from = line ? line->firstChar : 0;
        // The last line of a paragraph ends with the paragraph.
        to = next ? next->firstChar : par->charCount;
    }
    SetSelect(0);
    SetCurPar(p);
    SetCurChar(static_cast<short>(from));
    SetSelToPar(p);
    SetSelToChar(static_cast<short>(to));
    return 0;
}

LONG CQLT32Ctrl::BalanceText() {
    int32_t lines = GetLineCount();
    LONG width = GetDocWidth();
    TEXT* doc = EnsureControlDocument(this);
    if (doc->parCount != 1 || lines <= 1) {
        SetDocWidth(width);
        return width;
    }
    int32_t lastWidth = 0;
    LineSpread spread;
    auto measure = [&]() {
        TEXTCTX ctx(this);
        TEXTPAR* par = LaidOut(ctx, 0);
        spread = SpreadOf(par, lines - 1);
        lastWidth = LineWidth(par, lines - 1);
    };
    measure();
    const int32_t target = lines;
    for (int step = 0; step < 10 && lines == target && spread.fewestChunks > 3 && lastWidth < width / 2; ++step) {
        width = GetDocWidth();
        measure();
        if (spread.narrowestLine < 0) break;
        int32_t lineWidth = 0;
        {
            TEXTCTX ctx(this);
            lineWidth = LineWidth(LaidOut(ctx, 0), spread.narrowestLine);
        }
        SetDocWidth(lineWidth - spread.narrowestLast / 2);
        lines = GetLineCount();
        {
            TEXTCTX ctx(this);
            lastWidth = LineWidth(LaidOut(ctx, 0), lines - 1);
        }
    }
    SetDocWidth(width);
    return width;
}

LONG CQLT32Ctrl::GetPageCount() {
    TEXTCTX ctx(this);
    return ctx.text ? ::GetPageCount(ctx.text) : 0;
}

LONG CQLT32Ctrl::GetMinimalDocHeight() {
    TEXTCTX ctx(this);
    if (!ctx.text) return 0;
    int32_t height = 0;
    for (int32_t i = LastNonEmptyPar(ctx.text); i >= 0; --i) {
        const TEXTPAR* par = LaidOut(ctx, i);
        if (par) height += par->height;
    }
    return height;
}

void CQLT32Ctrl::RequestResize() {
    if (!ReformatForResize()) return;
    ::RequestResize(this);
}

void CQLT32Ctrl::RequestPendingResize() {
    if (!ReformatForResize()) return;
    const TEXT* doc = m_data.doc;
    if (doc && doc->docHeight != doc->reportedHeight) ::RequestResize(this);
}

bool CQLT32Ctrl::ReformatForResize() {
    if (!m_data.doc || !GetWindow()) return false;
    // The reformatting itself asks for no resize.
    CSilentEvents silent(m_eventMask, ~0x40000);
    SetTextFormatted(-1);
    return true;
}
