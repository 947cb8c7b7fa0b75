// MessageBox, MessageBoxEx and MessageBoxIndirect: recorded and answered
// in headless runs, a real dialog otherwise.
#include "DialogInternal.h"
#include "MessageBoxInternal.h"

#include <platform/user/DisplayBackend.h>

#include <algorithm>
#include <cstring>

namespace platform::user::msgbox {
namespace {

using dialog::Template;

constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0x0014;

const char* ButtonText(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    case IDTRYAGAIN: return "&Try Again";
    case IDCONTINUE: return "&Continue";
    case IDHELP: return "Help";
    default: return "";
    }
}

HICON IconOf(const MSGBOXPARAMSA& p) {
    switch (p.dwStyle & MB_ICONMASK) {
    case MB_ICONHAND: return LoadIconA(nullptr, IDI_HAND);
    case MB_ICONQUESTION: return LoadIconA(nullptr, IDI_QUESTION);
    case MB_ICONEXCLAMATION: return LoadIconA(nullptr, IDI_EXCLAMATION);
    case MB_ICONASTERISK: return LoadIconA(nullptr, IDI_ASTERISK);
    case MB_USERICON: return p.lpszIcon != nullptr ? LoadIconA(p.hInstance, p.lpszIcon) : nullptr;
    default: return nullptr;
    }
}

struct Box {
    MSGBOXPARAMSA params{};
    std::vector<int> answers;   // the answer buttons
    bool help = false;          // a Help button after them
    int defaultId = IDOK;
    std::vector<HWND> disabled; // top-level windows MB_TASKMODAL disabled
};

HWND CreateChild(HWND dlg, LPCSTR cls, LPCSTR text, DWORD style, const RECT& r, int id, HFONT font) {
    HWND c = CreateWindowExA(WS_EX_NOPARENTNOTIFY, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, dlg,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (c != nullptr && font != nullptr) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
}

// Dialog units of the box's font in pixels.
int DluX(HWND dlg, int x) {
    RECT r{0, 0, x, 0};
    MapDialogRect(dlg, &r);
    return r.right;
}
int DluY(HWND dlg, int y) {
    RECT r{0, 0, 0, y};
    MapDialogRect(dlg, &r);
    return r.bottom;
}

// The text's size wrapped to a width that keeps the box proportionate: the
// narrowest width (in steps) at which the text block is at least three
// times as wide as it is high, at most three quarters of the screen.
SIZE MeasureText(HFONT font, const std::string& text, int maxWidth) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    const UINT format = DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
    SIZE best{0, 0};
    for (int width = std::min(200, maxWidth);; width = std::min(width + 40, maxWidth)) {
        RECT r{0, 0, width, 0};
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
        best = SIZE{r.right - r.left, r.bottom - r.top};
        if (best.cy * 3 <= width || width >= maxWidth) break;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return best;
}

void LayOut(HWND dlg, Box& box) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0));
    SIZE screen = Backend().ScreenSize();
    const int marginX = DluX(dlg, 7), marginY = DluY(dlg, 7);
    const int buttonW = DluX(dlg, 50), buttonH = DluY(dlg, 14), gap = DluX(dlg, 4);
    const int iconSize = 32;

    HICON icon = IconOf(box.params);
    std::string text = box.params.lpszText != nullptr ? box.params.lpszText : "";
    SIZE textSize = MeasureText(font, text, std::max(200, static_cast<int>(screen.cx * 3 / 4)));
    textSize.cy = std::max<LONG>(textSize.cy, DluY(dlg, 8));

    int x = marginX;
    int contentH = textSize.cy;
    if (icon != nullptr) {
        RECT r{marginX, marginY, marginX + iconSize, marginY + iconSize};
        HWND iconCtl = CreateChild(dlg, "Static", "", SS_ICON, r, kIconId, nullptr);
        if (iconCtl != nullptr) SendMessageA(iconCtl, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
        x += iconSize + marginX;
        contentH = std::max(contentH, iconSize);
    }
    int textTop = marginY + (contentH - textSize.cy) / 2;
    RECT textRect{x, textTop, x + textSize.cx, textTop + textSize.cy};
    DWORD align = (box.params.dwStyle & MB_RIGHT) ? SS_RIGHT : SS_LEFT;
    CreateChild(dlg, "Static", text.c_str(), align | SS_NOPREFIX | WS_GROUP, textRect, kTextId, font);

    std::vector<int> ids = box.answers;
    if (box.help) ids.push_back(IDHELP);
    const int count = static_cast<int>(ids.size());
    const int rowW = count * buttonW + (count - 1) * gap;
    const int clientW = std::max<int>(textRect.right + marginX, rowW + 2 * marginX);
    const int buttonsTop = marginY + contentH + marginY;
    const int clientH = buttonsTop + buttonH + marginY;
    int bx = (clientW - rowW) / 2;
    for (int i = 0; i < count; ++i) {
        DWORD style = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                      (ids[static_cast<size_t>(i)] == box.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        RECT r{bx, buttonsTop, bx + buttonW, buttonsTop + buttonH};
        CreateChild(dlg, "Button", ButtonText(ids[static_cast<size_t>(i)]), style, r, ids[static_cast<size_t>(i)],
                    font);
        bx += buttonW + gap;
    }

    // The window around that client area, centred on the owner (or the
    // screen), kept on the screen.
    RECT wr{}, cr{};
    GetWindowRect(dlg, &wr);
    GetClientRect(dlg, &cr);
    int width = clientW + (wr.right - wr.left) - (cr.right - cr.left);
    int height = clientH + (wr.bottom - wr.top) - (cr.bottom - cr.top);
    RECT around{0, 0, screen.cx, screen.cy};
    if (box.params.hwndOwner != nullptr && IsWindowVisible(box.params.hwndOwner))
        GetWindowRect(box.params.hwndOwner, &around);
    int left = (around.left + around.right - width) / 2;
    int top = (around.top + around.bottom - height) / 2;
    left = std::max(0, std::min<int>(left, screen.cx - width));
    top = std::max(0, std::min<int>(top, screen.cy - height));
    SetWindowPos(dlg, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    SendMessageA(dlg, DM_SETDEFID, static_cast<WPARAM>(box.defaultId), 0);
    if (HWND def = GetDlgItem(dlg, box.defaultId); def != nullptr && !(box.params.dwStyle & MB_NOFOCUS))
        dialog::FocusControl(dlg, def, false);
}

void ShowHelp(HWND dlg, Box& box) {
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = IDHELP;
    info.hItemHandle = dlg;
    info.dwContextId = box.params.dwContextHelpId;
    GetCursorPos(&info.MousePos);
    if (box.params.lpfnMsgBoxCallback != nullptr)
        box.params.lpfnMsgBoxCallback(&info);
    else if (box.params.hwndOwner != nullptr)
        SendMessageA(box.params.hwndOwner, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

void Finish(HWND dlg, Box& box, int answer) {
    // MB_TASKMODAL's windows come back before the box goes.
    for (HWND w : box.disabled)
        if (IsWindow(w)) EnableWindow(w, TRUE);
    box.disabled.clear();
    EndDialog(dlg, answer);
}

INT_PTR CALLBACK BoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    Box* box = reinterpret_cast<Box*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        LayOut(dlg, *reinterpret_cast<Box*>(lParam));
        return FALSE;  // the default button has the focus already
    case WM_COMMAND: {
        if (box == nullptr) return FALSE;
        int id = LOWORD(wParam);
        if (id == IDHELP && box->help) {
            ShowHelp(dlg, *box);
            return TRUE;
        }
        bool isAnswer = std::find(box->answers.begin(), box->answers.end(), id) != box->answers.end();
        if (id == IDCANCEL && !isAnswer) {
            // Escape or the close box without a Cancel button: a box with
            // only OK answers OK; the others cannot be cancelled.
            if (box->answers.size() == 1 && box->answers[0] == IDOK) Finish(dlg, *box, IDOK);
            return TRUE;
        }
        if (isAnswer) Finish(dlg, *box, id);
        return TRUE;
    }
    case WM_HELP:
        if (box != nullptr) ShowHelp(dlg, *box);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CALLBACK CollectEnabled(HWND hwnd, LPARAM lParam) {
    auto* out = reinterpret_cast<std::vector<HWND>*>(lParam);
    if (IsWindowEnabled(hwnd) && IsWindowVisible(hwnd)) out->push_back(hwnd);
    return TRUE;
}

}  // namespace

int RunMessageBoxDialog(const MSGBOXPARAMSA& params) {
    Box box;
    box.params = params;
    box.answers = ButtonsOf(params.dwStyle);
    box.help = (params.dwStyle & MB_HELP) != 0;
    box.defaultId = DefaultAnswer(params.dwStyle);
    // MB_DEFBUTTONn may name the Help button after the answers.
    if (box.help && ((params.dwStyle & MB_DEFMASK) >> 8) == box.answers.size()) box.defaultId = IDHELP;

    Template t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT;
    t.exStyle = (params.dwStyle & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0;
    t.hasFont = true;
    t.pointSize = 8;
    t.face = "MS Shell Dlg";
    t.caption = params.lpszCaption != nullptr ? params.lpszCaption : "Error";
    t.cx = 100;
    t.cy = 40;

    HWND owner = params.hwndOwner;
    if ((params.dwStyle & MB_TASKMODAL) && owner == nullptr)
        EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&box.disabled));
    for (HWND w : box.disabled) EnableWindow(w, FALSE);

    HWND dlg = dialog::CreateFromTemplate(t, params.hInstance, owner, BoxProc, reinterpret_cast<LPARAM>(&box), true);
    if (dlg == nullptr) {
        for (HWND w : box.disabled)
            if (IsWindow(w)) EnableWindow(w, TRUE);
        return 0;
    }
    HWND modalOwner = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
    if (params.dwStyle & MB_SETFOREGROUND) SetForegroundWindow(dlg);
    return static_cast<int>(dialog::RunModalLoop(dlg, modalOwner != nullptr ? modalOwner : owner, MSGF_MESSAGEBOX));
}

}  // namespace platform::user::msgbox

extern "C" {

int WINAPI MessageBoxIndirectA(const MSGBOXPARAMSA* lpmbp) {
    using namespace platform::user::msgbox;
    if (lpmbp == nullptr || lpmbp->cbSize < sizeof(MSGBOXPARAMSA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (ButtonsOf(lpmbp->dwStyle).empty()) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    if (lpmbp->hwndOwner != nullptr && !IsWindow(lpmbp->hwndOwner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (std::strcmp(platform::user::Backend().Name(), "headless") == 0) {
        return RecordAndAnswer(lpmbp->lpszText != nullptr ? lpmbp->lpszText : "",
                               lpmbp->lpszCaption != nullptr ? lpmbp->lpszCaption : "Error", lpmbp->dwStyle,
                               static_cast<UINT>(lpmbp->dwContextHelpId));
    }
    return RunMessageBoxDialog(*lpmbp);
}

int WINAPI MessageBoxExA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType, WORD wLanguageId) {
    MSGBOXPARAMSA p{};
    p.cbSize = sizeof p;
    p.hwndOwner = hWnd;
    p.lpszText = lpText;
    p.lpszCaption = lpCaption;
    p.dwStyle = uType;
    p.dwLanguageId = wLanguageId;
    return MessageBoxIndirectA(&p);
}

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    return MessageBoxExA(hWnd, lpText, lpCaption, uType, 0);
}

}  // extern "C"
