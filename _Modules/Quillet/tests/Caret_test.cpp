/*
 * Checks the shared caret against what Windows itself reports, and the clamping of text positions
 * to a document. The fixture gives each test a focused window, an empty document and a cleared
 * g_caret. The caret tests pass a hand-filled CARETREC to ShowCaretAt, then compare g_caret with
 * the thread's GUI information. Record positions are in twips and sizes in pixels; at the 96 dpi
 * set here, 15 twips make one pixel.
 */
#include "layout/Caret.h"
#include "layout/Units.h"
#include "model/Text.h"
#include "shell/EngineState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// GetGUIThreadInfo fails unless cbSize is set first. A failed call leaves the record zeroed, which
// reads as no caret.
GUITHREADINFO CaretInfo() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetCurrentThreadId(), &info);
    return info;
}

class CaretTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPixelFactors(96, 96);
        window_ = CreateWindowExA(0, "STATIC", "caret", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        SetFocus(window_);
        // A caret is meant for the window with the keyboard focus, so a test must not go on if
        // SetFocus had no effect.
        ASSERT_EQ(GetFocus(), window_);
        doc_ = new TEXT();
        TEXT::Init(doc_, 8640, 70);
        g_caret = SHAREDCARET{};
    }
    void TearDown() override {
        // The caret goes before its window, and g_caret is cleared last so that no window or hide
        // count reaches the next test.
        DestroyCaretShared(window_);
        DestroyWindow(window_);
        FreeText(doc_);
        doc_->DeletingDtor(1);
        g_caret = SHAREDCARET{};
    }
    HWND window_ = nullptr;
    TEXT* doc_ = nullptr;
};

TEST_F(CaretTest, PlacingTwiceOnlyShowsAndMoves) {
    CARETREC rec{20, 2, 1500, 0, 300, window_};
    ShowCaretAt(doc_, &rec, 0, 0);
    EXPECT_EQ(g_caret.created, 1);
    EXPECT_EQ(g_caret.window, window_);
    GUITHREADINFO info = CaretInfo();
    EXPECT_EQ(info.hwndCaret, window_);
    EXPECT_TRUE(info.flags & GUI_CARETBLINKING);
    // 1500 / 15 = 100 and 300 / 15 = 20 pixels, while lastX and lastY below keep the twips.
    EXPECT_EQ(info.rcCaret.left, 100);
    EXPECT_EQ(info.rcCaret.top, 20);
    EXPECT_EQ(info.rcCaret.bottom - info.rcCaret.top, 20);
    EXPECT_EQ(g_caret.lastX, 1500);
    EXPECT_EQ(g_caret.lastY, 300);

    // Hidden twice, then placed again at another spot: the same caret is
    // shown twice and moved.
    HideCaretCounted();
    HideCaretCounted();
    EXPECT_EQ(g_caret.hideCount, 2);
    EXPECT_FALSE(CaretInfo().flags & GUI_CARETBLINKING);
    rec.x = 3000;
    // The last argument is taken off the vertical position: (300 - 150) / 15 = 10 pixels.
    ShowCaretAt(doc_, &rec, 0, 150);
    EXPECT_EQ(g_caret.hideCount, 0);
    info = CaretInfo();
    EXPECT_TRUE(info.flags & GUI_CARETBLINKING);
    EXPECT_EQ(info.rcCaret.left, 200);
    EXPECT_EQ(info.rcCaret.top, 10);
    EXPECT_EQ(g_caret.created, 1);

    // A new size makes a new caret.
    rec.height = 30;
    ShowCaretAt(doc_, &rec, 0, 0);
    info = CaretInfo();
    EXPECT_EQ(info.rcCaret.bottom - info.rcCaret.top, 30);
    EXPECT_TRUE(info.flags & GUI_CARETBLINKING);
}

// With a scale of 3/2 the height becomes 20 * 3 / 2 = 30, and the position (100, 20) becomes (150,
// 30).
TEST_F(CaretTest, TheEditingScaleScalesSizeAndPosition) {
    doc_->editScaleNum = 3;
    doc_->editScaleDen = 2;
    CARETREC rec{20, 2, 1500, 0, 300, window_};
    ShowCaretAt(doc_, &rec, 0, 0);
    GUITHREADINFO info = CaretInfo();
    EXPECT_EQ(g_caret.height, 30);
    EXPECT_EQ(info.rcCaret.bottom - info.rcCaret.top, 30);
    EXPECT_EQ(info.rcCaret.left, 150);
    EXPECT_EQ(info.rcCaret.top, 30);
}

TEST_F(CaretTest, NoCaretWithoutFocusWindowOrWidth) {
    CARETREC noWidth{20, 0, 0, 0, 0, window_};
    ShowCaretAt(doc_, &noWidth, 0, 0);
    EXPECT_EQ(g_caret.created, 0);
    EXPECT_EQ(HideCaretCounted(), 0);
    EXPECT_EQ(g_caret.hideCount, 0);

    // Created without WS_VISIBLE, this window is not activated, so the focus stays on window_.
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    CARETREC elsewhere{20, 2, 0, 0, 0, other};
    ShowCaretAt(doc_, &elsewhere, 0, 0);
    EXPECT_EQ(g_caret.created, 0);
    CreateCaretShared(other, 2, 20);  // remembered, not made: the window has no focus
    EXPECT_EQ(g_caret.created, 0);
    EXPECT_EQ(g_caret.window, other);
    DestroyCaretShared(other);
    EXPECT_EQ(g_caret.window, nullptr);
    DestroyWindow(other);
}

TEST_F(CaretTest, ClampTextPosKeepsPositionsInTheDocument) {
    // The chunk pointer is just a non-null marker: it shows whether clamping cleared the cached
    // chunk.
    TEXTPOS pos{3, 7, reinterpret_cast<TEXTCHUNK*>(&pos)};
    ClampTextPos(doc_, &pos);  // no paragraph
    EXPECT_EQ(pos.par, 0);
    EXPECT_EQ(pos.chr, 0);
    EXPECT_EQ(pos.chunk, nullptr);
    for (const char* text : {"abc", "hello"}) {
        TEXTPAR record{};
        record.text = static_cast<char*>(std::calloc(8, 1));
        std::strcpy(record.text, text);
        record.charCount = static_cast<int32_t>(std::strlen(text));
        ParListInsert(doc_, doc_->parCount, &record);
        ++doc_->parCount;
    }
    // A position past the last paragraph goes to the end of that paragraph, so {5, 1} gives {1, 5}
    // and not {1, 1}; one before the first keeps its character, so {-2, 1} gives {0, 1}. Position
    // 3 in "abc" is the end and still valid. The chunk is cleared exactly when something had to
    // change.
    struct Row {
        TEXTPOS in;
        int32_t par, chr;
        bool cleared;
    } rows[] = {
        {{0, 2, nullptr}, 0, 2, false}, {{1, 9, nullptr}, 1, 5, true},  {{5, 1, nullptr}, 1, 5, true},
        {{-2, 1, nullptr}, 0, 1, true}, {{0, -1, nullptr}, 0, 0, true}, {{0, 3, nullptr}, 0, 3, false},
    };
    for (Row& row : rows) {
        TEXTPOS p = row.in;
        p.chunk = reinterpret_cast<TEXTCHUNK*>(&row);
        ClampTextPos(doc_, &p);
        EXPECT_EQ(p.par, row.par);
        EXPECT_EQ(p.chr, row.chr);
        EXPECT_EQ(p.chunk == nullptr, row.cleared);
    }
}

}  // namespace
