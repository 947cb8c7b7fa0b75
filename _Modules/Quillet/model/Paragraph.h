// Paragraph housekeeping shared by editing, layout and the readers: deep
// copies of paragraph records and the release of their embedded objects.
#pragma once

#include "model/Text.h"

// Frees D's contents (text and its eight arrays) and zeroes it; with a
// source, D becomes a deep copy of S that shares S's embedded objects.
// 0, or -1 for a null destination.
int CopyParagraph(TEXTPAR* dst, const TEXTPAR* src);

// Destroys the paragraph's embedded objects: through its object chunks
// (which become released-object chunks) when the chunks are built, else
// through its object list.
void ReleaseParObjects(TEXTPAR* par);
