// Line breaking: a paragraph's chunks become its line records (TEXTLINE).
//
// TEXTCTX::ReformatParagraph re-lays the lines touched by a change of the
// chunks, from the line before the change until the new line boundaries
// meet the old ones again; with an empty line array it lays the whole
// paragraph.  Its arguments are what TEXTCTX::ReplaceParText returned:
//   firstChunk, oldChunkCount, chunkDelta, charDelta  the change of the chunks
//   firstChar, endChar   out: the character span of the re-laid lines
//   caretLine            out: the first re-laid line, or the line holding the
//                        part of a split word where caretChar (or -1) lies
//   height               out: the old distance from the paragraph top to the
//                        bottom of the replaced lines
//   neededWidth          out (optional): the width a line would have needed
//                        for a chunk that did not fit
// The context's update rectangle receives the re-laid lines' top and bottom;
// its error flag is set when the lines could not be stored.
#pragma once

#include <cstdint>

struct TEXT;
struct TEXTPAR;
struct TEXTCHUNK;
class CQLT32Ctrl;
struct CONTROLDATA;

// The width with which a chunk takes part in line breaking at pen x (a tab
// reaches its next stop and leaves its alignment in g_tabAlignReached).
int32_t ChunkLayoutWidth(const TEXT* doc, const TEXTPAR* par, const TEXTCHUNK* chunk, int32_t penX);
// The same without the tab rule: a tab yields the width line breaking stored.
int32_t ChunkDisplayWidth(const TEXT* doc, const TEXTPAR* par, const TEXTCHUNK* chunk);
