// The formatting toolbar as a host uses it: the buttons of a list of ids,
// the combos standing in the bar, commands going to the host's command
// target, the colour menu under the colour button, the target's state shown
// by an update pass, tooltips, and a picture of the whole bar.
#include <KvCharFmt100.h>
#include <KvToolBar100.h>
#include <gtest/gtest.h>
#include <platform/testing.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "../resource.h"
#include "OwnerWindow.h"

namespace {

using charfmt_test::COwnerWindow;
using TB = CKvToolBar100;

// A command target that records the commands it gets and answers update
// requests through handlers a test installs.
class CRecordingTarget : public CCmdTarget {
public:
    struct Command {
        UINT id;
        void* extra;
    };
    std::vector<Command> commands;
    std::map<UINT, std::function<void(CCmdUI*)>> updates;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (nCode == (int)CN_COMMAND) {
            if (pHandlerInfo)
                return FALSE;  // asked whether a handler exists: none runs here
            commands.push_back({nID, pExtra});
            return TRUE;
        }
        if (nCode == (int)CN_UPDATE_COMMAND_UI) {
            auto it = updates.find(nID);
            if (it == updates.end())
                return FALSE;
            it->second(static_cast<CCmdUI*>(pExtra));
            return TRUE;
        }
        return FALSE;
    }
};

class ToolBarTest : public testing::Test {
protected:
    void Make(std::initializer_list<int> list, int width = 860) {
        owner.MoveWindow(20, 20, width + 20, 300);
        CArray<TB::COMMAND_ID, TB::COMMAND_ID> ids;
        for (int id : list)
            ids.Add((TB::COMMAND_ID)id);
        ASSERT_TRUE(bar.CreateAndConfigure(&dc, ids, &target, &owner, 700));
        bar.MoveWindow(4, 4, width, 28);
        platform::testing::PumpUntilIdle();
    }
    std::vector<int> Commands() const {
        std::vector<int> ids;
        for (int i = 0; i < bar.GetButtonCount(); ++i) {
            TBBUTTON button = {};
            bar.GetButton(i, &button);
            ids.push_back(button.idCommand);
        }
        return ids;
    }
    CRect ItemRect(int id) const {
        CRect r;
        bar.GetItemRect((int)bar.CommandToIndex((UINT)id), &r);
        return r;
    }
    // Clicks the arrow part of a drop-down button.
    void ClickArrow(int id) {
        CRect r = ItemRect(id);
        platform::testing::Click(bar.m_hWnd, POINT{r.right - 4, r.CenterPoint().y});
    }
    std::vector<UINT> SentIds() const {
        std::vector<UINT> ids;
        for (const auto& c : target.commands)
            ids.push_back(c.id);
        return ids;
    }

    COwnerWindow owner;
    CClientDC dc{nullptr};
    CRecordingTarget target;
    CKvToolBar100 bar;
};

// The colour menu runs without notifications (no WM_ENTERIDLE), so its
// keys come from a timer that fires inside the menu loop.  The click that
// opens the menu pumps messages itself, and on a slow (sanitized, loaded)
// run the timer can fire there, before the menu is up: it waits for the
// popup window to show.  A second timer ends the menu should the keys not,
// so that no test hangs.
std::vector<UINT> g_menuKeys;
void CALLBACK EndMenuTimer(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(hwnd, id);
    ::EndMenu();
}
void CALLBACK MenuKeysTimer(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    static int ticks = 0;
    HWND popup = ::FindWindowA("#32768", nullptr);
    if ((popup == nullptr || !::IsWindowVisible(popup)) && ++ticks < 500)
        return;  // gives the menu 5 s to show, then posts the keys anyway
    ticks = 0;
    ::KillTimer(hwnd, id);
    for (UINT key : g_menuKeys)
        ::PostMessageA(hwnd, WM_KEYDOWN, key, 0);
    g_menuKeys.clear();
    ::SetTimer(hwnd, id + 1, 5000, &EndMenuTimer);
}
void ScriptMenuKeys(HWND owner, std::vector<UINT> keys) {
    g_menuKeys = std::move(keys);
    ::SetTimer(owner, 0x4D00, 10, &MenuKeysTimer);
}

const std::initializer_list<int> kFullBar = {800, 801, 802, 803, 804, 805, 806, 807, 808, 809, 810, 811, 812, 813,
                                             814, 815, 816, 817, 818, 820, 821, 822, 823, 824, 825, 826, 827, 828};

