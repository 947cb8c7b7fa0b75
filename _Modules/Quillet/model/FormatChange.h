// Format change without text change: the pending character format given to
// the selection, the properties of one paragraph, and the border gap between
// neighbouring paragraphs.  (The selection's tab and border operations are
// TEXTCTX methods.)
#pragma once

#include <cstdint>

struct TEXT;
struct TEXTPAR;
struct TEXTCTX;

// Gives the characters of the selection the pending character format.
void ApplyCharFormatToRange(TEXTCTX* ctx);

// Sets the properties of paragraph index (par); -4096 leaves a property.
// The left indent given is the body's.  The caller lays the paragraph out.
void SetParProps(TEXTCTX* ctx, TEXT* doc, int32_t index, TEXTPAR* par, int32_t align, int32_t left,
                 int32_t right, int32_t spaceBefore, int32_t tabStep, int32_t spaceAfter, int32_t lineSpacing,
                 int32_t firstIndent);

// The vertical space the borders need between above and below (either may
// be null: the document's start or end); also decides which of the two
// draws the shared line (bits 0x10 and 0x20).
int32_t BorderGap(TEXTPAR* above, TEXTPAR* below);
