// Dialog templates rescaled so that one dialog unit becomes a fixed number
// of pixels, whatever the dialog font and the screen: dialogs laid over
// fixed-size artwork keep their pixel layout.
#pragma once
#include <uisupport/WindowsResource.h>

#include <cstddef>

// A movable block holding a copy of the template with the position and
// size of the dialog and of every control rewritten; null when the
// template cannot be loaded or is damaged.  The caller frees the block.
HGLOBAL RescaleDialogTemplate(const CWindowsResource& dialogTemplate, int unitX, int unitY);

// The steps behind it, on a template's bytes (DLGTEMPLATE or DLGTEMPLATEEX).
// The pixel size of the dialog as its font measures it on the screen;
// (0, 0) for a damaged template.
CSize GetDialogTemplateSizeInPixels(const BYTE* pTemplate, size_t size);
// Rewrites x and cx as value * unitX * cx / measured.cx, y and cy as
// value * unitY * cy / measured.cy, for the dialog and every control.
// FALSE, with the bytes untouched, for a damaged template.
BOOL RescaleDialogTemplateBytes(BYTE* pTemplate, size_t size, int unitX, int unitY, CSize measured);

