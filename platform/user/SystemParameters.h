// The process's system parameters (internal to the window layer): what
// SystemParametersInfo reports and changes, and what GetSystemMetrics and
// GetDoubleClickTime read of it.  Nothing is persisted.
#pragma once
#include <windows.h>

#include <mutex>

namespace platform::user {

struct SystemParameterValues {
    UINT doubleClickTime = 500;
    int doubleClickWidth = 4;
    int doubleClickHeight = 4;
    int dragWidth = 4;
    int dragHeight = 4;
    UINT wheelScrollLines = 3;
    UINT wheelScrollChars = 3;
    BOOL dragFullWindows = TRUE;
    UINT keyboardDelay = 1;   // 0..3, 250 ms steps above 250 ms
    UINT keyboardSpeed = 31;  // 0..31, about 2.5 to 30 repeats a second
    UINT menuShowDelay = 400;
    BOOL menuDropRightAligned = FALSE;
    BOOL screenReader = FALSE;
    BOOL showSounds = FALSE;
    BOOL gradientCaptions = TRUE;
    BOOL keyboardCues = TRUE;  // underlines of mnemonics always shown
    BOOL keyboardPref = FALSE;
    UINT mouseHoverTime = 400;
    UINT mouseHoverWidth = 4;
    UINT mouseHoverHeight = 4;
    UINT caretWidth = 1;
    UINT focusBorderWidth = 1;
    UINT focusBorderHeight = 1;
    BOOL beep = TRUE;
    // The classic look: no animation, no fading, no shadows, no flat menus.
    BOOL comboBoxAnimation = FALSE;
    BOOL listBoxSmoothScrolling = FALSE;
    BOOL menuAnimation = FALSE;
    BOOL menuFade = FALSE;
    BOOL selectionFade = FALSE;
    BOOL toolTipAnimation = FALSE;
    BOOL toolTipFade = FALSE;
    BOOL cursorShadow = FALSE;
    BOOL dropShadow = FALSE;
    BOOL flatMenu = FALSE;
    BOOL hotTracking = FALSE;
    BOOL uiEffects = FALSE;
};

// A copy of the current values (taken under their lock).
SystemParameterValues CurrentSystemParameters();
// Changes the values under their lock.
template <typename F>
void ChangeSystemParameters(F&& change);

// SetDoubleClickTime's rules (DoubleClickTime.cpp).
void StoreDoubleClickTime(UINT interval);

// The lock and the values themselves (SystemParameters.cpp).
std::mutex& SystemParametersLock();
SystemParameterValues& SystemParametersStore();

template <typename F>
void ChangeSystemParameters(F&& change) {
    std::lock_guard<std::mutex> lock(SystemParametersLock());
    change(SystemParametersStore());
}

}  // namespace platform::user
