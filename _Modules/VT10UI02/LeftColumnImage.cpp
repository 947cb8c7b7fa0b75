/*
 * Sizes and draws the column picture, loading it afresh from the stored reference on each call, so
 * no decoded copy is kept between paints.
 */
#include "LeftColumnImage.h"

#include "OwnerDrawDlg.h"

#include <uisupport/TransparentDIBSection.h>

CLeftColumnImage::CLeftColumnImage() = default;

CLeftColumnImage::~CLeftColumnImage() = default;

BOOL CLeftColumnImage::IsImageVisible() const { return !m_image.IsEmpty(); }

UINT CLeftColumnImage::GetLeftColumnImageWidth(int nHeight) const {
    if (COwnerDrawDlg::IsSmallScreen800() || !IsImageVisible()) return 0;
    CTransparentDIBSection picture;
    picture.LoadFromResource(m_image, CTransparentDIBSection::NoTransparency, CTransparentDIBSection::KindFromType);
    const CSize size = picture.GetSize();
    if (size.cy <= 0) return 0;
    // A 100 x 400 picture at height 234 gives 234 * 100 / 400 = 58. The product is taken in 64
    // bits so that it cannot overflow, and a negative height ends as 0.
    const long long width = static_cast<long long>(nHeight) * size.cx / size.cy;
    return width > 0 ? static_cast<UINT>(width) : 0;
}

void CLeftColumnImage::Draw(CDC* pDC, const CRect& rect) const {
    if (!IsImageVisible() || rect.IsRectEmpty()) return;
    CTransparentDIBSection picture;
    picture.LoadFromResource(m_image, CTransparentDIBSection::NoTransparency, CTransparentDIBSection::KindFromType);
    if (picture.IsEmpty()) return;
    const CSize size = picture.GetSize();
    picture.StretchDraw(pDC, rect, CRect(0, 0, size.cx, size.cy));
}
