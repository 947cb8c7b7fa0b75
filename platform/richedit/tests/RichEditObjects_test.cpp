// The control's text object model (through EM_GETOLEINTERFACE and
// ITextDocument), the OLE callback's context menu, and the picture of a
// word marked as misspelled.
#include "RichEditTestSupport.h"

#include <oleauto.h>
#include <richole.h>
#include <tom.h>
#include <platform/test_paths.h>
#include <platform/user/WindowObject.h>

#include <atomic>
#include <thread>

namespace richedit_test {
namespace {

// Uses the control as a COM client would: DocumentOf fetches its ITextDocument, which gives out
// ranges, and these give out fonts. What is changed through the objects is read back through
// window messages, and the other way round, to show that both work on one text. References are
// released by the code that took them, and the helpers here keep none beyond the document they
// return.
class RichEditObjects : public RichEditTest {
protected:
    // The document of a control; released by the test.
    ITextDocument* DocumentOf(HWND e) {
        IRichEditOle* ole = nullptr;
        EXPECT_TRUE(SendMessageA(e, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)));
        // EXPECT doesn't stop the function, so a failed request has to leave here before the
        // pointer is used. Callers assert that the document isn't null.
        if (!ole) return nullptr;
        ITextDocument* doc = nullptr;
        EXPECT_EQ(ole->QueryInterface(IID_ITextDocument, reinterpret_cast<void**>(&doc)), S_OK);
        // The document holds a reference of its own, so the interface it was asked from can go at
        // once.
        ole->Release();
        return doc;
    }
    // The underline value of a range, through its font.
    LONG UnderlineOf(ITextDocument* doc, LONG a, LONG b) {
        ITextRange* r = nullptr;
        EXPECT_EQ(doc->Range(a, b, &r), S_OK);
        ITextFont* f = nullptr;
        EXPECT_EQ(r->GetFont(&f), S_OK);
        // Starts at a value other than tomNone, which is 0, so that a result left unwritten isn't
        // read as "no underline".
        LONG v = -1;
        EXPECT_EQ(f->GetUnderline(&v), S_OK);
        f->Release();
        r->Release();
        return v;
    }
    // Sets the underline of a..b. The font of a range writes through to the text, so the mark
    // stays after both objects are released. A failed ASSERT returns from this helper only, not
    // from the test that called it.
    void Mark(ITextDocument* doc, LONG a, LONG b, LONG value) {
        ITextRange* r = nullptr;
        ASSERT_EQ(doc->Range(a, b, &r), S_OK);
        ITextFont* f = nullptr;
        ASSERT_EQ(r->GetFont(&f), S_OK);
        EXPECT_EQ(f->SetUnderline(value), S_OK);
        f->Release();
        r->Release();
    }
};

TEST_F(RichEditObjects, UnderlineMarksThroughTheFontOfARange) {
    HWND e = Make(ES_MULTILINE, "a wrold apart");
    // In "a wrold apart" the word "wrold" is 2..7 and "apart" 8..13.
    ITextDocument* doc = DocumentOf(e);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(UnderlineOf(doc, 2, 7), tomNone);
    Mark(doc, 2, 7, 88);
    // 88 is the 0x58 that the character record is expected to hold further down.
    EXPECT_EQ(UnderlineOf(doc, 2, 7), 88);
    EXPECT_EQ(UnderlineOf(doc, 0, 7), tomUndefined);  // partly marked
    EXPECT_EQ(UnderlineOf(doc, 8, 13), tomNone);
    // The same mark as the character record reads it.
    SetSel(e, 3, 5);
    // 3..5 lies inside the marked word, so its format is uniform and the underline can be read.
    DWORD mask = 0;
    const CHARFORMAT2A cf = SelFormat(e, &mask);
    EXPECT_EQ(cf.bUnderlineType, 0x58);
    EXPECT_TRUE(cf.dwEffects & CFE_UNDERLINE);
    Mark(doc, 2, 7, tomNone);
    // Read over the whole text, so a leftover piece of the mark would answer tomUndefined.
    EXPECT_EQ(UnderlineOf(doc, 0, 13), tomNone);
    doc->Release();
}

TEST_F(RichEditObjects, RangesReadAndReplaceTextInUtf16) {
    // The byte E9 is an accented e in the ANSI code page; the object model has to hand it out as
    // U+00E9 and take it back the same way.
    HWND e = Make(ES_MULTILINE, "caf\xE9 au lait");
    SendMessageA(e, EM_SETEVENTMASK, 0, ENM_CHANGE);
    ITextDocument* doc = DocumentOf(e);
    ASSERT_NE(doc, nullptr);
    ITextRange* r = nullptr;
    ASSERT_EQ(doc->Range(0, 4, &r), S_OK);
    BSTR text = nullptr;
    ASSERT_EQ(r->GetText(&text), S_OK);
    // The length comes from the BSTR itself. GetText passes the string to the caller, who frees
    // it.
    EXPECT_EQ(std::u16string(text, SysStringLen(text)), u"caf\u00E9");
    SysFreeString(text);
    LONG s = -1, t = -1;
    r->GetStart(&s);
    r->GetEnd(&t);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(t, 4);
    BSTR na\u00EFve = SysAllocString(u"th\u00E9");
    EXPECT_EQ(r->SetText(na\u00EFve), S_OK);
    SysFreeString(na\u00EFve);
    EXPECT_EQ(TextOf(e), "th\xE9 au lait");
    // Three characters took the place of four, so the end moves from 4 to 3.
    r->GetEnd(&t);
    EXPECT_EQ(t, 3);  // the range covers the new text
    // The replacement removes and inserts text, yet counts as one change.
    EXPECT_EQ(std::count(Recorded().commands.begin(), Recorded().commands.end(), EN_CHANGE), 1);
    // SetRange orders and clamps its ends.
    EXPECT_EQ(r->SetRange(40, 4), S_OK);
    r->GetStart(&s);
    r->GetEnd(&t);
    EXPECT_EQ(s, 4);
    // 40 lies past the end and becomes 11, the length of the new text; the lower number given
    // second becomes the start.
    EXPECT_EQ(t, 11);
    r->Release();
    doc->Release();
}

TEST_F(RichEditObjects, RangesCopyAndPasteThroughTheClipboard) {
    HWND e = Make(ES_MULTILINE, "one two");
    ITextDocument* doc = DocumentOf(e);
    ASSERT_NE(doc, nullptr);
    // The caret is put outside the range to be copied, so that a copy made by way of the selection
    // would show.
    SendMessageA(e, EM_SETSEL, 1, 1);
    ITextRange* r = nullptr;
    ASSERT_EQ(doc->Range(4, 7, &r), S_OK);
    ASSERT_EQ(r->Copy(nullptr), S_OK);
    DWORD s = 0, t = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&t));
    EXPECT_EQ(s, 1u);  // copying leaves the selection where it was
    EXPECT_EQ(t, 1u);
    // The pasted text replaces the range, its CR LF becoming one paragraph
    // end, and the range collapses after it.
    SetClipboardText("x\r\ny");
    // The range covers "one". After pasting, the text is x, one paragraph end, y and " two", so
    // the range collapses at 3 and "two" is still at 4..7 for the next copy.
    r->SetRange(0, 3);
    ASSERT_EQ(r->Paste(nullptr, 0), S_OK);
    EXPECT_EQ(TextOf(e), "x\r\ny two");
    LONG a = -1, b = -1;
    r->GetStart(&a);
    r->GetEnd(&b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    // The copied text went out as the clipboard's CF_TEXT: pasting it back.
    r->SetRange(4, 7);
    ASSERT_EQ(r->Copy(nullptr), S_OK);
    EXPECT_EQ(ClipboardText(), "two");
    // An empty range at 0 has nothing to replace, so the paste is a plain insertion in front.
    r->SetRange(0, 0);
    ASSERT_EQ(r->Paste(nullptr, 0), S_OK);
    EXPECT_EQ(TextOf(e), "twox\r\ny two");
    r->Release();
    doc->Release();
}

