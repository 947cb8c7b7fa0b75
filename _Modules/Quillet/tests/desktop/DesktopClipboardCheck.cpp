// The rich-text control's clipboard against an X11 desktop's, checked with
// xclip under a virtual X server and the sdl display backend
// (platform/user/sdltest/run_xclip_check.sh runs it there):
//  - what the control copies another program pastes;
//  - what another program copies the control pastes at its cursor.
// Each desktop format the control exchanges has its cases in one table;
// text travels as UTF-8 on the desktop and as Windows-1252 in the control.
// Exits 0 when everything holds.
#include "formats/RtfReader.h"
#include "formats/Stream.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/Clipboard.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/ModuleStartup.h"
#include "shell/TextCtx.h"
#include "tests/RtfStringRead.h"

#include <platform/user/DisplayBackend.h>
#include <windows.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

int g_failures = 0;

void Fail(const std::string& what) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    ++g_failures;
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    platform::user::Backend().PumpEvents(10);
}

// Runs a shell command to its end, pumping meanwhile so that SDL answers
// for the text the program owns; its standard output.
std::string Run(const std::string& command) {
    char path[] = "/tmp/quillet-desktop-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    const std::string line = command + " >" + path;
    const char* argv[] = {"sh", "-c", line.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
        int status = 0;
        for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0 && waited < 1000; ++waited) PumpMessages();
    }
    std::ifstream in(path, std::ios::binary);
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unlink(path);
    return out;
}

// Another program takes the clipboard with the bytes as `target` and keeps
// it (in the background) until someone else takes it.
bool Offer(const std::string& bytes, const char* target) {
    char path[] = "/tmp/quillet-offer-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return false;
    const bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    close(fd);
    if (written) Run(std::string("xclip -selection clipboard -t ") + target + " -i " + path + " 2>/dev/null");
    bool owned = false;
    for (int i = 0; written && i < 100 && !owned; ++i) {
        owned = Run("xclip -selection clipboard -o -t TARGETS 2>/dev/null").find(target) != std::string::npos;
        if (!owned) Sleep(30);
    }
    unlink(path);
    return owned;
}

// One desktop format of the control: the xclip target it travels as and
// the control's FormatPaste setting that chooses it.
struct DesktopFormat {
    const char* name;
    const char* target;
    int32_t formatPaste;
};

// The control copies the selection of a document read from RTF; the
// desktop holds `desktop` (with `within`: holds it somewhere in its data,
// for formats whose whole text is not worth spelling out).
struct CopyCase {
    const char* what;
    const char* rtf;
    TEXTPOS from, to;
    std::string desktop;
    bool within = false;
};

// Another program offers `desktop`; the control pastes it at its cursor
// and holds the paragraphs `pars` ('|' between them), with character
// `boldChar` of the first paragraph bold when it is not -1.
struct PasteCase {
    const char* what;
    std::string desktop;
    const char* rtf;
    TEXTPOS at;
    const char* pars;
    int32_t boldChar = -1;
};

struct FormatCases {
    DesktopFormat format;
    std::vector<CopyCase> copies;
    std::vector<PasteCase> pastes;
};

// Text, and rich text as the desktop's text/rtf with the control's
// FormatPaste on.
std::vector<FormatCases> Table() {
    return {
        {{"text", "UTF8_STRING", 0},
         {
             {"a word range", "{\\rtf1 Hello desktop world}", {0, 6, nullptr}, {0, 19, nullptr}, "desktop world"},
             {"two paragraphs", "{\\rtf1 first\\par second}", {0, 0, nullptr}, {1, 6, nullptr}, "first\r\nsecond"},
             {"a whole paragraph", "{\\rtf1 start \\b middle\\b0  end}", {0, 0, nullptr}, {0, 32000, nullptr},
              "middle", true},
             {"Windows-1252 letters", "{\\rtf1 caf\\'e9 cr\\'e8me}", {0, 0, nullptr}, {0, 10, nullptr},
              "caf\xc3\xa9 cr\xc3\xa8me"},
         },
         {
             {"into a word", "pasted ", "{\\rtf1 one two}", {0, 4, nullptr}, "one pasted two"},
             {"two lines", "first\nsecond", "{\\rtf1 ab}", {0, 1, nullptr}, "afirst|secondb"},
             {"UTF-8 letters", "caf\xc3\xa9", "{\\rtf1 x}", {0, 1, nullptr}, "xcaf\xe9"},
             {"after bold text", "more", "{\\rtf1 {\\b bold}}", {0, 4, nullptr}, "boldmore", 5},
         }},
        {{"rich text", "text/rtf", 1},
         {
             {"the frame", "{\\rtf1 plain {\\b strong} words}", {0, 0, nullptr}, {0, 18, nullptr}, "{\\rtf1", true},
             {"a bold word", "{\\rtf1 plain {\\b strong} words}", {0, 6, nullptr}, {0, 12, nullptr}, "\\b strong",
              true},
         },
         {
             {"a bold word", "{\\rtf1 {\\b bold} plain}", "{\\rtf1 xy}", {0, 1, nullptr}, "xbold plainy", 1},
             {"two paragraphs", "{\\rtf1 one\\par two}", "{\\rtf1 ab}", {0, 1, nullptr}, "aone|twob"},
         }},
    };
}

