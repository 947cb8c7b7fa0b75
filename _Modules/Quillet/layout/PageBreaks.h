// Page breaks and page metrics of a document laid out against its
// reference device context.
//
// The page list (PAGEENTRY records) cuts the document into pages of a fixed
// height; each paragraph gets its first line's number on its page
// (pageLine) and in the document (docLine).  Without a reference device
// context the document is one page.
#pragma once

#include "layout/Line.h"

#include <cstdint>

struct TEXT;
struct TEXTCTX;
struct TEXTPOS;
struct DYNARR;

// The page height H (at least 16; the largest integer without a reference
// device context) and the first page's extra height.
int32_t DocPageHeight(const TEXT* doc);
int32_t FirstPageExtra(const TEXT* doc);
// Rebuilds the page list from the page that holds paragraph n - 1.
void RecalcPageBreaks(TEXT* doc, int32_t n);
// The state of cutting paragraphs into pages: the page records written so
// far, the record being filled, the running y, the y where the current page
// ends, the height of every later page, and the running line counts on the
// page and in the document.
struct PAGECUT {
    DYNARR* pages;
    int page;
    PAGEENTRY current;
    int32_t y, pageEnd, pageHeight;
    int32_t pageLine, docLine;
};
// Writes page record i, growing the array when needed; false when it can't grow.
bool PutPage(DYNARR* pages, int i, const PAGEENTRY& page);
// Cuts paragraphs first..last (laid out) into pages, writing each page that
// ends and each paragraph's pageLine and docLine; an empty spacer paragraph
// (an even, non-zero tag) that would open a page is dropped there and its
// height is the new page's skip.  The record of the page in progress is left
// in cut->current.  False when the page array cannot grow.
bool CutPages(TEXT* doc, PAGECUT* cut, int32_t first, int32_t last);
// The page record whose range holds y.
int32_t PageAtY(const TEXT* doc, int32_t y);
// The last paragraph whose first line is at or before the document line.
int32_t FindParByLine(const TEXT* doc, int32_t line);
// The PageHeight property: at least 100; the page list is rebuilt at once.
void SetDocPageHeight(TEXT* doc, int32_t height);
// The number of pages (GetPageCount): the page list from paragraph 0, less
// a last page that starts past the text or on an empty last paragraph.
int32_t GetPageCount(TEXT* doc);

// Moving a text position by line and page numbers: each hit-tests at the
// caret's x into pos and returns 1.  SeekDocumentLine goes to a line of the
// document (negative: 0); SeekPageLine to a line of the caret's page (with
// fewer than two pages, a document line); SeekPage to the caret's page line
// on a page (clamped to the page list).
int SeekDocumentLine(TEXTCTX* ctx, TEXTPOS* pos, int32_t line);
int SeekPageLine(TEXTCTX* ctx, TEXTPOS* pos, int32_t line);
int SeekPage(TEXTCTX* ctx, TEXTPOS* pos, int32_t page);
