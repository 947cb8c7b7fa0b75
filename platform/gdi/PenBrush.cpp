// Pens, brushes and the stock objects: their creation functions, what
// GetObject reports of them, and GetStockObject.
#include <platform/gdi/DeviceContext.h>

#include <winbase.h>

#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <mutex>

namespace platform::gdi {

// Creates pens and brushes as shared objects, registers them in the GDI handle table and reports
// them back through Describe. The creation functions check their arguments, fill an object in
// completely and insert it last, so a refused call sets the last error and leaves no handle
// behind. Pattern brushes take their own copy of the pixels, while their hatch field keeps the
// caller's handle or pointer just for reporting. Stock objects come from the same builders, on
// first request. Both Describe methods return the size needed for a null buffer, 0 for one too
// small, and otherwise the size written.
int PenObject::Describe(int size, void* buffer) const {
    if (!extended) {
        const int needed = static_cast<int>(sizeof(LOGPEN));
        if (buffer == nullptr) return needed;
        if (size < needed) return 0;
        LOGPEN pen{};
        pen.lopnStyle = style;
        pen.lopnWidth = POINT{width, 0};
        pen.lopnColor = color;
        std::memcpy(buffer, &pen, sizeof pen);
        return needed;
    }
    // EXTLOGPEN already declares one style entry, so sizeof would count one too many for a pen
    // without entries. Measuring from elpStyleEntry gives the exact size: three entries add 12
    // bytes to the fixed part.
    const int needed =
        static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry) + sizeof(DWORD) * styleEntries.size());
    if (buffer == nullptr) return needed;
    if (size < needed) return 0;
    EXTLOGPEN head{};
    head.elpPenStyle = style;
    head.elpWidth = static_cast<DWORD>(width);
    head.elpBrushStyle = brush.lbStyle;
    head.elpColor = brush.lbColor;
    head.elpHatch = brush.lbHatch;
    head.elpNumEntries = static_cast<DWORD>(styleEntries.size());
    auto* out = static_cast<BYTE*>(buffer);
    // Only the fixed part is copied from head. Its built-in style entry lies beyond the size
    // promised to the caller and would overrun a buffer of exactly that size when the pen has no
    // entries.
    std::memcpy(out, &head, offsetof(EXTLOGPEN, elpStyleEntry));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!styleEntries.empty())
        std::memcpy(out + offsetof(EXTLOGPEN, elpStyleEntry), styleEntries.data(),
                    sizeof(DWORD) * styleEntries.size());
    return needed;
}

int BrushObject::Describe(int size, void* buffer) const {
    const int needed = static_cast<int>(sizeof(LOGBRUSH));
    if (buffer == nullptr) return needed;
    if (size < needed) return 0;
    LOGBRUSH brush{};
    brush.lbStyle = style;
    // For DIB patterns lbColor carries the colour table usage, DIB_RGB_COLORS or DIB_PAL_COLORS,
    // in place of a colour. CreateBrushIndirect reads it the same way, so a reported LOGBRUSH has
    // the form that function takes.
    brush.lbColor = style == BS_DIBPATTERNPT || style == BS_DIBPATTERN ? dibUsage : color;
    brush.lbHatch = hatch;
    std::memcpy(buffer, &brush, sizeof brush);
    return needed;
}

std::shared_ptr<PenObject> LookupPen(HPEN handle) { return LookupGdiObjectAs<PenObject>(handle); }
std::shared_ptr<BrushObject> LookupBrush(HBRUSH handle) { return LookupGdiObjectAs<BrushObject>(handle); }