class Control {
public:
    Control() {
        window_ = CreateWindowExA(0, "STATIC", "quillet", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 100, nullptr,
                                  nullptr, nullptr, nullptr);
        dc_ = CreateCompatibleDC(nullptr);
        control_.SetWindow(window_);
        doc_ = EnsureControlDocument(&control_);
        doc_->fontTable = &g_fontTable;
        doc_->editScaleNum = doc_->editScaleDen = 1;
        doc_->firstDirtyTop = doc_->backgroundLayoutPar = kNoParagraph;
        CreateDefaultFontRecord(doc_);
        doc_->cachedFontIndex = 0;
        AddLiveControl(&control_);
    }
    ~Control() {
        RemoveLiveControl(&control_);
        control_.SetWindow(nullptr);
        DestroyControlDocument(&control_);
        DestroyWindow(window_);
        DeleteDC(dc_);
    }
    bool Ok() const { return window_ && dc_; }
    void Load(const char* rtf, int32_t formatPaste) {
        FreeText(doc_);
        doc_->screenDC = dc_;
        g_rtfWidthSettled = 0;
        control_.GetControlData()->formatPaste = formatPaste;
        ReadRtfString(&control_, dc_, doc_, rtf, TEXTPOS{0, 0, nullptr});
    }
    void Select(TEXTPOS from, TEXTPOS to) {
        doc_->selStart = doc_->anchor = from;
        doc_->selEnd = doc_->cursor = to;
    }
    int Action(int32_t action) {
        TEXTCTX ctx(&control_, window_);
        return ClipboardAction(&ctx, action);
    }
    bool BoldAt(int32_t c) const {
        const TEXTPAR* p = ParAt(doc_, 0);
        return p && g_fontTable.records[RunValueAt(&p->fontRuns, c)].bold != 0;
    }
    std::string Paragraphs() const {
        std::string out;
        for (int32_t i = 0; i < doc_->parCount; ++i) {
            const TEXTPAR* p = ParAt(doc_, i);
            out += (i ? "|" : "") + std::string(p->text, static_cast<size_t>(p->charCount));
        }
        return out;
    }

private:
    CQLT32Ctrl control_;
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    TEXT* doc_ = nullptr;
};

void CheckFormat(Control& control, const FormatCases& cases) {
    const std::string name = cases.format.name;
    for (const CopyCase& c : cases.copies) {
        control.Load(c.rtf, cases.format.formatPaste);
        control.Select(c.from, c.to);
        if (control.Action(2) != 0) Fail(name + ", copy of " + c.what + ": refused");
        const std::string got =
            Run(std::string("xclip -selection clipboard -o -t ") + cases.format.target + " 2>/dev/null");
        if (c.within ? got.find(c.desktop) == std::string::npos : got != c.desktop)
            Fail(name + ", copy of " + c.what + ": the desktop holds \"" + got + "\"");
    }
    for (const PasteCase& c : cases.pastes) {
        if (!Offer(c.desktop, cases.format.target)) {
            Fail(name + ", paste of " + c.what + ": xclip did not take the clipboard");
            continue;
        }
        control.Load(c.rtf, cases.format.formatPaste);
        control.Select(c.at, c.at);
        if (control.Action(3) != 0) Fail(name + ", paste of " + c.what + ": refused");
        if (control.Paragraphs() != c.pars)
            Fail(name + ", paste of " + c.what + ": the control holds \"" + control.Paragraphs() + "\"");
        if (c.boldChar >= 0 && !control.BoldAt(c.boldChar))
            Fail(name + ", paste of " + c.what + ": character " + std::to_string(c.boldChar) + " is not bold");
    }
}

}  // namespace

int main() {
    if (!platform::user::Backend().Name() || std::strcmp(platform::user::Backend().Name(), "sdl") != 0) {
        std::fprintf(stderr, "the sdl display backend did not start\n");
        return 1;
    }
    QltModuleStartup(GetModuleHandleA(nullptr));
    {
        Control control;
        if (!control.Ok()) {
            std::fprintf(stderr, "could not create the control's window\n");
            return 1;
        }
        for (const FormatCases& cases : Table()) CheckFormat(control, cases);
    }
    FreeFontRecords(&g_fontTable);
    QltModuleShutdown();
    std::printf(g_failures ? "DESKTOP CLIPBOARD FAILED\n" : "DESKTOP CLIPBOARD OK\n");
    return g_failures ? 1 : 0;
}
