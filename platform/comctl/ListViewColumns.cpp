// The list view's columns (LVM_INSERTCOLUMN ... LVM_GETCOLUMNORDERARRAY)
// and its header child: the columns' widths and order live in the header,
// the list hears the header's notifications, passes them on to its parent,
// and turns a click on a column into LVN_COLUMNCLICK.
#include "ListViewState.h"

#include <algorithm>
#include <cstring>

namespace platform::comctl::listview {

int ColumnCount(const ListViewState& st) { return static_cast<int>(st.columns.size()); }

void CreateHeader(ListViewState& st) {
    const DWORD style = ListStyle(st.hwnd);
    DWORD headerStyle = WS_CHILD | HDS_HORZ | HDS_FULLDRAG;
    if (!(style & LVS_NOSORTHEADER)) headerStyle |= HDS_BUTTONS;
    st.header = CreateWindowExA(0, WC_HEADERA, "", headerStyle, 0, 0, 0, 0, st.hwnd, nullptr,
                                reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(st.hwnd, GWLP_HINSTANCE)), nullptr);
    if (st.header && st.font) SendMessageA(st.header, WM_SETFONT, reinterpret_cast<WPARAM>(st.font), 0);
}

std::vector<ColumnSpan> ColumnSpans(const ListViewState& st) {
    std::vector<ColumnSpan> spans;
    const int count = ColumnCount(st);
    if (!st.header || count == 0) return spans;
    std::vector<int> order(static_cast<size_t>(count));
    SendMessageA(st.header, HDM_GETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order.data()));
    int x = -st.hscroll;
    for (int column : order) {
        HDITEMA item{};
        item.mask = HDI_WIDTH;
        SendMessageA(st.header, HDM_GETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        spans.push_back(ColumnSpan{column, x, x + item.cxy});
        x += item.cxy;
    }
    return spans;
}

bool ColumnSpanOf(const ListViewState& st, int column, ColumnSpan& span) {
    for (const ColumnSpan& s : ColumnSpans(st))
        if (s.column == column) {
            span = s;
            return true;
        }
    return false;
}

int TotalColumnsWidth(const ListViewState& st) {
    int total = 0;
    for (const ColumnSpan& s : ColumnSpans(st)) total += s.right - s.left;
    return total;
}

