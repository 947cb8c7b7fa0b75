// CRichQltContainer: the child window a dialog or view places to get a
// rich-text editor.  It owns one editor object (whose control is its child
// with id 1), lays out an optional ruler above it, keeps the ruler in step
// with the paragraph under the caret, applies the ruler's indent, tab and
// scroll requests to the control, and turns the control's events into the
// messages a dialog expects from an edit control: WM_COMMAND with 0x100
// (focus gained) or 0x200 (focus lost) and WM_NOTIFY for the message
// filter.
#pragma once
#include <afxwin.h>
#include <oleauto.h>

#include "RichQlt.h"

class CRulerControl;

// The control's message-filter record (code 0x700): a key or mouse message
// offered to the host before the control handles it.  The container hands
// its parent the standard MSGFILTER instead, whose notification header a
// parent's ON_NOTIFY entries read.
struct RICHQLT_MSGFILTER {
    HWND hwndFrom;
    INT32 idFrom;
    INT32 code;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class AFX_EXT_CLASS CRichQltContainer : public CWnd {
    DECLARE_DYNAMIC(CRichQltContainer)

public:
    // The codes of NotifyParent.
    enum NOTIFY_CODE : UINT {
        NOTIFY_CHANGE = 0x0300,
    };
    // The rich-edit message-filter code.
    static constexpr INT32 kMsgFilterCode = 0x700;
    // The id of the editor's control in the container.
    static constexpr UINT kControlId = 1;
    // The command that opens the ruler's Tabs dialog.
    static constexpr UINT kTabsDialogCommand = 942;

    CRichQltContainer();
    ~CRichQltContainer() override;

    // Makes the container window and the editor's control filling it; FALSE
    // when either cannot be made.
    BOOL Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    CRichQlt* GetRichQlt() { return &m_qlt; }
    CRulerControl* GetRuler() { return m_pRuler; }
    // Shows the ruler above the control (in centimetres or inches), or
    // removes it.
    void ShowRuler(BOOL bShow, BOOL bCentimeters);
    // Gives a visible ruler the paragraph under the caret and repaints it.
    void UpdateRuler();
    // Returns the previous value; the container itself does not use it.
    BOOL EnableRealTimeSpellCheck(BOOL bEnable);

    // The alignment of a tab stop to add (message 0x503's wParam) as the
    // control's: 1 centre, 2 right, anything else left.
    static short TabAlignmentFromMessage(WPARAM wParam);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The accessible role of the container: 7.
    virtual HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole);

protected:
    void CreateRulerTabDialog();
    // Fills the ruler's copy from the paragraph under the caret.
    void CopyDataFromQuillet();
    void NotifyParent(NOTIFY_CODE code);
    void RepaintRuler();

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnRulerFirstIndent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRulerLeftIndent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRulerRightIndent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRulerAddTab(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRulerDeleteTab(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRulerTabAlignment(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRulerScroll(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTabsDialog();
    afx_msg void OnUpdateTabsDialog(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    void OnQLTChange(LONG* pMask, LONG* pParam1, LONG* pParam2);
    void OnQLTHScrollClick(LONG* pPosition);
    BOOL OnNotifyEvent(short nId, LONGLONG lRecord, LONG* pResult);
    void OnFireFocusChanged(BOOL bGained, BOOL bLastWasQuillet, LONGLONG lWindow, LONG lId);
    DECLARE_EVENTSINK_MAP()

    BOOL m_bRealTimeSpellCheck;
    CRichQlt m_qlt;
    CRulerControl* m_pRuler;
};
