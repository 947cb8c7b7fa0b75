// Drives the harness inside "rundll32 KvEdit98,test": loaded into that
// process before the program starts (LD_PRELOAD), it sets a timer of the
// main thread; once the main dialog is up it reads the list of tests, asks
// the registered host its answers, takes a picture, presses "&Go" and then
// "Close".  What it saw goes to the file KVEDITTEST_REPORT names, one
// "key=value" a line; the picture to KVEDITTEST_PICTURE.  Without
// KVEDITTEST_REPORT it does nothing.
#include <afxwin.h>
#include <platform/testing.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "KvEdit98.h"
#include "KvEditHost.h"
#include "resource.h"

namespace {

std::string g_report;

void Report(const std::string& key, const std::string& value) { g_report += key + "=" + value + "\n"; }

void WriteReport() {
    if (FILE* out = std::fopen(std::getenv("KVEDITTEST_REPORT"), "w")) {
        std::fputs(g_report.c_str(), out);
        std::fclose(out);
    }
}

void ReportList(HWND dlg) {
    HWND list = platform::testing::FindWindowById(dlg, IDC_KVEDIT_TEST_LIST);
    if (list == nullptr) {
        Report("list", "missing");
        return;
    }
    const LRESULT count = ::SendMessageA(list, CB_GETCOUNT, 0, 0);
    std::string items;
    for (LRESULT i = 0; i < count; ++i) {
        char text[64] = {};
        ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items += (i ? "," : "") + std::string(text) + ":" +
                 std::to_string(::SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    }
    Report("list", items);
    Report("selected", std::to_string(::SendMessageA(list, CB_GETCURSEL, 0, 0)));
}

void ReportHost() {
    CKvEditHost& host = CKvEdit98::GetHost();
    Report("measurements", std::to_string(host.GetMeasurements()));
    std::string features;
    for (int f = 0; f < 4; ++f) features += std::to_string(host.IsFeatureEnabled(static_cast<CKvEditHost::FEATURE>(f)));
    Report("features", features);
    Report("accessibility", std::to_string(host.EnableActiveAccessibility()));
    Report("path", "[" + std::string(host.CompleteFilePath("a.txt", CVariant::fileType{}, 1).GetString()) + "]");

    CPalette* palette = host.GetPalete();
    PALETTEENTRY red = {};
    if (palette != nullptr) palette->GetPaletteEntries(9, 1, &red);
    Report("palette", palette == nullptr ? "none"
                                         : std::to_string(palette->GetEntryCount()) + " " + std::to_string(red.peRed) +
                                               "," + std::to_string(red.peGreen) + "," + std::to_string(red.peBlue));

    platform::testing::ClearRecordedMessageBoxes();
    HDC first = host.GetPrinterStateViewAsDC();
    HDC second = host.GetPrinterStateViewAsDC();
    Report("dc", first == nullptr ? "none" : first == second ? "kept" : "changed");
    Report("dc caps", std::to_string(::GetDeviceCaps(first, TECHNOLOGY)));
    std::string boxes;
    for (const auto& box : platform::testing::RecordedMessageBoxes()) boxes += (boxes.empty() ? "" : "|") + box.text;
    Report("warnings", boxes);
}

void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    static bool driving = false;
    HWND dlg = platform::testing::FindWindowByText("Editor Library Test");
    if (driving || dlg == nullptr) return;
    driving = true;
    ::KillTimer(nullptr, id);
    Report("dialog", "found");
    ReportList(dlg);
    ReportHost();
    if (const char* picture = std::getenv("KVEDITTEST_PICTURE"))
        Report("picture", platform::testing::SaveWindowPng(dlg, picture) ? "saved" : "failed");
    ::SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    platform::testing::PumpUntilIdle(200);
    Report("after go", ::IsWindow(dlg) && ::IsWindowVisible(dlg) ? "open" : "closed");
    WriteReport();
    ::PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
}

struct Start {
    Start() {
        if (std::getenv("KVEDITTEST_REPORT") != nullptr) ::SetTimer(nullptr, 0, 100, Tick);
    }
};
const Start start;

}  // namespace
