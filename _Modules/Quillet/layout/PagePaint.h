// Painting laid-out pages into any device context: the page table of a
// paragraph range laid out for a print width with the printer's metrics and
// cut into pages of a given height, the painting of one page, of the first
// page without page limits and of a document y range.
#pragma once

#include "model/DynArr.h"

#include <windows.h>

#include <cstdint>

struct TEXT;
struct PAGEENTRY;
class CQLT32Ctrl;

// The page table of one print request; it lives on the caller's stack.
// Between Init and destruction the document is laid out for the print
// width against the printer and is not painted on the screen.
struct PAGETABLE {
    explicit PAGETABLE(CQLT32Ctrl* control);
    ~PAGETABLE();
    PAGETABLE(const PAGETABLE&) = delete;
    PAGETABLE& operator=(const PAGETABLE&) = delete;

    // Lays paragraphs first..last (last < 0: to the end) out for the print
    // width and cuts them into pages of pageHeight twips, the first page
    // taller by firstPageExtra.  An empty range (last < first) leaves no pages.
    void Init(int32_t first, int32_t last, int32_t pageHeight, int32_t printWidth);
    void Prepare();
    void Build();
    // Puts back the document's width, write protection, modified flag and
    // screen measuring device context, and repaints the control.
    void Restore();

    // Paints page n with its top at (x, y) of the device context; *usedY
    // gets the device y where painting ended.  The flags are carried for the
    // background picture, which page painting does not draw.  Answers 0.
    int PaintPage(HDC dc, int32_t n, int32_t x, int32_t y, int32_t* usedY, int flags);
    // The area from document y 0 to the end of page 0, painting every
    // paragraph of the range.  Answers 0.
    int PaintAll(HDC dc, int32_t x, int32_t y, int32_t* usedY, int flags);

    // The record of page n (null outside the table).
    const PAGEENTRY* Page(int32_t n) const;

    int32_t pageCount = 0;
    DYNARR pages{};
    int32_t firstPar = 0, lastPar = -1;
    TEXT* text = nullptr;
    CQLT32Ctrl* control = nullptr;
    int32_t pageHeight = 0;
    // Set by the print job before Init: how much taller the first page is
    // (its later-page top offset less its first-page top offset).
    int32_t firstPageExtra = 0;

    // Saved by Prepare for Restore.
    bool prepared = false;
    bool gavePrinterDC = false;
    BOOL modifiedBefore = FALSE;
    int32_t printWidth = 0, widthBefore = 0, writeProtectBefore = 0;
};

// Paints document y [top, min(top + height, bottomLimit)) of the document
// at device offset (dcX, dcY); with empty set nothing is drawn.  *usedY gets
// the device y where painting ended.  0 when the range ends before the
// bottom limit and paragraphs remain below it (more to print), else 1.
int PrintRegion(HDC dc, TEXT* doc, int32_t dcY, int32_t dcX, int32_t height, int32_t top, int32_t bottomLimit,
                int32_t* usedY, int empty, int flags);
