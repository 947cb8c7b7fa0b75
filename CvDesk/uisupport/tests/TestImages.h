// Small helpers of the drawing tests: images made pixel by pixel, and a
// target surface to draw on and read back.
#pragma once
#include <uisupport/OffScreenBuffer.h>
#include <uisupport/OffScreenBufferDC.h>

#include <functional>
#include <memory>

namespace uisupport_test {

// A 24-bit DIB section whose pixel (x, y) is colour(x, y); the caller owns it.
inline HBITMAP MakeBitmap(int width, int height, const std::function<COLORREF(int, int)>& colour) {
    CDibSection dib;
    if (!dib.Create(width, height)) return nullptr;
    HDC hDC = dib.GetDC();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ::SetPixelV(hDC, x, y, colour(x, y));
    dib.ReleaseDC();
    return dib.Detach();
}

// A surface filled with one colour and a DC drawing into it.
class Target {
public:
    Target(int width, int height, COLORREF fill) {
        m_buffer.Create(width, height);
        m_dc = std::make_unique<COffScreenBufferDC>(m_buffer);
        m_dc->FillSolidRect(0, 0, width, height, fill);
    }
    CDC* DC() { return m_dc.get(); }
    COLORREF At(int x, int y) const { return m_dc->GetPixel(x, y); }
    int Count(COLORREF colour, const RECT& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(x, y) == colour) ++n;
        return n;
    }

    // The bounding box of the pixels of `colour`; empty when there are none.
    CRect Bounds(COLORREF colour, const RECT& r) const {
        CRect box(0, 0, 0, 0);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(x, y) == colour) box.UnionRect(box, CRect(x, y, x + 1, y + 1));
        return box;
    }

private:
    COffScreenBuffer m_buffer;
    std::unique_ptr<COffScreenBufferDC> m_dc;
};

}  // namespace uisupport_test
