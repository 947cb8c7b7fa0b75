// Drives the library's test dialog inside "rundll32 KvLex100,test": loaded
// into that process before the program starts (LD_PRELOAD), it sets a
// timer of the main thread; once the test dialog is up it types a sentence
// with misspelled words, waits for their marks, takes a picture, presses
// the Thesaurus button with the caret on a blank and closes the dialog.
// What it saw goes to the file LEXTEST_REPORT names, one "key=value" a
// line; the picture to LEXTEST_PICTURE.  Without LEXTEST_REPORT it does
// nothing.
#include <afxcmn.h>
#include <platform/testing.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "LinkSpellcheckerToRichEdit.h"
#include "resource.h"

namespace {

const char kSentence[] = "This sentance has sevral errrors ";
struct Word {
    int start;
    int end;
};
const Word kWords[] = {{0, 4}, {5, 13}, {14, 17}, {18, 24}, {25, 32}};

std::string g_report;

void Report(const std::string& key, const std::string& value) { g_report += key + "=" + value + "\n"; }

void WriteReport() {
    if (FILE* out = std::fopen(std::getenv("LEXTEST_REPORT"), "w")) {
        std::fputs(g_report.c_str(), out);
        std::fclose(out);
    }
}

// The marked words of the sentence, blank-separated.
std::string MarkedWords(CLinkSpellcheckerToEditor& link) {
    std::string marked;
    for (const Word& w : kWords) {
        if (link.IsMarked(w.start, w.end))
            marked += (marked.empty() ? "" : " ") + std::string(kSentence + w.start, kSentence + w.end);
    }
    return marked;
}

void Drive(HWND dlg) {
    using namespace platform::testing;
    HWND edit = FindWindowById(dlg, IDC_TEST_EDITOR);
    Report("dialog", edit != nullptr ? "found" : "no editor");
    if (edit == nullptr)
        return;
    ::SetFocus(edit);
    TypeText(kSentence);
    // The dialog's own control object: a second one attached to the window
    // would take its messages away from the control.
    auto* ctrl = static_cast<CRichEditCtrl*>(CWnd::FromHandlePermanent(edit));
    Report("control", ctrl != nullptr ? "bound" : "unbound");
    if (ctrl == nullptr)
        return;
    {
        CLinkSpellcheckerToRichEdit link(ctrl);
        CString text;
        link.GetText(text);
        Report("text", text.GetString());
        const std::string expected = "sentance sevral errrors";
        std::string marked;
        const DWORD until = ::GetTickCount() + 15000;
        do {
            PumpUntilIdle(50);
            ::Sleep(20);
            marked = MarkedWords(link);
        } while (marked != expected && ::GetTickCount() < until);
        Report("marked", marked);
        const char* picture = std::getenv("LEXTEST_PICTURE");
        if (picture != nullptr)
            Report("picture", SaveWindowPng(dlg, picture) ? "saved" : "failed");

        // The caret after the last word, on the blank: no word to look up.
        Click(FindWindowById(dlg, IDC_TEST_THESAURUS));
        Report("thesaurus", ::GetActiveWindow() == dlg ? "nothing" : "opened");
    }
}

void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    static bool driving = false;
    HWND dlg = platform::testing::FindWindowByText("Test dialog");
    if (driving || dlg == nullptr)
        return;
    driving = true;
    ::KillTimer(nullptr, id);
    Drive(dlg);
    WriteReport();
    ::PostMessageA(dlg, WM_COMMAND, IDOK, 0);
}

struct Start {
    Start() {
        if (std::getenv("LEXTEST_REPORT") != nullptr)
            ::SetTimer(nullptr, 0, 100, Tick);
    }
};
const Start start;

}  // namespace
