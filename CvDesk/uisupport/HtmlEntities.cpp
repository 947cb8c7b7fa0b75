#include "HtmlEntities.h"

#include <array>
#include <cstring>

namespace {

constexpr const char kSafeCharacters[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-=[]\\;',./?;:{}!@~#$%^*()_+ ";

// Names of 161-255 in code order (the ISO 8859-1 entity set of HTML 4).
constexpr const char* kLatin1Names[95] = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",
    "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34",
    "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
    "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve",
    "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",
    "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",
    "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
    "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// The module's entity table, filled on first use and kept for the life of
// the module: a name for each of the 100 characters that have one.
const std::array<const char*, 256>& EntityNames() {
    static const std::array<const char*, 256> names = [] {
        std::array<const char*, 256> t{};
        t['"'] = "quot";
        t['&'] = "amp";
        t['<'] = "lt";
        t['>'] = "gt";
        t[' '] = "nbsp";
        for (int code = 161; code <= 255; ++code)
            t[static_cast<size_t>(code)] = kLatin1Names[code - 161];
        return t;
    }();
    return names;
}

}  // namespace

CString EncodeHtmlChar(char c) {
    unsigned char code = static_cast<unsigned char>(c);
    CString entity;
    if (const char* name = EntityNames()[code])
        entity.Format("&%s;", name);
    else
        entity.Format("&#%d;", static_cast<int>(code));
    return entity;
}

CString EscapeHtmlEntities(const char* text) {
    CString out;
    if (!text)
        return out;
    for (const char* p = text; *p; ++p) {
        if (std::strchr(kSafeCharacters, *p))
            out += *p;
        else
            out += EncodeHtmlChar(*p);
    }
    return out;
}
