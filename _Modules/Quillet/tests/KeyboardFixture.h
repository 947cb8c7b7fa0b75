// Test support of the keyboard, mouse and scroll handlers: a live control
// in a real window of the layer whose key messages reach the engine's key
// handler (as the control procedure passes them on), a document read from
// RTF and laid out, and the engine calls each made in a context of their
// own, as the control procedure makes one per message.
#pragma once

#include "layout/Units.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"
#include "shell/DragDrop.h"
#include "tests/WindowPaintFixture.h"

#include <platform/testing.h>

#include <string>
#include <vector>

class InputTest : public WindowPaintTest {
protected:
    void SetUp() override {
        WindowPaintTest::SetUp();
        data_ = control_->GetControlData();
        g_scrollSuppressed = 0;
        g_thumbSteps = 0;
        previousProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&InputTest::KeyProc)));
        s_previous = previousProc_;
    }
    void TearDown() override {
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
        g_scrollSuppressed = 0;
        WindowPaintTest::TearDown();
    }

    // Key and character messages go to the engine's key handler, the rest
    // to the painting window procedure.
    static LRESULT CALLBACK KeyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR || msg == WM_SYSKEYDOWN) {
            if (CQLT32Ctrl* control = FindControlByWindow(hwnd)) {
                TEXTCTX ctx(control, hwnd);
                return ctx.OnKey(msg, wp, lp, 0, 0, 0, 0);
            }
        }
        return CallWindowProcA(s_previous, hwnd, msg, wp, lp);
    }

    // The body read into the empty document, every paragraph laid out and
    // placed, the window painted; the cursor at the start, no undo.
    void Build(const std::string& body) {
        ASSERT_EQ(Read("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}" + body + "}"), 1);
        for (int32_t p = 0; p < doc_->parCount; ++p) ASSERT_EQ(EnsureParLayout(doc_, ParAt(doc_, p)), 1);
        RecalcParPositions(doc_, 0, 0);
        doc_->undo.Clear();
        Select(0, 0, 0, 0);
        Repaint();
    }
    // n paragraphs "Line k" as RTF.
    static std::string Lines(int n, const std::string& parFormat = "") {
        std::string body;
        for (int i = 0; i < n; ++i)
            body += std::string(i ? "\\par " : "") + "\\pard" + parFormat + " Line " + std::to_string(i);
        return body;
    }
    void Select(int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
        doc_->selStart = doc_->anchor = TEXTPOS{p1, c1, nullptr};
        doc_->selEnd = doc_->cursor = TEXTPOS{p2, c2, nullptr};
    }
    bool Selected(int32_t p1, int32_t c1, int32_t p2, int32_t c2) const {
        return TextPosEqual(doc_->selStart, TEXTPOS{p1, c1, nullptr}) &&
               TextPosEqual(doc_->selEnd, TEXTPOS{p2, c2, nullptr});
    }

    // One key or character message with the modifiers given.
    int32_t Key(UINT message, WPARAM key, bool shift = false, bool ctrl = false, bool alt = false) {
        TEXTCTX ctx(control_, window_);
        return ctx.OnKey(message, key, 1, 1, shift, ctrl, alt);
    }
    int32_t Mouse(UINT message, POINT client, WPARAM keys = 0) {
        TEXTCTX ctx(control_, window_);
        return ctx.OnMouse(message, keys, client);
    }
    void ScrollBy(UINT message, int32_t code, int32_t position = 0, int direct = 0) {
        TEXTCTX ctx(control_, window_);
        ctx.Scroll(message, code, position, direct);
    }
    void UpdateBars(int force = 1) {
        TEXTCTX ctx(control_, window_);
        ctx.UpdateScrollBars(force);
    }

    // Scroll positions in pixels.
    int32_t VPixels() const { return TwipsToPixelsY(data_->vPosition); }
    int32_t HPixels() const { return TwipsToPixelsX(data_->hOrigin); }
    void SetVPixels(int32_t px) {
        data_->vPosition = doc_->vScroll = PixelsToTwipsY(px);
    }
    void SetHPixels(int32_t px) { data_->hOrigin = PixelsToTwipsX(px); }
    int32_t DocPixels() const { return TwipsToPixelsY(doc_->docHeight); }

    // A client point that the hit test takes to character c of paragraph p
    // (on the line's middle row), found by walking the row pixel by pixel.
    POINT PointAt(int32_t p, int32_t c) {
        TEXTCTX ctx(control_, window_);
        TEXTPOS pos{p, c, nullptr};
        ctx.UpdateCursorStateAt(&pos, 0);
        const int32_t y = TwipsToPixelsY(doc_->caret.y - data_->vPosition) + doc_->caret.height / 2;
        for (int32_t x = 0; x < kWindowW; ++x) {
            const POINT doc = ClientToDocument(&ctx, POINT{x, y});
            TEXTPOS hit{};
            ctx.HitTest(doc.x, doc.y, &hit);
            if (hit.par == p && hit.chr == c) return POINT{x, y};
        }
        ADD_FAILURE() << "no point hits " << p << "," << c;
        return POINT{0, y};
    }

    CONTROLDATA* data_ = nullptr;
    WNDPROC previousProc_ = nullptr;
    static inline WNDPROC s_previous = nullptr;
};
