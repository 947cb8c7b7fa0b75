// The capabilities of the devices a DC can be made for, as GetDeviceCaps
// answers them.  Internal to the device-context code.
#pragma once
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Printers.h>

namespace platform::gdi {

// A printer with these settings (the paper, orientation and resolution the
// DEVMODE selects): LOGPIXELS is the resolution, HORZRES/VERTRES the
// printable area in dots, PHYSICAL* the whole paper and its unprintable
// margins, HORZSIZE/VERTSIZE the printable area in millimetres.
DeviceCaps PrinterCaps(const Printer& printer, const DEVMODEA& devMode);

}  // namespace platform::gdi
