// Recoding text between the encodings that word lists name, through iconv:
// shared by the kits that read such lists.  Header only: each kit is its
// own library.
#pragma once
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace platform::kits {

// The iconv name of ISO 8859 part `part` (part 1 read as Windows-1252).
inline std::string CharSetIconvName(int part) { return part == 1 ? "CP1252" : "ISO-8859-" + std::to_string(part); }

// The iconv name of an encoding as a word list names it ("ISO8859-2",
// "UTF-8", "microsoft-cp1251"); ISO 8859-1 where it names none.
inline std::string IconvEncodingName(std::string_view listEncoding) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!listEncoding.empty() && space(static_cast<unsigned char>(listEncoding.back()))) listEncoding.remove_suffix(1);
    while (!listEncoding.empty() && space(static_cast<unsigned char>(listEncoding.front()))) listEncoding.remove_prefix(1);
    if (listEncoding.empty()) return "ISO-8859-1";
    constexpr std::string_view prefix = "microsoft-";
    if (listEncoding.size() > prefix.size() &&
        std::equal(prefix.begin(), prefix.end(), listEncoding.begin(),
                   [](char p, char c) { return p == std::tolower(static_cast<unsigned char>(c)); }))
        listEncoding.remove_prefix(prefix.size());
    return std::string(listEncoding);
}

// A one-way conversion between two encodings; between two spellings of one
// encoding ("ISO8859-1", "iso-8859-1") it hands the text back as it is.
// Not shareable between threads: its owner serialises the calls.
class Converter {
public:
    Converter(const std::string& from, const std::string& to) : identity_(Key(from) == Key(to)) {
        if (!identity_) cd_ = iconv_open(to.c_str(), from.c_str());
    }
    ~Converter() {
        if (Open()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return identity_ || Open(); }

    // The text converted; nothing when a character has no counterpart or
    // an encoding is unknown.
    std::optional<std::string> Convert(std::string_view text) const {
        if (identity_) return std::string(text);
        if (!Open()) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out(text.size() * 4 + 16, '\0');
        char* inp = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* outp = out.data();
        size_t outLeft = out.size();
        while (inLeft > 0) {
            if (iconv(cd_, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1)) break;
            if (errno != E2BIG) return std::nullopt;
            const size_t used = static_cast<size_t>(outp - out.data());
            out.resize(out.size() * 2);
            outp = out.data() + used;
            outLeft = out.size() - used;
        }
        if (iconv(cd_, nullptr, nullptr, &outp, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
        out.resize(static_cast<size_t>(outp - out.data()));
        return out;
    }

private:
    static std::string Key(const std::string& name) {
        std::string key;
        for (unsigned char c : name)
            if (std::isalnum(c)) key += static_cast<char>(std::tolower(c));
        return key;
    }
    bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    bool identity_;
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

// `text` recoded once from one encoding to another.
inline std::optional<std::string> Recode(std::string_view text, const std::string& from, const std::string& to) {
    return Converter(from, to).Convert(text);
}

}  // namespace platform::kits
