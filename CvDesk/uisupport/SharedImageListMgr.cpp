#include "SharedImageListMgr.h"

#include "TransparentDIBSection.h"

CString CSharedImageListMgr::CSharedImageListCreateParams::GetKey() const {
    CString key;
    key.Format("ImageList:%s:%d:%x", static_cast<LPCSTR>(m_image.GetKey()), static_cast<int>(m_nCount),
               static_cast<unsigned>(m_crMask));
    return key;
}

CObject* CSharedImageListMgr::CSharedImageListCreateParams::CreateObject() const {
    // A strip cannot be cut into no images.
    if (m_nCount < 1 || m_nCount > 0x7FFFFFFF) AfxThrowResourceException();
    CTransparentDIBSection strip;
    strip.LoadFromResource(m_image, CTransparentDIBSection::NoTransparency, CTransparentDIBSection::KindFromType);
    const CSize size = strip.GetSize();
    const int count = static_cast<int>(m_nCount);
    // An image that did not load, or one narrower than its count, gives
    // images of no size, which no list holds.
    const int width = size.cx / count;
    HIMAGELIST hList = width > 0 && size.cy > 0 ? ::ImageList_Create(width, size.cy, ILC_COLOR24, count, 0) : nullptr;
    if (!hList) AfxThrowResourceException();
    // The list copies the bitmap's images; the bitmap goes back to the
    // strip, which deletes it.
    HBITMAP hBitmap = strip.Detach();
    if (hBitmap) {
        if (m_crMask == static_cast<COLORREF>(-1))
            ::ImageList_Add(hList, hBitmap, nullptr);
        else
            ::ImageList_AddMasked(hList, hBitmap, m_crMask);
        strip.Attach(hBitmap);
    }
    auto* pList = new CImageList;
    pList->Attach(hList);
    return pList;
}

CImageList* CSharedImageListMgr::GetImageList(const CWindowsResource& image, int nCount, COLORREF crMask) {
    return static_cast<CImageList*>(
        GetSharedObject(CSharedImageListCreateParams(static_cast<UINT>(nCount), image, crMask)));
}

