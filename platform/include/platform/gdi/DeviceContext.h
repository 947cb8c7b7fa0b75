// Device contexts: the state behind an HDC and the surfaces it draws on.
// Internal to the platform layer.
//
// Every device context, whatever it draws on, is one DeviceContext object in
// the GDI table:
// - memory DCs draw into the pixels of the bitmap selected into them,
// - the display DC (and, later, window DCs) into a 32-bpp picture,
// - printer DCs onto a PDF page while a job has a page open,
// - information contexts draw nowhere but answer every query,
// - metafile DCs record each call through their MetafileSink.
// The public functions look the DC up, record the call when the DC records
// (its `sink`), and draw through its Surface: raster surfaces expose a
// PixelBuffer that the pixel engine writes, vector surfaces a cairo context
// whose user space is device units.
//
// Coordinates: logical coordinates are mapped to device coordinates by the
// world transform (GM_ADVANCED only), then the window/viewport mapping, then
// the DC's origin on its surface (window DCs).  Clip regions are held in
// device coordinates relative to the DC, as the platform reports them.
#pragma once
#include <platform/gdi/Bitmap.h>
#include <platform/gdi/FontInstance.h>
#include <platform/gdi/FontMapper.h>
#include <platform/gdi/GdiObject.h>
#include <platform/gdi/Palette.h>
#include <platform/gdi/PixelBuffer.h>
#include <platform/gdi/Raster.h>
#include <platform/gdi/Region.h>

#include <wingdi.h>

#include <cairo.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace platform::gdi {

class DeviceContext;

// ---------------------------------------------------------------------------
// Pens and brushes

class PLATFORM_API PenObject : public GdiObject {
public:
    DWORD ObjectType() const override { return extended ? OBJ_EXTPEN : OBJ_PEN; }
    // LOGPEN for pens from CreatePen(Indirect); EXTLOGPEN (with its style
    // entries) for pens from ExtCreatePen.
    int Describe(int size, void* buffer) const override;

    UINT BaseStyle() const { return style & PS_STYLE_MASK; }
    bool IsGeometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
    UINT EndCap() const { return style & PS_ENDCAP_MASK; }
    UINT Join() const { return style & PS_JOIN_MASK; }

    // The whole style word (type, cap and join bits).  Pens from CreatePen
    // keep the style as given: they draw as geometric pens with round caps
    // and joins when wider than one device pixel.
    UINT style = PS_SOLID;
    int width = 0;          // logical units; 0 (and cosmetic pens) draw one device pixel wide
    COLORREF color = RGB(0, 0, 0);
    bool extended = false;  // made by ExtCreatePen
    LOGBRUSH brush{BS_SOLID, RGB(0, 0, 0), 0};  // extended pens
    std::vector<DWORD> styleEntries;            // PS_USERSTYLE
    bool dcPen = false;  // the stock DC_PEN: draws in the DC's pen colour
};

class PLATFORM_API BrushObject : public GdiObject {
public:
    DWORD ObjectType() const override { return OBJ_BRUSH; }
    // LOGBRUSH: lbHatch is the hatch style for hatched brushes, the bitmap
    // handle for BS_PATTERN, the packed DIB's address for BS_DIBPATTERNPT.
    int Describe(int size, void* buffer) const override;

    UINT style = BS_SOLID;
    COLORREF color = RGB(0, 0, 0);
    ULONG_PTR hatch = 0;
    // BS_PATTERN: a copy of the bitmap's pixels (a monochrome bitmap stays
    // 1 bpp and draws in the DC's text and background colours).
    // BS_DIBPATTERN(PT): the DIB's pixels in its own layout, colours resolved.
    std::shared_ptr<OwnedPixels> pattern;
    bool monochromePattern = false;
    // BS_DIBPATTERNPT keeps the packed DIB it was made from, for GetObject
    // and for metafile records.
    std::vector<BYTE> packedDib;
    UINT dibUsage = DIB_RGB_COLORS;
    bool dcBrush = false;  // the stock DC_BRUSH: paints in the DC's brush colour
};

PLATFORM_API std::shared_ptr<PenObject> LookupPen(HPEN handle);
PLATFORM_API std::shared_ptr<BrushObject> LookupBrush(HBRUSH handle);

