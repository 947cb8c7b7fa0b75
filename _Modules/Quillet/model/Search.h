// Search by phrase and format.
//
// A phrase is looked for in the document from the cursor towards the end or
// the start, never wrapping, optionally only where every character of the
// match carries a given character format (font record fields, colour runs,
// H-tag runs); an empty phrase finds the next stretch of text that has the
// format.  A match lies within one paragraph and is reported as a linear
// character offset and length (a paragraph break counts 2).  The phrase
// search runs over the raw paragraph text with a Boyer-Moore-Horspool
// shift table.
#pragma once

#include <platform/export.h>

#include <cstdint>

struct TEXT;
struct TEXTPOS;
struct IUnknown;

constexpr int kFindFaceSize = 84;
// What find_phrase and find_phraseEX answer when nothing is found.
constexpr int32_t kFindNone = -4096;

// The criteria of one search; -4096 (and an empty face) means any.
struct FINDCRIT {
    char face[kFindFaceSize];
    int32_t height;      // a font record height (negative twips)
    int32_t width;       // twips
    int32_t bold;
    int32_t italic;
    int32_t underline;
    int32_t strike;
    int32_t allCaps;
    int32_t shadow;
    int32_t subSup;
    int32_t colour;      // colour-run value
    int32_t hidden;      // hidden level
    int32_t hTag;        // H-tag run value
};

// Criteria that accept any text.
FINDCRIT AnyFindCriteria();

// Where the phrase lies in text[from, to) (from < to: its first occurrence
// there) or in text[to, from) (otherwise: its last); the index in text, or
// -1 when there is none or the phrase is longer than the range.
int32_t FindTextInRange(const char* text, int32_t from, int32_t to, const char* phrase, int matchCase);

// The first stretch of paragraph text within [*start, *end) whose every
// character has the criteria's format (forward: the first from *start;
// backward: the last before *end); 1 with *start and *end narrowed to it,
// 0 when there is none.  Criteria that accept anything leave the range.
int MatchFormatRange(TEXT* doc, const FINDCRIT* crit, int32_t parIndex, int32_t* start, int32_t* end, int forward);

// Looks for the phrase (empty: only the format) from start towards end,
// paragraph by paragraph (forward when start's paragraph lies before end's),
// the first paragraph with a match ending the search.  1 with start and end
// set to the match, 0 when there is none.
int FindPhraseInRange(TEXT* doc, const char* phrase, int matchCase, const FINDCRIT* crit, TEXTPOS* start,
                      TEXTPOS* end);

extern "C" {
// The phrase from the host's control's cursor (direction -1: towards the
// end, otherwise towards the start), with the character format given:
// height and width in points, -4096 for any criterion.  1 with the match's
// linear offset and length in *start and *length; -4096 (the out values
// left alone) when nothing is found or the control can't be resolved.
PLATFORM_EXPORT int32_t find_phraseEX(IUnknown* host, const char* phrase, int32_t direction, int32_t matchCase,
                                      const char* face, int32_t height, int32_t width, int32_t bold,
                                      int32_t italic, int32_t underline, int32_t strike, int32_t shadow,
                                      int32_t subSup, int32_t colour, int32_t hidden, int32_t hTag,
                                      int32_t* start, int32_t* length);
// The phrase in any format: the linear offset of the match, or -4096.  The
// control's selection and cursor are saved and put back around the search.
PLATFORM_EXPORT int32_t find_phrase(IUnknown* host, const char* phrase, int32_t direction, int32_t matchCase);
}
