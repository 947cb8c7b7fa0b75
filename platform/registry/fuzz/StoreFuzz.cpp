// Fuzz target over the registry store's text form: the input is read as a
// store file into a fresh root.  What reads must write back to a text that
// reads again and writes the same: a store that loads is never changed by
// being saved.
#include "../StoreFormat.h"

#include "../../tools/fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace platform::registry;
using platform::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    StoreHeader header;
    (void)ParseStoreHeader(text, header);
    RegistryKey root;
    std::string error;
    if (!ParseStore(text, root, header, error)) {
        Check(!error.empty(), "a refused store says why");
        return 0;
    }
    const std::string once = FormatStore(root, header);
    RegistryKey again;
    StoreHeader againHeader;
    Check(ParseStore(once, again, againHeader, error) && againHeader == header, "a written store reads");
    Check(FormatStore(again, againHeader) == once, "a store reads as it was written");
    return 0;
}