// The brush as the pixel engine combines it, for the DC's current text and
// background colours and brush origin (in device pixels of the surface).
// Hatched brushes become an 8x8 picture of the hatch colour on the
// background colour; with TRANSPARENT background mode `*hatchMask`
// (when given) receives the 8x8 1-bpp mask of the hatch lines (1 = line),
// so that callers can leave the background alone.  `storage` keeps the
// picture the pattern points to alive.
struct RealizedBrush {
    BlitPattern pattern;
    OwnedPixels storage;
    bool isNull = false;            // BS_NULL: nothing is painted
    bool transparentHatch = false;  // paint only where `hatchMask` is 1
    OwnedPixels hatchMask;
};
PLATFORM_API void RealizeBrush(const DeviceContext& dc, const BrushObject& brush, RealizedBrush& out);

// The ternary raster operation that applies binary mode `rop2` between a
// pattern and the destination (used to fill with a brush under SetROP2).
PLATFORM_API DWORD Rop3FromRop2(int rop2);

// ---------------------------------------------------------------------------
// Surfaces

class PLATFORM_API Surface {
public:
    virtual ~Surface() = default;
    // The device pixels the DC addresses: the bitmap's size, the display's
    // size, the printable area of a printer page in printer dots.
    virtual SIZE Size() const = 0;
    // Raster surfaces: their pixels, asked for at each drawing call (a
    // memory DC's surface changes with the bitmap selected).  Null for
    // vector surfaces.
    virtual PixelBuffer* Pixels() { return nullptr; }
    // Vector surfaces: a cairo context whose user space is device units
    // with (0, 0) at the top-left corner of the printable area; null while
    // no page is open (drawing then does nothing and succeeds).  Callers
    // save and restore the cairo state around each call.
    virtual cairo_t* Cairo() { return nullptr; }
    // Raster surfaces are told which device pixels a call changed (window
    // surfaces use it to repaint the screen).
    virtual void Changed(const RECT& deviceBounds) { (void)deviceBounds; }
};

// The surface of a memory DC: the pixels of the selected bitmap.
class PLATFORM_API BitmapSurface : public Surface {
public:
    explicit BitmapSurface(std::shared_ptr<BitmapObject> bitmap);
    SIZE Size() const override;
    PixelBuffer* Pixels() override;
    const std::shared_ptr<BitmapObject>& Bitmap() const { return bitmap_; }

private:
    std::shared_ptr<BitmapObject> bitmap_;
    PixelBuffer view_;
};

// A 32-bpp picture of its own (the display DC).
class PLATFORM_API OwnedSurface : public Surface {
public:
    OwnedSurface(int width, int height);
    SIZE Size() const override { return SIZE{pixels_.View().Width(), pixels_.View().Height()}; }
    PixelBuffer* Pixels() override { return &pixels_.View(); }

private:
    OwnedPixels pixels_;
};

// ---------------------------------------------------------------------------
// Metafile recording

// What a metafile DC does with each call.  Coordinates are logical, exactly
// as the caller passed them.  The attribute methods record and return
// nothing (the DC's own state is updated by the caller as for any DC); the
// drawing methods return false to fail the call.  The defaults record
// nothing and succeed, so a sink implements what its format stores.
class PLATFORM_API MetafileSink {
public:
    virtual ~MetafileSink() = default;

