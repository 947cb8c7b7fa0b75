// Printers, DEVMODEA and DEVNAMES for the print dialogs, through the
// spooler's public functions.
#include "PrinterSettings.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace platform::comdlg {

std::vector<PrinterEntry> ListPrinters() {
    std::vector<PrinterEntry> out;
    DWORD needed = 0, count = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    if (needed == 0) return out;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) return out;
    const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    auto text = [](LPCSTR s) { return s != nullptr ? std::string(s) : std::string(); };
    for (DWORD i = 0; i < count; ++i) {
        PrinterEntry e;
        e.name = text(info[i].pPrinterName);
        e.driver = text(info[i].pDriverName);
        e.port = text(info[i].pPortName);
        e.comment = text(info[i].pComment);
        e.location = text(info[i].pLocation);
        if (!e.name.empty()) out.push_back(std::move(e));
    }
    return out;
}

std::optional<std::string> DefaultPrinter() {
    char name[512] = {};
    DWORD size = sizeof name;
    if (!GetDefaultPrinterA(name, &size)) return std::nullopt;
    return std::string(name);
}

const PrinterEntry* FindPrinter(const std::vector<PrinterEntry>& printers, const std::string& name) {
    for (const PrinterEntry& p : printers)
        if (strcasecmp(p.name.c_str(), name.c_str()) == 0) return &p;
    return nullptr;
}

std::vector<BYTE> PrinterDevMode(const std::string& name, const std::vector<BYTE>* in) {
    std::vector<char> device(name.begin(), name.end());
    device.push_back('\0');
    HANDLE printer = nullptr;
    if (!OpenPrinterA(device.data(), &printer, nullptr)) return {};
    std::vector<BYTE> out;
    LONG size = DocumentPropertiesA(nullptr, printer, device.data(), nullptr, nullptr, 0);
    if (size > 0) {
        out.assign(static_cast<size_t>(size), 0);
        DWORD mode = DM_OUT_BUFFER;
        std::vector<BYTE> input;
        if (in != nullptr && in->size() >= offsetof(DEVMODEA, dmFields) + sizeof(DWORD)) {
            input = *in;
            // The input names this printer.
            DEVMODEA* dm = AsDevMode(input);
            std::memset(dm->dmDeviceName, 0, CCHDEVICENAME);
            std::memcpy(dm->dmDeviceName, name.c_str(), std::min<size_t>(name.size(), CCHDEVICENAME - 1));
            mode |= DM_IN_BUFFER;
        }
        LONG r = DocumentPropertiesA(nullptr, printer, device.data(), reinterpret_cast<PDEVMODEA>(out.data()),
                                     input.empty() ? nullptr : reinterpret_cast<PDEVMODEA>(input.data()), mode);
        if (r != IDOK) out.clear();
    }
    ClosePrinter(printer);
    return out;
}

