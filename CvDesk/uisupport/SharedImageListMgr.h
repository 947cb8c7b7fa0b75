// Per-owner access to the module's shared image lists: a resource image
// cut into equal images.  The lists belong to the cache.
#pragma once
#include <uisupport/SharedObjMgr.h>
#include <uisupport/WindowsResource.h>

#include <afxcmn.h>

class CSharedImageListMgr : public CSharedObjMgr {
public:
    class CSharedImageListCreateParams : public CSharedObjCreateParams {
    public:
        CSharedImageListCreateParams(UINT nCount, const CWindowsResource& image, COLORREF crMask)
            : m_nCount(nCount), m_image(image), m_crMask(crMask) {}
        // "ImageList:<image key>:<count>:<mask>".
        CString GetKey() const override;
        // Throws CResourceException when no list can be made (an image that
        // does not load, a count below 1).
        CObject* CreateObject() const override;

    private:
        UINT m_nCount;
        CWindowsResource m_image;
        COLORREF m_crMask;
    };

    // crMask -1: no mask.
    CImageList* GetImageList(const CWindowsResource& image, int nCount, COLORREF crMask);
};

