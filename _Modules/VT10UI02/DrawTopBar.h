// Measures of the dialogs' top bar.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CDrawTopBar : public CObject {
public:
    // The narrowest width of a bar that runs from a narrow to a wide
    // strip: the bars of the library have no such minimum.
    static int GetMinWidthNarrowToWideStrip() { return 0; }
};
