// Handing a finished PDF to a CUPS destination.  Internal to the GDI layer.
#pragma once
#include <platform/gdi/Printers.h>

#include <string>
#include <utility>
#include <vector>

namespace platform::gdi {

using CupsOptions = std::vector<std::pair<std::string, std::string>>;

// The IPP job options a DEVMODE asks for on `printer`: copies and collation,
// sides (duplex), colour mode and resolution when dmFields marks them, and
// always the media (the PWG name of the paper the pages have).  Orientation
// is not sent: the PDF's pages already have the turned paper's shape.
PLATFORM_API CupsOptions CupsJobOptions(const Printer& printer, const DEVMODEA& devMode);

// Prints `pdfPath` on the CUPS destination `printerName` (Windows-1252,
// "name" or "name/instance") as job `title` (UTF-8).  Returns the CUPS job
// id, or 0 with the last error set: ERROR_NOT_READY when no server answers,
// ERROR_INVALID_PRINTER_NAME when the server does not know the destination,
// ERROR_ACCESS_DENIED when it refuses the job.
int SubmitToCups(const std::string& printerName, const std::string& pdfPath, const std::string& title,
                 const CupsOptions& options);

}  // namespace platform::gdi
