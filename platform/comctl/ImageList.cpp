// Image lists: creation, the table of live lists, the grid of cells in the
// image and mask bitmaps, and the list's settings.
#include "ImageListStore.h"

#include <platform/HandleMap.h>
#include <winbase.h>

#include <algorithm>
#include <cstring>

namespace platform::comctl {

using platform::gdi::BitmapObject;
using platform::gdi::PixelBuffer;

namespace {

platform::HandleMap<ImageList, 0x49000000u>& Table() {
    static platform::HandleMap<ImageList, 0x49000000u> table;
    return table;
}

// The image bitmap's layout for the ILC_COLOR* depth: a device-dependent
// bitmap for ILC_COLORDDB, a DIB section of the depth otherwise (ILC_COLOR
// is 4 bpp, as the platform's default depth).
std::shared_ptr<BitmapObject> MakeImageBitmap(UINT flags, int width, int height) {
    const UINT depth = flags & ILC_COLORDDB;
    if (depth == ILC_COLORDDB) return BitmapObject::CreateDevice(width, height, false);
    int bpp = 4;
    switch (depth) {
    case ILC_COLOR8: bpp = 8; break;
    case ILC_COLOR16: bpp = 16; break;
    case ILC_COLOR24: bpp = 24; break;
    case ILC_COLOR32: bpp = 32; break;
    default: bpp = 4; break;
    }
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = -height;  // top-down: cells count rows from the top
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bpp);
    header.biCompression = BI_RGB;
    std::vector<RGBQUAD> colors;
    if (bpp <= 8) colors = platform::gdi::StandardColorTable(bpp);
    return BitmapObject::CreateSection(header, nullptr, std::move(colors));
}

}  // namespace

bool ImageList::Init(int cx, int cy, UINT flags, int initial, int grow) {
    if (cx <= 0 || cy <= 0 || initial < 0) return false;
    cx_ = cx;
    cy_ = cy;
    flags_ = flags;
    grow_ = std::max(grow, 1);
    capacity_ = std::max(initial, 1);
    std::shared_ptr<BitmapObject> image, mask;
    if (!MakeBitmaps(capacity_, image, mask)) return false;
    image_ = image;
    mask_ = mask;
    imageHandle_ = platform::gdi::InsertGdiObjectAs<HBITMAP>(image_);
    if (mask_) maskHandle_ = platform::gdi::InsertGdiObjectAs<HBITMAP>(mask_);
    return true;
}

ImageList::~ImageList() { ReleaseBitmaps(); }

void ImageList::ReleaseBitmaps() {
    // The bitmaps leave the GDI table with the list; a caller that kept
    // their handles from ImageList_GetImageInfo finds them gone.
    if (imageHandle_) platform::gdi::RemoveGdiObject(imageHandle_);
    if (maskHandle_) platform::gdi::RemoveGdiObject(maskHandle_);
    imageHandle_ = maskHandle_ = nullptr;
}

bool ImageList::MakeBitmaps(int capacity, std::shared_ptr<BitmapObject>& image,
                            std::shared_ptr<BitmapObject>& mask) const {
    const int rows = std::max(1, (capacity + kColumns - 1) / kColumns);
    if (rows > 0x7FFFFFFF / cy_ || cx_ > 0x7FFFFFFF / kColumns) return false;
    image = MakeImageBitmap(flags_, cx_ * kColumns, cy_ * rows);
    if (!image) return false;
    mask = nullptr;
    if (flags_ & ILC_MASK) {
        mask = BitmapObject::CreateDevice(cx_ * kColumns, cy_ * rows, true);
        if (!mask) return false;
    }
    return true;
}

