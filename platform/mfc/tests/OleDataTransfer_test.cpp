// The class library's data transfer: a data source's delayed formats read
// back through COleDataObject from the clipboard, and a drag onto a
// COleDropTarget that takes the data or refuses it.
#include <afxole.h>

#include <platform/testing.h>
#include <platform/user/WindowObject.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Renders one registered format as text, counting the requests.
class TextDataSource : public COleDataSource {
public:
    // The counter belongs to the caller and must outlive this object, because rendering happens
    // when a reader asks, not when the source is set up.
    TextDataSource(CLIPFORMAT cf, int* renders) : cf_(cf), renders_(renders) {}
    BOOL OnRenderGlobalData(LPFORMATETC f, HGLOBAL* h) override {
        // Requests for other formats take the base class's course and are not counted.
        if (f->cfFormat != cf_) return COleDataSource::OnRenderGlobalData(f, h);
        ++*renders_;
        *h = GlobalAlloc(GMEM_MOVEABLE, 6);
        // Six bytes are the five letters and the closing zero, so readers can treat the locked
        // block as a C string.
        std::memcpy(GlobalLock(*h), "bytes", 6);
        GlobalUnlock(*h);
        return TRUE;
    }

private:
    CLIPFORMAT cf_;
    int* renders_;
};

class ReadingTarget : public COleDropTarget {
public:
    // With accept false the target refuses every drag, so read should stay empty.
    explicit ReadingTarget(CLIPFORMAT cf, bool accept) : cf_(cf), accept_(accept) {}
    std::string read;
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* d, DWORD keys, CPoint) override { return Answer(d, keys); }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* d, DWORD keys, CPoint) override { return Answer(d, keys); }
    BOOL OnDrop(CWnd*, COleDataObject* d, DROPEFFECT, CPoint) override {
        HGLOBAL h = d->GetGlobalData(cf_);
        if (!h) return FALSE;
        // The text is copied into read while the block is locked, since the pointer is good only
        // until GlobalUnlock. The block belongs to this reader, which therefore frees it.
        read = static_cast<const char*>(GlobalLock(h));
        GlobalUnlock(h);
        GlobalFree(h);
        return TRUE;
    }

private:
    // Enter and over share this answer, so the effect cannot change between them unless the keys
    // do. It only asks whether the format is available and fetches nothing, so a refused drag
    // renders nothing. With Ctrl held the answer is copy, otherwise move.
    DROPEFFECT Answer(COleDataObject* d, DWORD keys) {
        if (!accept_ || !d->IsDataAvailable(cf_)) return DROPEFFECT_NONE;
        return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    CLIPFORMAT cf_;
    bool accept_;
};

class OleDataTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        // The same name yields the same format number for every test in the session. Registered
        // formats fit in 16 bits, so the cast loses nothing.
        cf_ = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Class Library Transfer Format"));
        platform::testing::ControlParent::Options a, b;
        // The two windows are 200 wide with a gap of 90 between them (210 to 300), so a point in
        // one is never over the other.
        a.at = RECT{10, 10, 210, 210};
        b.at = RECT{300, 10, 500, 210};
        source_ = std::make_unique<platform::testing::ControlParent>(a);
        target_ = std::make_unique<platform::testing::ControlParent>(b);
        // The CWnd only borrows the handle. TearDown must detach it, or the CWnd destructor would
        // destroy the window behind target_.
        targetWnd_.Attach(target_->Handle());
    }
    void TearDown() override {
        targetWnd_.Detach();
        // Emptying the clipboard needs OLE, so it comes before OleUninitialize. It also drops a
        // source that a failed test left there.
        OleSetClipboard(nullptr);
        OleUninitialize();
    }
    // Press on the source, then queue the moves to the target and the release.
    void QueueDrag() {
        using namespace platform::user;
        POINT from{20, 20}, to{40, 40};
        ClientToScreen(source_->Handle(), &from);
        ClientToScreen(target_->Handle(), &to);
        platform::testing::MoveMouse(source_->Handle(), POINT{20, 20});
        InjectMouseButton(VK_LBUTTON, true, from);
        // The press is handled here, before the drag begins. The moves and the release below must
        // stay queued, because the loop inside DoDragDrop is what consumes them; pumping after
        // them would leave the drag without its events.
        platform::testing::PumpUntilIdle();
        SetFocus(source_->Handle());
        // This first move goes from x 20 to 50 and is still inside the source window; the next one
        // crosses to the target.
        InjectMouseMove(POINT{from.x + 30, from.y});
        InjectMouseMove(to);
        InjectMouseButton(VK_LBUTTON, false, to);
    }

    CLIPFORMAT cf_ = 0;
    std::unique_ptr<platform::testing::ControlParent> source_, target_;
    CWnd targetWnd_;
};