    // Attributes and state.
    virtual void SetTextColor(COLORREF) {}
    virtual void SetBkColor(COLORREF) {}
    virtual void SetBkMode(int) {}
    virtual void SetROP2(int) {}
    virtual void SetPolyFillMode(int) {}
    virtual void SetStretchBltMode(int) {}
    virtual void SetTextAlign(UINT) {}
    virtual void SetTextCharacterExtra(int) {}
    virtual void SetTextJustification(int, int) {}
    virtual void SetMapperFlags(DWORD) {}
    virtual void SetArcDirection(int) {}
    virtual void SetBrushOrgEx(int, int) {}
    virtual void SetMapMode(int) {}
    virtual void SetWindowOrgEx(int, int) {}
    virtual void SetWindowExtEx(int, int) {}
    virtual void SetViewportOrgEx(int, int) {}
    virtual void SetViewportExtEx(int, int) {}
    virtual void OffsetWindowOrgEx(int, int) {}
    virtual void OffsetViewportOrgEx(int, int) {}
    virtual void ScaleWindowExtEx(int, int, int, int) {}
    virtual void ScaleViewportExtEx(int, int, int, int) {}
    virtual void SetGraphicsMode(int) {}
    virtual void SetWorldTransform(const XFORM&) {}
    virtual void ModifyWorldTransform(const XFORM*, DWORD) {}
    virtual void SaveDC() {}
    virtual void RestoreDC(int) {}
    virtual void IntersectClipRect(int, int, int, int) {}
    virtual void ExcludeClipRect(int, int, int, int) {}
    virtual void OffsetClipRgn(int, int) {}
    virtual void SetMetaRgn() {}
    // `region` in device coordinates, null to remove the clip region (RGN_COPY).
    virtual void ExtSelectClipRgn(const Region*, int) {}
    // A pen, brush or font being selected (regions go to ExtSelectClipRgn).
    virtual void SelectObject(HGDIOBJ, DWORD) {}
    // An object being deleted while the metafile may refer to it.
    virtual void DeleteObject(HGDIOBJ) {}
    virtual void SelectPalette(HPALETTE, BOOL) {}
    virtual void RealizePalette() {}
    virtual void MoveToEx(int, int) {}

    // Drawing.
    virtual bool LineTo(int, int) { return true; }
    virtual bool Polyline(const POINT*, int) { return true; }
    virtual bool PolylineTo(const POINT*, DWORD) { return true; }
    virtual bool Polygon(const POINT*, int) { return true; }
    virtual bool PolyPolygon(const POINT*, const INT*, int) { return true; }
    virtual bool PolyPolyline(const POINT*, const DWORD*, DWORD) { return true; }
    virtual bool PolyBezier(const POINT*, DWORD) { return true; }
    virtual bool PolyBezierTo(const POINT*, DWORD) { return true; }
    virtual bool Rectangle(int, int, int, int) { return true; }
    virtual bool RoundRect(int, int, int, int, int, int) { return true; }
    virtual bool Ellipse(int, int, int, int) { return true; }
    virtual bool Arc(int, int, int, int, int, int, int, int) { return true; }
    virtual bool ArcTo(int, int, int, int, int, int, int, int) { return true; }
    virtual bool Chord(int, int, int, int, int, int, int, int) { return true; }
    virtual bool Pie(int, int, int, int, int, int, int, int) { return true; }
    virtual bool SetPixel(int, int, COLORREF) { return true; }
    virtual bool FillRgn(HRGN, HBRUSH) { return true; }
    virtual bool FrameRgn(HRGN, HBRUSH, int, int) { return true; }
    virtual bool PaintRgn(HRGN) { return true; }
    virtual bool InvertRgn(HRGN) { return true; }
    // PatBlt, and FillRect/InvertRect expressed as one.
    virtual bool PatBlt(int, int, int, int, DWORD) { return true; }
    // Blits from another DC: the sink reads the source area's pixels
    // (`source` null when the operation reads no source).
    virtual bool BitBlt(int, int, int, int, DeviceContext* /*source*/, int, int, DWORD) { return true; }
    virtual bool StretchBlt(int, int, int, int, DeviceContext* /*source*/, int, int, int, int, DWORD) {
        return true;
    }
    virtual bool MaskBlt(int, int, int, int, DeviceContext* /*source*/, int, int, HBITMAP, int, int, DWORD) {
        return true;
    }
    virtual bool AlphaBlend(int, int, int, int, DeviceContext* /*source*/, int, int, int, int, BLENDFUNCTION) {
        return true;
    }
    virtual bool TransparentBlt(int, int, int, int, DeviceContext* /*source*/, int, int, int, int, UINT) {
        return true;
    }
    virtual bool StretchDIBits(int, int, int, int, int, int, int, int, const void*, const BITMAPINFO*, UINT, DWORD) {
        return true;
    }
    virtual bool SetDIBitsToDevice(int, int, DWORD, DWORD, int, int, UINT, UINT, const void*, const BITMAPINFO*,
                                   UINT) {
        return true;
    }
    virtual bool GradientFill(const TRIVERTEX*, ULONG, const void*, ULONG, ULONG) { return true; }
    // TextOut, ExtTextOut and everything that draws text (DrawText,
    // TabbedTextOut) record as ExtTextOut calls.  `dx` may be null.
    virtual bool ExtTextOutA(int, int, UINT, const RECT*, const char*, UINT, const INT*) { return true; }
    virtual bool ExtTextOutW(int, int, UINT, const RECT*, const WCHAR*, UINT, const INT*) { return true; }
    virtual bool GdiComment(UINT, const BYTE*) { return true; }
};

