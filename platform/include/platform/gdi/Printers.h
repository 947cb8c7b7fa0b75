// The printer catalogue: the destinations the layer can print to, their
// papers, bins, resolutions, margins and default settings, and the DEVMODE
// rules built on them.  The public winspool functions and the printer DC
// work from this API.
//
// "Print to PDF" always exists and writes a PDF file into PdfOutputFolder().
// CUPS destinations join it when a CUPS server answers at the time the
// catalogue is first read (or refreshed); with no server the catalogue is
// just "Print to PDF".  Lengths are in tenths of a millimetre, as in DEVMODE.
#pragma once
#include <platform/export.h>
#include <platform/gdi/devmode.h>
#include <windef.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::gdi {

inline constexpr const char* kPdfPrinterName = "Print to PDF";
inline constexpr WORD kPrinterDriverVersion = 0x0100;

// One DMPAPER_* id with its documented name and portrait size.
struct PaperSize {
    short id;
    const char* name;
    LONG width;   // tenths of a millimetre
    LONG length;  // tenths of a millimetre
};
// Every documented DMPAPER_* id, in id order.
PLATFORM_API const std::vector<PaperSize>& PaperSizes();
PLATFORM_API const PaperSize* FindPaperSize(short id);
// The first DMPAPER_* id, in id order, whose portrait size is within 1 mm
// of width x length (so Letter rather than Letter Small, A4 rather than
// A4 Small); 0 when none.
PLATFORM_API short PaperIdForSize(LONG width, LONG length);

struct PrinterPaper {
    short id = 0;        // DMPAPER_* id, or DMPAPER_USER + n for a size with no id
    std::string name;    // at most 63 characters (DC_PAPERNAMES)
    LONG width = 0;      // portrait width
    LONG length = 0;     // portrait length
    RECT margins{};      // unprintable edges: left, top, right, bottom
};

struct PrinterBin {
    short id = 0;        // DMBIN_* id
    std::string name;    // at most 23 characters (DC_BINNAMES)
};

struct PrinterResolution {
    LONG x = 0;
    LONG y = 0;
};

enum class PrinterKind { Pdf, Cups };

struct Printer {
    std::string name;         // Windows-1252
    std::string driver = "winspool";
    std::string port;
    std::string comment;
    std::string location;
    PrinterKind kind = PrinterKind::Pdf;
    std::vector<PrinterPaper> papers;
    std::vector<PrinterBin> bins;
    std::vector<PrinterResolution> resolutions;
    short defaultPaper = DMPAPER_A4;
    short defaultBin = DMBIN_AUTO;
    PrinterResolution defaultResolution{600, 600};
    bool color = true;
    bool duplex = false;
    bool collate = true;
    short maxCopies = 999;
    POINT minExtent{100, 100};    // smallest custom paper (DC_MINEXTENT)
    POINT maxExtent{9999, 9999};  // largest custom paper (DC_MAXEXTENT)

    const PrinterPaper* FindPaper(short id) const;
    const PrinterBin* FindBin(short id) const;
    bool HasResolution(LONG x, LONG y) const;
};

// The paper a printer defaults to for this user: Letter where the user's
// locale measures in inches (LOCALE_IMEASURE 1), A4 elsewhere.
PLATFORM_API short DefaultPaperForUserLocale();

// The built-in "Print to PDF" printer.
PLATFORM_API Printer PdfPrinter();

// A snapshot of the catalogue: "Print to PDF" first, then CUPS destinations.
PLATFORM_API std::vector<Printer> Printers();
PLATFORM_API std::optional<Printer> FindPrinter(std::string_view name);
// Forgets the CUPS destinations so that the next read asks the server again.
PLATFORM_API void RefreshPrinters();
// Replaces CUPS discovery by a fixed list (the catalogue is then "Print to
// PDF" followed by `cupsPrinters`, `cupsDefault` naming the one CUPS marks as
// default, or empty); used by tests and by hosts that must not reach a server.
PLATFORM_API void SetCupsPrintersForTesting(std::vector<Printer> cupsPrinters, std::string cupsDefault);

