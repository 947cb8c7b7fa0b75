// Print jobs and the page loop.
#include "layout/Printing.h"

#include "layout/PageBreaks.h"
#include "layout/PagePaint.h"
#include "model/Diagnostics.h"
#include "model/Notify.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "module/resource.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

PRINTMAPPING SaveTargetMapping(HDC dc) {
    PRINTMAPPING m{};
    m.mode = GetMapMode(dc);
    GetWindowExtEx(dc, &m.window);
    GetViewportExtEx(dc, &m.viewport);
    return m;
}

}  // namespace

// The mode goes first because a fixed mode sets its own extents and GDI ignores extent calls
// outside the isotropic and anisotropic modes; in isotropic mode the window extent must also
// precede the viewport extent. A null dc is ignored, which lets ClosePrintJob undo a job that was
// opened without a target.
void PutTargetMapping(HDC dc, const PRINTMAPPING& m) {
    if (!dc) return;
    SetMapMode(dc, m.mode);
    SetWindowExtEx(dc, m.window.cx, m.window.cy, nullptr);
    SetViewportExtEx(dc, m.viewport.cx, m.viewport.cy, nullptr);
}

namespace {

// The first error since the job opened is the one reported.
void NotePrintError(int32_t code) {
    if (g_printError == 0) g_printError = code;
}

INT_PTR CALLBACK PrintDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        // FALSE from WM_INITDIALOG tells the dialog manager to leave the focus where SetFocus put
        // it; TRUE would move it to the default control.
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        return FALSE;
    }
    return message == WM_COMMAND ? TRUE : FALSE;
}

BOOL CALLBACK PrintAbortProc(HDC, int) { return TRUE; }

TEXT* JobDocument(CQLT32Ctrl* control) { return control ? EnsureControlDocument(control) : nullptr; }

PRINTJOB* OpenJob(CQLT32Ctrl* control) {
    TEXT* doc = JobDocument(control);
    return doc ? doc->printJob : nullptr;
}

}  // namespace

// The steps are guarded because QLT_PRINT_START also comes here with a job that failed half-way,
// when the target, the owner or the dialog may be missing.
void ClosePrintJob(TEXT* doc) {
    if (!doc) return;
    PRINTJOB* job = doc->printJob;
    if (!job) return;
    PutTargetMapping(job->target, job->opened);
    // The owner is enabled before the dialog is destroyed; otherwise Windows would find it
    // disabled when choosing the next active window and could bring another program to the front.
    if (job->owner) EnableWindow(job->owner, TRUE);
    if (g_printDialog) {
        DestroyWindow(g_printDialog);
        g_printDialog = nullptr;
    }
    // Windows refuses the focus to a child of a disabled window, so this has to follow the
    // enabling of the owner.
    if (job->focus) SetFocus(job->focus);
    std::free(job);
    doc->printJob = nullptr;
}

namespace {

// The selection of whole-document printing: character p stands for page p,
// a space skips it; past the string, pages print only when the string is
// empty or ends with '>'.
bool PrintPageSelected(int32_t p) {
    // With "X X" pages 0 and 2 print and page 3 onwards does not; with "X X>" page 3 prints too,
    // since '>' is itself no space, and so do the pages after it.
    const std::string& s = g_printSelection;
    if (p >= 0 && static_cast<size_t>(p) < s.size()) return s[static_cast<size_t>(p)] != ' ';
    return s.empty() || s.back() == '>';
}

// With "X X" and five pages the answer is true after page 0 and false after page 2, so the page
// loop opens no further device page there.
bool LaterPageSelected(int32_t p, int32_t lastPage) {
    for (int32_t q = p + 1; q <= lastPage; ++q)
        if (PrintPageSelected(q)) return true;
    return false;
}

int32_t PrintPages(CQLT32Ctrl* control, int32_t* y, int32_t laterTop, int32_t pageHeight, int32_t xOffset,
                   int32_t printWidth, int32_t firstPar, int32_t lastPar, int32_t flags);

}  // namespace

int32_t PrintHeightLimit(const TEXT* doc, int32_t laterTop) {
    // The shared printer's limit holds about ten pages and is 0 until that
    // printer exists; a longer document must still fit, so the limit never
    // falls below the document's own height from the page top.
    int64_t limit = g_sharedPrinter.heightLimit;
    // The sum is formed in 64 bits and cut to the int32_t range afterwards, so a huge document
    // cannot overflow it. A document 30000 high printed from 720 needs at least 30721; a negative
    // laterTop counts as 0 and so does not lower the limit.
    if (doc) limit = std::max<int64_t>(limit, static_cast<int64_t>(doc->docHeight) + std::max(laterTop, 0) + 1);
    return static_cast<int32_t>(std::min<int64_t>(limit, std::numeric_limits<int32_t>::max()));
}

