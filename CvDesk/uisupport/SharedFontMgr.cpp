#include "SharedFontMgr.h"

#include <cstring>

CString CSharedFontMgr::CSharedFontCreateParams::GetKey() const {
    const LOGFONT& lf = m_logFont;
    // The face name may fill its buffer without a terminator.
    const CString face(lf.lfFaceName, static_cast<int>(strnlen(lf.lfFaceName, LF_FACESIZE)));
    CString key;
    key.Format("FONT:%s%x%x%x%x%x%x%x%x%x%x%x%x%x", static_cast<LPCSTR>(face), static_cast<unsigned>(lf.lfHeight),
               static_cast<unsigned>(lf.lfWidth), static_cast<unsigned>(lf.lfEscapement),
               static_cast<unsigned>(lf.lfOrientation), static_cast<unsigned>(lf.lfWeight),
               static_cast<unsigned>(static_cast<BYTE>(lf.lfItalic)),
               static_cast<unsigned>(static_cast<BYTE>(lf.lfUnderline)),
               static_cast<unsigned>(static_cast<BYTE>(lf.lfStrikeOut)),
               static_cast<unsigned>(static_cast<BYTE>(lf.lfCharSet)),
               static_cast<unsigned>(static_cast<BYTE>(lf.lfOutPrecision)),
               static_cast<unsigned>(static_cast<BYTE>(lf.lfClipPrecision)),
               static_cast<unsigned>(static_cast<BYTE>(lf.lfQuality)),
               static_cast<unsigned>(static_cast<BYTE>(lf.lfPitchAndFamily)));
    return key;
}

CObject* CSharedFontMgr::CSharedFontCreateParams::CreateObject() const {
    auto* pFont = new CFont;
    pFont->CreateFontIndirect(&m_logFont);
    return pFont;
}

CFont* CSharedFontMgr::GetFont(const LOGFONT* pLogFont) {
    return static_cast<CFont*>(GetSharedObject(CSharedFontCreateParams(pLogFont)));
}

CFont* CSharedFontMgr::GetArialFont(int nHeight, int nWeight, int nFlags) {
    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = nHeight;
    lf.lfWeight = nWeight;
    lf.lfUnderline = (nFlags & 1) ? 1 : 0;
    lf.lfItalic = (nFlags & 2) ? 1 : 0;
    std::strcpy(lf.lfFaceName, "Arial");
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    return GetFont(&lf);
}

