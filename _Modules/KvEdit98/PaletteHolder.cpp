// The palette as a picture for the control.
#include "PaletteHolder.h"

#include <cstdlib>
#include <vector>

CPaletteHolder::CPaletteHolder() = default;

CPaletteHolder::CPaletteHolder(const CPaletteHolder& other) : CPictureHolder() {
    m_pPict = other.m_pPict;
    if (m_pPict) m_pPict->AddRef();
}

CPaletteHolder& CPaletteHolder::operator=(const CPaletteHolder& other) {
    if (m_pPict == other.m_pPict) return *this;
    if (other.m_pPict) other.m_pPict->AddRef();
    if (m_pPict) m_pPict->Release();
    m_pPict = other.m_pPict;
    return *this;
}

CPaletteHolder::~CPaletteHolder() = default;

BOOL CPaletteHolder::CopyFrom(CPalette* pSource) {
    if (!pSource || !pSource->GetSafeHandle()) return FALSE;
    const int count = pSource->GetEntryCount();
    if (count <= 0) return FALSE;

    HDC screen = ::GetDC(nullptr);
    if (!screen) return FALSE;
    CBitmap bitmap;
    const BOOL made = bitmap.Attach(::CreateCompatibleBitmap(screen, 1, 1));
    ::ReleaseDC(nullptr, screen);
    if (!made || !bitmap.GetSafeHandle()) return FALSE;

    // LOGPALETTE holds one entry; the rest follow it in the same block.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(count - 1));
    auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(count);
    pSource->GetPaletteEntries(0, static_cast<UINT>(count), logical->palPalEntry);
    CPalette palette;
    if (!palette.CreatePalette(logical)) return FALSE;

    // The picture owns both from here on.
    return CreateFromBitmap(&bitmap, &palette, TRUE);
}