// The scale and owner checks come before the nesting test, so a call refused by them leaves the
// count of an open job alone. kPrintNested is also the answer when the control yields no document.
int32_t WINAPI QLT_PRINT_START(CQLT32Ctrl* control, HWND owner, HDC target, int32_t a, int32_t b) {
    // a/b outside 0.1 .. 10, in integers: a > 10 b or 10 a < b.
    if (a <= 0 || b <= 0 || int64_t{a} > int64_t{10} * b || int64_t{10} * a < b) return kPrintBadScale;
    if (owner && !IsWindow(owner)) return kPrintBadOwner;
    TEXT* doc = JobDocument(control);
    if (!doc) return kPrintNested;
    if (doc->printJob) {
        ++doc->printJob->nesting;
        return kPrintNested;
    }
    g_printError = 0;
    g_printDialog = nullptr;
    g_printPage = 0;
    // The zeroed block matters: ClosePrintJob takes a null owner or focus as nothing to restore,
    // and deviceKind 0 keeps the device page starts and ends on.
    auto* job = static_cast<PRINTJOB*>(std::calloc(1, sizeof(PRINTJOB)));
    if (!job) return kPrintNoTarget;
    job->target = target;
    job->focus = GetFocus();
    job->nesting = 1;
    job->scaleNum = a;
    job->scaleDen = b;
    job->lastPar = -1;
    if (!target) {
        NotePrintError(kPrintNoTarget);
    } else {
        job->opened = SaveTargetMapping(target);
        if (GetDeviceCaps(target, TECHNOLOGY) == DT_CHARSTREAM) {
            NotePrintError(kPrintCharStream);
        } else if (!owner) {
            job->ready = SaveTargetMapping(target);
        } else {
            job->owner = owner;
            g_printDialog = CreateDialogParamA(ControlModuleHandle, "AbortDlg", owner, PrintDialogProc, 0);
            if (!g_printDialog) {
                NotePrintError(kPrintNoDialog);
            } else {
                RECT r{};
                GetWindowRect(g_printDialog, &r);
                const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
                MoveWindow(g_printDialog, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                           (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, FALSE);
                ShowWindow(g_printDialog, SW_SHOW);
                UpdateWindow(g_printDialog);
                EnableWindow(owner, FALSE);
                if (SetAbortProc(target, PrintAbortProc) <= 0) NotePrintError(kPrintNoAbortProc);
                EnableWindow(g_printDialog, TRUE);
                job->ready = SaveTargetMapping(target);
            }
        }
    }
    // The job is attached before the errors are looked at, since ClosePrintJob finds it only
    // through the document.
    doc->printJob = job;
    if (g_printError != 0) {
        const int32_t error = g_printError;
        ClosePrintJob(doc);
        return error;
    }
    PutTargetMapping(target, job->opened);
    return kPrintDone;
}

void WINAPI QLT_PRINT_FINISH(CQLT32Ctrl* control) {
    TEXT* doc = JobDocument(control);
    if (!doc || !doc->printJob) return;
    // Two starts need two finishes: the count goes 2, 1, 0 and only the last step closes the job.
    // A finish without an open job does nothing.
    if (--doc->printJob->nesting <= 0) ClosePrintJob(doc);
}

int32_t WINAPI QLT_PRINT(IUnknown* host, int32_t* y, int32_t laterTop, int32_t pageHeight, int32_t xOffset,
                         int32_t printWidth, int32_t firstPar, int32_t lastPar, int32_t flags) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return kPrintNested;
    return PrintPages(control, y, laterTop, pageHeight, xOffset, printWidth, firstPar, lastPar, flags);
}