TEST_F(RichEditObjects, FontPropertiesBackedByTheCharacterRecord) {
    HWND e = Make(ES_MULTILINE, "sample text");
    ITextDocument* doc = DocumentOf(e);
    ASSERT_NE(doc, nullptr);
    ITextRange* r = nullptr;
    doc->Range(0, 6, &r);
    ITextFont* f = nullptr;
    r->GetFont(&f);
    EXPECT_EQ(f->SetBold(tomTrue), S_OK);
    // Toggling turns italic on, since the text isn't italic yet.
    EXPECT_EQ(f->SetItalic(tomToggle), S_OK);
    // The object model gives sizes in points, the character record in twips: 14 points read back
    // as 280.
    EXPECT_EQ(f->SetSize(14.0f), S_OK);
    EXPECT_EQ(f->SetForeColor(static_cast<LONG>(RGB(200, 10, 20))), S_OK);
    BSTR face = SysAllocString(u"Arial");
    EXPECT_EQ(f->SetName(face), S_OK);
    SysFreeString(face);
    SetSel(e, 0, 6);
    DWORD mask = 0;
    const CHARFORMAT2A cf = SelFormat(e, &mask);
    // CFE_AUTOCOLOR is in the comparison to show that setting a colour turned the automatic one
    // off.
    EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_AUTOCOLOR), static_cast<DWORD>(CFE_BOLD | CFE_ITALIC));
    EXPECT_EQ(cf.yHeight, 280);
    EXPECT_EQ(cf.crTextColor, RGB(200, 10, 20));
    EXPECT_STREQ(cf.szFaceName, "Arial");
    LONG v = 0;
    float size = 0;
    EXPECT_EQ(f->GetBold(&v), S_OK);
    EXPECT_EQ(v, tomTrue);
    f->GetSize(&size);
    EXPECT_FLOAT_EQ(size, 14.0f);
    BSTR name = nullptr;
    f->GetName(&name);
    EXPECT_EQ(std::u16string(name, SysStringLen(name)), u"Arial");
    SysFreeString(name);
    // A duplicate keeps its own values and applies them elsewhere.
    ITextFont* dup = nullptr;
    ASSERT_EQ(f->GetDuplicate(&dup), S_OK);
    ITextRange* rest = nullptr;
    doc->Range(7, 11, &rest);
    // Giving the duplicate to the range over "text" (7..11) copies its values there, among them
    // the size of 280 twips.
    EXPECT_EQ(rest->SetFont(dup), S_OK);
    SetSel(e, 7, 11);
    EXPECT_EQ(SelFormat(e).yHeight, 280);
    // Over both ranges and the plain blank between them, bold is mixed.
    ITextRange* all = nullptr;
    // Position 6, the blank between the two words, was formatted by neither range.
    doc->Range(0, 11, &all);
    ITextFont* allFont = nullptr;
    all->GetFont(&allFont);
    allFont->GetBold(&v);
    EXPECT_EQ(v, tomUndefined);
    // Resetting the font of all of it gives back the default format.
    EXPECT_EQ(allFont->Reset(tomUndefined), E_INVALIDARG);
    EXPECT_EQ(allFont->Reset(tomDefault), S_OK);
    allFont->GetBold(&v);
    EXPECT_EQ(v, tomFalse);
    // A size of 10 points, the default, also shows that the whole range is uniform again; a mix
    // would not give one number.
    allFont->GetSize(&size);
    EXPECT_FLOAT_EQ(size, 10.0f);
    // Each of the seven objects is released once through IUnknown, the document last.
    for (IUnknown* u : std::initializer_list<IUnknown*>{allFont, all, rest, dup, f, r, doc}) u->Release();
}