std::vector<PaperEntry> PrinterPapers(const PrinterEntry& printer) {
    std::vector<PaperEntry> out;
    const char* port = printer.port.c_str();
    int n = DeviceCapabilitiesA(printer.name.c_str(), port, DC_PAPERS, nullptr, nullptr);
    if (n <= 0) return out;
    std::vector<WORD> ids(static_cast<size_t>(n));
    std::vector<char> names(static_cast<size_t>(n) * 64);
    std::vector<POINT> sizes(static_cast<size_t>(n));
    DeviceCapabilitiesA(printer.name.c_str(), port, DC_PAPERS, reinterpret_cast<LPSTR>(ids.data()), nullptr);
    DeviceCapabilitiesA(printer.name.c_str(), port, DC_PAPERNAMES, names.data(), nullptr);
    DeviceCapabilitiesA(printer.name.c_str(), port, DC_PAPERSIZE, reinterpret_cast<LPSTR>(sizes.data()), nullptr);
    for (int i = 0; i < n; ++i) {
        PaperEntry e;
        e.id = static_cast<short>(ids[static_cast<size_t>(i)]);
        const char* nm = names.data() + static_cast<size_t>(i) * 64;
        e.name.assign(nm, strnlen(nm, 64));
        e.size = sizes[static_cast<size_t>(i)];
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<BinEntry> PrinterBins(const PrinterEntry& printer) {
    std::vector<BinEntry> out;
    const char* port = printer.port.c_str();
    int n = DeviceCapabilitiesA(printer.name.c_str(), port, DC_BINS, nullptr, nullptr);
    if (n <= 0) return out;
    std::vector<WORD> ids(static_cast<size_t>(n));
    std::vector<char> names(static_cast<size_t>(n) * 24);
    DeviceCapabilitiesA(printer.name.c_str(), port, DC_BINS, reinterpret_cast<LPSTR>(ids.data()), nullptr);
    DeviceCapabilitiesA(printer.name.c_str(), port, DC_BINNAMES, names.data(), nullptr);
    for (int i = 0; i < n; ++i) {
        BinEntry e;
        e.id = static_cast<short>(ids[static_cast<size_t>(i)]);
        const char* nm = names.data() + static_cast<size_t>(i) * 24;
        e.name.assign(nm, strnlen(nm, 24));
        out.push_back(std::move(e));
    }
    return out;
}

std::optional<std::vector<BYTE>> ReadDevMode(HGLOBAL block) {
    if (block == nullptr) return std::nullopt;
    const SIZE_T size = GlobalSize(block);
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
    if (p == nullptr) return std::nullopt;
    std::optional<std::vector<BYTE>> out;
    if (size >= offsetof(DEVMODEA, dmFields) + sizeof(DWORD)) {
        DEVMODEA head{};
        std::memcpy(&head, p, std::min<size_t>(size, sizeof head));
        const size_t total = size_t(head.dmSize) + head.dmDriverExtra;
        if (head.dmSize >= offsetof(DEVMODEA, dmFields) + sizeof(DWORD) && total <= size)
            out = std::vector<BYTE>(p, p + total);
    }
    GlobalUnlock(block);
    return out;
}

std::optional<DevNamesView> ReadDevNames(HGLOBAL block) {
    if (block == nullptr) return std::nullopt;
    const SIZE_T size = GlobalSize(block);
    const char* p = static_cast<const char*>(GlobalLock(block));
    if (p == nullptr) return std::nullopt;
    std::optional<DevNamesView> out;
    if (size >= sizeof(DEVNAMES)) {
        DEVNAMES dn{};
        std::memcpy(&dn, p, sizeof dn);
        auto name = [&](WORD offset, std::string& to) {
            if (offset < sizeof(DEVNAMES) || offset >= size) return false;
            size_t len = strnlen(p + offset, size - offset);
            if (offset + len >= size) return false;
            to.assign(p + offset, len);
            return true;
        };
        DevNamesView v;
        v.flags = dn.wDefault;
        if (name(dn.wDriverOffset, v.driver) && name(dn.wDeviceOffset, v.device) && name(dn.wOutputOffset, v.output))
            out = v;
    }
    GlobalUnlock(block);
    return out;
}

HGLOBAL WriteBlock(HGLOBAL block, const std::vector<BYTE>& bytes) {
    HGLOBAL h = nullptr;
    if (block != nullptr) h = GlobalReAlloc(block, bytes.size(), GMEM_MOVEABLE);
    if (h == nullptr) {
        h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
        if (h == nullptr) return nullptr;
        if (block != nullptr) GlobalFree(block);
    }
    void* p = GlobalLock(h);
    if (p == nullptr) return nullptr;
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

std::vector<BYTE> MakeDevNames(const std::string& driver, const std::string& device, const std::string& output,
                               bool isDefault) {
    std::vector<BYTE> out(sizeof(DEVNAMES));
    DEVNAMES dn{};
    auto add = [&](const std::string& s) {
        WORD offset = static_cast<WORD>(out.size());
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
        return offset;
    };
    dn.wDriverOffset = add(driver);
    dn.wDeviceOffset = add(device);
    dn.wOutputOffset = add(output);
    dn.wDefault = isDefault ? DN_DEFAULTPRN : 0;
    std::memcpy(out.data(), &dn, sizeof dn);
    return out;
}

RECT PrinterMinMargins(const PrinterEntry& printer, const std::vector<BYTE>& devMode) {
    RECT out{};
    HDC ic = CreateICA(printer.driver.c_str(), printer.name.c_str(), printer.port.c_str(),
                       devMode.empty() ? nullptr : reinterpret_cast<const DEVMODEA*>(devMode.data()));
    if (ic == nullptr) return out;
    const int dpiX = std::max(1, GetDeviceCaps(ic, LOGPIXELSX)), dpiY = std::max(1, GetDeviceCaps(ic, LOGPIXELSY));
    const int offX = GetDeviceCaps(ic, PHYSICALOFFSETX), offY = GetDeviceCaps(ic, PHYSICALOFFSETY);
    const int fullW = GetDeviceCaps(ic, PHYSICALWIDTH), fullH = GetDeviceCaps(ic, PHYSICALHEIGHT);
    const int resW = GetDeviceCaps(ic, HORZRES), resH = GetDeviceCaps(ic, VERTRES);
    auto tenthsMm = [](int pixels, int dpi) { return static_cast<LONG>(MulDiv(pixels, 254, dpi)); };
    out.left = tenthsMm(offX, dpiX);
    out.top = tenthsMm(offY, dpiY);
    out.right = tenthsMm(std::max(0, fullW - resW - offX), dpiX);
    out.bottom = tenthsMm(std::max(0, fullH - resH - offY), dpiY);
    DeleteDC(ic);
    return out;
}

}  // namespace platform::comdlg

namespace platform::comdlg {

void StorePaperChoices(HWND dlg, int paperCombo, int sourceCombo, bool landscape, DEVMODEA* dm) {
    LRESULT paper = SendDlgItemMessageA(dlg, paperCombo, CB_GETCURSEL, 0, 0);
    if (paper >= 0) {
        dm->dmPaperSize = static_cast<short>(SendDlgItemMessageA(dlg, paperCombo, CB_GETITEMDATA, paper, 0));
        // A paper length and width would override the size chosen.
        dm->dmFields = (dm->dmFields | DM_PAPERSIZE) & ~static_cast<DWORD>(DM_PAPERLENGTH | DM_PAPERWIDTH);
    }
    LRESULT bin = SendDlgItemMessageA(dlg, sourceCombo, CB_GETCURSEL, 0, 0);
    if (bin >= 0) {
        dm->dmDefaultSource = static_cast<short>(SendDlgItemMessageA(dlg, sourceCombo, CB_GETITEMDATA, bin, 0));
        dm->dmFields |= DM_DEFAULTSOURCE;
    }
    dm->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    dm->dmFields |= DM_ORIENTATION;
}

}  // namespace platform::comdlg