// The default printer: the one the WIN.INI [windows] Device entry names when
// it is in the catalogue, else CUPS's default destination, else the first
// CUPS printer, else "Print to PDF".  Reading it brings the Device entry
// ("name,driver,port") in step.
PLATFORM_API std::string DefaultPrinterName();
// Makes `name` the default and writes the Device entry; false when the name
// is not in the catalogue.
PLATFORM_API bool SetDefaultPrinterName(std::string_view name);

// Where "Print to PDF" writes: $CVDESK_PRINT_DIR when set, else the user's
// documents folder.  A host path.
PLATFORM_API std::string PdfOutputFolder();

// DEVMODE rules.
// The printer's default settings, every field it supports marked in dmFields:
// the printer's own, with the user's defaults (StorePrinterDefaults) over them.
PLATFORM_API DEVMODEA DefaultDevMode(const Printer& printer);
// The printer's own defaults, without the user's.
DEVMODEA PrinterOwnDevMode(const Printer& printer);

// The user's default settings of each printer, kept in WIN.INI (section
// "<printer> Settings", a key for each field).  Storing them makes them the
// printer's defaults for every program, and tells the top-level windows
// (WM_DEVMODECHANGE, through the listener).  False when the printer's name
// cannot name a section or the file cannot be written.
PLATFORM_API bool StorePrinterDefaults(const Printer& printer, const DEVMODEA& devMode);
// The fields of the stored defaults that are valid for the printer, merged
// into devMode.
void ApplyStoredPrinterDefaults(const Printer& printer, DEVMODEA& devMode);
// Hears the name of each printer whose defaults changed.  The window layer
// sets it to send WM_DEVMODECHANGE to the top-level windows (the drawing
// layer has no windows of its own).  NULL: nobody hears.
using PrinterDefaultsListener = void (*)(const char* deviceName);
PLATFORM_API void SetPrinterDefaultsListener(PrinterDefaultsListener listener);
// The dmFields the printer supports.
PLATFORM_API DWORD SupportedDevModeFields(const Printer& printer);
// `base` with the fields of `input` that are marked in its dmFields, that the
// printer supports and whose value is valid for it; other fields keep the
// base value.  `inputSize` bounds what is read of `input` (its dmSize may be
// that of an older, shorter record).  False when `input` is not a DEVMODE.
PLATFORM_API bool MergeDevMode(const Printer& printer, DEVMODEA& base, const DEVMODEA& input, std::size_t inputSize);
PLATFORM_API DEVMODEW DevModeToWide(const DEVMODEA& devMode);
// The dmSize of the ANSI record holding the same fields as a wide record of
// `wideSize` bytes (for merging a shorter, older wide record).
PLATFORM_API std::size_t AnsiDevModeSize(std::size_t wideSize);
PLATFORM_API DEVMODEA DevModeToAnsi(const DEVMODEW& devMode);

// The paper a DEVMODE selects on a printer, in tenths of a millimetre, turned
// for landscape, with the printable area's margins likewise turned.
struct PageLayout {
    LONG width = 0;
    LONG length = 0;
    RECT margins{};
    PrinterResolution resolution;
};
PLATFORM_API PageLayout PageLayoutFor(const Printer& printer, const DEVMODEA& devMode);

// CUPS mapping, kept apart from discovery so it works without a server.
// A PWG self-describing media name ("iso_a4_210x297mm",
// "na_letter_8.5x11in", "custom_100x150mm") as a paper: the DMPAPER_* id of
// its size when there is one, else `userId`, named after the id or the media.
PLATFORM_API std::optional<PrinterPaper> PaperFromMediaName(std::string_view media, short userId = DMPAPER_USER);
// A CUPS destination described by its options ("printer-info",
// "printer-location", "printer-type", "media", ...) and its supported media,
// resolutions, colour and duplex answers, as a catalogue printer.
struct CupsDescription {
    std::string name;  // UTF-8 as CUPS gives it
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> media;  // PWG names
    std::vector<RECT> mediaMargins;  // per media, hundredths of a mm; may be empty
    std::string defaultMedia;
    std::vector<PrinterResolution> resolutions;
    bool color = false;
    bool duplex = false;
    int maxCopies = 0;  // 0: unknown
};
PLATFORM_API Printer PrinterFromCups(const CupsDescription& description);

}  // namespace platform::gdi