TEST_F(RichEditObjects, FreezingDefersPaintingUntilTheLastUnfreeze) {
    HWND e = Make(ES_MULTILINE, "", 200, 40);
    // Paints the empty control first, so that nothing is left to draw when the freeze begins.
    UpdateWindow(e);
    ITextDocument* doc = DocumentOf(e);
    ASSERT_NE(doc, nullptr);
    // Counts pixels of exactly the text colour in the top left 150 by 30. It reads what is on the
    // screen and asks for no painting, so ink that was held back doesn't show.
    auto inkOnScreen = [&] {
        HDC dc = GetDC(e);
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 150; ++x)
                if ((GetPixel(dc, x, y) & 0xFFFFFF) == GetSysColor(COLOR_WINDOWTEXT)) ++n;
        ReleaseDC(e, dc);
        return n;
    };
    LONG count = 0;
    EXPECT_EQ(doc->Freeze(&count), S_OK);
    EXPECT_EQ(count, 1);
    // Freezes nest: the count goes to 2 and needs as many calls to Unfreeze.
    doc->Freeze(&count);
    EXPECT_EQ(count, 2);
    SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("WWWW MMMM"));
    // Without the freeze this call would draw the new text at once.
    UpdateWindow(e);
    EXPECT_EQ(inkOnScreen(), 0);
    // S_FALSE says that the control is still frozen, with one freeze left; S_OK comes when the
    // count reaches 0.
    EXPECT_EQ(doc->Unfreeze(&count), S_FALSE);
    EXPECT_EQ(count, 1);
    UpdateWindow(e);
    EXPECT_EQ(inkOnScreen(), 0);
    EXPECT_EQ(doc->Unfreeze(&count), S_OK);
    EXPECT_EQ(count, 0);
    UpdateWindow(e);
    // The text wasn't touched again after the freeze, so this ink is the painting that had been
    // put off.
    EXPECT_GT(inkOnScreen(), 0);
    doc->Release();
}

