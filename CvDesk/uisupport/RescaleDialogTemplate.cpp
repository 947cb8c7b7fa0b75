/*
 * Rewrites the coordinates in a dialog template so that the dialog gets a chosen pixel size per
 * dialog unit. RescaleDialogTemplate copies the resource into a global block, measures the copy as
 * it stands and then rewrites it in place. Measuring and rewriting both start with ParseTemplate,
 * which checks the whole template and returns only byte offsets and font data. No byte changes
 * until that parse has succeeded, so a damaged template is rejected intact.
 */
#include "RescaleDialogTemplate.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr WORD kExtendedSignature = 0xFFFF;

// Bounds-checked reading of a template.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    // Builds the value byte by byte, low byte first, so an offset need not be aligned. Past the
    // end it gives nullopt, which callers pass on as a damaged template.
    std::optional<WORD> Word(size_t at) const {
        if (at + 2 > m_size) return std::nullopt;
        return static_cast<WORD>(m_data[at] | (m_data[at + 1] << 8));
    }
    std::optional<DWORD> Dword(size_t at) const {
        auto low = Word(at);
        auto high = Word(at + 2);
        if (!low || !high) return std::nullopt;
        return static_cast<DWORD>(*low | (static_cast<DWORD>(*high) << 16));
    }
    // Past a name that is an ordinal (0xFFFF and one word) or a
    // zero-terminated UTF-16 string.
    std::optional<size_t> SkipNameOrOrdinal(size_t at) const {
        // An empty name is a single zero word, so it advances by 2 bytes; an ordinal advances by
        // 4.
        auto first = Word(at);
        if (!first) return std::nullopt;
        if (*first == 0xFFFF) return at + 4 <= m_size ? std::optional<size_t>(at + 4) : std::nullopt;
        for (size_t p = at;; p += 2) {
            auto unit = Word(p);
            if (!unit) return std::nullopt;
            if (*unit == 0) return p + 2;
        }
    }
    // The UTF-16 string at `at` as ANSI text (characters above 0xFF
    // become '?'; face names are ASCII).
    CString AnsiString(size_t at) const {
        // Running off the end just ends the text here; ParseTemplate then calls SkipNameOrOrdinal
        // on the same offset, and that rejects an unterminated name.
        CString text;
        for (size_t p = at;; p += 2) {
            auto unit = Word(p);
            if (!unit || *unit == 0) break;
            text += static_cast<char>(*unit <= 0xFF ? *unit : '?');
        }
        return text;
    }

private:
    const BYTE* m_data;
    size_t m_size;
};

// Where the coordinate fields of a template lie, and its font.
struct TemplateLayout {
    bool extended = false;
    size_t dialogRect = 0;  // x, y, cx, cy of the dialog
    std::vector<size_t> itemRects;
    bool hasFont = false;
    WORD pointSize = 0;
    WORD weight = FW_NORMAL;
    BYTE italic = 0;
    BYTE charSet = DEFAULT_CHARSET;
    CString faceName;
};

std::optional<TemplateLayout> ParseTemplate(const BYTE* data, size_t size) {
    const TemplateReader in(data, size);
    TemplateLayout layout;
    // In the plain form these two bytes are the high half of the style; 0xFFFF there marks the
    // extended form, whose fields lie at other offsets.
    auto signature = in.Word(2);
    if (!signature) return std::nullopt;
    layout.extended = *signature == kExtendedSignature;

    auto style = in.Dword(layout.extended ? 12 : 0);
    auto count = in.Word(layout.extended ? 16 : 8);
    if (!style || !count) return std::nullopt;
    layout.dialogRect = layout.extended ? 18 : 10;
    // The rectangle is four 16-bit fields, 8 bytes, and the variable-length names follow it
    // directly.
    size_t at = layout.dialogRect + 8;

    for (int name = 0; name < 3; ++name) {  // menu, window class, title
        auto next = in.SkipNameOrOrdinal(at);
        if (!next) return std::nullopt;
        at = *next;
    }
    // The font fields exist only with this style bit, and the offset of the first control depends
    // on stepping over them.
    if (*style & DS_SETFONT) {
        auto points = in.Word(at);
        if (!points) return std::nullopt;
        layout.hasFont = true;
        layout.pointSize = *points;
        at += 2;
        if (layout.extended) {
            auto weight = in.Word(at);
            // The length check covers the two bytes read straight from data below, which bypass
            // the reader.
            if (!weight || at + 4 > size) return std::nullopt;
            layout.weight = *weight;
            layout.italic = data[at + 2];
            layout.charSet = data[at + 3];
            at += 4;
        }
        layout.faceName = in.AnsiString(at);
        auto next = in.SkipNameOrOrdinal(at);
        if (!next) return std::nullopt;
        at = *next;
    }

    for (WORD item = 0; item < *count; ++item) {
        // Each control starts on a 4-byte boundary counted from the template's start: an offset of
        // 45 becomes 48, and 48 stays.
        at = (at + 3) & ~static_cast<size_t>(3);
        const size_t rect = at + (layout.extended ? 12 : 8);
        at += layout.extended ? 24 : 18;
        // The fixed part of the control must fit before its rectangle is recorded. Later reads and
        // writes through itemRects rely on this and do no checks of their own.
        if (at > size) return std::nullopt;
        layout.itemRects.push_back(rect);
        for (int name = 0; name < 2; ++name) {  // class, title
            auto next = in.SkipNameOrOrdinal(at);
            if (!next) return std::nullopt;
            at = *next;
        }
        auto extra = in.Word(at);
        if (!extra) return std::nullopt;
        at += 2;
        size_t bytes = *extra;
        // The plain form's length counts its own word.
        if (!layout.extended && bytes != 0) bytes = bytes >= 2 ? bytes - 2 : 0;
        at += bytes;
        if (at > size) return std::nullopt;
    }
    return layout;
}