namespace {

HPEN InsertPen(std::shared_ptr<PenObject> pen) { return InsertGdiObjectAs<HPEN>(std::move(pen)); }
HBRUSH InsertBrush(std::shared_ptr<BrushObject> brush) { return InsertGdiObjectAs<HBRUSH>(std::move(brush)); }

// Builds a plain pen for CreatePen and the stock table; the caller inserts it. A negative width
// counts by its size, so -5 becomes 5, while INT_MIN cannot be negated within an int. The brush
// member repeats the colour as a solid brush, so a plain pen carries a brush description just as
// an extended one does.
std::shared_ptr<PenObject> NewPenObject(UINT style, int width, COLORREF color) {
    auto pen = std::make_shared<PenObject>();
    pen->style = style;
    // The magnitude, INT_MIN taken as the widest pen there is.
    pen->width = width >= 0 ? width : width == INT_MIN ? INT_MAX : -width;
    pen->color = color;
    pen->brush = LOGBRUSH{BS_SOLID, color, 0};
    return pen;
}

std::shared_ptr<BrushObject> MakeSolid(COLORREF color) {
    auto brush = std::make_shared<BrushObject>();
    brush->style = BS_SOLID;
    brush->color = color;
    return brush;
}

// A copy of a bitmap's pixels for a pattern brush, in the bitmap's layout.
std::shared_ptr<OwnedPixels> CopyPixels(BitmapObject& bitmap) {
    // Returns null when the source has no valid view or the copy cannot be laid out;
    // CreatePatternBrush turns either into an error.
    PixelBuffer source = bitmap.Pixels();
    if (!source.IsValid()) return nullptr;
    const DWORD masks[3] = {source.RedMask(), source.GreenMask(), source.BlueMask()};
    // PixelBuffer's constructor reads masks at 16 and 32 bits only. Passing the source's masks on
    // matters there, because without them a 5-6-5 bitmap would be copied into a buffer that reads
    // it as 5-5-5.
    const bool masked = source.BitsPerPixel() == 16 || source.BitsPerPixel() == 32;
    auto copy = std::make_shared<OwnedPixels>(source.Width(), source.Height(), source.BitsPerPixel(),
                                              source.Colors().empty() ? nullptr : source.Colors().data(),
                                              static_cast<int>(source.Colors().size()), masked ? masks : nullptr);
    PixelBuffer& view = copy->View();
    if (!view.IsValid()) return nullptr;
    const std::size_t rowBytes = static_cast<std::size_t>(PixelBuffer::StrideFor(source.Width(), source.BitsPerPixel()));
    // Rows are copied one by one by row number, since the copy is top-down whatever the
    // orientation of the source. A single block copy would turn a bottom-up bitmap upside down.
    for (int y = 0; y < source.Height(); ++y) std::memcpy(view.Row(y), source.Row(y), rowBytes);
    return copy;
}

// The bytes a packed DIB occupies (header, masks, colour table and bits),
// worked out from its header; 0 when the header is not one we know or
// promises an absurd size.
std::size_t PackedDibExtent(const void* dib) {
    // The caller passes a pointer and no length, so the header must say how far the data reaches.
    // Fields are copied out with memcpy because a packed DIB need not be aligned for the header
    // structs.
    DWORD headerSize = 0;
    std::memcpy(&headerSize, dib, sizeof headerSize);
    if (headerSize == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER core;
        std::memcpy(&core, dib, sizeof core);
        // The core header's sizes are unsigned 16-bit values, so zero is the one bad size to test
        // for.
        if ((core.bcBitCount != 1 && core.bcBitCount != 4 && core.bcBitCount != 8 && core.bcBitCount != 24) ||
            core.bcWidth == 0 || core.bcHeight == 0)
            return 0;
        // Core colour tables are always full and hold three-byte entries. An 8 by 8 picture at 1
        // bit takes 12 + 2 * 3 + 4 * 8 = 50 bytes.
        const std::size_t colors = core.bcBitCount <= 8 ? (std::size_t{1} << core.bcBitCount) : 0;
        const std::size_t stride = static_cast<std::size_t>(PixelBuffer::StrideFor(core.bcWidth, core.bcBitCount));
        return headerSize + colors * sizeof(RGBTRIPLE) + stride * core.bcHeight;
    }
    // Longer headers such as BITMAPV4HEADER and BITMAPV5HEADER begin with the BITMAPINFOHEADER
    // fields, so reading that prefix is enough for them too.
    if (headerSize < sizeof(BITMAPINFOHEADER) || headerSize > 1024) return 0;
    BITMAPINFOHEADER info;
    std::memcpy(&info, dib, sizeof info);
    // A negative height marks a top-down picture and is allowed. Bounding it at -65536 also keeps
    // the later negation from overflowing.
    if (info.biWidth <= 0 || info.biWidth > 65536 || info.biHeight == 0 || info.biHeight < -65536 ||
        info.biHeight > 65536)
        return 0;
    switch (info.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        return 0;  // no such depth: its colour table cannot be sized
    }
    // A zero biClrUsed means a full table at 8 bits and below, so 4 bits gives 16 entries. Above 8
    // bits a table is optional and is counted only when biClrUsed asks for one.
    std::size_t colors = info.biClrUsed;
    if (colors == 0 && info.biBitCount <= 8) colors = std::size_t{1} << info.biBitCount;
    if (colors > 256 && info.biBitCount <= 8) colors = 256;
    std::size_t masks = 0;
    // The three masks follow the header only when it is the plain 40-byte one; longer headers
    // contain them, so counting them again would shift the bits.
    if (info.biCompression == BI_BITFIELDS && headerSize == sizeof(BITMAPINFOHEADER)) masks = 3 * sizeof(DWORD);
    const std::size_t rows = static_cast<std::size_t>(info.biHeight < 0 ? -info.biHeight : info.biHeight);
    std::size_t bits = static_cast<std::size_t>(PixelBuffer::StrideFor(info.biWidth, info.biBitCount)) * rows;
    // Run-length data has no fixed row size, so the stride calculation does not apply and the size
    // stated in the header is taken.
    if (info.biCompression == BI_RLE8 || info.biCompression == BI_RLE4) bits = info.biSizeImage;
    return headerSize + masks + colors * sizeof(RGBQUAD) + bits;
}

// Shared by CreateDIBPatternBrushPt and CreateBrushIndirect. It measures the packed DIB, copies
// it, then parses and decodes the copy into 32-bit pixels. The style and hatch arguments are
// merely recorded for Describe; the data itself is reached through packed.
HBRUSH DibPatternBrush(const void* packed, UINT usage, UINT style, ULONG_PTR hatch) {
    if (packed == nullptr || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::size_t extent = PackedDibExtent(packed);
    if (extent == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto brush = std::make_shared<BrushObject>();
    brush->style = style;
    brush->hatch = hatch;
    brush->dibUsage = usage;
    // From here on only the copy is read, so the caller may free or unlock its memory as soon as
    // the call returns.
    brush->packedDib.assign(static_cast<const BYTE*>(packed), static_cast<const BYTE*>(packed) + extent);
    // Palette indices resolve through the default palette: the brush is
    // made before any DC it will be selected into is known.
    const std::vector<PALETTEENTRY> palette = DefaultPalette()->Entries();
    DibLayout layout;
    if (!ParseDibHeader(brush->packedDib.data(), brush->packedDib.size(), usage, &palette, layout)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DibPixels pixels;
    // ParseDibHeader reports in headerBytes where the header part ends; the remainder of the copy
    // is handed over as the bits, with its length.
    if (!pixels.Open(layout, brush->packedDib.data() + layout.headerBytes, brush->packedDib.size() - layout.headerBytes,
                     0, static_cast<UINT>(layout.height))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A DIB pattern draws in its own colours, whatever its depth.
    brush->pattern = std::make_shared<OwnedPixels>(layout.width, layout.height, 32);
    PixelBuffer& view = brush->pattern->View();
    // ColorAt is asked only for rows that HasRow confirms; the others are painted black, so each
    // pixel of the pattern receives a defined colour.
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < layout.width; ++x)
            view.SetColor(x, y, pixels.HasRow(y) ? pixels.ColorAt(x, y) : RGB(0, 0, 0));
    return InsertBrush(std::move(brush));
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

// PS_USERSTYLE and PS_ALTERNATE lie above PS_INSIDEFRAME, so the range check leaves them to
// ExtCreatePen. The width is not checked here because NewPenObject accepts any int.
extern "C" HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
    if (iStyle < PS_SOLID || iStyle > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The style stays as given (GetObject reports it so); such a pen draws
    // as a geometric pen with round caps and joins when it is wider than a
    // device pixel.
    return InsertPen(NewPenObject(static_cast<UINT>(iStyle), cWidth, color));
}

extern "C" HPEN WINAPI CreatePenIndirect(const LOGPEN* plpen) {
    if (plpen == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only the x part of lopnWidth counts as the width; y is ignored. A style too large for an int
    // turns negative in the cast and fails CreatePen's range check.
    return CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}

// Checks the whole combination of style bits, width, brush and dash entries before making
// anything. The pen it builds is marked extended, which makes Describe answer with an EXTLOGPEN.
extern "C" HPEN WINAPI ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle,
                                    const DWORD* pstyle) {
    if (plbrush == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const DWORD type = iPenStyle & PS_TYPE_MASK;
    const DWORD base = iPenStyle & PS_STYLE_MASK;
    // The null test on plbrush must come first, since this expression reads the brush. Stray bits
    // outside the four masks are refused. User styles need 1 to 16 entries and other styles
    // exactly none, so PS_DASH with cStyle 2 fails. A cosmetic pen of width 2 fails as well,
    // whereas a geometric one passes.
    const bool valid =
        (type == PS_COSMETIC || type == PS_GEOMETRIC) && base <= PS_ALTERNATE &&
        (iPenStyle & ~(PS_TYPE_MASK | PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK)) == 0 &&
        (iPenStyle & PS_ENDCAP_MASK) <= PS_ENDCAP_FLAT && (iPenStyle & PS_JOIN_MASK) <= PS_JOIN_MITER &&
        // Cosmetic pens are one pixel wide and solid-coloured; PS_ALTERNATE
        // exists only for them.
        (type == PS_GEOMETRIC || (cWidth == 1 && plbrush->lbStyle == BS_SOLID)) &&
        (base != PS_ALTERNATE || type == PS_COSMETIC) &&
        (base == PS_USERSTYLE ? (cStyle > 0 && cStyle <= 16 && pstyle != nullptr) : cStyle == 0) &&
        (plbrush->lbStyle == BS_SOLID || plbrush->lbStyle == BS_NULL || plbrush->lbStyle == BS_HATCHED ||
         plbrush->lbStyle == BS_PATTERN || plbrush->lbStyle == BS_DIBPATTERNPT || plbrush->lbStyle == BS_DIBPATTERN);
    if (!valid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (base == PS_USERSTYLE) {
        // A user style made up of zeros has no length to repeat along a line. One nonzero entry is
        // enough: {0, 3} passes and {0, 0} does not. The earlier check guarantees that pstyle can
        // be read here.
        bool anyLength = false;
        for (DWORD i = 0; i < cStyle; ++i) anyLength |= pstyle[i] != 0;
        if (!anyLength) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    auto pen = std::make_shared<PenObject>();
    pen->extended = true;
    pen->style = iPenStyle;
    // Widths beyond the int range are capped, because a plain cast of 0x80000000 would give a
    // negative width.
    pen->width = static_cast<int>(cWidth > 0x7FFFFFFF ? 0x7FFFFFFF : cWidth);
    pen->brush = *plbrush;
    pen->color = plbrush->lbStyle == BS_NULL ? RGB(0, 0, 0) : plbrush->lbColor;
    // A pen with a null brush draws nothing, so its line style becomes PS_NULL while the type, cap
    // and join bits stay. PS_GEOMETRIC | PS_DASH, 0x10001, is thus reported as 0x10005.
    if (plbrush->lbStyle == BS_NULL) pen->style = (iPenStyle & ~PS_STYLE_MASK) | PS_NULL;
    if (base == PS_USERSTYLE) pen->styleEntries.assign(pstyle, pstyle + cStyle);
    return InsertPen(std::move(pen));
}

extern "C" HBRUSH WINAPI CreateSolidBrush(COLORREF color) { return InsertBrush(MakeSolid(color)); }

extern "C" HBRUSH WINAPI CreateHatchBrush(int iHatch, COLORREF color) {
    if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto brush = std::make_shared<BrushObject>();
    brush->style = BS_HATCHED;
    brush->color = color;
    // For a hatched brush this field holds the HS_ index, which Describe hands back as lbHatch.
    brush->hatch = static_cast<ULONG_PTR>(iHatch);
    return InsertBrush(std::move(brush));
}

// The brush owns a copy of the pixels, so drawing on the bitmap or deleting it later does not
// change the brush. The handle is remembered only as the value Describe reports.
extern "C" HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm) {
    auto bitmap = LookupBitmap(hbm);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto brush = std::make_shared<BrushObject>();
    brush->style = BS_PATTERN;
    brush->hatch = reinterpret_cast<ULONG_PTR>(hbm);
    brush->pattern = CopyPixels(*bitmap);
    if (!brush->pattern) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A 1-bpp bitmap paints in the DC's text and background colours.
    brush->monochromePattern = bitmap->BitsPerPixel() == 1;
    return InsertBrush(std::move(brush));
}

extern "C" HBRUSH WINAPI CreateDIBPatternBrushPt(const void* lpPackedDIB, UINT iUsage) {
    return DibPatternBrush(lpPackedDIB, iUsage, BS_DIBPATTERNPT, reinterpret_cast<ULONG_PTR>(lpPackedDIB));
}

// Dispatches on lbStyle to the matching creation function, which does the remaining checks and
// sets the last error. The 8X8 styles are treated as their general forms and recorded as
// BS_PATTERN or BS_DIBPATTERNPT. In the DIB cases lbColor is passed on as the usage value.
extern "C" HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush) {
    if (plbrush == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (plbrush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(plbrush->lbColor);
    case BS_NULL: {
        auto brush = std::make_shared<BrushObject>();
        brush->style = BS_NULL;
        return InsertBrush(std::move(brush));
    }
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(plbrush->lbHatch), plbrush->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
    case BS_DIBPATTERNPT:
    case BS_DIBPATTERN8X8:
        return DibPatternBrush(reinterpret_cast<const void*>(plbrush->lbHatch), plbrush->lbColor, BS_DIBPATTERNPT,
                               plbrush->lbHatch);
    case BS_DIBPATTERN: {
        // lbHatch is a global memory handle holding the packed DIB.
        HGLOBAL memory = reinterpret_cast<HGLOBAL>(plbrush->lbHatch);
        // The memory has to stay locked only while DibPatternBrush copies it. The result is kept
        // in a variable so that the unlock happens on success and failure alike.
        const void* packed = GlobalLock(memory);
        if (packed == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        HBRUSH brush = DibPatternBrush(packed, plbrush->lbColor, BS_DIBPATTERN, plbrush->lbHatch);
        GlobalUnlock(memory);
        return brush;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

namespace {

// Describes a stock font by a LOGFONTA. By the Windows convention a positive height is the cell
// height and a negative one the character height, so -11 asks for characters 11 units high.
std::shared_ptr<FontObject> StockFont(const char* face, LONG height, LONG weight, BYTE charSet, BYTE pitch) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = charSet;
    font.lfPitchAndFamily = pitch;
    // The struct starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
    // stays terminated even if it is cut.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return std::make_shared<FontObject>(font);
}

// The stock objects, made once and never deleted.
const std::array<HGDIOBJ, STOCK_LAST + 1>& StockObjects() {
    // A local static is initialised once even when several threads arrive together. The array is
    // held through a pointer and never freed, so destructors running at exit can still ask for
    // stock objects.
    static const auto* table = [] {
        auto* objects = new std::array<HGDIOBJ, STOCK_LAST + 1>{};
        // MarkStock has to come before the insertion, which moves the pointer away and makes the
        // object reachable by handle.
        auto put = [&](int index, std::shared_ptr<GdiObject> object) {
            object->MarkStock();
            (*objects)[static_cast<std::size_t>(index)] = InsertGdiObject(std::move(object));
        };
        put(WHITE_BRUSH, MakeSolid(RGB(255, 255, 255)));
        put(LTGRAY_BRUSH, MakeSolid(RGB(192, 192, 192)));
        put(GRAY_BRUSH, MakeSolid(RGB(128, 128, 128)));
        put(DKGRAY_BRUSH, MakeSolid(RGB(64, 64, 64)));
        put(BLACK_BRUSH, MakeSolid(RGB(0, 0, 0)));
        {
            auto hollow = std::make_shared<BrushObject>();
            hollow->style = BS_NULL;
            put(NULL_BRUSH, hollow);
        }
        // In GDI a pen of width 0 is one pixel wide under any mapping, which is what the stock
        // pens need.
        put(WHITE_PEN, NewPenObject(PS_SOLID, 0, RGB(255, 255, 255)));
        put(BLACK_PEN, NewPenObject(PS_SOLID, 0, RGB(0, 0, 0)));
        put(NULL_PEN, NewPenObject(PS_NULL, 0, RGB(0, 0, 0)));
        put(OEM_FIXED_FONT, StockFont("Terminal", 12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN));
        put(ANSI_FIXED_FONT, StockFont("Courier", 12, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN));
        put(ANSI_VAR_FONT, StockFont("MS Sans Serif", 12, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS));
        put(SYSTEM_FONT, StockFont("System", 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS));
        put(DEVICE_DEFAULT_FONT, StockFont("System", 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS));
        {
            // The default palette object is shared with the palette code.
            std::shared_ptr<GdiObject> palette = DefaultPalette();
            (*objects)[DEFAULT_PALETTE] = InsertGdiObject(std::move(palette));
        }
        put(SYSTEM_FIXED_FONT, StockFont("Fixedsys", 15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN));
        put(DEFAULT_GUI_FONT, StockFont("MS Shell Dlg", -11, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS));
        {
            // DC_BRUSH stands for the colour chosen with SetDCBrushColor, white by default. The
            // dcBrush flag is what tells this object from WHITE_BRUSH, and dcPen does the same for
            // DC_PEN against BLACK_PEN.
            auto brush = MakeSolid(RGB(255, 255, 255));
            brush->dcBrush = true;
            put(DC_BRUSH, brush);
        }
        {
            auto pen = NewPenObject(PS_SOLID, 0, RGB(0, 0, 0));
            pen->dcPen = true;
            put(DC_PEN, pen);
        }
        return objects;
    }();
    return *table;
}

}  // namespace

extern "C" HGDIOBJ WINAPI GetStockObject(int i) {
    // Index 9 is a gap in the Windows numbering between NULL_PEN and OEM_FIXED_FONT, so its slot
    // is never filled. Bad indexes give null without touching the last error.
    if (i < 0 || i > STOCK_LAST || i == 9) return nullptr;
    return StockObjects()[static_cast<std::size_t>(i)];
}

extern "C" BOOL WINAPI UnrealizeObject(HGDIOBJ h) {
    auto object = LookupGdiObject(h);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Brushes take the DC's brush origin afresh at every use and palettes are
    // never realised on a true-colour device, so there is nothing to reset.
    const DWORD type = object->ObjectType();
    // Success here changes nothing in the object; any other type, such as a pen or a font, is
    // answered like a bad handle.
    if (type == OBJ_BRUSH || type == OBJ_PAL) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