namespace {

int HeaderFormat(int fmt) {
    int out = HDF_STRING;
    out |= fmt & LVCFMT_JUSTIFYMASK;
    if (fmt & LVCFMT_IMAGE) out |= HDF_IMAGE;
    if (fmt & LVCFMT_BITMAP_ON_RIGHT) out |= HDF_BITMAP_ON_RIGHT;
    return out;
}

HDITEMA ToHeaderItem(const LVCOLUMNA& in) {
    HDITEMA h{};
    if (in.mask & LVCF_WIDTH) {
        h.mask |= HDI_WIDTH;
        h.cxy = std::max(0, in.cx);
    }
    if (in.mask & LVCF_TEXT) {
        h.mask |= HDI_TEXT;
        h.pszText = in.pszText == LPSTR_TEXTCALLBACKA ? const_cast<LPSTR>("") : in.pszText;
    }
    if (in.mask & LVCF_FMT) {
        h.mask |= HDI_FORMAT;
        h.fmt = HeaderFormat(in.fmt);
    }
    if (in.mask & LVCF_IMAGE) {
        h.mask |= HDI_IMAGE;
        h.iImage = in.iImage;
    }
    if (in.mask & LVCF_ORDER) {
        h.mask |= HDI_ORDER;
        h.iOrder = in.iOrder;
    }
    return h;
}

void AfterColumnsChanged(ListViewState& st) {
    LayoutHeader(st);
    UpdateScrollBars(st);
    InvalidateRect(st.hwnd, nullptr, TRUE);
}

LRESULT InsertColumn(ListViewState& st, int index, const LVCOLUMNA* in) {
    if (!in || index < 0 || !st.header) return -1;
    index = std::min(index, ColumnCount(st));
    Column column;
    if (in->mask & LVCF_FMT) column.fmt = in->fmt;
    // The first column is always left-aligned.
    if (index == 0) column.fmt &= ~LVCFMT_JUSTIFYMASK;
    column.subItem = (in->mask & LVCF_SUBITEM) ? in->iSubItem : index;
    if (in->mask & LVCF_IMAGE) column.image = in->iImage;
    if ((in->mask & LVCF_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACKA) column.text = in->pszText;
    HDITEMA h = ToHeaderItem(*in);
    h.mask |= HDI_FORMAT | HDI_WIDTH | HDI_TEXT;
    h.fmt = HeaderFormat(column.fmt);
    h.pszText = const_cast<LPSTR>(column.text.c_str());
    if (!(in->mask & LVCF_WIDTH)) h.cxy = 0;
    if (SendMessageA(st.header, HDM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&h)) < 0)
        return -1;
    st.columns.insert(st.columns.begin() + index, std::move(column));
    // The sub-items follow their columns.
    if (index > 0)
        for (Item& item : st.items)
            if (item.subs.size() > static_cast<size_t>(index))
                item.subs.insert(item.subs.begin() + index, SubItem{});
    for (Item& item : st.items)
        if (item.subs.size() < st.columns.size()) item.subs.resize(st.columns.size());
    AfterColumnsChanged(st);
    return index;
}

LRESULT DeleteColumn(ListViewState& st, int index) {
    if (index < 0 || index >= ColumnCount(st)) return FALSE;
    SendMessageA(st.header, HDM_DELETEITEM, static_cast<WPARAM>(index), 0);
    st.columns.erase(st.columns.begin() + index);
    // Deleting the first column leaves the labels in place: they are the
    // items themselves; the sub-items of later columns move down.
    if (index > 0)
        for (Item& item : st.items)
            if (item.subs.size() > static_cast<size_t>(index)) item.subs.erase(item.subs.begin() + index);
    AfterColumnsChanged(st);
    return TRUE;
}

LRESULT GetColumn(ListViewState& st, int index, LVCOLUMNA* out) {
    if (!out || index < 0 || index >= ColumnCount(st)) return FALSE;
    const Column& column = st.columns[static_cast<size_t>(index)];
    HDITEMA h{};
    h.mask = HDI_WIDTH | HDI_ORDER;
    SendMessageA(st.header, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&h));
    if (out->mask & LVCF_FMT) out->fmt = column.fmt;
    if (out->mask & LVCF_WIDTH) out->cx = h.cxy;
    if ((out->mask & LVCF_TEXT) && out->pszText && out->cchTextMax > 0) {
        const size_t n = std::min(column.text.size(), static_cast<size_t>(out->cchTextMax - 1));
        std::memcpy(out->pszText, column.text.data(), n);
        out->pszText[n] = 0;
    }
    if (out->mask & LVCF_SUBITEM) out->iSubItem = column.subItem;
    if (out->mask & LVCF_IMAGE) out->iImage = column.image;
    if (out->mask & LVCF_ORDER) out->iOrder = h.iOrder;
    return TRUE;
}

LRESULT SetColumn(ListViewState& st, int index, const LVCOLUMNA* in) {
    if (!in || index < 0 || index >= ColumnCount(st)) return FALSE;
    Column& column = st.columns[static_cast<size_t>(index)];
    if (in->mask & LVCF_FMT) {
        column.fmt = in->fmt;
        if (index == 0) column.fmt &= ~LVCFMT_JUSTIFYMASK;
    }
    if (in->mask & LVCF_SUBITEM) column.subItem = in->iSubItem;
    if (in->mask & LVCF_IMAGE) column.image = in->iImage;
    if (in->mask & LVCF_TEXT)
        column.text = (in->pszText && in->pszText != LPSTR_TEXTCALLBACKA) ? in->pszText : "";
    HDITEMA h = ToHeaderItem(*in);
    if (in->mask & LVCF_FMT) h.fmt = HeaderFormat(column.fmt);
    if (in->mask & LVCF_TEXT) h.pszText = const_cast<LPSTR>(column.text.c_str());
    if (h.mask) SendMessageA(st.header, HDM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&h));
    AfterColumnsChanged(st);
    return TRUE;
}

