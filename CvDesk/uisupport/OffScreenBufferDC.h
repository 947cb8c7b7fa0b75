// The device context that draws into a COffScreenBuffer.  It is the
// buffer's own pooled DC with its state saved on construction and restored
// on destruction; output and queries both go to that DC, never to a
// separate attribute context.
#pragma once
#include <uisupport/OffScreenBuffer.h>

class COffScreenBufferDC : public CDC {
public:
    explicit COffScreenBufferDC(COffScreenBuffer& buffer);
    ~COffScreenBufferDC() override;

    BOOL PtVisible(int x, int y) const override;
    BOOL RectVisible(LPCRECT lpRect) const override;
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) override;
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                    LPINT lpDxWidths) override;
    CSize TabbedTextOut(int x, int y, LPCSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions,
                        int nTabOrigin) override;
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) override;
    int DrawTextEx(LPSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams) override;
    int Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData) override;

    // The base's CString forms call the overrides above.
    using CDC::DrawText;
    using CDC::DrawTextEx;
    using CDC::ExtTextOut;
    using CDC::PtVisible;
    using CDC::TabbedTextOut;
    using CDC::TextOut;

private:
    COffScreenBuffer* m_pBuffer;
    CDibSectionDC m_dibDC;
    int m_nSavedDC;
};

