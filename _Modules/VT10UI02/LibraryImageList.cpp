/*
 * Turns an MFC exception from the shared cache into null, so callers need no handler.
 */
#include "LibraryImageList.h"

CImageList* GetLibraryImageList(CSharedImageListMgr& manager, const CWindowsResource& image, int nCount) {
    try {
        return manager.GetImageList(image, nCount, static_cast<COLORREF>(-1));
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
}