namespace {

// The caller chooses the mode through g_printEvents and g_printSelecting. With events on, the
// host's handlers decide which pages are skipped and where device pages end; with events off and a
// selection set, the selection string does. If neither is set, no page is skipped.
int32_t PrintPages(CQLT32Ctrl* control, int32_t* y, int32_t laterTop, int32_t pageHeight, int32_t xOffset,
                   int32_t printWidth, int32_t firstPar, int32_t lastPar, int32_t flags) {
    PRINTJOB* job = OpenJob(control);
    if (!job) return kPrintNoJob;
    TEXT* doc = JobDocument(control);
    const int32_t limit = PrintHeightLimit(doc, laterTop);
    if (pageHeight < 1) pageHeight = limit - laterTop;
    // A page may not reach below the limit. With a limit of 30721 and laterTop 720, a requested
    // height of 40000 becomes 30001; a height below 1 has already been turned into exactly that
    // room.
    if (limit < pageHeight || limit - laterTop < pageHeight) pageHeight = limit - laterTop;
    job->doc = doc;
    job->control = control;
    job->firstTop = y ? *y : 0;
    job->laterTop = laterTop;
    job->pageHeight = pageHeight;
    job->xOffset = xOffset;
    job->printWidth = printWidth;
    job->firstPar = firstPar;
    job->lastPar = lastPar;
    job->flags = flags;
    // While the dialog is up the focus may be on its Cancel button, so the window noted at opening
    // is kept; without a dialog each print call notes the current one afresh.
    if (!g_printDialog) job->focus = GetFocus();
    const HDC target = job->target;

    PAGETABLE table(control);
    // This is how much higher page 0 starts than the other pages: laterTop 720 and a first top of
    // 2000 give -1280, as page 0 then starts 1280 further down. It is set before Init, as in
    // PrintPageRange.
    table.firstPageExtra = job->laterTop - job->firstTop;
    table.Init(firstPar, lastPar, pageHeight, printWidth);

    int32_t result = 0;
    int32_t endY = job->firstTop;
    if (job->deviceKind != 1) StartPage(target);
    const int32_t lastPage = table.pageCount - 1;
    for (int32_t p = 0; p <= lastPage; ++p) {
        g_printPage = p;
        char text[128];
        std::snprintf(text, sizeof text, "Printing ... (page %d)", p);
        int16_t skip = 0;
        bool showText = true;
        if (g_printEvents) {
            // Nonzero from an event call means that the control is gone, so the loop is left
            // before the document is touched again.
            if (FirePrintThisPage(control, static_cast<int16_t>(p), text, &skip)) {
                result = kPrintControlGone;
                break;
            }
            showText = g_printDialog != nullptr;
        } else if (g_printSelecting) {
            skip = PrintPageSelected(p) ? 0 : 1;
        }
        if (showText && g_printDialog) SetDlgItemTextA(g_printDialog, IDC_QLT32_PRINT_TEXT, text);
        // A skipped page starts no device page and leaves endY alone, so the next printed page
        // takes the sheet already open.
        if (skip) continue;
        PutTargetMapping(target, job->opened);
        // The handler may move the page: it gets the job's later-page top
        // and left edge by reference.
        if (g_printEvents && FirePrintStartPage(control, static_cast<int16_t>(p), &job->laterTop, &job->xOffset)) {
            result = kPrintControlGone;
            break;
        }
        PutTargetMapping(target, job->ready);
        // Page 0 goes to the caller's *y even if the handler has just changed laterTop, while a
        // changed xOffset counts from this page on. Both changes last for the following pages.
        const int stopped = table.PaintPage(target, p, job->xOffset, p == 0 ? job->firstTop : job->laterTop, &endY, flags);
        PutTargetMapping(target, job->opened);
        int16_t last = (stopped || p == lastPage) ? 1 : 0;
        if (g_printEvents) {
            if (FirePrintEndPage(control, static_cast<int16_t>(p), &last)) {
                result = kPrintControlGone;
                break;
            }
        } else if (g_printSelecting) {
            last = LaterPageSelected(p, lastPage) ? 0 : 1;
        }
        if (last == 0) {
            if (job->deviceKind != 1) {
                EndPage(target);
                StartPage(target);
            }
        } else if (g_printSelecting && !LaterPageSelected(p, lastPage) && job->deviceKind != 1) {
            // The last selected page ends its device page here. Without a selection the final
            // device page stays open for the caller; PrintOnDefaultPrinter ends it itself after
            // the loop.
            EndPage(target);
        }
        if (stopped) break;
    }
    if (result == kPrintControlGone) {
        // The control and its document went away with its window: nothing
        // of theirs is touched any more.
        table.prepared = false;
        table.text = nullptr;
        if (y) *y = endY + 1;
        return result;
    }
    PutTargetMapping(target, job->ready);
    PutTargetMapping(target, job->opened);
    // One past the painted end lets a following call go on below: an end at 5000 returns 5001,
    // which can be passed in again as the first top. If no page was painted, *y still grows by 1.
    if (y) *y = endY + 1;
    return result ? result : g_printError;
}

// Printing on the default printer as one print document, with the print
// events off; selection (may be null) chooses the pages.
void PrintOnDefaultPrinter(CQLT32Ctrl* control, HWND owner, int32_t topMargin, int32_t bottomMargin,
                           int32_t xOffset, int32_t printWidth, int32_t firstPar, int32_t lastPar,
                           const char* selection, int32_t flags, bool margins) {
    TEXT* doc = JobDocument(control);
    if (!doc) return;
    topMargin = std::max(topMargin, 1);
    if (printWidth < 1) printWidth = doc->docWidth;
    // Events stay off for this print only. The ways out below set the flag to 1 again, whatever it
    // was before, so that a host's later QLT_PRINT fires its events.
    g_printEvents = 0;
    HDC printer = AcquireSharedPrinterDC();
    if (!printer) {
        ReleaseSharedPrinterDC(1);
        DiagnosticTrace("No Default Printer");
        g_printEvents = 1;
        return;
    }
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "Print File";
    if (StartDocA(printer, &info) <= 0) {
        ReleaseSharedPrinterDC(1);
        DiagnosticTrace("Imposible Start Printer Job");
        g_printEvents = 1;
        return;
    }
    // Scale (vertical 1, horizontal 1): the printer prints at full size.
    if (QLT_PRINT_START(control, owner, printer, 1, 1) != 0) {
        EndDoc(printer);
        ReleaseSharedPrinterDC(1);
        DiagnosticTrace("Error Start Print Job");
        g_printEvents = 1;
        return;
    }
    int32_t pageHeight = DocPageHeight(doc);
    if (margins) {
        if (g_sharedPrinter.heightLimit > 0) pageHeight = std::min(pageHeight, g_sharedPrinter.heightLimit);
        // The floor of 1 matters because PrintPages reads a smaller height as a request for all
        // the room there is. A height of 15840 with margins of 1440 each leaves 12960.
        pageHeight = std::max(pageHeight - topMargin - bottomMargin, 1);
    }
    // strspn counts the leading spaces, so the test holds only if some character is not a space. A
    // null, empty or blank string therefore prints all pages instead of none.
    if (selection && std::strspn(selection, " ") < std::strlen(selection)) {
        g_printSelecting = 1;
        g_printSelection = selection;
    }
    int32_t y = topMargin;
    const int32_t result = PrintPages(control, &y, topMargin, pageHeight, xOffset, printWidth, firstPar, lastPar, flags);
    // A control that went away took its document and job with it.
    if (result != kPrintControlGone) QLT_PRINT_FINISH(control);
    if (!g_printSelecting && g_printError == 0) EndPage(printer);
    EndDoc(printer);
    ReleaseSharedPrinterDC(1);
    g_printEvents = 1;
    g_printSelecting = 0;
    g_printSelection.clear();
}

}  // namespace

