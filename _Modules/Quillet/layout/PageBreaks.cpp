// The document's page list: cutting the laid-out paragraphs into pages, and
// finding pages by y and paragraphs by line number.
#include "layout/PageBreaks.h"

#include "layout/Line.h"
#include "model/Text.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int32_t kMinPageHeight = 100;
constexpr int32_t kMinLayoutPageHeight = 16;

int32_t AddClamped(int32_t a, int32_t b) {
    int64_t s = static_cast<int64_t>(a) + b;
    return s > INT_MAX ? INT_MAX : static_cast<int32_t>(s);
}


// The paragraph's lines, laid out first when needed; null without lines.
const TEXTLINE* LinesOf(TEXTCTX* ctx, int32_t index, int* count) {
    PARITER it{};
    it.Init(ctx->text, index);
    *count = 0;
    if (!it.Par() || !ctx->EnsureLayout(&it)) return nullptr;
    *count = it.Par()->lines.count;
    return *count > 0 ? it.Par()->lines.At<TEXTLINE>(0) : nullptr;
}

// Walks page `page` to its line `line` and hit-tests there at the caret's x.
int WalkPageToLine(TEXTCTX* ctx, TEXTPOS* pos, int page, int32_t line) {
    TEXT* doc = ctx->text;
    const PAGEENTRY* pages = doc->pageList.At<PAGEENTRY>(0);
    const PAGEENTRY& pg = pages[page];
    // The paragraphs that start on the page; the next page's first one too
    // when its first lines are on this page.
    int32_t endPar = doc->parCount;
    if (page + 1 < doc->pageList.count) endPar = pages[page + 1].startPar + (pages[page + 1].startLine > 0 ? 1 : 0);
    endPar = std::min(endPar, doc->parCount);
    // The last of them whose first line is at or before the wanted line; the
    // page's first paragraph at least.
    int32_t p = std::clamp(pg.startPar, 0, doc->parCount - 1);
    while (p + 1 < endPar && ParAt(doc, p + 1)->pageLine <= line) ++p;
    const TEXTPAR* par = ParAt(doc, p);
    int32_t y, n;
    int j;
    if (p == pg.startPar) {
        j = std::max(pg.startLine, 0);
        y = page > 0 ? pages[page - 1].endY : par->top;
        n = 0;
    } else {
        j = 0;
        y = par->top;
        n = par->pageLine;
    }
    int count = 0;
    const TEXTLINE* lines = LinesOf(ctx, p, &count);
    for (; n < line && j < count; ++j, ++n) y += lines[j].height;
    y = y + 1 < pg.endY ? y + 1 : pg.endY - 1;
    ctx->HitTest(doc->caret.x, y, pos);
    return 1;
}

}  // namespace

int32_t DocPageHeight(const TEXT* doc) {
    if (!doc || !doc->refDC) return INT_MAX;
    return std::max(std::max(doc->pageHeight, kMinPageHeight), kMinLayoutPageHeight);
}

int32_t FirstPageExtra(const TEXT* doc) {
    return doc ? doc->headerHeight : 0;
}

int32_t PageAtY(const TEXT* doc, int32_t y) {
    int m = doc ? doc->pageList.count : 0;
    if (m == 0 || y == 0) return 0;
    const PAGEENTRY* pages = doc->pageList.At<PAGEENTRY>(0);
    // The first page that ends below y: a y where a page ends lies on the
    // next page, past the last page on the last.
    int lo = 0, hi = m - 1;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (pages[mid].endY <= y)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int32_t FindParByLine(const TEXT* doc, int32_t line) {
    int n = doc ? doc->parCount : 0;
    if (n == 0) return 0;
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        int mid = lo + (hi - lo) / 2;
        if (line >= ParAt(doc, mid)->docLine)
            lo = mid;
        else
            hi = mid;
    }
    return line >= ParAt(doc, hi)->docLine ? hi : lo;
}

bool PutPage(DYNARR* pages, int i, const PAGEENTRY& page) {
    if (i >= pages->count && !DASetCount__(pages, static_cast<unsigned>(i) + 1, 0)) return false;
    *pages->At<PAGEENTRY>(static_cast<unsigned>(i)) = page;
    return true;
}

bool CutPages(TEXT* doc, PAGECUT* cut, int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i) {
        TEXTPAR* par = ParAt(doc, i);
        const int lineCount = par->lines.count;
        const TEXTLINE* lines = par->lines.At<TEXTLINE>(0);
        par->docLine = cut->docLine;
        cut->docLine += std::max(lineCount, 1);
        // The running y follows the paragraph tops, so that the space between
        // paragraphs takes its room on the page.
        cut->y = std::max(cut->y, par->top);
        bool hasBreak = (par->layoutFlags & kParHasPageBreak) != 0 && lineCount > 0;
        if (AddClamped(cut->y, par->height) <= cut->pageEnd && !hasBreak) {
            par->pageLine = cut->pageLine;
            cut->pageLine += std::max(lineCount, 1);
            cut->y = AddClamped(cut->y, par->height);
            continue;
        }
        // A paragraph without line records (an empty one) walks as one line of its height.
        const int walked = std::max(lineCount, 1);
        auto heightOf = [&](int j) { return lineCount > 0 ? lines[j].height : par->height; };
        par->pageLine = AddClamped(cut->y, heightOf(0)) > cut->pageEnd ? 0 : cut->pageLine;
        for (int j = 0; j < walked; ++j) {
            const int32_t lineHeight = heightOf(j);
            const bool breakLine = lineCount > 0 && lines[j].pageBreak;
            // A line taller than a page still stands on a page of its own.
            bool pageStart = cut->current.startPar == i && cut->current.startLine == j;
            bool overflow = AddClamped(cut->y, lineHeight) > cut->pageEnd && !pageStart;
            if (overflow || breakLine) {
                cut->pageLine = 0;
                if (breakLine) cut->y = AddClamped(cut->y, lineHeight);
                cut->current.endY = cut->y;
                if (!PutPage(cut->pages, cut->page++, cut->current)) return false;
                cut->current = PAGEENTRY{0, j, i, 0};
                cut->pageEnd = AddClamped(cut->y, cut->pageHeight);
                // An empty spacer (an even, non-zero tag) is not left at the top of a page.
                if (j == 0 && par->parTag != 0 && (par->parTag & 1) == 0) {
                    cut->y = AddClamped(cut->y, par->height);
                    cut->pageEnd = AddClamped(cut->pageEnd, par->height);
                    cut->current = PAGEENTRY{0, 0, i + 1, par->height};
                    break;
                }
            }
            cut->y = AddClamped(cut->y, lineHeight);
            ++cut->pageLine;
        }
    }
    return true;
}