bool ImageList::Reinit(int cx, int cy) {
    if (cx <= 0 || cy <= 0) return false;
    const int oldCx = cx_, oldCy = cy_;
    cx_ = cx;
    cy_ = cy;
    std::shared_ptr<BitmapObject> image, mask;
    if (!MakeBitmaps(1, image, mask)) {
        cx_ = oldCx;
        cy_ = oldCy;
        return false;
    }
    ReleaseBitmaps();
    image_ = image;
    mask_ = mask;
    imageHandle_ = platform::gdi::InsertGdiObjectAs<HBITMAP>(image_);
    if (mask_) maskHandle_ = platform::gdi::InsertGdiObjectAs<HBITMAP>(mask_);
    capacity_ = 1;
    count_ = 0;
    alpha_.clear();
    overlays.fill(0);
    return true;
}

RECT ImageList::CellRect(int i) const {
    const int x = (i % kColumns) * cx_;
    const int y = (i / kColumns) * cy_;
    return RECT{x, y, x + cx_, y + cy_};
}

bool ImageList::Resize(int count) {
    if (count < 0) return false;
    if (count > capacity_) {
        // Grow by the grow step when it fits, else by just what is needed.
        const long long stepped = static_cast<long long>(capacity_) + grow_;
        int capacity = stepped > count && stepped <= 0x7FFFFFFF ? static_cast<int>(stepped) : count;
        std::shared_ptr<BitmapObject> image, mask;
        if (!MakeBitmaps(capacity, image, mask)) {
            capacity = count;
            if (!MakeBitmaps(capacity, image, mask)) return false;
        }
        // Same width and cell layout: the old rows copy over as they are.
        std::memcpy(image->Bits(), image_->Bits(), image_->ByteSize());
        if (mask) std::memcpy(mask->Bits(), mask_->Bits(), mask_->ByteSize());
        ReleaseBitmaps();
        image_ = image;
        mask_ = mask;
        imageHandle_ = platform::gdi::InsertGdiObjectAs<HBITMAP>(image_);
        if (mask_) maskHandle_ = platform::gdi::InsertGdiObjectAs<HBITMAP>(mask_);
        capacity_ = capacity;
    }
    const int old = count_;
    count_ = count;
    alpha_.resize(static_cast<size_t>(count), false);
    for (int i = old; i < count; ++i) ClearCell(i);
    return true;
}

void ImageList::ClearCell(int i) {
    const RECT r = CellRect(i);
    PixelBuffer image = image_->Pixels();
    const DWORD black = image.RawFromColor(RGB(0, 0, 0));
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) image.SetRaw(x, y, black);
    if (mask_) {
        PixelBuffer mask = mask_->Pixels();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) mask.SetRaw(x, y, 0);
    }
    alpha_[static_cast<size_t>(i)] = false;
}

void ImageList::CopyCell(ImageList& source, int from, int to) {
    const RECT s = source.CellRect(from);
    const RECT d = CellRect(to);
    PixelBuffer si = source.image_->Pixels();
    PixelBuffer di = image_->Pixels();
    const bool same = si.SameFormat(di);
    const bool sourceMask = source.HasMask();
    PixelBuffer sm = sourceMask ? source.mask_->Pixels() : PixelBuffer();
    PixelBuffer dm = mask_ ? mask_->Pixels() : PixelBuffer();
    for (int y = 0; y < cy_; ++y) {
        for (int x = 0; x < cx_; ++x) {
            const DWORD raw = si.GetRaw(s.left + x, s.top + y);
            di.SetRaw(d.left + x, d.top + y, same ? raw : di.RawFromColor(si.ColorFromRaw(raw)));
            if (mask_) dm.SetRaw(d.left + x, d.top + y, sourceMask ? sm.GetRaw(s.left + x, s.top + y) : 0);
        }
    }
    alpha_[static_cast<size_t>(to)] = same && source.alpha_[static_cast<size_t>(from)];
}

void ImageList::RemoveAt(int i) {
    for (int k = i; k + 1 < count_; ++k) CopyCell(*this, k + 1, k);
    --count_;
    alpha_.resize(static_cast<size_t>(count_));
    // Overlays name images by index: the removed one goes, later ones move.
    for (int& overlay : overlays) {
        if (overlay == i + 1) overlay = 0;
        else if (overlay > i + 1) --overlay;
    }
}

