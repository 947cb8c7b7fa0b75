// New lists from existing ones: ImageList_Merge and ImageList_Duplicate.
#include "ImageListStore.h"

#include <winbase.h>

#include <algorithm>

namespace platform::comctl {
namespace {

// Draws image `index` of `source` into cell 0 of `target` at (dx, dy) where
// the source is opaque, clearing the target's mask there.
void DrawOpaquePart(ImageList& target, ImageList& source, int index, int dx, int dy) {
    const RECT s = source.CellRect(index);
    platform::gdi::PixelBuffer si = source.ImagePixels();
    platform::gdi::PixelBuffer di = target.ImagePixels();
    platform::gdi::PixelBuffer sm = source.HasMask() ? source.MaskPixels() : platform::gdi::PixelBuffer();
    platform::gdi::PixelBuffer dm = target.MaskPixels();
    const bool same = si.SameFormat(di);
    for (int y = 0; y < source.Cy(); ++y) {
        for (int x = 0; x < source.Cx(); ++x) {
            if (source.HasMask() && sm.GetRaw(s.left + x, s.top + y)) continue;
            const DWORD raw = si.GetRaw(s.left + x, s.top + y);
            di.SetRaw(dx + x, dy + y, same ? raw : di.RawFromColor(si.ColorFromRaw(raw)));
            dm.SetRaw(dx + x, dy + y, 0);
        }
    }
}

}  // namespace
}  // namespace platform::comctl

using namespace platform::comctl;

extern "C" {

HIMAGELIST WINAPI ImageList_Merge(HIMAGELIST himl1, int i1, HIMAGELIST himl2, int i2, int dx, int dy) {
    auto first = LookupImageList(himl1);
    auto second = LookupImageList(himl2);
    if (!first || !second) return nullptr;
    std::scoped_lock lock(first->mutex, second->mutex);
    if (i1 < 0 || i1 >= first->Count() || i2 < 0 || i2 >= second->Count()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The new image covers both: the first at (x1, y1), the second at its
    // offset from the first.
    const int x1 = dx < 0 ? -dx : 0, y1 = dy < 0 ? -dy : 0;
    const int x2 = dx < 0 ? 0 : dx, y2 = dy < 0 ? 0 : dy;
    const int cx = std::max(x1 + first->Cx(), x2 + second->Cx());
    const int cy = std::max(y1 + first->Cy(), y2 + second->Cy());
    auto merged = std::make_shared<ImageList>();
    if (!merged->Init(cx, cy, first->Flags() | ILC_MASK, 1, 1) || !merged->Resize(1)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Everything the two images do not cover is transparent.
    platform::gdi::PixelBuffer mask = merged->MaskPixels();
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) mask.SetRaw(x, y, 1);
    DrawOpaquePart(*merged, *first, i1, x1, y1);
    DrawOpaquePart(*merged, *second, i2, x2, y2);
    merged->DetectAlpha(0);
    merged->background = first->background;
    return InsertImageList(std::move(merged));
}

HIMAGELIST WINAPI ImageList_Duplicate(HIMAGELIST himl) {
    auto list = LookupImageList(himl);
    if (!list) return nullptr;
    std::lock_guard lock(list->mutex);
    auto copy = CreateLike(*list, list->Count(), list->Grow());
    if (!copy || !copy->Resize(list->Count())) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    for (int i = 0; i < list->Count(); ++i) copy->CopyCell(*list, i, i);
    copy->overlays = list->overlays;
    return InsertImageList(std::move(copy));
}

}  // extern "C"
