// Walking a laid-out line the way painting does.
//
// The caret, the selection highlight and hit testing need the x of a
// character exactly as painting puts it: the line's aligned start, the
// justification extra after the last tab, and per chunk the run segments
// (a segment ends at the chunk's end, a font run's end or a colour run's
// end), each as wide as painting draws it.  LINEWALK finds a paragraph's
// lines and walks one line's segments.
#pragma once

#include <cstdint>
#include <functional>

struct TEXTCTX;
struct TEXTPAR;
struct TEXTCHUNK;
struct TEXTLINE;
struct TEXTRUN;
struct DYNARR;

// Line i of a paragraph and run i of a run array; null outside them.
const TEXTLINE* ParLineAt(const TEXTPAR* par, int32_t i);
const TEXTRUN* RunAtIndex(const DYNARR* runs, int32_t i);

// A chunk's count of characters (every chunk but a text chunk covers one).
int32_t CharsInChunk(const TEXTCHUNK* chunk);

// Where a line of a paragraph lies.
struct LINEPLACE {
    int32_t index = 0;       // line index
    int32_t top = 0;         // document y of the line top
    int32_t firstChunk = 0;  // index of the chunk the line starts in
    int32_t carried = 0;     // characters of that chunk on earlier lines
};

// The line holding character c (a character equal to a line's first
// character belongs to that line; past the end, the last line).
LINEPLACE LineOfChar(const TEXTPAR* par, int32_t c);
// The line after a place (its successor's values from the walk).
LINEPLACE NextLinePlace(const TEXTPAR* par, const LINEPLACE& place);

// The start x of an empty paragraph's line: right: left + width; centred:
// width / 2 + left; otherwise left + the first line's extra indent.  The
// painter and the highlight take the caret width off for the first two.
int32_t EmptyLineStart(const TEXTPAR* par, int32_t caretWidth);

// The aligned start of a line and its justification: the extra per widened
// gap and the remainder that gives one more twip to the first gaps.
struct LINESTART {
    int32_t x = 0;
    int32_t perGap = 0;
    int32_t remainder = 0;
};
LINESTART AlignedLineStart(const TEXTPAR* par, int32_t lineIndex);

// One run segment of a line: characters [start, end) of one chunk.
struct SEGMENT {
    const TEXTCHUNK* chunk;
    int32_t chunkOnLine;   // index of the chunk within the line
    int32_t start, end;
    int32_t x;             // pen x at the segment's start
    int32_t width;
    const TEXTRUN* fontRun;
    bool endsChunk;
};

// Walks the segments of a line; a segment is also cut where a character of
// cuts[] falls inside it, so that a segment begins there.  visit answers
// false to stop; the walk then answers the stopping segment's x.  Otherwise
// it answers the pen x after the line's last segment.
int32_t WalkLineSegments(TEXTCTX* ctx, TEXTPAR* par, const LINEPLACE& place, const int32_t* cuts, int ncuts,
                         const std::function<bool(const SEGMENT&)>& visit);
// The same, a segment ending at a font change inside a chunk taking the
// italic join correction of the printer metrics when printerJoins is set.
int32_t WalkLineSegmentsOn(TEXTCTX* ctx, TEXTPAR* par, const LINEPLACE& place, const int32_t* cuts, int ncuts,
                           bool printerJoins, const std::function<bool(const SEGMENT&)>& visit);

// The italic slant at a character: overhang x descent / height of the font
// run that holds it (the following run when it is exactly at a run's end).
int32_t ItalicOffsetAt(TEXTCTX* ctx, const TEXTPAR* par, int32_t c);
