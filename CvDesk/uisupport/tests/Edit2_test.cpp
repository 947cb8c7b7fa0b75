#include <gtest/gtest.h>
#include <platform/testing.h>
#include <uisupport/Edit2.h>

namespace {

class Edit2Test : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))),
                                     "edits", WS_POPUP | WS_VISIBLE, CRect(50, 50, 450, 300), nullptr, 0));
    }
    void TearDown() override {
        if (parent_.m_hWnd)
            parent_.DestroyWindow();
    }
    HWND Child(LPCSTR cls, DWORD style, RECT r) {
        return ::CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, parent_.m_hWnd, nullptr, nullptr, nullptr);
    }
    // The colour shown at a point of the child's client area.
    static COLORREF Shown(HWND hwnd, int x, int y) {
        ::UpdateWindow(::GetAncestor(hwnd, GA_ROOT));
        platform::testing::PumpUntilIdle();
        HDC dc = ::GetDC(hwnd);
        COLORREF c = ::GetPixel(dc, x, y);
        ::ReleaseDC(hwnd, dc);
        return c;
    }
    CWnd parent_;
};

TEST_F(Edit2Test, ReadOnlyAndWritableBackgroundsComeFromTheirOwnSlots) {
    HWND hwnd = Child("EDIT", ES_READONLY, {10, 10, 210, 40});
    CEdit2* edit = SubclassEdit(CWnd::FromHandle(hwnd), TRUE);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->SetColor(CEdit2::colorReadOnlyBackground, RGB(128, 128, 128)), ::GetSysColor(COLOR_WINDOW));
    edit->SetColor(CEdit2::colorBackground, RGB(255, 255, 160));
    EXPECT_EQ(edit->SetColor(3, RGB(1, 1, 1)), CLR_INVALID);
    CRect client;
    edit->GetClientRect(&client);
    EXPECT_EQ(Shown(hwnd, client.right - 4, client.bottom / 2), RGB(128, 128, 128));
    edit->SetReadOnly(FALSE);
    edit->Invalidate();
    EXPECT_EQ(Shown(hwnd, client.right - 4, client.bottom / 2), RGB(255, 255, 160));
}

TEST_F(Edit2Test, OnlyPlainEditsAreSubclassed) {
    HWND combo = Child("COMBOBOX", CBS_DROPDOWN, {10, 60, 210, 200});
    HWND comboEdit = ::FindWindowExA(combo, nullptr, "Edit", nullptr);
    ASSERT_TRUE(comboEdit);
    CEdit2* inCombo = SubclassEdit(CWnd::FromHandle(comboEdit), TRUE);
    EXPECT_NE(inCombo, nullptr);
    EXPECT_EQ(SubclassEdit(CWnd::FromHandle(comboEdit), TRUE), nullptr);  // already a CEdit2
    HWND label = Child("STATIC", 0, {10, 210, 100, 230});
    EXPECT_EQ(SubclassEdit(CWnd::FromHandle(label), TRUE), nullptr);
    EXPECT_EQ(SubclassEdit(nullptr, TRUE), nullptr);
}

TEST_F(Edit2Test, AnAutoDeletingEditGoesWithItsWindowOthersStay) {
    static int destroyed = 0;
    struct Watched : CEdit2 {
        explicit Watched(BOOL autoDelete) : CEdit2(autoDelete) {}
        ~Watched() override { ++destroyed; }
    };
    destroyed = 0;
    auto* automatic = new Watched(TRUE);
    ASSERT_TRUE(automatic->SubclassWindow(Child("EDIT", 0, {10, 10, 100, 30})));
    Watched kept(FALSE);
    ASSERT_TRUE(kept.SubclassWindow(Child("EDIT", 0, {10, 40, 100, 60})));
    parent_.DestroyWindow();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept.m_hWnd, nullptr);
}

}  // namespace
