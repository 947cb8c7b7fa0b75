// Print jobs on printer DCs: StartDoc, StartPage, EndPage, EndDoc, AbortDoc
// and SetAbortProc.
//
// A job draws onto a PDF document (PdfSurface) at the printer's resolution.
// "Print to PDF" writes the file the DOCINFO names, or a file named after
// the document in PdfOutputFolder() that never replaces an existing one; a
// CUPS printer writes a temporary PDF and hands it to CUPS when the document
// ends.  The DC has a surface only while a page is open, so drawing between
// pages does nothing.
#include "PrintJob.h"

#include "CupsSubmit.h"

#include <platform/text.h>

#include <winbase.h>
#include <wingdi.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace platform::gdi {
namespace {

std::atomic<int> nextJobId{1};

std::string TemporaryPrintFile(int jobId) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    return (folder / ("cvdesk-print-" + std::to_string(::getpid()) + "-" + std::to_string(jobId) + ".pdf")).string();
}

// The DC of a printer job call, with the last error set when there is none.
std::shared_ptr<DeviceContext> PrinterDC(HDC hdc) {
    auto dc = LookupDC(hdc);
    if (dc && !dc->IsPrinter()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return dc;
}

// The open document of a DC's job, or null with ERROR_SPL_NO_STARTDOC.
std::shared_ptr<PrintJob> OpenJob(DeviceContext& dc) {
    auto job = JobOf(dc, false);
    if (!job || !job->document) {
        SetLastError(ERROR_SPL_NO_STARTDOC);
        return nullptr;
    }
    return job;
}

// Asks the abort procedure whether to go on; a FALSE answer abandons the
// job.  Returns false when the job was abandoned.
bool ContinueJob(HDC hdc, DeviceContext& dc, PrintJob& job) {
    if (!job.abortProc || job.abortProc(hdc, 0)) return true;
    dc.surface.reset();
    job.Abort();
    SetLastError(ERROR_PRINT_CANCELLED);
    return false;
}

int StartDocument(HDC hdc, const std::string& documentName, const std::string* outputPath) {
    auto dc = PrinterDC(hdc);
    if (!dc) return SP_ERROR;
    std::optional<Printer> printer = dc->deviceName.empty() ? std::nullopt : FindPrinter(dc->deviceName);
    if (!printer) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return SP_ERROR;
    }
    auto job = JobOf(*dc, true);
    if (job->document) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    const int id = nextJobId++;
    PdfDocumentInfo info;
    info.title = documentName;
    PdfOptions options;
    std::string target;
    if (outputPath) {
        // Printing to a named file replaces it, as printing to a file does.
        target = *outputPath;
        options.overwrite = PdfOverwrite::Replace;
    } else if (printer->kind == PrinterKind::Pdf) {
        const std::string folder = PdfOutputFolder();
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        target = (std::filesystem::path(folder) / (SafeFileName(documentName) + ".pdf")).string();
        options.overwrite = PdfOverwrite::NextFreeName;
    } else {
        target = TemporaryPrintFile(id);
        options.overwrite = PdfOverwrite::Replace;
    }
    std::shared_ptr<PdfSurface> document = PdfSurface::Create(target, info, options);
    if (!document) return SP_ERROR;
    job->id = id;
    job->document = std::move(document);
    job->kind = outputPath ? PrinterKind::Pdf : printer->kind;
    job->printerName = printer->name;
    job->documentName = documentName;
    job->devMode = DevModeOf(*dc, *printer);
    job->toFile = outputPath != nullptr;
    return id;
}

}  // namespace

PrintJob::~PrintJob() { Abort(); }

void PrintJob::Abort() {
    if (!document) return;
    document->Abort();
    document.reset();
}

std::shared_ptr<PrintJob> JobOf(DeviceContext& dc, bool create) {
    if (!dc.IsPrinter()) return nullptr;
    if (!dc.job && create) dc.job = std::make_shared<PrintJob>();
    return std::static_pointer_cast<PrintJob>(dc.job);
}

}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" {

