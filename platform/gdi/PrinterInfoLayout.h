// Filling a caller's buffer with PRINTER_INFO records followed by the
// strings and DEVMODEs they point at, ANSI or wide.
#pragma once
#include <platform/gdi/Printers.h>
#include <platform/text.h>
#include <winspool.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform::gdi {

template <class Char>
struct PrinterInfoTypes;
template <>
struct PrinterInfoTypes<char> {
    using Info1 = PRINTER_INFO_1A;
    using Info2 = PRINTER_INFO_2A;
    using Info4 = PRINTER_INFO_4A;
    using Info5 = PRINTER_INFO_5A;
    using DevMode = DEVMODEA;
    static std::string Text(std::string_view ansi) { return std::string(ansi); }
    static DEVMODEA Mode(const DEVMODEA& dm) { return dm; }
};
template <>
struct PrinterInfoTypes<char16_t> {
    using Info1 = PRINTER_INFO_1W;
    using Info2 = PRINTER_INFO_2W;
    using Info4 = PRINTER_INFO_4W;
    using Info5 = PRINTER_INFO_5W;
    using DevMode = DEVMODEW;
    static std::u16string Text(std::string_view ansi) { return AnsiToUtf16(ansi); }
    static DEVMODEW Mode(const DEVMODEA& dm) { return DevModeToWide(dm); }
};

// One printer as a level's record sees it.
struct PrinterInfoSource {
    const Printer* printer;
    DEVMODEA devMode;
    bool isDefault;
};

inline bool IsValidPrinterInfoLevel(DWORD level) { return level == 1 || level == 2 || level == 4 || level == 5; }

inline std::size_t PrinterInfoSize(DWORD level, bool wide) {
    switch (level) {
    case 1: return wide ? sizeof(PRINTER_INFO_1W) : sizeof(PRINTER_INFO_1A);
    case 2: return wide ? sizeof(PRINTER_INFO_2W) : sizeof(PRINTER_INFO_2A);
    case 4: return wide ? sizeof(PRINTER_INFO_4W) : sizeof(PRINTER_INFO_4A);
    default: return wide ? sizeof(PRINTER_INFO_5W) : sizeof(PRINTER_INFO_5A);
    }
}

// Lays the records of `sources` at the start of `buffer` and their strings
// after them.  With `buffer` null only the size is worked out.  Returns the
// bytes needed.
template <class Char>
std::size_t LayPrinterInfo(DWORD level, const std::vector<PrinterInfoSource>& sources, BYTE* buffer) {
    using T = PrinterInfoTypes<Char>;
    const std::size_t recordSize = PrinterInfoSize(level, sizeof(Char) == 2);
    std::size_t cursor = recordSize * sources.size();
    auto align = [&cursor](std::size_t a) { cursor = (cursor + a - 1) / a * a; };
    auto text = [&](std::string_view ansi) -> Char* {
        const auto s = T::Text(ansi);
        align(sizeof(Char));
        Char* at = buffer ? reinterpret_cast<Char*>(buffer + cursor) : nullptr;
        if (at) {
            std::memcpy(at, s.data(), s.size() * sizeof(Char));
            at[s.size()] = Char{};
        }
        cursor += (s.size() + 1) * sizeof(Char);
        return at;
    };
    auto mode = [&](const DEVMODEA& dm) -> typename T::DevMode* {
        const auto m = T::Mode(dm);
        align(8);
        auto* at = buffer ? reinterpret_cast<typename T::DevMode*>(buffer + cursor) : nullptr;
        if (at) std::memcpy(static_cast<void*>(at), &m, sizeof m);
        cursor += sizeof m;
        return at;
    };
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Printer& p = *sources[i].printer;
        DWORD attributes = PRINTER_ATTRIBUTE_LOCAL | (p.kind == PrinterKind::Cups ? PRINTER_ATTRIBUTE_QUEUED : 0) |
                           (sources[i].isDefault ? PRINTER_ATTRIBUTE_DEFAULT : 0);
        BYTE* record = buffer ? buffer + i * recordSize : nullptr;
        switch (level) {
        case 1: {
            typename T::Info1 info{};
            info.Flags = PRINTER_ENUM_ICON8;
            info.pDescription = text(p.name + "," + p.driver + "," + p.location);
            info.pName = text(p.name);
            info.pComment = text(p.comment);
            if (record) std::memcpy(record, &info, sizeof info);
            break;
        }
        case 2: {
            typename T::Info2 info{};
            info.pServerName = nullptr;
            info.pPrinterName = text(p.name);
            info.pShareName = text("");
            info.pPortName = text(p.port);
            info.pDriverName = text(p.driver);
            info.pComment = text(p.comment);
            info.pLocation = text(p.location);
            info.pDevMode = mode(sources[i].devMode);
            info.pSepFile = text("");
            info.pPrintProcessor = text("winprint");
            info.pDatatype = text("RAW");
            info.pParameters = text("");
            info.pSecurityDescriptor = nullptr;
            info.Attributes = attributes;
            info.Priority = 1;
            if (record) std::memcpy(record, &info, sizeof info);
            break;
        }
        case 4: {
            typename T::Info4 info{};
            info.pPrinterName = text(p.name);
            info.pServerName = nullptr;
            info.Attributes = attributes;
            if (record) std::memcpy(record, &info, sizeof info);
            break;
        }
        default: {
            typename T::Info5 info{};
            info.pPrinterName = text(p.name);
            info.pPortName = text(p.port);
            info.Attributes = attributes;
            info.DeviceNotSelectedTimeout = 15000;
            info.TransmissionRetryTimeout = 45000;
            if (record) std::memcpy(record, &info, sizeof info);
            break;
        }
        }
    }
    return cursor;
}

}  // namespace platform::gdi