void ImageList::DetectAlpha(int i) {
    if (!Keeps32()) return;
    const RECT r = CellRect(i);
    PixelBuffer image = image_->Pixels();
    bool any = false;
    for (int y = r.top; y < r.bottom && !any; ++y) {
        const std::uint32_t* row = image.Row32(y);
        for (int x = r.left; x < r.right; ++x)
            if (row[x] >> 24) {
                any = true;
                break;
            }
    }
    alpha_[static_cast<size_t>(i)] = any;
}

HIMAGELIST InsertImageList(std::shared_ptr<ImageList> list) {
    return static_cast<HIMAGELIST>(Table().Insert(std::move(list)));
}

std::shared_ptr<ImageList> LookupImageList(HIMAGELIST himl) {
    auto list = himl ? Table().Lookup(himl) : nullptr;
    if (!list) SetLastError(ERROR_INVALID_HANDLE);
    return list;
}

bool RemoveImageList(HIMAGELIST himl) { return himl && Table().Remove(himl) != nullptr; }

std::shared_ptr<ImageList> CreateLike(const ImageList& like, int initial, int grow) {
    auto list = std::make_shared<ImageList>();
    if (!list->Init(like.Cx(), like.Cy(), like.Flags(), initial, grow)) return nullptr;
    list->background = like.background;
    return list;
}

}  // namespace platform::comctl

using namespace platform::comctl;

extern "C" {

HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow) {
    auto list = std::make_shared<ImageList>();
    if (!list->Init(cx, cy, flags, cInitial, cGrow)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return InsertImageList(std::move(list));
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST himl) {
    if (!RemoveImageList(himl)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST himl) {
    auto list = LookupImageList(himl);
    if (!list) return 0;
    std::lock_guard lock(list->mutex);
    return list->Count();
}

BOOL WINAPI ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount) {
    auto list = LookupImageList(himl);
    if (!list) return FALSE;
    if (uNewCount > 0x7FFFFFFFu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(list->mutex);
    if (static_cast<int>(uNewCount) < list->Count()) {
        while (list->Count() > static_cast<int>(uNewCount)) list->RemoveAt(list->Count() - 1);
        return TRUE;
    }
    if (!list->Resize(static_cast<int>(uNewCount))) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
    auto list = LookupImageList(himl);
    if (!list) return FALSE;
    if (!cx || !cy) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *cx = list->Cx();
    *cy = list->Cy();
    return TRUE;
}

BOOL WINAPI ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy) {
    auto list = LookupImageList(himl);
    if (!list) return FALSE;
    std::lock_guard lock(list->mutex);
    if (!list->Reinit(cx, cy)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo) {
    auto list = LookupImageList(himl);
    if (!list) return FALSE;
    std::lock_guard lock(list->mutex);
    if (!pImageInfo || i < 0 || i >= list->Count()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    pImageInfo->hbmImage = list->ImageHandle();
    pImageInfo->hbmMask = list->MaskHandle();
    pImageInfo->Unused1 = 0;
    pImageInfo->Unused2 = 0;
    pImageInfo->rcImage = list->CellRect(i);
    return TRUE;
}

COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk) {
    auto list = LookupImageList(himl);
    if (!list) return CLR_NONE;
    std::lock_guard lock(list->mutex);
    const COLORREF previous = list->background;
    list->background = clrBk;
    return previous;
}

COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST himl) {
    auto list = LookupImageList(himl);
    if (!list) return CLR_NONE;
    std::lock_guard lock(list->mutex);
    return list->background;
}

BOOL WINAPI ImageList_SetOverlayImage(HIMAGELIST himl, int iImage, int iOverlay) {
    auto list = LookupImageList(himl);
    if (!list) return FALSE;
    std::lock_guard lock(list->mutex);
    if (iOverlay < 1 || iOverlay > ImageList::kOverlays || iImage < -1 || iImage >= list->Count()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    list->overlays[static_cast<size_t>(iOverlay - 1)] = iImage + 1;
    return TRUE;
}

}  // extern "C"
