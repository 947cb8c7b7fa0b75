// A compiled resource: its type, its name, its language and the bytes of its
// standard binary form.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Diagnostics.h"

namespace cvrc {

// The platform's numbered resource types.
enum class ResourceType : std::uint16_t {
    Cursor = 1,
    Bitmap = 2,
    Icon = 3,
    Menu = 4,
    Dialog = 5,
    String = 6,
    FontDir = 7,
    Font = 8,
    Accelerator = 9,
    RCData = 10,
    MessageTable = 11,
    GroupCursor = 12,
    GroupIcon = 14,
    Version = 16,
    DlgInclude = 17,
    PlugPlay = 19,
    Vxd = 20,
    AniCursor = 21,
    AniIcon = 22,
    Html = 23,
    Manifest = 24,
    DlgInit = 240,
    Toolbar = 241,
};

// A type or name: a 16-bit number, or a string kept in upper case because
// resource names compare without regard to case.
struct ResourceId {
    std::optional<std::uint16_t> number;
    std::string name;

    static ResourceId fromNumber(std::uint16_t n) { return {n, {}}; }
    static ResourceId fromType(ResourceType t) { return {static_cast<std::uint16_t>(t), {}}; }
    static ResourceId fromName(const std::string& s);

    bool operator==(const ResourceId& o) const { return number == o.number && name == o.name; }
    std::string describe() const { return number ? std::to_string(*number) : "\"" + name + "\""; }
};

struct CompiledResource {
    ResourceId type;
    ResourceId name;
    std::uint16_t language = 0;
    std::vector<std::uint8_t> data;
    SourceLocation where;
};

// Damaged or unexpected input files (bitmaps, icons); the parser adds the
// script location.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cvrc