TEST_F(RichEditObjects, CallsFromAnotherThreadRunOnTheControlsThread) {
    HWND e = Make(ES_MULTILINE, "one two");
    ITextDocument* doc = DocumentOf(e);
    ASSERT_NE(doc, nullptr);
    HRESULT hr = E_FAIL;
    // Set last by the worker, to end the loop below. hr needs no such care, because it is read
    // only after the join.
    std::atomic<bool> done{false};
    // The worker uses the document pointer directly. Its calls wait for the control's thread, so
    // joining here without handling messages would leave the two threads waiting for each other.
    std::thread worker([&] {
        ITextRange* r = nullptr;
        if (SUCCEEDED(doc->Range(4, 7, &r))) {
            ITextFont* f = nullptr;
            r->GetFont(&f);
            hr = f->SetUnderline(88);
            f->Release();
            r->Release();
        }
        done = true;
    });
    // The calls arrive as sent messages while this thread pumps.
    const DWORD until = GetTickCount() + 5000;
    while (!done && GetTickCount() < until) {
        MSG msg;
        // Waits for messages only, 10 milliseconds at most: the worker's flag wakes nobody, so the
        // loop has to look at it again from time to time.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    worker.join();
    EXPECT_EQ(hr, S_OK);
    SetSel(e, 4, 7);
    EXPECT_EQ(SelFormat(e).bUnderlineType, 0x58);
    doc->Release();
}

TEST_F(RichEditObjects, ObjectsOutlivingTheControlAnswerReleased) {
    HWND e = Make(ES_MULTILINE, "text");
    ITextDocument* doc = DocumentOf(e);
    ASSERT_NE(doc, nullptr);
    ITextRange* r = nullptr;
    doc->Range(0, 2, &r);
    // The range and the document are still held here, and have to notice that their control is
    // gone.
    DestroyWindow(e);
    BSTR text = nullptr;
    // Both answer an error instead of reaching for the window, and still need their releases.
    EXPECT_EQ(r->GetText(&text), CO_E_RELEASED);
    EXPECT_EQ(doc->Freeze(nullptr), CO_E_RELEASED);
    r->Release();
    doc->Release();
}

// A callback that offers two commands and records what it was asked.
class MenuCallback : public IRichEditOleCallback {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        // Both interfaces are answered with the same pointer and a new reference; for others the
        // pointer is cleared, as COM asks.
        if (riid == IID_IUnknown || riid == IID_IRichEditOleCallback) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Only counts and never deletes, since the object lives on the test's stack. The test reads
    // refs to see what the control holds.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    // The members other than GetContextMenu have no part in the test and answer E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE GetNewStorage(LPSTORAGE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*,
                                                LPOLEINPLACEFRAMEINFO) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ShowContainerUI(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryInsertObject(LPCLSID, LPSTORAGE, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteObject(LPOLEOBJECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDragDropEffect(BOOL, DWORD, LPDWORD) override { return E_NOTIMPL; }
    // Notes the question before looking at offer, so that a refused one is counted too. The menu
    // made here is handed over to the caller.
    HRESULT STDMETHODCALLTYPE GetContextMenu(WORD seltype, LPOLEOBJECT obj, CHARRANGE* range, HMENU* menu) override {
        ++asked;
        lastType = seltype;
        // A null range is noted as -9, -9, which no real selection equals.
        lastRange = range ? *range : CHARRANGE{-9, -9};
        objectGiven = obj != nullptr;
        if (!offer) return E_NOTIMPL;
        *menu = CreatePopupMenu();
        // The mnemonics matter: PressS picks the second entry by its S, which gives command 2001.
        AppendMenuA(*menu, MF_STRING, 2000, "&First");
        AppendMenuA(*menu, MF_STRING, 2001, "&Second");
        return S_OK;
    }
    // Starts at 1 for the test's own hold, so 2 means that the control has taken a reference.
    ULONG refs = 1;
    int asked = 0;
    WORD lastType = 0xFFFF;
    CHARRANGE lastRange{};
    bool objectGiven = false;
    bool offer = true;
};

// Chooses "&Second" by its mnemonic once the menu runs.
void CALLBACK PressS(HWND, UINT, UINT_PTR id, DWORD) {
    // A timer repeats until it is killed, so it is stopped on its first tick and the key is
    // pressed only once.
    KillTimer(nullptr, id);
    platform::user::InjectKey('S', true);
    platform::user::InjectKey('S', false);
}

TEST_F(RichEditObjects, ContextMenuComesFromTheCallbackAndCommandsGoToTheParent) {
    HWND e = Make(ES_MULTILINE, "some words here");
    MenuCallback cb;
    EXPECT_TRUE(SendMessageA(e, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(&cb)));
    EXPECT_EQ(cb.refs, 2u);  // the control holds one
    SetSel(e, 5, 10);
    // Set before the menu opens, because WM_CONTEXTMENU doesn't return while the menu is up; the
    // timer fires from the menu's own message loop. Without it nothing would close the menu.
    SetTimer(nullptr, 0, 20, &PressS);
    POINT screen{30, 10};
    // WM_CONTEXTMENU carries screen coordinates.
    ClientToScreen(e, &screen);
    SendMessageA(e, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(e), MAKELPARAM(screen.x, screen.y));
    // Lets a command still in the queue reach the parent before the record is read.
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(cb.asked, 1);
    // "words", 5..10, is more than one character, hence both flags.
    EXPECT_EQ(cb.lastType, SEL_TEXT | SEL_MULTICHAR);
    EXPECT_EQ(cb.lastRange, (CHARRANGE{5, 10}));
    EXPECT_FALSE(cb.objectGiven);
    EXPECT_EQ(Recorded().menuCommands, std::vector<WORD>{2001});
    // Releasing the right button asks again (a caret this time); a callback
    // that offers nothing shows nothing.
    cb.offer = false;
    SetSel(e, 2, 2);
    platform::testing::Click(e, POINT{40, 8}, VK_RBUTTON);
    EXPECT_EQ(cb.asked, 2);
    EXPECT_EQ(cb.lastType, SEL_EMPTY);
    // Still only the command chosen from the first menu.
    EXPECT_EQ(Recorded().menuCommands.size(), 1u);
    // The callback is a local of this test, so the control must give up its reference before the
    // object goes away; the count is then back to 1.
    SendMessageA(e, EM_SETOLECALLBACK, 0, 0);
    EXPECT_EQ(cb.refs, 1u);
}

TEST_F(RichEditObjects, AMisspellingMarkIsARedWaveUnderTheWord) {
    HWND e = Make(ES_MULTILINE, "", 260, 50);
    // On a white ground with text in the system colour, red pixels can be put down to the mark.
    SendMessageA(e, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255));
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_FACE | CFM_SIZE;
    cf.yHeight = 240;
    std::strcpy(cf.szFaceName, "Arial");
    // The format is set while the control is empty and the text then takes it: Arial at 240 twips,
    // 12 points.
    SendMessageA(e, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
    SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Good wrold here"));
    ITextDocument* doc = DocumentOf(e);
    ASSERT_NE(doc, nullptr);
    doc->Freeze(nullptr);
    // "wrold" is 5..10 of "Good wrold here".
    Mark(doc, 5, 10, 88);
    doc->Unfreeze(nullptr);
    doc->Release();
    POINTL from{}, to{}, end{};
    SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&from), 5);
    SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&to), 10);
    SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&end), 15);
    platform::testing::ClientPicture pic(e);
    const COLORREF red = RGB(255, 0, 0);
    const RECT under{from.x, from.y, to.x, from.y + 40};
    // Asks for more red pixels than half the word's width, so a mark under a letter or two isn't
    // enough.
    EXPECT_GT(pic.Count(red, under), (to.x - from.x) / 2);  // along the whole word
    const RECT bounds = pic.Bounds(red);
    // One pixel of play on each side, for the ends of the wave.
    EXPECT_GE(bounds.left, from.x - 1);
    EXPECT_LE(bounds.right, to.x + 1);
    EXPECT_GE(bounds.bottom - bounds.top, 2);  // a wave, not a flat line
    // Below the text baseline, not through the letters.
    EXPECT_GT(bounds.top, from.y + 12);
    // The other words carry no mark.
    EXPECT_EQ(pic.Count(red, RECT{0, 0, from.x - 2, 50}), 0);
    EXPECT_EQ(pic.Count(red, RECT{to.x + 2, 0, 260, 50}), 0);
    EXPECT_TRUE(platform::testing::SaveWindowPng(
        e, platform::testing::BuildPath("RICHEDIT_PICTURES", "/misspelling_mark.png")));
}

}  // namespace
}  // namespace richedit_test

