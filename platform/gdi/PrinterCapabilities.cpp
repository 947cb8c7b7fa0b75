// DeviceCapabilities: what a printer offers, from the catalogue.
#include <platform/gdi/Printers.h>
#include <platform/text.h>
#include <winbase.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>

namespace platform::gdi {
namespace {

constexpr std::size_t kPaperNameChars = 64;
constexpr std::size_t kBinNameChars = 24;

// Writes each name into a fixed-size, NUL-padded slot of `slotChars`.
template <class Char>
void WriteNames(Char* out, std::size_t slotChars, const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        Char* slot = out + i * slotChars;
        std::fill(slot, slot + slotChars, Char{});
        std::basic_string<Char> text;
        if constexpr (sizeof(Char) == 1) text = names[i];
        else text = AnsiToUtf16(names[i]);
        std::copy_n(text.begin(), std::min(text.size(), slotChars - 1), slot);
    }
}

template <class Char>
int Capabilities(const Char* device, WORD capability, Char* output, bool wide) {
    std::string name;
    if (device) {
        if constexpr (sizeof(Char) == 1) name = device;
        else name = Utf16ToAnsi(device);
    }
    auto printer = name.empty() ? std::nullopt : FindPrinter(name);
    if (!printer) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    const Printer& p = *printer;
    const int papers = static_cast<int>(p.papers.size());
    const int bins = static_cast<int>(p.bins.size());
    switch (capability) {
    case DC_FIELDS: return static_cast<int>(SupportedDevModeFields(p));
    case DC_PAPERS:
        if (output)
            for (int i = 0; i < papers; ++i) {
                const WORD id = static_cast<WORD>(p.papers[i].id);
                std::memcpy(reinterpret_cast<BYTE*>(output) + i * sizeof(WORD), &id, sizeof id);
            }
        return papers;
    case DC_PAPERNAMES:
    case DC_BINNAMES: {
        std::vector<std::string> names;
        if (capability == DC_PAPERNAMES)
            for (const auto& paper : p.papers) names.push_back(paper.name);
        else
            for (const auto& bin : p.bins) names.push_back(bin.name);
        if (output) WriteNames(output, capability == DC_PAPERNAMES ? kPaperNameChars : kBinNameChars, names);
        return static_cast<int>(names.size());
    }
    case DC_PAPERSIZE:
        if (output)
            for (int i = 0; i < papers; ++i) {
                const POINT size{p.papers[i].width, p.papers[i].length};
                std::memcpy(reinterpret_cast<BYTE*>(output) + i * sizeof(POINT), &size, sizeof size);
            }
        return papers;
    case DC_BINS:
        if (output)
            for (int i = 0; i < bins; ++i) {
                const WORD id = static_cast<WORD>(p.bins[i].id);
                std::memcpy(reinterpret_cast<BYTE*>(output) + i * sizeof(WORD), &id, sizeof id);
            }
        return bins;
    case DC_ENUMRESOLUTIONS:
        if (output)
            for (std::size_t i = 0; i < p.resolutions.size(); ++i) {
                const LONG pair[2] = {p.resolutions[i].x, p.resolutions[i].y};
                std::memcpy(reinterpret_cast<BYTE*>(output) + i * sizeof pair, pair, sizeof pair);
            }
        return static_cast<int>(p.resolutions.size());
    case DC_MINEXTENT: return MAKELONG(p.minExtent.x, p.minExtent.y);
    case DC_MAXEXTENT: return MAKELONG(p.maxExtent.x, p.maxExtent.y);
    case DC_ORIENTATION: return 90;
    case DC_COPIES: return p.maxCopies;
    case DC_DUPLEX: return p.duplex ? 1 : 0;
    case DC_COLLATE: return p.collate ? 1 : 0;
    case DC_COLORDEVICE: return p.color ? 1 : 0;
    case DC_STAPLE: return 0;
    case DC_TRUETYPE: return DCTT_DOWNLOAD;  // fonts are embedded in the output
    case DC_SIZE: return wide ? static_cast<int>(sizeof(DEVMODEW)) : static_cast<int>(sizeof(DEVMODEA));
    case DC_EXTRA: return 0;
    case DC_DRIVER: return kPrinterDriverVersion;
    case DC_VERSION: return DM_SPECVERSION;
    default: SetLastError(ERROR_NOT_SUPPORTED); return -1;
    }
}

}  // namespace
}  // namespace platform::gdi

extern "C" {

int WINAPI DeviceCapabilitiesA(LPCSTR pDevice, LPCSTR, WORD fwCapability, LPSTR pOutput, const DEVMODEA*) {
    return platform::gdi::Capabilities<char>(pDevice, fwCapability, pOutput, false);
}

int WINAPI DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR, WORD fwCapability, LPWSTR pOutput, const DEVMODEW*) {
    return platform::gdi::Capabilities<char16_t>(pDevice, fwCapability, pOutput, true);
}
}
