// Command targets: objects that receive commands through their message
// maps (windows, documents, the application), the command-UI objects that
// ask them whether a command is enabled or checked, and the wait cursor.
#pragma once
#include <afx.h>

#include <platform/mfc/afx_msgmap.h>

class CMenu;
class CWnd;

class PLATFORM_API CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Routes a command (nCode CN_COMMAND or a control notification), a
    // command-UI update (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI*) or a
    // notification (MAKELONG(code, WM_NOTIFY), pExtra the AFX_NOTIFY*)
    // through this object's message map.  The high word of nCode names the
    // message of the entries searched (0: WM_COMMAND), except for
    // CN_UPDATE_COMMAND_UI.  With pHandlerInfo, only reports the handler
    // that would run.  TRUE when a handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The hourglass while this object works: counted, so that nested
    // calls show it until the outermost one ends.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // The first entry of `lpEntry` (a whole map's entries) for message
    // nMsg with code nCode and an id range holding nID; NULL when none.
    static const AFX_MSGMAP_ENTRY* PASCAL FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                           UINT nID);
    // The entry of window message nMsg (a registered one from 0xC000) in a
    // whole map's entries; NULL when none.
    static const AFX_MSGMAP_ENTRY* PASCAL FindWindowMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg);

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Calls the thunk of an entry for a command, update or notification
    // (the routing step OnCmdMsg takes for each matching entry).
    static BOOL PASCAL DispatchCmdEntry(CCmdTarget* pTarget, const AFX_MSGMAP_ENTRY* pEntry, UINT nID, UINT nCode,
                                        void* pExtra);
    friend class CWnd;
};

// What a handler of ON_UPDATE_COMMAND_UI changes: the state of a menu item
// (m_pMenu and m_nIndex) or of another object (m_pOther: a toolbar
// button, a status bar pane, a dialog-bar control).
class PLATFORM_API CCmdUI {
public:
    CCmdUI();
    virtual ~CCmdUI() = default;

    UINT m_nID;
    UINT m_nIndex;
    CMenu* m_pMenu;
    CMenu* m_pSubMenu;
    CWnd* m_pOther;
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;
    UINT m_nIndexMax;
    CMenu* m_pParentMenu;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);   // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    // Asks the router to go on to the next target after this handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget about m_nID; with bDisableIfNoHndler, a command nobody
    // handles is disabled.  TRUE when an update handler or the disabling
    // decided the state.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// The hourglass for the lifetime of the object.
class PLATFORM_API CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows the hourglass again after something (a message box) replaced it.
    void Restore();
};

// The wait-cursor count behind CCmdTarget::BeginWaitCursor and
// CWinApp::DoWaitCursor: nCode 1 adds one (showing the hourglass), -1
// removes one (the arrow comes back at zero), 0 shows the current one again.
PLATFORM_API void AFXAPI AfxDoWaitCursor(int nCode);
