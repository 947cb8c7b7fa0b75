// Drag and drop of text between real windows of the layer: drags are run
// through the layer's drag loop with the mouse input queued before it, the
// way a user gives it.  A move inside one control, a copy with Ctrl, drops
// refused, plain text from another program, a drag between two controls,
// the shifted source of a move (as a table), the shell's arming of a drag
// and the data asked for as a stream.
#include "layout/Line.h"
#include "shell/Clipboard.h"
#include "shell/DragDrop.h"
#include "shell/DragDropObjects.h"
#include "tests/WindowPaintFixture.h"

#include <platform/testing.h>
#include <platform/user/WindowObject.h>

#include <memory>
#include <string>

namespace {

using platform::user::InjectKey;
using platform::user::InjectMouseButton;
using platform::user::InjectMouseMove;

class DragDropTest : public WindowPaintTest {
protected:
    void SetUp() override {
        // The control registers its drop target when it gets its window,
        // which needs OLE on the thread.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        if (!g_rtfClipboardFormat)
            g_rtfClipboardFormat = static_cast<uint16_t>(RegisterClipboardFormatA("Rich Text Format"));
        WindowPaintTest::SetUp();
        ASSERT_EQ(control_->DropTarget()->m_hWnd, window_);
    }
    void TearDown() override {
        if (other_) {
            RemoveLiveControl(other_);
            other_->SetWindow(nullptr);
            HWND window = otherWindow_;
            delete other_;
            DestroyWindow(window);
        }
        WindowPaintTest::TearDown();
        platform::testing::PumpUntilIdle();
        OleUninitialize();
    }

    // The document read from RTF and shown; nothing selected.
    void Build(CQLT32Ctrl* control, const std::string& body) {
        TEXT* doc = control->GetControlData()->doc;
        ASSERT_EQ(ReadRtfString(control, dc_, doc, "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}" + body + "}",
                                TEXTPOS{0, 0, nullptr}),
                  1);
        doc->undo.Clear();
        Select(doc, 0, 0, 0, 0);
        InvalidateRect(control->GetWindow(), nullptr, FALSE);
        UpdateWindow(control->GetWindow());
    }
    static void Select(TEXT* doc, int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
        doc->selStart = doc->anchor = TEXTPOS{p1, c1, nullptr};
        doc->selEnd = doc->cursor = TEXTPOS{p2, c2, nullptr};
    }
    // A second control in a window right of the first one.
    CQLT32Ctrl* MakeOther() {
        other_ = new CQLT32Ctrl();
        TEXT* doc = EnsureControlDocument(other_);
        doc->fontTable = &g_fontTable;
        doc->editScaleNum = doc->editScaleDen = 1;
        doc->firstDirtyTop = doc->backgroundLayoutPar = kNoParagraph;
        doc->backColour = kWhite;
        otherWindow_ = MakeWindow(460, 30, kWindowW, kWindowH);
        other_->SetWindow(otherWindow_);
        doc->window = otherWindow_;
        AddLiveControl(other_);
        return other_;
    }
    static std::string Texts(CQLT32Ctrl* control) {
        const TEXT* doc = control->GetControlData()->doc;
        std::string out;
        for (int32_t i = 0; i < doc->parCount; ++i) {
            const TEXTPAR* p = ParAt(doc, i);
            out += (i ? "|" : "") + std::string(p->text, static_cast<size_t>(p->charCount));
        }
        return out;
    }
    // The first client point of the control's window that hits (p, c), in
    // the middle of the paragraph's first line.
    static POINT PointAt(CQLT32Ctrl* control, int32_t p, int32_t c) {
        TEXTCTX ctx(control, control->GetWindow());
        TEXT* doc = ctx.text;
        const TEXTPAR* par = ParAt(doc, p);
        EXPECT_TRUE(par && par->lines.count > 0);
        if (!par || par->lines.count == 0) return POINT{};
        const int32_t y = par->top + par->lines.At<TEXTLINE>(0)->height / 2;
        const int py = TwipsToPixelsY(y - doc->vScroll);
        for (int px = 0; px < kWindowW; ++px) {
            const POINT at = ClientToDocument(&ctx, POINT{px, py});
            TEXTPOS hit{};
            ctx.HitTest(at.x, at.y, &hit);
            if (hit.par == p && hit.chr == c) return POINT{px, py};
        }
        ADD_FAILURE() << "no point hits " << p << ", " << c;
        return POINT{};
    }
    // Queues a press at `from` in the source window, then the moves to `to`
    // in the target window and the release there.
    static void QueueDrag(HWND source, POINT from, HWND target, POINT to) {
        POINT a = from, b = to;
        ClientToScreen(source, &a);
        ClientToScreen(target, &b);
        platform::testing::MoveMouse(source, from);
        InjectMouseButton(VK_LBUTTON, true, a);
        platform::testing::PumpUntilIdle();
        SetFocus(source);
        InjectMouseMove(POINT{a.x + 10, a.y});
        InjectMouseMove(b);
        InjectMouseMove(POINT{b.x, b.y});
        InjectMouseButton(VK_LBUTTON, false, b);
    }
    // The shell's drag of the selection: pressed at the source position,
    // armed, moved 10 pixels (the drag starts) and released at the target
    // position of the target control.  Ctrl held makes it a copy.
    void DragSelection(CQLT32Ctrl* source, TEXTPOS from, CQLT32Ctrl* target, TEXTPOS to, bool ctrl = false) {
        const POINT a = PointAt(source, from.par, from.chr), b = PointAt(target, to.par, to.chr);
        if (ctrl) {
            InjectKey(VK_CONTROL, true);
            platform::testing::PumpUntilIdle();
        }
        QueueDrag(source->GetWindow(), a, target->GetWindow(), b);
        EXPECT_EQ(ArmDragOnPress(source, a, 0), 1);
        EXPECT_EQ(StartDragOnMove(source, POINT{a.x + 10, a.y}), 1);
        if (ctrl) InjectKey(VK_CONTROL, false);
        platform::testing::PumpUntilIdle();
        EXPECT_EQ(g_dragContexts, 0);
        EXPECT_EQ(source->GetControlData()->doc->dragArmed, 0);
    }
    bool BoldAt(CQLT32Ctrl* control, int32_t p, int32_t c) const {
        const TEXTPAR* par = ParAt(control->GetControlData()->doc, p);
        return g_fontTable.records[RunValueAt(&par->fontRuns, c)].bold != 0;
    }

