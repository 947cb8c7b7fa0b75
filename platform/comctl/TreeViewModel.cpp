// The tree view's items: inserting (first, last, sorted or after a
// sibling), deleting with TVN_DELETEITEM, walking the tree for
// TVM_GETNEXTITEM, reading and writing items (TVITEMA / TVITEMEXA) with the
// callbacks answered by TVN_GETDISPINFO, and sorting children.
#include "TreeViewState.h"

#include <algorithm>
#include <cstring>

namespace platform::comctl::treeview {
namespace {

// Deletes all descendants but not the item itself, because the root is a member of TreeState and
// not a heap object. Sends no notification and leaves s.items alone.
void FreeSubtree(Item* item) {
    for (Item* c = item->firstChild; c;) {
        // The sibling link has to be read before its owner is deleted.
        Item* next = c->next;
        FreeSubtree(c);
        delete c;
        c = next;
    }
    item->firstChild = nullptr;
}

Item* LastChild(const Item* parent) {
    Item* c = parent->firstChild;
    while (c && c->next) c = c->next;
    return c;
}

// Takes the item with its whole subtree out of the sibling list. The parent pointer stays set;
// only an item without a previous sibling can be its parent's firstChild.
void Unlink(Item* item) {
    if (item->prev) item->prev->next = item->next;
    else if (item->parent) item->parent->firstChild = item->next;
    if (item->next) item->next->prev = item->prev;
    item->prev = item->next = nullptr;
}

// A null after puts the item first. The item must not be linked anywhere, since its old neighbours
// are not updated.
void LinkAfter(Item* parent, Item* after, Item* item) {
    item->parent = parent;
    item->prev = after;
    if (after) {
        item->next = after->next;
        if (after->next) after->next->prev = item;
        after->next = item;
    } else {
        item->next = parent->firstChild;
        if (parent->firstChild) parent->firstChild->prev = item;
        parent->firstChild = item;
    }
}

// An item counts as within itself.
bool IsWithin(const Item* item, const Item* ancestor) {
    for (const Item* p = item; p; p = p->parent)
        if (p == ancestor) return true;
    return false;
}

// Asks the parent for an item's callback data; `buffer` receives text.
LRESULT AskDispInfo(HWND hwnd, Item* item, UINT mask, NMTVDISPINFOA& di, char* buffer, int size) {
    // The request starts out with the item's present values, so a field the parent leaves alone
    // comes back unchanged. An unanswered TVIF_CHILDREN thus returns I_CHILDRENCALLBACK, which is
    // negative and reads as no children.
    di = NMTVDISPINFOA{};
    di.item.mask = mask;
    di.item.hItem = item;
    di.item.state = item->state;
    di.item.stateMask = 0xFFFF;
    di.item.lParam = item->lParam;
    di.item.iImage = item->image;
    di.item.iSelectedImage = item->selectedImage;
    di.item.cChildren = item->children;
    if (buffer) {
        buffer[0] = '\0';
        di.item.pszText = buffer;
        di.item.cchTextMax = size;
    }
    return SendNotify(hwnd, TVN_GETDISPINFOA, &di.hdr);
}

// Copies only the fields named in the mask; TVIF_INTEGRAL counts only for the extended structure.
void ApplyItem(Item* item, const TVITEMEXA& in, bool extended) {
    if (in.mask & TVIF_TEXT) {
        // LPSTR_TEXTCALLBACKA is a marker and not a string, so it must be recognised before the
        // pointer is read.
        item->textCallback = in.pszText == LPSTR_TEXTCALLBACKA;
        item->text = (!in.pszText || item->textCallback) ? std::string() : std::string(in.pszText);
    }
    if (in.mask & TVIF_IMAGE) item->image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE) item->selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_PARAM) item->lParam = in.lParam;
    // Only bits in stateMask change: state 0x22 with mask 0x02 and new state 0 becomes 0x20.
    if (in.mask & TVIF_STATE) item->state = (item->state & ~in.stateMask) | (in.state & in.stateMask);
    // The callback marker is kept for HasChildren to resolve; other values shrink to 0 or 1, so 5
    // is stored as 1.
    if (in.mask & TVIF_CHILDREN) item->children = in.cChildren == I_CHILDRENCALLBACK ? I_CHILDRENCALLBACK : (in.cChildren > 0 ? 1 : 0);
    if (extended && (in.mask & TVIF_INTEGRAL)) item->integral = in.iIntegral > 0 ? in.iIntegral : 1;
}