// LVSCW_AUTOSIZE: the widest text of the column; LVSCW_AUTOSIZE_USEHEADER:
// that or the header's text, and for the last column the rest of the
// control's width.
int AutoWidth(ListViewState& st, int index, bool useHeader) {
    constexpr int kMargin = 12;
    int width = 0;
    for (int i = 0; i < Count(st); ++i) width = std::max(width, TextWidth(st, ItemText(st, i, index)) + kMargin);
    if (index == 0) {
        if (st.images[LVSIL_STATE]) width += ImageSize(st, LVSIL_STATE).cx;
        if (st.images[LVSIL_SMALL]) width += ImageSize(st, LVSIL_SMALL).cx + 2;
    }
    if (useHeader) {
        width = std::max(width, TextWidth(st, st.columns[static_cast<size_t>(index)].text) + kMargin);
        std::vector<ColumnSpan> spans = ColumnSpans(st);
        if (!spans.empty() && spans.back().column == index) {
            RECT client{};
            GetClientRect(st.hwnd, &client);
            const int left = spans.back().left + st.hscroll;
            width = std::max(width, static_cast<int>(client.right) - left);
        }
    }
    return width;
}

LRESULT SetColumnWidth(ListViewState& st, int index, int cx) {
    const View view = ViewOf(st.hwnd);
    if (view == View::List) {
        if (index != 0 || cx < 0) return FALSE;
        st.listColumnWidth = cx;
        AfterItemsChanged(st);
        return TRUE;
    }
    if (view != View::Report || index < 0 || index >= ColumnCount(st)) return FALSE;
    if (cx == LVSCW_AUTOSIZE) cx = AutoWidth(st, index, false);
    else if (cx == LVSCW_AUTOSIZE_USEHEADER) cx = AutoWidth(st, index, true);
    if (cx < 0) return FALSE;
    HDITEMA h{};
    h.mask = HDI_WIDTH;
    h.cxy = cx;
    SendMessageA(st.header, HDM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&h));
    AfterColumnsChanged(st);
    return TRUE;
}

}  // namespace

LRESULT ColumnMessage(ListViewState& st, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (msg) {
    case LVM_INSERTCOLUMNA: return InsertColumn(st, index, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_DELETECOLUMN: return DeleteColumn(st, index);
    case LVM_GETCOLUMNA: return GetColumn(st, index, reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_SETCOLUMNA: return SetColumn(st, index, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_GETCOLUMNWIDTH: {
        const View view = ViewOf(st.hwnd);
        if (view == View::List) return ListColumnWidth(st);
        if (view != View::Report || index < 0 || index >= ColumnCount(st)) return 0;
        HDITEMA h{};
        h.mask = HDI_WIDTH;
        SendMessageA(st.header, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&h));
        return h.cxy;
    }
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(st, index, static_cast<SHORT>(LOWORD(lParam)));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(st.header);
    case LVM_SETCOLUMNORDERARRAY: {
        const LRESULT ok = SendMessageA(st.header, HDM_SETORDERARRAY, wParam, lParam);
        if (ok) InvalidateRect(st.hwnd, nullptr, TRUE);
        return ok;
    }
    case LVM_GETCOLUMNORDERARRAY: return SendMessageA(st.header, HDM_GETORDERARRAY, wParam, lParam);
    default: handled = false; return 0;
    }
}

LRESULT HeaderNotify(ListViewState& st, NMHDR* hdr) {
    // The parent hears the header too (hwndFrom stays the header), and may
    // refuse what the header asks about.
    HWND parent = GetParent(st.hwnd);
    LRESULT answer = parent ? SendMessageA(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr)) : 0;
    auto* nm = reinterpret_cast<NMHEADERA*>(hdr);
    switch (hdr->code) {
    case HDN_ITEMCHANGEDA:
        UpdateScrollBars(st);
        InvalidateRect(st.hwnd, nullptr, TRUE);
        break;
    case HDN_ITEMCLICKA: {
        NMLISTVIEW click{};
        click.iItem = -1;
        click.iSubItem = nm->iItem;
        SendNotify(st.hwnd, LVN_COLUMNCLICK, &click.hdr);
        break;
    }
    case HDN_DIVIDERDBLCLICKA:
        if (!answer && nm->iItem >= 0 && nm->iItem < ColumnCount(st)) SetColumnWidth(st, nm->iItem, LVSCW_AUTOSIZE);
        break;
    default: break;
    }
    return answer;
}

}  // namespace platform::comctl::listview
