// The state of one button control, kept in its window extra bytes (a
// pointer, created at WM_NCCREATE and freed at WM_NCDESTROY), and the
// painting of buttons (ButtonPaint.cpp).
#pragma once
#include <windows.h>

namespace platform::user::button {

struct ButtonState {
    UINT check = BST_UNCHECKED;  // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
    bool pushed = false;         // drawn pushed in (BST_PUSHED)
    bool focused = false;        // has the keyboard focus (BST_FOCUS)
    bool mouseDown = false;      // the left button went down on it; it holds the capture
    bool spaceDown = false;      // the space bar went down while it had the focus
    bool dontClick = false;      // BM_SETDONTCLICK
    HFONT font = nullptr;        // WM_SETFONT; null for the system font
    HANDLE image = nullptr;      // BM_SETIMAGE
    UINT imageType = IMAGE_BITMAP;
};

// The kinds of button, from the BS_TYPEMASK part of the style.
enum class Kind { Push, DefPush, Check, ThreeState, Radio, GroupBox, OwnerDraw };
Kind KindOf(DWORD style);
inline bool IsAutomatic(DWORD style) {
    const DWORD type = style & BS_TYPEMASK;
    return type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

// The state object a button's extra bytes point to (null before
// WM_NCCREATE and after WM_NCDESTROY).
ButtonState* StateOf(HWND hwnd);

// Paints the whole button into `dc` (WM_PAINT, WM_PRINTCLIENT, and the
// redraws of state changes).  Owner-drawn buttons get WM_DRAWITEM with
// `action` (ODA_DRAWENTIRE, ODA_SELECT or ODA_FOCUS).
void PaintButton(HWND hwnd, const ButtonState& state, HDC dc, UINT action);

}  // namespace platform::user::button