// Drops the handle from the set of valid items and clears the state's pointers to it, which would
// otherwise dangle once the item is deleted.
void ForgetItem(TreeState& s, const Item* item) {
    s.items.erase(item);
    if (s.caret == item) s.caret = nullptr;
    if (s.dropHilite == item) s.dropHilite = nullptr;
    if (s.insertMark == item) s.insertMark = nullptr;
    if (s.hot == item) s.hot = nullptr;
    if (s.pressed == item) s.pressed = nullptr;
    if (s.tipItem == item) s.tipItem = nullptr;
}

// Children first, then the item: each hears TVN_DELETEITEM while its handle
// is still valid.
void DeleteSubtree(HWND hwnd, Item* item) {
    // Reads firstChild afresh each time, because the notification sent for one child may alter the
    // list.
    while (Item* c = item->firstChild) {
        Unlink(c);
        DeleteSubtree(hwnd, c);
    }
    // The cached rows may still hold this item. Marking them dirty before the notification makes a
    // handler that queries the tree get rebuilt rows.
    if (TreeState* s = StateOf(hwnd)) s->rowsDirty = true;
    NMTREEVIEWA nm{};
    FillNotifyItem(item, nm.itemOld);
    SendNotify(hwnd, TVN_DELETEITEMA, &nm.hdr);
    // The state is looked up again since the parent may have destroyed the window while handling
    // the notification. The item's memory is freed either way.
    if (TreeState* s = StateOf(hwnd)) ForgetItem(*s, item);
    FreeSubtree(item);
    delete item;
}

}  // namespace

// Frees the items without TVN_DELETEITEM; a caller that wants the notifications must delete the
// items first.
TreeState::~TreeState() { FreeSubtree(&root); }

// Looks the address up without reading through it, so a handle that is no longer valid can be
// passed.
bool IsItem(const TreeState& s, const Item* item) { return item && s.items.count(item) != 0; }

// Null and TVI_ROOT both mean the hidden root, the parent of the top level items. Null comes back
// only for an unknown handle.
Item* ResolveParent(TreeState& s, HTREEITEM handle) {
    if (!handle || handle == TVI_ROOT) return &s.root;
    return IsItem(s, handle) ? handle : nullptr;
}

// A null item gives an all-zero structure. The text is not included, as the mask shows.
void FillNotifyItem(const Item* item, TVITEMA& out) {
    out = TVITEMA{};
    if (!item) return;
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    out.hItem = const_cast<Item*>(item);
    out.state = item->state;
    out.stateMask = 0xFFFF;
    out.lParam = item->lParam;
}

// Returns null if the parent is unknown or the given sibling is not one of its children.
Item* InsertItem(HWND hwnd, TreeState& s, const TVINSERTSTRUCTA& is) {
    Item* parent = ResolveParent(s, is.hParent);
    if (!parent) return nullptr;
    // Owned by the unique_ptr until it is linked, so the early return for a bad sibling frees it.
    auto item = std::make_unique<Item>();
    ApplyItem(item.get(), is.itemex, true);
    Item* after = nullptr;
    const HTREEITEM where = is.hInsertAfter;
    if (where == TVI_FIRST) {
        after = nullptr;
    } else if (where == TVI_LAST || !where) {
        after = LastChild(parent);
    } else if (where == TVI_SORT) {
        // After the last sibling whose text is not greater, without regard
        // to case.
        const std::string text = item->text;
        // With siblings "apple" and "Pear", "banana" passes apple and stops at Pear, so it lands
        // between them. This relies on the siblings already being in order.
        for (Item* c = parent->firstChild; c; c = c->next) {
            if (lstrcmpiA(TextOf(hwnd, c).c_str(), text.c_str()) > 0) break;
            after = c;
        }
    } else {
        if (!IsItem(s, where) || where->parent != parent) return nullptr;
        after = where;
    }
    Item* raw = item.release();
    s.rowsDirty = true;
    LinkAfter(parent, after, raw);
    // Must come before Changed: UpdateScrollBars stops at the first row that IsItem does not know.
    s.items.insert(raw);
    Changed(hwnd, s);
    return raw;
}

