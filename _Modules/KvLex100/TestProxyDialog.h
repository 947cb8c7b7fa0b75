// CTestProxyDialog: the library's test dialog, a rich-edit field in which
// every spelling feature of the library works together: background
// marking, checking at the caret, the suggestions context menu, the Check
// Spelling dialog and the Thesaurus dialog.
#pragma once
#include <afxcmn.h>
#include <afxwin.h>

#include "CEditorBkgndSpell.h"
#include "CEditorTypeSpy.h"
#include "IRichEditCB.h"
#include "LinkSpellcheckerToRichEdit.h"

class AFX_EXT_CLASS CTestProxyDialog : public CDialog {
    DECLARE_DYNAMIC(CTestProxyDialog)
public:
    explicit CTestProxyDialog(CWnd* pParent = nullptr);
    ~CTestProxyDialog() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnEnChangeEditor();
    afx_msg void OnEnSelchangeEditor(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnEnMsgfilterEditor(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnSuggestion(UINT nID);
    afx_msg void OnSpellchecker();
    afx_msg void OnThesaurus();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CRichEditCtrl m_edit;
    CLinkSpellcheckerToRichEdit m_link;
    CEditorTypeSpy m_typeSpy;
    CEditorBkgndSpell m_bkgndSpell;
    IRichEditCB m_callback;
};
