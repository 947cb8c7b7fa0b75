// The table of open printer handles (OpenPrinter/ClosePrinter).
#pragma once
#include <platform/gdi/Printers.h>

#include <memory>

namespace platform::gdi {

struct OpenPrinterState {
    Printer printer;
    DEVMODEA devMode;  // the handle's settings, from PRINTER_DEFAULTS or the printer's defaults
};

void* InsertPrinterHandle(std::shared_ptr<OpenPrinterState> state);
std::shared_ptr<OpenPrinterState> LookupPrinterHandle(const void* handle);
std::shared_ptr<OpenPrinterState> RemovePrinterHandle(const void* handle);

}  // namespace platform::gdi
