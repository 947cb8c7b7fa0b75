// The class library's control support: the holders of a standard picture
// (CPictureHolder) and of a standard font (CFontHolder).
#pragma once
#include <afxwin.h>
#include <olectl.h>

// Holds one standard picture: made from a bitmap, icon or metafile (or
// empty), rendered into a rectangle, and exchanged as an IPictureDisp.
class PLATFORM_API CPictureHolder {
public:
    CPictureHolder();
    ~CPictureHolder();
    CPictureHolder(const CPictureHolder&) = delete;
    CPictureHolder& operator=(const CPictureHolder&) = delete;

    // Each Create replaces the held picture; FALSE leaves it as it was.
    BOOL CreateEmpty();
    // The bitmap resource of the resource module; the picture owns it.
    BOOL CreateFromBitmap(UINT idResource);
    // With bTransferOwnership the picture takes the handles from the
    // objects (they are detached) and destroys the bitmap when it goes.
    BOOL CreateFromBitmap(CBitmap* pBitmap, CPalette* pPal = NULL, BOOL bTransferOwnership = TRUE);
    BOOL CreateFromBitmap(HBITMAP hbm, HPALETTE hpal = NULL, BOOL bTransferOwnership = FALSE);
    // xExt and yExt are the metafile's extents in HIMETRIC.
    BOOL CreateFromMetafile(HMETAFILE hmf, int xExt, int yExt, BOOL bTransferOwnership = FALSE);
    BOOL CreateFromIcon(UINT idResource);
    BOOL CreateFromIcon(HICON hIcon, BOOL bTransferOwnership = FALSE);

    // PICTYPE_*; PICTYPE_UNINITIALIZED without a picture.
    short GetType();
    // What a property browser shows: "(None)", "(Bitmap)", "(Icon)", ...
    BOOL GetDisplayString(CString& strValue);
    // The picture's IPictureDisp, counted for the caller; NULL without one.
    LPPICTUREDISP GetPictureDispatch();
    // Holds the picture behind pDisp (an empty picture for NULL or an
    // object that is not a picture).
    void SetPictureDispatch(LPPICTUREDISP pDisp);
    // Draws the whole picture upright into rcRender; rcWBounds bounds a
    // metafile device context.
    void Render(CDC* pDC, const CRect& rcRender, const CRect& rcWBounds);

    LPPICTURE m_pPict;

private:
    BOOL Create(PICTDESC& desc, BOOL bOwn);
};

// Holds one standard font for a control: made from a FONTDESC or a clone of
// an ambient font, realised as a GDI font for the screen or a given ratio.
class PLATFORM_API CFontHolder {
public:
    // pNotify (may be NULL) is connected to each font the holder takes, so
    // that it hears of the font's property changes; the connection does
    // not count a reference on it.
    explicit CFontHolder(LPPROPERTYNOTIFYSINK pNotify);
    ~CFontHolder();
    CFontHolder(const CFontHolder&) = delete;
    CFontHolder& operator=(const CFontHolder&) = delete;

    // A clone of the ambient font when one is given and is a font, else a
    // font of pFontDesc (NULL: 8-point "MS Sans Serif").
    void InitializeFont(const FONTDESC* pFontDesc = NULL, LPDISPATCH pFontDispAmbient = NULL);
    // Holds pNewFont, taking over the caller's reference (the sink is
    // disconnected from the old font and connected to the new one).
    void SetFont(LPFONT pNewFont);
    void ReleaseFont();
    // The GDI font for the screen (its pixels per inch against 2540
    // HIMETRIC), or for the given ratio; NULL without a font.  The font
    // object owns the handle.
    HFONT GetFontHandle();
    HFONT GetFontHandle(long cyLogical, long cyHimetric);
    // Selects the font for the ratio into pDC; the font that was selected.
    CFont* Select(CDC* pDC, long cyLogical, long cyHimetric);
    BOOL GetDisplayString(CString& strValue);
    // The font's IFontDisp, counted for the caller; NULL without a font.
    LPFONTDISP GetFontDispatch();
    // The metrics of the font for the screen; zeroed without a font.
    void QueryTextMetrics(LPTEXTMETRIC lptm);

    LPFONT m_pFont;

protected:
    LPPROPERTYNOTIFYSINK m_pNotify;
    DWORD m_dwConnectCookie;  // the sink's connection to m_pFont, 0 without one
};
