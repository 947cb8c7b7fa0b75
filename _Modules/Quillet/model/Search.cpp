#include "model/Search.h"

#include "layout/RunFonts.h"
#include "model/Fonts.h"
#include "model/Notify.h"
#include "model/Selection.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/CursorRecord.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// The run kinds a format search compares.
enum SearchRunKind { kSearchFontRuns, kSearchColourRuns, kSearchHTagRuns, kSearchRunKinds };

// The paragraph ends of a search range in the whole-document search: far
// beyond any paragraph, clamped to the document.
constexpr int32_t kSearchLastPar = 1000000;

bool SearchCharsEqual(char a, char b, int matchCase) {
    const unsigned char x = static_cast<unsigned char>(a), y = static_cast<unsigned char>(b);
    return matchCase ? x == y : std::tolower(x) == std::tolower(y);
}

// The shift of a pattern character, in both cases when case doesn't count.
void SearchSetShift(int32_t* shift, char c, int32_t value, int matchCase) {
    const unsigned char u = static_cast<unsigned char>(c);
    shift[u] = value;
    if (!matchCase) {
        shift[static_cast<unsigned char>(std::tolower(u))] = value;
        shift[static_cast<unsigned char>(std::toupper(u))] = value;
    }
}

// The first occurrence of pattern[0, m) in text[lo, hi): the window is
// compared from its last character back, and after a mismatch it moves by
// the shift of the text character under the pattern's last position.
int32_t SearchForward(const char* text, int32_t lo, int32_t hi, const char* pattern, int32_t m, int matchCase) {
    int32_t shift[256];
    std::fill(shift, shift + 256, m);
    for (int32_t i = 0; i + 1 < m; ++i) SearchSetShift(shift, pattern[i], m - 1 - i, matchCase);
    for (int32_t at = lo; at + m <= hi;) {
        int32_t j = m - 1;
        while (j >= 0 && SearchCharsEqual(text[at + j], pattern[j], matchCase)) --j;
        if (j < 0) return at;
        at += shift[static_cast<unsigned char>(text[at + m - 1])];
    }
    return -1;
}

// The mirror image: the last occurrence in text[lo, hi), the window
// compared from its first character on and moved towards the start by the
// shift of the text character under the pattern's first position.
int32_t SearchBackward(const char* text, int32_t lo, int32_t hi, const char* pattern, int32_t m, int matchCase) {
    int32_t shift[256];
    std::fill(shift, shift + 256, m);
    for (int32_t i = m - 1; i >= 1; --i) SearchSetShift(shift, pattern[i], i, matchCase);
    for (int32_t at = hi - m; at >= lo;) {
        int32_t j = 0;
        while (j < m && SearchCharsEqual(text[at + j], pattern[j], matchCase)) ++j;
        if (j == m) return at;
        at -= shift[static_cast<unsigned char>(text[at])];
    }
    return -1;
}

bool SearchAny(int32_t criterion, int32_t value) { return criterion == kNotGiven || criterion == value; }

bool SearchFontCriteriaAny(const FINDCRIT* crit) {
    return !crit->face[0] && crit->height == kNotGiven && crit->width == kNotGiven && crit->bold == kNotGiven &&
           crit->italic == kNotGiven && crit->underline == kNotGiven && crit->strike == kNotGiven &&
           crit->allCaps == kNotGiven && crit->shadow == kNotGiven && crit->subSup == kNotGiven &&
           crit->hidden == kNotGiven;
}

bool SearchFaceEquals(const char* wanted, const FONTREC* rec) {
    const size_t n = strnlen(rec->face, kFaceSize);
    return std::strlen(wanted) == n && std::memcmp(wanted, rec->face, n) == 0;
}

bool SearchFontMatches(const TEXT* doc, const FINDCRIT* crit, int32_t index) {
    if (SearchFontCriteriaAny(crit)) return true;
    const FONTREC* rec = FontRecordOf(doc, index);
    if (!rec) return false;
    if (crit->face[0] && !SearchFaceEquals(crit->face, rec)) return false;
    return SearchAny(crit->height, rec->height) && SearchAny(crit->width, rec->width) &&
           SearchAny(crit->bold, rec->bold) && SearchAny(crit->italic, rec->italic) &&
           SearchAny(crit->underline, rec->underline) && SearchAny(crit->strike, rec->strike) &&
           SearchAny(crit->allCaps, rec->allCaps) && SearchAny(crit->shadow, rec->shadow) &&
           SearchAny(crit->subSup, rec->subSup) && SearchAny(crit->hidden, rec->hidden);
}

bool SearchRunMatches(const TEXT* doc, const FINDCRIT* crit, int kind, int32_t value) {
    switch (kind) {
        case kSearchFontRuns: return SearchFontMatches(doc, crit, value);
        case kSearchColourRuns: return SearchAny(crit->colour, value);
        default: return SearchAny(crit->hTag, value);
    }
}

