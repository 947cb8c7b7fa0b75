// The font cache.
#include "FontCache.h"

#include <cstring>

// The holder ends up at index 0, where the single font is kept.
BOOL CFontCache::GetFromCache(const LOGFONTA* pLogFont, CCachedFont* pFont) {
    return CCache::GetFromCache(pLogFont, pFont);
}

// Needs equal field values, not the same pointer, because the entry is found by its text key.
void CFontCache::PurgeItem(const LOGFONTA* pLogFont) { CCache::PurgeItem(static_cast<const void*>(pLogFont)); }

CString CFontCache::CreateTextKey(const void* pKey) {
    CString key;
    if (pKey == nullptr) return key;
    const auto* lf = static_cast<const LOGFONTA*>(pKey);
    char face[LF_FACESIZE + 1] = {};
    // The extra zero byte of the buffer ends such a name.
    std::memcpy(face, lf->lfFaceName, LF_FACESIZE);  // a face may fill the field without a terminator
    // Every field takes part in the key. Arial with height -12, weight 400 and zeros between them
    // starts "Arial-12000400".
    key.Format("%s%d%d%d%d%d%d%d%d%d%d%d%d%d", face, static_cast<int>(lf->lfHeight), static_cast<int>(lf->lfWidth),
               static_cast<int>(lf->lfEscapement), static_cast<int>(lf->lfOrientation),
               static_cast<int>(lf->lfWeight), lf->lfItalic, lf->lfUnderline, lf->lfStrikeOut, lf->lfCharSet,
               lf->lfOutPrecision, lf->lfClipPrecision, lf->lfQuality, lf->lfPitchAndFamily);
    return key;
}

BOOL CFontCache::CreateDataFromKey(const void* pKey, CPtrArray*& pData) {
    pData = nullptr;
    if (pKey == nullptr) return FALSE;
    HFONT font = ::CreateFontIndirectA(static_cast<const LOGFONTA*>(pKey));
    // Checked before the array is allocated, so a failure leaves nothing to free.
    if (font == nullptr) return FALSE;
    auto* fonts = new CFontArray;
    // The cache item will own this one-element array and delete the font with it.
    fonts->Add(font);
    pData = fonts;
    return TRUE;
}
