// A window hook that realizes the module's shared palette when the system
// asks the window to, and repaints the window with all its descendants.
#pragma once
#include <uisupport/HookWnd.h>

class CPaletteHook : public CHookWnd {
public:
    // Each new palette hook gives the module a fresh, owned halftone
    // palette; the previous one is deleted.
    CPaletteHook();
    ~CPaletteHook() override = default;

    CString GetHookName() const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // WM_PALETTECHANGED from another window: realize as a background
    // palette and repaint.  Returns 0.
    virtual LRESULT OnPaletteChanged(HWND changer);
    // WM_QUERYNEWPALETTE: realize as the foreground palette and repaint.
    // Returns TRUE.
    virtual BOOL OnQueryNewPalette();

    // Selects the shared palette into a device context as a background
    // palette and realizes it for one drawing scope.
    class CSelectPalette : public CObject {
    public:
        explicit CSelectPalette(CDC* dc);
        ~CSelectPalette() override;
        CSelectPalette(const CSelectPalette&) = delete;
        CSelectPalette& operator=(const CSelectPalette&) = delete;

    private:
        CDC* m_pDC;
        CPalette* m_pOldPalette;
    };
};
