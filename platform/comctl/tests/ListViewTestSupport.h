// Test support of the list view: a fixture that makes list views of any
// view with columns and items, and reads back their order and selection.
#pragma once
#include "ControlTestSupport.h"

#include <string>
#include <vector>

namespace listview_test {

using comctl_test::Recorded;

class ListViewTest : public comctl_test::ControlTest {
protected:
    // A list view with the columns (report view) and the labels given;
    // each item's lParam is its insertion number times 10.
    HWND MakeList(DWORD style, const std::vector<std::string>& labels, std::vector<std::pair<const char*, int>> columns = {{"Name", 100}, {"Size", 60}},
                  RECT at = {10, 10, 310, 210}) {
        HWND h = Make(WC_LISTVIEWA, style, "", 100, at);
        int c = 0;
        for (const auto& [text, width] : columns) {
            LVCOLUMNA col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            col.pszText = const_cast<char*>(text);
            col.cx = width;
            col.iSubItem = c;
            EXPECT_EQ(ListView_InsertColumn(h, c, &col), c);
            ++c;
        }
        int n = 0;
        for (const std::string& label : labels) Add(h, label, n++ * 10);
        platform::testing::PumpUntilIdle();
        Recorded().Clear();
        return h;
    }
    static int Add(HWND h, const std::string& label, LPARAM data, int at = 0x7fff) {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = at;
        item.pszText = const_cast<char*>(label.c_str());
        item.lParam = data;
        return ListView_InsertItem(h, &item);
    }
    static std::string Text(HWND h, int i, int sub = 0) {
        char buffer[128] = {};
        ListView_GetItemText(h, i, sub, buffer, sizeof(buffer));
        return buffer;
    }
    static std::vector<std::string> Labels(HWND h) {
        std::vector<std::string> out;
        for (int i = 0; i < ListView_GetItemCount(h); ++i) out.push_back(Text(h, i));
        return out;
    }
    static std::vector<int> Selected(HWND h) {
        std::vector<int> out;
        for (int i = ListView_GetNextItem(h, -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(h, i, LVNI_SELECTED))
            out.push_back(i);
        return out;
    }
    static POINT LabelCentre(HWND h, int i) {
        RECT rc{};
        ListView_GetItemRect(h, i, &rc, LVIR_LABEL);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    // The notifications of the list, without custom draw and the header's.
    static std::vector<UINT> ListCodes(HWND list) {
        std::vector<UINT> out;
        for (const comctl_test::Notification& n : Recorded().notifications)
            if (n.from == list && n.code != NM_CUSTOMDRAW) out.push_back(n.code);
        return out;
    }
};

}  // namespace listview_test
