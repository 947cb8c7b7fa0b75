// Paints a title bar from one of the image library's three 1024 x 64 bar
// pictures and writes a title into it.  The picture of the current bar type
// is loaded on first use.
#pragma once
#include "ImageEx.h"

#include <Vt10UI01.h>
#include <uisupport/SharedFontMgr.h>

class AFX_EXT_CLASS CBarPainter2010 : public CObject {
public:
    enum BAR_TYPE : int {
        BAR_STRETCH_0 = 0,     // the picture stretched whole over the bar
        BAR_STRETCH_1 = 1,     // the same with the second picture
        BAR_ANCHOR_RIGHT = 2,  // at its own size on the right, left part filled
    };

    // The image library's key of each bar type's picture.
    static const CVt10UI01::RESOURCE m_nResourceID[3];

    CBarPainter2010() = default;
    ~CBarPainter2010() override;
    CBarPainter2010(const CBarPainter2010&) = delete;
    CBarPainter2010& operator=(const CBarPainter2010&) = delete;

    // The picture of the new type is loaded on next use.
    void SetBarType(BAR_TYPE type) { m_barType = type; }
    BAR_TYPE GetBarType() const { return m_barType; }
    // The height of the current type's picture; 0 when it cannot be loaded.
    UINT GetBarHeight();
    // Nothing for a null or empty rectangle, or for an unknown type.
    void Draw(CDC* pDC, CRect* pBar);
    // The title in white, vertically centred in the bar's top H pixels from
    // 10 pixels in, on one line clipped at the bar's width.
    void DrawTitle(CDC* pDC, LPCSTR text, const CRect& bar);

protected:
    // The picture's size; (0, 0) when it is not loaded.
    CSize GetImageSize();
    // Loads the current type's picture when it holds none; a failed load is
    // tried again on the next use.
    void EnsureImage();
    // The current type's picture; null for an unknown type.
    CImageEx* CurrentImage();

    BAR_TYPE m_barType = BAR_STRETCH_1;
    CImageEx m_images[3];
    CSharedFontMgr m_fontMgr;
};
