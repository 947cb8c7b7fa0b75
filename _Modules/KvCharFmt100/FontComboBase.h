// CFontComboBase: the common behaviour of the font face, font size and zoom
// combo boxes (each with an edit field).  A value the user commits, by the
// mouse, by the Enter key or by typing and leaving the field, reaches the
// parent as one WM_NOTIFY whose code is FCN_COMMIT; the parent then reads
// the control's value.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CFontComboBase : public CComboBox {
    DECLARE_DYNAMIC(CFontComboBase)
public:
    // The notification code of a committed value.
    static constexpr UINT FCN_COMMIT = 100;

    CFontComboBase();
    ~CFontComboBase() override;

    // The width the control needs to show its values, in pixels.
    virtual int GetDesiredWidth() const = 0;
    // FALSE while the user works in the control (it or its edit field has
    // the focus, or its list is open): a host then leaves its value alone.
    BOOL CanUpdate();
    // The extent of the text in the control's font, on the screen.
    CSize GetTextSize(LPCSTR lpszText) const;
    // The width of the drop button and the margins.
    int GetButtonWidth() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Sends the commit notification of pControl to its parent: WM_NOTIFY
    // with the control's id and an NMHDR whose code is FCN_COMMIT.  The
    // library's other pickers report the same way.
    static void NotifyParentOf(CWnd* pControl);

protected:
    // Gives a control that has no font the default GUI font.  Run once
    // after creation (not for a control subclassed from a template).
    virtual void Configure();
    void NotifyParent();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnCbnEditChange();
    afx_msg void OnCbnSelChange();
    afx_msg void OnCbnKillFocus();
    afx_msg void OnCbnSetFocus();
    DECLARE_MESSAGE_MAP()

    BOOL m_bEdited;
    CString m_strFocusText;
};