namespace richedit_test {
namespace {

// Adds no members; it derives from RichEditObjects to use DocumentOf and gives these tests a suite
// name of their own.
class RichEditRanges : public RichEditObjects {};

TEST_F(RichEditRanges, RangesFollowChangesOfTheText) {
    // "Good wrold here": the range covers "wrold" (5..10).
    struct Case {
        LONG a, b;           // the selection replaced
        const char* with;
        CHARRANGE expected;  // the range afterwards
    } cases[] = {
        {0, 0, "A ", {7, 12}},    // before it: it moves
        {10, 10, "s", {5, 10}},   // at its end: it does not grow
        {5, 5, "re", {7, 12}},    // at its start: the text goes before it
        {6, 8, "or", {5, 10}},    // inside it: it keeps its ends
        {7, 12, "", {5, 7}},      // its end removed: the end comes back
        {0, 15, "new", {0, 0}},   // all of it replaced
    };
    // A control is made for each row because the replacement changes the text the positions refer
    // to.
    for (const Case& c : cases) {
        HWND e = Make(ES_MULTILINE, "Good wrold here");
        ITextDocument* doc = DocumentOf(e);
        ASSERT_NE(doc, nullptr);
        ITextRange* r = nullptr;
        doc->Range(5, 10, &r);
        SetSel(e, c.a, c.b);
        SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.with));
        CHARRANGE got{};
        r->GetStart(&got.cpMin);
        r->GetEnd(&got.cpMax);
        // Two characters put in at 0 or at 5 shift 5..10 to 7..12, while one put in at 10 stays
        // outside. Removing 7..12 takes the old end with it, so the end falls back to 7. When
        // everything is replaced both ends fall to 0 and don't take in the new text.
        EXPECT_EQ(got, c.expected) << c.a << "," << c.b << " \"" << c.with << "\"";
        r->Release();
        doc->Release();
        DestroyWindow(e);
    }
}

TEST_F(RichEditRanges, AShownSelectionIsDrawnWithoutTheFocus) {
    HWND e = Make(ES_MULTILINE, "selected words", 200, 40);
    SetSel(e, 0, 8);
    // Takes a new picture at each call, so it counts the highlight as it is at that moment.
    auto highlighted = [&] {
        platform::testing::ClientPicture pic(e);
        return pic.Count(GetSysColor(COLOR_HIGHLIGHT));
    };
    EXPECT_EQ(highlighted(), 0);  // no focus: hidden
    SendMessageA(e, EM_HIDESELECTION, FALSE, 0);
    EXPECT_GT(highlighted(), 50);
    SendMessageA(e, EM_HIDESELECTION, TRUE, 0);
    EXPECT_EQ(highlighted(), 0);
    // Hiding is still switched on here, so it is the focus alone that brings the selection back.
    SetFocus(e);
    EXPECT_GT(highlighted(), 50);
}

