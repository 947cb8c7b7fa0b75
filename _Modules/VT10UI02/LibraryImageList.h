// Image lists of the library's strip images, cut from a resource through an
// owner's shared cache.
#pragma once
#include <uisupport/SharedImageListMgr.h>

// The image cut into nCount equal images without a mask; null when the
// image is missing or cannot be cut, so that nothing unusable is cached.
CImageList* GetLibraryImageList(CSharedImageListMgr& manager, const CWindowsResource& image, int nCount);
