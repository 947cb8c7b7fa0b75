/*
 * Exercises palette ownership, palette messages and palette selection against live GDI objects and
 * windows. The shared palette is state common to the whole module, and constructing a hook
 * replaces it, so a handle read earlier can be dead later. Handles are probed by object type,
 * which tells a deleted palette from a live one.
 */
#include <gtest/gtest.h>
#include <platform/testing.h>
#include <uisupport/PaletteHook.h>
#include <uisupport/StaticPalette.h>

namespace {

bool IsLivePalette(HPALETTE palette) { return ::GetObjectType(palette) == OBJ_PAL; }

TEST(StaticPalette, OwnedPalettesAreDeletedWhenReplacedOthersStay) {
    CStaticPalette holder;
    // A null palette with TRUE still leaves the holder with a live palette, which it owns and
    // deletes on replacement.
    holder.SetPalette(nullptr, TRUE);
    HPALETTE owned = holder.GetPalette();
    ASSERT_TRUE(IsLivePalette(owned));

    HDC screen = ::GetDC(nullptr);
    HPALETTE mine = ::CreateHalftonePalette(screen);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(holder.SetPalette(mine, FALSE), nullptr);  // the owned one went
    EXPECT_FALSE(IsLivePalette(owned));
    EXPECT_EQ(holder.SetPalette(nullptr, TRUE), mine);    // not owned: handed back alive
    EXPECT_TRUE(IsLivePalette(mine));
    ::DeleteObject(mine);
}

TEST(PaletteHook, EachNewHookGivesTheModuleAFreshSharedPalette) {
    CPaletteHook first;
    HPALETTE firstPalette = GetStaticPalette().GetPalette();
    CPaletteHook second;
    HPALETTE secondPalette = GetStaticPalette().GetPalette();
    EXPECT_NE(firstPalette, secondPalette);
    // Building the second hook deleted this palette, so code must fetch the shared palette again
    // rather than keep its handle.
    EXPECT_FALSE(IsLivePalette(firstPalette));
    EXPECT_EQ(static_cast<HPALETTE>(GetSharedPalette()->GetSafeHandle()), secondPalette);
    EXPECT_EQ(first.GetHookName(), "CPaletteHook");
}

TEST(PaletteHook, PaletteMessagesRepaintTheWholeTreeExceptForItsOwnChange) {
    platform::testing::ControlParent parent({});
    HWND child = parent.MakeControl("STATIC", WS_CHILD | WS_VISIBLE, "", 1, {10, 10, 60, 40});
    // Being a child of the child, this window shows whether invalidation goes deeper than direct
    // children.
    HWND grandchild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 2, 2, 20, 20, child, nullptr,
                                        nullptr, nullptr);
    CWnd wnd;
    wnd.Attach(parent.Handle());
    CPaletteHook hook;
    hook.HookWindow(&wnd);
    // Clears earlier update regions, so whatever is pending afterwards came from the message just
    // sent.
    auto validateAll = [&] {
        for (HWND h : {parent.Handle(), child, grandchild})
            ::ValidateRect(h, nullptr);
    };
    auto pending = [](HWND h) { return ::GetUpdateRect(h, nullptr, FALSE) != FALSE; };

    validateAll();
    // The WPARAM names the window that changed the palette. Repainting for its own change could
    // set off another change and so on without end.
    EXPECT_EQ(::SendMessageA(parent.Handle(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(parent.Handle()), 0), 0);
    EXPECT_FALSE(pending(parent.Handle()));

    EXPECT_EQ(::SendMessageA(parent.Handle(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(child), 0), 0);
    EXPECT_TRUE(pending(parent.Handle()));
    EXPECT_TRUE(pending(grandchild));

    validateAll();
    EXPECT_EQ(::SendMessageA(parent.Handle(), WM_QUERYNEWPALETTE, 0, 0), TRUE);
    for (HWND h : {parent.Handle(), child, grandchild})
        EXPECT_TRUE(pending(h));
    // Unhooking comes first, while the CWnd still has its handle. Detach then keeps the CWnd
    // destructor from destroying a window that belongs to the parent helper.
    hook.UnhookWindow();
    wnd.Detach();
}

TEST(PaletteHook, SelectPaletteScopeGivesThePreviousPaletteBack) {
    HDC screen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(screen));
    ::ReleaseDC(nullptr, screen);
    // Remembered as a raw handle, to be compared once the scope has closed.
    HPALETTE before = static_cast<HPALETTE>(::GetCurrentObject(dc, OBJ_PAL));
    {
        CPaletteHook::CSelectPalette scope(&dc);
        EXPECT_EQ(static_cast<HPALETTE>(::GetCurrentObject(dc, OBJ_PAL)),
                  static_cast<HPALETTE>(GetSharedPalette()->GetSafeHandle()));
    }
    EXPECT_EQ(static_cast<HPALETTE>(::GetCurrentObject(dc, OBJ_PAL)), before);
    ::DeleteDC(dc.Detach());
}

}  // namespace
