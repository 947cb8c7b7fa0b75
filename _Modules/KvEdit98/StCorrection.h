// CStCorrection: the small "Spell Check" dialog of the interactive spell
// check.  It shows one misspelled word with the spell checker's
// suggestions and lets the user ignore the word, add it to the user
// dictionary, change it to the text of the change-to field, or cancel the
// check.  It is placed near the window the check runs for, above it when
// there is room, else below it.
#pragma once
#include <Dialog2.h>
#include <uisupport/Edit2.h>

#include <afxcoll.h>

class AFX_EXT_CLASS CStCorrection : public CDialog2 {
public:
    // What the user chose.
    enum RESULT {
        RESULT_IGNORE = 0,  // skip the word from now on
        RESULT_ADD = 1,     // add the word to the user dictionary
        RESULT_CHANGE = 2,  // replace the word with strReplacement
        RESULT_CANCEL = 3,  // stop the check
    };

    // The request the check fills and the dialog answers.
    struct CORRECTION {
        CString strWord;              // the misspelled word as it stands in the text
        CStringArray arrSuggestions;  // the spell checker's suggestions, in its order
        CRect rcAnchor;               // screen rectangle to be placed near; empty for none
        CString strReplacement;       // the change-to field's text when the result is change
        int nResult = RESULT_CANCEL;
    };

    // The request is not owned and must outlive the dialog.
    CStCorrection(CORRECTION& request, CWnd* pParent);
    ~CStCorrection() override;

    // The gap between the dialog's bottom and the anchor's top.
    static constexpr int kAnchorGap = 10;

    // Where a dialog of the given window rectangle goes near the anchor,
    // kept inside the work area: centred over the anchor with its bottom
    // kAnchorGap above the anchor's top, below the anchor when that would
    // pass the work area's top.
    static CRect PlaceNearAnchor(const CRect& dialog, const CRect& anchor, const CRect& workArea);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter: the change when the change-to field holds a text.
    void OnOK() override;
    // Escape and the Cancel button.
    void OnCancel() override;

    // Moves the dialog near the request's anchor, when it has one.
    void PlaceDialog();
    // Ends the dialog with a result.
    void Finish(int result, int endCode);

    afx_msg void OnIgnore();
    afx_msg void OnAdd();
    afx_msg void OnChange();
    afx_msg void OnCancelButton();
    afx_msg void OnSuggestionSelChange();
    afx_msg void OnSuggestionDblClk();
    DECLARE_MESSAGE_MAP()

    CORRECTION* m_pRequest;
    CEdit2 m_editChangeTo;
    CListBox m_listSuggestions;
    CButton2 m_btnIgnore;
    CButton2 m_btnAdd;
    CButton2 m_btnChange;
};