    CQLT32Ctrl* other_ = nullptr;
    HWND otherWindow_ = nullptr;
};

TEST_F(DragDropTest, TheDroppedCopyShiftsTheSourceOfAMoveAsTheTableSays) {
    struct At {
        int32_t par, chr;
        operator TEXTPOS() const { return TEXTPOS{par, chr, nullptr}; }
    };
    struct Case {
        const char* what;
        At drop, start, end;
        At newStart, newEnd, dropEnd;
    };
    const Case cases[] = {
        {"after it, same paragraph", {0, 12}, {0, 4}, {0, 7}, {0, 4}, {0, 7}, {0, 12}},
        {"after it, later paragraph", {2, 5}, {0, 4}, {0, 7}, {0, 4}, {0, 7}, {2, 8}},
        {"after it, with breaks", {3, 2}, {0, 4}, {1, 3}, {0, 4}, {1, 3}, {3, 3}},
        {"before it, same paragraph", {0, 1}, {0, 4}, {0, 7}, {0, 7}, {0, 10}, {0, 4}},
        {"before it, earlier paragraph", {0, 1}, {2, 4}, {2, 7}, {2, 4}, {2, 7}, {0, 4}},
        {"before it across breaks, same paragraph", {1, 2}, {1, 5}, {3, 3}, {3, 6}, {5, 3}, {3, 3}},
        {"before it across breaks, earlier paragraph", {0, 2}, {1, 5}, {3, 3}, {3, 5}, {5, 3}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TEXTPOS out{-1, -1, nullptr};
        const TEXTPOS drop = c.drop, start = c.start, end = c.end;
        ShiftDraggedRange(ctx_, &drop, &start, &end, &out);
        EXPECT_TRUE(TextPosEqual(doc_->selStart, c.newStart)) << doc_->selStart.par << "," << doc_->selStart.chr;
        EXPECT_TRUE(TextPosEqual(doc_->anchor, c.newStart));
        EXPECT_TRUE(TextPosEqual(doc_->selEnd, c.newEnd)) << doc_->selEnd.par << "," << doc_->selEnd.chr;
        EXPECT_TRUE(TextPosEqual(doc_->cursor, c.newEnd));
        EXPECT_TRUE(TextPosEqual(out, c.dropEnd)) << out.par << "," << out.chr;
    }
}

TEST_F(DragDropTest, AWordDraggedFurtherOnInItsParagraphMovesAndOneUndoPutsItBack) {
    Build(control_, "one two three four");
    Select(doc_, 0, 4, 0, 8);
    DragSelection(control_, TEXTPOS{0, 5, nullptr}, control_, TEXTPOS{0, 14, nullptr});
    EXPECT_EQ(Texts(control_), "one three two four");
    EXPECT_TRUE(TextPosEqual(doc_->cursor, TEXTPOS{0, 14, nullptr}));
    EXPECT_TRUE(TextPosEqual(doc_->selStart, doc_->selEnd));
    TEXTCTX ctx(control_, window_);
    doc_->undo.Replay(&ctx);
    EXPECT_EQ(Texts(control_), "one two three four");
    EXPECT_EQ(doc_->undo.CanUndo(), 0);
}

TEST_F(DragDropTest, WithCtrlTheDraggedTextIsCopied) {
    Build(control_, "one {\\b two} three four");
    Select(doc_, 0, 4, 0, 8);
    DragSelection(control_, TEXTPOS{0, 5, nullptr}, control_, TEXTPOS{0, 14, nullptr}, true);
    EXPECT_EQ(Texts(control_), "one two three two four");
    EXPECT_TRUE(BoldAt(control_, 0, 15));
    EXPECT_TRUE(TextPosEqual(doc_->cursor, TEXTPOS{0, 18, nullptr}));
}

TEST_F(DragDropTest, TwoWholeParagraphsMovedBeforeThemselves) {
    Build(control_, "first\\par second\\par third\\par fourth\\par fifth");
    Select(doc_, 2, 0, 4, 0);
    DragSelection(control_, TEXTPOS{2, 1, nullptr}, control_, TEXTPOS{1, 0, nullptr});
    EXPECT_EQ(Texts(control_), "first|third|fourth|second|fifth");
    EXPECT_TRUE(TextPosEqual(doc_->cursor, TEXTPOS{3, 0, nullptr}));
    TEXTCTX ctx(control_, window_);
    doc_->undo.Replay(&ctx);
    EXPECT_EQ(Texts(control_), "first|second|third|fourth|fifth");
}

TEST_F(DragDropTest, DropsThatAreRefusedChangeNothing) {
    struct Case {
        const char* what;
        int32_t toChar;
        int32_t writeProtect;
    };
    for (const Case& c : {Case{"onto the selection itself", 6, 0}, Case{"onto its end", 8, 0},
                          Case{"into a write-protected document", 14, 1}}) {
        SCOPED_TRACE(c.what);
        Build(control_, "one two three four");
        Select(doc_, 0, 4, 0, 8);
        const POINT a = PointAt(control_, 0, 5), b = PointAt(control_, 0, c.toChar);
        doc_->writeProtect = c.writeProtect;
        QueueDrag(window_, a, window_, b);
        const DROPEFFECT effect = control_->DataSource()->StartDrag(DROPEFFECT_COPY | DROPEFFECT_MOVE,
                                                                    static_cast<CLIPFORMAT>(g_rtfClipboardFormat));
        platform::testing::PumpUntilIdle();
        doc_->writeProtect = 0;
        EXPECT_EQ(effect, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
        EXPECT_EQ(Texts(control_), "one two three four");
        EXPECT_EQ(doc_->undo.CanUndo(), 0);
        EXPECT_EQ(g_dragContexts, 0);
        FreeText(doc_);
    }
}

// A program that promises text and then fails to give it.
class PromisingSource : public COleDataSource {
public:
    BOOL OnRenderGlobalData(LPFORMATETC, HGLOBAL*) override { return FALSE; }
};

TEST_F(DragDropTest, TextFromAnotherProgramGoesInAtThePointAndTheSelectionStays) {
    Build(control_, "one two three");
    Select(doc_, 0, 0, 0, 3);
    HWND elsewhere = MakeWindow(40, 260, 200, 100);
    enum Offer { kText, kOtherFormat, kPromisedOnly };
    for (Offer offer : {kText, kOtherFormat, kPromisedOnly}) {
        SCOPED_TRACE(offer);
        PromisingSource source;
        if (offer == kPromisedOnly) {
            source.DelayRenderData(CF_TEXT);
        } else {
            HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
            std::memcpy(GlobalLock(h), "XY\r\nZ", 6);
            GlobalUnlock(h);
            source.CacheGlobalData(offer == kText ? CLIPFORMAT(CF_TEXT) : CLIPFORMAT(CF_OEMTEXT), h);
        }
        QueueDrag(elsewhere, POINT{20, 20}, window_, PointAt(control_, 0, 8));
        const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
        platform::testing::PumpUntilIdle();
        // Only a drop that took tells the program to delete its text.
        EXPECT_EQ(effect, offer == kText ? static_cast<DROPEFFECT>(DROPEFFECT_MOVE) : DROPEFFECT_NONE);
        EXPECT_EQ(Texts(control_), "one two XY|Zthree");
        EXPECT_EQ(g_dragContexts, 0);
    }
    DestroyWindow(elsewhere);
    // The insertion is undone on its own.
    TEXTCTX ctx(control_, window_);
    doc_->undo.Replay(&ctx);
    EXPECT_EQ(Texts(control_), "one two three");
}

TEST_F(DragDropTest, AMoveToAnotherControlTakesTheFormatAndDeletesTheRightSource) {
    CQLT32Ctrl* other = MakeOther();
    Build(control_, "{\\b one} two three four");
    Build(other, "alpha beta");
    // First a move inside this control, whose drop this control keeps ...
    Select(doc_, 0, 4, 0, 8);
    DragSelection(control_, TEXTPOS{0, 5, nullptr}, control_, TEXTPOS{0, 14, nullptr});
    ASSERT_EQ(Texts(control_), "one three two four");
    // ... which the next drag, to the other control, must not take for its own.
    Select(doc_, 0, 0, 0, 4);
    DragSelection(control_, TEXTPOS{0, 1, nullptr}, other, TEXTPOS{0, 6, nullptr});
    EXPECT_EQ(Texts(other), "alpha one beta");
    EXPECT_TRUE(BoldAt(other, 0, 7));
    EXPECT_FALSE(BoldAt(other, 0, 10));
    EXPECT_EQ(Texts(control_), "three two four");
    // The target took the focus when the drag came in.
    EXPECT_EQ(GetFocus(), other->GetWindow());
}

TEST_F(DragDropTest, APressInsideTheSelectionArmsADragThatMoreThanFivePixelsStart) {
    Build(control_, "one two three four");
    Select(doc_, 0, 4, 0, 8);
    const POINT inside = PointAt(control_, 0, 6), outside = PointAt(control_, 0, 12);
    EXPECT_EQ(ArmDragOnPress(control_, outside, 0), 0);
    EXPECT_EQ(ArmDragOnPress(control_, inside, 1), 0);  // Shift held
    doc_->writeProtect = 1;
    EXPECT_EQ(ArmDragOnPress(control_, inside, 0), 0);
    doc_->writeProtect = 0;
    ASSERT_EQ(ArmDragOnPress(control_, inside, 0), 1);
    EXPECT_EQ(StartDragOnMove(control_, POINT{inside.x + 5, inside.y - 5}), 0);
    EXPECT_EQ(doc_->dragArmed, 1);
    // A release right at the start ends the drag before anything moves.
    POINT screen = inside;
    ClientToScreen(window_, &screen);
    platform::testing::MoveMouse(window_, inside);
    InjectMouseButton(VK_LBUTTON, true, screen);
    platform::testing::PumpUntilIdle();
    InjectMouseButton(VK_LBUTTON, false, screen);
    EXPECT_EQ(StartDragOnMove(control_, POINT{inside.x, inside.y + 6}), 1);
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(doc_->dragArmed, 0);
    EXPECT_EQ(Texts(control_), "one two three four");
    Select(doc_, 0, 4, 0, 4);
    EXPECT_EQ(ArmDragOnPress(control_, inside, 0), 0);
}

TEST_F(DragDropTest, DataAskedForAsAStreamIsTheSelection) {
    Build(control_, "one {\\b two} three");
    Select(doc_, 0, 4, 0, 7);
    CQltDataSource* source = control_->DataSource();
    TEXTCTX ctx(control_, window_);
    for (CLIPFORMAT format : {CLIPFORMAT(CF_TEXT), static_cast<CLIPFORMAT>(g_rtfClipboardFormat)}) {
        SCOPED_TRACE(format);
        HGLOBAL expected = RenderSelection(&ctx, format);
        ASSERT_NE(expected, nullptr);
        const std::string want(static_cast<const char*>(GlobalLock(expected)), GlobalSize(expected));
        GlobalUnlock(expected);
        GlobalFree(expected);
        ASSERT_EQ(want.back(), '\0');
        if (format == CF_TEXT) {
            EXPECT_EQ(want, std::string("two", 4));
        }

        source->OfferSelection(format);
        COleDataObject data;
        data.Attach(source->GetDataObject());
        FORMATETC asked{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
        STGMEDIUM medium{};
        ASSERT_TRUE(data.GetData(format, &medium, &asked));
        ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ISTREAM));
        std::string got(want.size() + 16, '\x7f');
        ULONG read = 0;
        medium.pstm->Read(got.data(), static_cast<ULONG>(got.size()), &read);
        got.resize(read);
        ReleaseStgMedium(&medium);
        EXPECT_EQ(got, want);

        // In global memory, the same bytes; a block given that is too small
        // is refused with the class library's memory exception.
        HGLOBAL global = data.GetGlobalData(format);
        ASSERT_NE(global, nullptr);
        EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(global)), GlobalSize(global)), want);
        GlobalUnlock(global);
        GlobalFree(global);
        HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE, 2);
        bool thrown = false;
        try {
            source->OnRenderGlobalData(&asked, &small);
        } catch (CMemoryException* e) {
            e->Delete();
            thrown = true;
        }
        EXPECT_TRUE(thrown);
        GlobalFree(small);
    }
    // Formats the control does not serve are left to the class library.
    CMemFile file;
    FORMATETC other{CF_OEMTEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    EXPECT_FALSE(source->OnRenderFileData(&other, &file));
    HGLOBAL none = nullptr;
    EXPECT_FALSE(source->OnRenderGlobalData(&other, &none));
}

}  // namespace
