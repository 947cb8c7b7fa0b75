// CFontSample_RichQlt: the font dialog's preview drawn by an editor.  A
// small read-only editor over the preview's whole client area shows the
// sample text in the formats the dialog applies.
#pragma once
#include "FontSample_Base.h"
#include "RichQlt.h"

class AFX_EXT_CLASS CFontSample_RichQlt : public CFontSample_Base {
    DECLARE_DYNAMIC(CFontSample_RichQlt)
public:
    CFontSample_RichQlt();
    ~CFontSample_RichQlt() override;

    // Replaces the editor's plain text.
    void SetWindowTextA(const char* lpszText) override;
    // Selects as CRichQlt::SetSel does.
    void SetSel(LONG nStart, LONG nEnd) override;
    // Applies the record's defined attributes to the selection; TRUE.
    BOOL SetSelectionCharFormat(const CHARFORMAT2A& cf) override;

    CRichQlt& GetRichQlt() { return m_qlt; }

protected:
    // Makes the editor over the client area, once.
    void CreateRichQlt();

    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CRichQlt m_qlt;
};
