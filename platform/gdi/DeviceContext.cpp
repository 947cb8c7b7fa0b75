// The device-context object: selection bookkeeping, the mapping arithmetic,
// the drawable region, the selected font at device size and the colours a
// DC gives to the pixel engine.
#include <platform/gdi/DeviceContext.h>

#include "DcMappingSupport.h"

#include <winbase.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace platform::gdi {
namespace {

// The metafile DCs alive, so that DeleteObject can tell them.
std::mutex& MetafileDCsMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::vector<DeviceContext*>& MetafileDCs() {
    static auto* list = new std::vector<DeviceContext*>;
    return *list;
}

template <class T>
void Retarget(std::shared_ptr<T>& slot, std::shared_ptr<T> next) {
    if (slot == next) return;
    if (slot) --slot->selections;
    slot = std::move(next);
    if (slot) ++slot->selections;
}

}  // namespace

// ---------------------------------------------------------------------------
// Matrix

Matrix Matrix::Then(const Matrix& n) const {
    Matrix r;
    r.m11 = m11 * n.m11 + m12 * n.m21;
    r.m12 = m11 * n.m12 + m12 * n.m22;
    r.m21 = m21 * n.m11 + m22 * n.m21;
    r.m22 = m21 * n.m12 + m22 * n.m22;
    r.dx = dx * n.m11 + dy * n.m21 + n.dx;
    r.dy = dx * n.m12 + dy * n.m22 + n.dy;
    return r;
}

bool Matrix::Invert(Matrix& out) const {
    const double det = m11 * m22 - m12 * m21;
    if (det == 0 || !std::isfinite(det)) return false;
    Matrix r;
    r.m11 = m22 / det;
    r.m12 = -m12 / det;
    r.m21 = -m21 / det;
    r.m22 = m11 / det;
    r.dx = -(dx * r.m11 + dy * r.m21);
    r.dy = -(dx * r.m12 + dy * r.m22);
    out = r;
    return true;
}

// ---------------------------------------------------------------------------
// Surfaces

BitmapSurface::BitmapSurface(std::shared_ptr<BitmapObject> bitmap) : bitmap_(std::move(bitmap)) {}

SIZE BitmapSurface::Size() const { return bitmap_ ? SIZE{bitmap_->Width(), bitmap_->Height()} : SIZE{0, 0}; }

PixelBuffer* BitmapSurface::Pixels() {
    if (!bitmap_) return nullptr;
    // The colour table of a DIB section can change between calls, so the
    // view is rebuilt each time it is asked for.
    view_ = bitmap_->Pixels();
    return view_.IsValid() ? &view_ : nullptr;
}

OwnedSurface::OwnedSurface(int width, int height) : pixels_(width, height, 32) {
    // A new screen is white, as an empty desktop area would be painted.
    PixelBuffer& view = pixels_.View();
    for (int y = 0; y < view.Height(); ++y) {
        std::uint32_t* row = view.Row32(y);
        std::fill(row, row + view.Width(), 0x00FFFFFFu);
    }
}

// ---------------------------------------------------------------------------
// The display

namespace {
std::mutex& DisplayMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
SIZE& DisplaySizeValue() {
    static SIZE size{1920, 1080};
    return size;
}
}  // namespace

void SetDisplaySize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    std::lock_guard<std::mutex> lock(DisplayMutex());
    DisplaySizeValue() = SIZE{width, height};
}

