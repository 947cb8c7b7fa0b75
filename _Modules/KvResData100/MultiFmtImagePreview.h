// The static control with which the image pages of the section dialogs
// preview a picture: white, framed, the picture fitted inside.
#pragma once
#include <uisupport/Static2.h>

#include "MultiFmtImage.h"

class AFX_EXT_CLASS CMultiFmtImagePreview : public CStatic2 {
public:
    CMultiFmtImagePreview();
    ~CMultiFmtImagePreview() override;

    void SetImage(const CMultiFmtImage& image);
    const CMultiFmtImage& GetImage() const { return m_image; }
    void CanvasDraw(CDC* pDC, const CRect& rect) override;

protected:
    CMultiFmtImage m_image;
};
