/*
 * Holds four newline-separated name lists, each in a static string inside its own accessor. The
 * getters and setters both go through that accessor, so a setter replaces the very string that the
 * getters hand out by reference. Nothing here splits a list or looks up an entry; callers do that
 * by position, so the order and number of newlines matter as much as the names.
 */
#include "PrinterNames.h"

namespace {

// The string is built on the first call, so the list is ready even when another static object's
// constructor asks for it.
CString& PaperSizes() {
    // Paper number 9 is entry 8, "A4 Sheet". The two bare newlines hold the places of numbers 48
    // and 49, which have no name; without them number 50, "Letter Extra", and all later names
    // would shift.
    static CString names(
        "Letter (8 1/2 x 11in)\n"
        "Letter Small (8 1/2 x 11in)\n"
        "Tabloid (11 x 17in)\n"
        "Ledger (17 x 11in)\n"
        "Legal (8 1/2 x 14in)\n"
        "Statement (5 1/2 x 8 1/2in)\n"
        "Executive (7 1/4 x 10 1/2in)\n"
        "A3 Sheet (297 x 420mm)\n"
        "A4 Sheet (210  x 297mm)\n"
        "A4 Small Sheet (210 x 297mm)\n"
        "A5 Sheet (148 x 210mm)\n"
        "B4 Sheet (250 x 354mm)\n"
        "B5 Sheet (182 x 257mm)\n"
        "Folio (8 1/2 x 13in)\n"
        "Quarto (215 x 275mm)\n"
        "10 x 14in\n"
        "11 x 17in\n"
        "Note (8 1/2 x 11in)\n"
        "#9 (3 7/8 x 8 7/8in)\n"
        "#10 (4 1/8 x 9 1/2in)\n"
        "#11 (4 1/2 x 10 3/8in)\n"
        "#12 (4 3/4 x 11in)\n"
        "#14 (5 x 11 1/2in)\n"
        "C Sheet (17 x 22in)\n"
        "D Sheet (22 x 34in)\n"
        "E Sheet (34 x 44in)\n"
        "DL (110 x 220mm)\n"
        "C5 (162 x 229mm)\n"
        "C3 (324x458mm)\n"
        "C4 (229 x 324mm)\n"
        "C6 (114 x 162mm)\n"
        "C65 (114 x 229mm)\n"
        "B4 (250 x 353mm)\n"
        "B5 (176 x 250mm)\n"
        "B6 (176 x 125mm)\n"
        "Italy (110 x 230mm)\n"
        "Monarch (3 7/8 x 7 1/2in)\n"
        "Personal (3 5/8 x 6 1/2in)\n"
        "US Fanfold (14 7/8 x 11in)\n"
        "German Fanfold (8 1/2 x 12in)\n"
        "German Legal Fanfold (8 1/2 x 13in)\n"
        "B4 (ISO) (250 x 353mm)\n"
        "Japanese Postcard (100 x 148mm)\n"
        "9 x 11in\n"
        "10 x 11in\n"
        "15 x 11in\n"
        "Envelope Invite (220 x 220mm)\n"
        "\n"
        "\n"
        "Letter Extra (9 1/2 x 12in)\n"
        "Legal Extra (9 1/2 x 15in)\n"
        "Tabloid Extra (11.69 x 18in)\n"
        "A4 Extra (9.27 x 12.69in)\n"
        "Letter Transverse (8 1/2 x 11in)\n"
        "A4 Transverse (210 x 297mm)\n"
        "Letter Extra Transverse (9 1/2 x 12in)\n"
        "SuperA/SuperA/A4 (227 x 356mm)\n"
        "SuperB/SuperB/A3 (305 x 487mm)\n"
        "Letter Plus (8.5 x 12.69in)\n"
        "A4 Plus (210 x 330mm)\n"
        "A5 Transverse (148 x 210mm)\n"
        "B5 (JIS) Transverse (182 x 257mm)\n"
        "A3 Extra (322 x 445mm)\n"
        "A5 Extra (174 x 235mm)\n"
        "B5 (ISO) Extra (201 x 276mm)\n"
        "A2 (420 x 594mm)\n"
        "A3 Transverse (297 x 420mm)\n"
        "A3 Extra Transverse (322 x 445mm)");
    return names;
}

CString& PaperBins() {
    // Entry 0 is a filler because bin numbers start at 1. The fillers at 12 and 13 keep "Cassette"
    // at 14 and "FormSource" at 15.
    static CString names(
        "Unknown\n"
        "Upper/OnlyOne\n"
        "Lower\n"
        "Middle\n"
        "Manual\n"
        "Envelope\n"
        "EnvManual\n"
        "Auto\n"
        "Tractor\n"
        "SmallFormat\n"
        "LargeFormat\n"
        "LargeCapacity\n"
        "Unknown\n"
        "Unknown\n"
        "Cassette\n"
        "FormSource");
    return names;
}

CString& PrinterStatus() {
    // "Idle" pushes each bit up by one place: status 0x8 is bit 3 and so entry 4, "Paper jam".
    static CString names(
        "Idle\n"
        "Paused\n"
        "Printer error\n"
        "Deleting a print job\n"
        "Paper jam\n"
        "Out of paper\n"
        "Feed paper manually into printer\n"
        "Paper problem\n"
        "Offline\n"
        "I\\O Active\n"
        "Busy\n"
        "Printing\n"
        "Output bin is full\n"
        "Not available for printing\n"
        "Waiting\n"
        "Processing a print job\n"
        "Initializing\n"
        "Warming up\n"
        "Toner low\n"
        "No Toner\n"
        "Cannot print current page\n"
        "User intervention requested\n"
        "Out of memory\n"
        "Door is open\n"
        "Server unknown\n"
        "Power save");
    return names;
}

CString& PrinterAttributes() {
    // No entry stands for "no bit" here, so bit and entry agree: 0x8 is bit 3 and entry 3,
    // "Shared".
    static CString names(
        "Queued\n"
        "Direct\n"
        "Default\n"
        "Shared\n"
        "Network\n"
        "Hidden\n"
        "Local\n"
        "EnableDevQ\n"
        "KeepPrintedJobs\n"
        "DoCompleteFirst\n"
        "WorkOffline\n"
        "EnableBiDi\n"
        "RawOnly");
    return names;
}

}  // namespace

const CString& GetPaperSizeNames() { return PaperSizes(); }
const CString& GetPaperBinNames() { return PaperBins(); }
const CString& GetPrinterStatusNames() { return PrinterStatus(); }
const CString& GetPrinterAttributeNames() { return PrinterAttributes(); }

// Null clears the list. A replacement must keep the same order and placeholders, and character
// pointers taken from the old text must not be used after the call.
void SetPaperSizeNames(const char* names) { PaperSizes() = names ? names : ""; }
void SetPaperBinNames(const char* names) { PaperBins() = names ? names : ""; }
void SetPrinterStatusNames(const char* names) { PrinterStatus() = names ? names : ""; }
void SetPrinterAttributeNames(const char* names) { PrinterAttributes() = names ? names : ""; }
