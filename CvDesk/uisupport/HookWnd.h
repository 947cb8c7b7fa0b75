// Window hooks: a hook object intercepts the messages of an existing window
// by replacing its window procedure, and several independent hooks share
// one window through a chain kept in the window property
// "VARMEL_020924_HookWnd_P" (the newest hook is the head; each hook leads
// to the next older one).  The window procedure is replaced by the first
// hook of a window and given back when its last hook goes.
#pragma once
#include <afxwin.h>

class CCanvasHook;

class CHookWnd {
public:
    CHookWnd();
    // Unhooks when still hooked.
    virtual ~CHookWnd();
    CHookWnd(const CHookWnd&) = delete;
    CHookWnd& operator=(const CHookWnd&) = delete;

    // Links this hook in as the newest of the window's chain.  A hook must
    // be unhooked before it is hooked again.
    virtual void HookWindow(CWnd* pWnd);
    // Takes this hook out of its window's chain and forgets the window.
    virtual void UnhookWindow();
    // The name by which chains are searched.
    virtual CString GetHookName() const;
    // Passes the message on: to the next older hook, or to the procedure
    // the window had before its first hook.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The base WindowProc with the message now being dispatched.
    LRESULT Default();

    BOOL IsHooked() const { return m_pWnd != nullptr; }
    CWnd* GetHookedWindow() const { return m_pWnd; }

protected:
    CWnd* m_pWnd;
    WNDPROC m_oldProc;
    CHookWnd* m_pNext;

private:
    void RemoveHookFromChain();
    void Detach();

    // The handle hooked, kept apart from the window object so that the
    // chain can be left even after the object let go of its handle.
    HWND m_hWndHooked = nullptr;
    friend LRESULT CALLBACK HookWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    friend CCanvasHook* FindCanvasHook(HWND hwnd);
};

// The window procedure of every hooked window.
LRESULT CALLBACK HookWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The head of the window's chain, or null.
CHookWnd* GetWindowHook(HWND hwnd);

// The first hook of the window's chain named "CCanvasHook", or null.
CCanvasHook* FindCanvasHook(HWND hwnd);
CCanvasHook* FindCanvasHook(CWnd* pWnd);

// Invalidates through the window's canvas hook when it has one, so that
// the canvas root repaints the area; else the plain InvalidateRect.
void InvalidateWindowRect(CWnd* pWnd, const RECT* rect, BOOL erase);
// InvalidateWindowRect of the whole window; TRUE, for walks over windows.
BOOL InvalidateWindowCallback(CWnd* pWnd, BOOL erase);
