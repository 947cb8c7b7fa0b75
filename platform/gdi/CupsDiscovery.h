// Finding the destinations of a running CUPS server.
#pragma once
#include <platform/gdi/Printers.h>

#include <string>
#include <vector>

namespace platform::gdi {

// The server's destinations as catalogue printers, and in `cupsDefault` the
// one it marks as default (empty when none).  Returns at once, with nothing,
// when no server answers within a short time.
std::vector<Printer> DiscoverCupsPrinters(std::string& cupsDefault);

}  // namespace platform::gdi
