// The module's shared halftone palette.  Images drawn by the library look
// right on displays of 256 colours or fewer only through it; every canvas
// paint selects it into the paint device context.
#pragma once
#include <afxwin.h>

class CStaticPalette {
public:
    CStaticPalette() = default;
    virtual ~CStaticPalette();
    CStaticPalette(const CStaticPalette&) = delete;
    CStaticPalette& operator=(const CStaticPalette&) = delete;

    // Holds `palette` (a fresh halftone palette for the screen when null),
    // deleting it when replaced and at module exit if `owned`.  Returns the
    // handle held before, or null when that one was owned and so deleted.
    HPALETTE SetPalette(HPALETTE palette, BOOL owned);
    HPALETTE GetPalette() const { return m_hPalette; }

private:
    HPALETTE m_hPalette = nullptr;
    BOOL m_bOwned = FALSE;
};

// The module's palette holder, made empty on first use.
CStaticPalette& GetStaticPalette();
// The held palette as a temporary CPalette (an owned halftone palette is
// made first when none is held).  Callers never delete it.
CPalette* GetSharedPalette();