// Deletes each child with its subtree but keeps the item. It ends early if a notification
// destroyed the window, since the item may be gone with it.
void DeleteChildren(HWND hwnd, Item* item) {
    while (Item* c = item->firstChild) {
        if (TreeState* s = StateOf(hwnd)) s->rowsDirty = true;
        Unlink(c);
        DeleteSubtree(hwnd, c);
        if (!StateOf(hwnd)) return;
    }
}

// Null and TVI_ROOT empty the whole tree. The state is fetched again after each step that can
// notify the parent.
bool DeleteItem(HWND hwnd, HTREEITEM handle) {
    TreeState* s = StateOf(hwnd);
    if (!s) return false;
    Item* item = handle == TVI_ROOT || !handle ? &s->root : handle;
    if (item != &s->root && !IsItem(*s, item)) return false;
    if (item == &s->root) {
        s->caret = nullptr;
        s->dropHilite = nullptr;
        s->insertMark = nullptr;
        DeleteChildren(hwnd, item);
    } else {
        // The selection must leave the doomed subtree first, also when a descendant and not the
        // item itself is selected.
        if (s->caret && IsWithin(s->caret, item)) {
            // The selection moves to a neighbour, or to the parent.
            Item* next = item->next ? item->next : item->prev ? item->prev : item->parent;
            // The hidden root can't be selected, so deleting the only top level item leaves no
            // selection.
            if (next == &s->root) next = nullptr;
            // If the selection does not move, it is cleared by hand so that the caret won't point
            // into the deleted subtree.
            if (!SelectItem(hwnd, next, TVC_UNKNOWN, false)) {
                if ((s = StateOf(hwnd)) && s->caret) {
                    s->caret->state &= ~TVIS_SELECTED;
                    s->caret = nullptr;
                }
            }
            s = StateOf(hwnd);
            // The item may have been deleted while the selection moved. That counts as success, a
            // destroyed window as failure.
            if (!s || !IsItem(*s, item)) return s != nullptr;
        }
        s->rowsDirty = true;
        Unlink(item);
        DeleteSubtree(hwnd, item);
    }
    if ((s = StateOf(hwnd))) Changed(hwnd, *s);
    return true;
}

// Counts parents, starting at -1 because the hidden root is one of them: a top level item has
// level 0, its child 1. The root itself also gives 0.
int LevelOf(const Item* item) {
    int level = -1;
    for (const Item* p = item; p && p->parent; p = p->parent) ++level;
    return level < 0 ? 0 : level;
}

// Real children settle the matter without asking the parent. A callback answer is stored only with
// TVIF_DI_SETITEM; otherwise the parent is asked each time.
bool HasChildren(HWND hwnd, const Item* item) {
    if (item->firstChild) return true;
    if (item->children == I_CHILDRENCALLBACK) {
        NMTVDISPINFOA di{};
        Item* it = const_cast<Item*>(item);
        AskDispInfo(hwnd, it, TVIF_CHILDREN, di, nullptr, 0);
        TreeState* s = StateOf(hwnd);
        if (s && IsItem(*s, it) && (di.item.mask & TVIF_DI_SETITEM)) it->children = di.item.cChildren > 0 ? 1 : 0;
        return di.item.cChildren > 0;
    }
    return item->children > 0;
}

bool IsExpanded(const Item* item) { return (item->state & TVIS_EXPANDED) != 0; }

// Rebuilds the rows only when dirty. The returned reference is to s.rows itself, so its contents
// change at the next rebuild; copy it before running code that may alter the tree.
const std::vector<Item*>& Rows(TreeState& s) {
    if (!s.rowsDirty) return s.rows;
    s.rows.clear();
    std::vector<Item*> stack;
    // Children are pushed last to first, so that the first one is popped first and the rows come
    // out in display order.
    for (Item* c = LastChild(&s.root); c; c = c->prev) stack.push_back(c);
    while (!stack.empty()) {
        Item* item = stack.back();
        stack.pop_back();
        s.rows.push_back(item);
        if (IsExpanded(item))
            for (Item* c = LastChild(item); c; c = c->prev) stack.push_back(c);
    }
    // Running sum of row heights, with one entry more than there are rows: integrals 1, 3, 1 give
    // 0, 1, 4, 5. The last entry is the total, and an empty tree still has a single 0.
    s.rowUnits.assign(s.rows.size() + 1, 0);
    for (size_t i = 0; i < s.rows.size(); ++i) s.rowUnits[i + 1] = s.rowUnits[i] + std::max(s.rows[i]->integral, 1);
    // The first row shown stays a row.
    s.topRow = std::clamp(s.topRow, 0, std::max(static_cast<int>(s.rows.size()) - 1, 0));
    s.rowsDirty = false;
    return s.rows;
}

