// Units and string search of the text object model.
#include "TextUnits.h"

#include <oleauto.h>
#include <platform/text.h>
#include <tom.h>

#include <algorithm>

namespace platform::richedit {
namespace {

char Lower(char c) {
    char s[2] = {c, 0};
    CharLowerA(s);
    return s[0];
}

}  // namespace

HRESULT CharSet::From(const VARIANT* v, CharSet& out) {
    out = CharSet();
    if (!v) return E_INVALIDARG;
    switch (V_VT(v)) {
    case VT_BSTR:
        out.chars_ = platform::Utf16ToAnsi(std::u16string_view(v->bstrVal ? v->bstrVal : u"", SysStringLen(v->bstrVal)));
        return S_OK;
    case VT_I4:
    case VT_INT:
        if (v->lVal <= 0 || v->lVal > 0x1FF) return E_INVALIDARG;
        out.types_ = v->lVal;
        return S_OK;
    case VT_I2:
        if (v->iVal <= 0 || v->iVal > 0x1FF) return E_INVALIDARG;
        out.types_ = v->iVal;
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

bool CharSet::Has(char c) const {
    if (!types_) return chars_.find(c) != std::string::npos;
    const auto u = static_cast<unsigned char>(c);
    const bool digit = u >= '0' && u <= '9';
    const bool control = u < 0x20 || u == 0x7F;
    const bool space = u == ' ' || (u >= '\t' && u <= '\r');
    LONG kinds = 0;
    if (IsCharUpperA(c)) kinds |= 0x1;
    if (IsCharLowerA(c)) kinds |= 0x2;
    if (digit) kinds |= 0x4;
    if (space) kinds |= 0x8;
    if (!control && !space && !IsCharAlphaNumericA(c)) kinds |= 0x10;
    if (control) kinds |= 0x20;
    if (u == ' ' || u == '\t') kinds |= 0x40;
    if (digit || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')) kinds |= 0x80;
    if (IsCharAlphaA(c)) kinds |= 0x100;
    return (kinds & types_) != 0;
}

bool TextUnits::Supported(LONG unit) {
    return unit == tomCharacter || unit == tomWord || unit == tomLine || unit == tomParagraph || unit == tomStory;
}

bool TextUnits::IsBoundary(LONG unit, LONG pos) const {
    const LONG len = c_.text_.Length();
    if (pos <= 0 || pos >= len) return true;
    switch (unit) {
    case tomCharacter: return true;
    case tomWord: return c_.WordRight(c_.WordLeft(pos)) == pos;
    case tomLine: return c_.layout_.Line(c_.layout_.LineFromChar(pos)).start == pos;
    case tomParagraph: return c_.text_.Text()[static_cast<size_t>(pos - 1)] == '\r';
    default: return false;  // tomStory: only its two ends
    }
}

LONG TextUnits::Next(LONG unit, LONG pos) const {
    const LONG len = c_.text_.Length();
    if (pos >= len) return len;
    switch (unit) {
    case tomCharacter: return pos + 1;
    case tomWord: return std::max(pos + 1, c_.WordRight(pos));
    case tomLine: {
        const int line = c_.layout_.LineFromChar(pos);
        return line + 1 < c_.layout_.LineCount() ? c_.layout_.Line(line + 1).start : len;
    }
    case tomParagraph: {
        const size_t cr = c_.text_.Text().find('\r', static_cast<size_t>(pos));
        return cr == std::string::npos ? len : static_cast<LONG>(cr + 1);
    }
    default: return len;
    }
}

LONG TextUnits::Previous(LONG unit, LONG pos) const {
    if (pos <= 0) return 0;
    switch (unit) {
    case tomCharacter: return pos - 1;
    case tomWord: return std::min(pos - 1, c_.WordLeft(pos));
    case tomLine: {
        const int line = c_.layout_.LineFromChar(pos);
        const LONG start = c_.layout_.Line(line).start;
        return start < pos ? start : (line > 0 ? c_.layout_.Line(line - 1).start : 0);
    }
    case tomParagraph: {
        if (pos < 2) return 0;
        const size_t cr = c_.text_.Text().rfind('\r', static_cast<size_t>(pos - 2));
        return cr == std::string::npos ? 0 : static_cast<LONG>(cr + 1);
    }
    default: return 0;
    }
}

LONG TextUnits::Move(LONG unit, LONG count, LONG& pos) const {
    LONG moved = 0;
    const LONG len = c_.text_.Length();
    while (moved < std::abs(count)) {
        const LONG next = count > 0 ? Next(unit, pos) : Previous(unit, pos);
        if (next == pos || (count > 0 && pos >= len) || (count < 0 && pos <= 0)) break;
        pos = next;
        ++moved;
    }
    return count > 0 ? moved : -moved;
}

LONG TextUnits::Span(const CharSet& set, LONG pos, LONG count, bool until, bool& found) const {
    const std::string& s = c_.text_.Text();
    const LONG reach = count > 0 ? std::min<LONG>(count, static_cast<LONG>(s.size()) - pos) : std::min<LONG>(-count, pos);
    LONG n = 0;
    auto at = [&](LONG k) { return s[static_cast<size_t>(count > 0 ? pos + k : pos - 1 - k)]; };
    while (n < reach && set.Has(at(n)) != until) ++n;
    found = until && n < reach;
    return n;
}

bool TextUnits::MatchesAt(const std::string& what, LONG pos, LONG flags) const {
    const std::string& s = c_.text_.Text();
    if (pos < 0 || static_cast<size_t>(pos) + what.size() > s.size()) return false;
    for (size_t i = 0; i < what.size(); ++i) {
        const char a = s[static_cast<size_t>(pos) + i], b = what[i];
        if ((flags & tomMatchCase) ? a != b : Lower(a) != Lower(b)) return false;
    }
    if (flags & tomMatchWord) {
        const LONG end = pos + static_cast<LONG>(what.size());
        if (c_.IsWordChar(pos - 1) || c_.IsWordChar(end)) return false;
    }
    return true;
}

LONG TextUnits::Find(const std::string& what, LONG from, LONG to, bool forward, LONG flags) const {
    if (what.empty()) return -1;
    const LONG n = static_cast<LONG>(what.size());
    from = std::clamp<LONG>(from, 0, c_.text_.Length());
    to = std::clamp<LONG>(to, 0, c_.text_.Length());
    if (to - from < n) return -1;
    if (forward) {
        for (LONG p = from; p + n <= to; ++p)
            if (MatchesAt(what, p, flags)) return p;
    } else {
        for (LONG p = to - n; p >= from; --p)
            if (MatchesAt(what, p, flags)) return p;
    }
    return -1;
}

}  // namespace platform::richedit
