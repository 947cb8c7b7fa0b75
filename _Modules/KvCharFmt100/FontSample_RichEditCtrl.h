// CFontSample_RichEditCtrl: the font page's own preview.  It holds a
// read-only rich-edit control over its whole client area, on white inside
// a border, and passes the preview text, the selection and the character
// records on to it; the control draws the text.
#pragma once
#include <afxcmn.h>

#include "FontSample_Base.h"

class AFX_EXT_CLASS CFontSample_RichEditCtrl : public CFontSample_Base {
    DECLARE_DYNAMIC(CFontSample_RichEditCtrl)
public:
    CFontSample_RichEditCtrl();
    ~CFontSample_RichEditCtrl() override;

    void SetWindowTextA(const char* lpszText) override;
    void SetSel(LONG nStart, LONG nEnd) override;
    // Takes cbSize bytes of the record, at most 84, and applies them to the
    // selection of the rich-edit control, which reads the version the size
    // names (a record shorter than 60 bytes applies nothing: FALSE).
    BOOL SetSelectionCharFormat(const CHARFORMAT2A& cf) override;

protected:
    // Makes the rich-edit child (id 1) over the client area, unless it
    // exists already.
    void CreateRichEdit();

    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CRichEditCtrl m_richEdit;
};
