// The OLE clipboard and drag and drop between windows of one process: a
// registered format rendered only when asked, text read back through the
// plain clipboard, flushing, the drag loop's cancel, refusal and effects,
// and the error codes.
#include <ole2.h>
#include <windows.h>

#include <platform/com/ComObject.h>
#include <platform/testing.h>
#include <platform/user/WindowObject.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::com::ComObject;

// The block holds size() + 1 bytes so that the terminator travels with the text: "kept" takes 5.
// The caller owns the handle until it passes it on, for instance in an STGMEDIUM.
HGLOBAL GlobalText(const std::string& text) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    return h;
}

// The length is bounded by GlobalSize, so a block without a terminator is not read past its end,
// and a block larger than its text yields just the text. The handle is only locked and read;
// whoever owned it before the call still does.
std::string GlobalString(HGLOBAL h) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    std::string s(p, strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
    return s;
}

// A source that renders each of its formats as text on request and
// counts how often it was asked.
class TextSource final : public ComObject<IDataObject> {
public:
    struct Format {
        CLIPFORMAT cf;
        std::string text;
    };
    explicit TextSource(std::vector<Format> formats) : formats_(std::move(formats)) {}

    // Goes up only when GetData really hands out a block. Format queries, enumeration and refused
    // media leave it alone, so the tests can tell offering data from rendering it.
    int renders = 0;