const DYNARR* SearchRunsOf(const TEXTPAR* par, int kind) {
    switch (kind) {
        case kSearchFontRuns: return &par->fontRuns;
        case kSearchColourRuns: return &par->colourRuns;
        default: return &par->hTagRuns;
    }
}

// Run i of an array; an array without runs reads as one run of value 0
// (what every reader of the runs takes there).
TEXTRUN SearchRunAt(const DYNARR* runs, int32_t i) {
    if (runs->count <= 0) return TEXTRUN{0, kParEnd};
    return *runs->At<TEXTRUN>(static_cast<unsigned>(i));
}

// A scan of one kind of runs from p.  Finding: where the first stretch of
// matching runs begins (p itself when the run at p matches), -1 when no
// run matches.  Ending: where the matching stretch that p starts stops (p
// when the run at p does not match).  Forward the runs that end beyond p
// count, backward those that start below p.
int32_t SearchScanRuns(const TEXT* doc, const FINDCRIT* crit, const TEXTPAR* par, int kind, int32_t p, bool forward,
                       bool ending) {
    const DYNARR* runs = SearchRunsOf(par, kind);
    const int32_t n = runs->count > 0 ? runs->count : 1;
    bool first = true;
    int32_t boundary = p;  // where the last counted run stopped
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = forward ? k : n - 1 - k;
        const TEXTRUN run = SearchRunAt(runs, i);
        const int32_t start = i > 0 ? SearchRunAt(runs, i - 1).end : 0;
        if (forward ? run.end <= p : start >= p) continue;
        const bool matches = SearchRunMatches(doc, crit, kind, run.value);
        if (matches != ending) return first ? p : boundary;
        boundary = forward ? run.end : start;
        first = false;
    }
    return ending ? boundary : -1;
}

// The three finding scans from a: false when a kind has no match, else
// *next is the furthest of the three and *allAt whether each answered a.
bool SearchFindAll(const TEXT* doc, const FINDCRIT* crit, const TEXTPAR* par, int32_t a, bool forward, int32_t* next,
                   bool* allAt) {
    *next = a;
    *allAt = true;
    for (int kind = 0; kind < kSearchRunKinds; ++kind) {
        const int32_t found = SearchScanRuns(doc, crit, par, kind, a, forward, false);
        if (found < 0) return false;
        if (found != a) *allAt = false;
        *next = forward ? std::max(*next, found) : std::min(*next, found);
    }
    return true;
}

bool SearchCriteriaAny(const FINDCRIT* crit) {
    return SearchFontCriteriaAny(crit) && crit->colour == kNotGiven && crit->hTag == kNotGiven;
}

// Looks in one paragraph between *from and *to (forward when from < to)
// for the phrase of length m whose characters all have the format, or for
// the first stretch with the format when m is 0.  1 with the match's start
// and end in *from and *to.
int SearchInParagraph(TEXT* doc, const char* phrase, int32_t m, int matchCase, const FINDCRIT* crit,
                      int32_t parIndex, int32_t* from, int32_t* to) {
    const TEXTPAR* par = ParAt(doc, parIndex);
    if (!par) return 0;
    const int32_t n = par->text ? par->charCount : 0;
    int32_t f = std::clamp(*from, 0, n), t = std::clamp(*to, 0, n);
    if (f == t) return 0;
    const bool forward = f < t;
    if (m == 0) {
        int32_t start = forward ? f : t, end = forward ? t : f;
        if (!MatchFormatRange(doc, crit, parIndex, &start, &end, forward)) return 0;
        *from = start;
        *to = end;
        return 1;
    }
    for (;;) {
        const int32_t at = FindTextInRange(par->text, f, t, phrase, matchCase);
        if (at < 0) return 0;
        int32_t start = at, end = at + m;
        if (MatchFormatRange(doc, crit, parIndex, &start, &end, forward) && start == at && end == at + m) {
            *from = at;
            *to = at + m;
            return 1;
        }
        // Go on past this occurrence: forward from its second character,
        // backward with the range ending one before its end, so that an
        // occurrence overlapping or touching it is still found.
        f = forward ? at + 1 : at + m - 1;
    }
}

}  // namespace

FINDCRIT AnyFindCriteria() {
    FINDCRIT crit{};
    crit.height = crit.width = crit.bold = crit.italic = crit.underline = crit.strike = crit.allCaps = kNotGiven;
    crit.shadow = crit.subSup = crit.colour = crit.hidden = crit.hTag = kNotGiven;
    return crit;
}

int32_t FindTextInRange(const char* text, int32_t from, int32_t to, const char* phrase, int matchCase) {
    if (!text || !phrase) return -1;
    const int32_t m = static_cast<int32_t>(std::strlen(phrase));
    const int32_t lo = std::max(std::min(from, to), 0), hi = std::max(from, to);
    if (m <= 0 || m > hi - lo) return -1;
    return from < to ? SearchForward(text, lo, hi, phrase, m, matchCase)
                     : SearchBackward(text, lo, hi, phrase, m, matchCase);
}

