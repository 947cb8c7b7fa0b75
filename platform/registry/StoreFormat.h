// The text form of one root's store, as written to its file.
//
//   cvdesk-registry 1 id=3f2a9c0e1b2d4f6a generation=42
//
//   []
//   :time=133497000000000000
//   [Software\Acme]
//   :time=133497000000000000
//   :class="Settings"
//   @=sz:"the default value"
//   "Name"=sz:"text with \"quotes\", \\ and \n"
//   "Count"=dword:0000002a
//   "Big"=qword:000000000000002a
//   "Blob"=hex:01,02,ff
//   "Odd"=hex(1):41,00
//
// The first line names the format, the store's random id and a generation
// counter that every write raises, so that a process can tell that the file
// changed.  Each key is a section in brackets, with the path from the root
// (every key, in pre-order, subkeys in stored order).  In a path, '%'
// followed by four hex digits stands for that UTF-16 unit (used for control
// characters, unpaired surrogates and '%' itself).  Values follow their key,
// one per line: `@` is the default value, other names are quoted strings.
// Quoted strings are UTF-8 with the escapes \\ \" \0 \n \r \t and \uHHHH.
// A string value (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) that ends with its
// terminator is written as text without that one terminator; any data that
// has no exact typed form is written as hex(type) bytes, so nothing is lost.
// Lines starting with ';' and blank lines are ignored.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <platform/export.h>
#include "RegistryKey.h"

namespace platform::registry {

// The reader and writer are exported for the store's fuzz target.

struct StoreHeader {
    std::uint64_t id = 0;
    std::uint64_t generation = 0;
    bool operator==(const StoreHeader&) const = default;
};

// The text of the store rooted at `root`; volatile keys are left out.
PLATFORM_API std::string FormatStore(const RegistryKey& root, const StoreHeader& header);

// Reads `text` into `root` (which must be empty).  False, with a reason in
// `error`, when the text is not a store of this format.
PLATFORM_API bool ParseStore(std::string_view text, RegistryKey& root, StoreHeader& header, std::string& error);

// Reads the header line alone; false when it is missing or malformed.
PLATFORM_API bool ParseStoreHeader(std::string_view text, StoreHeader& header);

}  // namespace platform::registry
