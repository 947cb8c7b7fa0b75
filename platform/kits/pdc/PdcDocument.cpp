// The PDF creation kit: documents over PdfSurface, one printer-like DC per
// page.
#include <platform/kits/pdc.h>

#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/PdfSurface.h>
#include <platform/kernel/KernelObject.h>
#include <platform/text.h>

#include <wingdi.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

namespace {

using platform::gdi::DcKind;
using platform::gdi::DeviceCaps;
using platform::gdi::DeviceContext;
using platform::gdi::PdfPageSurface;
using platform::gdi::PdfSurface;

// Page DCs measure in twips.
constexpr int kDotsPerInch = 1440;
constexpr int kMaxPageTwips = 200 * kDotsPerInch;

class PdcDocument;

// Documents still open when the process ends are thrown away, so that no
// temporary file outlives the program.
class OpenDocuments {
public:
    void Add(PdcDocument* doc) {
        std::lock_guard<std::mutex> lock(mutex_);
        docs_.insert(doc);
    }
    void Remove(PdcDocument* doc) {
        std::lock_guard<std::mutex> lock(mutex_);
        docs_.erase(doc);
    }
    ~OpenDocuments();

private:
    std::mutex mutex_;
    std::set<PdcDocument*> docs_;
};

OpenDocuments& Registry() {
    static OpenDocuments registry;
    return registry;
}

class PdcDocument : public platform::kernel::KernelObject {
public:
    explicit PdcDocument(std::shared_ptr<PdfSurface> pdf) : pdf_(std::move(pdf)) { Registry().Add(this); }
    ~PdcDocument() override {
        Registry().Remove(this);
        Close(false);
    }

    HDC StartPage(int width, int height);
    BOOL EndPage();
    BOOL EndDoc();
    // Ends the document: writes it when `keep`, else throws it away; the
    // page DCs are deleted.
    BOOL Close(bool keep);
    void AbandonAtExit() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pdf_) pdf_->Abort();
    }

private:
    std::mutex mutex_;
    std::shared_ptr<PdfSurface> pdf_;
    // The page DCs, with the objects they named, so that a DC the caller
    // deleted (whose handle may since name something else) is left alone.
    std::vector<std::pair<HDC, std::weak_ptr<DeviceContext>>> pages_;
    DWORD failure_ = 0;  // the error of a page that could not be written
};

OpenDocuments::~OpenDocuments() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (PdcDocument* doc : docs_) doc->AbandonAtExit();
}

DeviceCaps PageCaps(int width, int height) {
    DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.logPixelsX = caps.logPixelsY = kDotsPerInch;
    caps.physicalWidth = caps.horzRes = width;
    caps.physicalHeight = caps.vertRes = height;
    caps.physicalOffsetX = caps.physicalOffsetY = 0;
    caps.horzSize = static_cast<int>(std::lround(width * 25.4 / kDotsPerInch));
    caps.vertSize = static_cast<int>(std::lround(height * 25.4 / kDotsPerInch));
    caps.bitsPixel = 24;
    caps.planes = 1;
    caps.numColors = -1;
    caps.sizePalette = 0;
    caps.numReserved = 0;
    caps.colorRes = 24;
    caps.rasterCaps = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
                      RC_STRETCHBLT | RC_STRETCHDIB;
    caps.curveCaps = CC_CIRCLES | CC_PIE | CC_CHORD | CC_ELLIPSES | CC_WIDE | CC_STYLED | CC_WIDESTYLED |
                     CC_INTERIORS | CC_ROUNDRECT;
    caps.lineCaps = LC_POLYLINE | LC_WIDE | LC_STYLED | LC_WIDESTYLED | LC_INTERIORS;
    caps.polygonalCaps = PC_POLYGON | PC_RECTANGLE | PC_WINDPOLYGON | PC_SCANLINE | PC_WIDE | PC_STYLED |
                         PC_WIDESTYLED | PC_INTERIORS | PC_POLYPOLYGON;
    caps.textCaps = TC_OP_CHARACTER | TC_OP_STROKE | TC_CP_STROKE | TC_SA_DOUBLE | TC_SA_INTEGER | TC_SA_CONTIN |
                    TC_UA_ABLE | TC_SO_ABLE;
    caps.clipCaps = 1;
    caps.shadeBlendCaps = SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_PREMULT_ALPHA | SB_GRAD_RECT | SB_GRAD_TRI;
    caps.aspectX = caps.aspectY = kDotsPerInch;
    caps.aspectXY = static_cast<int>(std::lround(std::hypot(kDotsPerInch, kDotsPerInch)));
    caps.vRefresh = 0;
    return caps;
}