DeviceCaps DisplayCaps() {
    SIZE size;
    {
        std::lock_guard<std::mutex> lock(DisplayMutex());
        size = DisplaySizeValue();
    }
    DeviceCaps caps;
    caps.technology = DT_RASDISPLAY;
    caps.horzRes = size.cx;
    caps.vertRes = size.cy;
    caps.logPixelsX = 96;
    caps.logPixelsY = 96;
    caps.horzSize = RoundDeviceCoordinate(size.cx * 25.4 / 96.0);
    caps.vertSize = RoundDeviceCoordinate(size.cy * 25.4 / 96.0);
    caps.physicalWidth = 0;
    caps.physicalHeight = 0;
    caps.bitsPixel = 32;
    caps.planes = 1;
    caps.numColors = -1;
    caps.sizePalette = 0;
    caps.numReserved = 20;
    caps.colorRes = 24;
    caps.rasterCaps = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
                      RC_STRETCHBLT | RC_STRETCHDIB | RC_OP_DX_OUTPUT | RC_DEVBITS;
    caps.curveCaps = CC_CIRCLES | CC_PIE | CC_CHORD | CC_ELLIPSES | CC_WIDE | CC_STYLED | CC_WIDESTYLED |
                     CC_INTERIORS | CC_ROUNDRECT;
    caps.lineCaps = LC_POLYLINE | LC_WIDE | LC_STYLED | LC_WIDESTYLED | LC_INTERIORS;
    caps.polygonalCaps = PC_POLYGON | PC_RECTANGLE | PC_WINDPOLYGON | PC_SCANLINE | PC_WIDE | PC_STYLED |
                         PC_WIDESTYLED | PC_INTERIORS | PC_POLYPOLYGON;
    caps.textCaps = TC_OP_CHARACTER | TC_OP_STROKE | TC_CP_STROKE | TC_SA_DOUBLE | TC_SA_INTEGER | TC_SA_CONTIN |
                    TC_UA_ABLE | TC_SO_ABLE;
    caps.clipCaps = 1;
    caps.shadeBlendCaps = SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_PREMULT_ALPHA | SB_GRAD_RECT | SB_GRAD_TRI;
    caps.aspectX = 36;
    caps.aspectY = 36;
    caps.aspectXY = 51;
    caps.vRefresh = 60;
    caps.monochrome = false;
    return caps;
}

// ---------------------------------------------------------------------------
// DeviceContext

DeviceContext::DeviceContext(DcKind kind, const DeviceCaps& c) : caps(c), kind_(kind) {
    if (IsMetafile()) {
        std::lock_guard<std::mutex> lock(MetafileDCsMutex());
        MetafileDCs().push_back(this);
    }
}

