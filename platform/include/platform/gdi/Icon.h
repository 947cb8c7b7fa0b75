// Icon and cursor objects (HICON, HCURSOR).  They live in the GDI handle
// table but are USER objects on the platform, so ObjectType() is 0 and
// GetObjectType answers 0 for them.  Internal to the GDI layer: the
// device-context code draws them (DrawIcon, DrawIconEx) through the
// accessors below.
#pragma once
#include <platform/gdi/GdiObject.h>
#include <platform/gdi/ImageCodec.h>
#include <platform/gdi/PixelBuffer.h>
#include <platform/gdi/icons.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::gdi {

// The system metrics icons and cursors are sized by: SM_CXICON/SM_CYICON
// and SM_CXCURSOR/SM_CYCURSOR are 32, SM_CXSMICON/SM_CYSMICON 16.
inline constexpr int kIconSize = 32;
inline constexpr int kCursorSize = 32;
inline constexpr int kSmallIconSize = 16;

// Where a shared icon came from: LR_SHARED keeps one object per module,
// resource name, type and size.
struct IconSource {
    HMODULE module = nullptr;
    std::string name;  // "#123" for a numeric id, else the upper-case name
    bool valid = false;
};

class PLATFORM_API IconObject : public GdiObject {
public:
    // An icon of width x height: colour pixels (0xAARRGGBB, straight alpha,
    // rows top-down, width * height of them) and the AND mask (one byte per
    // pixel, 1 where the screen shows through).  `hasAlpha`: the colour's
    // alpha is meaningful (a 32-bpp source with alpha); otherwise alpha is
    // 255 everywhere.  `monochrome`: the colour holds only black and white
    // and GetIconInfo answers with a double-height mask and no colour bitmap.
    IconObject(int width, int height, std::vector<Bgra> color, std::vector<uint8_t> mask, bool hasAlpha,
               bool monochrome, bool isIcon, POINT hotspot);
    // From a decoded icon image.
    static std::shared_ptr<IconObject> FromImage(const IconImage& image, bool isIcon, bool monochrome);

    DWORD ObjectType() const override { return 0; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsIcon() const { return isIcon_; }
    bool HasAlpha() const { return hasAlpha_; }
    bool IsMonochrome() const { return monochrome_; }
    POINT Hotspot() const { return hotspot_; }
    const std::vector<Bgra>& Color() const { return color_; }
    const std::vector<uint8_t>& Mask() const { return mask_; }
    bool MaskAt(int x, int y) const { return mask_[static_cast<size_t>(y) * width_ + x] != 0; }
    Bgra ColorAt(int x, int y) const { return color_[static_cast<size_t>(y) * width_ + x]; }

    // The colour as a 32-bpp top-down picture (alpha in the top byte), and
    // the AND mask as a 1-bpp picture (1 = white = screen shows through),
    // for the blit engine.
    OwnedPixels ColorPixels() const;
    OwnedPixels MaskPixels() const;
    // A copy resized to cx x cy (0 keeps the dimension) by area averaging:
    // colour premultiplied by alpha, alpha and mask averaged on their own,
    // the mask set where at least half the covered pixels were set.
    std::shared_ptr<IconObject> Resized(int cx, int cy) const;
    // A monochrome copy (LR_MONOCHROME): black or white by brightness, and
    // pixels less than half opaque joined to the mask.
    std::shared_ptr<IconObject> Monochrome() const;

    // Shared objects (system icons, LoadIcon, LR_SHARED) are never destroyed.
    bool shared = false;
    IconSource source;

private:
    int width_;
    int height_;
    std::vector<Bgra> color_;
    std::vector<uint8_t> mask_;
    bool hasAlpha_;
    bool monochrome_;
    bool isIcon_;
    POINT hotspot_;
};

// The icon a handle names, or null.
PLATFORM_API std::shared_ptr<IconObject> LookupIcon(HICON handle);
// Puts a new icon in the handle table.
PLATFORM_API HICON InsertIcon(std::shared_ptr<IconObject> icon);

// The system icon or cursor for an IDI_* / IDC_* id, drawn once and shared;
// null for an id that names none.
PLATFORM_API HICON SystemIcon(ULONG_PTR id);
PLATFORM_API HCURSOR SystemCursor(ULONG_PTR id);

// The shared-object cache of LR_SHARED: the handle loaded earlier for this
// module, name, kind and size, or null.
PLATFORM_API HANDLE FindSharedImage(HMODULE module, const std::string& name, UINT type, int cx, int cy);
PLATFORM_API void RememberSharedImage(HMODULE module, const std::string& name, UINT type, int cx, int cy,
                                      HANDLE handle);
// Whether a handle is in the shared cache (shared bitmaps are not deleted
// by CopyImage's LR_COPYDELETEORG).
PLATFORM_API bool IsSharedImage(HANDLE handle);

// The key a resource name is cached under: "#123" or the upper-case string.
PLATFORM_API std::string ResourceKeyOf(LPCSTR name);

// An icon or cursor from a module's RT_GROUP_ICON / RT_GROUP_CURSOR
// resource, the entry best fitting cx x cy chosen; 0 uses the system size.
// Sets the last error and returns null on failure.
PLATFORM_API HICON LoadIconResource(HMODULE module, LPCSTR name, bool isIcon, int cx, int cy, UINT flags);
// An icon or cursor from the data of one RT_ICON / RT_CURSOR resource,
// resized to cx x cy when they are not 0.
PLATFORM_API HICON IconFromResourceBits(const BYTE* bits, DWORD size, bool isIcon, int cx, int cy, UINT flags);

}  // namespace platform::gdi
