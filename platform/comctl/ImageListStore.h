// The storage behind an HIMAGELIST: the image and mask bitmaps, laid out as
// a grid of cells four images wide, and the list's settings.  Private to
// the image-list sources.
#pragma once
#include <platform/comctl/imagelist.h>
#include <platform/gdi/Bitmap.h>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::comctl {

class ImageList {
public:
    // Images per row of the bitmaps.
    static constexpr int kColumns = 4;
    static constexpr int kOverlays = 15;

    // False when the size is not positive or the bitmaps cannot be made.
    bool Init(int cx, int cy, UINT flags, int initial, int grow);

    // A new image size: every image is removed.
    bool Reinit(int cx, int cy);

    int Cx() const { return cx_; }
    int Cy() const { return cy_; }
    UINT Flags() const { return flags_; }
    int Grow() const { return grow_; }
    int Count() const { return count_; }
    bool HasMask() const { return mask_ != nullptr; }
    // 32-bpp lists keep each image's alpha; an image whose alpha bytes are
    // not all zero draws blended by them.
    bool Keeps32() const { return image_->BitsPerPixel() == 32 && image_->IsDibSection(); }
    bool HasAlpha(int i) const { return alpha_[static_cast<size_t>(i)]; }
    void SetHasAlpha(int i, bool value) { alpha_[static_cast<size_t>(i)] = value; }

    HBITMAP ImageHandle() const { return imageHandle_; }
    HBITMAP MaskHandle() const { return maskHandle_; }
    platform::gdi::PixelBuffer ImagePixels() { return image_->Pixels(); }
    platform::gdi::PixelBuffer MaskPixels() { return mask_->Pixels(); }
    RECT CellRect(int i) const;

    // Makes room for `count` images (the grow step at a time) and sets the
    // count; images past the old count are black and opaque.
    bool Resize(int count);
    // Moves images [from + 1, count) down by one and drops the last.
    void RemoveAt(int i);
    // Copies image `from` of `source` (same size, any list) into cell `to`.
    void CopyCell(ImageList& source, int from, int to);
    // Makes cell i black and opaque.
    void ClearCell(int i);
    // Scans the alpha bytes of cell i (32-bpp lists) and records whether
    // the image has alpha.
    void DetectAlpha(int i);

    COLORREF background = CLR_NONE;
    std::array<int, kOverlays> overlays{};  // image index + 1, 0 for none

    // Serialises changes and drawing of one list.
    std::recursive_mutex mutex;

    ~ImageList();

private:
    bool MakeBitmaps(int capacity, std::shared_ptr<platform::gdi::BitmapObject>& image,
                     std::shared_ptr<platform::gdi::BitmapObject>& mask) const;
    void ReleaseBitmaps();

    int cx_ = 0;
    int cy_ = 0;
    UINT flags_ = 0;
    int grow_ = 1;
    int count_ = 0;
    int capacity_ = 0;
    std::vector<bool> alpha_;
    std::shared_ptr<platform::gdi::BitmapObject> image_;
    std::shared_ptr<platform::gdi::BitmapObject> mask_;
    HBITMAP imageHandle_ = nullptr;
    HBITMAP maskHandle_ = nullptr;
};

// The table of live image lists.
HIMAGELIST InsertImageList(std::shared_ptr<ImageList> list);
// The list a handle names, or null (bad handles never reach the storage).
std::shared_ptr<ImageList> LookupImageList(HIMAGELIST himl);
bool RemoveImageList(HIMAGELIST himl);

// A blank list with the size, flags and settings of `like`.
std::shared_ptr<ImageList> CreateLike(const ImageList& like, int initial, int grow);

}  // namespace platform::comctl