// ---------------------------------------------------------------------------
// Device description

enum class DcKind {
    Display,      // CreateDC("DISPLAY"), the screen
    Memory,       // CreateCompatibleDC
    Printer,      // CreateDC for a printer
    Information,  // CreateIC
    EnhMetafile,  // CreateEnhMetaFile
    WinMetafile,  // CreateMetaFile
    Window,       // GetDC / BeginPaint (the window layer)
};

// What GetDeviceCaps answers, filled when the DC is made.
struct DeviceCaps {
    int technology = DT_RASDISPLAY;
    int horzRes = 0, vertRes = 0;              // device pixels of the drawable area
    int horzSize = 0, vertSize = 0;            // millimetres
    int logPixelsX = 96, logPixelsY = 96;
    int physicalWidth = 0, physicalHeight = 0;   // printers: the whole paper in dots
    int physicalOffsetX = 0, physicalOffsetY = 0;  // printers: the unprintable margin
    int bitsPixel = 32, planes = 1;
    int numColors = -1;   // -1 for more than 256
    int sizePalette = 0;
    int numReserved = 20;
    int colorRes = 24;
    int rasterCaps = 0;
    int curveCaps = 0, lineCaps = 0, polygonalCaps = 0, textCaps = 0, clipCaps = 1;
    int shadeBlendCaps = 0;
    int aspectX = 36, aspectY = 36, aspectXY = 51;
    int vRefresh = 60;
    bool monochrome = false;
};

// The platform's screen: 32 bpp at 96 dpi.  The window layer may replace
// the size with the display backend's.
PLATFORM_API DeviceCaps DisplayCaps();
PLATFORM_API void SetDisplaySize(int width, int height);

// A 2-D affine transform: x' = x*m11 + y*m21 + dx, y' = x*m12 + y*m22 + dy.
struct PLATFORM_API Matrix {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    void Apply(double& x, double& y) const {
        const double nx = x * m11 + y * m21 + dx;
        y = x * m12 + y * m22 + dy;
        x = nx;
    }
    // No rotation or shear: rectangles stay rectangles.
    bool AxisAligned() const { return m12 == 0 && m21 == 0; }
    // How far a logical unit along x (or y) goes on the device.  Without
    // rotation or shear that is one coefficient, found without hypot.
    double XScale() const { return m12 == 0 ? std::abs(m11) : std::hypot(m11, m12); }
    double YScale() const { return m21 == 0 ? std::abs(m22) : std::hypot(m21, m22); }
    Matrix Then(const Matrix& next) const;  // this, then next
    bool Invert(Matrix& out) const;
};

// Everything SaveDC saves.
struct DcState {
    HPEN penHandle = nullptr;
    HBRUSH brushHandle = nullptr;
    HFONT fontHandle = nullptr;
    HPALETTE paletteHandle = nullptr;
    std::shared_ptr<PenObject> pen;
    std::shared_ptr<BrushObject> brush;
    std::shared_ptr<FontObject> font;
    std::shared_ptr<PaletteObject> palette;
    // Memory DCs: the selected bitmap (the stock 1x1 monochrome one at first).
    HBITMAP bitmapHandle = nullptr;
    std::shared_ptr<BitmapObject> bitmap;

    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF dcBrushColor = RGB(255, 255, 255);
    COLORREF dcPenColor = RGB(0, 0, 0);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int charExtra = 0;       // logical units
    int breakExtra = 0;      // SetTextJustification, logical units
    int breakCount = 0;
    DWORD mapperFlags = 0;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int relAbs = 1;          // ABSOLUTE
    int graphicsMode = GM_COMPATIBLE;
    XFORM world{1, 0, 0, 1, 0, 0};

    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};

    POINT brushOrg{0, 0};   // device pixels
    POINT currentPos{0, 0}; // logical

    std::optional<Region> clip;     // device coordinates relative to the DC
    std::optional<Region> metaRgn;  // SetMetaRgn
};