TEST_F(RichEditRanges, RangesMoveByUnitsFindTextAndChangeCase) {
    // "One two three" CR "Four five." : words (where Ctrl+arrows stop; the
    // paragraph mark and the full stop are words of their own) start at
    // 0 4 8 13 14 19 23, the second paragraph at 14, the story ends at 24.
    HWND e = Make(ES_MULTILINE, "One two three\r\nFour five.", 400, 60);
    ITextDocument* doc = DocumentOf(e);
    ASSERT_NE(doc, nullptr);
    auto range = [&](LONG a, LONG b) {
        // The caller releases the range.
        ITextRange* r = nullptr;
        EXPECT_EQ(doc->Range(a, b, &r), S_OK);
        return r;
    };
    auto ends = [](ITextRange* r) {
        CHARRANGE cr{};
        r->GetStart(&cr.cpMin);
        r->GetEnd(&cr.cpMax);
        return cr;
    };
    enum Op { Expand, Move, MoveStart, MoveEnd, StartOf, EndOf };
    // delta has a meaning for each operation. Expand gives the characters added: 5..6 grown to
    // 0..14 adds 13. The moves give units really moved: from 0, a hundred words come to 7, the six
    // later word starts and the end of the story. StartOf and EndOf give the signed characters the
    // end travelled, so 20 to 14 is -6.
    struct Case {
        LONG a, b;
        Op op;
        LONG unit, count;  // count: Extend for StartOf/EndOf
        CHARRANGE expected;
        LONG delta;
    } cases[] = {
        {5, 5, Expand, tomWord, 0, {4, 8}, 4},
        {5, 6, Expand, tomParagraph, 0, {0, 14}, 13},
        {0, 24, Expand, tomStory, 0, {0, 24}, 0},
        {0, 0, Move, tomWord, 2, {8, 8}, 2},
        {5, 6, Move, tomWord, 1, {8, 8}, 1},  // collapsing to the word's end counts
        {20, 20, Move, tomParagraph, -1, {14, 14}, -1},
        {0, 0, Move, tomWord, 100, {24, 24}, 7},
        {3, 3, Move, tomCharacter, -5, {0, 0}, -3},
        {5, 5, MoveStart, tomCharacter, -2, {3, 5}, -2},
        {5, 5, MoveEnd, tomParagraph, 1, {5, 14}, 1},
        {9, 9, MoveStart, tomWord, 1, {13, 13}, 1},  // past the end: the end follows
        {20, 22, StartOf, tomParagraph, 1, {14, 22}, -6},
        {20, 22, EndOf, tomWord, 0, {23, 23}, 1},
        {5, 5, StartOf, tomStory, 0, {0, 0}, -5},
    };
    for (const Case& c : cases) {
        ITextRange* r = range(c.a, c.b);
        // No row expects -99, so a delta that a call leaves unwritten shows up.
        LONG delta = -99;
        HRESULT hr = E_FAIL;
        switch (c.op) {
        case Expand: hr = r->Expand(c.unit, &delta); break;
        case Move: hr = r->Move(c.unit, c.count, &delta); break;
        case MoveStart: hr = r->MoveStart(c.unit, c.count, &delta); break;
        case MoveEnd: hr = r->MoveEnd(c.unit, c.count, &delta); break;
        case StartOf: hr = r->StartOf(c.unit, c.count, &delta); break;
        case EndOf: hr = r->EndOf(c.unit, c.count, &delta); break;
        }
        // Some rows have nothing to move, so any success code will do; the ends and the delta are
        // compared exactly.
        EXPECT_TRUE(SUCCEEDED(hr)) << c.a << "," << c.b << " op " << c.op;
        EXPECT_EQ(ends(r), c.expected) << c.a << "," << c.b << " op " << c.op;
        EXPECT_EQ(delta, c.delta) << c.a << "," << c.b << " op " << c.op;
        r->Release();
    }
    // Indexes count units from the start.
    ITextRange* r = range(20, 20);
    LONG index = 0;
    EXPECT_EQ(r->GetIndex(tomParagraph, &index), S_OK);
    // Indexes start at 1. Position 20 is in the second paragraph, and in the sixth word, the one
    // that starts at 19.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(r->GetIndex(tomWord, &index), S_OK);
    EXPECT_EQ(index, 6);
    // The last argument extends the range over the unit, so the second word is taken with its
    // blank, 4..8, and not just its start.
    EXPECT_EQ(r->SetIndex(tomWord, 2, 1), S_OK);
    EXPECT_EQ(ends(r), (CHARRANGE{4, 8}));
    // There are only two paragraphs, so a third is refused.
    EXPECT_EQ(r->SetIndex(tomParagraph, 3, 0), E_INVALIDARG);
    EXPECT_EQ(r->Move(tomSentence, 1, nullptr), E_NOTIMPL);
    r->Release();

    // Finding moves the range onto the match.
    struct Find {
        LONG a, b;
        const char16_t* what;
        // The sign of count gives the direction and its size the reach: with 5, "three" at 8 is
        // too far from 0. Whole-word matching turns down "on" although "One" begins with it, and a
        // backward search from 24 stops at the "o" of "Four", at 15.
        LONG count, flags;
        HRESULT hr;
        CHARRANGE expected;
    } finds[] = {
        {0, 0, u"FIVE", tomForward, 0, S_OK, {19, 23}},
        {0, 0, u"FIVE", tomForward, tomMatchCase, S_FALSE, {0, 0}},
        {0, 0, u"on", tomForward, tomMatchWord, S_FALSE, {0, 0}},
        {0, 0, u"two", tomForward, tomMatchWord, S_OK, {4, 7}},
        {24, 24, u"o", tomBackward, 0, S_OK, {15, 16}},
        {4, 7, u"t", tomForward, 0, S_OK, {4, 5}},  // the range's own text first
        {0, 0, u"three", 5, 0, S_FALSE, {0, 0}},      // only five characters searched
        {0, 0, u"t.e", tomForward, tomMatchPattern, E_NOTIMPL, {0, 0}},
    };
    for (const Find& f : finds) {
        ITextRange* fr = range(f.a, f.b);
        BSTR what = SysAllocString(f.what);
        LONG length = -1;
        EXPECT_EQ(fr->FindText(what, f.count, f.flags, &length), f.hr) << f.a;
        EXPECT_EQ(ends(fr), f.expected) << f.a;
        // The length is that of the match, and 0 both when nothing is found and when the call is
        // refused; the range then stays where it was.
        EXPECT_EQ(length, f.hr == S_OK ? f.expected.cpMax - f.expected.cpMin : 0);
        SysFreeString(what);
        fr->Release();
    }

    // Changing case keeps the text's length and is one undo step.
    struct Case2 {
        LONG type;
        const char* expected;
    } cases2[] = {
        {tomUpperCase, "ONE TWO THREE\r\nFOUR FIVE."},
        {tomLowerCase, "one two three\r\nfour five."},
        {tomSentenceCase, "One two three\r\nFour five."},
        {tomTitleCase, "One Two Three\r\nFour Five."},
        {tomToggleCase, "oNE tWO tHREE\r\nfOUR fIVE."},
    };
    ITextRange* all = range(0, 24);
    // Each conversion starts from the text the one before left, so the order counts: toggling
    // gives "oNE tWO tHREE" only because title case came just before.
    for (const Case2& c : cases2) {
        all->ChangeCase(c.type);
        EXPECT_EQ(TextOf(e), c.expected) << c.type;
    }
    EXPECT_EQ(all->ChangeCase(99), E_INVALIDARG);
    // One undo goes back to the title-case text: the toggle was a single step, and the refused
    // type 99 added none.
    SendMessageA(e, EM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(e), "One Two Three\r\nFour Five.");
    // Deleting by words.
    ITextRange* two = range(4, 4);
    LONG deleted = 0;
    // From the start of "Two" the word goes together with the blank after it, 4..8.
    EXPECT_EQ(two->Delete(tomWord, 1, &deleted), S_OK);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(TextOf(e), "One Three\r\nFour Five.");
    // A range and the word after it go in one undo step.
    two->SetRange(0, 2);
    // The range's own "On" counts as the first unit and the rest of that word, "e" and its blank,
    // as the second.
    EXPECT_EQ(two->Delete(tomWord, 2, &deleted), S_OK);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(TextOf(e), "Three\r\nFour Five.");
    SendMessageA(e, EM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(e), "One Three\r\nFour Five.");
    two->Release();
    all->Release();
    doc->Release();
}

