// The in-memory tree of a compound file, and the rules for element names.
#include "StorageElement.h"

#include <platform/kernel/time.h>

namespace platform::com {

namespace {

// The upper-case form of one UTF-16 unit for the scripts that names are
// written in: Latin (with Latin-1 and Extended-A), Greek, Cyrillic and the
// full-width forms.  Units outside these compare as they are.
char16_t UpperUnit(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    if (c < 0x80) return c;
    // 0xF7 is the division sign; subtracting 32 would turn it into the multiplication sign, 0xD7.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 32);
    // The capital of this letter lies outside Latin-1, so the fixed distance of 32 does not hold.
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return u'I';
        if (c == 0x17F) return u'S';
        // Extended-A stores its letters in neighbouring pairs. In these ranges the capital is
        // even, so 0x101 becomes 0x100; in the ranges tested next the capital is odd, so 0x13A
        // becomes 0x139.
        const bool oddLower = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        if (oddLower) return (c & 1) ? static_cast<char16_t>(c - 1) : c;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c & 1) ? c : static_cast<char16_t>(c - 1);
        return c;
    }
    // Final sigma shares its capital with the ordinary sigma, 0x3C3 - 32 = 0x3A3; its own distance
    // of 32 would land on 0x3A2, which is no letter.
    if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : static_cast<char16_t>(c - 32);
    if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 32);
    if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 80);
    if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 32);
    return c;
}

}  // namespace

// The shorter name sorts first whatever its letters, so "b" comes before "aa". Names of equal
// length compare unit by unit in upper case, which makes "Data" and "DATA" equal.
int CompareElementNames(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        const char16_t x = UpperUnit(a[i]), y = UpperUnit(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool IsValidElementName(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxElementName) return false;
    for (char16_t c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!') return false;
    return true;
}

ElementPtr NewElement(std::u16string name, ElementKind kind) {
    auto element = std::make_shared<StorageElement>();
    element->name = std::move(name);
    element->kind = kind;
    return element;
}

ElementPtr StorageElement::DeepCopy() const {
    // The name is given here because AssignContent does not copy it. The copy is a new element, so
    // it takes over neither the open count nor the reverted mark.
    auto copy = NewElement(name, kind);
    copy->AssignContent(*this);
    return copy;
}

// Replaces everything but the name, the open count and the reverted mark, which belong to this
// element's place in its tree and to the objects open over it.
void StorageElement::AssignContent(const StorageElement& source) {
    kind = source.kind;
    clsid = source.clsid;
    stateBits = source.stateBits;
    created = source.created;
    modified = source.modified;
    data = source.data;
    // Built aside, so that if copying a child throws, the old children are still in place.
    ElementMap copied;
    for (const auto& [key, child] : source.children) copied.emplace(key, child->DeepCopy());
    children = std::move(copied);
}

void StorageElement::MarkReverted() {
    // Iterative, so that a deep tree cannot exhaust the stack.
    std::vector<StorageElement*> pending{this};
    while (!pending.empty()) {
        StorageElement* element = pending.back();
        pending.pop_back();
        element->reverted = true;
        for (auto& [key, child] : element->children) pending.push_back(child.get());
    }
}

// Compares addresses, not names or content, and an element contains itself. A deep copy of a
// descendant is therefore not found.
bool StorageElement::Contains(const StorageElement* other) const {
    std::vector<const StorageElement*> pending{this};
    while (!pending.empty()) {
        const StorageElement* element = pending.back();
        pending.pop_back();
        if (element == other) return true;
        for (const auto& [key, child] : element->children) pending.push_back(child.get());
    }
    return false;
}

FILETIME CurrentFileTime() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return now;
}

}  // namespace platform::com
