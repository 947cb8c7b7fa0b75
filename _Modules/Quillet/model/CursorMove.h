// Cursor movement: a text position moved by character, word, line,
// paragraph, page and to the ends of the document.
//
// Each move is a TEXTCTX method (declared with the call context) that
// changes the position in place and answers 1 when it moved, 0 when it
// stays (at an edge of the document, or when a paragraph can't be laid
// out).  The caller places the caret, extends or collapses the selection
// and scrolls.  Words are chunks: a word with its trailing spaces, or one
// tab, page break, line break or object.  Vertical moves go through the
// caret geometry and the hit test, so they keep the caret's x.
#pragma once

#include <cstdint>

struct TEXTPAR;
struct TEXTLINE;

// The requested scroll position after a move to the document's end: this
// much below the vertical scroll position, so that the view goes to the
// bottom whatever the document's height.
constexpr int32_t kScrollToDocumentEnd = 1000000;

// The line of a laid-out paragraph that holds character c: the first line
// that is the last one or whose successor starts after c.  *line gets a
// copy of its record; a paragraph without lines answers one line from
// character 0 as high as the paragraph.  Returns the line index.
int32_t FindLineOfChar(const TEXTPAR* par, int32_t c, TEXTLINE* line);

// The chunk of a paragraph whose characters hold c (an object, tab or break
// chunk covers one); from the paragraph's end on, the last chunk.  *first
// gets the chunk's first character.  -1 (and *first 0) without chunks.
int32_t FindChunkOfChar(const TEXTPAR* par, int32_t c, int32_t* first);
