// Symbol images of an HTML export: a symbol character drawn in its display
// font into a screen-compatible bitmap and saved as a JPEG file through the
// image compressor, once per font, character, baseline and colour.
#include "formats/HtmlBulletMap.h"

#include "KvImg/KvImg.h"
#include "formats/ExtObj.h"
#include "formats/ImageClient.h"
#include "formats/ObjRegistry.h"
#include "layout/Units.h"
#include "model/FontRec.h"
#include "shell/Controls.h"

#include <afxdisp.h>

#include <algorithm>
#include <cstdio>

namespace {

// The display font of a record of the table; null when there is none (the
// context's own font then measures and draws).  An index outside the table
// means record 0.
HFONT SymbolDisplayFont(const FONTTABLE* table, int32_t index) {
    if (!table || !table->records || table->count <= 0) return nullptr;
    if (index < 0 || index >= table->count) index = 0;
    return table->records[index].displayFont;
}

// The character's extent in twips on a screen-compatible memory context.
SIZE SymbolExtent(HFONT font, const char* character) {
    SIZE extent{};
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return extent;
    SetMap(dc, 1, 1);
    HGDIOBJ before = font ? SelectObject(dc, font) : nullptr;
    GetTextExtentPoint32A(dc, character, 1, &extent);
    if (before) SelectObject(dc, before);
    DeleteDC(dc);
    return extent;
}

// Behind the character: white, or the tile picture drawn by a picture
// object made for the control's window (nothing when none can be made).
void SymbolBackground(HDC dc, const CHtmlExportState& state, int32_t width, int32_t height) {
    if (state.backgroundTile.empty()) {
        RECT area{0, 0, width, height};
        FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return;
    }
    const std::string description = "qltpic:" + state.backgroundTile;
    HWND window = state.control ? state.control->GetWindow() : nullptr;
    EXTOBJ* picture = CreateExternalObject(window, description.c_str());
    if (!picture) return;
    picture->Create(description.c_str());
    picture->DrawAt(dc, 0, 0, nullptr);
    picture->DeletingDtor(1);
    SetBkMode(dc, TRANSPARENT);
}

}  // namespace

std::string CHtmlExportState::MakeSymbolImage(FONTTABLE* table, int32_t fontIndex, unsigned char character,
                                              COLORREF colour, int32_t lineHeight, int32_t baseline,
                                              int32_t* width, int32_t* height) {
    const char text[2] = {static_cast<char>(character), 0};
    HFONT font = SymbolDisplayFont(table, fontIndex);
    const SIZE extent = SymbolExtent(font, text);
    const int32_t pixelsWide = TwipsToPixelsX(extent.cx);
    const int32_t pixelsHigh = std::max(TwipsToPixelsY(extent.cy), TwipsToPixelsY(lineHeight));
    if (width) *width = pixelsWide;
    if (height) *height = pixelsHigh;

    char name[96];
    std::snprintf(name, sizeof name, "Symbol_%0d_%02X_%0d_%06X", static_cast<int>(fontIndex),
                  static_cast<unsigned>(character), static_cast<int>(baseline), static_cast<unsigned>(colour));
    const std::string base = filePrefix + name;
    // Drawn earlier in this export: the file is there.
    if (std::find(symbolImages.begin(), symbolImages.end(), base) != symbolImages.end()) return base + ".jpg";
    symbolImages.push_back(base);

    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, pixelsWide, pixelsHigh);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (dc) {
        HGDIOBJ oldBitmap = bitmap ? SelectObject(dc, bitmap) : nullptr;
        SetMap(dc, 1, 1);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SymbolBackground(dc, *this, extent.cx, lineHeight);

        SetTextAlign(dc, TA_BASELINE);
        SetTextColor(dc, colour);
        HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
        TextOutA(dc, 0, baseline, text, 1);
        if (oldFont) SelectObject(dc, oldFont);
        SetMapMode(dc, MM_TEXT);

        // The compressor reports its own failures; nothing is answered here.
        CImageCompressorDriver::Encode(dc, (userDir + "\\" + base + ".jpg").c_str(), kImgSourceDC, 0, pixelsWide,
                                       pixelsHigh, 100);
        if (oldBitmap) SelectObject(dc, oldBitmap);
        DeleteDC(dc);
    }
    if (bitmap) DeleteObject(bitmap);
    return base + ".jpg";
}