HDC PdcDocument::StartPage(int width, int height) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pdf_ || pdf_->PageOpen() || width <= 0 || height <= 0 || width > kMaxPageTwips || height > kMaxPageTwips) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    platform::gdi::PdfPageGeometry page;
    page.paperWidth = width / 20.0;  // twips to points
    page.paperHeight = height / 20.0;
    page.dpiX = page.dpiY = kDotsPerInch;
    page.printableSize = SIZE{width, height};
    if (!pdf_->StartPage(page)) return nullptr;
    auto dc = std::make_shared<DeviceContext>(DcKind::Printer, PageCaps(width, height));
    dc->surface = std::make_unique<PdfPageSurface>(pdf_, pdf_->PageCount());
    HDC hdc = platform::gdi::InsertDC(dc);
    // A new DC's selections, as every DC starts with.
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SelectPalette(hdc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    pages_.emplace_back(hdc, dc);
    return hdc;
}

BOOL PdcDocument::EndPage() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pdf_ || !pdf_->PageOpen()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The page DC keeps its surface: it answers no cairo context once its
    // page has ended, so the DC is not touched from this (maybe other) thread.
    if (!pdf_->EndPage()) {
        failure_ = GetLastError();
        return FALSE;
    }
    return TRUE;
}

BOOL PdcDocument::Close(bool keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [page, object] : pages_) {
        const std::shared_ptr<DeviceContext> live = object.lock();
        if (live && platform::gdi::LookupGdiObject(page) == live) DeleteDC(page);
    }
    pages_.clear();
    if (!pdf_) return FALSE;
    std::shared_ptr<PdfSurface> pdf = std::move(pdf_);
    pdf_.reset();
    if (!keep) {
        pdf->Abort();
        return TRUE;
    }
    if (failure_ != 0) {
        pdf->Abort();
        SetLastError(failure_);
        return FALSE;
    }
    return pdf->Finish() ? TRUE : FALSE;
}

std::shared_ptr<PdcDocument> Lookup(HPDCDOC doc) {
    auto found = doc ? platform::kernel::LookupHandleAs<PdcDocument>(reinterpret_cast<HANDLE>(doc)) : nullptr;
    if (!found) SetLastError(ERROR_INVALID_HANDLE);
    return found;
}

std::string Text(LPCSTR ansi) { return ansi ? platform::AnsiToUtf8(ansi) : std::string(); }

// A SYSTEMTIME (UTC) as ISO 8601; empty for NULL or an impossible time.
bool IsoTime(const SYSTEMTIME* time, std::string& out) {
    out.clear();
    if (!time) return true;
    if (time->wMonth < 1 || time->wMonth > 12 || time->wDay < 1 || time->wDay > 31 || time->wHour > 23 ||
        time->wMinute > 59 || time->wSecond > 59 || time->wYear < 1 || time->wYear > 9999)
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02uZ", time->wYear, time->wMonth, time->wDay,
                  time->wHour, time->wMinute, time->wSecond);
    out = text;
    return true;
}

}  // namespace

extern "C" {

HPDCDOC WINAPI PdcStartDoc(LPCSTR path, LPCSTR author, LPCSTR producer, LPCSTR title, LPCSTR subject,
                           LPCSTR keywords, const SYSTEMTIME* created, const SYSTEMTIME* modified, DWORD options) {
    platform::gdi::PdfDocumentInfo info;
    if (!path || !*path || (options & ~static_cast<DWORD>(PDC_VALID_OPTIONS)) != 0 ||
        !IsoTime(created, info.creationDate) || !IsoTime(modified, info.modificationDate)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    info.author = Text(author);
    info.producer = Text(producer);
    info.title = Text(title);
    info.subject = Text(subject);
    info.keywords = Text(keywords);
    platform::gdi::PdfOptions pdfOptions;
    pdfOptions.overwrite =
        (options & PDC_OVERWRITE) ? platform::gdi::PdfOverwrite::Replace : platform::gdi::PdfOverwrite::Fail;
    pdfOptions.version =
        (options & PDC_PDF14) ? platform::gdi::PdfVersion::Pdf14 : platform::gdi::PdfVersion::Pdf15;
    std::shared_ptr<PdfSurface> pdf = PdfSurface::Create(platform::HostPath(path), info, pdfOptions);
    if (!pdf) return nullptr;
    return reinterpret_cast<HPDCDOC>(platform::kernel::InsertHandle(std::make_shared<PdcDocument>(std::move(pdf))));
}

HDC WINAPI PdcStartPage(HPDCDOC doc, int width, int height) {
    auto document = Lookup(doc);
    return document ? document->StartPage(width, height) : nullptr;
}

BOOL WINAPI PdcEndPage(HPDCDOC doc) {
    auto document = Lookup(doc);
    return document ? document->EndPage() : FALSE;
}

BOOL WINAPI PdcEndDoc(HPDCDOC doc) {
    auto document = Lookup(doc);
    if (!document) return FALSE;
    platform::kernel::RemoveHandle(reinterpret_cast<HANDLE>(doc));
    return document->Close(true);
}

}  // extern "C"
