// Test support for the tree view: a tree control in the test's parent and
// short ways to insert items and read them back.
#pragma once
#include "ControlTestSupport.h"

#include <string>

namespace comctl_test {

class TreeViewTest : public ControlTest {
protected:
    static constexpr DWORD kClassicStyle = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

    HWND MakeTree(DWORD style = kClassicStyle, RECT at = {10, 10, 310, 210}) {
        tree_ = Make(WC_TREEVIEWA, style, "", 100, at);
        return tree_;
    }
    HTREEITEM Insert(HTREEITEM parent, const char* text, HTREEITEM after = TVI_LAST, LPARAM lParam = 0) {
        TVINSERTSTRUCTA is{};
        is.hParent = parent;
        is.hInsertAfter = after;
        is.item.mask = TVIF_TEXT | TVIF_PARAM;
        is.item.pszText = const_cast<char*>(text);
        is.item.lParam = lParam;
        return TreeView_InsertItem(tree_, &is);
    }
    std::string Text(HTREEITEM item) {
        char buffer[260] = {};
        TVITEMA it{};
        it.mask = TVIF_TEXT;
        it.hItem = item;
        it.pszText = buffer;
        it.cchTextMax = sizeof(buffer);
        if (!TreeView_GetItem(tree_, &it)) return "<none>";
        return buffer;
    }
    // The texts of a parent's children, joined by spaces.
    std::string Children(HTREEITEM parent) {
        std::string out;
        for (HTREEITEM c = TreeView_GetChild(tree_, parent); c; c = TreeView_GetNextSibling(tree_, c)) {
            if (!out.empty()) out += ' ';
            out += Text(c);
        }
        return out;
    }
    RECT LabelRect(HTREEITEM item) {
        RECT r{};
        TreeView_GetItemRect(tree_, item, &r, TRUE);
        return r;
    }
    POINT Middle(RECT r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // The TVN_ and NM_CLICK-like codes, without focus notifications.
    std::vector<UINT> TreeCodes() {
        std::vector<UINT> out;
        for (UINT c : Recorded().Codes())
            if (c != NM_SETFOCUS && c != NM_KILLFOCUS && c != NM_CUSTOMDRAW && c != NM_TOOLTIPSCREATED &&
                c != TVN_GETDISPINFOA)
                out.push_back(c);
        return out;
    }

    HWND tree_ = nullptr;
};

}  // namespace comctl_test
