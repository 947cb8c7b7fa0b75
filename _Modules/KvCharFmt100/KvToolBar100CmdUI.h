// CKvToolBar100CmdUI: the command-update object of one button of the
// formatting toolbar.  A command target's update handler enables, checks
// or marks the button indeterminate through it.
#pragma once
#include <afxcmn.h>
#include <afxwin.h>

class CKvToolBar100;

class AFX_EXT_CLASS CKvToolBar100CmdUI : public CCmdUI, public CObject {
public:
    explicit CKvToolBar100CmdUI(CKvToolBar100* pToolBar);

    // Changes the button only when its enabled state differs.
    void Enable(BOOL bOn = TRUE) override;
    // 0 unchecked, 1 checked, 2 indeterminate; the states exclude each
    // other.  Other values are ignored.
    void SetCheck(int nCheck = 1) override;
    virtual BOOL IsEnabled() const;
    // 2 indeterminate, 1 checked, 0 neither.
    virtual int GetCheck() const;

protected:
    CKvToolBar100* m_pToolBar;
};