    // The first entry with the asked format decides, and a medium it can't serve ends the search
    // with DV_E_TYMED. tymed is tested as a mask, so a caller may offer several media at once. The
    // aspect and lindex are not looked at.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* m) override {
        for (const auto& format : formats_) {
            if (format.cf != f->cfFormat) continue;
            if (!(f->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
            ++renders;
            *m = STGMEDIUM{};
            // pUnkForRelease stays null after the reset, which makes the receiver the owner: its
            // ReleaseStgMedium frees the block. Every request therefore needs a block of its own.
            m->tymed = TYMED_HGLOBAL;
            m->hGlobal = GlobalText(format.text);
            return S_OK;
        }
        return DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    // Compares the clipboard format alone and ignores the medium, so S_OK here does not promise
    // that GetData accepts the same request.
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override {
        for (const auto& format : formats_)
            if (format.cf == f->cfFormat) return S_OK;
        return DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        // The output's ptd is cleared even though the call fails, so the caller never finds a
        // stray pointer in it.
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dir, IEnumFORMATETC** e) override {
        if (dir != DATADIR_GET) return E_NOTIMPL;
        // The list is local, so the enumerator must not depend on it once this call has returned.
        std::vector<FORMATETC> list;
        for (const auto& format : formats_) list.push_back({format.cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        return CreateFormatEnumerator(static_cast<UINT>(list.size()), list.data(), e);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::vector<Format> formats_;
};

// A target that answers one effect (copy with Ctrl, else `plain`) and
// reads the custom format on drop.
class RecordingTarget final : public ComObject<IDropTarget> {
public:
    RecordingTarget(DWORD plain, CLIPFORMAT cf) : plain_(plain), cf_(cf) {}
    // The order of the calls, with repeated "over" entries folded into one, since the number of
    // DragOver calls depends on how the drag loop runs.
    std::vector<std::string> calls;
    std::string dropped;

    // On entry *effect holds what the source allows. Masking it with the answer means the target
    // can narrow that set but never widen it.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD keys, POINTL, DWORD* effect) override {
        calls.push_back("enter");
        *effect &= Answer(keys);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL, DWORD* effect) override {
        // back() needs an entry to look at, so DragEnter must have come first. Enter followed by
        // three overs is recorded as "enter", "over".
        if (calls.back() != "over") calls.push_back("over");
        *effect &= Answer(keys);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        calls.push_back("leave");
        return S_OK;
    }
    // Fetches the data as HGLOBAL and releases the medium after copying the text out. If GetData
    // fails, `dropped` stays empty but the effect is still answered.
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL, DWORD* effect) override {
        calls.push_back("drop");
        FORMATETC f{cf_, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM m{};
        if (SUCCEEDED(data->GetData(&f, &m))) {
            dropped = GlobalString(m.hGlobal);
            ReleaseStgMedium(&m);
        }
        *effect &= Answer(keys);
        return S_OK;
    }

private:
    // A refusing target refuses with Ctrl held too, because that test comes first. Otherwise Ctrl
    // turns a plain MOVE into COPY.
    DWORD Answer(DWORD keys) const { return plain_ == DROPEFFECT_NONE ? 0 : (keys & MK_CONTROL) ? DROPEFFECT_COPY : plain_; }
    DWORD plain_;
    CLIPFORMAT cf_;
};

// Drop when the left button is up, cancel on Escape; counts feedback.
class ButtonSource final : public ComObject<IDropSource> {
public:
    std::vector<DWORD> feedback;
    // Escape is tested before the button, so it cancels even when the button is already up. While
    // the button is held the drag goes on.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
        feedback.push_back(effect);
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
};

// The two windows are members, so they are created before SetUp runs and destroyed after TearDown.
// Each test thus has live windows for as long as OLE is initialised.
class OleDataTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        // SUCCEEDED also lets S_FALSE through, the answer when COM is already initialised on this
        // thread. That call still has to be balanced by OleUninitialize.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        cf_ = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("OleDataTransfer Test Format"));
        ASSERT_NE(source_.Handle(), nullptr);
        ASSERT_NE(target_.Handle(), nullptr);
    }
    void TearDown() override {
        // Drops a source that a test left on the clipboard while OLE is still up. It also keeps
        // one test's data from showing up in the next.
        OleSetClipboard(nullptr);
        OleUninitialize();
    }

    static platform::testing::ControlParent::Options At(RECT r, LPCSTR title) {
        platform::testing::ControlParent::Options o;
        o.at = r;
        o.title = title;
        return o;
    }
    // Injected mouse input takes screen positions while the tests think in client ones. The point
    // is passed by value, so the caller's copy is untouched.
    static POINT Screen(HWND hwnd, POINT client) {
        ClientToScreen(hwnd, &client);
        return client;
    }
    // Presses the left button on the source window and queues the drag to
    // the target window (with Ctrl held when asked), ending in `last`.
    void QueueDrag(bool ctrl, bool release, bool escape) {
        using namespace platform::user;
        const POINT from = Screen(source_.Handle(), POINT{20, 20});
        const POINT to = Screen(target_.Handle(), POINT{40, 40});
        platform::testing::MoveMouse(source_.Handle(), POINT{20, 20});
        InjectMouseButton(VK_LBUTTON, true, from);
        // The press is handled here, before the drag begins, so the drag loop starts with the
        // button already down. Everything injected after this line stays queued for DoDragDrop to
        // take.
        platform::testing::PumpUntilIdle();
        // Ctrl goes in ahead of the moves so that it is down before the pointer reaches the
        // target.
        if (ctrl) InjectKey(VK_CONTROL, true);
        InjectMouseMove(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        InjectMouseMove(to);
        // Queued after the move onto the target, so the target has been entered by the time the
        // cancel arrives and gets a leave.
        if (escape) InjectKey(VK_ESCAPE, true);
        if (release) InjectMouseButton(VK_LBUTTON, false, to);
    }
    // Brings the keys and the button back up after a drag so that no pressed state reaches the
    // next test. Pumping at the end handles the injected input.
    void EndDrag(bool ctrl) {
        using namespace platform::user;
        // The high bit of GetKeyState means the key is down. That is the case after Escape, where
        // no release was queued; after a drop the drag loop has already taken the release.
        if (GetKeyState(VK_LBUTTON) & 0x8000) InjectMouseButton(VK_LBUTTON, false, POINT{0, 0});
        if (ctrl) InjectKey(VK_CONTROL, false);
        InjectKey(VK_ESCAPE, false);
        platform::testing::PumpUntilIdle();
    }

    CLIPFORMAT cf_ = 0;
    // The rectangles span 10 to 210 and 300 to 500 across, so they do not overlap and a point in
    // one window can't hit the other.
    platform::testing::ControlParent source_{At(RECT{10, 10, 210, 210}, "source")};
    platform::testing::ControlParent target_{At(RECT{300, 10, 500, 210}, "target")};
};

TEST_F(OleDataTransfer, ClipboardRendersARegisteredFormatOnlyWhenAsked) {
    // A new object starts with one count, the test's own. The clipboard adds its own in
    // OleSetClipboard, so the test still has to release at the end.
    auto* source = new TextSource({{cf_, "custom bytes"}, {CF_TEXT, "plain text"}});
    ASSERT_EQ(OleSetClipboard(source), S_OK);
    EXPECT_EQ(OleIsCurrentClipboard(source), S_OK);
    EXPECT_EQ(source->renders, 0);

    IDataObject* clip = nullptr;
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    FORMATETC f{cf_, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(clip->QueryGetData(&f), S_OK);
    // Asking whether the format is there must be answered from the offer alone, without rendering.
    EXPECT_EQ(source->renders, 0);
    STGMEDIUM m{};
    ASSERT_EQ(clip->GetData(&f, &m), S_OK);
    EXPECT_EQ(source->renders, 1);
    EXPECT_EQ(GlobalString(m.hGlobal), "custom bytes");
    ReleaseStgMedium(&m);

    // The same bytes as a stream; the enumeration lists both formats.
    f.tymed = TYMED_ISTREAM;
    ASSERT_EQ(clip->GetData(&f, &m), S_OK);
    // Zeroed so that whatever Read leaves untouched ends the string. The text is 12 characters,
    // well within the 32 bytes.
    char buffer[32] = {};
    ULONG got = 0;
    m.pstm->Read(buffer, sizeof buffer, &got);
    EXPECT_STREQ(buffer, "custom bytes");
    ReleaseStgMedium(&m);
    IEnumFORMATETC* e = nullptr;
    ASSERT_EQ(clip->EnumFormatEtc(DATADIR_GET, &e), S_OK);
    std::vector<CLIPFORMAT> listed;
    FORMATETC one{};
    while (e->Next(1, &one, nullptr) == S_OK) listed.push_back(one.cfFormat);
    e->Release();
    // Only presence is checked, so the order of the formats and any further ones don't matter.
    EXPECT_NE(std::find(listed.begin(), listed.end(), cf_), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), CF_TEXT), listed.end());
    clip->Release();

    // Text through the plain clipboard.
    ASSERT_TRUE(OpenClipboard(target_.Handle()));
    // The handle belongs to the clipboard: it is read before CloseClipboard and not freed here.
    HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(GlobalString(text), "plain text");
    CloseClipboard();
    source->Release();
}

TEST_F(OleDataTransfer, FlushKeepsTheDataAfterTheSourceGoes) {
    auto* source = new TextSource({{cf_, "kept"}});
    ASSERT_EQ(OleSetClipboard(source), S_OK);
    // Flushing has to render now, since the source won't be there to ask later. That is why the
    // count is 1 before anyone has read the data.
    ASSERT_EQ(OleFlushClipboard(), S_OK);
    EXPECT_EQ(source->renders, 1);
    EXPECT_EQ(OleIsCurrentClipboard(source), S_FALSE);
    source->Release();  // the clipboard let it go: this was the last count

    ASSERT_TRUE(OpenClipboard(nullptr));
    // The source is gone by now, so this text can only come from what the flush stored.
    HANDLE h = GetClipboardData(cf_);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalString(h), "kept");
    CloseClipboard();
}

TEST_F(OleDataTransfer, EmptyingTheClipboardReleasesTheSource) {
    auto* source = new TextSource({{cf_, "x"}});
    // The extra count keeps the object alive for the checks. The test holds 2, the clipboard adds
    // its own, and after emptying the first Release must return 1; any more means the clipboard
    // still holds on.
    source->AddRef();
    ASSERT_EQ(OleSetClipboard(source), S_OK);
    ASSERT_TRUE(OpenClipboard(target_.Handle()));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(OleIsCurrentClipboard(source), S_FALSE);
    EXPECT_EQ(source->Release(), 1u);  // only the test's own count is left
    source->Release();
}

// One drag: the first fields shape the target's answer and the queued input, the last three are
// what must come out. With `escape` set no button release is queued, so the cancel alone ends the
// drag.
struct DragCase {
    const char* name;
    DWORD targetAnswer;  // without Ctrl
    bool ctrl;
    bool escape;
    HRESULT result;
    DWORD effect;
    bool dropped;
};

class OleDragDrop : public OleDataTransfer, public ::testing::WithParamInterface<DragCase> {};

TEST_P(OleDragDrop, EndsAsTheKeysAndTheTargetSay) {
    const DragCase& c = GetParam();
    auto* data = new TextSource({{cf_, "dragged"}});
    auto* target = new RecordingTarget(c.targetAnswer, cf_);
    auto* source = new ButtonSource();
    ASSERT_EQ(RegisterDragDrop(target_.Handle(), target), S_OK);
    // DoDragDrop doesn't return until the drag is over, so all its input must be queued
    // beforehand.
    QueueDrag(c.ctrl, !c.escape, c.escape);
    // A value that no case expects, so a drag that never writes the effect fails the next check.
    DWORD effect = 0xFFFF;
    EXPECT_EQ(DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), c.result);
    EXPECT_EQ(effect, c.effect);
    EXPECT_EQ(target->dropped, c.dropped ? "dragged" : "");
    // The data is rendered once, by the target's Drop; a refused or cancelled drag must not render
    // it at all.
    EXPECT_EQ(data->renders, c.dropped ? 1 : 0);
    ASSERT_GE(target->calls.size(), 2u);
    EXPECT_EQ(target->calls.front(), "enter");
    EXPECT_EQ(target->calls.back(), c.dropped ? "drop" : "leave");
    EXPECT_FALSE(source->feedback.empty());
    // The drag loop must have given up the mouse capture by the time it returns.
    EXPECT_EQ(GetCapture(), nullptr);
    EndDrag(c.ctrl);
    EXPECT_EQ(RevokeDragDrop(target_.Handle()), S_OK);
    target->Release();
    source->Release();
    data->Release();
}

