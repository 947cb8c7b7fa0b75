// The "SysListView32" window class: its window procedure, the colour,
// image-list and extended-style messages, and the dispatch of the others
// to the files that hold them (items in ListViewItems.cpp, columns in
// ListViewColumns.cpp, geometry in ListViewLayout.cpp, painting in
// ListViewPaint.cpp, the mouse and keyboard in ListViewInput.cpp).
//
// Label editing (LVS_EDITLABELS, LVM_EDITLABEL) is not offered: the
// control never starts an edit, LVM_EDITLABEL and LVM_GETEDITCONTROL
// answer NULL, as the platform does when no edit can begin.
#include "ListViewState.h"

#include <platform/user/WindowObject.h>

#include <algorithm>
#include <cstring>

namespace platform::comctl::listview {

ListViewState* StateOfList(HWND hwnd) { return StateOf<ListViewState>(hwnd); }
DWORD ListStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
View ViewOf(HWND hwnd) {
    switch (ListStyle(hwnd) & LVS_TYPEMASK) {
    case LVS_REPORT: return View::Report;
    case LVS_SMALLICON: return View::SmallIcon;
    case LVS_LIST: return View::List;
    default: return View::Icon;
    }
}
bool IsOwnerData(const ListViewState& st) { return (ListStyle(st.hwnd) & LVS_OWNERDATA) != 0; }
int Count(const ListViewState& st) {
    return IsOwnerData(st) ? st.ownerCount : static_cast<int>(st.items.size());
}
bool Valid(const ListViewState& st, int index) { return index >= 0 && index < Count(st); }

namespace {

// The check boxes of LVS_EX_CHECKBOXES: state image 1 unchecked, 2 checked.
HIMAGELIST MakeCheckImages() {
    constexpr int kSize = 16;
    HIMAGELIST list = ImageList_Create(kSize, kSize, ILC_COLOR32, 2, 0);
    if (!list) return nullptr;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2 * kSize, kSize);
    HGDIOBJ old = SelectObject(mem, bitmap);
    RECT all{0, 0, 2 * kSize, kSize};
    FillRect(mem, &all, GetSysColorBrush(COLOR_WINDOW));
    RECT box{2, 2, kSize - 2, kSize - 2};
    DrawFrameControl(mem, &box, DFC_BUTTON, DFCS_BUTTONCHECK);
    OffsetRect(&box, kSize, 0);
    DrawFrameControl(mem, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    SelectObject(mem, old);
    ImageList_Add(list, bitmap, nullptr);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return list;
}

LRESULT SetExtendedStyle(ListViewState& st, DWORD mask, DWORD style) {
    const DWORD old = st.exStyle;
    if (mask == 0) mask = 0xFFFFFFFF;
    st.exStyle = (old & ~mask) | (style & mask);
    const bool checks = (st.exStyle & LVS_EX_CHECKBOXES) != 0;
    if (checks != ((old & LVS_EX_CHECKBOXES) != 0)) {
        if (checks) {
            if (!st.ownCheckImages) st.ownCheckImages = MakeCheckImages();
            st.images[LVSIL_STATE] = st.ownCheckImages;
        } else if (st.images[LVSIL_STATE] == st.ownCheckImages) {
            st.images[LVSIL_STATE] = nullptr;
        }
        ApplyCheckBoxes(st, checks);
    }
    if (!(st.exStyle & LVS_EX_INFOTIP)) DestroyInfoTip(st);
    UpdateScrollBars(st);
    InvalidateRect(st.hwnd, nullptr, TRUE);
    return static_cast<LRESULT>(old);
}

LRESULT SetColour(ListViewState& st, COLORREF& colour, LPARAM lParam) {
    colour = static_cast<COLORREF>(lParam);
    InvalidateRect(st.hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT OwnMessage(ListViewState& st, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    switch (msg) {
    case LVM_GETBKCOLOR: return static_cast<LRESULT>(st.bkColor);
    case LVM_SETBKCOLOR: return SetColour(st, st.bkColor, lParam);
    case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(st.textColor);
    case LVM_SETTEXTCOLOR: return SetColour(st, st.textColor, lParam);
    case LVM_GETTEXTBKCOLOR: return static_cast<LRESULT>(st.textBkColor);
    case LVM_SETTEXTBKCOLOR: return SetColour(st, st.textBkColor, lParam);
    case LVM_GETIMAGELIST:
        if (wParam > LVSIL_STATE) return 0;
        return reinterpret_cast<LRESULT>(st.images[wParam]);
    case LVM_SETIMAGELIST: {
        if (wParam > LVSIL_STATE) return 0;
        HIMAGELIST old = st.images[wParam];
        st.images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
        if (wParam == LVSIL_SMALL && st.header) SendMessageA(st.header, HDM_SETIMAGELIST, 0, lParam);
        AfterItemsChanged(st);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(st.exStyle);
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return SetExtendedStyle(st, static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
    case LVM_EDITLABELA:
    case LVM_GETEDITCONTROL: return 0;
    case LVM_GETISEARCHSTRINGA: {
        auto* out = reinterpret_cast<char*>(lParam);
        if (!out) return 0;
        std::memcpy(out, st.search.c_str(), st.search.size() + 1);
        return static_cast<LRESULT>(st.search.size());
    }
    case LVM_GETHOTITEM: return st.hot;
    case LVM_SETHOTITEM: {
        const int old = st.hot;
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        st.hot = Valid(st, index) ? index : -1;
        return old;
    }
    default: handled = false; return 0;
    }
}

void DestroyImages(ListViewState& st) {
    // The control owns the image lists it was given unless they are shared.
    const bool shared = (ListStyle(st.hwnd) & LVS_SHAREIMAGELISTS) != 0;
    for (HIMAGELIST& list : st.images) {
        if (list && list != st.ownCheckImages && !shared) ImageList_Destroy(list);
        list = nullptr;
    }
    if (st.ownCheckImages) ImageList_Destroy(st.ownCheckImages);
    st.ownCheckImages = nullptr;
}

void Relayout(ListViewState& st) {
    LayoutHeader(st);
    UpdateScrollBars(st);
    InvalidateRect(st.hwnd, nullptr, TRUE);
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        DeleteState<ListViewState>(hwnd);
        ListViewState* st = AttachState(hwnd, new ListViewState);
        st->hwnd = hwnd;
        st->bkColor = GetSysColor(COLOR_WINDOW);
        st->textColor = GetSysColor(COLOR_WINDOWTEXT);
        st->textBkColor = GetSysColor(COLOR_WINDOW);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ListViewState* state = StateOfList(hwnd);
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    ListViewState& st = *state;
    if (msg >= LVM_FIRST && msg < LVM_FIRST + 0x100) {
        bool handled = false;
        LRESULT r = ItemMessage(st, msg, wParam, lParam, handled);
        if (handled) return r;
        r = ColumnMessage(st, msg, wParam, lParam, handled);
        if (handled) return r;
        r = LayoutMessage(st, msg, wParam, lParam, handled);
        if (handled) return r;
        r = OwnMessage(st, msg, wParam, lParam, handled);
        if (handled) return r;
        return 0;  // the W forms and what this list view does not offer
    }
    LRESULT result = 0;
    if (HandleInput(st, msg, wParam, lParam, result)) return result;
    switch (msg) {
    case WM_CREATE:
        CreateHeader(st);
        NotifyMeasure(st);
        Relayout(st);
        return 0;
    case WM_DESTROY:
        DestroyInfoTip(st);
        DeleteAll(st);
        DestroyImages(st);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        DeleteState<ListViewState>(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr && hdr->hwndFrom == st.header && st.header) return HeaderNotify(st, hdr);
        if (hdr && st.tooltip && hdr->hwndFrom == st.tooltip) return InfoTipNotify(st, hdr);
        return 0;
    }
    case WM_SETFONT:
        st.font = reinterpret_cast<HFONT>(wParam);
        if (st.header) SendMessageA(st.header, WM_SETFONT, wParam, lParam);
        NotifyMeasure(st);
        Relayout(st);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(st.font);
    case WM_SIZE:
        if (ListStyle(hwnd) & LVS_AUTOARRANGE) Arrange(st, LVA_DEFAULT);
        Relayout(st);
        return 0;
    case WM_STYLECHANGED: {
        const auto* ss = reinterpret_cast<const STYLESTRUCT*>(lParam);
        if (wParam == static_cast<WPARAM>(GWL_STYLE) && ss) {
            if ((ss->styleOld ^ ss->styleNew) & LVS_TYPEMASK) {
                st.top = st.hscroll = st.firstColumn = 0;
                st.origin = POINT{0, 0};
            }
            if (((ss->styleOld ^ ss->styleNew) & LVS_NOSORTHEADER) && st.header) {
                LONG hs = GetWindowLongA(st.header, GWL_STYLE);
                hs = (ss->styleNew & LVS_NOSORTHEADER) ? (hs & ~HDS_BUTTONS) : (hs | HDS_BUTTONS);
                SetWindowLongA(st.header, GWL_STYLE, hs);
            }
        }
        Relayout(st);
        return 0;
    }
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) Paint(st, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: Paint(st, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_SETREDRAW:
        st.noRedraw = wParam == 0;
        if (!st.noRedraw) Relayout(st);
        return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_VSCROLL:
        if (!lParam) OnScroll(st, true, wParam);
        return 0;
    case WM_HSCROLL:
        if (!lParam) OnScroll(st, false, wParam);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case CCM_GETUNICODEFORMAT:
    case CCM_SETUNICODEFORMAT: return FALSE;  // 8-bit text only
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

const ATOM registered = platform::user::RegisterControlClass(WC_LISTVIEWA, ListViewProc, CS_DBLCLKS);

}  // namespace
}  // namespace platform::comctl::listview