TEST_F(RichEditRanges, RangesMoveOverCharacterSetsAndToPoints) {
    HWND e = Make(ES_MULTILINE, "abc  123 def.", 300, 40);
    ITextDocument* doc = DocumentOf(e);
    ASSERT_NE(doc, nullptr);
    enum Op { While, Until, StartUntil, EndWhile };
    const LONG kDigit = 0x4, kAlpha = 0x100;  // character types
    struct Case {
        // The sign of count gives the direction. MoveUntil stops next to the character found but
        // counts it: the first digit is at 5, so the range ends there with a delta of 6. Going
        // back from 13 it passes ".fed" and meets the blank at 8, which leaves it at 9 with -5.
        // When nothing matches delta is 0, and a range that wasn't empty may still collapse.
        LONG a, b;
        Op op;
        const char16_t* chars;  // or else the types
        LONG types, count;
        HRESULT hr;
        CHARRANGE expected;
        LONG delta;
    } cases[] = {
        {0, 0, While, nullptr, kAlpha, tomForward, S_OK, {3, 3}, 3},
        {3, 3, While, u" ", 0, tomForward, S_OK, {5, 5}, 2},
        {5, 8, While, nullptr, kDigit, tomBackward, S_FALSE, {5, 5}, 0},  // collapses where none matched
        {0, 0, Until, nullptr, kDigit, tomForward, S_OK, {5, 5}, 6},    // the digit found counts
        {0, 0, Until, u"x", 0, tomForward, S_FALSE, {0, 0}, 0},
        {13, 13, Until, u" ", 0, -20, S_OK, {9, 9}, -5},
        {0, 0, Until, nullptr, kDigit, 5, S_FALSE, {0, 0}, 0},           // out of reach
        {4, 9, StartUntil, nullptr, kAlpha, tomForward, S_OK, {9, 9}, 6},
        {6, 6, EndWhile, nullptr, kDigit, 1, S_OK, {6, 7}, 1},
    };
    // None of the rows changes the text, so one control serves them all, with a new range for
    // each.
    for (const Case& c : cases) {
        ITextRange* r = nullptr;
        doc->Range(c.a, c.b, &r);
        VARIANT set{};
        // The set is either a string listing the characters or an integer of type bits; only the
        // string has to be freed afterwards.
        if (c.chars) {
            set.vt = VT_BSTR;
            set.bstrVal = SysAllocString(c.chars);
        } else {
            set.vt = VT_I4;
            set.lVal = c.types;
        }
        LONG delta = -99;
        HRESULT hr = E_FAIL;
        switch (c.op) {
        case While: hr = r->MoveWhile(&set, c.count, &delta); break;
        case Until: hr = r->MoveUntil(&set, c.count, &delta); break;
        case StartUntil: hr = r->MoveStartUntil(&set, c.count, &delta); break;
        case EndWhile: hr = r->MoveEndWhile(&set, c.count, &delta); break;
        }
        CHARRANGE got{};
        r->GetStart(&got.cpMin);
        r->GetEnd(&got.cpMax);
        EXPECT_EQ(hr, c.hr) << c.a << " op " << c.op;
        EXPECT_EQ(got, c.expected) << c.a << " op " << c.op;
        EXPECT_EQ(delta, c.delta) << c.a << " op " << c.op;
        if (c.chars) SysFreeString(set.bstrVal);
        r->Release();
    }
    // A VARIANT of type VT_EMPTY names no set at all and is refused.
    VARIANT empty{};
    ITextRange* r = nullptr;
    doc->Range(0, 0, &r);
    EXPECT_EQ(r->MoveWhile(&empty, 1, nullptr), E_INVALIDARG);

    // Points: the character's rectangle by the alignment bits, on the screen
    // unless asked in client coordinates; SetPoint finds the character again.
    r->SetRange(4, 4);
    POINTL at{};
    // Position 4 is the second of the two blanks; the message gives its corner in client
    // coordinates to compare with.
    SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 4);
    LONG x = 0, y = 0;
    ASSERT_EQ(r->GetPoint(tomStart | TA_TOP | TA_LEFT | tomClientCoord, &x, &y), S_OK);
    EXPECT_EQ(x, at.x);
    EXPECT_EQ(y, at.y);
    LONG rx = 0, by = 0;
    // The opposite corner of the same character, so its width and height can be seen not to be 0.
    r->GetPoint(tomStart | TA_BOTTOM | TA_RIGHT | tomClientCoord, &rx, &by);
    EXPECT_GT(rx, x);  // the blank's width
    EXPECT_GT(by, y);
    LONG sx = 0, sy = 0;
    // Without tomClientCoord the answer is in screen coordinates. The baseline lies below the top
    // of the line, so only x can be equal.
    ASSERT_EQ(r->GetPoint(tomStart | TA_BASELINE | TA_LEFT, &sx, &sy), S_OK);
    POINT screen{x, y};
    ClientToScreen(e, &screen);
    EXPECT_EQ(sx, screen.x);
    EXPECT_GT(sy, screen.y);
    EXPECT_EQ(r->GetPoint(tomStart, nullptr, &sy), E_INVALIDARG);
    // Moves the range away first, so that finding 4 again is the work of SetPoint.
    r->SetRange(0, 0);
    EXPECT_EQ(r->SetPoint(sx + 1, sy, tomStart, 0), S_OK);
    CHARRANGE got{};
    r->GetStart(&got.cpMin);
    r->GetEnd(&got.cpMax);
    EXPECT_EQ(got, (CHARRANGE{4, 4}));
    SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 9);
    // Only the end moves, because the last argument asks to extend: the start stays at 4 from the
    // call before, which gives 4..9.
    EXPECT_EQ(r->SetPoint(at.x + 1, at.y + 2, tomEnd | tomClientCoord, 1), S_OK);
    r->GetStart(&got.cpMin);
    r->GetEnd(&got.cpMax);
    EXPECT_EQ(got, (CHARRANGE{4, 9}));
    r->Release();
    doc->Release();

    // A character scrolled out of sight has no point unless allowed.
    HWND small = Make(ES_MULTILINE, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", 100, 30);
    doc = DocumentOf(small);
    ASSERT_NE(doc, nullptr);
    // Each line is a digit and a paragraph end, so 14 is the "8" on the last line, below a window
    // 30 high.
    doc->Range(14, 14, &r);
    EXPECT_EQ(r->GetPoint(tomStart | tomClientCoord, &x, &y), S_FALSE);
    EXPECT_EQ(r->GetPoint(tomStart | tomClientCoord | tomAllowOffClient, &x, &y), S_OK);
    EXPECT_GT(y, 30);
    r->Release();
    doc->Release();
}

