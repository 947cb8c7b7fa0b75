// Off-screen painting: the bracket around screen painting.  Inside it the
// paragraph painters draw either into a memory device context that every
// control of the process shares a bitmap for (the image is copied to the
// window at the end, so the window never shows a half-painted line), or
// directly into the window's device context.  The bracket also lays the
// background: the background colour, the snapshot of what lies under a
// transparent control, and a bitmap background picture.
#pragma once

#include <windows.h>

#include <cstdint>

struct TEXT;

// Flags of TEXTCTX::BeginOffscreenPaint.
constexpr int kOffscreenMemory = 1;           // paint into the memory device context
constexpr int kOffscreenTransparentText = 2;  // text drawn without its background
constexpr int kOffscreenFill = 4;             // the paint area filled with the background colour

// The bracket flags after typing: into the memory device context with the
// paint area filled, or straight to the window with a transparent text
// background when the document asks for no buffering and has neither a
// snapshot nor a bitmap picture behind it.
int TypingBracketFlags(const TEXT* doc);

// The type of the document's background picture (0 none, also without a
// picture; 1 a bitmap; the picture's own type otherwise).
int32_t BackgroundPictureType(const TEXT* doc);
// Whether the background picture is a bitmap.
bool HasBitmapBackground(const TEXT* doc);

// The shared off-screen bitmap, created on first use compatible with the
// device context: as wide as the widest live control's window (or the
// painting window, when wider) plus 100 pixels rounded up to 16, as high as
// the highest plus 100 rounded up to 8.  Null when it cannot be created.
HBITMAP GetOffscreenBitmap(HDC dc, HWND painting = nullptr);
// Gives every live control's document its bitmap back and deletes its
// memory device context, then deletes the shared bitmap.
void FreeOffscreenBitmaps();
// The same for one document's memory device context.
void ReleaseMemoryDC(TEXT* doc);
