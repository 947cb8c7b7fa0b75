// Paragraph properties of the selection as a whole, and linear character
// offsets (a paragraph break counts as two characters, the CR LF of the
// plain text).
//
// The selected paragraphs run from the selection start's paragraph to the
// selection end's, both included.  A getter answers the value every selected
// paragraph shares, or -4096 when they differ; 0 for a document without
// paragraphs.
#pragma once

#include <cstdint>

struct TEXT;

int32_t GetSelAlignment(TEXT* doc);
// The left indent of the body: with a hanging first line, left edge less it.
int32_t GetSelLeftIndent(TEXT* doc);
int32_t GetSelRightIndent(TEXT* doc);
int32_t GetSelSpaceBefore(TEXT* doc);
int32_t GetSelTabStep(TEXT* doc);
int32_t GetSelSpaceAfter(TEXT* doc);
int32_t GetSelLineSpacing(TEXT* doc);
int32_t GetSelFirstIndent(TEXT* doc);
// Border bits without the drawing bits 0x10-0x80 and bit 31.
int32_t GetSelBorders(TEXT* doc);
// Position of tab stop n; paragraphs without it are passed over.
int32_t GetSelTabPosition(TEXT* doc, int32_t n);
// The largest number of tab stops of a selected paragraph.
int32_t GetSelTabCount(TEXT* doc);

// Characters from selection start to selection end.
int32_t GetSelLength(TEXT* doc);
// Characters between two positions; (32000, 32000) is the document end.
int32_t LengthBetween(TEXT* doc, int32_t p1, int32_t c1, int32_t p2, int32_t c2);
// The position n characters after (p, c).
void AdvancePosition(TEXT* doc, int32_t p, int32_t c, int32_t n, int32_t* outPar, int32_t* outChr);