DeviceContext::~DeviceContext() {
    if (IsMetafile()) {
        std::lock_guard<std::mutex> lock(MetafileDCsMutex());
        auto& list = MetafileDCs();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // The objects stay alive through their shared pointers; only their
    // selection counts are given back.
    Retarget(state.pen, {});
    Retarget(state.brush, {});
    Retarget(state.font, {});
    Retarget(state.palette, {});
    Retarget(state.bitmap, {});
}

DWORD DeviceContext::ObjectType() const {
    switch (kind_) {
    case DcKind::Memory:
        return OBJ_MEMDC;
    case DcKind::EnhMetafile:
        return OBJ_ENHMETADC;
    case DcKind::WinMetafile:
        return OBJ_METADC;
    default:
        return OBJ_DC;
    }
}

void DeviceContext::SelectPen(HPEN handle, std::shared_ptr<PenObject> pen) {
    state.penHandle = handle;
    Retarget(state.pen, std::move(pen));
}

void DeviceContext::SelectBrush(HBRUSH handle, std::shared_ptr<BrushObject> brush) {
    state.brushHandle = handle;
    Retarget(state.brush, std::move(brush));
}

void DeviceContext::SelectFont(HFONT handle, std::shared_ptr<FontObject> font) {
    state.fontHandle = handle;
    Retarget(state.font, std::move(font));
}

void DeviceContext::SelectPalette(HPALETTE handle, std::shared_ptr<PaletteObject> palette) {
    state.paletteHandle = handle;
    Retarget(state.palette, std::move(palette));
}

void DeviceContext::SelectBitmap(HBITMAP handle, std::shared_ptr<BitmapObject> bitmap) {
    state.bitmapHandle = handle;
    Retarget(state.bitmap, bitmap);
    if (kind_ == DcKind::Memory) surface = bitmap ? std::make_unique<BitmapSurface>(std::move(bitmap)) : nullptr;
}

void DeviceContext::ReplaceState(DcState next) {
    // Take the counts of the new selection before giving back the old, so
    // that an object selected in both never passes through zero.
    if (next.pen) ++next.pen->selections;
    if (next.brush) ++next.brush->selections;
    if (next.font) ++next.font->selections;
    if (next.palette) ++next.palette->selections;
    if (next.bitmap) ++next.bitmap->selections;
    if (state.pen) --state.pen->selections;
    if (state.brush) --state.brush->selections;
    if (state.font) --state.font->selections;
    if (state.palette) --state.palette->selections;
    if (state.bitmap) --state.bitmap->selections;
    const bool bitmapChanged = next.bitmap != state.bitmap;
    state = std::move(next);
    if (kind_ == DcKind::Memory && bitmapChanged)
        surface = state.bitmap ? std::make_unique<BitmapSurface>(state.bitmap) : nullptr;
}

PenObject DeviceContext::EffectivePen() const {
    PenObject pen;
    if (state.pen) {
        pen.style = state.pen->style;
        pen.width = state.pen->width;
        pen.color = state.pen->color;
        pen.extended = state.pen->extended;
        pen.brush = state.pen->brush;
        pen.styleEntries = state.pen->styleEntries;
        pen.dcPen = state.pen->dcPen;
    }
    if (pen.dcPen) {
        pen.color = state.dcPenColor;
        pen.brush.lbColor = state.dcPenColor;
    }
    return pen;
}

BrushObject DeviceContext::EffectiveBrush() const {
    BrushObject brush;
    if (state.brush) {
        brush.style = state.brush->style;
        brush.color = state.brush->color;
        brush.hatch = state.brush->hatch;
        brush.pattern = state.brush->pattern;
        brush.monochromePattern = state.brush->monochromePattern;
        brush.dibUsage = state.brush->dibUsage;
        brush.dcBrush = state.brush->dcBrush;
    } else {
        brush.style = BS_SOLID;
        brush.color = RGB(255, 255, 255);
    }
    if (brush.dcBrush) brush.color = state.dcBrushColor;
    return brush;
}

// --- mapping

Matrix DeviceContext::PageToDevice() const {
    Matrix m;
    if (state.mapMode == MM_TEXT) {
        m.dx = static_cast<double>(state.viewportOrg.x) - state.windowOrg.x;
        m.dy = static_cast<double>(state.viewportOrg.y) - state.windowOrg.y;
        return m;
    }
    const double wx = state.windowExt.cx != 0 ? state.windowExt.cx : 1;
    const double wy = state.windowExt.cy != 0 ? state.windowExt.cy : 1;
    const double sx = state.viewportExt.cx / wx;
    const double sy = state.viewportExt.cy / wy;
    m.m11 = sx;
    m.m22 = sy;
    m.dx = state.viewportOrg.x - state.windowOrg.x * sx;
    m.dy = state.viewportOrg.y - state.windowOrg.y * sy;
    return m;
}

namespace {
bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }
bool SameSize(SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; }
// Bit for bit, so that a zero of the other sign or a NaN is a change.
bool SameFloat(FLOAT a, FLOAT b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameTransform(const XFORM& a, const XFORM& b) {
    return SameFloat(a.eM11, b.eM11) && SameFloat(a.eM12, b.eM12) && SameFloat(a.eM21, b.eM21) &&
           SameFloat(a.eM22, b.eM22) && SameFloat(a.eDx, b.eDx) && SameFloat(a.eDy, b.eDy);
}
}  // namespace

Matrix DeviceContext::LogicalToDevice() const {
    MappingCache& c = mapping_;
    if (c.valid && c.mapMode == state.mapMode && c.graphicsMode == state.graphicsMode &&
        SamePoint(c.windowOrg, state.windowOrg) && SamePoint(c.viewportOrg, state.viewportOrg) &&
        SameSize(c.windowExt, state.windowExt) && SameSize(c.viewportExt, state.viewportExt) &&
        SameTransform(c.world, state.world))
        return c.matrix;
    Matrix m = PageToDevice();
    if (state.graphicsMode == GM_ADVANCED) {
        Matrix world;
        world.m11 = state.world.eM11;
        world.m12 = state.world.eM12;
        world.m21 = state.world.eM21;
        world.m22 = state.world.eM22;
        world.dx = state.world.eDx;
        world.dy = state.world.eDy;
        m = world.Then(m);
    }
    c.valid = true;
    c.mapMode = state.mapMode;
    c.graphicsMode = state.graphicsMode;
    c.windowOrg = state.windowOrg;
    c.viewportOrg = state.viewportOrg;
    c.windowExt = state.windowExt;
    c.viewportExt = state.viewportExt;
    c.world = state.world;
    c.matrix = m;
    return m;
}

void DeviceContext::ToDevice(double& x, double& y) const { LogicalToDevice().Apply(x, y); }

POINT DeviceContext::ToDevice(LONG x, LONG y) const {
    double dx = x, dy = y;
    ToDevice(dx, dy);
    return POINT{RoundDeviceCoordinate(dx), RoundDeviceCoordinate(dy)};
}

POINT DeviceContext::ToLogical(LONG x, LONG y) const {
    Matrix inverse;
    if (!LogicalToDevice().Invert(inverse)) return POINT{0, 0};
    double lx = x, ly = y;
    inverse.Apply(lx, ly);
    return POINT{RoundDeviceCoordinate(lx), RoundDeviceCoordinate(ly)};
}

int DeviceContext::DeviceWidth(int logical) const {
    const Matrix m = LogicalToDevice();
    return static_cast<int>(std::abs(RoundDeviceCoordinate(logical * m.XScale())));
}

int DeviceContext::DeviceHeight(int logical) const {
    const Matrix m = LogicalToDevice();
    return static_cast<int>(std::abs(RoundDeviceCoordinate(logical * m.YScale())));
}

// --- clipping

std::optional<Region> DeviceContext::ClipAndMeta() const {
    if (state.clip && state.metaRgn) return Region::Combine(*state.clip, *state.metaRgn, RegionOp::And);
    if (state.clip) return state.clip;
    if (state.metaRgn) return state.metaRgn;
    return std::nullopt;
}

Region DeviceContext::DrawableRegion() const {
    SIZE size{0, 0};
    if (surface) size = surface->Size();
    Region area(0, 0, size.cx, size.cy);
    if (visible) area &= *visible;
    if (auto clip = ClipAndMeta()) {
        Region shifted = *clip;
        if (origin.x != 0 || origin.y != 0) shifted.Offset(origin.x, origin.y);
        area &= shifted;
    }
    return area;
}

std::vector<RECT> DeviceContext::ClipRects(const RECT& surfaceBounds) const {
    std::vector<RECT> out;
    DrawableRegion().ClipRect(surfaceBounds, out);
    return out;
}

void DeviceContext::ClipCairo(cairo_t* cr) const {
    if (cr == nullptr) return;
    const Region area = DrawableRegion();
    // Vector surfaces have no window origin: device units are cairo units.
    cairo_new_path(cr);
    for (const RECT& r : area.Rects())
        cairo_rectangle(cr, r.left - origin.x, r.top - origin.y, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
}

// --- text

std::shared_ptr<const FontInstance> DeviceContext::Font() const { return LastFontFor(LogicalToDevice()); }

const FontInstance* DeviceContext::CurrentFont() const { return LastFontFor(LogicalToDevice()).get(); }

DeviceContext::TextState DeviceContext::Text() const {
    const Matrix m = LogicalToDevice();
    return TextState{LastFontFor(m).get(), m.XScale(), m.YScale(), m.m22 < 0};
}

const std::shared_ptr<const FontInstance>& DeviceContext::LastFontFor(const Matrix& m) const {
    const double xScale = m.XScale(), yScale = m.YScale();
    LastFont& last = lastFont_;
    if (last.font && last.object == state.font && last.xScale == xScale && last.yScale == yScale &&
        last.dpiX == caps.logPixelsX && last.dpiY == caps.logPixelsY && last.playbackEm == playbackDefaultEm)
        return last.font;
    auto instance = ResolveFont();
    last.object = state.font;
    last.xScale = xScale;
    last.yScale = yScale;
    last.dpiX = caps.logPixelsX;
    last.dpiY = caps.logPixelsY;
    last.playbackEm = playbackDefaultEm;
    last.font = std::move(instance);
    return last.font;
}

std::shared_ptr<const FontInstance> DeviceContext::ResolveFont() const {
    LOGFONTA font{};
    if (state.font) {
        font = state.font->LogFont();
    } else {
        // No font selected (a DC made without the defaults): the system font.
        font.lfHeight = 16;
        font.lfWeight = FW_BOLD;
        font.lfCharSet = ANSI_CHARSET;
        std::strcpy(font.lfFaceName, "System");
    }
    const int height = font.lfHeight;
    const int mappedHeight = DeviceHeight(height < 0 ? -height : height);
    font.lfHeight = height < 0 ? -std::max(mappedHeight, 1) : (height > 0 ? std::max(mappedHeight, 1) : 0);
    if (height == 0 && playbackDefaultEm && std::isfinite(*playbackDefaultEm)) {
        const double em = std::clamp(*playbackDefaultEm, 1.0, 100000.0);
        font.lfHeight = -static_cast<LONG>(std::lround(em));
    }
    font.lfWidth = font.lfWidth != 0 ? std::max(DeviceWidth(std::abs(font.lfWidth)), 1) : 0;
    // The whole device LOGFONT and the resolution are the key: an entry is
    // right whatever was selected in between.
    for (const FontCacheEntry& e : fontCache_)
        if (e.font && e.dpiX == caps.logPixelsX && e.dpiY == caps.logPixelsY &&
            std::memcmp(&font, &e.key, sizeof font) == 0)
            return e.font;
    auto instance = GetFontInstance(font, caps.logPixelsX, caps.logPixelsY);
    if (!instance) return instance;
    FontCacheEntry& slot = fontCache_[fontCacheNext_++ % fontCache_.size()];
    slot.key = font;
    slot.dpiX = caps.logPixelsX;
    slot.dpiY = caps.logPixelsY;
    slot.font = instance;
    return instance;
}

TextSpacing DeviceContext::Spacing() const {
    TextSpacing spacing;
    // Most DCs have neither extra: no mapping to work out then.
    if (state.charExtra != 0)
        spacing.charExtra = state.charExtra > 0 ? DeviceWidth(state.charExtra) : -DeviceWidth(-state.charExtra);
    if (state.breakExtra != 0)
        spacing.breakExtra = state.breakExtra > 0 ? DeviceWidth(state.breakExtra) : -DeviceWidth(-state.breakExtra);
    spacing.breakCount = state.breakCount;
    return spacing;
}

// --- colours

COLORREF DeviceContext::ResolveColor(COLORREF color) const {
    if (color == CLR_INVALID) return RGB(0, 0, 0);
    const DWORD kind = color >> 24;
    if (kind == 0x01) {  // PALETTEINDEX
        const UINT index = color & 0xFFFF;
        std::vector<PALETTEENTRY> entries =
            state.palette ? state.palette->Entries() : DefaultPalette()->Entries();
        if (index >= entries.size()) return entries.empty() ? RGB(0, 0, 0) : RGB(entries[0].peRed, entries[0].peGreen, entries[0].peBlue);
        return RGB(entries[index].peRed, entries[index].peGreen, entries[index].peBlue);
    }
    return color & 0x00FFFFFF;  // RGB and PALETTERGB
}

BlitColors DeviceContext::ColorsFor(const DeviceContext* source) const {
    BlitColors colors;
    colors.textColor = ResolveColor(state.textColor);
    colors.backgroundColor = ResolveColor(state.bkColor);
    colors.sourceBackground = source ? source->ResolveColor(source->state.bkColor) : RGB(255, 255, 255);
    return colors;
}

void DeviceContext::Changed(const RECT& surfaceBounds) const {
    if (surface && surfaceBounds.right > surfaceBounds.left && surfaceBounds.bottom > surfaceBounds.top)
        surface->Changed(surfaceBounds);
}

// ---------------------------------------------------------------------------
// Brushes as the pixel engine sees them

namespace {

// Whether the 8x8 hatch tile has a line at (x, y).
bool HatchBit(ULONG_PTR hatch, int x, int y) {
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 7;
    case HS_VERTICAL:
        return x == 7;
    case HS_FDIAGONAL:  // "\\\": down from left to right
        return x == y;
    case HS_BDIAGONAL:  // "///": up from left to right
        return x == 7 - y;
    case HS_CROSS:
        return x == 7 || y == 7;
    case HS_DIAGCROSS:
        return x == y || x == 7 - y;
    default:
        return false;
    }
}

}  // namespace

void RealizeBrush(const DeviceContext& dc, const BrushObject& source, RealizedBrush& out) {
    out = RealizedBrush{};
    BrushObject brush;
    brush.style = source.style;
    brush.color = source.dcBrush ? dc.state.dcBrushColor : source.color;
    brush.hatch = source.hatch;
    brush.pattern = source.pattern;
    brush.monochromePattern = source.monochromePattern;
    out.pattern.origin = POINT{dc.state.brushOrg.x + dc.origin.x, dc.state.brushOrg.y + dc.origin.y};
    switch (brush.style) {
    case BS_NULL:
        out.isNull = true;
        return;
    case BS_HATCHED: {
        const COLORREF line = dc.ResolveColor(brush.color);
        const COLORREF back = dc.ResolveColor(dc.state.bkColor);
        out.storage = OwnedPixels(8, 8, 32);
        PixelBuffer& tile = out.storage.View();
        const bool transparent = dc.state.bkMode == TRANSPARENT;
        if (transparent) {
            const RGBQUAD mono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
            out.hatchMask = OwnedPixels(8, 8, 1, mono, 2);
            out.transparentHatch = true;
        }
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool bit = HatchBit(brush.hatch, x, y);
                tile.SetColor(x, y, bit ? line : back);
                if (transparent) out.hatchMask.View().SetRaw(x, y, bit ? 1 : 0);
            }
        out.pattern.bits = &out.storage.View();
        out.pattern.color = line;
        return;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
    case BS_PATTERN8X8:
    case BS_DIBPATTERN8X8:
        if (brush.pattern && brush.pattern->View().IsValid()) {
            out.pattern.bits = &source.pattern->View();
            return;
        }
        out.pattern.color = RGB(0, 0, 0);
        return;
    default:  // BS_SOLID, BS_INDEXED
        out.pattern.color = dc.ResolveColor(brush.color);
        return;
    }
}

DWORD Rop3FromRop2(int rop2) {
    // Build the ternary truth table bit by bit from the binary mode: the
    // result depends on the pattern bit (as the pen) and the destination
    // bit, never on the source.
    DWORD index = 0;
    for (int p = 0; p < 2; ++p)
        for (int s = 0; s < 2; ++s)
            for (int d = 0; d < 2; ++d) {
                const DWORD result = ApplyRop2(rop2, p ? 0xFFFFFFFFu : 0u, d ? 0xFFFFFFFFu : 0u) & 1u;
                if (result) index |= 1u << ((p << 2) | (s << 1) | d);
            }
    return index << 16;
}

// ---------------------------------------------------------------------------
// The handle table

HDC InsertDC(std::shared_ptr<DeviceContext> dc) { return InsertGdiObjectAs<HDC>(std::move(dc)); }

std::shared_ptr<DeviceContext> LookupDC(HDC hdc) {
    auto dc = LookupGdiObjectAs<DeviceContext>(hdc);
    if (!dc) SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

void NotifyMetafileDCsOfDeletion(HGDIOBJ object) {
    // Held while the sinks record, so that no metafile DC goes away meanwhile.
    std::lock_guard<std::mutex> lock(MetafileDCsMutex());
    for (DeviceContext* dc : MetafileDCs())
        if (dc->sink) dc->sink->DeleteObject(object);
}

HBITMAP StockBitmap() {
    static HBITMAP handle = [] {
        auto bitmap = BitmapObject::CreateDevice(1, 1, true);
        bitmap->MarkStock();
        return InsertGdiObjectAs<HBITMAP>(bitmap);
    }();
    return handle;
}

}  // namespace platform::gdi
