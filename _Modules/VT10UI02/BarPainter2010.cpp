/*
 * Draws a bar from one of three PNG pictures and writes a title over it. Draw, DrawTitle and
 * GetBarHeight all reach GetImageSize, whose call to EnsureImage fills the m_images slot that
 * m_barType selects. A slot keeps its picture when the type changes, so going back to an earlier
 * type needs no second load.
 */
#include "BarPainter2010.h"

#include <uisupport/SaveDC.h>

const CVt10UI01::RESOURCE CBarPainter2010::m_nResourceID[3] = {
    CVt10UI01::BAR_IMAGE_TYPE0,
    CVt10UI01::BAR_IMAGE_TYPE1,
    CVt10UI01::BAR_IMAGE_TYPE2,
};

namespace {

// Columns of the right-anchored picture stretched over the bar's left part.
constexpr int kFillColumns = 10;
// The title starts this far from the bar's left edge.
constexpr int kTitleIndent = 10;

}  // namespace

CBarPainter2010::~CBarPainter2010() { m_fontMgr.ReleaseAll(); }

CImageEx* CBarPainter2010::CurrentImage() {
    const int type = static_cast<int>(m_barType);
    return type >= 0 && type < 3 ? &m_images[type] : nullptr;
}

void CBarPainter2010::EnsureImage() {
    CImageEx* image = CurrentImage();
    // A null image also means that m_barType lies outside m_nResourceID, so this return must stay
    // ahead of the lookup below.
    if (!image || !image->IsNull()) return;
    const CWindowsResource picture = CVt10UI01::GetResource(m_nResourceID[m_barType], "PNG");
    image->LoadFromResource(picture.GetInstanceHandle(), picture.GetName(), picture.GetType());
}

CSize CBarPainter2010::GetImageSize() {
    EnsureImage();
    const CImageEx* image = CurrentImage();
    if (!image || image->IsNull()) return CSize(0, 0);
    return CSize(image->GetWidth(), image->GetHeight());
}

UINT CBarPainter2010::GetBarHeight() { return static_cast<UINT>(GetImageSize().cy); }

void CBarPainter2010::Draw(CDC* pDC, CRect* pBar) {
    if (!pDC || !pBar || pBar->IsRectEmpty()) return;
    const CSize size = GetImageSize();
    const CImageEx* image = CurrentImage();
    if (!image || image->IsNull()) return;
    const CRect whole(0, 0, size.cx, size.cy);
    switch (m_barType) {
    case BAR_STRETCH_0:
    case BAR_STRETCH_1:
        image->Draw(pDC->GetSafeHdc(), *pBar, whole);
        break;
    case BAR_ANCHOR_RIGHT:
        // A 1200-pixel bar with a 1024-pixel picture leaves 176 pixels on the left to fill. In an
        // 800-pixel bar nothing is filled, and the picture starts 224 pixels left of the bar's
        // edge.
        if (pBar->Width() > size.cx) {
            const CRect fill(pBar->left, pBar->top, pBar->left + pBar->Width() - size.cx, pBar->bottom);
            image->Draw(pDC->GetSafeHdc(), fill, CRect(0, 0, kFillColumns, size.cy));
        }
        image->Draw(pDC->GetSafeHdc(), pBar->right - size.cx, pBar->top);
        break;
    }
}

void CBarPainter2010::DrawTitle(CDC* pDC, LPCSTR text, const CRect& bar) {
    if (!pDC || !text) return;
    const int height = static_cast<int>(GetBarHeight());
    // The font follows the picture's height, not the bar's: 64 rows give -21.
    CFont* font = m_fontMgr.GetArialFont(-(height / 3), FW_NORMAL, 0);
    CRect area(kTitleIndent, 0, bar.Width(), height);
    kvuilib100::CSaveDC saved(pDC);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(255, 255, 255));
    if (font) pDC->SelectObject(font);
    pDC->DrawText(text, -1, &area, DT_SINGLELINE | DT_VCENTER);
}