class PLATFORM_API DeviceContext : public GdiObject {
public:
    DeviceContext(DcKind kind, const DeviceCaps& caps);
    ~DeviceContext() override;

    // OBJ_DC, OBJ_MEMDC, OBJ_ENHMETADC or OBJ_METADC.
    DWORD ObjectType() const override;

    DcKind Kind() const { return kind_; }
    bool IsMetafile() const { return kind_ == DcKind::EnhMetafile || kind_ == DcKind::WinMetafile; }
    bool IsPrinter() const { return kind_ == DcKind::Printer; }

    DeviceCaps caps;
    DcState state;
    std::vector<DcState> saved;  // SaveDC stack, oldest first

    // Where drawing goes; null for information contexts and metafile DCs,
    // and for printer DCs outside a job.
    std::unique_ptr<Surface> surface;
    // Metafile DCs: the recorder of their calls.
    std::unique_ptr<MetafileSink> sink;
    // Printer DCs: the printer's name, settings and the open job (owned by
    // the printing code; destroyed with the DC).
    std::string deviceName;
    std::vector<BYTE> devMode;  // the DEVMODEA the DC was made with, whole
    std::shared_ptr<void> job;
    // Window DCs: the DC's (0, 0) on its surface and the visible part of
    // the surface, in surface pixels.  Other DCs: (0, 0) and the whole
    // surface.
    POINT origin{0, 0};
    std::optional<Region> visible;
    // While an enhanced-metafile text record plays: the graphics mode the
    // record was made in, which decides how its text turns (TextFrame.h).
    std::optional<int> textGraphicsMode;
    // While an enhanced metafile plays onto the DC: the em, in this DC's
    // device units, of the picture's fonts that ask for no height
    // (lfHeight 0).  They were drawn at the default em of the picture's
    // reference device, so they play at that em scaled as the picture is,
    // not at this device's own default.
    std::optional<double> playbackDefaultEm;

    // --- selection (takes care of the objects' selection counts)
    void SelectPen(HPEN handle, std::shared_ptr<PenObject> pen);
    void SelectBrush(HBRUSH handle, std::shared_ptr<BrushObject> brush);
    void SelectFont(HFONT handle, std::shared_ptr<FontObject> font);
    void SelectPalette(HPALETTE handle, std::shared_ptr<PaletteObject> palette);
    // Memory DCs: replaces the surface with the new bitmap's.
    void SelectBitmap(HBITMAP handle, std::shared_ptr<BitmapObject> bitmap);
    // Replaces the whole state (RestoreDC), re-counting selections.
    void ReplaceState(DcState next);

    // The pen and brush drawing uses: DC_PEN / DC_BRUSH resolve to the DC
    // colours.
    PenObject EffectivePen() const;
    BrushObject EffectiveBrush() const;

    // --- mapping
    // Logical to device (DC-relative device coordinates, not yet offset by
    // `origin`).  Kept with the mapping attributes it was made from (mapping
    // mode, window and viewport origins and extents, graphics mode, world
    // transform) and made again when any of them differs from the state's,
    // however the state was changed.
    Matrix LogicalToDevice() const;
    // The mapping without the world transform (page to device).
    Matrix PageToDevice() const;
    POINT ToDevice(LONG x, LONG y) const;                 // rounded
    void ToDevice(double& x, double& y) const;
    POINT ToLogical(LONG x, LONG y) const;                // rounded; (0,0) scale when singular
    // A logical length along x/y as device pixels (absolute, rounded);
    // used for pen widths and font heights.
    int DeviceWidth(int logical) const;
    int DeviceHeight(int logical) const;
    // Surface pixels = DC device coordinates + origin.
    POINT ToSurface(POINT device) const { return POINT{device.x + origin.x, device.y + origin.y}; }

