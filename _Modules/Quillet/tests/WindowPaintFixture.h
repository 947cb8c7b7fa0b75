// Test support: a live control in a real window of the layer, its document
// read from RTF, painted the way the window's repaint does it (on WM_PAINT
// the window procedure binds the paint device context to a context of the
// control and runs the engine's repaint), and the window's pixels read back.
#pragma once

#include "BitmapPixels.h"
#include "RtfTestSupport.h"

#include "layout/Offscreen.h"
#include "layout/PaintVisible.h"
#include "layout/TextOut.h"
#include "layout/Units.h"
#include "model/Paragraph.h"

#include <vector>

class WindowPaintTest : public RtfReadTest {
public:
    static constexpr COLORREF kWhite = RGB(255, 255, 255);
    static constexpr COLORREF kGreen = RGB(0, 255, 0);  // what a test fills the window with first
    static constexpr int kWindowW = 400, kWindowH = 160;

    void SetUp() override {
        RtfReadTest::SetUp();
        SetPixelFactors(96, 96);
        g_errorKind = 0;
        window_ = MakeWindow(40, 30, kWindowW, kWindowH);
        ASSERT_NE(window_, nullptr);
        control_->SetWindow(window_);
        doc_->window = window_;
        doc_->backColour = kWhite;
        doc_->editScaleNum = doc_->editScaleDen = 1;
        doc_->firstDirtyTop = doc_->backgroundLayoutPar = kNoParagraph;
        RECT client{};
        GetClientRect(window_, &client);
        doc_->clientWidth = client.right;
        doc_->clientHeight = client.bottom;
        AddLiveControl(control_);
    }
    void TearDown() override {
        RemoveLiveControl(control_);
        control_->SetWindow(nullptr);
        DestroyWindow(window_);
        FreeOffscreenBitmaps();
        g_errorKind = 0;
        RtfReadTest::TearDown();
    }

    // A visible top-level window whose WM_PAINT runs the control's repaint.
    static HWND MakeWindow(int x, int y, int w, int h) {
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = &WindowPaintTest::Proc;
            wc.lpszClassName = "QuilletPaintWindow";
            RegisterClassA(&wc);
            registered = true;
        }
        return CreateWindowExA(0, "QuilletPaintWindow", "", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                               nullptr, nullptr);
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_ERASEBKGND) return 1;
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(hwnd, &ps);
            if (CQLT32Ctrl* control = FindControlByWindow(hwnd)) {
                TEXTCTX ctx(control, hwnd);
                ctx.BindDC(dc);
                PaintWindowArea(&ctx);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wp, lp);
    }

    void Scroll(int32_t y) {
        doc_->vScroll = y;
        control_->GetControlData()->vPosition = y;
    }
    // Repaints the whole window now.
    void Repaint() {
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
    }
    // The client area's pixels, rows top-down.
    std::vector<COLORREF> WindowPixels() const {
        HDC window = GetDC(window_);
        HDC mem = CreateCompatibleDC(window);
        HBITMAP bitmap = CreateCompatibleBitmap(window, kWindowW, kWindowH);
        HGDIOBJ old = SelectObject(mem, bitmap);
        BitBlt(mem, 0, 0, kWindowW, kWindowH, window, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        std::vector<COLORREF> out = ReadBitmapPixels(mem, bitmap, kWindowW, kWindowH);
        DeleteObject(bitmap);
        DeleteDC(mem);
        ReleaseDC(window_, window);
        return out;
    }
    COLORREF WindowPixel(int x, int y) const {
        return WindowPixels()[static_cast<size_t>(y) * kWindowW + static_cast<size_t>(x)];
    }
    // Fills the client area with a colour, so that a test sees what painting
    // covered.
    void FillWindow(COLORREF colour) {
        HDC window = GetDC(window_);
        RECT all{0, 0, kWindowW, kWindowH};
        FillRectWithColour(window, &all, colour);
        ReleaseDC(window_, window);
    }

    HWND window_ = nullptr;
};
