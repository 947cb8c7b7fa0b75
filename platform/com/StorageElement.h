// The tree that a compound file holds, kept in memory while the file is
// open: storages with their children, streams with their bytes, and the
// class, state bits and times of each element.  Storage and stream objects
// work on this tree; the compound file reader fills it and the writer turns
// it back into sectors.
#pragma once
#include <objidl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::com {

// Element names order as the compound file's directory orders them: a
// shorter name first, then code unit by code unit after upper-casing, so
// that names differing only in case are the same name.
int CompareElementNames(std::u16string_view a, std::u16string_view b);
struct ElementNameLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const { return CompareElementNames(a, b) < 0; }
};

// Names are 1 to 31 UTF-16 units without '/', '\\', ':' or '!'.
inline constexpr size_t kMaxElementName = 31;
bool IsValidElementName(std::u16string_view name);

enum class ElementKind { Storage, Stream };

struct StorageElement;
using ElementPtr = std::shared_ptr<StorageElement>;
using ElementMap = std::map<std::u16string, ElementPtr, ElementNameLess>;

struct StorageElement {
    std::u16string name;
    ElementKind kind = ElementKind::Storage;
    CLSID clsid{};
    DWORD stateBits = 0;
    FILETIME created{};
    FILETIME modified{};
    std::vector<BYTE> data;  // a stream's bytes
    ElementMap children;     // a storage's elements

    // Open storage and stream objects over this element.  A second open is
    // refused while one is open, as the platform's compound files do.
    int openCount = 0;
    // Set when the element was destroyed or the transaction that held it
    // was reverted: objects still open over it answer STG_E_REVERTED.
    bool reverted = false;

    // A copy of the element and everything below it, with no open objects.
    ElementPtr DeepCopy() const;
    // Gives this element the content (class, bits, times, data, children)
    // of `source`, copied.  Its name and open state stay.
    void AssignContent(const StorageElement& source);
    // Marks this element and everything below it reverted.
    void MarkReverted();
    // Whether `other` is this element or lies below it.
    bool Contains(const StorageElement* other) const;
};

ElementPtr NewElement(std::u16string name, ElementKind kind);

// The current time as a FILETIME.
FILETIME CurrentFileTime();

}  // namespace platform::com
