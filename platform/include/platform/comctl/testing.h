// Test support of the common controls (our own extension): a dialog that
// holds every standard and common control, each with some content, for
// pictures of the classic look and for measuring how fast it paints.
#pragma once
#include <windows.h>

namespace platform::testing {

// A visible, modeless dialog owned by `owner` (none when null), in the
// dialog font, holding: push buttons, a check box, a group box with radio
// buttons, a static, an edit, a list box with a selection, a drop-down
// list combo box, a scroll bar; a list view in report view with two
// columns and three rows, a tree view with an expanded item, a tab control
// with two tabs, a progress bar, a trackbar, an up-down control with its
// buddy edit, a header, a toolbar with three buttons, a status bar and a
// tool tip control.  The controls have the ids 100, 101, ... in that
// order.  The caller destroys it; null when it could not be made.
PLATFORM_API HWND CreateControlGallery(HWND owner = nullptr);

}  // namespace platform::testing