// Copy and move (1 and 2) are both allowed, giving 3. Move answers 3 & 2 = 2, and with Ctrl 3 & 1
// = 1. Refused still returns DRAGDROP_S_DROP, because the source saw the button go up, but with no
// effect and a leave in place of a drop.
INSTANTIATE_TEST_SUITE_P(
    Cases, OleDragDrop,
    ::testing::Values(DragCase{"Move", DROPEFFECT_MOVE, false, false, DRAGDROP_S_DROP, DROPEFFECT_MOVE, true},
                      DragCase{"CopyWithCtrl", DROPEFFECT_MOVE, true, false, DRAGDROP_S_DROP, DROPEFFECT_COPY, true},
                      DragCase{"Refused", DROPEFFECT_NONE, false, false, DRAGDROP_S_DROP, DROPEFFECT_NONE, false},
                      DragCase{"Escape", DROPEFFECT_MOVE, false, true, DRAGDROP_S_CANCEL, DROPEFFECT_NONE, false}),
    [](const auto& info) { return std::string(info.param.name); });

// No input is queued and the source always says to go on, so only the drag loop itself can end
// this drag, and it must report a cancel.
TEST_F(OleDataTransfer, ADragWithoutInputEndsHeadlessAndRefusesReentry) {
    auto* data = new TextSource({{cf_, "x"}});
    // A source that tries to start a second drag from inside the first.
    struct Reentering final : ComObject<IDropSource> {
        // Borrowed without a count; the test keeps the data alive until the drag is over.
        IDataObject* data = nullptr;
        // S_OK also stands for "not tried yet". Once the inner call has failed, the stored error
        // stops further tries.
        HRESULT inner = S_OK;
        HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
            DWORD e = 0;
            if (inner == S_OK) inner = DoDragDrop(data, this, DROPEFFECT_COPY, &e);
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
    };
    auto* source = new Reentering();
    source->data = data;
    DWORD effect = 0;
    EXPECT_EQ(DoDragDrop(data, source, DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
    EXPECT_EQ(source->inner, E_UNEXPECTED);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    source->Release();
    data->Release();
}

TEST_F(OleDataTransfer, ErrorCodes) {
    auto* target = new RecordingTarget(DROPEFFECT_COPY, cf_);
    // The window is destroyed at once, which leaves a handle value that no longer names a window.
    HWND gone = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    const HWND hwnd = target_.Handle();
    auto* data = new TextSource({{cf_, "x"}});
    auto* source = new ButtonSource();
    IDataObject* clip = nullptr;
    // Fetched before the data is set. The rows below still expect it to answer for cf_, so it has
    // to look at the clipboard as it is at each call.
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    OleSetClipboard(data);
    FORMATETC unknown{static_cast<CLIPFORMAT>(RegisterClipboardFormatA("never offered")), nullptr, DVASPECT_CONTENT, -1,
                      TYMED_HGLOBAL};
    FORMATETC wrongMedium{cf_, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    // TextSource ignores lindex, so the refusal of index 3 must come from the clipboard's object
    // and not from the source.
    FORMATETC wrongIndex{cf_, nullptr, DVASPECT_CONTENT, 3, TYMED_HGLOBAL};
    STGMEDIUM m{};
    DWORD effect = 0;
    // The calls run while this table is being built, and a braced list is evaluated in order. The
    // register and revoke rows depend on that: moving one changes what the following ones return.
    const struct {
        const char* call;
        HRESULT got;
        HRESULT expected;
    } rows[] = {
        {"RegisterDragDrop(no window)", RegisterDragDrop(gone, target), DRAGDROP_E_INVALIDHWND},
        {"RegisterDragDrop(null target)", RegisterDragDrop(hwnd, nullptr), E_INVALIDARG},
        {"RegisterDragDrop", RegisterDragDrop(hwnd, target), S_OK},
        {"RegisterDragDrop(again)", RegisterDragDrop(hwnd, target), DRAGDROP_E_ALREADYREGISTERED},
        {"RevokeDragDrop", RevokeDragDrop(hwnd), S_OK},
        {"RevokeDragDrop(again)", RevokeDragDrop(hwnd), DRAGDROP_E_NOTREGISTERED},
        {"RevokeDragDrop(no window)", RevokeDragDrop(gone), DRAGDROP_E_INVALIDHWND},
        {"DoDragDrop(null data)", DoDragDrop(nullptr, source, DROPEFFECT_COPY, &effect), E_INVALIDARG},
        {"DoDragDrop(null effect)", DoDragDrop(data, source, DROPEFFECT_COPY, nullptr), E_INVALIDARG},
        {"GetData(unknown format)", clip->GetData(&unknown, &m), DV_E_FORMATETC},
        {"GetData(wrong medium)", clip->GetData(&wrongMedium, &m), DV_E_TYMED},
        {"GetData(lindex)", clip->GetData(&wrongIndex, &m), DV_E_FORMATETC},
        {"QueryGetData(unknown)", clip->QueryGetData(&unknown), DV_E_FORMATETC},
        {"DAdvise", clip->DAdvise(&unknown, 0, nullptr, nullptr), OLE_E_ADVISENOTSUPPORTED},
        {"OleGetClipboard(null)", OleGetClipboard(nullptr), E_INVALIDARG},
        {"OleIsCurrentClipboard(other)", OleIsCurrentClipboard(clip), S_FALSE},
    };
    for (const auto& row : rows) EXPECT_EQ(row.got, row.expected) << row.call;
    clip->Release();
    source->Release();
    data->Release();
    target->Release();
}

// Covers both kinds of ownership: a medium whose pUnkForRelease answers for the memory, and a copy
// that owns its block itself.
TEST(StgMedium, ReleaseHonoursTheOwnerAndCopyDuplicates) {
    // A medium with an owner: the owner is released, the memory stays.
    struct Owner final : ComObject<IDataObject> {
        HRESULT STDMETHODCALLTYPE GetData(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    };
    auto* owner = new Owner();
    // This second count is the medium's, and ReleaseStgMedium uses it up. The test's own is then
    // the last, so the later Release returns 0.
    owner->AddRef();
    HGLOBAL block = GlobalText("owned");
    STGMEDIUM m{};
    m.tymed = TYMED_HGLOBAL;
    m.hGlobal = block;
    m.pUnkForRelease = owner;
    STGMEDIUM copy{};
    ASSERT_EQ(CopyStgMedium(&m, &copy), S_OK);
    // Without an owner the copy must have a block of its own, otherwise releasing both media would
    // touch the same memory.
    EXPECT_EQ(copy.pUnkForRelease, nullptr);
    EXPECT_NE(copy.hGlobal, block);
    EXPECT_EQ(GlobalString(copy.hGlobal), "owned");
    ReleaseStgMedium(&m);
    EXPECT_EQ(m.tymed, static_cast<DWORD>(TYMED_NULL));
    EXPECT_EQ(GlobalString(block), "owned");  // still the owner's
    EXPECT_EQ(owner->Release(), 0u);
    ReleaseStgMedium(&copy);
    // The medium never freed this block because it had an owner, so the test does.
    GlobalFree(block);

    STGMEDIUM bad{};
    // Matches none of the TYMED values, so there is no way to know how to duplicate it.
    bad.tymed = 0x400;
    EXPECT_EQ(CopyStgMedium(&bad, &copy), DV_E_TYMED);
}

}  // namespace
