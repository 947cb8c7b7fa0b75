// Fuzz target over the profile functions: the input is a private .ini file.
// Every section, key and value it names is read back through the A
// functions (lists, strings with short and long buffers, numbers,
// structures); then one value is written, and must read back as written.
//
// The file lives in a fuzz folder of its own (see FuzzFolder.h).
#include <winbase.h>

#include "../../tools/fuzz/FuzzCheck.h"
#include "../../tools/fuzz/FuzzFolder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace profile_fuzz {

using platform::fuzz::Check;

// The strings of a double-NUL-terminated list.
std::vector<std::string> ListOf(const std::vector<char>& buffer, DWORD length) {
    std::vector<std::string> items;
    for (DWORD at = 0; at < length;) {
        std::string item(&buffer[at]);
        at += DWORD(item.size()) + 1;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::string> Names(LPCSTR section, const char* file) {
    std::vector<char> buffer(1 << 16);
    DWORD n = GetPrivateProfileStringA(section, nullptr, "", buffer.data(), DWORD(buffer.size()), file);
    Check(n < buffer.size(), "name list fits");
    return ListOf(buffer, n);
}

void ReadKey(const std::string& section, const std::string& key, const char* file) {
    char small[4];
    DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "default ", small, sizeof small, file);
    Check(n < sizeof small && small[n] == '\0', "short buffer ends the value");
    std::vector<char> large(1 << 16);
    n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", large.data(), DWORD(large.size()), file);
    Check(n < large.size() && large[n] == '\0', "value ends in its buffer");
    (void)GetPrivateProfileIntA(section.c_str(), key.c_str(), -1, file);
    unsigned char bytes[16];
    for (UINT size : {0u, 1u, 8u, 16u})
        (void)GetPrivateProfileStructA(section.c_str(), key.c_str(), bytes, size, file);
}

}  // namespace profile_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace profile_fuzz;
    if (size > (1 << 16)) return 0;
    static platform::fuzz::FuzzFolder folder("cvdesk-profile-fuzz");
    const std::string path = folder.Write("fuzz.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    const char* file = path.c_str();
    std::vector<std::string> sections = Names(nullptr, file);
    for (const std::string& section : sections) {
        std::vector<char> body(1 << 16);
        DWORD n = GetPrivateProfileSectionA(section.c_str(), body.data(), DWORD(body.size()), file);
        Check(n < body.size(), "section fits");
        char tiny[2];
        (void)GetPrivateProfileSectionA(section.c_str(), tiny, sizeof tiny, file);
        for (const std::string& key : Names(section.c_str(), file)) ReadKey(section, key, file);
    }
    // (Names with a NUL in them are cut where the lists end them, so only a
    // file without one is checked after a write.)
    if (!sections.empty()) {
        // A value written to a key of the file reads back as written, and
        // the other sections keep their names.
        const bool plain = std::memchr(data, 0, size) == nullptr;
        const std::string& section = sections[size % sections.size()];
        std::vector<std::string> keys = Names(section.c_str(), file);
        std::string key = keys.empty() ? "fuzz" : keys[size % keys.size()];
        if (WritePrivateProfileStringA(section.c_str(), key.c_str(), "written", file) && plain) {
            char back[16];
            Check(GetPrivateProfileStringA(section.c_str(), key.c_str(), "", back, sizeof back, file) == 7 &&
                      std::strcmp(back, "written") == 0,
                  "a written value reads back");
            Check(Names(nullptr, file).size() == sections.size(), "a write keeps the sections");
        }
        (void)WritePrivateProfileSectionA(section.c_str(), "a=1\0b=2\0", file);
        (void)WritePrivateProfileStringA(sections.front().c_str(), nullptr, nullptr, file);
    }
    folder.Clear();
    return 0;
}
