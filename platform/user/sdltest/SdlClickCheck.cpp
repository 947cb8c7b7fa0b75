// A window with a push button on the sdl display backend: prints where the
// button is on the screen ("BUTTON x y"), then waits for a click on it to
// arrive as a window message.  Exits 0 when it did, 1 on a timeout or when
// the sdl backend did not start.  run_click_check.sh drives it under a
// virtual X server and clicks through the X server.
//
// With the argument "clipboard" it checks the exchange with the desktop's
// clipboard instead: text the program copies is on the desktop's clipboard
// as UTF-8, and text the desktop holds is pasted as Windows-1252.
#include <platform/user/DisplayBackend.h>
#include <windows.h>

#include <SDL.h>

#include <string>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kButtonId = 100;
bool g_clicked = false;

// The window class standing in for a push button when the layer's BUTTON
// class is not there: a raised 3D rectangle that reports a press and
// release inside it as a click.
LRESULT CALLBACK PushProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        DrawFrameControl(dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH);
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, "Click me", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: SetCapture(hwnd); return 0;
    case WM_LBUTTONUP: {
        ReleaseCapture();
        RECT rc;
        GetClientRect(hwnd, &rc);
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom) {
            SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                         reinterpret_cast<LPARAM>(hwnd));
        }
        return 0;
    }
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) {
        g_clicked = true;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void Pump(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!g_clicked && std::chrono::steady_clock::now() < until) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

bool CheckClipboard(HWND owner) {
    const std::string copied = "Gr\xfc\xdf" "e";  // "Gruesse" with u-umlaut and sharp s
    if (!OpenClipboard(owner) || !EmptyClipboard()) return false;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, copied.size() + 1);
    std::memcpy(GlobalLock(h), copied.c_str(), copied.size() + 1);
    GlobalUnlock(h);
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
    char* desktop = SDL_GetClipboardText();
    const std::string exported = desktop ? desktop : "";
    SDL_free(desktop);
    if (exported != "Gr\xc3\xbc\xc3\x9f" "e") {
        std::fprintf(stderr, "the desktop's clipboard holds \"%s\"\n", exported.c_str());
        return false;
    }
    // Another program copies: our clipboard gives it up and offers that text.
    SDL_SetClipboardText("caf\xc3\xa9 \xe2\x82\xac");
    if (!OpenClipboard(owner)) return false;
    HANDLE pasted = GetClipboardData(CF_TEXT);
    const std::string text = pasted ? static_cast<const char*>(GlobalLock(pasted)) : "";
    if (pasted) GlobalUnlock(pasted);
    const HWND clipboardOwner = GetClipboardOwner();
    CloseClipboard();
    if (text != "caf\xe9 \x80" || clipboardOwner != nullptr) {
        std::fprintf(stderr, "pasted \"%s\"\n", text.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool clipboardMode = argc > 1 && std::strcmp(argv[1], "clipboard") == 0;
    WNDCLASSA frame{};
    frame.lpfnWndProc = FrameProc;
    frame.lpszClassName = "SdlClickFrame";
    frame.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    frame.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&frame);

    // The layer's BUTTON class when it exists, else our own.
    WNDCLASSA existing{};
    const char* buttonClass = "Button";
    if (!GetClassInfoA(nullptr, "Button", &existing)) {
        WNDCLASSA push{};
        push.lpfnWndProc = PushProc;
        push.lpszClassName = "SdlClickButton";
        push.hCursor = LoadCursorA(nullptr, IDC_HAND);
        RegisterClassA(&push);
        buttonClass = "SdlClickButton";
    }

    HWND top = CreateWindowExA(0, "SdlClickFrame", "Click check", WS_OVERLAPPEDWINDOW, 120, 100, 320, 200, nullptr,
                               nullptr, nullptr, nullptr);
    HWND button = CreateWindowExA(0, buttonClass, "Click me", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 40, 40, 120, 40,
                                  top, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)), nullptr, nullptr);
    if (!top || !button) {
        std::fprintf(stderr, "could not create the windows\n");
        return 1;
    }
    if (std::strcmp(platform::user::Backend().Name(), "sdl") != 0) {
        std::fprintf(stderr, "the sdl display backend did not start (got %s)\n", platform::user::Backend().Name());
        return 1;
    }
    if (clipboardMode) {
        const bool ok = CheckClipboard(top);
        DestroyWindow(top);
        std::printf(ok ? "CLIPBOARD OK\n" : "CLIPBOARD FAILED\n");
        return ok ? 0 : 1;
    }
    ShowWindow(top, SW_SHOWNORMAL);
    UpdateWindow(top);
    // Let the native window appear and settle where the desktop put it.
    Pump(700);

    POINT middle{60, 20};
    ClientToScreen(button, &middle);
    std::printf("BUTTON %d %d\n", static_cast<int>(middle.x), static_cast<int>(middle.y));
    std::fflush(stdout);

    Pump(20000);
    DestroyWindow(top);
    if (!g_clicked) {
        std::fprintf(stderr, "no click arrived\n");
        return 1;
    }
    std::printf("CLICKED\n");
    return 0;
}
