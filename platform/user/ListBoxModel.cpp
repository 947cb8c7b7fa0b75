// The item model of the list box: insertion, sorting, searching, selection.
#include "ListBoxModel.h"

#include <algorithm>

namespace platform::user::listbox {
namespace {

// Lower case of a Windows-1252 character: ASCII letters and the accented
// capitals 0xC0..0xDE (without the multiplication sign 0xD7), plus the
// three capitals that live elsewhere in the code page.
unsigned char Fold(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
    }
}

int CompareFolded(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = Fold(static_cast<unsigned char>(a[i]));
        const unsigned char y = Fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
    const int folded = CompareFolded(a, b);
    if (folded != 0) return folded;
    const int raw = a.compare(b);
    return raw < 0 ? -1 : raw > 0 ? 1 : 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && CompareFolded(text.substr(0, prefix.size()), prefix) == 0;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return CompareFolded(a, b) == 0; }

int ItemList::Insert(int index, Item item) {
    if (index < -1 || index > Count()) return -1;
    if (index == -1) index = Count();
    items_.insert(items_.begin() + index, std::move(item));
    return index;
}

int ItemList::SortedPosition(const std::function<int(int)>& compare) const {
    // Binary search for the first item the new one sorts before.
    int lo = 0, hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (compare(mid) < 0) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

bool ItemList::Erase(int index) {
    if (!Valid(index)) return false;
    items_.erase(items_.begin() + index);
    return true;
}

int ItemList::Find(std::string_view text, int start, bool exact) const {
    const int n = Count();
    if (n == 0) return -1;
    if (start < 0 || start >= n) start = n - 1;  // the search begins with item 0
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        const std::string& t = At(i).text;
        if (exact ? EqualNoCase(t, text) : StartsWithNoCase(t, text)) return i;
    }
    return -1;
}

int ItemList::FindData(ULONG_PTR data, int start) const {
    const int n = Count();
    if (n == 0) return -1;
    if (start < 0 || start >= n) start = n - 1;
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (At(i).data == data) return i;
    }
    return -1;
}

int ItemList::SelectedCount() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.selected; }));
}

std::vector<int> ItemList::Selected() const {
    std::vector<int> out;
    for (int i = 0; i < Count(); ++i)
        if (At(i).selected) out.push_back(i);
    return out;
}

bool ItemList::SelectRange(int first, int last, bool select) {
    if (first > last) std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, Count() - 1);
    bool changed = false;
    for (int i = first; i <= last; ++i) {
        if (At(i).selected != select) {
            At(i).selected = select;
            changed = true;
        }
    }
    return changed;
}

}  // namespace platform::user::listbox
