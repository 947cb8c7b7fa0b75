// The user's default settings of each printer.  They are kept in WIN.INI,
// one section a printer ("<printer> Settings") and one key a DEVMODE
// field, written field by field as numbers (the form name as text), so
// that every program sees the same defaults.  Reading takes only what is
// valid for the printer as it is now; a damaged entry is ignored.
#include <platform/gdi/Printers.h>

#include <platform/kernel/profile.h>
#include <platform/kernel/strings.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::gdi {
namespace {

struct ShortField {
    const char* key;
    DWORD flag;
    short& (*member)(DEVMODEA&);
};

const ShortField kShortFields[] = {
    {"Orientation", DM_ORIENTATION, [](DEVMODEA& d) -> short& { return d.dmOrientation; }},
    {"PaperSize", DM_PAPERSIZE, [](DEVMODEA& d) -> short& { return d.dmPaperSize; }},
    {"PaperLength", DM_PAPERLENGTH, [](DEVMODEA& d) -> short& { return d.dmPaperLength; }},
    {"PaperWidth", DM_PAPERWIDTH, [](DEVMODEA& d) -> short& { return d.dmPaperWidth; }},
    {"Scale", DM_SCALE, [](DEVMODEA& d) -> short& { return d.dmScale; }},
    {"Copies", DM_COPIES, [](DEVMODEA& d) -> short& { return d.dmCopies; }},
    {"DefaultSource", DM_DEFAULTSOURCE, [](DEVMODEA& d) -> short& { return d.dmDefaultSource; }},
    {"PrintQuality", DM_PRINTQUALITY, [](DEVMODEA& d) -> short& { return d.dmPrintQuality; }},
    {"Color", DM_COLOR, [](DEVMODEA& d) -> short& { return d.dmColor; }},
    {"Duplex", DM_DUPLEX, [](DEVMODEA& d) -> short& { return d.dmDuplex; }},
    {"YResolution", DM_YRESOLUTION, [](DEVMODEA& d) -> short& { return d.dmYResolution; }},
    {"TTOption", DM_TTOPTION, [](DEVMODEA& d) -> short& { return d.dmTTOption; }},
    {"Collate", DM_COLLATE, [](DEVMODEA& d) -> short& { return d.dmCollate; }},
};
constexpr const char* kFormNameKey = "FormName";

std::atomic<PrinterDefaultsListener>& Listener() {
    static std::atomic<PrinterDefaultsListener> listener{nullptr};
    return listener;
}

// The printer's section, empty when its name cannot be one.
std::string SectionOf(const Printer& printer) {
    if (printer.name.empty() || printer.name.find_first_of("[]\r\n") != std::string::npos) return {};
    return printer.name + " Settings";
}

// A whole number within a short, or nothing.
bool ParseShort(const char* text, short& value) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < -32768 || n > 32767) return false;
    value = static_cast<short>(n);
    return true;
}

}  // namespace

void ApplyStoredPrinterDefaults(const Printer& printer, DEVMODEA& devMode) {
    const std::string section = SectionOf(printer);
    if (section.empty()) return;
    // The whole section at once: "key=value" strings, each ended by a NUL,
    // the list by another.
    char buffer[2048] = {};
    const DWORD cch = GetProfileSectionA(section.c_str(), buffer, sizeof buffer);
    if (cch == 0) return;
    DEVMODEA stored = devMode;
    stored.dmFields = 0;
    for (const char* entry = buffer; *entry != '\0' && entry < buffer + cch; entry += std::strlen(entry) + 1) {
        const char* equals = std::strchr(entry, '=');
        if (equals == nullptr) continue;
        const std::string key(entry, equals);
        const char* value = equals + 1;
        if (lstrcmpiA(key.c_str(), kFormNameKey) == 0 && *value != '\0') {
            std::memset(stored.dmFormName, 0, sizeof stored.dmFormName);
            std::memcpy(stored.dmFormName, value, std::min(std::strlen(value), sizeof stored.dmFormName - 1));
            stored.dmFields |= DM_FORMNAME;
            continue;
        }
        for (const ShortField& field : kShortFields) {
            short number = 0;
            if (lstrcmpiA(key.c_str(), field.key) != 0 || !ParseShort(value, number)) continue;
            field.member(stored) = number;
            stored.dmFields |= field.flag;
        }
    }
    if (stored.dmFields == 0) return;
    // Field by field, so that one value the printer no longer takes does
    // not cost the others.
    for (DWORD bit = 1; bit != 0; bit <<= 1) {
        if (!(stored.dmFields & bit)) continue;
        DEVMODEA one = stored;
        one.dmFields = bit;
        MergeDevMode(printer, devMode, one, sizeof one);
    }
}

bool StorePrinterDefaults(const Printer& printer, const DEVMODEA& devMode) {
    const std::string section = SectionOf(printer);
    if (section.empty()) return false;
    // What differs from the printer's own defaults is the user's.
    DEVMODEA own = PrinterOwnDevMode(printer);
    DEVMODEA settings = devMode;
    bool ok = true;
    for (const ShortField& field : kShortFields) {
        const bool keep = (devMode.dmFields & field.flag) && field.member(settings) != field.member(own);
        const std::string value = std::to_string(field.member(settings));
        ok = WriteProfileStringA(section.c_str(), field.key, keep ? value.c_str() : nullptr) != FALSE && ok;
    }
    const std::string form(reinterpret_cast<const char*>(settings.dmFormName),
                           strnlen(reinterpret_cast<const char*>(settings.dmFormName), sizeof settings.dmFormName));
    const std::string ownForm(reinterpret_cast<const char*>(own.dmFormName),
                              strnlen(reinterpret_cast<const char*>(own.dmFormName), sizeof own.dmFormName));
    const bool keepForm = (devMode.dmFields & DM_FORMNAME) && form != ownForm;
    ok = WriteProfileStringA(section.c_str(), kFormNameKey, keepForm ? form.c_str() : nullptr) != FALSE && ok;
    if (!ok) return false;
    if (PrinterDefaultsListener listener = Listener().load()) listener(printer.name.c_str());
    return true;
}

void SetPrinterDefaultsListener(PrinterDefaultsListener listener) { Listener().store(listener); }

}  // namespace platform::gdi
