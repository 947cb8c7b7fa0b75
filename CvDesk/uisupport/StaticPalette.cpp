#include "StaticPalette.h"

CStaticPalette::~CStaticPalette() {
    if (m_bOwned && m_hPalette)
        ::DeleteObject(m_hPalette);
}

HPALETTE CStaticPalette::SetPalette(HPALETTE palette, BOOL owned) {
    if (!palette) {
        HDC screen = ::GetDC(nullptr);
        palette = ::CreateHalftonePalette(screen);
        ::ReleaseDC(nullptr, screen);
    }
    HPALETTE previous = m_hPalette;
    if (palette == previous) {
        // Holding the same palette again only changes who owns it.
        m_bOwned = owned ? TRUE : FALSE;
        return previous;
    }
    if (m_bOwned && previous) {
        ::DeleteObject(previous);
        previous = nullptr;
    }
    m_hPalette = palette;
    m_bOwned = owned ? TRUE : FALSE;
    return previous;
}

CStaticPalette& GetStaticPalette() {
    static CStaticPalette palette;
    return palette;
}

CPalette* GetSharedPalette() {
    CStaticPalette& holder = GetStaticPalette();
    if (!holder.GetPalette())
        holder.SetPalette(nullptr, TRUE);
    return CPalette::FromHandle(holder.GetPalette());
}
