// The hook chains as the input code calls them: the chains of the thread
// that owns the window input goes to.  Internal to the window layer.
#pragma once
#include <windows.h>

namespace platform::user {

// Whether the thread has a live hook of `idHook`.
bool HooksInstalledFor(DWORD threadId, int idHook);
// Runs the thread's chain of `idHook` (0 without hooks).
LRESULT CallHookChainOf(DWORD threadId, int idHook, int nCode, WPARAM wParam, LPARAM lParam);

// The queue hands each message it returns to the WH_GETMESSAGE chain; the
// keyboard state of the thread follows the input messages read (KeyState.cpp).
void NoteRetrievedMessage(int idHook, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user
