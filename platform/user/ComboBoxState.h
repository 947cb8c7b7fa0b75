// The state of one combo box ("ComboBox"), kept behind a pointer in its
// window extra bytes, and what its files share: the window procedure and
// CB_ messages (ComboBox.cpp), the drop-down list's opening, closing and
// mouse tracking (ComboLBox.cpp) and painting (ComboBoxPaint.cpp).
#pragma once
#include <windows.h>

namespace platform::user::combo {

constexpr int kListId = 1000;
constexpr int kEditId = 1001;

struct ComboState {
    HWND hwnd = nullptr;
    HWND edit = nullptr;       // CBS_SIMPLE, CBS_DROPDOWN
    HWND list = nullptr;       // the "ComboLBox"
    WNDPROC editProc = nullptr;  // the edit's own procedure (the combo subclasses it)
    HFONT font = nullptr;
    int fieldHeight = 0;       // the height of an item in the selection field (CB_SETITEMHEIGHT -1)
    int listHeight = 0;        // the drop-down list's height, from the height the combo was made with
    int droppedWidth = 0;      // CB_SETDROPPEDWIDTH; 0 for the combo's width
    int notifiedSel = -1;      // the selection the field shows and the parent was told of
    bool dropped = false;
    bool tracking = false;     // the button that opened the list is still held
    bool buttonPressed = false;
    bool extendedUI = false;
    bool focused = false;
    bool settingText = false;  // the combo itself is changing the edit's text
    bool resizing = false;
};

ComboState* StateOf(HWND hwnd);
DWORD ComboStyle(HWND hwnd);
DWORD ComboKind(HWND hwnd);   // CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST

// Sends a CBN_ notification to the parent.
void Notify(const ComboState& st, int code);

// The height of the edit or selection field part (item height and border).
int FieldPartHeight(const ComboState& st);
// The selection field (inside the border, left of the arrow) and the arrow
// button, combo client coordinates.
RECT FieldRect(const ComboState& st);
RECT ButtonRect(const ComboState& st);

// Shows the selected item in the edit or the selection field.
void ShowSelection(ComboState& st);
// The list's selection changed by the user: shows it, and CBN_SELCHANGE
// when it differs from what the parent was last told.
void SelectionChangedByUser(ComboState& st);

// Opening and closing the drop-down list (ComboLBox.cpp).
void OpenList(ComboState& st);
// Closes the list: `ok` selects what the list shows (CBN_SELENDOK), else
// the list goes back to the selection before (CBN_SELENDCANCEL); then
// CBN_CLOSEUP.
void CloseList(ComboState& st, bool ok);

// Paints the combo's own client area (ComboBoxPaint.cpp).
void Paint(ComboState& st, HDC dc);

}  // namespace platform::user::combo
