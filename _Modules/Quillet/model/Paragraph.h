// Paragraph housekeeping shared by editing, layout and the readers: deep
// copies of paragraph records and the release of their embedded objects.
#pragma once

#include "model/Text.h"

// Frees D's contents (text and its eight arrays) and zeroes it; with a
// source, D becomes a deep copy of S that shares S's embedded objects.
// 0, or -1 for a null destination.
int CopyParagraph(TEXTPAR* dst, const TEXTPAR* src);

// Frees the record's text, its layout, run, tab and object arrays (not the
// objects), leaving its format fields; 1, or -1 for no record.
int FreeParagraphContents(TEXTPAR* par);

// Destroys the paragraph's embedded objects: through its object chunks
// (which become released-object chunks) when the chunks are built, else
// through its object list.
void ReleaseParObjects(TEXTPAR* par);

// The geometry, tabs, borders and tag of a paragraph from another (switch
// off), only its hanging first line and tag (switch on), or the defaults of
// a new paragraph (no source).  -1 without a target, else 0.
int CopyParProperties(TEXT* doc, TEXTPAR* target, const TEXTPAR* source, int switchOn);
// Destroys the objects of the object chunks inside [first, last].
void ReleaseObjectsInRange(TEXTPAR* par, int32_t first, int32_t last);
// Places the paragraphs from first on (count 0: to the end, with the page
// breaks) and sets the document height.
void RecalcParPositions(TEXT* doc, int32_t first, int32_t count);