void WINAPI PRINT_QLTEXT(IUnknown* host, int32_t topMargin, int32_t bottomMargin, int32_t xOffset,
                         int32_t printWidth, int32_t firstPar, int32_t lastPar, int32_t flags) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return;
    const HWND owner = (flags & 2) ? GetAncestor(control->GetWindow(), GA_ROOT) : nullptr;
    PrintOnDefaultPrinter(control, owner, topMargin, bottomMargin, xOffset, printWidth, firstPar, lastPar, nullptr,
                          flags, true);
}

void WINAPI PRINT_QLTEXTPAGES(IUnknown* host, int32_t topMargin, int32_t bottomMargin, int32_t xOffset,
                              int32_t printWidth, const char* selection, int32_t flags) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return;
    const HWND owner = (flags & 2) ? GetAncestor(control->GetWindow(), GA_ROOT) : nullptr;
    PrintOnDefaultPrinter(control, owner, topMargin, bottomMargin, xOffset, printWidth, 0, -1, selection, flags,
                          true);
}

void PrintDocumentOnDefaultPrinter(HWND window, CQLT32Ctrl* control, TEXT* doc) {
    if (!control || !doc) return;
    PrintOnDefaultPrinter(control, GetAncestor(window, GA_ROOT), 0, 0, 0, doc->docWidth, 0, -1, nullptr, 0, false);
}

