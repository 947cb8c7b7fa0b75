// The "SysHeader32" window class: its window procedure and the HDM_
// messages.  Painting is in HeaderPaint.cpp, the mouse in HeaderInput.cpp.
#include "HeaderState.h"

#include <platform/user/WindowObject.h>

#include <algorithm>
#include <cstring>

namespace platform::comctl::header {

HeaderState* StateOfHeader(HWND hwnd) { return StateOf<HeaderState>(hwnd); }
DWORD HeaderStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

int PositionOf(const HeaderState& st, int index) {
    for (size_t i = 0; i < st.order.size(); ++i)
        if (st.order[i] == index) return static_cast<int>(i);
    return -1;
}

// Adds up the widths in display order, since no left edge is stored. With widths 50 and 30 and
// order {1, 0}, item 0 spans x 30 to 80. On false, rc is left as it was.
bool ItemRect(const HeaderState& st, int index, RECT& rc) {
    if (index < 0 || index >= static_cast<int>(st.items.size())) return false;
    RECT client{};
    GetClientRect(st.hwnd, &client);
    int x = 0;
    for (int position : st.order) {
        const int w = st.items[static_cast<size_t>(position)].width;
        if (position == index) {
            rc = RECT{x, 0, x + w, client.bottom};
            return true;
        }
        x += w;
    }
    return false;
}

// Measures the font the header paints with, through a borrowed DC. A font of 13 pixels gives 19;
// with images 16 high the bar becomes 20.
int HeaderHeight(const HeaderState& st) {
    HDC dc = GetDC(st.hwnd);
    HGDIOBJ old = SelectObject(dc, st.font ? static_cast<HGDIOBJ>(st.font) : DefaultControlFont());
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(st.hwnd, dc);
    int height = tm.tmHeight + 6;
    // An image list taller than the text makes the bar taller.
    int cx = 0, cy = 0;
    if (st.images && ImageList_GetIconSize(st.images, &cx, &cy)) height = std::max(height, cy + 4);
    return height;
}

// The divider zone: a few pixels either side of an item's right edge.  A
// point over the divider of a zero-width item that follows is "on the
// divider open" (HHT_ONDIVOPEN) so that the hidden item can be dragged back
// open.
int HitTest(const HeaderState& st, POINT pt, UINT& flags) {
    RECT client{};
    GetClientRect(st.hwnd, &client);
    flags = 0;
    if (pt.y < client.top) flags |= HHT_ABOVE;
    else if (pt.y >= client.bottom) flags |= HHT_BELOW;
    if (pt.x < client.left) flags |= HHT_TOLEFT;
    else if (pt.x >= client.right) flags |= HHT_TORIGHT;
    if (flags) return -1;
    constexpr int kZone = 4;
    int x = 0;
    // The divider zones first, right to left so that of dividers at one
    // place (zero-width items) the last one wins: dragging it opens nothing
    // but widens the last visible one, as the classic header does.
    std::vector<int> rights;
    // rights is indexed by position, not by item: widths 100, 0 and 50 in plain order give 100,
    // 100, 150.
    for (int index : st.order) {
        x += st.items[static_cast<size_t>(index)].width;
        rights.push_back(x);
    }
    // With those widths, x 101 meets the zero-width item first and opens it, while x 98 lies left
    // of the edge and goes on to the owner search, which gives item 0. Because zones are tested
    // before faces, an item of 8 pixels or less that follows another has no face left to hit.
    for (int position = static_cast<int>(st.order.size()) - 1; position >= 0; --position) {
        const int right = rights[static_cast<size_t>(position)];
        if (pt.x >= right - kZone && pt.x < right + kZone) {
            const int index = st.order[static_cast<size_t>(position)];
            if (st.items[static_cast<size_t>(index)].width == 0 && pt.x >= right) {
                flags = HHT_ONDIVOPEN;
                return index;
            }
            // A zero-width item before: the divider belongs to the widest
            // item ending here, the first one in order.
            int owner = position;
            while (owner > 0 && rights[static_cast<size_t>(owner - 1)] == right) --owner;
            flags = HHT_ONDIVIDER;
            return st.order[static_cast<size_t>(owner)];
        }
    }
    x = 0;
    for (int index : st.order) {
        const int w = st.items[static_cast<size_t>(index)].width;
        if (pt.x >= x && pt.x < x + w) {
            flags = HHT_ONHEADER;
            return index;
        }
        x += w;
    }
    flags = HHT_NOWHERE;
    return -1;
}

// Gives stored text at once; a callback item asks the parent through HDN_GETDISPINFO, so this can
// run parent code that changes the items. The index must be valid on entry.
std::string DisplayText(HeaderState& st, int index) {
    HeaderItem& item = st.items[static_cast<size_t>(index)];
    if (!item.textCallback) return item.text;
    char buffer[260] = {};
    NMHDDISPINFOA nm{};
    nm.iItem = index;
    nm.mask = HDI_TEXT;
    // The parent may write up to 260 bytes here, terminator included, or point pszText at a string
    // of its own. An untouched buffer gives empty text.
    nm.pszText = buffer;
    nm.cchTextMax = sizeof(buffer);
    nm.lParam = item.lParam;
    SendNotify(st.hwnd, HDN_GETDISPINFOA, &nm.hdr);
    buffer[sizeof(buffer) - 1] = 0;
    if (!nm.pszText || nm.pszText == LPSTR_TEXTCALLBACKA) return {};
    // HDI_DI_SETITEM: the header keeps the answer.
    std::string text(nm.pszText == buffer ? buffer : nm.pszText);
    // The index is tested again because the parent may have deleted items while answering; item,
    // taken before the call, could dangle by now. Clearing textCallback makes later calls use the
    // stored text.
    if ((nm.mask & HDI_DI_SETITEM) && index < static_cast<int>(st.items.size())) {
        st.items[static_cast<size_t>(index)].text = text;
        st.items[static_cast<size_t>(index)].textCallback = false;
    }
    return text;
}

namespace {

// Copies only the fields named in the mask and leaves the others alone. HDI_ORDER is not among
// them: a position concerns st.order, so InsertItem and SetItem deal with it. A negative width
// becomes 0.
void Apply(HeaderItem& item, const HDITEMA& in) {
    if (in.mask & HDI_WIDTH) item.width = std::max(0, in.cxy);
    if (in.mask & HDI_TEXT) {
        // LPSTR_TEXTCALLBACKA is a marker, not a readable address, so it must be recognised before
        // the pointer is used as a string. Null text becomes empty.
        item.textCallback = in.pszText == LPSTR_TEXTCALLBACKA;
        item.text = (in.pszText && !item.textCallback) ? in.pszText : "";
    }
    if (in.mask & HDI_FORMAT) item.fmt = in.fmt;
    if (in.mask & HDI_LPARAM) item.lParam = in.lParam;
    if (in.mask & HDI_BITMAP) item.bitmap = in.hbm;
    if (in.mask & HDI_IMAGE) item.image = in.iImage;
}

// Takes the index out before putting it back, so position counts places in the final order. Moving
// item 0 to position 2 in {0, 1, 2} passes through {1, 2} and ends as {1, 2, 0}. The clamp turns a
// position too large into the last place.
void MoveInOrder(HeaderState& st, int index, int position) {
    auto it = std::find(st.order.begin(), st.order.end(), index);
    if (it != st.order.end()) st.order.erase(it);
    position = std::clamp(position, 0, static_cast<int>(st.order.size()));
    st.order.insert(st.order.begin() + position, index);
}

// Adds the item to items and its index to order, which must stay a permutation of all indexes. An
// index past the end appends, and the index really used is returned; a null item or negative index
// gives -1.
LRESULT InsertItem(HeaderState& st, int index, const HDITEMA* in) {
    if (!in || index < 0) return -1;
    const int count = static_cast<int>(st.items.size());
    index = std::min(index, count);
    HeaderItem item;
    Apply(item, *in);
    // Without a format the text is shown left-aligned, as a string item.
    if (!(in->mask & HDI_FORMAT)) item.fmt = HDF_LEFT | ((in->mask & HDI_TEXT) ? HDF_STRING : 0);
    st.items.insert(st.items.begin() + index, std::move(item));
    // Items from index on have moved up by one, so their entries do too, before the new one goes
    // in. Inserting at index 1 into order {1, 0} gives {2, 0}, then {2, 1, 0} when no HDI_ORDER
    // asks otherwise.
    for (int& i : st.order)
        if (i >= index) ++i;
    const int position = (in->mask & HDI_ORDER) ? in->iOrder : index;
    st.order.insert(st.order.begin() + std::clamp(position, 0, count), index);
    InvalidateRect(st.hwnd, nullptr, TRUE);
    return index;
}

// Removes the item from both vectors, then closes the gap in the numbering: deleting item 0 from
// order {2, 0, 1} leaves {2, 1}, renumbered to {1, 0}.
LRESULT DeleteItem(HeaderState& st, int index) {
    if (index < 0 || index >= static_cast<int>(st.items.size())) return FALSE;
    st.items.erase(st.items.begin() + index);
    st.order.erase(std::find(st.order.begin(), st.order.end(), index));
    for (int& i : st.order)
        if (i > index) --i;
    if (st.mouseItem == index) {
        // The mode is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once.
        // Otherwise HandleInput could take it for a broken drag and report on the deleted item.
        st.mode = MouseMode::None;
        st.mouseItem = -1;
        if (GetCapture() == st.hwnd) ReleaseCapture();
    }
    st.hot = -1;
    InvalidateRect(st.hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT GetItem(HeaderState& st, int index, HDITEMA* out) {
    if (!out || index < 0 || index >= static_cast<int>(st.items.size())) return FALSE;
    const HeaderItem& item = st.items[static_cast<size_t>(index)];
    if (out->mask & HDI_WIDTH) out->cxy = item.width;
    if (out->mask & HDI_TEXT) {
        // A callback item hands back the marker and does not ask the parent; DisplayText does
        // that.
        if (item.textCallback) {
            out->pszText = LPSTR_TEXTCALLBACKA;
        } else if (out->pszText && out->cchTextMax > 0) {
            const size_t n = std::min(item.text.size(), static_cast<size_t>(out->cchTextMax - 1));
            std::memcpy(out->pszText, item.text.data(), n);
            out->pszText[n] = 0;
        }
    }
    if (out->mask & HDI_FORMAT) out->fmt = item.fmt;
    if (out->mask & HDI_LPARAM) out->lParam = item.lParam;
    if (out->mask & HDI_BITMAP) out->hbm = item.bitmap;
    if (out->mask & HDI_IMAGE) out->iImage = item.image;
    if (out->mask & HDI_ORDER) out->iOrder = PositionOf(st, index);
    return TRUE;
}

// Works out where the header belongs but does not move it: the caller applies the WINDOWPOS. The
// header takes a strip off the top of prc, so a rectangle from 0 to 200 with height 19 is left as
// 19 to 200.
LRESULT Layout(HeaderState& st, HDLAYOUT* layout) {
    if (!layout || !layout->prc || !layout->pwpos) return FALSE;
    RECT& rc = *layout->prc;
    // A hidden header takes no height; it keeps its place for when the
    // style is taken away.
    const int height = (HeaderStyle(st.hwnd) & HDS_HIDDEN) ? 0 : HeaderHeight(st);
    WINDOWPOS& wp = *layout->pwpos;
    wp.hwnd = st.hwnd;
    wp.hwndInsertAfter = nullptr;
    wp.x = rc.left;
    wp.y = rc.top;
    wp.cx = rc.right - rc.left;
    wp.cy = height;
    wp.flags = SWP_NOZORDER | SWP_NOACTIVATE;
    rc.top += height;
    return TRUE;
}

LRESULT Message(HeaderState& st, UINT msg, WPARAM wParam, LPARAM lParam) {
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    const int count = static_cast<int>(st.items.size());
    switch (msg) {
    case HDM_GETITEMCOUNT: return count;
    case HDM_INSERTITEMA: return InsertItem(st, index, reinterpret_cast<const HDITEMA*>(lParam));
    case HDM_DELETEITEM: return DeleteItem(st, index);
    case HDM_GETITEMA: return GetItem(st, index, reinterpret_cast<HDITEMA*>(lParam));
    case HDM_SETITEMA: {
        const auto* in = reinterpret_cast<const HDITEMA*>(lParam);
        return in && SetItem(st, index, *in) ? TRUE : FALSE;
    }
    case HDM_LAYOUT: return Layout(st, reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_HITTEST: {
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (!info) return -1;
        info->iItem = HitTest(st, info->pt, info->flags);
        return info->iItem;
    }
    case HDM_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        RECT rc{};
        if (!out || !ItemRect(st, index, rc)) return FALSE;
        *out = rc;
        return TRUE;
    }
    case HDM_SETIMAGELIST: {
        HIMAGELIST old = st.images;
        st.images = reinterpret_cast<HIMAGELIST>(lParam);
        InvalidateRect(st.hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(st.images);
    case HDM_ORDERTOINDEX:
        // An order out of range answers the order itself, as documented
        // implementations do for positions they do not hold.
        if (index < 0 || index >= count) return index;
        return st.order[static_cast<size_t>(index)];
    case HDM_GETORDERARRAY: {
        auto* out = reinterpret_cast<int*>(lParam);
        // wParam is the length of the caller's array and must equal the item count exactly, as
        // that many ints are copied.
        if (!out || index != count) return FALSE;
        std::copy(st.order.begin(), st.order.end(), out);
        return TRUE;
    }
    case HDM_SETORDERARRAY: {
        const auto* in = reinterpret_cast<const int*>(lParam);
        if (!in || index != count) return FALSE;
        std::vector<int> order(in, in + count);
        // Sorting a copy exposes duplicates and bad indexes: {2, 0, 1} sorts to 0, 1, 2 and
        // passes, {0, 0, 2} fails at i = 1. Nothing in st has changed when the check fails.
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < count; ++i)
            if (sorted[static_cast<size_t>(i)] != i) return FALSE;  // not a permutation of the indexes
        st.order = std::move(order);
        InvalidateRect(st.hwnd, nullptr, TRUE);
        return TRUE;
    }
    case HDM_SETBITMAPMARGIN: {
        const int old = st.bitmapMargin;
        st.bitmapMargin = std::max(0, index);
        InvalidateRect(st.hwnd, nullptr, TRUE);
        return old;
    }
    case HDM_GETBITMAPMARGIN: return st.bitmapMargin;
    default: return 0;  // the W forms and what this header does not offer
    }
}

}  // namespace

// Both HDM_SETITEM and the width changes made by the mouse come through here, so the parent is
// asked and told in the same way.
bool SetItem(HeaderState& st, int index, const HDITEMA& in) {
    if (index < 0 || index >= static_cast<int>(st.items.size())) return false;
    // The parent gets a copy, so writing to its fields does not alter what Apply stores.
    HDITEMA copy = in;
    NMHEADERA nm{};
    nm.iItem = index;
    nm.pitem = &copy;
    if (SendNotify(st.hwnd, HDN_ITEMCHANGINGA, &nm.hdr)) return false;
    if (index >= static_cast<int>(st.items.size())) return false;  // the parent changed the header meanwhile
    Apply(st.items[static_cast<size_t>(index)], in);
    if (in.mask & HDI_ORDER) MoveInOrder(st, index, in.iOrder);
    InvalidateRect(st.hwnd, nullptr, TRUE);
    NMHEADERA changed{};
    HDITEMA copy2 = in;
    changed.iItem = index;
    changed.pitem = &copy2;
    SendNotify(st.hwnd, HDN_ITEMCHANGEDA, &changed.hdr);
    return true;
}

namespace {

LRESULT CALLBACK HeaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        DeleteState<HeaderState>(hwnd);
        AttachState(hwnd, new HeaderState)->hwnd = hwnd;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    HeaderState* state = StateOfHeader(hwnd);
    // Windows can send messages such as WM_GETMINMAXINFO before WM_NCCREATE, when there is no
    // state yet.
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    HeaderState& st = *state;
    // Header messages are answered before input is looked at and do not reach DefWindowProcA;
    // unknown ones in the range get 0.
    if (msg >= HDM_FIRST && msg < HDM_FIRST + 0x100) return Message(st, msg, wParam, lParam);
    LRESULT result = 0;
    if (HandleInput(st, msg, wParam, lParam, result)) return result;
    switch (msg) {
    case WM_NCDESTROY:
        // st refers to the deleted state from here on, so only hwnd may be used.
        DeleteState<HeaderState>(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SETFONT:
        st.font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(st.font);
    case WM_ERASEBKGND: return 1;  // painting fills everything
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) Paint(st, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: Paint(st, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SIZE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_STYLECHANGED: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// Initialising this constant registers the class. CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to
// arrive, on which the double-click notifications rest.
const ATOM registered = platform::user::RegisterControlClass(WC_HEADERA, HeaderProc, CS_DBLCLKS);

}  // namespace
}  // namespace platform::comctl::header