int WINAPI StartDocA(HDC hdc, const DOCINFOA* lpdi) {
    if (!lpdi || lpdi->cbSize < static_cast<int>(offsetof(DOCINFOA, lpszOutput))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    const std::string name = lpdi->lpszDocName ? platform::AnsiToUtf8(lpdi->lpszDocName) : std::string();
    const bool hasOutput = lpdi->cbSize >= static_cast<int>(offsetof(DOCINFOA, lpszDatatype)) &&
                           lpdi->lpszOutput && lpdi->lpszOutput[0] != '\0';
    const std::string output = hasOutput ? platform::HostPath(lpdi->lpszOutput) : std::string();
    return StartDocument(hdc, name, hasOutput ? &output : nullptr);
}

int WINAPI StartDocW(HDC hdc, const DOCINFOW* lpdi) {
    if (!lpdi || lpdi->cbSize < static_cast<int>(offsetof(DOCINFOW, lpszOutput))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    const std::string name = lpdi->lpszDocName ? platform::Utf16ToUtf8(lpdi->lpszDocName) : std::string();
    const bool hasOutput = lpdi->cbSize >= static_cast<int>(offsetof(DOCINFOW, lpszDatatype)) &&
                           lpdi->lpszOutput && lpdi->lpszOutput[0] != u'\0';
    const std::string output =
        hasOutput ? platform::HostPath(platform::Utf16ToAnsi(lpdi->lpszOutput)) : std::string();
    return StartDocument(hdc, name, hasOutput ? &output : nullptr);
}

int WINAPI StartPage(HDC hdc) {
    auto dc = PrinterDC(hdc);
    if (!dc) return SP_ERROR;
    auto job = OpenJob(*dc);
    if (!job) return SP_ERROR;
    if (job->document->PageOpen()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    if (!ContinueJob(hdc, *dc, *job)) return SP_APPABORT;
    std::optional<PrinterPage> page = PageOf(*dc);
    if (!page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    if (!job->document->StartPage(page->pdf)) return SP_ERROR;
    dc->surface = std::make_unique<PdfPageSurface>(job->document, job->document->PageCount());
    return 1;
}

int WINAPI EndPage(HDC hdc) {
    auto dc = PrinterDC(hdc);
    if (!dc) return SP_ERROR;
    auto job = OpenJob(*dc);
    if (!job) return SP_ERROR;
    if (!job->document->PageOpen()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    dc->surface.reset();
    if (!job->document->EndPage()) {
        // A page that could not be written dooms the job.
        const DWORD error = GetLastError();
        job->Abort();
        SetLastError(error);
        return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? SP_OUTOFDISK : SP_ERROR;
    }
    if (!ContinueJob(hdc, *dc, *job)) return SP_APPABORT;
    return 1;
}

int WINAPI EndDoc(HDC hdc) {
    auto dc = PrinterDC(hdc);
    if (!dc) return SP_ERROR;
    auto job = OpenJob(*dc);
    if (!job) return SP_ERROR;
    dc->surface.reset();
    std::shared_ptr<PdfSurface> document = std::move(job->document);
    job->document.reset();
    if (!document->Finish()) return SP_ERROR;
    if (job->kind == PrinterKind::Cups) {
        // The temporary file goes whether CUPS took it or not (CUPS copies
        // what it prints into its own spool).
        Printer printer;
        if (std::optional<Printer> found = FindPrinter(job->printerName)) printer = *found;
        const int cupsJob = SubmitToCups(job->printerName, document->OutputPath(), job->documentName,
                                         CupsJobOptions(printer, job->devMode));
        const DWORD error = GetLastError();
        std::error_code ec;
        std::filesystem::remove(document->OutputPath(), ec);
        if (cupsJob <= 0) {
            SetLastError(error);
            return SP_ERROR;
        }
    }
    return 1;
}

int WINAPI AbortDoc(HDC hdc) {
    auto dc = PrinterDC(hdc);
    if (!dc) return SP_ERROR;
    auto job = OpenJob(*dc);
    if (!job) return SP_ERROR;
    dc->surface.reset();
    job->Abort();
    return 1;
}

int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc) {
    auto dc = PrinterDC(hdc);
    if (!dc) return SP_ERROR;
    JobOf(*dc, true)->abortProc = proc;
    return 1;
}

}  // extern "C"
