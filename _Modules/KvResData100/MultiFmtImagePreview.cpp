// The picture preview of the section dialogs' image pages.
#include "MultiFmtImagePreview.h"

CMultiFmtImagePreview::CMultiFmtImagePreview() = default;

CMultiFmtImagePreview::~CMultiFmtImagePreview() = default;

void CMultiFmtImagePreview::SetImage(const CMultiFmtImage& image) {
    m_image = image;
    if (GetSafeHwnd()) Invalidate();
}

void CMultiFmtImagePreview::CanvasDraw(CDC* pDC, const CRect& rect) {
    CRect client = rect;
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* previousPen = pDC->SelectObject(&pen);
    CGdiObject* previousBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(&client);
    pDC->SelectObject(previousBrush);
    pDC->SelectObject(previousPen);

    const CRect placement = m_image.GetRect();
    const int pictureWidth = placement.Width();
    const int pictureHeight = placement.Height();
    if (pictureWidth == 0 || pictureHeight == 0) return;

    CRect inner = client;
    inner.DeflateRect(1, 1);
    int width = inner.Width();
    int height = width * pictureHeight / pictureWidth;
    if (client.Height() < height) {
        height = inner.Height();
        width = height * pictureWidth / pictureHeight;
    }
    m_image.Draw(pDC, CRect(inner.left, inner.top, inner.left + width, inner.top + height));
}