TEST_F(ToolBarTest, BuildsTheButtonsOfTheListWithTheCombosInTheBar) {
    Make({800, 801, 803, 804, 812, 816, 817, 999});
    EXPECT_EQ(Commands(), (std::vector<int>{800, 801, 803, 804, 812, 816, 817, 800}))
        << "an id without a row gets a copy of the first row";
    EXPECT_TRUE(bar.GetExStyle() & WS_EX_CONTROLPARENT);
    EXPECT_EQ(bar.GetExtendedStyle() & 0x11u, 0x11u);

    ASSERT_TRUE(bar.GetFaceCombo().GetSafeHwnd());
    ASSERT_TRUE(bar.GetSizeCombo().GetSafeHwnd());
    EXPECT_FALSE(bar.GetZoomCombo().GetSafeHwnd()) << "no zoom id, no zoom combo";
    EXPECT_EQ(bar.GetFaceCombo().GetParent(), &bar);
    EXPECT_GT(bar.GetFaceCombo().GetCount(), 0) << "filled with the faces of the device context";
    CRect face = ItemRect(800), combo;
    bar.GetFaceCombo().GetWindowRect(&combo);
    bar.ScreenToClient(&combo);
    EXPECT_EQ(face.Width(), bar.GetFaceCombo().GetDesiredWidth()) << "the placeholder takes the combo's width";
    EXPECT_EQ(combo.left, face.left);

    TBBUTTON color = {};
    bar.GetButton((int)bar.CommandToIndex(816), &color);
    EXPECT_EQ(color.fsStyle & TBSTYLE_DROPDOWN, TBSTYLE_DROPDOWN);
    EXPECT_EQ(color.iBitmap, 16);
    EXPECT_EQ(bar.GetImageList()->GetImageCount(), 17);
}

TEST_F(ToolBarTest, TheZoomComboOffersItsLevelsAt100) {
    Make({802});
    CZoomCombo& zoom = bar.GetZoomCombo();
    ASSERT_EQ(zoom.GetCount(), 7);
    const int levels[] = {200, 150, 100, 75, 50, 25, 10};
    for (int i = 0; i < 7; ++i) {
        CString text, expected;
        zoom.GetLBText(i, text);
        expected.Format("%d%%", levels[i]);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(zoom.GetItemData(i), (DWORD_PTR)levels[i]);
    }
    EXPECT_EQ(zoom.GetCurSel(), 2);
}

TEST_F(ToolBarTest, ButtonsAndCombosSendTheirCommandsToTheTarget) {
    Make(kFullBar);
    platform::testing::Click(bar.m_hWnd, ItemRect(812).CenterPoint());
    ASSERT_EQ(SentIds(), (std::vector<UINT>{812}));
    EXPECT_EQ(target.commands[0].extra, nullptr);

    target.commands.clear();
    CFontSizeCombo& size = bar.GetSizeCombo();
    size.SetFocus();
    platform::testing::PumpUntilIdle();
    size.SetWindowText("");
    platform::testing::TypeText("10.5");

    owner.SetFocus();
    platform::testing::PumpUntilIdle();
    ASSERT_EQ(SentIds(), (std::vector<UINT>{801}));
    EXPECT_EQ(target.commands[0].extra, &size) << "the target reads the combo";
    EXPECT_EQ(size.GetSizeTwips().GetValue(), 210);

    target.commands.clear();
    ClickArrow(818);
    EXPECT_EQ(SentIds(), (std::vector<UINT>{819})) << "the bullet arrow";
}

TEST_F(ToolBarTest, TheColourMenuSetsTheColourTheButtonApplies) {
    Make(kFullBar);
    EXPECT_EQ(bar.GetColorOperator(), (COLORREF)RGB(0, 0, 0));
    // Red is item 9 of the menu.
    std::vector<UINT> keys(10, VK_DOWN);
    keys.push_back(VK_RETURN);
    ScriptMenuKeys(owner.m_hWnd, keys);
    ClickArrow(816);
    EXPECT_EQ(bar.GetColorOperator(), (COLORREF)0x0000FF);
    ASSERT_EQ(SentIds(), (std::vector<UINT>{816}));
    EXPECT_EQ((COLORREF)(DWORD_PTR)target.commands[0].extra, (COLORREF)0x0000FF);

    // The bar under the colour button's image shows the colour.
    platform::testing::ClientPicture red(bar.m_hWnd);
    CRect button = ItemRect(816);
    CRect under(button.left + 3, button.bottom - 5, button.left + 3 + ItemRect(812).Width() - 6, button.bottom - 2);
    EXPECT_EQ(red.Count(RGB(255, 0, 0), under), under.Width() * under.Height());

    // Dismissing the menu still sends the colour, unchanged.
    target.commands.clear();
    ScriptMenuKeys(owner.m_hWnd, {VK_ESCAPE});
    ClickArrow(816);
    EXPECT_EQ(bar.GetColorOperator(), (COLORREF)0x0000FF);
    ASSERT_EQ(SentIds(), (std::vector<UINT>{816}));
    EXPECT_EQ((COLORREF)(DWORD_PTR)target.commands[0].extra, (COLORREF)0x0000FF);
}