// A linear search; -1 means the item is not shown because an ancestor is collapsed.
int RowOf(TreeState& s, const Item* item) {
    const auto& rows = Rows(s);
    auto it = std::find(rows.begin(), rows.end(), item);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

Item* NextItem(HWND hwnd, TreeState& s, HTREEITEM handle, UINT code) {
    // TVI_ROOT is treated like no item, so TVGN_CHILD then gives the first top level item, and
    // codes that need an item give null.
    Item* item = handle == TVI_ROOT ? nullptr : handle;
    const bool needsItem = code == TVGN_NEXT || code == TVGN_PREVIOUS || code == TVGN_PARENT ||
                           code == TVGN_NEXTVISIBLE || code == TVGN_PREVIOUSVISIBLE;
    if (item && !IsItem(s, item)) return nullptr;
    if (needsItem && !item) return nullptr;
    switch (code) {
    case TVGN_ROOT: return s.root.firstChild;
    case TVGN_NEXT: return item->next;
    case TVGN_PREVIOUS: return item->prev;
    // The hidden root is never handed out, so a top level item has no parent here.
    case TVGN_PARENT: return item->parent == &s.root ? nullptr : item->parent;
    case TVGN_CHILD: return item ? item->firstChild : s.root.firstChild;
    // This one depends on scrolling. The next, previous and last visible items go by expanded rows
    // alone, even if those are scrolled out of view.
    case TVGN_FIRSTVISIBLE: {
        const auto& rows = Rows(s);
        return s.topRow >= 0 && s.topRow < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(s.topRow)] : nullptr;
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        const int row = RowOf(s, item);
        if (row < 0) return nullptr;
        const int other = row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
        const auto& rows = Rows(s);
        return other >= 0 && other < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(other)] : nullptr;
    }
    case TVGN_DROPHILITE: return s.dropHilite;
    case TVGN_CARET: return s.caret;
    case TVGN_LASTVISIBLE: {
        const auto& rows = Rows(s);
        return rows.empty() ? nullptr : rows.back();
    }
    default: (void)hwnd; return nullptr;
    }
}

// Returned by value, as the item may be changed or deleted by the parent while it answers.
std::string TextOf(HWND hwnd, Item* item) {
    if (!item->textCallback) return item->text;
    char buffer[MAX_PATH + 1];
    NMTVDISPINFOA di{};
    AskDispInfo(hwnd, item, TVIF_TEXT, di, buffer, MAX_PATH);
    // The parent fills the buffer, so the end is forced; the array is one larger than the size it
    // was told.
    buffer[MAX_PATH] = '\0';
    std::string text;
    // The parent may fill the buffer or point pszText at a string of its own. Either is copied at
    // once, before anything else runs.
    if (di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACKA) {
        if (di.item.pszText == buffer) text = buffer;
        else text = di.item.pszText;
    }
    TreeState* s = StateOf(hwnd);
    // With TVIF_DI_SETITEM the answer becomes the item's own text and the parent is not asked
    // again. The item is checked first since it may have been deleted meanwhile.
    if (s && IsItem(*s, item) && (di.item.mask & TVIF_DI_SETITEM)) {
        item->text = text;
        item->textCallback = false;
    }
    return text;
}