void RecalcPageBreaks(TEXT* doc, int32_t n) {
    if (!doc || doc->parCount <= 0 || n >= doc->parCount) return;
    if (doc->pageList.sizeLess1 == 0 && doc->pageList.growExact == 0)
        DAConstruct__(sizeof(PAGEENTRY), &doc->pageList, 10, 0, "PageBreaks", __LINE__);
    const int32_t h = DocPageHeight(doc);
    const int32_t firstHeight = AddClamped(h, FirstPageExtra(doc));
    int32_t k = std::max(n - 1, 0);
    const TEXTPAR* startPar = ParAt(doc, k);
    int32_t pageLine = k > 0 ? startPar->pageLine : 0;
    int32_t docLine = k > 0 ? startPar->docLine : 0;
    int32_t y = startPar->top;
    int page = PageAtY(doc, y);
    PAGEENTRY current{0, 0, 0, 0};
    int32_t pageEnd;
    if (page == 0 || page >= doc->pageList.count) {
        page = 0;
        pageEnd = firstHeight;
    } else {
        current = *doc->pageList.At<PAGEENTRY>(static_cast<unsigned>(page));
        pageEnd = AddClamped(doc->pageList.At<PAGEENTRY>(static_cast<unsigned>(page - 1))->endY, h);
    }

    PAGECUT cut{&doc->pageList, page, current, y, pageEnd, h, pageLine, docLine};
    if (!CutPages(doc, &cut, k, doc->parCount - 1)) return;
    cut.current.endY = cut.y;
    if (!PutPage(&doc->pageList, cut.page, cut.current)) return;
    DASetCount__(&doc->pageList, static_cast<unsigned>(cut.page) + 1, 0);
}

void SetDocPageHeight(TEXT* doc, int32_t height) {
    if (!doc) return;
    doc->pageHeight = std::max(height, kMinPageHeight);
    RecalcPageBreaks(doc, 0);
}

int32_t GetPageCount(TEXT* doc) {
    if (!doc) return 0;
    RecalcPageBreaks(doc, 0);
    int32_t m = doc->pageList.count;
    if (m >= 2) {
        const PAGEENTRY* last = doc->pageList.At<PAGEENTRY>(static_cast<unsigned>(m - 1));
        const TEXTPAR* lastPar = ParAt(doc, doc->parCount - 1);
        if (last->startPar >= doc->parCount ||
            (last->startPar == doc->parCount - 1 && lastPar && lastPar->charCount == 0 && last->startLine == 0))
            --m;
    }
    return m;
}

int SeekDocumentLine(TEXTCTX* ctx, TEXTPOS* pos, int32_t line) {
    TEXT* doc = ctx ? ctx->text : nullptr;
    if (!doc || !pos || doc->parCount <= 0) return 1;
    line = std::max(line, 0);
    ctx->UpdateCursorStateAt(pos, 0);
    const int32_t p = FindParByLine(doc, line);
    const TEXTPAR* par = ParAt(doc, p);
    int count = 0;
    const TEXTLINE* lines = LinesOf(ctx, p, &count);
    int32_t y = par->top;
    for (int j = 0; j < count && j < line - par->docLine; ++j) y += lines[j].height;
    ctx->HitTest(doc->caret.x, y + 1, pos);
    return 1;
}

int SeekPageLine(TEXTCTX* ctx, TEXTPOS* pos, int32_t line) {
    TEXT* doc = ctx ? ctx->text : nullptr;
    if (!doc || !pos || doc->parCount <= 0) return 1;
    if (doc->pageList.count < 2) return SeekDocumentLine(ctx, pos, line);
    ctx->UpdateCursorStateAt(pos, 0);
    const int page = std::clamp(doc->cursorPage, 0, doc->pageList.count - 1);
    return WalkPageToLine(ctx, pos, page, line);
}

int SeekPage(TEXTCTX* ctx, TEXTPOS* pos, int32_t page) {
    TEXT* doc = ctx ? ctx->text : nullptr;
    if (!doc || !pos || doc->parCount <= 0 || doc->pageList.count <= 0) return 1;
    ctx->UpdateCursorStateAt(pos, 0);
    page = std::clamp(page, 0, doc->pageList.count - 1);
    return WalkPageToLine(ctx, pos, page, doc->cursorPageLine);
}