// Coordinates are signed, as a control may lie left of or above the dialog's origin.
short ReadShort(const BYTE* p) {
    return static_cast<short>(p[0] | (p[1] << 8));
}

void WriteShort(BYTE* p, int value) {
    const auto v = static_cast<WORD>(static_cast<short>(value));
    p[0] = static_cast<BYTE>(v & 0xFF);
    p[1] = static_cast<BYTE>(v >> 8);
}

// The average character width and the character height of a dialog font
// on the screen, as dialog units are measured.
CSize MeasureDialogFont(const TemplateLayout& layout) {
    HDC hScreen = ::GetDC(nullptr);
    // A negative height asks for the character height without internal leading. With 9 points at
    // 96 pixels per inch, 9 * 96 / 72 gives -12.
    const int height = -::MulDiv(layout.pointSize, ::GetDeviceCaps(hScreen, LOGPIXELSY), 72);
    HFONT hFont = ::CreateFontA(height, 0, 0, 0, layout.weight, layout.italic, 0, 0, layout.charSet, 0, 0, 0, 0,
                                layout.faceName);
    // Stays (0, 0) when the font cannot be made or measured. The pixel size then comes out as
    // zero, which RescaleDialogTemplateBytes refuses.
    CSize unit(0, 0);
    if (hFont) {
        HGDIOBJ hOld = ::SelectObject(hScreen, hFont);
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE extent{};
        TEXTMETRICA tm{};
        // Adding 26, half of the 52 letters, rounds the average width to nearest: an extent of 338
        // gives 364 / 52 = 7.
        if (::GetTextExtentPoint32A(hScreen, letters, 52, &extent) && ::GetTextMetricsA(hScreen, &tm))
            unit = CSize((extent.cx + 26) / 52, tm.tmHeight + tm.tmExternalLeading);
        ::SelectObject(hScreen, hOld);
        ::DeleteObject(hFont);
    }
    ::ReleaseDC(nullptr, hScreen);
    return unit;
}

}  // namespace

CSize GetDialogTemplateSizeInPixels(const BYTE* pTemplate, size_t size) {
    if (!pTemplate) return CSize(0, 0);
    auto layout = ParseTemplate(pTemplate, size);
    if (!layout) return CSize(0, 0);
    const int cx = ReadShort(pTemplate + layout->dialogRect + 4);
    const int cy = ReadShort(pTemplate + layout->dialogRect + 6);
    // Without a font of its own the dialog is measured by the system's base units, width in the
    // low word and height in the high word.
    if (!layout->hasFont) {
        const LONG base = ::GetDialogBaseUnits();
        return CSize(cx * LOWORD(base) / 4, cy * HIWORD(base) / 8);
    }
    const CSize unit = MeasureDialogFont(*layout);
    // A dialog unit is a quarter of the average width and an eighth of the height, so 200 units
    // across at a width of 7 make 350 pixels.
    return CSize(::MulDiv(cx, unit.cx, 4), ::MulDiv(cy, unit.cy, 8));
}

BOOL RescaleDialogTemplateBytes(BYTE* pTemplate, size_t size, int unitX, int unitY, CSize measured) {
    if (!pTemplate || measured.cx == 0 || measured.cy == 0) return FALSE;
    auto layout = ParseTemplate(pTemplate, size);
    if (!layout) return FALSE;
    // Both factors are taken before any rewriting, because the dialog's own cx and cy are among
    // the fields that change. With unitX 2, cx 200 and a measured width of 350, sx is 400 and an x
    // of 35 becomes 40 units, which that font shows as 70 pixels, or 35 * 2.
    const int sx = unitX * ReadShort(pTemplate + layout->dialogRect + 4);
    const int sy = unitY * ReadShort(pTemplate + layout->dialogRect + 6);
    auto rescale = [&](size_t rect) {
        BYTE* p = pTemplate + rect;
        WriteShort(p + 0, ReadShort(p + 0) * sx / measured.cx);
        WriteShort(p + 2, ReadShort(p + 2) * sy / measured.cy);
        WriteShort(p + 4, ReadShort(p + 4) * sx / measured.cx);
        WriteShort(p + 6, ReadShort(p + 6) * sy / measured.cy);
    };
    rescale(layout->dialogRect);
    for (size_t rect : layout->itemRects) rescale(rect);
    return TRUE;
}

HGLOBAL RescaleDialogTemplate(const CWindowsResource& dialogTemplate, int unitX, int unitY) {
    HGLOBAL hResource = dialogTemplate.Load();
    const void* source = hResource ? ::LockResource(hResource) : nullptr;
    const DWORD size = dialogTemplate.GetSize();
    if (!source || size == 0) return nullptr;

    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!hBlock) return nullptr;
    auto* bytes = static_cast<BYTE*>(::GlobalLock(hBlock));
    if (!bytes) {
        ::GlobalFree(hBlock);
        return nullptr;
    }
    // The rewriting is done on a copy, so the loaded resource keeps its original coordinates.
    std::memcpy(bytes, source, size);
    // Must come before the rewrite, as the factors need the pixel size of the unchanged dialog.
    const CSize measured = GetDialogTemplateSizeInPixels(bytes, size);
    const BOOL ok = RescaleDialogTemplateBytes(bytes, size, unitX, unitY, measured);
    ::GlobalUnlock(hBlock);
    if (!ok) {
        ::GlobalFree(hBlock);
        return nullptr;
    }
    // The block is returned unlocked, so the caller has to lock it to reach the bytes.
    return hBlock;
}