TEST_F(RichEditRanges, EditCollectionsUndoAsOneAndTabStopsAreSet) {
    HWND e = Make(ES_MULTILINE, "one two\tthree", 400, 40);
    ITextDocument* doc = DocumentOf(e);
    ASSERT_NE(doc, nullptr);
    // Each call makes and releases a range of its own. The positions given refer to the text as
    // the replacements before have left it.
    auto replace = [&](LONG a, LONG b, const char16_t* with) {
        ITextRange* r = nullptr;
        doc->Range(a, b, &r);
        BSTR s = SysAllocString(with);
        EXPECT_EQ(r->SetText(s), S_OK);
        SysFreeString(s);
        r->Release();
    };
    replace(0, 3, u"1");  // "1 two\tthree", a step of its own
    EXPECT_EQ(doc->BeginEditCollection(), S_OK);
    // After the first step "two" is at 2..5. Once it has become "2", "three" is at 4..9, which the
    // nested replacement relies on.
    replace(2, 5, u"2");
    EXPECT_EQ(doc->BeginEditCollection(), S_OK);  // nested
    replace(4, 9, u"3");
    EXPECT_EQ(doc->EndEditCollection(), S_OK);
    EXPECT_EQ(doc->EndEditCollection(), S_OK);
    // The two collections are closed by now, so one more end finds none and answers S_FALSE.
    EXPECT_EQ(doc->EndEditCollection(), S_FALSE);  // none open
    EXPECT_EQ(TextOf(e), "1 2\t3");
    // One undo takes back both replacements, those of the inner collection too, but not the step
    // made before the outer one was opened.
    SendMessageA(e, EM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(e), "1 two\tthree");
    SendMessageA(e, EM_REDO, 0, 0);
    EXPECT_EQ(TextOf(e), "1 2\t3");
    LONG undone = 0;
    // Two steps: the whole collection, then the first replacement. The count given back is of
    // steps really undone.
    EXPECT_EQ(doc->Undo(2, &undone), S_OK);
    EXPECT_EQ(undone, 2);
    EXPECT_EQ(TextOf(e), "one two\tthree");

    // The default tab stops, in points.
    auto afterTab = [&] {
        POINTL pt{};
        SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), 8);  // "three"
        return pt.x;
    };
    float stop = 0;
    EXPECT_EQ(doc->GetDefaultTabStop(&stop), S_OK);
    // 36 points are half an inch.
    EXPECT_FLOAT_EQ(stop, 36.0f);
    const LONG before = afterTab();
    EXPECT_EQ(doc->SetDefaultTabStop(144.0f), S_OK);  // two inches
    EXPECT_EQ(doc->GetDefaultTabStop(&stop), S_OK);
    EXPECT_FLOAT_EQ(stop, 144.0f);
    // "one two" is narrower than two inches, so with the wider stops the tab carries "three"
    // further right.
    EXPECT_GT(afterTab(), before);
    // Stops 0 points apart are refused.
    EXPECT_EQ(doc->SetDefaultTabStop(0.0f), E_INVALIDARG);
    doc->Release();
}

}  // namespace
}  // namespace richedit_test
