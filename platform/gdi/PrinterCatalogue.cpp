// The printer catalogue: "Print to PDF", the CUPS destinations, the default
// printer kept in step with WIN.INI and the PDF output folder.
#include <platform/gdi/Printers.h>
#include <platform/kernel/profile.h>
#include <winnls.h>
#include <platform/text.h>
#include <shlobj.h>

#include "CupsDiscovery.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace platform::gdi {

short DefaultPaperForUserLocale() {
    char measure[4] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, sizeof measure) > 0 && measure[0] == '1')
        return DMPAPER_LETTER;
    return DMPAPER_A4;
}

const PrinterPaper* Printer::FindPaper(short id) const {
    for (const auto& paper : papers)
        if (paper.id == id) return &paper;
    return nullptr;
}

const PrinterBin* Printer::FindBin(short id) const {
    for (const auto& bin : bins)
        if (bin.id == id) return &bin;
    return nullptr;
}

bool Printer::HasResolution(LONG x, LONG y) const {
    for (const auto& r : resolutions)
        if (r.x == x && r.y == y) return true;
    return false;
}

Printer PdfPrinter() {
    Printer p;
    p.name = kPdfPrinterName;
    p.port = "PDF:";
    p.comment = "Writes each document to a PDF file";
    p.kind = PrinterKind::Pdf;
    for (short id : {DMPAPER_LETTER, DMPAPER_LEGAL, DMPAPER_A4, DMPAPER_A5, DMPAPER_B5, DMPAPER_EXECUTIVE,
                     DMPAPER_ENV_10, DMPAPER_ENV_DL, DMPAPER_ENV_C5, DMPAPER_ENV_MONARCH}) {
        const PaperSize* size = FindPaperSize(id);
        p.papers.push_back({size->id, size->name, size->width, size->length, RECT{0, 0, 0, 0}});
    }
    p.bins = {{DMBIN_AUTO, "Automatic"}};
    p.resolutions = {{300, 300}, {600, 600}};
    p.defaultResolution = {600, 600};
    p.defaultBin = DMBIN_AUTO;
    // The user's measurement system picks the default paper: Letter where
    // the locale measures in inches, A4 elsewhere.
    p.defaultPaper = DefaultPaperForUserLocale();
    p.color = true;
    p.duplex = false;
    p.collate = true;
    // A file is written once: the printer makes no copies of its own, so a
    // print dialog leaves them to the program's print loop or disables them.
    p.maxCopies = 1;
    return p;
}

namespace {

struct Catalogue {
    std::mutex mutex;
    bool loaded = false;
    bool fixed = false;  // SetCupsPrintersForTesting replaced discovery
    std::vector<Printer> cups;
    std::string cupsDefault;

    void Load() {
        if (loaded || fixed) return;
        cups = DiscoverCupsPrinters(cupsDefault);
        loaded = true;
    }
};

Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

std::string DeviceEntry(const Printer& p) { return p.name + "," + p.driver + "," + p.port; }

std::string ReadDeviceEntry() {
    char buffer[1024] = {};
    GetProfileStringA("windows", "Device", "", buffer, sizeof buffer);
    return buffer;
}

}  // namespace

std::vector<Printer> Printers() {
    auto& c = TheCatalogue();
    std::lock_guard lock(c.mutex);
    c.Load();
    std::vector<Printer> all{PdfPrinter()};
    all.insert(all.end(), c.cups.begin(), c.cups.end());
    return all;
}

std::optional<Printer> FindPrinter(std::string_view name) {
    // Printer names compare without regard to case, as on Windows.
    for (auto& p : Printers()) {
        if (p.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(p.name[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return std::move(p);
    }
    return std::nullopt;
}

void RefreshPrinters() {
    auto& c = TheCatalogue();
    std::lock_guard lock(c.mutex);
    if (c.fixed) return;
    c.loaded = false;
    c.cups.clear();
    c.cupsDefault.clear();
}

void SetCupsPrintersForTesting(std::vector<Printer> cupsPrinters, std::string cupsDefault) {
    auto& c = TheCatalogue();
    std::lock_guard lock(c.mutex);
    c.fixed = true;
    c.loaded = true;
    c.cups = std::move(cupsPrinters);
    c.cupsDefault = std::move(cupsDefault);
}

std::string DefaultPrinterName() {
    std::vector<Printer> all = Printers();
    std::string cupsDefault;
    {
        auto& c = TheCatalogue();
        std::lock_guard lock(c.mutex);
        cupsDefault = c.cupsDefault;
    }
    const Printer* chosen = nullptr;
    const std::string entry = ReadDeviceEntry();
    const std::string entryName = entry.substr(0, entry.find(','));
    if (!entryName.empty())
        if (auto p = FindPrinter(entryName))
            for (const auto& q : all)
                if (q.name == p->name) chosen = &q;
    if (!chosen && !cupsDefault.empty())
        for (const auto& q : all)
            if (q.name == cupsDefault) chosen = &q;
    if (!chosen) chosen = all.size() > 1 ? &all[1] : &all[0];
    if (entry != DeviceEntry(*chosen)) WriteProfileStringA("windows", "Device", DeviceEntry(*chosen).c_str());
    return chosen->name;
}

bool SetDefaultPrinterName(std::string_view name) {
    auto p = FindPrinter(name);
    if (!p) return false;
    return WriteProfileStringA("windows", "Device", DeviceEntry(*p).c_str()) != FALSE;
}

std::string PdfOutputFolder() {
    if (const char* dir = std::getenv("CVDESK_PRINT_DIR"); dir && *dir) return dir;
    char path[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path) == S_OK) return HostPath(path);
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/Documents";
}

}  // namespace platform::gdi