int MatchFormatRange(TEXT* doc, const FINDCRIT* crit, int32_t parIndex, int32_t* start, int32_t* end, int forward) {
    const TEXTPAR* par = ParAt(doc, parIndex);
    if (!par || !crit || !start || !end) return 0;
    if (SearchCriteriaAny(crit)) return 1;
    int32_t a = 0;
    bool allAt = false;
    if (!SearchFindAll(doc, crit, par, forward ? *start : *end, forward, &a, &allAt)) return 0;
    while (forward ? a < *end : a > *start) {
        int32_t next = a;
        if (!SearchFindAll(doc, crit, par, a, forward, &next, &allAt)) return 0;
        if (allAt) {
            // Every kind matches at a: the stretch ends where the first kind stops matching.
            int32_t d = forward ? *end : *start;
            for (int kind = 0; kind < kSearchRunKinds; ++kind) {
                const int32_t stop = SearchScanRuns(doc, crit, par, kind, a, forward, true);
                d = forward ? std::min(d, stop) : std::max(d, stop);
            }
            if (forward) {
                *start = a;
                *end = d;
            } else {
                *start = d;
                *end = a;
            }
            return 1;
        }
        a = next;
    }
    return 0;
}

int FindPhraseInRange(TEXT* doc, const char* phrase, int matchCase, const FINDCRIT* crit, TEXTPOS* start,
                      TEXTPOS* end) {
    if (!doc || doc->parCount <= 0 || !crit || !start || !end) return 0;
    if (!phrase) phrase = "";
    const int32_t m = static_cast<int32_t>(std::strlen(phrase));
    const bool forward = start->par < end->par;
    const int32_t sp = std::clamp(start->par, 0, doc->parCount - 1);
    const int32_t ep = std::clamp(end->par, 0, doc->parCount - 1);
    auto tryParagraph = [&](int32_t p, int32_t from, int32_t to) {
        if (!SearchInParagraph(doc, phrase, m, matchCase, crit, p, &from, &to)) return false;
        *start = TEXTPOS{p, from, nullptr};
        *end = TEXTPOS{p, to, nullptr};
        return true;
    };
    if (sp == ep) return tryParagraph(sp, start->chr, end->chr);
    const int32_t endChr = end->chr;
    if (forward) {
        if (tryParagraph(sp, start->chr, kParEnd)) return 1;
        for (int32_t p = sp + 1; p < ep; ++p)
            if (tryParagraph(p, 0, kParEnd)) return 1;
        return tryParagraph(ep, 0, endChr);
    }
    if (tryParagraph(sp, start->chr, 0)) return 1;
    for (int32_t p = sp - 1; p > ep; --p)
        if (tryParagraph(p, kParEnd, 0)) return 1;
    return tryParagraph(ep, kParEnd, endChr);
}

int32_t find_phraseEX(IUnknown* host, const char* phrase, int32_t direction, int32_t matchCase, const char* face,
                      int32_t height, int32_t width, int32_t bold, int32_t italic, int32_t underline, int32_t strike,
                      int32_t shadow, int32_t subSup, int32_t colour, int32_t hidden, int32_t hTag, int32_t* start,
                      int32_t* length) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    TEXT* doc = control ? control->GetControlData()->doc : nullptr;
    if (!doc) return kFindNone;

    FINDCRIT crit = AnyFindCriteria();
    if (face) std::strncpy(crit.face, face, kFindFaceSize - 1);
    if (height != kNotGiven) crit.height = FontPointsToHeight(height);
    if (width != kNotGiven) crit.width = -FontPointsToHeight(width);
    crit.bold = bold;
    crit.italic = italic;
    crit.underline = underline;
    crit.strike = strike;
    crit.shadow = shadow;
    crit.subSup = subSup;
    crit.colour = colour;
    crit.hidden = hidden != 0 && hidden != kNotGiven ? kParEnd : hidden;
    crit.hTag = hTag;

    TEXTPOS from{doc->cursor.par, doc->cursor.chr, nullptr};
    TEXTPOS to = direction == -1 ? TEXTPOS{kSearchLastPar, kParEnd, nullptr} : TEXTPOS{0, 0, nullptr};
    if (!FindPhraseInRange(doc, phrase, matchCase, &crit, &from, &to)) return kFindNone;
    if (start) *start = LengthBetween(doc, 0, 0, from.par, from.chr);
    if (length) *length = LengthBetween(doc, from.par, from.chr, to.par, to.chr);
    return 1;
}

int32_t find_phrase(IUnknown* host, const char* phrase, int32_t direction, int32_t matchCase) {
    QLTCURSORREC saved{};
    const bool haveSaved = QLT_SAVECURSOR(host, &saved) == 0;
    int32_t start = kFindNone, length = 0;
    find_phraseEX(host, phrase, direction, matchCase, "", kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven,
                  kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, &start, &length);
    if (haveSaved) QLT_RESTORECURSOR(host, &saved);
    return start;
}
