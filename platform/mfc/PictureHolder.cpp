// CPictureHolder: one standard picture made from a bitmap, icon or
// metafile, rendered whole and exchanged as an IPictureDisp.
#include <afxctl.h>

namespace {

// Holds one reference to a COM picture and replaces it as a whole. The various create methods fill
// a PICTDESC, prepared here with its size and type, and pass it to Create, which swaps the new
// picture in once it exists. SetPictureDispatch takes a picture from outside instead, and Render,
// GetType and GetPictureDispatch work on whatever is held, including nothing.
PICTDESC Description(UINT type) {
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = type;
    return desc;
}

}  // namespace

// Null means no picture at all, which GetType reports differently from the PICTYPE_NONE picture
// that CreateEmpty makes.
CPictureHolder::CPictureHolder() : m_pPict(NULL) {}

CPictureHolder::~CPictureHolder() {
    if (m_pPict != NULL) m_pPict->Release();
}

// The old picture is released after the new one is made, so a failure leaves the holder as it was.
// With bOwn TRUE the picture destroys the handle in desc when it goes; with FALSE the caller must
// keep that handle alive as long as the picture.
BOOL CPictureHolder::Create(PICTDESC& desc, BOOL bOwn) {
    LPPICTURE picture = NULL;
    if (FAILED(OleCreatePictureIndirect(&desc, IID_IPicture, bOwn, reinterpret_cast<void**>(&picture))))
        return FALSE;
    if (m_pPict != NULL) m_pPict->Release();
    m_pPict = picture;
    return TRUE;
}

BOOL CPictureHolder::CreateEmpty() {
    PICTDESC desc = Description(PICTYPE_NONE);
    return Create(desc, FALSE);
}

// The bitmap loaded here belongs to this method until the picture takes it, so it is deleted if
// the picture cannot be made.
BOOL CPictureHolder::CreateFromBitmap(UINT idResource) {
    HBITMAP bitmap = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(idResource));
    if (bitmap == NULL) return FALSE;
    if (CreateFromBitmap(bitmap, NULL, TRUE)) return TRUE;
    ::DeleteObject(bitmap);
    return FALSE;
}

BOOL CPictureHolder::CreateFromBitmap(CBitmap* pBitmap, CPalette* pPal, BOOL bTransferOwnership) {
    // Null wrappers are accepted and passed on as null handles.
    HBITMAP bitmap = pBitmap != NULL ? static_cast<HBITMAP>(pBitmap->GetSafeHandle()) : NULL;
    HPALETTE palette = pPal != NULL ? static_cast<HPALETTE>(pPal->GetSafeHandle()) : NULL;
    // Returning before the detach leaves both wrappers with their handles when creation fails.
    if (!CreateFromBitmap(bitmap, palette, bTransferOwnership)) return FALSE;
    if (bTransferOwnership) {
        // The picture owns the bitmap now; the palette is let go of as well
        // (a picture never destroys its palette, so it stays the caller's).
        if (pBitmap != NULL) pBitmap->Detach();
        if (pPal != NULL) pPal->Detach();
    }
    return TRUE;
}

BOOL CPictureHolder::CreateFromBitmap(HBITMAP hbm, HPALETTE hpal, BOOL bTransferOwnership) {
    PICTDESC desc = Description(PICTYPE_BITMAP);
    desc.bmp.hbitmap = hbm;
    desc.bmp.hpal = hpal;
    return Create(desc, bTransferOwnership);
}

BOOL CPictureHolder::CreateFromMetafile(HMETAFILE hmf, int xExt, int yExt, BOOL bTransferOwnership) {
    PICTDESC desc = Description(PICTYPE_METAFILE);
    // The extents go with the handle because a Windows metafile does not carry its own size;
    // PICTDESC takes them in HIMETRIC units.
    desc.wmf.hmeta = hmf;
    desc.wmf.xExt = xExt;
    desc.wmf.yExt = yExt;
    return Create(desc, bTransferOwnership);
}

BOOL CPictureHolder::CreateFromIcon(UINT idResource) {
    HICON icon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(idResource));
    return icon != NULL && CreateFromIcon(icon, TRUE);
}

BOOL CPictureHolder::CreateFromIcon(HICON hIcon, BOOL bTransferOwnership) {
    PICTDESC desc = Description(PICTYPE_ICON);
    desc.icon.hicon = hIcon;
    return Create(desc, bTransferOwnership);
}

short CPictureHolder::GetType() {
    // This value remains when there is no picture to ask, and GetDisplayString then shows
    // "(Unknown)".
    SHORT type = PICTYPE_UNINITIALIZED;
    if (m_pPict != NULL) m_pPict->get_Type(&type);
    return type;
}

BOOL CPictureHolder::GetDisplayString(CString& strValue) {
    switch (GetType()) {
    case PICTYPE_NONE:
        strValue = "(None)";
        break;
    case PICTYPE_BITMAP:
        strValue = "(Bitmap)";
        break;
    case PICTYPE_METAFILE:
        strValue = "(Metafile)";
        break;
    case PICTYPE_ICON:
        strValue = "(Icon)";
        break;
    case PICTYPE_ENHMETAFILE:
        strValue = "(Enhanced Metafile)";
        break;
    default:
        strValue = "(Unknown)";
        break;
    }
    return TRUE;
}

// The caller gets its own reference and must Release it. The result is null when there is no
// picture or it lacks the interface.
LPPICTUREDISP CPictureHolder::GetPictureDispatch() {
    LPPICTUREDISP dispatch = NULL;
    if (m_pPict != NULL) m_pPict->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(&dispatch));
    return dispatch;
}

// Keeps the reference that QueryInterface returns and leaves the caller's own alone. The new
// reference is taken before the old is released, so passing in the picture already held works.
void CPictureHolder::SetPictureDispatch(LPPICTUREDISP pDisp) {
    LPPICTURE picture = NULL;
    if (pDisp != NULL && SUCCEEDED(pDisp->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture)))) {
        if (m_pPict != NULL) m_pPict->Release();
        m_pPict = picture;
        return;
    }
    // Null, or an object that is not a picture, puts an empty picture in place of the old one.
    CreateEmpty();
}

void CPictureHolder::Render(CDC* pDC, const CRect& rcRender, const CRect& rcWBounds) {
    if (pDC == NULL || m_pPict == NULL) return;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    m_pPict->get_Width(&width);
    m_pPict->get_Height(&height);
    // With no extent in one direction there is no source area to scale.
    if (width == 0 || height == 0) return;
    const RECT bounds = rcWBounds;
    // A picture's HIMETRIC y axis points up, so the source starts at the top, y = height, and runs
    // down by -height; a positive extent from 0 would draw it upside down. The bounds matter when
    // the target DC is a metafile.
    m_pPict->Render(pDC->GetSafeHdc(), rcRender.left, rcRender.top, rcRender.Width(), rcRender.Height(), 0, height,
                    width, -height, &bounds);
}