TEST_F(ToolBarTest, AnUpdatePassShowsTheTargetsState) {
    Make(kFullBar);
    int boldState = 2;
    target.updates[812] = [&](CCmdUI* ui) { ui->SetCheck(boldState); };
    target.updates[804] = [](CCmdUI* ui) { ui->Enable(FALSE); };
    bar.InitFrom(&target);
    EXPECT_TRUE(bar.IsButtonIndeterminate(812));
    EXPECT_FALSE(bar.IsButtonEnabled(804));
    EXPECT_TRUE(bar.IsButtonEnabled(805)) << "no handler: left enabled by InitFrom";
    boldState = 1;
    bar.InitFrom(&target);
    EXPECT_TRUE(bar.IsButtonChecked(812));
    EXPECT_FALSE(bar.IsButtonIndeterminate(812)) << "checked is no longer indeterminate";
    boldState = 0;
    bar.InitFrom(&target);
    EXPECT_FALSE(bar.IsButtonChecked(812));

    bar.OnUpdateCmdUI(&target, TRUE);
    EXPECT_FALSE(bar.IsButtonEnabled(805)) << "disabled when asked to and nobody handles it";
}

TEST_F(ToolBarTest, AnUpdatePassLeavesTheFaceBeingTypedButRefillsTheSizes) {
    Make(kFullBar);
    CFontNameCombo& face = bar.GetFaceCombo();
    target.updates[800] = [&](CCmdUI* ui) {
        CFontNameCombo* combo = static_cast<CFontNameCombo*>(ui->m_pOther);
        combo->Set(CTriStateString(CString("Arial")), CTriStateInt());
    };
    bar.InitFrom(&target);
    EXPECT_EQ(bar.GetSizeCombo().GetCount(), 16) << "the sizes of the face shown";

    bar.GetSizeCombo().SetMinMax(10, 0, 12);
    face.SetFocus();
    platform::testing::PumpUntilIdle();
    face.SetWindowText("");
    platform::testing::TypeText("Courier New");
    bar.InitFrom(&target);
    CString text;
    face.GetWindowText(text);
    EXPECT_EQ(text, "Courier New") << "the handler did not run while the user types";
    EXPECT_EQ(bar.GetSizeCombo().GetCount(), 3) << "but the sizes follow the typed face";
}

TEST_F(ToolBarTest, TooltipsComeFromTheTipLines) {
    Make(kFullBar);
    const struct {
        int id;
        const char* tip;
    } rows[] = {{800, "Typeface"}, {804, "Cut"}, {816, "Color"}, {820, "Numeric bullet"}, {827, "Table"}, {803, ""}};
    // What the bar answers when its tooltip asks for the tip of a button.
    auto tip = [&](int id, char* text, int size) {
        NMTBGETINFOTIPA request = {};
        request.hdr.hwndFrom = bar.m_hWnd;
        request.hdr.idFrom = 700;
        request.hdr.code = TBN_GETINFOTIPA;
        request.pszText = text;
        request.cchTextMax = size;
        request.iItem = id;
        owner.SendMessage(WM_NOTIFY, 700, (LPARAM)&request);
    };
    for (const auto& row : rows) {
        char text[80] = "";
        tip(row.id, text, sizeof text);
        EXPECT_STREQ(text, row.tip) << row.id;
    }
    char small[4] = "";
    tip(814, small, sizeof small);
    EXPECT_STREQ(small, "Und") << "cut to the buffer, NUL included";
}

TEST_F(ToolBarTest, TheBackgroundPictureShowsOnlyWhenSet) {
    Make({804, 805});
    // The button strip itself serves as a picture: its magenta shows.
    platform::testing::ClientPicture plain(bar.m_hWnd);
    EXPECT_EQ(plain.Count(RGB(255, 0, 255)), 0);
    bar.SetBackground(CWindowsResource(CKvCharFmt100::GetInstanceHandle(), IDB_TOOLBAR_BUTTONS, RT_BITMAP),
                      TB::BGND_NINEGRID);
    bar.Invalidate();
    platform::testing::ClientPicture pictured(bar.m_hWnd);
    EXPECT_GT(pictured.Count(RGB(255, 0, 255)), 100);
}

TEST_F(ToolBarTest, APictureOfTheWholeBar) {
    Make(kFullBar);
    bar.SetColorOperator(RGB(0, 0, 255));
    bar.GetFaceCombo().Set(CTriStateString(CString("Times New Roman")), CTriStateInt());
    bar.GetSizeCombo().EnumFontSizes(&dc, "Times New Roman", FALSE);
    bar.GetSizeCombo().SetSizeTwips(CTriStateInt(240));
    bar.CheckButton(812);
    bar.Invalidate(TRUE);
    platform::testing::PumpUntilIdle();
    const std::filesystem::path png = std::filesystem::temp_directory_path() / "formatting-toolbar.png";
    ASSERT_TRUE(platform::testing::SaveWindowPng(bar.m_hWnd, png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 500u);
    // FORMATTING_TOOLBAR_PNG=<file> keeps a copy to look at.
    if (const char* keep = std::getenv("FORMATTING_TOOLBAR_PNG"); keep != nullptr && *keep != '\0')
        platform::testing::SaveWindowPng(bar.m_hWnd, keep);
    std::filesystem::remove(png);

    platform::testing::ClientPicture picture(bar.m_hWnd);
    EXPECT_GT(picture.Count(RGB(0, 0, 255)), 20) << "the colour bar";
    EXPECT_EQ(picture.Count(RGB(255, 0, 255)), 0) << "the images' key colour is left out";
}

}  // namespace
