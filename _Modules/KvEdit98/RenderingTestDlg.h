// CRenderingTestDlg, the "Renderer View": a copy of an editor shown with
// its ruler, the layout properties of the copy's current paragraph in a
// read-only text box, and "Save layout dump..." to write the properties of
// every paragraph to a text file.
#pragma once
#include <afxwin.h>

#include "OwnerDrawResizeDlg2.h"

#include <Button2.h>

class CRichQlt;
class CRichQltCmdTarget;
class CRichQltContainer;

class AFX_EXT_CLASS CRenderingTestDlg : public COwnerDrawResizeDlg2 {
public:
    // The source editor stays the caller's; the probe point labels the
    // properties shown.
    CRenderingTestDlg(CRichQlt* source, CPoint probe, CWnd* parent = nullptr);
    ~CRenderingTestDlg() override;

    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    // The text shown for the copy's current paragraph: empty when the copy
    // has no text.
    CString GetCurrentParProperties();
    // Writes the properties of every paragraph of the copy, each followed
    // by two line feeds; FALSE when the file cannot be made.
    BOOL WriteLayoutDump(const char* path);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void UpdateText();

    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnSaveLayoutDump();
    DECLARE_MESSAGE_MAP()

    CEdit m_editText;
    CStatic m_placeholder;
    CButton2 m_btnSaveDump;
    CRichQltContainer* m_pContainer;
    CRichQltCmdTarget* m_pCmdTarget;
    CPoint m_probe;
    CRichQlt* m_pSource;
};
