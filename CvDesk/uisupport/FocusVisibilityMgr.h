// The module's keyboard-cue state: the focus mark is shown once the
// keyboard is used and hidden at a mouse click, and mnemonic underlines are
// shown while the Alt key is down.  A change of the latter is sent to every
// descendant of the active window as the registered accelerator-visibility
// message.
#pragma once
#include <afxwin.h>

class CFocusVisibilityMgr : public CObject {
public:
    // The module's manager, made on first use on the user-interface thread
    // and destroyed at process exit.
    static CFocusVisibilityMgr& GetInstance();
    static BOOL AreFocusCuesVisible();
    static BOOL AreAcceleratorCuesVisible();
    // "Varmel_Accelerator_Visibility_041014", registered once per module.
    static UINT GetAcceleratorVisibilityMessage();

    ~CFocusVisibilityMgr() override;
    CFocusVisibilityMgr(const CFocusVisibilityMgr&) = delete;
    CFocusVisibilityMgr& operator=(const CFocusVisibilityMgr&) = delete;

private:
    CFocusVisibilityMgr();
    static LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam);

    HHOOK m_getMessageHook = nullptr;
    HHOOK m_keyboardHook = nullptr;
    BOOL m_focusCuesVisible = TRUE;
    BOOL m_acceleratorCuesVisible = TRUE;
};
