// The picture column on the left of a standard dialog or sheet: one
// picture drawn stretched to the column, as wide as its aspect ratio
// allows at the column's height.
#pragma once
#include <uisupport/WindowsResource.h>

#include <afxwin.h>

class AFX_EXT_CLASS CLeftColumnImage : public CObject {
public:
    CLeftColumnImage();
    ~CLeftColumnImage() override;

    void SetLeftColumnImage(const CWindowsResource& image) { m_image = image; }
    // TRUE when a picture is named, whether or not it loads.
    BOOL IsImageVisible() const;
    // The width at the given height; 0 on a screen narrower than 800
    // pixels, without a picture, or when it does not load.
    UINT GetLeftColumnImageWidth(int nHeight) const;
    void Draw(CDC* pDC, const CRect& rect) const;

protected:
    CWindowsResource m_image;
};
