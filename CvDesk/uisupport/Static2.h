// The static control of owner-drawn dialogs: painted through the canvas of
// its dialog, so that labels draw transparently over the dialog's
// background, and able to show a resource image in four layouts.
#pragma once
#include <uisupport/CanvasHook.h>
#include <uisupport/PaletteHook.h>
#include <uisupport/TransparentDIBSection.h>
#include <uisupport/WindowsResource.h>

// How a static is drawn, from its style: text (SS_LEFT, SS_CENTER,
// SS_RIGHT, SS_LEFTNOWORDWRAP), image (SS_OWNERDRAW), or not at all.
enum StaticDrawKind { StaticDrawImage = 0, StaticDrawText = 1, StaticDrawNone = 2 };
int GetStaticDrawKind(CWnd* pWnd);

class CStatic2 : public CStatic, public CCanvasHook {
    DECLARE_DYNAMIC(CStatic2)
public:
    // Image layouts.
    enum DrawMode { DrawStretched = 0, DrawFit = 1, DrawNineGrid = 2, DrawFitAndSize = 3 };

    // With bAutoDelete the object deletes itself after WM_NCDESTROY.
    explicit CStatic2(BOOL bAutoDelete = FALSE);
    ~CStatic2() override;

    // Makes a text or image static of the "STATIC" class a CStatic2; null
    // for any other window and for one that already is one.
    static CStatic2* SubclassIfYouCan(CWnd* pWnd, BOOL bAutoDelete);

    // Stores the image and its layout (no repaint); DrawFitAndSize sizes
    // the control to the image.
    void SetImage(const CWindowsResource& image, int nDrawMode, COLORREF crTransparent);
    void ApplyImageSize();
    void LoadImage(CTransparentDIBSection* pImage);
    // Slot 0 the text colour, slot 1 the background (-1 transparent);
    // returns the slot's previous colour and repaints.
    COLORREF SetColor(int nSlot, COLORREF colour);

    void CanvasDraw(CDC* pDC, const CRect& rect) override;
    BOOL Invalidate(BOOL bErase = TRUE) override;
    using CCanvasHook::InvalidateRect;
    virtual void InvalidateRect(const RECT* rect, BOOL bErase = TRUE);

protected:
    void PreSubclassWindow() override;
    void DrawImage(CDC* pDC);
    void DrawText(CDC* pDC);

    afx_msg void OnNcDestroy();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAcceleratorVisibility(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CPaletteHook m_paletteHook;
    BOOL m_bAutoDelete;
    // Corners of the rounded rectangle behind opaque text; (0, 0) square.
    int m_nCornerWidth = 0;
    int m_nCornerHeight = 0;
    int m_nDrawMode = DrawFit;
    CWindowsResource m_image;
    COLORREF m_crTransparent = CTransparentDIBSection::NoTransparency;
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crBack = static_cast<COLORREF>(-1);
};

