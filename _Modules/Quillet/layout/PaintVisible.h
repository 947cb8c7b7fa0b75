// Painting the visible area of a control: the paragraphs from the scroll
// position to the bottom of the paint area, laid out on demand, with the
// space between and around them.
#pragma once

struct TEXTCTX;

// The engine's part of a window repaint, on the context's device context
// (bound or acquired): the editing scale's mapping and the horizontal
// origin applied, the clip rectangle taken, the paragraphs inside it laid
// out, the clip rectangle taken again (the layout may have moved the scroll
// position), and the visible paragraphs painted inside the off-screen
// bracket.  Nothing while a stream operation runs on the document.
void PaintWindowArea(TEXTCTX* ctx);
