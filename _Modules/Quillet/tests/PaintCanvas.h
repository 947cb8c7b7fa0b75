// Test support for painting: an editing fixture whose paragraphs are painted
// with the screen paint path at 1:1 (96 dpi, no zoom) into a memory device
// context of a fixed size, cleared to white.  The canvas is the document's
// screen device context, as the window's device context is once a context
// has acquired it: the pieces of a chunk are measured there in the font
// painting selects.
#pragma once

#include "BitmapPixels.h"
#include "EditTestSupport.h"

#include "layout/TextOut.h"
#include "layout/Units.h"

#include <vector>

class PaintCanvasFixture : public EditFixture {
public:
    static constexpr COLORREF kCanvasWhite = RGB(255, 255, 255);

    PaintCanvasFixture(int width, int height) : canvasWidth_(width), canvasHeight_(height) {}

    void SetUp() override {
        EditFixture::SetUp();
        SetPixelFactors(96, 96);
        HDC screen = GetDC(nullptr);
        canvas_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, canvasWidth_, canvasHeight_);
        ReleaseDC(nullptr, screen);
        oldBitmap_ = SelectObject(canvas_, bitmap_);
        SetMap(canvas_, 1, 1);
        doc_->screenDC = canvas_;
        doc_->backColour = kCanvasWhite;
        Clear();
    }
    void TearDown() override {
        EditFixture::TearDown();
        SelectObject(canvas_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(canvas_);
    }
    void Clear() {
        const int saved = SaveDC(canvas_);
        SetMapMode(canvas_, MM_TEXT);
        RECT all{0, 0, canvasWidth_, canvasHeight_};
        FillRectWithColour(canvas_, &all, kCanvasWhite);
        RestoreDC(canvas_, saved);
    }
    // Paints paragraph p over the whole document width.
    int Paint(int32_t p, int flags = 0) {
        ctx_->BindDC(canvas_);
        ctx_->paintTop = 0;
        ctx_->paintHeight = 100000;
        ctx_->paintLeft = 0;
        ctx_->paintWidth = doc_->docWidth;
        return ctx_->PaintParagraph(p, kParEnd, flags);
    }
    COLORREF Pixel(int x, int y) const {
        const int saved = SaveDC(canvas_);
        SetMapMode(canvas_, MM_TEXT);
        COLORREF c = GetPixel(canvas_, x, y);
        RestoreDC(canvas_, saved);
        return c;
    }
    // Every pixel of the canvas, rows top-down.
    std::vector<COLORREF> Grab() const { return ReadBitmapPixels(canvas_, bitmap_, canvasWidth_, canvasHeight_); }

    int canvasWidth_ = 0, canvasHeight_ = 0;
    HDC canvas_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
};
