// Modal dialogs and context menus on a desktop without a window manager, on
// the sdl display backend (run_xdotool_steps.sh runs it under a virtual X
// server and gives the input it asks for through the X server):
//  - an owner dialog with a field and a Close button opens a modal dialog
//    with a field of its own; typing reaches the modal dialog's field; a
//    click on the owner's field and on its Close button does nothing, nor
//    does the desktop's Close of the owner; the modal dialog keeps working
//    and Escape closes it;
//  - then typing reaches the owner's field again;
//  - before that, a context menu (TrackPopupMenu) answers Down and Return,
//    a letter and Escape, and after each the owner's field takes the typing
//    again;
//  - the first beep writes nothing on the terminal (the driver fails the
//    check on anything written to the standard error).
// Exits 0 when all of it held, 1 with what failed.
#include <platform/user/DisplayBackend.h>
#include <windows.h>

#include <SDL.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kOwnerField = 10;
constexpr int kOwnerClose = 11;
constexpr int kModalField = 20;
constexpr UINT kRunModal = WM_APP + 1;
constexpr UINT kRunSteps = WM_APP + 2;
constexpr UINT_PTR kFirst = 101, kSecond = 102, kXray = 103;

int g_failures = 0;
int g_steps = 0;
int g_ownerCloses = 0;

void Fail(const std::string& what) {
    std::printf("FAILED: %s\n", what.c_str());
    std::fflush(stdout);
    ++g_failures;
}

// Runs the messages for `milliseconds`, or until `done` says so.
template <class Done>
bool PumpFor(int milliseconds, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const HWND dialog = GetAncestor(msg.hwnd, GA_ROOT);
            if (dialog && IsDialogMessageA(dialog, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done()) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return done();
}
void PumpFor(int milliseconds) {
    PumpFor(milliseconds, [] { return false; });
}

int StepsDone() {
    const char* path = std::getenv("XDOTOOL_STEPS_DONE");
    std::ifstream in(path ? path : "");
    int done = 0;
    in >> done;
    return done;
}

// Asks the driver for input ("DO <xdotool arguments>") and waits until it
// was given, and a little longer for its messages to arrive.
void Do(const std::string& xdotool) {
    std::printf("DO %s\n", xdotool.c_str());
    std::fflush(stdout);
    const int step = ++g_steps;
    if (!PumpFor(15000, [step] { return StepsDone() >= step; })) Fail("the driver did not do: " + xdotool);
    PumpFor(400);
}

std::string At(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}
// (No --sync: it waits for a motion, and the pointer may be there already.)
void ClickOn(HWND hwnd) { Do("mousemove " + At(hwnd) + " sleep 0.2 click 1"); }
void Type(const std::string& text) { Do("type --delay 60 " + text); }

std::string TextOf(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

void Expect(HWND field, const std::string& text, const char* what) {
    if (!PumpFor(3000, [&] { return TextOf(field) == text; }))
        Fail(std::string(what) + ": the field holds \"" + TextOf(field) + "\", not \"" + text + "\"");
}

// A dialog template in memory (DS_ABSALIGN: screen positions) with the
// fields and buttons given.
struct Control {
    WORD cls;  // 0x0080 button, 0x0081 edit
    WORD id;
    short x, y, cx, cy;
    const char* text;
};
std::vector<WORD> Template(const char* caption, short x, short y, short cx, short cy, std::vector<Control> controls) {
    std::vector<WORD> t;
    auto dword = [&t](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    auto text = [&t](const char* s) {
        while (*s) t.push_back(static_cast<unsigned char>(*s++));
        t.push_back(0);
    };
    dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN);
    dword(0);
    t.push_back(static_cast<WORD>(controls.size()));
    for (short v : {x, y, cx, cy}) t.push_back(static_cast<WORD>(v));
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    text(caption);
    for (const Control& c : controls) {
        if (t.size() % 2) t.push_back(0);
        dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | (c.cls == 0x0081 ? WS_BORDER | ES_AUTOHSCROLL : BS_PUSHBUTTON));
        dword(0);
        for (short v : {c.x, c.y, c.cx, c.cy}) t.push_back(static_cast<WORD>(v));
        t.push_back(c.id);
        t.push_back(0xFFFF);
        t.push_back(c.cls);
        text(c.text);
        t.push_back(0);  // no creation data
    }
    return t;
}

HWND g_owner = nullptr;
HWND g_ownerField = nullptr;

// The desktop's Close of a native window, as a window manager asks for it.
void DesktopClose(HWND hwnd) {
    char title[128] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    for (Uint32 id = 1; id < 64; ++id) {
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (!w || std::strcmp(SDL_GetWindowTitle(w), title) != 0) continue;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = id;
        SDL_PushEvent(&e);
        PumpFor(500);
        return;
    }
    Fail("no native window shows the owner");
}

// Inside the modal dialog: what a user tries while it is up.
void TryTheOwner(HWND dlg) {
    const HWND field = GetDlgItem(dlg, kModalField);
    PumpFor(700);  // the native window appears and takes the focus
    Type("cd");
    Expect(field, "cd", "typing into the modal dialog");
    ClickOn(g_ownerField);
    Type("ef");
    Expect(field, "cdef", "typing after a click on the owner's field");
    if (TextOf(g_ownerField) != "abijk") Fail("the owner's field took typing behind the modal dialog");
    ClickOn(GetDlgItem(g_owner, kOwnerClose));
    DesktopClose(g_owner);
    if (g_ownerCloses != 0) Fail("the disabled owner's Close button took a click");
    if (!IsWindow(g_owner) || !IsWindow(dlg)) {
        Fail("the owner or its modal dialog went");
        return;
    }
    Type("gh");
    Expect(field, "cdefgh", "typing after the owner's Close was clicked");
    Do("key Escape");
    if (IsWindow(dlg) && IsWindowVisible(dlg)) Fail("Escape did not close the modal dialog");
}

INT_PTR CALLBACK ModalProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: PostMessageA(dlg, kRunSteps, 0, 0); return TRUE;
    case kRunSteps: TryTheOwner(dlg); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) EndDialog(dlg, LOWORD(wParam));
        return TRUE;
    default: return FALSE;
    }
}