    // --- clipping
    // The region drawing may touch, in surface pixels: the surface's
    // bounds, the visible region, the meta region and the clip region.
    Region DrawableRegion() const;
    // DrawableRegion's rectangles that meet `surfaceBounds` (clipped to it),
    // ready for the pixel engine.
    std::vector<RECT> ClipRects(const RECT& surfaceBounds) const;
    // Vector surfaces: intersects the cairo clip with DrawableRegion (in
    // device units, which is the cairo user space of vector surfaces).
    void ClipCairo(cairo_t* cr) const;
    // Clip and meta region, DC-relative device coordinates; nullopt when
    // there is none.
    std::optional<Region> ClipAndMeta() const;

    // --- text
    // The selected font at the DC's resolution, its height and width mapped
    // to device units; cached until the font or the mapping changes.
    std::shared_ptr<const FontInstance> Font() const;
    // The same font without taking a reference to it, for a call that uses
    // it and changes neither the DC's font nor its mapping meanwhile: the DC
    // keeps it until Font or CurrentFont next finds either changed.
    const FontInstance* CurrentFont() const;
    // CurrentFont with the mapping's device units per logical unit along x
    // and y and whether logical y runs up the device, from one look at the
    // mapping: what measuring text needs on every call.
    struct TextState {
        const FontInstance* font = nullptr;
        double xScale = 1, yScale = 1;
        bool yUp = false;
    };
    TextState Text() const;
    // SetTextCharacterExtra / SetTextJustification in device units.
    TextSpacing Spacing() const;

    // The colours a blit into this DC takes (`source` may be null).
    BlitColors ColorsFor(const DeviceContext* source) const;
    // The colour a COLORREF (RGB, PALETTERGB or PALETTEINDEX) gives on this
    // DC: palette indices resolve through the selected palette.
    COLORREF ResolveColor(COLORREF color) const;

    // Marks surface pixels as changed (raster surfaces pass it on).
    void Changed(const RECT& surfaceBounds) const;

private:
    DcKind kind_;
    // The font instances of the last few device fonts asked for: drawing
    // and measuring code selects fonts back and forth, and each is found
    // again here without going to the process-wide cache.
    struct FontCacheEntry {
        LOGFONTA key{};
        int dpiX = 0, dpiY = 0;
        std::shared_ptr<const FontInstance> font;
    };
    mutable std::array<FontCacheEntry, 4> fontCache_{};
    mutable unsigned fontCacheNext_ = 0;
    // The font instance Font() answered last and what it depends on: the
    // selected font object (held, so that its address names no other font),
    // the device length of a logical unit along x and y, the resolution and
    // the playback em.  Text calls ask for the font several times per call.
    struct LastFont {
        std::shared_ptr<FontObject> object;
        double xScale = 0, yScale = 0;
        int dpiX = 0, dpiY = 0;
        std::optional<double> playbackEm;
        std::shared_ptr<const FontInstance> font;
    };
    mutable LastFont lastFont_;
    // LogicalToDevice's matrix and the attributes it was made from.
    struct MappingCache {
        bool valid = false;
        int mapMode = 0;
        int graphicsMode = 0;
        POINT windowOrg{0, 0}, viewportOrg{0, 0};
        SIZE windowExt{0, 0}, viewportExt{0, 0};
        XFORM world{};
        Matrix matrix;
    };
    mutable MappingCache mapping_;
    std::shared_ptr<const FontInstance> ResolveFont() const;
    const std::shared_ptr<const FontInstance>& LastFontFor(const Matrix& mapping) const;
};

// Puts a DC in the GDI table.
PLATFORM_API HDC InsertDC(std::shared_ptr<DeviceContext> dc);
// The DC an HDC names, or null with ERROR_INVALID_HANDLE.
PLATFORM_API std::shared_ptr<DeviceContext> LookupDC(HDC hdc);

// Tells every metafile DC that `object` is being deleted (DeleteObject
// calls it), so that metafiles holding it record its deletion.
PLATFORM_API void NotifyMetafileDCsOfDeletion(HGDIOBJ object);

// The stock bitmap selected into every new memory DC (1x1, monochrome).
PLATFORM_API HBITMAP StockBitmap();

}  // namespace platform::gdi
