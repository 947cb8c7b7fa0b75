// Paragraph reconstruction: the one way a paragraph's content changes.
//
// TEXTCTX::ReplaceParText replaces a character range of a paragraph's text,
// splices its four run arrays, binds embedded objects to their characters
// and rebuilds the chunks of the affected range; its four results are what
// line breaking needs to re-lay only the changed lines.  A paragraph holds
// at most kMaxParChars characters: text beyond that is not inserted.
#pragma once

#include <cstdint>

struct TEXT;
struct TEXTPAR;
struct TEXTRUN;
struct TEXTCTX;
struct EXTOBJ;
struct DYNARR;

// ReplaceParText flags.
constexpr int32_t kReplaceText = 1;
constexpr int32_t kReplaceFont = 2;
constexpr int32_t kReplaceColour = 4;
constexpr int32_t kReplaceTags = 8;
constexpr int32_t kReplaceReformat = 16;
constexpr int32_t kReplaceAll = 15;

// How old object chunks of a rebuilt range are treated: 0 their objects stay
// with the object characters, 1 each is told first that it leaves (Hide),
// 2 as 0 (reformatting in place).
constexpr int32_t kBindKeep = 0;
constexpr int32_t kBindHide = 1;
constexpr int32_t kBindReformat = 2;

// One segment of a run splice: a value and a character count.
struct RUNSEGMENT {
    int32_t value;
    int32_t length;
};

// Length of the chunk starting at pos (a word with its trailing spaces, or
// one special character); *trailing receives the spaces counted.  With
// stopAtSpace the word ends before its first space (0 at a special character).
int NextWordLength(const char* text, int32_t pos, int stopAtSpace, int* trailing);

// Rebuilds the chunks covering [startChar, endChar) in place of oldChunkCount
// chunks at firstChunk; the number of new chunks kept, 0 on failure (error
// flag set, chunks-built flag cleared).
int BuildChunks(TEXTCTX* ctx, TEXTPAR* par, int32_t firstChunk, int32_t oldChunkCount, int32_t startChar,
                int32_t endChar, EXTOBJ** objectList, int32_t objectCount, EXTOBJ* singleObject,
                int32_t bindMode);

// Replaces replaceCount runs at index by the segments (empty ones dropped,
// equal neighbours merged, the first one starting at baseOffset); the ends
// after them move by charDelta; the array ends with the first run reaching
// textLength, at 32000.  The number of runs inserted, -1 when the array
// can't grow (it is then unchanged).
int SpliceRuns(const RUNSEGMENT* segments, int segmentCount, int32_t baseOffset, DYNARR* runs, int index,
               int replaceCount, int32_t charDelta, int32_t textLength);

// Prepares a source paragraph before its content is inserted elsewhere:
// runs normalised, object characters made 13 so they are bound afresh.
void NormaliseSourceRuns(TEXTPAR* par);

// Initialises a new paragraph from the document's current formats, with
// its first line when withLayout is set.
void InitParagraph(TEXT* doc, TEXTPAR* par, int withLayout);

// The first embedded object of the document (its paragraph and chunk index,
// the chunk -1 for an object of an object list), or null; *flag becomes 0.
EXTOBJ* FindFirstObject(TEXT* doc, int32_t* parIndex, int32_t* chunkIndex, int32_t* flag);
