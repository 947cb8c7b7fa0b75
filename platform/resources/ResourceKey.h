// A resource type or name as the registry keys it: a number, or a string
// folded to upper case (names compare without case).  Internal to the
// resources library.
#pragma once
#include <compare>
#include <optional>
#include <string>
#include <windef.h>

namespace platform::resources {

struct ResourceKey {
    std::u16string name;  // empty for a numeric key
    WORD id = 0;

    bool IsNumber() const { return name.empty(); }
    static ResourceKey Number(WORD id) { return ResourceKey{{}, id}; }

    // The platform's directory order: strings first, alphabetically, then
    // numbers, ascending.
    friend std::strong_ordering operator<=>(const ResourceKey& a, const ResourceKey& b) {
        if (a.IsNumber() != b.IsNumber()) return a.IsNumber() ? std::strong_ordering::greater
                                                              : std::strong_ordering::less;
        if (a.IsNumber()) return a.id <=> b.id;
        return a.name.compare(b.name) <=> 0;
    }
    friend bool operator==(const ResourceKey&, const ResourceKey&) = default;
};

// Upper case of a UTF-16 unit for the scripts resource names use (Latin,
// Greek, Cyrillic); other units are returned unchanged.  Exported for the
// resource readers' fuzz target.
PLATFORM_API char16_t FoldCase(char16_t c);
std::u16string FoldCase(std::u16string_view s);

// The key named by an ANSI (Windows-1252) or wide argument: a MAKEINTRESOURCE
// value, "#123" for the number 123, or a string.  nullopt for NULL or "".
std::optional<ResourceKey> KeyFromAnsi(LPCSTR s);
std::optional<ResourceKey> KeyFromWide(LPCWSTR s);

// The key of a table entry: `name` null means the number `id`.  Names in a
// compiled table are UTF-8 when they are valid UTF-8 and Windows-1252
// otherwise.
ResourceKey KeyFromTable(const char* name, WORD id);

}  // namespace platform::resources
