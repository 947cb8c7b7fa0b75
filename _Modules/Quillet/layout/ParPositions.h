// Paragraph positions and tagged blocks.
//
// Line breaking gives each paragraph its height; RecalcParPositions places
// the paragraphs one under the other, which fixes the document height and,
// for a full pass, the page breaks and the host's resize request.  The
// paragraph housekeeping shared by layout and editing lives here too:
// copying a paragraph's geometry and releasing its embedded objects
// (ReleaseParObjects is declared with the paragraph copies).
#pragma once

#include <cstdint>

struct TEXT;
struct TEXTPAR;

// Places count paragraphs from first (0 = all to the end, a full pass that
// also rebuilds the page breaks).  first = paragraph count means the last
// paragraph; beyond it nothing is done.
void RecalcParPositions(TEXT* doc, int32_t first, int32_t count);
// Geometry of a paragraph from a source (switch set: only a hanging indent
// that fits), or the defaults without one; -1 without a target, else 0.
int CopyParProperties(TEXT* doc, TEXTPAR* target, const TEXTPAR* source, int onlyIndent);
// Destroys the objects of the object chunks lying wholly inside
// [first, last]; they become released-object chunks.
void ReleaseObjectsInRange(TEXTPAR* par, int32_t first, int32_t last);
