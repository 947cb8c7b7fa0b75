#include "CharSet.h"

#include <array>
#include <iconv.h>
#include <locale.h>
#include <memory>
#include <mutex>
#include <wctype.h>

namespace platform::spell {

namespace {

// Letter tests and case mapping of code points, whatever the process locale.
locale_t UnicodeLocale() {
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return loc;
}

// The code point of one byte of the set, or 0 when the byte stands for none.
char32_t CodePointOf(iconv_t cd, unsigned char byte) {
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || outLeft != 4) return 0;
    auto* u = reinterpret_cast<unsigned char*>(out);
    return static_cast<char32_t>(u[0] | (u[1] << 8) | (u[2] << 16) | (u[3] << 24));
}

}  // namespace

CharSet::CharSet(int part) : part_(part) {
    iconvName_ = kits::CharSetIconvName(part);
    std::array<char32_t, 256> code{};
    iconv_t cd = iconv_open("UTF-32LE", iconvName_.c_str());
    for (int b = 0; b < 256; ++b) {
        lower_[b] = upper_[b] = static_cast<unsigned char>(b);
        if (b < 128)
            code[b] = static_cast<char32_t>(b);
        else if (cd != reinterpret_cast<iconv_t>(-1))
            code[b] = CodePointOf(cd, static_cast<unsigned char>(b));
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    auto byteOf = [&](char32_t cp) -> int {
        for (int b = 0; b < 256; ++b)
            if (code[b] == cp && cp != 0) return b;
        return -1;
    };
    locale_t loc = UnicodeLocale();
    for (int b = 0; b < 256; ++b) {
        char32_t cp = code[b];
        if (cp == 0 || !iswalpha_l(static_cast<wint_t>(cp), loc)) continue;
        letter_[b] = true;
        int lo = byteOf(static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc)));
        int up = byteOf(static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), loc)));
        if (lo >= 0) lower_[b] = static_cast<unsigned char>(lo);
        if (up >= 0) upper_[b] = static_cast<unsigned char>(up);
    }
}

const CharSet* CharSet::Part(int part) {
    if (part < 1 || part > 9) return nullptr;
    static std::unique_ptr<CharSet> sets[10];
    static std::once_flag once[10];
    std::call_once(once[part], [part] { sets[part].reset(new CharSet(part)); });
    return sets[part].get();
}

std::string CharSet::Lower(std::string_view word) const {
    std::string s(word);
    for (char& c : s) c = static_cast<char>(ToLower(static_cast<unsigned char>(c)));
    return s;
}

std::string CharSet::Upper(std::string_view word) const {
    std::string s(word);
    for (char& c : s) c = static_cast<char>(ToUpper(static_cast<unsigned char>(c)));
    return s;
}

std::string CharSet::WithFirstLetterUpper(std::string s) const {
    for (char& c : s) {
        if (IsLetter(static_cast<unsigned char>(c))) {
            c = static_cast<char>(ToUpper(static_cast<unsigned char>(c)));
            break;
        }
    }
    return s;
}

std::string CharSet::Capitalised(std::string_view word) const { return WithFirstLetterUpper(Lower(word)); }

CharSet::Case CharSet::CaseOf(std::string_view word) const {
    int letters = 0, capitals = 0;
    bool firstIsCapital = false;
    for (char ch : word) {
        auto c = static_cast<unsigned char>(ch);
        if (!IsLetter(c)) continue;
        if (IsUpper(c)) {
            if (letters == 0) firstIsCapital = true;
            ++capitals;
        }
        ++letters;
    }
    if (capitals == 0) return Case::Lower;
    if (capitals == letters && letters > 1) return Case::Upper;
    if (capitals == 1 && firstIsCapital) return Case::Initial;
    return Case::Mixed;
}

std::string CharSet::WithCaseOf(std::string_view word, Case pattern) const {
    switch (pattern) {
    case Case::Upper: return Upper(word);
    case Case::Initial: return WithFirstLetterUpper(std::string(word));
    default: return std::string(word);
    }
}

}  // namespace platform::spell