TEST_F(OleDataTransfer, ClipboardDataSourceRendersWhenReadAndFlushes) {
    int renders = 0;
    // Made with new because reference counting deletes it once the clipboard lets go. The test
    // must not delete it.
    auto* source = new TextDataSource(cf_, &renders);
    source->DelayRenderData(cf_);
    source->SetClipboard();  // the clipboard owns it now
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), source);
    // Setting the clipboard only announces the format; no data has been made yet.
    EXPECT_EQ(renders, 0);

    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(cf_));
    EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));
    std::unique_ptr<CFile> file(data.GetFileData(cf_));
    ASSERT_NE(file, nullptr);
    char buffer[8] = {};
    // The buffer holds 8 bytes, yet 6 are read: the length comes from the rendered block, not from
    // the request.
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 6u);
    EXPECT_STREQ(buffer, "bytes");
    // One rendering in all, so neither attaching nor the two availability checks asked for the
    // data.
    EXPECT_EQ(renders, 1);
    data.BeginEnumFormats();
    FORMATETC f{};
    bool listed = false;
    while (data.GetNextFormat(&f)) listed = listed || f.cfFormat == cf_;
    EXPECT_TRUE(listed);

    COleDataSource::FlushClipboard();  // renders what is left and lets the source go
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
    // This object was attached before the flush, and the data can still be read through it after
    // the source has gone.
    HGLOBAL kept = data.GetGlobalData(cf_);
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(kept)), "bytes");
    GlobalUnlock(kept);
    GlobalFree(kept);
}

TEST_F(OleDataTransfer, CachedGlobalDataIsLentToTheReader) {
    COleDataSource source;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(h), "abc", 4);
    GlobalUnlock(h);
    // The source owns h from here on, so the test never frees it and frees only the copy it is
    // handed.
    source.CacheGlobalData(CF_TEXT, h);
    // Declared after source and so destroyed first, before the source it is attached to goes away.
    COleDataObject data;
    data.Attach(source.GetDataObject());
    HGLOBAL copy = data.GetGlobalData(CF_TEXT);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, h);  // the source keeps its own block
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(copy)), "abc");
    GlobalUnlock(copy);
    GlobalFree(copy);
    // This discards the cached block, so h is no longer valid. The attached reader sees the change
    // at once because it asks the source each time.
    source.Empty();
    EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));
}

TEST_F(OleDataTransfer, DragToATargetThatTakesOrRefuses) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepting" : "refusing");
        int renders = 0;
        TextDataSource source(cf_, &renders);
        source.DelayRenderData(cf_);
        ReadingTarget target(cf_, accept);
        ASSERT_TRUE(target.Register(&targetWnd_));
        // The events must be queued first, since DoDragDrop does not return until the drag is
        // over.
        QueueDrag();
        const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
        // Both effects are allowed and Ctrl is not pressed, so the accepting target's answer is
        // move.
        EXPECT_EQ(effect, accept ? static_cast<DROPEFFECT>(DROPEFFECT_MOVE) : DROPEFFECT_NONE);
        EXPECT_EQ(target.read, accept ? "bytes" : "");
        EXPECT_EQ(renders, accept ? 1 : 0);
        // Both rounds register on the same window, and a window takes one drop target at a time.
        // Without this the second Register would fail.
        target.Revoke();
        platform::testing::PumpUntilIdle();
    }
}

}  // namespace