// A context menu at the owner's field, driven by the keys given.
UINT_PTR Menu(const char* keys) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, kFirst, "&First");
    AppendMenuA(menu, MF_STRING, kSecond, "&Second");
    AppendMenuA(menu, MF_STRING, kXray, "&Xray");
    RECT r{};
    GetWindowRect(g_ownerField, &r);
    std::printf("DO key --delay 150 %s\n", keys);
    std::fflush(stdout);
    ++g_steps;
    // A menu that hears none of its keys is closed after a while, so that
    // the check ends.
    const UINT_PTR timer = SetTimer(nullptr, 0, 8000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
    const UINT_PTR chosen = static_cast<UINT_PTR>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, r.left + 20, r.bottom, 0, g_owner, nullptr));
    KillTimer(nullptr, timer);
    DestroyMenu(menu);
    const int step = g_steps;
    PumpFor(15000, [step] { return StepsDone() >= step; });
    PumpFor(400);
    return chosen;
}

void Menus() {
    std::string typed = TextOf(g_ownerField);
    const struct {
        const char* keys;
        UINT_PTR chosen;
        const char* then;
    } cases[] = {
        {"Down Down Return", kSecond, "i"},
        {"x", kXray, "j"},
        {"Escape", 0, "k"},
    };
    for (const auto& c : cases) {
        const UINT_PTR chosen = Menu(c.keys);
        if (chosen != c.chosen)
            Fail(std::string("the context menu with ") + c.keys + " chose " + std::to_string(chosen));
        Type(c.then);
        typed += c.then;
        Expect(g_ownerField, typed, (std::string("typing after the context menu with ") + c.keys).c_str());
    }
}

INT_PTR CALLBACK OwnerProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kOwnerClose || LOWORD(wParam) == IDCANCEL) {
            ++g_ownerCloses;
            DestroyWindow(dlg);
        }
        return TRUE;
    case kRunModal: {
        const std::vector<WORD> t = Template("Modal", 200, 10, 120, 60, {{0x0081, kModalField, 10, 10, 100, 14, ""}});
        DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), dlg, ModalProc, 0);
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace

int main() {
    const std::vector<WORD> t = Template("Modal check owner", 10, 10, 160, 80,
                                         {{0x0081, kOwnerField, 10, 10, 140, 14, ""},
                                          {0x0080, kOwnerClose, 10, 50, 50, 14, "Close"}});
    g_owner = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), nullptr, OwnerProc, 0);
    if (!g_owner) {
        std::printf("FAILED: the owner dialog could not be made\n");
        return 1;
    }
    if (std::strcmp(platform::user::Backend().Name(), "sdl") != 0) {
        std::printf("FAILED: the sdl display backend did not start (got %s)\n", platform::user::Backend().Name());
        return 1;
    }
    g_ownerField = GetDlgItem(g_owner, kOwnerField);
    ShowWindow(g_owner, SW_SHOWNORMAL);
    PumpFor(700);

    // The first beep, where the virtual X server has no audio device:
    // quiet, on the terminal too.
    MessageBeep(MB_ICONEXCLAMATION);

    ClickOn(g_ownerField);
    Type("ab");
    Expect(g_ownerField, "ab", "typing into the owner's field");
    Menus();

    SendMessageA(g_owner, kRunModal, 0, 0);
    if (!IsWindow(g_owner)) {
        std::printf("FAILED: the owner went while its modal dialog was up\n");
        return 1;
    }
    PumpFor(500);
    Type("z");
    Expect(g_ownerField, "abijkz", "typing after the modal dialog closed");

    DestroyWindow(g_owner);
    PumpFor(200);
    if (g_failures == 0) std::printf("MODAL OK\n");
    return g_failures == 0 ? 0 : 1;
}
