#include <gtest/gtest.h>
#include <uisupport/DisplayUtils.h>

#include <string>
#include <vector>

namespace {

// A dialog template of 200 x 100 dialog units holding an edit at
// (10, 10, 50 x 14) and a drop-down list at (10, 40, 80 x 60).
std::vector<WORD> Template() {
    std::vector<WORD> t;
    auto dword = [&](DWORD d) {
        t.push_back(static_cast<WORD>(d & 0xFFFF));
        t.push_back(static_cast<WORD>(d >> 16));
    };
    auto text = [&](const std::string& s) {
        for (char c : s)
            t.push_back(static_cast<WORD>(static_cast<unsigned char>(c)));
        t.push_back(0);
    };
    auto align = [&] {
        if (t.size() % 2)
            t.push_back(0);
    };
    dword(WS_POPUP | DS_SETFONT);
    dword(0);
    t.insert(t.end(), {2, 0, 0, 200, 100, 0, 0});
    text("scale");
    t.push_back(8);
    text("MS Shell Dlg");
    align();
    dword(WS_CHILD | WS_VISIBLE);
    dword(0);
    t.insert(t.end(), {10, 10, 50, 14, 1, 0xFFFF, 0x0081, 0, 0});
    align();
    dword(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT);
    dword(0);
    t.insert(t.end(), {10, 40, 80, 60, 2, 0xFFFF, 0x0085, 0, 0});
    return t;
}

INT_PTR CALLBACK DialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

TEST(ScaleDialogLayout, PutsEveryChildAtFactorPixelsPerDialogUnit) {
    std::vector<WORD> t = Template();
    HWND hwnd = ::CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), nullptr,
                                            DialogProc, 0);
    ASSERT_TRUE(hwnd);
    CWnd dialog;
    dialog.Attach(hwnd);
    // The combo box's dropped-down rectangle, which is what it is scaled by.
    CRect units(0, 0, 64, 64);
    ::MapDialogRect(hwnd, &units);
    CRect dropped;
    ::SendMessageA(::GetDlgItem(hwnd, 2), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    dialog.ScreenToClient(&dropped);
    const int droppedBottom = 2 * dropped.bottom * 64 / units.Height();

    ScaleDialogLayout(&dialog, 2);

    // A combo box's window is its closed field; its dropped-down rectangle
    // holds the height it was given.
    auto placed = [&](int id) {
        CRect r;
        HWND item = ::GetDlgItem(hwnd, id);
        ::GetWindowRect(item, &r);
        ::SendMessageA(item, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
        dialog.ScreenToClient(&r);
        return r;
    };
    // Integer scaling may lose one pixel at each edge.
    const struct {
        int id;
        CRect expected;  // twice the dialog units
    } cases[] = {
        {1, {20, 20, 120, 48}},
        {2, {20, 80, 180, droppedBottom}},
    };
    for (const auto& c : cases) {
        CRect r = placed(c.id);
        EXPECT_NEAR(r.left, c.expected.left, 1) << c.id;
        EXPECT_NEAR(r.top, c.expected.top, 1) << c.id;
        EXPECT_NEAR(r.right, c.expected.right, 1) << c.id;
        EXPECT_NEAR(r.bottom, c.expected.bottom, 1) << c.id;
    }
    CRect client;
    dialog.GetClientRect(&client);
    EXPECT_NEAR(client.Width(), 400, 1);
    EXPECT_NEAR(client.Height(), 200, 1);
    dialog.Detach();
    ::DestroyWindow(hwnd);
}

}  // namespace
