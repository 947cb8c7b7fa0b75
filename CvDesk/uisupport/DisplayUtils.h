// Small display and window helpers: colour depth, twips mapping, the
// foreground test and the rescaling of a shown dialog's layout.
#pragma once
#include <afxwin.h>

// TRUE when the desktop shows at least 256 colours: a palette of 256 or
// more entries, 256 or more colours, or more than 7 bits per pixel.
BOOL HasEnoughDisplayColors();

// One logical unit becomes one twip: MM_ANISOTROPIC with window extent
// 1440 x 1440, viewport extent the context's pixels per inch, origins 0.
void SetTwipsMapMode(CDC* dc);

// TRUE when the last active popup of the window's top-level window is the
// foreground window.
BOOL IsApplicationInForeground(HWND hwnd);

// Lays a shown dialog out at `factor` pixels per dialog unit: every child
// (a combo box by its dropped-down rectangle) and the client area.
void ScaleDialogLayout(CWnd* dialog, UINT factor);
