// A 24-bit DIB section used as a paint buffer: draw into it through a
// COffScreenBufferDC, then copy it to the screen with Draw.
#pragma once
#include <uisupport/DibSection.h>

class COffScreenBufferDC;

class COffScreenBuffer : public CObject {
public:
    COffScreenBuffer() noexcept = default;
    ~COffScreenBuffer() override;

    // Replaces any bitmap held by a new one of width x height.
    BOOL Create(int width, int height);
    BOOL IsEmpty() const { return m_dib.IsEmpty(); }
    CSize GetSize() const { return m_dib.GetSize(); }
    // The number of COffScreenBufferDC objects open on the buffer.
    int GetDCCount() const { return m_nDCCount; }

    // Copies the buffer's area at (x, y) of dst's size, in the logical
    // coordinates of the buffer's DC, to dst on pDC (the whole buffer at
    // the origin when dst is null).  FALSE for an empty buffer.
    BOOL Draw(CDC* pDC, const CRect* pDst = nullptr, int x = 0, int y = 0);

private:
    friend class COffScreenBufferDC;
    CDibSection m_dib;
    int m_nDCCount = 0;
};

