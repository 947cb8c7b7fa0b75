// Hit testing: the text position under a document point.
//
// TEXTCTX::HitTest (declared with the call context) walks the paragraph's
// lines and chunks with the alignment, justification and italic-slant rules
// of painting, and leaves the character under the point and whether the
// point lies over text in g_hitChar and g_hitOverText.
#pragma once

#include <cstdint>

struct TEXT;

// The paragraph that holds document y: the last one whose top lies above
// y (a y exactly at a paragraph's top belongs to the paragraph before);
// 0 for an empty document.
int32_t FindParAtY(const TEXT* doc, int32_t y);