int32_t WINAPI QLT_PRINT_REGION(IUnknown* host, int32_t* y, int32_t height, int32_t xOffset, int32_t unused,
                                int32_t firstPar, int32_t lastPar, int32_t flags) {
    (void)unused;
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return kPrintNested;
    PRINTJOB* job = OpenJob(control);
    if (!job) return kPrintNoJob;
    TEXT* doc = JobDocument(control);
    if (firstPar < 0 || firstPar >= doc->parCount) return kPrintBadParagraph;
    if (height <= 0) return kPrintBadOwner;
    const int32_t widthBefore = doc->docWidth, writeProtectBefore = doc->writeProtect;
    const BOOL modifiedBefore = control->IsModified();
    const TEXTPAR* first = ParAt(doc, firstPar);
    // The space before a paragraph belongs to its region: a top of 1000 with 200 before it starts
    // at 801.
    const int32_t top = first->top - first->spaceBefore + 1;
    int32_t bottom;
    if (lastPar < 0 || lastPar >= doc->parCount - 1) {
        const TEXTPAR* end = ParAt(doc, doc->parCount - 1);
        bottom = end->top + end->height;
    } else {
        const TEXTPAR* next = ParAt(doc, lastPar + 1);
        // This is the same formula as for the top, so a region ending here and one starting at the
        // next paragraph meet without gap or overlap.
        bottom = next->top - next->spaceBefore + 1;
    }
    const int32_t startY = y ? *y : 0;
    PutTargetMapping(job->target, job->ready);
    int32_t endY = startY;
    const int reached = PrintRegion(job->target, doc, startY, xOffset, height, top, bottom, &endY, 0, flags);
    // The painter reports the target y where it ended.
    if (y) *y = endY + 1;
    PutTargetMapping(job->target, job->opened);
    if (control->GetWindow()) RedrawWindow(control->GetWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    if (doc->docWidth != widthBefore) {
        TEXTCTX ctx(doc);
        ctx.SetDocWidth(widthBefore);
    }
    // This follows the width restore, so that the flag ends as it was on entry even if setting the
    // width has changed it.
    control->SetModifiedFlag(modifiedBefore);
    MarkDataChanged(control, 16, modifiedBefore ? -1 : 0);
    doc->writeProtect = writeProtectBefore;
    return reached ? g_printError : kPrintMoreRemains;
}

int32_t PrintPageRange(CQLT32Ctrl* control, int32_t* y, int32_t laterTop, int32_t reference, int32_t pageHeight,
                       int32_t xOffset, int32_t printWidth, int32_t firstPage, int32_t lastPage, int32_t flags) {
    PRINTJOB* job = OpenJob(control);
    if (!job) return kPrintNoJob;
    TEXT* doc = JobDocument(control);
    if (pageHeight < 1) pageHeight = PrintHeightLimit(doc, reference) - reference;
    const int32_t firstTop = y ? *y : 0;
    PAGETABLE table(control);
    table.firstPageExtra = laterTop - firstTop;
    table.Init(0, -1, pageHeight, printWidth);
    int32_t endY = firstTop;
    for (int32_t i = 0; i < table.pageCount; ++i) {
        if (i < firstPage || i > lastPage) continue;
        PutTargetMapping(job->target, job->ready);
        // Only page 0 uses the *y passed in; a range that begins at page 3 is painted at laterTop
        // from its first page.
        const int stopped = table.PaintPage(job->target, i, xOffset, i == 0 ? firstTop : laterTop, &endY, flags);
        PutTargetMapping(job->target, job->opened);
        if (stopped) break;
    }
    PutTargetMapping(job->target, job->opened);
    if (y) *y = endY + 1;
    return g_printError;
}

void WINAPI QLT_PRINT_TITLE(CQLT32Ctrl* control, const char* text) {
    if (OpenJob(control) && g_printDialog) SetDlgItemTextA(g_printDialog, IDC_QLT32_PRINT_TEXT, text ? text : "");
}

int32_t WINAPI QLT_GETPAGE_EXTPARAM(HDC printer, int32_t* offsetX, int32_t* offsetY, int32_t* printableW,
                                    int32_t* printableH, int32_t* paperW, int32_t* paperH) {
    POINT offset{}, paper{};
    int dpiX = 0, dpiY = 0, width = 0, height = 0;
    if (printer) {
        Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset);
        Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &paper);
        dpiX = GetDeviceCaps(printer, LOGPIXELSX);
        dpiY = GetDeviceCaps(printer, LOGPIXELSY);
        width = GetDeviceCaps(printer, HORZRES);
        height = GetDeviceCaps(printer, VERTRES);
    }
    // 4800 pixels at 600 dots per inch are 11520 twips, and fractions are dropped. Without a
    // printer the resolution is 0, so the results are 0 and nothing is divided by it.
    auto twips = [](int64_t v, int dpi) { return dpi > 0 ? static_cast<int32_t>(v * 1440 / dpi) : 0; };
    if (offsetX) *offsetX = twips(offset.x, dpiX);
    if (offsetY) *offsetY = twips(offset.y, dpiY);
    if (printableW) *printableW = twips(width, dpiX);
    if (printableH) *printableH = twips(height, dpiY);
    if (paperW) *paperW = twips(paper.x, dpiX);
    if (paperH) *paperH = twips(paper.y, dpiY);
    return 0;
}
