// The state of one "SysListView32" window and what its files share.  The
// items (or, for LVS_OWNERDATA lists, only their count and the selection
// and focus the control keeps for them), the columns, whose widths and
// order live in the header child, the image lists, colours, scrolling and
// what the mouse and keyboard are doing.
#pragma once
#include "ControlSupport.h"

#include <string>
#include <vector>

namespace platform::comctl::listview {

struct SubItem {
    std::string text;
    bool textCallback = false;
    int image = I_IMAGENONE;  // LVS_EX_SUBITEMIMAGES: none until one is set
};

struct Item {
    std::vector<SubItem> subs{1};  // [0] is the label, [c] the text of column c
    UINT state = 0;
    int image = 0;
    LPARAM lParam = 0;
    int indent = 0;
    POINT pos{0, 0};     // icon views: where the item was placed, in view coordinates
    bool placed = false; // false: at its slot of the grid
};

struct Column {
    int fmt = LVCFMT_LEFT;
    int subItem = 0;
    int image = 0;
    std::string text;
};

enum class View { Icon, Report, SmallIcon, List };

struct ListViewState {
    HWND hwnd = nullptr;
    HWND header = nullptr;
    HFONT font = nullptr;
    HIMAGELIST images[3] = {nullptr, nullptr, nullptr};  // LVSIL_NORMAL, SMALL, STATE
    HIMAGELIST ownCheckImages = nullptr;  // the check boxes LVS_EX_CHECKBOXES made
    DWORD exStyle = 0;
    UINT callbackMask = 0;
    COLORREF bkColor = 0, textColor = 0, textBkColor = 0;

    std::vector<Item> items;            // ordinary lists
    int ownerCount = 0;                 // LVS_OWNERDATA lists
    std::vector<UINT> ownerStates;      // their selection and focus
    std::vector<Column> columns;

    bool focused = false;
    bool noRedraw = false;
    int mark = -1;             // the selection mark, where Shift ranges start
    int hot = -1;              // LVM_SETHOTITEM
    int ownerHeight = 0;       // LVS_OWNERDRAWFIXED: what WM_MEASUREITEM answered
    int listColumnWidth = 0;   // list view: 0 until LVM_SETCOLUMNWIDTH chooses one
    SIZE iconSpacing{0, 0};    // 0: the default

    // Scrolling: report rows and pixels, list columns, icon-view origin.
    int top = 0;
    int hscroll = 0;
    int firstColumn = 0;
    POINT origin{0, 0};
    bool updatingBars = false;

    // The mouse: a button held over an item may become a drag.
    UINT mouseButton = 0;  // 0, VK_LBUTTON or VK_RBUTTON
    POINT downPoint{0, 0};
    int downItem = -1;
    bool deferredSelect = false;  // a plain click on a selected item selects it alone on release
    bool downWasSelected = false; // LVS_EX_TWOCLICKACTIVATE: a click on a selected item activates it

    std::string search;   // type-ahead (LVM_GETISEARCHSTRING)
    DWORD searchTime = 0;

    // LVS_EX_INFOTIP: the tooltip, the item whose tip it holds, the text.
    HWND tooltip = nullptr;
    int tipItem = -1;
    std::string tipText;
};

ListViewState* StateOfList(HWND hwnd);
DWORD ListStyle(HWND hwnd);
View ViewOf(HWND hwnd);
bool IsOwnerData(const ListViewState& st);
int Count(const ListViewState& st);
bool Valid(const ListViewState& st, int index);

// --- items (ListViewItems.cpp)
UINT StateBits(const ListViewState& st, int index, UINT mask);
// Changes state bits as LVM_SETITEMSTATE does (-1: every item), with
// LVN_ITEMCHANGING (which may refuse) and LVN_ITEMCHANGED; keeps one focused
// item, and one selected item in LVS_SINGLESEL lists.
bool ChangeState(ListViewState& st, int index, UINT state, UINT mask);
// Selects `first`..`last` only (and nothing when first is -1), through
// ChangeState.
void SelectOnly(ListViewState& st, int first, int last);
void SetFocusItem(ListViewState& st, int index);
int FocusedItem(const ListViewState& st);
// An item's text/image/state as shown, asking the parent for callbacks.
std::string ItemText(ListViewState& st, int index, int sub);
int ItemImage(ListViewState& st, int index);
int ItemIndent(ListViewState& st, int index);
LPARAM ItemParam(const ListViewState& st, int index);
int FindByPrefix(ListViewState& st, const std::string& prefix, int start);
LRESULT ItemMessage(ListViewState& st, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
void DeleteAll(ListViewState& st);
void ApplyCheckBoxes(ListViewState& st, bool on);

// --- columns and the header (ListViewColumns.cpp)
LRESULT ColumnMessage(ListViewState& st, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
LRESULT HeaderNotify(ListViewState& st, NMHDR* hdr);
int ColumnCount(const ListViewState& st);
// The columns' rectangles left to right across the row, in client x.
struct ColumnSpan {
    int column;
    int left;
    int right;
};
std::vector<ColumnSpan> ColumnSpans(const ListViewState& st);
bool ColumnSpanOf(const ListViewState& st, int column, ColumnSpan& span);
int TotalColumnsWidth(const ListViewState& st);
void CreateHeader(ListViewState& st);

// --- geometry (ListViewLayout.cpp)
int TextHeight(const ListViewState& st);
int TextWidth(const ListViewState& st, const std::string& text);
SIZE ImageSize(const ListViewState& st, int list);
int RowHeight(const ListViewState& st);
int HeaderHeight(const ListViewState& st);
RECT ItemArea(const ListViewState& st);  // the client area below the header
int RowsPerColumn(const ListViewState& st);  // list view
int ListColumnWidth(ListViewState& st);
SIZE CellSize(ListViewState& st);        // icon views
int CountPerPage(ListViewState& st);
struct ItemBoxes {
    RECT bounds{}, stateIcon{}, icon{}, label{}, select{};
};
bool ItemGeometry(ListViewState& st, int index, ItemBoxes& out);
POINT ItemPosition(ListViewState& st, int index);  // view coordinates, icon views
int HitTest(ListViewState& st, LVHITTESTINFO& info, bool subItems);
void LayoutHeader(ListViewState& st);
void UpdateScrollBars(ListViewState& st);
bool EnsureVisible(ListViewState& st, int index, bool partialOk);
void ScrollBy(ListViewState& st, int dx, int dy);
void OnScroll(ListViewState& st, bool vertical, WPARAM wParam);
void Arrange(ListViewState& st, UINT code);
void AfterItemsChanged(ListViewState& st);
void InvalidateItem(ListViewState& st, int index);
LRESULT LayoutMessage(ListViewState& st, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
RECT ViewRect(ListViewState& st);

// --- info tips (ListViewInfoTip.cpp)
// Passes a mouse message on to the tooltip of LVS_EX_INFOTIP, giving it the
// item under the pointer as its tool first.
void RelayToInfoTip(ListViewState& st, UINT msg, WPARAM wParam, LPARAM lParam);
// TTN_GETDISPINFO from the tooltip: the parent's LVN_GETINFOTIP answer.
LRESULT InfoTipNotify(ListViewState& st, NMHDR* hdr);
void DestroyInfoTip(ListViewState& st);

// --- painting and input
void Paint(ListViewState& st, HDC dc);
bool HandleInput(ListViewState& st, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
void NotifyMeasure(ListViewState& st);

}  // namespace platform::comctl::listview
