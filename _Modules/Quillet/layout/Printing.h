// Print jobs: opening and closing a job on a target device context (with
// nesting), keeping the target's mapping, the page loop with its print
// events and page selection, and printing a range of pages of the whole
// document without events.
#pragma once

#include <platform/export.h>

#include <windows.h>

#include <cstdint>

struct TEXT;
struct IUnknown;
class CQLT32Ctrl;

// Result codes of the print entry points.
enum : int32_t {
    kPrintDone = 0,
    kPrintNested = 1,          // QLT_PRINT_START: a job was open; others: no control
    kPrintNoTarget = 101,
    kPrintCharStream = 102,
    kPrintBadOwner = 103,
    kPrintNoDialog = 104,
    kPrintNoAbortProc = 105,
    kPrintNoJob = 106,
    kPrintBadScale = 107,
    kPrintBadParagraph = 108,
    kPrintMoreRemains = 109,
    kPrintControlGone = 113,
};

// A mapping of the target: mode, window extent and viewport extent.
struct PRINTMAPPING {
    int mode;
    SIZE window;
    SIZE viewport;
};

// Puts a saved mapping back on a device context.
void PutTargetMapping(HDC dc, const PRINTMAPPING& m);

// The print job of a document while it prints.
struct PRINTJOB {
    HDC target;            // borrowed
    HWND owner;            // disabled while the progress dialog is up
    HWND focus;            // gets the focus back when the job closes
    CQLT32Ctrl* control;   // set by each print call
    TEXT* doc;
    int32_t scaleNum, scaleDen;   // a (vertical) and b (horizontal) as given
    int32_t nesting;
    PRINTMAPPING opened;   // taken when the job opens
    PRINTMAPPING ready;    // taken once opening has finished
    int32_t printWidth;
    int32_t firstTop;      // target y of page 0
    int32_t laterTop;      // target y of every other page
    int32_t pageHeight;
    int32_t xOffset;
    int32_t firstPar, lastPar;
    int32_t flags;
    int32_t deviceKind;    // 1 would suppress device page starts and ends
};

// The print entry points hosts call by name: plain C functions exported
// from the control's module.
extern "C" {

// Opens a print job for the control's document on target with the scale
// a/b (a, b > 0 and 0.1 <= a/b <= 10).  A job already open is nested (1).
// Scale order: a is the vertical scale and b the horizontal one; the
// control's scaled format-range drawing, called as (record, X scale =
// host zoom numerator, Y scale = host zoom denominator, ...), opens its job
// with (Y scale, X scale), so the job keeps scaleNum = Y and scaleDen = X.
PLATFORM_EXPORT int32_t WINAPI QLT_PRINT_START(CQLT32Ctrl* control, HWND owner, HDC target, int32_t a, int32_t b);
// Lowers the nesting count; at 0 closes the job.
PLATFORM_EXPORT void WINAPI QLT_PRINT_FINISH(CQLT32Ctrl* control);
// Prints paragraphs first..last (last -1: to the end) page by page with the
// print events; *y is the first page's top on entry and one past the end
// painted on return.
PLATFORM_EXPORT int32_t WINAPI QLT_PRINT(IUnknown* host, int32_t* y, int32_t laterTop, int32_t pageHeight,
                                         int32_t xOffset, int32_t printWidth, int32_t firstPar, int32_t lastPar,
                                         int32_t flags);
// Prints one region of paragraphs first..last (last -1: to the end) of at
// most height twips at (xOffset, *y); 109 while more of the range remains.
PLATFORM_EXPORT int32_t WINAPI QLT_PRINT_REGION(IUnknown* host, int32_t* y, int32_t height, int32_t xOffset,
                                                int32_t unused, int32_t firstPar, int32_t lastPar, int32_t flags);
// Print the document on the default printer as one print document "Print
// File": paragraphs first..last, or the whole document with only the pages
// a selection string marks (a space skips its page).  Flag 2 shows the
// progress dialog, owned by the control's top-level window.
PLATFORM_EXPORT void WINAPI PRINT_QLTEXT(IUnknown* host, int32_t topMargin, int32_t bottomMargin, int32_t xOffset,
                                         int32_t printWidth, int32_t firstPar, int32_t lastPar, int32_t flags);
PLATFORM_EXPORT void WINAPI PRINT_QLTEXTPAGES(IUnknown* host, int32_t topMargin, int32_t bottomMargin, int32_t xOffset,
                                              int32_t printWidth, const char* selection, int32_t flags);
// Puts text into the progress dialog while a job and its dialog exist.
PLATFORM_EXPORT void WINAPI QLT_PRINT_TITLE(CQLT32Ctrl* control, const char* text);
// The printer's printing offset, printable area and paper size in twips.
PLATFORM_EXPORT int32_t WINAPI QLT_GETPAGE_EXTPARAM(HDC printer, int32_t* offsetX, int32_t* offsetY,
                                                    int32_t* printableW, int32_t* printableH, int32_t* paperW,
                                                    int32_t* paperH);

}  // extern "C"

// Closes the document's job whatever its nesting: the target's mapping back,
// the owner enabled, the progress dialog gone and the focus given back.
void ClosePrintJob(TEXT* doc);
// The whole document on the default printer, from the control's own
// keyboard command, with the progress dialog owned by the window's
// top-level window.
void PrintDocumentOnDefaultPrinter(HWND window, CQLT32Ctrl* control, TEXT* doc);
// Prints pages firstPage..lastPage of the whole document into the job's
// target, without events or device page breaks.
int32_t PrintPageRange(CQLT32Ctrl* control, int32_t* y, int32_t laterTop, int32_t reference, int32_t pageHeight,
                       int32_t xOffset, int32_t printWidth, int32_t firstPage, int32_t lastPage, int32_t flags);

// The page-height limit of the page loop for a document printed from
// laterTop: the shared printer's limit, never below what holds the whole
// document.
int32_t PrintHeightLimit(const TEXT* doc, int32_t laterTop);
