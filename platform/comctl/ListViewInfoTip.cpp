// Info tips (LVS_EX_INFOTIP): a tooltip whose tool is the item under the
// pointer; when it is about to show, the list asks its parent for the text
// with LVN_GETINFOTIP.  The parent gets the item's label in the buffer when
// the label does not show whole (dwFlags 0), an empty buffer and
// LVGIT_UNFOLDED when it does, and appends or writes its tip there; an
// empty answer shows no tip.
#include "ListViewState.h"

#include <algorithm>
#include <cstring>

namespace platform::comctl::listview {
namespace {

constexpr UINT_PTR kToolId = 1;

HWND EnsureTooltip(ListViewState& st) {
    if (st.tooltip && IsWindow(st.tooltip)) return st.tooltip;
    st.tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                                 0, 0, st.hwnd, nullptr,
                                 reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(st.hwnd, GWLP_HINSTANCE)), nullptr);
    st.tipItem = -1;
    return st.tooltip;
}

void SetTool(ListViewState& st, int item) {
    TTTOOLINFOA ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = st.hwnd;
    ti.uId = kToolId;
    if (st.tipItem >= 0) SendMessageA(st.tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    st.tipItem = -1;
    ItemBoxes boxes{};
    if (item < 0 || !ItemGeometry(st, item, boxes)) return;
    ti.uFlags = 0;
    ti.rect = ViewOf(st.hwnd) == View::Report ? boxes.bounds : boxes.select;
    ti.lpszText = LPSTR_TEXTCALLBACKA;
    if (SendMessageA(st.tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti))) st.tipItem = item;
}

}  // namespace

void RelayToInfoTip(ListViewState& st, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!(st.exStyle & LVS_EX_INFOTIP)) return;
    if (!EnsureTooltip(st)) return;
    if (msg == WM_MOUSEMOVE) {
        LVHITTESTINFO hit{};
        hit.pt = POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        HitTest(st, hit, false);
        if (hit.iItem != st.tipItem) SetTool(st, hit.iItem);
    }
    MSG m{};
    m.hwnd = st.hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = static_cast<DWORD>(GetMessageTime());
    SendMessageA(st.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

LRESULT InfoTipNotify(ListViewState& st, NMHDR* hdr) {
    if (hdr->code != TTN_GETDISPINFOA) return 0;
    auto* di = reinterpret_cast<NMTTDISPINFOA*>(hdr);
    di->lpszText = di->szText;
    di->szText[0] = 0;
    const int item = st.tipItem;
    if (!Valid(st, item)) return 0;
    char buffer[1024] = {};
    NMLVGETINFOTIPA nm{};
    nm.pszText = buffer;
    nm.cchTextMax = sizeof(buffer);
    nm.iItem = item;
    nm.iSubItem = 0;
    nm.lParam = ItemParam(st, item);
    const std::string label = ItemText(st, item, 0);
    ItemBoxes boxes{};
    ItemGeometry(st, item, boxes);
    const bool whole = TextWidth(st, label) + 4 <= boxes.label.right - boxes.label.left;
    if (whole) {
        nm.dwFlags = LVGIT_UNFOLDED;
    } else {
        const size_t n = std::min(label.size(), sizeof(buffer) - 1);
        std::memcpy(buffer, label.data(), n);
    }
    SendNotify(st.hwnd, LVN_GETINFOTIPA, &nm.hdr);
    buffer[sizeof(buffer) - 1] = 0;
    // The parent may point pszText at a text of its own.
    st.tipText = nm.pszText && nm.pszText != LPSTR_TEXTCALLBACKA ? nm.pszText : "";
    di->lpszText = st.tipText.empty() ? di->szText : const_cast<LPSTR>(st.tipText.c_str());
    return 0;
}

void DestroyInfoTip(ListViewState& st) {
    if (st.tooltip && IsWindow(st.tooltip)) DestroyWindow(st.tooltip);
    st.tooltip = nullptr;
    st.tipItem = -1;
}

}  // namespace platform::comctl::listview