// Asks the parent only for I_IMAGECALLBACK, and keeps the answer under the same terms as TextOf.
int ImageOf(HWND hwnd, Item* item, bool selected) {
    const int value = selected ? item->selectedImage : item->image;
    if (value != I_IMAGECALLBACK) return value;
    NMTVDISPINFOA di{};
    AskDispInfo(hwnd, item, selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE, di, nullptr, 0);
    const int answer = selected ? di.item.iSelectedImage : di.item.iImage;
    TreeState* s = StateOf(hwnd);
    if (s && IsItem(*s, item) && (di.item.mask & TVIF_DI_SETITEM)) (selected ? item->selectedImage : item->image) = answer;
    return answer;
}

bool GetItem(HWND hwnd, TVITEMEXA* out, bool extended) {
    TreeState* s = StateOf(hwnd);
    if (!s || !out || !IsItem(*s, out->hItem)) return false;
    Item* item = out->hItem;
    if (out->mask & TVIF_TEXT) {
        if (out->pszText && out->cchTextMax > 0) {
            const std::string text = TextOf(hwnd, item);
            // Leaves room for the terminator: with cchTextMax 5, "Folder" is returned as "Fold".
            const size_t n = std::min(text.size(), static_cast<size_t>(out->cchTextMax - 1));
            std::memcpy(out->pszText, text.data(), n);
            out->pszText[n] = '\0';
        }
        if (!(s = StateOf(hwnd)) || !IsItem(*s, item)) return false;
    }
    if (out->mask & TVIF_IMAGE) out->iImage = ImageOf(hwnd, item, false);
    if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = ImageOf(hwnd, item, true);
    // Either image request may have run the parent's code, so the item is checked again before its
    // fields are read.
    if (!(s = StateOf(hwnd)) || !IsItem(*s, item)) return false;
    if (out->mask & TVIF_PARAM) out->lParam = item->lParam;
    if (out->mask & TVIF_STATE) out->state = item->state;
    if (out->mask & TVIF_CHILDREN) out->cChildren = HasChildren(hwnd, item) ? 1 : 0;
    if (extended && (out->mask & TVIF_INTEGRAL)) out->iIntegral = item->integral;
    return true;
}

// Needs a valid hItem. Any change runs the full layout update, since text, images and integral all
// affect widths or row positions.
bool SetItem(HWND hwnd, const TVITEMEXA* in, bool extended) {
    TreeState* s = StateOf(hwnd);
    if (!s || !in || !IsItem(*s, in->hItem)) return false;
    Item* item = in->hItem;
    const UINT before = item->state;
    ApplyItem(item, *in, extended);
    if ((before ^ item->state) & TVIS_EXPANDED) s->rowsDirty = true;
    Changed(hwnd, *s);
    return true;
}

// Sorts by the items' lParam values through compare, or by text without regard to case if compare
// is null. Equal items keep their order.
bool SortChildren(HWND hwnd, HTREEITEM handle, bool recurse, PFNTVCOMPARE compare, LPARAM data) {
    TreeState* s = StateOf(hwnd);
    if (!s) return false;
    Item* parent = ResolveParent(*s, handle);
    if (!parent) return false;
    struct Entry {
        Item* item;
        std::string text;
    };
    std::vector<Entry> entries;
    // Texts are fetched once up front, so that no notification is sent while the sort is running.
    for (Item* c = parent->firstChild; c; c = c->next) entries.push_back({c, compare ? std::string() : TextOf(hwnd, c)});
    if (!(s = StateOf(hwnd))) return false;
    for (const Entry& e : entries)
        if (!IsItem(*s, e.item) || e.item->parent != parent) return false;  // the parent changed the tree meanwhile
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (compare) return compare(a.item->lParam, b.item->lParam, data) < 0;
        return lstrcmpiA(a.text.c_str(), b.text.c_str()) < 0;
    });
    // Rebuilds the sibling list from the sorted entries; both links of each item are overwritten,
    // so nothing of the old order remains.
    parent->firstChild = nullptr;
    Item* last = nullptr;
    for (const Entry& e : entries) {
        e.item->prev = last;
        e.item->next = nullptr;
        if (last) last->next = e.item;
        else parent->firstChild = e.item;
        last = e.item;
    }
    if (recurse)
        for (const Entry& e : entries)
            if (e.item->firstChild) SortChildren(hwnd, e.item, true, compare, data);
    if ((s = StateOf(hwnd))) {
        s->rowsDirty = true;
        Changed(hwnd, *s);
    }
    return true;
}

}  // namespace platform::comctl::treeview
