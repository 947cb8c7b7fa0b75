// Dialog creation: the dialog class, the state the dialog manager keeps
// per dialog, and CreateDialogParam / CreateDialogIndirectParam.
#include "DialogInternal.h"

#include <platform/user/DisplayBackend.h>
#include <platform/user/WindowObject.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform::user::dialog {
namespace {

std::mutex& StateLock() {
    static std::mutex lock;
    return lock;
}
std::unordered_map<HWND, DialogState>& States() {
    static std::unordered_map<HWND, DialogState> states;
    return states;
}

// The dialog class exists before the first window is made.
struct DialogClassRegistrar {
    DialogClassRegistrar() {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = DefDlgProcA;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.lpszClassName = "#32770";
        RegisterSystemClass(wc);
    }
} g_dialogClass;

// A template's name-or-ordinal as the string CreateWindowEx and the
// loaders take: the name, or "#<ordinal>".
std::string NameOf(const NameOrOrdinal& v) {
    if (v.ordinal) return "#" + std::to_string(*v.ordinal);
    return v.name;
}

HFONT CreateTemplateFont(const Template& t) {
    HDC dc = CreateCompatibleDC(nullptr);
    int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc != nullptr) DeleteDC(dc);
    LOGFONTA lf{};
    // 0x7FFF asks for the message box font: the dialog face at 8 points.
    int points = t.pointSize == 0x7FFF ? 8 : t.pointSize;
    lf.lfHeight = -MulDiv(points, dpi, 72);
    lf.lfWeight = t.extended && t.weight != 0 ? t.weight : FW_NORMAL;
    lf.lfItalic = t.extended ? (t.italic != 0) : 0;
    lf.lfCharSet = t.extended ? t.charset : DEFAULT_CHARSET;
    std::string face = t.pointSize == 0x7FFF ? std::string("MS Shell Dlg") : t.face;
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

RECT ToPixels(short x, short y, short cx, short cy, SIZE units) {
    RECT r{x, y, x + cx, y + cy};
    r.left = MulDiv(r.left, units.cx, 4);
    r.right = MulDiv(r.right, units.cx, 4);
    r.top = MulDiv(r.top, units.cy, 8);
    r.bottom = MulDiv(r.bottom, units.cy, 8);
    return r;
}

// Places a top-level dialog: sized so that its client area has the
// template's size, centred when the template asks, kept on the screen.  A
// size that the dialog gave itself while handling WM_CREATE (the window is
// no longer as large as it was created) is kept, as on the platform, where
// the window is created at its final size.
void PlaceDialog(HWND dlg, const Template& t, int clientWidth, int clientHeight, SIZE created) {
    RECT wr{}, cr{};
    GetWindowRect(dlg, &wr);
    GetClientRect(dlg, &cr);
    int width = clientWidth + (wr.right - wr.left) - (cr.right - cr.left);
    int height = clientHeight + (wr.bottom - wr.top) - (cr.bottom - cr.top);
    if (wr.right - wr.left != created.cx || wr.bottom - wr.top != created.cy) {
        width = wr.right - wr.left;
        height = wr.bottom - wr.top;
    }
    int x = wr.left, y = wr.top;
    if (!(t.style & WS_CHILD)) {
        SIZE screen = Backend().ScreenSize();
        if (t.style & DS_CENTERMOUSE) {
            POINT pt{screen.cx / 2, screen.cy / 2};
            GetCursorPos(&pt);
            x = pt.x - width / 2;
            y = pt.y - height / 2;
        } else if (t.style & DS_CENTER) {
            // The working area of the screen the owner is on: this layer
            // has one screen.
            x = (screen.cx - width) / 2;
            y = (screen.cy - height) / 2;
        }
        x = std::max(0, std::min<int>(x, screen.cx - width));
        y = std::max(0, std::min<int>(y, screen.cy - height));
    }
    SetWindowPos(dlg, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

std::optional<DialogState> StateOf(HWND dlg) {
    std::lock_guard<std::mutex> lock(StateLock());
    auto it = States().find(dlg);
    if (it == States().end()) return std::nullopt;
    return it->second;
}

DialogState EnsureState(HWND dlg) {
    std::lock_guard<std::mutex> lock(StateLock());
    auto [it, added] = States().try_emplace(dlg);
    if (added) it->second.baseUnits = BaseUnitsOfFont(nullptr);
    return it->second;
}

void SetState(HWND dlg, const DialogState& state) {
    std::lock_guard<std::mutex> lock(StateLock());
    States()[dlg] = state;
}

void ForgetState(HWND dlg) {
    std::lock_guard<std::mutex> lock(StateLock());
    States().erase(dlg);
}

bool IsDialogWindow(HWND hwnd) {
    if (StateOf(hwnd)) return true;
    char name[16] = {};
    return GetClassNameA(hwnd, name, sizeof name) > 0 && std::strcmp(name, "#32770") == 0;
}

UINT DlgCode(HWND ctl, const MSG* msg) {
    if (ctl == nullptr) return 0;
    return static_cast<UINT>(SendMessageA(ctl, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

HWND CreateFromTemplate(const Template& t, HINSTANCE instance, HWND parent, DLGPROC proc, LPARAM param,
                        bool modal) {
    if (parent != nullptr && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    DWORD style = t.style;
    DWORD exStyle = t.exStyle;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {
        // A dialog inside a dialog: no frame of its own, and its controls
        // join the parent's tab order.
        style &= ~(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
        exStyle &= ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    if (style & DS_SYSMODAL) exStyle |= WS_EX_TOPMOST;
    if ((style & WS_CHILD) && parent == nullptr) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }

    // The font and the dialog units it gives.
    HFONT font = nullptr;
    bool ownsFont = false;
    if (t.hasFont) {
        font = CreateTemplateFont(t);
        ownsFont = font != nullptr;
    } else if (style & DS_FIXEDSYS) {
        font = static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
    }
    SIZE units = BaseUnitsOfFont(font);

    RECT pixels = ToPixels(t.x, t.y, t.cx, t.cy, units);
    int x = pixels.left, y = pixels.top;
    if (!(style & WS_CHILD) && parent != nullptr && !(style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        x += origin.x;
        y += origin.y;
    }

    HMENU menu = nullptr;
    if (!(style & WS_CHILD) && !t.menu.Empty()) {
        std::string name = NameOf(t.menu);
        menu = LoadMenuA(instance, t.menu.ordinal ? MAKEINTRESOURCEA(*t.menu.ordinal) : name.c_str());
        if (menu == nullptr) {
            if (ownsFont) DeleteObject(font);
            return nullptr;
        }
    }
    std::string className = t.windowClass.Empty() ? std::string("#32770") : NameOf(t.windowClass);

    // The window is made as large as its frame around the template's client
    // size, so that a dialog may change its size while it is being created.
    RECT frame{0, 0, pixels.right - pixels.left, pixels.bottom - pixels.top};
    AdjustWindowRectEx(&frame, style, (style & WS_CHILD) == 0 && menu != nullptr, exStyle);
    const SIZE created{frame.right - frame.left, frame.bottom - frame.top};
    HWND dlg = CreateWindowExA(exStyle, className.c_str(), t.caption.c_str(), style & ~WS_VISIBLE, x, y,
                               created.cx, created.cy, parent,
                               (style & WS_CHILD) ? nullptr : menu, instance, reinterpret_cast<LPVOID>(param));
    if (dlg == nullptr) {
        if (menu != nullptr) DestroyMenu(menu);
        if (ownsFont) DeleteObject(font);
        return nullptr;
    }

    DialogState state = EnsureState(dlg);
    state.font = font;
    state.ownsFont = ownsFont;
    state.baseUnits = units;
    state.modal = modal;
    SetState(dlg, state);
    SetWindowLongPtrA(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    PlaceDialog(dlg, t, pixels.right - pixels.left, pixels.bottom - pixels.top, created);
    if (t.hasFont) SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    // The controls, each a child with its id, in the template's order
    // (which is the tab order).
    for (const TemplateItem& item : t.items) {
        std::string cls;
        if (item.windowClass.ordinal) {
            const char* predefined = PredefinedClassName(*item.windowClass.ordinal);
            cls = predefined ? predefined : NameOf(item.windowClass);
        } else {
            cls = item.windowClass.name;
        }
        std::string text = NameOf(item.text);
        RECT r = ToPixels(item.x, item.y, item.cx, item.cy, units);
        HWND ctl = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, cls.c_str(), text.c_str(),
                                   item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, dlg,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                   const_cast<BYTE*>(item.creationData));
        if (ctl == nullptr) {
            if (t.style & DS_NOFAILCREATE) continue;
            DWORD error = GetLastError();
            DestroyWindow(dlg);
            SetLastError(error != 0 ? error : ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (t.hasFont) SendMessageA(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    // The template's default push button is the dialog's default.
    for (HWND ctl : ControlsInOrder(dlg)) {
        if (DlgCode(ctl) & DLGC_DEFPUSHBUTTON) {
            DialogState s = EnsureState(dlg);
            s.defId = static_cast<UINT>(GetDlgCtrlID(ctl));
            SetState(dlg, s);
            break;
        }
    }

    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    LRESULT wantsFocus = SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(dlg)) return nullptr;
    if (wantsFocus) {
        // The focus goes to the control WM_INITDIALOG was given, if it is
        // still there; else to the first tab stop.
        if (first == nullptr || !IsWindow(first) || !IsChild(dlg, first)) first = GetNextDlgTabItem(dlg, nullptr, FALSE);
        if (first != nullptr) FocusControl(dlg, first, true);
    }
    if (!modal && (t.style & WS_VISIBLE)) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        if (t.style & DS_SETFOREGROUND) SetForegroundWindow(dlg);
    }
    return dlg;
}

}  // namespace platform::user::dialog

using namespace platform::user::dialog;

namespace {

// The bytes of a dialog template resource.
std::optional<Template> LoadTemplate(HINSTANCE instance, LPCSTR name) {
    HRSRC info = FindResourceA(instance, name, RT_DIALOG);
    if (info == nullptr) return std::nullopt;
    HGLOBAL data = LoadResource(instance, info);
    const BYTE* bytes = data ? static_cast<const BYTE*>(LockResource(data)) : nullptr;
    if (bytes == nullptr) return std::nullopt;
    auto t = ParseTemplate(bytes, SizeofResource(instance, info));
    if (!t) SetLastError(ERROR_INVALID_DATA);
    return t;
}

// A template in memory has no size of its own; its fields bound the reading.
constexpr std::size_t kUnboundedTemplate = 0x7FFFFFFF;

}  // namespace

namespace platform::user::dialog {
std::optional<Template> LoadDialogResource(HINSTANCE instance, LPCSTR name) { return LoadTemplate(instance, name); }
std::optional<Template> ReadMemoryTemplate(LPCDLGTEMPLATEA tmpl) {
    if (tmpl == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    auto t = ParseTemplate(reinterpret_cast<const BYTE*>(tmpl), kUnboundedTemplate);
    if (!t) SetLastError(ERROR_INVALID_DATA);
    return t;
}
}  // namespace platform::user::dialog

extern "C" {

HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
    auto t = LoadTemplate(hInstance, lpTemplateName);
    if (!t) return nullptr;
    return CreateFromTemplate(*t, hInstance, hWndParent, lpDialogFunc, dwInitParam, false);
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    auto t = ReadMemoryTemplate(lpTemplate);
    if (!t) return nullptr;
    return CreateFromTemplate(*t, hInstance, hWndParent, lpDialogFunc, dwInitParam, false);
}

}  // extern "C"
