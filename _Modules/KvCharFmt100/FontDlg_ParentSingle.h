// CFontDlg_ParentSingle: the Font dialog.  It edits one character format
// on the font page, which it lays over the placeholder of its template;
// the format changes only when the user confirms with OK.
#pragma once
#include <Dialog2.h>

#include <memory>

#include "FontDlg_Child.h"
#include "KvCharFormat2.h"

class AFX_EXT_CLASS CFontDlg_ParentSingle : public CDialog2 {
    DECLARE_DYNAMIC(CFontDlg_ParentSingle)
public:
    enum FLAGS {
        FLAG_NONE = 0,
        FLAG_HIDE_COLOR = 1,  // the page shows no colour controls
    };

    // pDC is the context fonts are enumerated on (not owned).
    CFontDlg_ParentSingle(CDC* pDC, FLAGS flags, CWnd* pParent);
    ~CFontDlg_ParentSingle() override;

    // Before DoModal: the page's preview control (not owned).
    void SetFontSampleControl(CFontSample_Base* pSample);
    void Set(const CKvCharFormat2& format) { m_format = format; }
    void Get(CKvCharFormat2* pFormat) const {
        if (pFormat != nullptr)
            *pFormat = m_format;
    }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CKvCharFormat2 m_format;
    CStatic m_placeholder;
    std::unique_ptr<CFontDlg_Child> m_pPage;
    int m_nFlags;
    CDC* m_pDC;
};
