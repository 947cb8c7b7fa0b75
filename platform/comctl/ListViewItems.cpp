// The list view's items: inserting, deleting, reading and changing them
// (LVM_INSERTITEM ... LVM_SORTITEMSEX), their state with the
// LVN_ITEMCHANGING/LVN_ITEMCHANGED conversation, callbacks through
// LVN_GETDISPINFO, and virtual (LVS_OWNERDATA) lists.
#include "ListViewState.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace platform::comctl::listview {

namespace {

// Holds the items and answers the item messages, which arrive at ItemMessage. Ordinary lists keep
// full records in st.items, while virtual lists keep a count and, in ownerStates, the four state
// bits named here; other data is asked of the parent through AskDispInfo. State changes go mostly
// through ChangeState to ChangeOne, which lets the parent refuse and then tells it. A notification
// can re-enter and change the list, so indexes are checked again and references fetched anew after
// many of them. Inserting, deleting and sorting also carry st.mark along and finish with
// AfterItemsChanged.
constexpr UINT kOwnedStates = LVIS_SELECTED | LVIS_FOCUSED | LVIS_CUT | LVIS_DROPHILITED;

// The index must already be valid, as nothing is checked here. The reference does not survive a
// change in the number of items, so fetch it again after a notification instead of keeping it.
UINT& StateRef(ListViewState& st, int index) {
    return IsOwnerData(st) ? st.ownerStates[static_cast<size_t>(index)] : st.items[static_cast<size_t>(index)].state;
}

// Asks the parent for what `mask` names of item `index`, sub-item `sub`.
// The parent writes into `out`; text lands in `buffer` or wherever the
// parent points pszText.
void AskDispInfo(ListViewState& st, int index, int sub, UINT mask, LVITEMA& out, char* buffer, int size) {
    NMLVDISPINFOA nm{};
    nm.item.mask = mask;
    nm.item.iItem = index;
    nm.item.iSubItem = sub;
    nm.item.pszText = buffer;
    nm.item.cchTextMax = size;
    nm.item.stateMask = st.callbackMask;
    nm.item.lParam = ItemParam(st, index);
    // Emptied first, so that a parent that does not answer leaves an empty text and not stack
    // contents.
    if (buffer && size > 0) buffer[0] = 0;
    SendNotify(st.hwnd, LVN_GETDISPINFOA, &nm.hdr);
    // out.pszText may now point at the caller's buffer or at memory of the parent's, so callers
    // copy the text before they send anything else.
    out = nm.item;
    // The last byte is forced to 0 in case the parent filled the buffer to the brim without a
    // terminator.
    if (buffer && size > 0) buffer[size - 1] = 0;
    // LVIF_DI_SETITEM: the control keeps what the parent gave.
    if ((nm.item.mask & LVIF_DI_SETITEM) && !IsOwnerData(st) && Valid(st, index)) {
        Item& item = st.items[static_cast<size_t>(index)];
        // Storing the text also ends the callback for this sub-item, so later reads are served
        // from the list without asking. A text pointer that is null or still the callback marker
        // is not stored.
        if ((mask & LVIF_TEXT) && sub < static_cast<int>(item.subs.size()) && out.pszText &&
            out.pszText != LPSTR_TEXTCALLBACKA) {
            item.subs[static_cast<size_t>(sub)].text = out.pszText;
            item.subs[static_cast<size_t>(sub)].textCallback = false;
        }
        if ((mask & LVIF_IMAGE) && sub == 0) item.image = out.iImage;
    }
}

// The size counts the terminator: "Report" into 5 bytes gives "Repo". Longer text is cut without
// any sign to the caller.
void CopyText(const std::string& text, char* out, int size) {
    if (!out || size <= 0) return;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

NMLISTVIEW ChangeNote(const ListViewState& st, int index, UINT changed, UINT newState, UINT oldState) {
    NMLISTVIEW nm{};
    nm.iItem = index;
    nm.uChanged = changed;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    // With index -1, which stands for the whole list, there is no item to take data from and
    // lParam is 0.
    nm.lParam = Valid(st, index) ? ItemParam(st, index) : 0;
    return nm;
}

// One item's state bits through LVN_ITEMCHANGING/LVN_ITEMCHANGED.
bool ChangeOne(ListViewState& st, int index, UINT state, UINT mask) {
    if (!Valid(st, index)) return false;
    const UINT old = StateRef(st, index);
    UINT usable = mask;
    // A virtual list has no room for other bits, such as the state image; they are dropped from
    // the mask and the rest still applies.
    if (IsOwnerData(st)) usable &= kOwnedStates;
    // Only bits under the mask move: old 3 (focused and selected) with state 0 and mask 2 gives 1,
    // so the focus stays.
    const UINT next = (old & ~usable) | (state & usable);
    // A change that changes nothing succeeds without a word to the parent, so repeated selection
    // of the same item sends no notifications.
    if (next == old) return true;
    NMLISTVIEW changing = ChangeNote(st, index, LVIF_STATE, next, old);
    if (SendNotify(st.hwnd, LVN_ITEMCHANGING, &changing.hdr)) return false;
    // The parent may have deleted items while answering, so the index is checked again before the
    // write.
    if (!Valid(st, index)) return false;
    StateRef(st, index) = next;
    if ((old ^ next) & LVIS_FOCUSED) {
        // The first item to get the focus becomes the mark if there is none, which gives a later
        // Shift+click a start. An existing mark is left alone.
        if (next & LVIS_FOCUSED) st.mark = st.mark < 0 ? index : st.mark;
    }
    InvalidateItem(st, index);
    NMLISTVIEW changed = ChangeNote(st, index, LVIF_STATE, next, old);
    SendNotify(st.hwnd, LVN_ITEMCHANGED, &changed.hdr);
    return true;
}

bool IsSortedList(const ListViewState& st) {
    return (ListStyle(st.hwnd) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !IsOwnerData(st);
}

// A binary search, so it relies on the labels already being in order. With a, b, b, d and a new b,
// mid 2 compares equal and lo becomes 3, then d at 3 is greater, and the answer is 3, after both
// equal labels.
int SortedPosition(const ListViewState& st, const std::string& text) {
    const bool descending = (ListStyle(st.hwnd) & LVS_SORTDESCENDING) != 0;
    // After the items that compare equal, so that equal labels keep the
    // order they were inserted in.
    int lo = 0, hi = static_cast<int>(st.items.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int c = lstrcmpiA(st.items[static_cast<size_t>(mid)].subs[0].text.c_str(), text.c_str());
        const bool before = descending ? c >= 0 : c <= 0;
        if (before) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

// With the mark at 4, an insert at 4 moves it to 5, so it stays with its item. A mark of -1 is
// below any position and does not move.
void Renumber(int& index, int at, int by) {
    if (index >= at) index += by;
}

LRESULT InsertItem(ListViewState& st, const LVITEMA* in) {
    // Only whole items can be inserted; sub-items are set afterwards through SetItem. A virtual
    // list grows through SetItemCount instead.
    if (!in || IsOwnerData(st) || in->iSubItem != 0 || in->iItem < 0) return -1;
    Item item;
    if (in->mask & LVIF_TEXT) {
        // The callback marker is a special pointer value, not readable text, so it has to be
        // recognised before the text is copied.
        item.subs[0].textCallback = in->pszText == LPSTR_TEXTCALLBACKA;
        if (in->pszText && !item.subs[0].textCallback) item.subs[0].text = in->pszText;
    }
    if (in->mask & LVIF_IMAGE) item.image = in->iImage;
    if (in->mask & LVIF_PARAM) item.lParam = in->lParam;
    if (in->mask & LVIF_INDENT) item.indent = in->iIndent;
    if (in->mask & LVIF_STATE) item.state = in->state & in->stateMask;
    // New items start unchecked, unless the caller chose a state image itself.
    if ((st.exStyle & LVS_EX_CHECKBOXES) && !(item.state & LVIS_STATEIMAGEMASK)) item.state |= INDEXTOSTATEIMAGEMASK(1);
    // At least one entry even with no columns, since subs[0] holds the label and is read without a
    // check elsewhere.
    item.subs.resize(static_cast<size_t>(std::max(1, ColumnCount(st))));
    // Positions past the end append: asking for 1000 in a list of 3 gives 3.
    int index = std::min(in->iItem, Count(st));
    // Sorted lists place items by label; callback labels cannot be sorted
    // and go where they were asked to.
    if (IsSortedList(st) && !item.subs[0].textCallback) index = SortedPosition(st, item.subs[0].text);
    // Focus and selection are held back until the item is in place and the old holders have been
    // cleared, so that the loops below cannot wipe them from the new item. They are written
    // directly, and the parent is not asked through LVN_ITEMCHANGING.
    const UINT initial = item.state;
    item.state &= ~(LVIS_FOCUSED | LVIS_SELECTED);
    st.items.insert(st.items.begin() + index, std::move(item));
    Renumber(st.mark, index, 1);
    // A new focused item takes the focus; a new selected item in a
    // single-selection list takes the selection.
    if (initial & LVIS_FOCUSED)
        for (size_t i = 0; i < st.items.size(); ++i) st.items[i].state &= ~LVIS_FOCUSED;
    if ((initial & LVIS_SELECTED) && (ListStyle(st.hwnd) & LVS_SINGLESEL))
        for (size_t i = 0; i < st.items.size(); ++i) st.items[i].state &= ~LVIS_SELECTED;
    st.items[static_cast<size_t>(index)].state |= initial & (LVIS_FOCUSED | LVIS_SELECTED);
    // Comes before LVN_INSERTITEM, so that a parent calling back from its handler meets a list
    // already brought up to date.
    AfterItemsChanged(st);
    NMLISTVIEW nm = ChangeNote(st, index, 0, 0, 0);
    SendNotify(st.hwnd, LVN_INSERTITEM, &nm.hdr);
    return index;
}

LRESULT DeleteItem(ListViewState& st, int index) {
    if (!Valid(st, index)) return FALSE;
    if (IsOwnerData(st)) {
        // A virtual list loses its last item; the parent holds the data.
        NMLISTVIEW nm = ChangeNote(st, index, 0, 0, 0);
        SendNotify(st.hwnd, LVN_DELETEITEM, &nm.hdr);
        st.ownerStates.erase(st.ownerStates.begin() + index);
        --st.ownerCount;
    } else {
        NMLISTVIEW nm = ChangeNote(st, index, 0, 0, 0);
        // Sent while the item is still there, so the parent can read its data and free what lParam
        // refers to. The index is checked again afterwards because the handler may have changed
        // the list.
        SendNotify(st.hwnd, LVN_DELETEITEM, &nm.hdr);
        if (!Valid(st, index)) return FALSE;
        st.items.erase(st.items.begin() + index);
    }
    // The mark follows its item: with mark 7, deleting 3 makes it 6. Deleting the marked item
    // itself leaves no mark.
    if (st.mark == index) st.mark = -1;
    else if (st.mark > index) --st.mark;
    AfterItemsChanged(st);
    return TRUE;
}

LRESULT GetItem(ListViewState& st, LVITEMA* out) {
    if (!out || !Valid(st, out->iItem) || out->iSubItem < 0) return FALSE;
    const int index = out->iItem, sub = out->iSubItem;
    if (IsOwnerData(st)) {
        // Everything but the kept states comes from the parent.
        UINT ask = out->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
        // The parent is asked for states only when the caller wants bits the list does not keep;
        // focus and selection alone cost no notification.
        if ((out->mask & LVIF_STATE) && (out->stateMask & ~kOwnedStates)) ask |= LVIF_STATE;
        if (ask) {
            LVITEMA answer{};
            // At least one byte, because AskDispInfo writes a terminator at size - 1 and the
            // caller may have given no room at all.
            std::vector<char> buffer(static_cast<size_t>(std::max(1, out->cchTextMax)));
            AskDispInfo(st, index, sub, ask, answer, buffer.data(), static_cast<int>(buffer.size()));
            if ((ask & LVIF_TEXT) && out->pszText && out->cchTextMax > 0)
                CopyText(answer.pszText && answer.pszText != LPSTR_TEXTCALLBACKA ? answer.pszText : "", out->pszText,
                         out->cchTextMax);
            if (ask & LVIF_IMAGE) out->iImage = answer.iImage;
            if (ask & LVIF_PARAM) out->lParam = answer.lParam;
            if (ask & LVIF_INDENT) out->iIndent = answer.iIndent;
            if (ask & LVIF_STATE) out->state = answer.state & ~kOwnedStates;
        } else if (out->mask & LVIF_STATE) {
            // Clears what the caller left in the field, since the merge below builds on it.
            out->state = 0;
        }
        // Joins the parent's bits with the kept ones: an answer of 0x2000 and a kept 0x0002 under
        // mask 0xF002 give 0x2002. Kept bits win, as the parent's version of them was masked out.
        if (out->mask & LVIF_STATE)
            out->state = (out->state & ~kOwnedStates & out->stateMask) |
                         (st.ownerStates[static_cast<size_t>(index)] & out->stateMask);
        return TRUE;
    }
    Item& item = st.items[static_cast<size_t>(index)];
    if (sub > 0 && sub >= std::max(1, ColumnCount(st))) return FALSE;
    // Items inserted before a column was added have fewer entries than there are columns; the
    // missing ones are created when first touched.
    if (item.subs.size() <= static_cast<size_t>(sub)) item.subs.resize(static_cast<size_t>(sub) + 1);
    if (out->mask & LVIF_TEXT) CopyText(ItemText(st, index, sub), out->pszText, out->cchTextMax);
    if (sub > 0) {
        // Goes through the index again instead of using item, because ItemText may have run the
        // parent's handler and the item storage may have moved.
        if (out->mask & LVIF_IMAGE) out->iImage = st.items[static_cast<size_t>(index)].subs[static_cast<size_t>(sub)].image;
        return TRUE;
    }
    if (out->mask & LVIF_IMAGE) out->iImage = ItemImage(st, index);
    if (out->mask & LVIF_PARAM) out->lParam = st.items[static_cast<size_t>(index)].lParam;
    if (out->mask & LVIF_INDENT) out->iIndent = ItemIndent(st, index);
    if (out->mask & LVIF_STATE) out->state = StateBits(st, index, out->stateMask);
    return TRUE;
}

LRESULT SetItem(ListViewState& st, const LVITEMA* in) {
    if (!in || !Valid(st, in->iItem) || in->iSubItem < 0) return FALSE;
    const int index = in->iItem, sub = in->iSubItem;
    if (IsOwnerData(st)) {
        // A virtual list keeps only its states; the rest belongs to the parent.
        if (in->mask & LVIF_STATE) return ChangeState(st, index, in->state, in->stateMask) ? TRUE : FALSE;
        return FALSE;
    }
    if (sub > 0) {
        // The column has to exist, even though the item's own entries grow on demand. Unlike the
        // label, a sub-item changes without LVN_ITEMCHANGING or LVN_ITEMCHANGED.
        if (sub >= ColumnCount(st)) return FALSE;
        Item& item = st.items[static_cast<size_t>(index)];
        if (item.subs.size() <= static_cast<size_t>(sub)) item.subs.resize(static_cast<size_t>(sub) + 1);
        SubItem& s = item.subs[static_cast<size_t>(sub)];
        if (in->mask & LVIF_TEXT) {
            s.textCallback = in->pszText == LPSTR_TEXTCALLBACKA;
            s.text = (in->pszText && !s.textCallback) ? in->pszText : "";
        }
        if (in->mask & LVIF_IMAGE) s.image = in->iImage;
        InvalidateItem(st, index);
        return TRUE;
    }
    // The label, image and data are told through LVN_ITEMCHANGING and
    // LVN_ITEMCHANGED with the fields that change.
    const UINT fields = in->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
    if (fields) {
        const UINT state = st.items[static_cast<size_t>(index)].state;
        // Old and new state are equal because no state changes here. The indent is left out of the
        // reported fields, and a call that sets only the indent sends neither notification.
        NMLISTVIEW changing = ChangeNote(st, index, fields & ~LVIF_INDENT, state, state);
        // A refusal ends the whole call, so a state given along with the text is not applied
        // either.
        if ((fields & ~LVIF_INDENT) && SendNotify(st.hwnd, LVN_ITEMCHANGING, &changing.hdr)) return FALSE;
        if (!Valid(st, index)) return FALSE;
        Item& item = st.items[static_cast<size_t>(index)];
        if (in->mask & LVIF_TEXT) {
            item.subs[0].textCallback = in->pszText == LPSTR_TEXTCALLBACKA;
            item.subs[0].text = (in->pszText && !item.subs[0].textCallback) ? in->pszText : "";
        }
        if (in->mask & LVIF_IMAGE) item.image = in->iImage;
        if (in->mask & LVIF_PARAM) item.lParam = in->lParam;
        if (in->mask & LVIF_INDENT) item.indent = in->iIndent;
        InvalidateItem(st, index);
        NMLISTVIEW changed = ChangeNote(st, index, fields & ~LVIF_INDENT, state, state);
        if (fields & ~LVIF_INDENT) SendNotify(st.hwnd, LVN_ITEMCHANGED, &changed.hdr);
    }
    // States come last and hold their own conversation with the parent. If that is refused the
    // answer is FALSE although the label or image has already changed.
    if (in->mask & LVIF_STATE) return ChangeState(st, index, in->state, in->stateMask) ? TRUE : FALSE;
    return TRUE;
}

bool Matches(ListViewState& st, int index, const LVFINDINFOA& f) {
    // A search by data value takes precedence over any string flags.
    if (f.flags & LVFI_PARAM) return ItemParam(st, index) == f.lParam;
    if (f.flags & (LVFI_STRING | LVFI_PARTIAL)) {
        if (!f.psz) return false;
        const std::string text = ItemText(st, index, 0);
        const size_t n = std::strlen(f.psz);
        if (f.flags & LVFI_PARTIAL) {
            if (text.size() < n) return false;
            // The label is cut to the length of the prefix, as lstrcmpiA compares whole strings:
            // "Report" cut to 2 is "Re", which matches "re" without regard to case. A callback
            // label is asked of the parent for each item tried.
            return lstrcmpiA(text.substr(0, n).c_str(), f.psz) == 0;
        }
        return lstrcmpiA(text.c_str(), f.psz) == 0;
    }
    return false;
}

LRESULT FindItem(ListViewState& st, int start, const LVFINDINFOA* f) {
    if (!f) return -1;
    if (IsOwnerData(st)) {
        NMLVFINDITEMA nm{};
        // start is the item before the first one to look at, with -1 for the beginning, while
        // iStart names the first one itself.
        nm.iStart = start + 1;
        nm.lvfi = *f;
        // The parent answers the index it found, or -1.
        return static_cast<int>(SendNotify(st.hwnd, LVN_ODFINDITEMA, &nm.hdr));
    }
    const int count = Count(st);
    if (f->flags & LVFI_NEARESTXY) {
        const View view = ViewOf(st.hwnd);
        if (view != View::Icon && view != View::SmallIcon) return -1;
        int best = -1;
        long long bestDistance = 0;
        for (int i = 0; i < count; ++i) {
            const POINT p = ItemPosition(st, i);
            // The scroll origin is taken off so that items are measured in the same client
            // coordinates as the caller's point.
            const POINT c{p.x - st.origin.x, p.y - st.origin.y};
            const long long dx = c.x - f->pt.x, dy = c.y - f->pt.y;
            // Skips items on the wrong side of the point; one exactly level with it stays in. Any
            // other direction value accepts every side.
            switch (f->vkDirection) {
            case VK_UP: if (dy > 0) continue; break;
            case VK_DOWN: if (dy < 0) continue; break;
            case VK_LEFT: if (dx > 0) continue; break;
            case VK_RIGHT: if (dx < 0) continue; break;
            default: break;
            }
            const long long d = dx * dx + dy * dy;
            // Squared distances order the items just as real ones do and need no root. On a tie
            // the lower index stays.
            if (best < 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        return best;
    }
    for (int i = std::max(0, start + 1); i < count; ++i)
        if (Matches(st, i, *f)) return i;
    // Wraps round to the start item itself, which is thus tried last: with 10 items and start 6
    // the order is 7, 8, 9, then 0 to 6. With start -1 nothing is left to wrap to.
    if (f->flags & LVFI_WRAP)
        for (int i = 0; i <= std::min(start, count - 1); ++i)
            if (Matches(st, i, *f)) return i;
    return -1;
}

bool HasStates(const ListViewState& st, int index, UINT flags) {
    UINT want = 0;
    if (flags & LVNI_FOCUSED) want |= LVIS_FOCUSED;
    if (flags & LVNI_SELECTED) want |= LVIS_SELECTED;
    if (flags & LVNI_CUT) want |= LVIS_CUT;
    if (flags & LVNI_DROPHILITED) want |= LVIS_DROPHILITED;
    // Every state named must be set. With none named, want is 0 and any item passes.
    return (StateBits(st, index, want) & want) == want;
}

// The nearest item from `start` in a direction, among those with the
// states asked for: the one whose box lies that way and overlaps in the
// other direction, nearest first.
int NextInDirection(ListViewState& st, int start, UINT flags) {
    ItemBoxes from{};
    if (!ItemGeometry(st, start, from)) return -1;
    const View view = ViewOf(st.hwnd);
    // Report and list views go by index, as their layouts do.
    if (view == View::Report) {
        if (flags & LVNI_ABOVE) {
            for (int i = start - 1; i >= 0; --i)
                if (HasStates(st, i, flags)) return i;
        } else if (flags & LVNI_BELOW) {
            for (int i = start + 1; i < Count(st); ++i)
                if (HasStates(st, i, flags)) return i;
        }
        return -1;
    }
    if (view == View::List) {
        const int rows = RowsPerColumn(st);
        int step = 0;
        if (flags & LVNI_ABOVE) step = -1;
        else if (flags & LVNI_BELOW) step = 1;
        else if (flags & LVNI_TOLEFT) step = -rows;
        else if (flags & LVNI_TORIGHT) step = rows;
        // With 10 rows, going right from 12 tries 22, then 32, passing over items without the
        // wanted states. The test for step 0 keeps the loop from standing still when no direction
        // or no rows are given.
        for (int i = start + step; step != 0 && i >= 0 && i < Count(st); i += step) {
            if (std::abs(step) == 1 && i / rows != start / rows) break;  // stays in its column
            if (HasStates(st, i, flags)) return i;
        }
        return -1;
    }
    const RECT a = from.bounds;
    int best = -1;
    int bestMain = 0, bestCross = 0;
    for (int i = 0; i < Count(st); ++i) {
        if (i == start || !HasStates(st, i, flags)) continue;
        ItemBoxes to{};
        ItemGeometry(st, i, to);
        const RECT b = to.bounds;
        int main = 0, cross = 0;
        if (flags & (LVNI_ABOVE | LVNI_BELOW)) {
            // Boxes that merely touch at an edge do not overlap and are left out, which keeps the
            // search within the same column of the grid.
            if (b.right <= a.left || b.left >= a.right) continue;
            main = (flags & LVNI_ABOVE) ? a.top - b.top : b.top - a.top;
            cross = std::abs(b.left - a.left);
        } else {
            if (b.bottom <= a.top || b.top >= a.bottom) continue;
            main = (flags & LVNI_TOLEFT) ? a.left - b.left : b.left - a.left;
            cross = std::abs(b.top - a.top);
        }
        // Drops items level with the start or on its other side.
        if (main <= 0) continue;
        // Distance along the direction decides first, then the sideways offset. Below a top of
        // 100, a box at 180 beats one at 260; of two at 180, the one 10 pixels off beats the one
        // 60 off.
        if (best < 0 || main < bestMain || (main == bestMain && cross < bestCross)) {
            best = i;
            bestMain = main;
            bestCross = cross;
        }
    }
    return best;
}

LRESULT NextItem(ListViewState& st, int start, UINT flags) {
    const int count = Count(st);
    if (flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT)) {
        if (!Valid(st, start)) return -1;
        return NextInDirection(st, start, flags);
    }
    // The search begins after start, so -1 includes item 0, and passing back the last answer walks
    // through the matches.
    for (int i = std::max(0, start + 1); i < count; ++i)
        if (HasStates(st, i, flags)) return i;
    return -1;
}

LRESULT SortItems(ListViewState& st, LPARAM sortParam, PFNLVCOMPARE compare, bool byIndex) {
    if (!compare || IsOwnerData(st)) return FALSE;
    const size_t n = st.items.size();
    // Sorts a list of old positions, not the items, so order[i] ends up as the old index of the
    // item that belongs at i.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    // The items stay where they are while the callback runs, so the indexes
    // LVM_SORTITEMSEX hands it are the items' present positions.
    std::vector<LPARAM> params(n);
    // Copied beforehand, so the comparisons do not read st.items while the callback has a chance
    // to change it.
    for (size_t i = 0; i < n; ++i) params[i] = st.items[i].lParam;
    // A merge sort of our own: it stays in bounds and stable whatever the
    // callback answers, even when its answers contradict each other.
    auto before = [&](size_t a, size_t b) {
        const LPARAM x = byIndex ? static_cast<LPARAM>(a) : params[a];
        const LPARAM y = byIndex ? static_cast<LPARAM>(b) : params[b];
        // The arguments are swapped on purpose: the right-hand item goes first only when it is
        // strictly smaller, and on a tie the left one is taken, which keeps equal items in their
        // old order.
        return compare(y, x, sortParam) < 0;  // b strictly first
    };
    std::vector<size_t> scratch(n);
    // Runs of 1, 2, 4 and so on are merged in pairs. With 5 items the last pass has width 4 and
    // merges 0 to 3 with 4 alone; the min calls cut the short run at n.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) scratch[k++] = before(order[i], order[j]) ? order[j++] : order[i++];
            while (i < mid) scratch[k++] = order[i++];
            while (j < hi) scratch[k++] = order[j++];
        }
        // After each pass order holds the merged result and scratch the old one, ready to be
        // overwritten.
        order.swap(scratch);
    }
    if (st.items.size() != n) return FALSE;  // the callback changed the list
    std::vector<Item> sorted;
    sorted.reserve(n);
    int mark = -1;
    for (size_t i = 0; i < n; ++i) {
        // The mark stays with its item: with mark 2 and order[0] equal to 2, it becomes 0. States
        // need no such care, as they move inside the items.
        if (static_cast<int>(order[i]) == st.mark) mark = static_cast<int>(i);
        sorted.push_back(std::move(st.items[order[i]]));
    }
    st.items = std::move(sorted);
    st.mark = mark;
    for (Item& item : st.items) item.placed = false;
    AfterItemsChanged(st);
    return TRUE;
}

LRESULT SetItemCount(ListViewState& st, int count, LPARAM flags) {
    if (count < 0) return FALSE;
    if (!IsOwnerData(st)) {
        st.items.reserve(static_cast<size_t>(count));  // a hint for ordinary lists
        return TRUE;
    }
    st.ownerCount = count;
    // Added items start with no states, and items beyond a smaller count lose theirs. The vector
    // must stay as long as ownerCount, since valid indexes are used on it directly.
    st.ownerStates.resize(static_cast<size_t>(count), 0);
    if (st.mark >= count) st.mark = -1;
    if (!(flags & LVSICF_NOSCROLL)) {
        // Keeps the first shown row inside the list: with top 40 and a new count of 5, it becomes
        // 4.
        st.top = std::min(st.top, std::max(0, count - 1));
    }
    AfterItemsChanged(st);
    return TRUE;
}

}  // namespace

UINT StateBits(const ListViewState& st, int index, UINT mask) {
    if (!Valid(st, index)) return 0;
    const UINT own = IsOwnerData(st) ? st.ownerStates[static_cast<size_t>(index)]
                                     : st.items[static_cast<size_t>(index)].state;
    UINT state = own & mask;
    // States in the callback mask belong to the parent.
    const UINT asked = mask & (IsOwnerData(st) ? ~kOwnedStates : st.callbackMask);
    if (asked) {
        LVITEMA answer{};
        auto& self = const_cast<ListViewState&>(st);
        AskDispInfo(self, index, 0, LVIF_STATE, answer, nullptr, 0);
        // The parent's bits replace the stored ones: stored 0x1002 with 0xF000 asked and 0x2000
        // answered gives 0x2002.
        state = (state & ~asked) | (answer.state & asked);
    }
    return state;
}

bool ChangeState(ListViewState& st, int index, UINT state, UINT mask) {
    const DWORD style = ListStyle(st.hwnd);
    if (index == -1) {
        // Every item.  A virtual list tells one change for all, with item -1.
        if (IsOwnerData(st)) {
            // Clearing the focus of every item works; giving it to all does not.
            const UINT usable = mask & kOwnedStates & ((state & LVIS_FOCUSED) ? ~static_cast<UINT>(LVIS_FOCUSED) : ~0U);
            // If only the focus was to be given, nothing is left to change, and the call succeeds
            // without a notification.
            if (!usable) return true;
            NMLISTVIEW changing = ChangeNote(st, -1, LVIF_STATE, state & usable, 0);
            if (SendNotify(st.hwnd, LVN_ITEMCHANGING, &changing.hdr)) return false;
            for (UINT& s : st.ownerStates) s = (s & ~usable) | (state & usable);
            InvalidateRect(st.hwnd, nullptr, TRUE);
            NMLISTVIEW changed = ChangeNote(st, -1, LVIF_STATE, state & usable, 0);
            SendNotify(st.hwnd, LVN_ITEMCHANGED, &changed.hdr);
            return true;
        }
        // One item only can have the focus: it can be taken from all, not given.
        UINT allMask = (state & LVIS_FOCUSED) ? (mask & ~static_cast<UINT>(LVIS_FOCUSED)) : mask;
        // Selecting every item makes no sense in a single-selection list, so that bit is dropped;
        // clearing the selection still works.
        if ((style & LVS_SINGLESEL) && (state & LVIS_SELECTED)) allMask &= ~LVIS_SELECTED;
        bool ok = true;
        // The &= does not stop at a refusal: the remaining items are still changed and the answer
        // tells whether all went through.
        for (int i = 0; i < Count(st); ++i) ok &= ChangeOne(st, i, state, allMask);
        return ok;
    }
    if (!Valid(st, index)) return false;
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) {
        // The old holder gives up the focus before the new one gets it, so the parent hears of the
        // loss first and two items do not hold it at once.
        const int old = FocusedItem(st);
        if (old >= 0 && old != index) ChangeOne(st, old, 0, LVIS_FOCUSED);
    }
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (style & LVS_SINGLESEL)) {
        // Clears the other selected items before this one is selected, reading the kept bits so
        // that the parent is not asked for each item.
        for (int i = 0; i < Count(st); ++i)
            if (i != index && (StateRef(st, i) & LVIS_SELECTED)) ChangeOne(st, i, 0, LVIS_SELECTED);
    }
    return ChangeOne(st, index, state, mask);
}

void SelectOnly(ListViewState& st, int first, int last) {
    if (first > last) std::swap(first, last);
    if (ListStyle(st.hwnd) & LVS_SINGLESEL) first = last;
    if (IsOwnerData(st) && first >= 0 && last > first) {
        // A virtual list tells a range at once: the selection cleared (item
        // -1), then LVN_ODSTATECHANGED for the range selected.
        ChangeState(st, -1, 0, LVIS_SELECTED);
        // Counted again, because the notifications for clearing the selection may have led the
        // parent to shrink the list.
        last = std::min(last, Count(st) - 1);
        for (int i = first; i <= last; ++i) st.ownerStates[static_cast<size_t>(i)] |= LVIS_SELECTED;
        InvalidateRect(st.hwnd, nullptr, TRUE);
        NMLVODSTATECHANGE nm{};
        nm.iFrom = first;
        nm.iTo = last;
        nm.uNewState = LVIS_SELECTED;
        nm.uOldState = 0;
        SendNotify(st.hwnd, LVN_ODSTATECHANGED, &nm.hdr);
        return;
    }
    for (int i = 0; i < Count(st); ++i) {
        // With first at -1 no item is inside, which is how SelectOnly(st, -1, -1) clears the
        // selection.
        const bool inside = first >= 0 && i >= first && i <= last;
        // Only items whose selection differs are touched: moving from item 2 to item 5 sends
        // notifications for those two alone.
        if (((StateRef(st, i) & LVIS_SELECTED) != 0) != inside) ChangeOne(st, i, inside ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
}

// Index -1 changes nothing here, since ChangeState does not give the focus to every item.
void SetFocusItem(ListViewState& st, int index) { ChangeState(st, index, LVIS_FOCUSED, LVIS_FOCUSED); }

// Reads the kept bits directly, so it sends no notification, though it walks the list from the
// start. -1 means no item has the focus.
int FocusedItem(const ListViewState& st) {
    for (int i = 0; i < Count(st); ++i)
        if ((IsOwnerData(st) ? st.ownerStates[static_cast<size_t>(i)] : st.items[static_cast<size_t>(i)].state) &
            LVIS_FOCUSED)
            return i;
    return -1;
}

std::string ItemText(ListViewState& st, int index, int sub) {
    if (!Valid(st, index) || sub < 0) return {};
    bool callback = IsOwnerData(st);
    if (!callback) {
        const Item& item = st.items[static_cast<size_t>(index)];
        // A sub-item that was never set has no entry yet and reads as empty.
        if (static_cast<size_t>(sub) >= item.subs.size()) return {};
        if (!item.subs[static_cast<size_t>(sub)].textCallback) return item.subs[static_cast<size_t>(sub)].text;
        callback = true;
    }
    char buffer[260];
    LVITEMA answer{};
    AskDispInfo(st, index, sub, LVIF_TEXT, answer, buffer, sizeof(buffer));
    if (!answer.pszText || answer.pszText == LPSTR_TEXTCALLBACKA) return {};
    // The copy is made before the local buffer goes away. Text written into that buffer is limited
    // to 259 characters, while a text the parent points to is taken whole.
    return std::string(answer.pszText);
}

int ItemImage(ListViewState& st, int index) {
    if (!Valid(st, index)) return -1;
    if (!IsOwnerData(st) && st.items[static_cast<size_t>(index)].image != I_IMAGECALLBACK)
        return st.items[static_cast<size_t>(index)].image;
    LVITEMA answer{};
    answer.iImage = 0;
    AskDispInfo(st, index, 0, LVIF_IMAGE, answer, nullptr, 0);
    // If the parent does not answer, this is 0, because AskDispInfo starts from a cleared
    // structure.
    return answer.iImage;
}

int ItemIndent(ListViewState& st, int index) {
    if (!Valid(st, index)) return 0;
    if (!IsOwnerData(st)) return st.items[static_cast<size_t>(index)].indent;
    return 0;
}

// Never asks the parent, as AskDispInfo itself calls it while preparing a question. Virtual items
// have no stored value and give 0.
LPARAM ItemParam(const ListViewState& st, int index) {
    if (IsOwnerData(st) || !Valid(st, index)) return 0;
    return st.items[static_cast<size_t>(index)].lParam;
}

int FindByPrefix(ListViewState& st, const std::string& prefix, int start) {
    const int count = Count(st);
    if (count == 0 || prefix.empty()) return -1;
    LVFINDINFOA f{};
    f.flags = LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP;
    f.psz = prefix.c_str();
    // FindItem adds 1 to its start, so 1 is taken off here and the parent is asked to begin at
    // start itself.
    if (IsOwnerData(st)) return static_cast<int>(FindItem(st, start - 1, &f));
    for (int k = 0; k < count; ++k) {
        // Visits each item once, beginning at start: with 10 items and start 10, just after the
        // last, it begins at 0. The item before start comes last, so a label that is the only
        // match is found again.
        const int i = (std::max(start, 0) + k) % count;
        if (Matches(st, i, f)) return i;
    }
    return -1;
}

void DeleteAll(ListViewState& st) {
    // Clearing an empty list sends nothing to the parent.
    if (Count(st) == 0) return;
    NMLISTVIEW all = ChangeNote(st, -1, 0, 0, 0);
    // Answering TRUE to LVN_DELETEALLITEMS spares the parent one
    // LVN_DELETEITEM per item.
    const bool quiet = SendNotify(st.hwnd, LVN_DELETEALLITEMS, &all.hdr) != 0 || IsOwnerData(st);
    if (IsOwnerData(st)) {
        st.ownerCount = 0;
        st.ownerStates.clear();
    } else {
        // Items go one by one from the front, so each LVN_DELETEITEM names item 0 while its data
        // can still be read. The handler may empty the list itself, hence the test after it.
        while (!st.items.empty()) {
            if (!quiet) {
                NMLISTVIEW nm = ChangeNote(st, 0, 0, 0, 0);
                SendNotify(st.hwnd, LVN_DELETEITEM, &nm.hdr);
                if (st.items.empty()) break;
            }
            st.items.erase(st.items.begin());
        }
    }
    // The mark and the scroll positions refer to items that are gone, so they are reset before
    // AfterItemsChanged runs.
    st.mark = -1;
    st.top = 0;
    st.firstColumn = 0;
    st.origin = POINT{0, 0};
    AfterItemsChanged(st);
}

void ApplyCheckBoxes(ListViewState& st, bool on) {
    // State images of a virtual list come from the parent, so there is nothing to set here.
    if (IsOwnerData(st)) return;
    for (Item& item : st.items) {
        // A state image the item already has is kept when check boxes are turned on. Turning them
        // off removes the image whatever it was, and neither change is told to the parent.
        if (on && !(item.state & LVIS_STATEIMAGEMASK)) item.state |= INDEXTOSTATEIMAGEMASK(1);
        if (!on) item.state &= ~LVIS_STATEIMAGEMASK;
    }
    InvalidateRect(st.hwnd, nullptr, TRUE);
}

LRESULT ItemMessage(ListViewState& st, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    // Passing through INT_PTR keeps the sign, so -1 in wParam stays -1: every item for
    // LVM_SETITEMSTATE, the beginning for searches.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (msg) {
    case LVM_GETITEMCOUNT: return Count(st);
    case LVM_INSERTITEMA: return InsertItem(st, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_DELETEITEM: return DeleteItem(st, index);
    case LVM_DELETEALLITEMS: DeleteAll(st); return TRUE;
    case LVM_GETITEMA: return GetItem(st, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMA: return SetItem(st, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMTEXTA: {
        auto* out = reinterpret_cast<LVITEMA*>(lParam);
        if (!out || !Valid(st, index) || !out->pszText || out->cchTextMax <= 0) return 0;
        const std::string text = ItemText(st, index, out->iSubItem);
        CopyText(text, out->pszText, out->cchTextMax);
        // The length of what was copied, without the terminator, so for a text that was cut it is
        // shorter than the label.
        return static_cast<LRESULT>(std::strlen(out->pszText));
    }
    case LVM_SETITEMTEXTA: {
        const auto* in = reinterpret_cast<const LVITEMA*>(lParam);
        if (!in) return FALSE;
        // Works on a copy, because the item index comes from wParam and the caller's structure
        // must stay as it is. Setting the mask to text alone keeps its other fields from being
        // applied.
        LVITEMA item = *in;
        item.mask = LVIF_TEXT;
        item.iItem = index;
        if (IsOwnerData(st)) return FALSE;
        return SetItem(st, &item);
    }
    case LVM_SETITEMSTATE: {
        const auto* in = reinterpret_cast<const LVITEMA*>(lParam);
        if (!in) return FALSE;
        return ChangeState(st, index, in->state, in->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE: return StateBits(st, index, static_cast<UINT>(lParam));
    case LVM_GETCALLBACKMASK: return st.callbackMask;
    case LVM_SETCALLBACKMASK:
        st.callbackMask = static_cast<UINT>(wParam);
        InvalidateRect(st.hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETNEXTITEM: return NextItem(st, index, LOWORD(lParam));
    case LVM_FINDITEMA: return FindItem(st, index, reinterpret_cast<const LVFINDINFOA*>(lParam));
    case LVM_GETSELECTEDCOUNT: {
        int n = 0;
        // Counts the kept bits, so selection that the callback mask leaves to the parent is not
        // asked for.
        for (int i = 0; i < Count(st); ++i)
            if ((IsOwnerData(st) ? st.ownerStates[static_cast<size_t>(i)] : st.items[static_cast<size_t>(i)].state) &
                LVIS_SELECTED)
                ++n;
        return n;
    }
    case LVM_GETSELECTIONMARK: return st.mark;
    case LVM_SETSELECTIONMARK: {
        const int old = st.mark;
        const int mark = static_cast<int>(lParam);
        // An index outside the list removes the mark, and the previous mark is the answer either
        // way.
        st.mark = Valid(st, mark) ? mark : -1;
        return old;
    }
    case LVM_SORTITEMS:
        return SortItems(st, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam), false);
    case LVM_SORTITEMSEX:
        return SortItems(st, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam), true);
    // The new count arrives in wParam and so is in index here; lParam carries the LVSICF flags.
    case LVM_SETITEMCOUNT: return SetItemCount(st, index, lParam);
    // Clearing handled tells the caller that the message is not an item message, so the 0 returned
    // with it is no answer.
    default: handled = false; return 0;
    }
}

}  // namespace platform::comctl::listview
