// Where a print job's document goes: file names made from document names.
#include "PrintJob.h"

namespace platform::gdi {

std::string SafeFileName(const std::string& utf8Name) {
    constexpr std::size_t kMaxBytes = 200;
    std::string out;
    for (unsigned char c : utf8Name) {
        // What Windows refuses in a file name, and '/' for Linux.
        const bool refused = c < 0x20 || c == 0x7F || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) !=
                                                           std::string_view::npos;
        out += refused ? '_' : static_cast<char>(c);
    }
    // No hidden files, no names ending in dots or spaces.
    const std::size_t first = out.find_first_not_of(". ");
    out.erase(0, first == std::string::npos ? out.size() : first);
    while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
    if (out.size() > kMaxBytes) {
        std::size_t cut = kMaxBytes;
        // Cut before a UTF-8 continuation byte's sequence, never inside it.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
        while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
    }
    return out.empty() ? "Document" : out;
}

}  // namespace platform::gdi
