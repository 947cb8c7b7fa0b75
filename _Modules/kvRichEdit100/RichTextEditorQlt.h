// CRichTextEditor_QLT: the rich-text editor over the editor library.  Its
// window holds an editor container (child id 100), whose editor object
// drives one rich-text control, and a command target of its own on that
// editor object that executes the editing commands routed to the editor.
#pragma once
#include <afxwin.h>

#include "RichTextEditor.h"

class CRichQlt;
class CRichQltCmdTarget;
class CRichQltContainer;

class AFX_EXT_CLASS CRichTextEditor_QLT : public IRichTextEditor {
    DECLARE_DYNAMIC(CRichTextEditor_QLT)
public:
    // The container's child id inside the editor's window.
    static constexpr UINT kContainerId = 100;

    // No window yet: the owner creates it with CreateEx, and creation makes
    // the container and the control and runs ClearAll.
    explicit CRichTextEditor_QLT(FLAGS flags, CEventTarget* pEventTarget = nullptr);
    ~CRichTextEditor_QLT() override;

    using IRichTextEditor::CreateEx;
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr) override;

    CWnd* Editor_GetCmdTargetWnd() override;
    LONG GetTextLength() override;
    void SetCharFormat(const CKvCharFormat2& cf, const CCharRange& range) override;
    void GetCharFormat(CKvCharFormat2* pCF, const CCharRange& range) override;
    void GetParaFormat(CKvParaFormat2* pPF, const CCharRange& range) override;
    // Leaves the range selected.
    void SetParaFormat(const CKvParaFormat2& pf, const CCharRange& range) override;
    void EnableWindow(BOOL bEnable) override;
    void SetReadOnly(BOOL bReadOnly) override;
    void ClearAll() override;
    void SetMaxFontSize(int nPoints) override;
    void SetDocWidth(int nTwips) override;
    void SetFormatDC(CDC* pDC) override;
    // Single-line editors have no ruler and ignore it.
    void SetMetric(BOOL bCentimetres) override;
    void SetUndo(BOOL bUndo) override;
    void SetSel(const CCharRange& range) override;
    void GetSel(CCharRange* pRange) override;
    BOOL EnableRealTimeSpellCheck(BOOL bEnable) override;
    // Replaces the range, collapses the selection at its start and sets
    // the modified flag.
    void SetText(FORMAT format, const char* text, const CCharRange& range) override;
    CString GetText(FORMAT format, const CCharRange& range) override;
    CRichQlt* GetRichQlt() override;

    CRichQltContainer* GetRichQltContainer();

    // A formatting toolbar's command is translated to the editor's own and
    // offered to the command target; then the command as it came is offered
    // to the container, the command target and the class library's routing.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The editor's colour command (900 to 915) of the nearest of the 16
    // text colours; 0 when there is none.
    static int COLORREF2KvEdit98ColorID(COLORREF color);
    // The editor command of a formatting toolbar's command id; 0 when it
    // has none.
    static UINT TranslateToolBarCommand(UINT nID);
    // Enables the command.
    afx_msg void OnUpdateCmdUIColor(CCmdUI* pCmdUI);

protected:
    // FALSE before the control's window exists; every operation on the
    // control then leaves things as they are.
    BOOL HasControl();

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnEditNotifySetFocus();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnNotifyMessageFilter(NMHDR* pNMHDR, LRESULT* pResult);
    // A key or mouse message the control is about to handle.
    void OnMessageFilter(UINT message);
    DECLARE_MESSAGE_MAP()

    CRichQltContainer* m_pContainer;
    CRichQltCmdTarget* m_pCmdTarget;
};
