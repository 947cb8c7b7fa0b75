// The print job of a printer DC: the state StartDoc opens and EndDoc closes,
// held in DeviceContext::job.  Internal to the GDI layer.
#pragma once
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/PdfSurface.h>
#include <platform/gdi/Printers.h>

#include <memory>
#include <optional>
#include <string>

namespace platform::gdi {

// What a printer DC keeps between the job functions.  It exists from the
// first SetAbortProc or StartDoc on the DC; `document` is set while a
// document is open.  Destroying it (with its DC) abandons an open document,
// so a DC deleted in the middle of a job leaves no output behind.
class PrintJob {
public:
    ~PrintJob();
    // Throws the open document away (the partial output is removed).
    void Abort();

    int id = 0;
    ABORTPROC abortProc = nullptr;
    std::shared_ptr<PdfSurface> document;
    PrinterKind kind = PrinterKind::Pdf;
    std::string printerName;   // Windows-1252, as in the catalogue
    std::string documentName;  // UTF-8
    DEVMODEA devMode{};        // the settings the job started with
    bool toFile = false;       // DOCINFO named an output file
};

// The DC's job, made on first use when `create` is set; null for DCs that
// are not printers.
std::shared_ptr<PrintJob> JobOf(DeviceContext& dc, bool create);

// The page of a printer DC in device units: the whole paper
// (GETPHYSPAGESIZE, PHYSICALWIDTH/HEIGHT), the printable area's offset
// (GETPRINTINGOFFSET, PHYSICALOFFSETX/Y) and size (HORZRES/VERTRES), and the
// PDF page that carries it.  The DC's capabilities answer when they describe
// a page; otherwise its DEVMODE on its printer does.
struct PrinterPage {
    POINT physicalSize{0, 0};
    POINT printingOffset{0, 0};
    PdfPageGeometry pdf;
};
std::optional<PrinterPage> PageOf(const DeviceContext& dc);

// The DEVMODE a printer DC was made with (its printer's defaults when it
// holds none).
DEVMODEA DevModeOf(const DeviceContext& dc, const Printer& printer);

// A document name made safe as a file name: no path separators, no
// characters file systems refuse, no leading dot, not empty, at most
// 200 bytes of UTF-8.
PLATFORM_API std::string SafeFileName(const std::string& utf8Name);

}  // namespace platform::gdi
