// The items of a list box, apart from its window: strings, item data,
// per-item heights and selection flags, sorted insertion and the prefix and
// exact searches of LB_FINDSTRING / LB_FINDSTRINGEXACT.  The list box and
// the combo box window procedures keep one of these each list.
#pragma once
#include <windows.h>
#include <platform/export.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::user::listbox {

struct Item {
    std::string text;     // empty for owner-drawn items without LBS_HASSTRINGS
    ULONG_PTR data = 0;   // LB_SETITEMDATA (the item itself without strings)
    bool selected = false;
    int height = 0;       // LBS_OWNERDRAWVARIABLE: what WM_MEASUREITEM answered
};

// Orders two texts the way a sorted list box does: without regard to case
// (Windows-1252 letters), then by their bytes so that the order is total.
PLATFORM_API int CompareText(std::string_view a, std::string_view b);
// Whether `text` begins with `prefix`, without regard to case.
PLATFORM_API bool StartsWithNoCase(std::string_view text, std::string_view prefix);
PLATFORM_API bool EqualNoCase(std::string_view a, std::string_view b);

// Exported so that its tests can use it alone.
class PLATFORM_API ItemList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    Item& At(int index) { return items_[static_cast<size_t>(index)]; }
    const Item& At(int index) const { return items_[static_cast<size_t>(index)]; }

    // Inserts before `index` (-1: at the end); returns where the item went,
    // or -1 when `index` is beyond the end.
    int Insert(int index, Item item);
    // Where a sorted list puts a new item: before the first item it sorts
    // before, so after the items equal to it.  `compare(i)` answers how the
    // new item compares with item i (<0, 0, >0).
    int SortedPosition(const std::function<int(int)>& compare) const;
    bool Erase(int index);
    void Clear() { items_.clear(); }
    void Reserve(size_t n) { items_.reserve(n); }

    // The first item after `start` (wrapping round to `start` itself) whose
    // text begins with `text` (`exact`: equals it), without regard to case;
    // start -1 searches from the first item.  -1 when none matches.
    int Find(std::string_view text, int start, bool exact) const;
    // The same over item data (owner-drawn lists without strings).
    int FindData(ULONG_PTR data, int start) const;

    int SelectedCount() const;
    std::vector<int> Selected() const;
    // Sets the selection flag of items first..last (either order, clipped to
    // the list); returns whether any flag changed.
    bool SelectRange(int first, int last, bool select);
    bool ClearSelection() { return SelectRange(0, Count() - 1, false); }

private:
    std::vector<Item> items_;
};

}  // namespace platform::user::listbox
