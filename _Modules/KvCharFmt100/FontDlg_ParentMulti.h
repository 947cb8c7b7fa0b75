// CFontDlg_ParentMulti: the Fonts dialog.  It edits the character formats
// of several named items at once: the user selects one or more items in
// the list and sets on the font page what they should share; attributes
// left mixed keep each item's own value.  The caller reads the items back
// after OK.
#pragma once
#include <Button2.h>
#include <Dialog2.h>

#include <afxtempl.h>
#include <memory>

#include "FontDlg_Child.h"
#include "KvCharFormat2.h"

class AFX_EXT_CLASS CFontDlg_ParentMulti : public CDialog2 {
    DECLARE_DYNAMIC(CFontDlg_ParentMulti)
public:
    enum FLAGS {
        FLAG_NONE = 0,
        FLAG_HIDE_COLOR = 1,  // the page shows no colour controls
    };

    // One item of the list.
    struct RECORD {
        CString name;         // shown in the list
        CString description;  // kept with the item, not shown
        CString sampleText;   // what a raised or lowered format previews
        BOOL selected;        // selected when the page was last shown
        CKvCharFormat2 format;
        LONG lParam;          // the caller's value
    };

    // pDC is the context fonts are enumerated on (not owned).
    CFontDlg_ParentMulti(CDC* pDC, FLAGS flags, CWnd* pParent);
    ~CFontDlg_ParentMulti() override;

    void AddItem(const char* name, const char* description, const char* sampleText, const CKvCharFormat2& format,
                 LONG lParam);
    void RemoveAll();
    int GetItemCount() const { return (int)m_records.GetSize(); }
    // The index must lie in 0 .. GetItemCount() - 1; outside it these raise
    // the invalid-argument exception.
    const CKvCharFormat2& GetItemFont(int index) const;
    LONG GetItemLPARAM(int index) const;
    // Before DoModal: the page's preview control (not owned).
    void SetFontSampleControl(CFontSample_Base* pSample);

    BOOL OnInitDialog() override;
    void OnVideoClicked(const char* videoContext) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    const RECORD* GetRecord(int index) const;
    // Saves the page into the items selected before, then shows the
    // items selected now.
    void SelectionChanged();
    void SavePage();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnItemsSelChange();
    afx_msg void OnSelectAll();
    DECLARE_MESSAGE_MAP()

    CListBox m_items;
    CButton2 m_selectAll;
    CStatic m_placeholder;
    std::unique_ptr<CFontDlg_Child> m_pPage;
    CArray<RECORD*, RECORD*> m_records;
    int m_nFlags;
    CDC* m_pDC;
};
