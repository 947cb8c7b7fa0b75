// CCheckSpellingDlg: the "Check Spelling" dialog.  It walks an editor's
// text from the beginning, stops at each misspelled word, shows it with the
// spell checker's suggestions below the word or above it, and lets the user
// ignore it once or for the session, add it to the user dictionary, or
// change this occurrence or every one.  The editor is reached through its
// spelling link; the editor window is only told what to select and show.
// The dialog always ends with IDCANCEL, at once when nothing is misspelled.
#pragma once
#include <Dialog2.h>
#include <uisupport/Edit2.h>

class CLinkSpellcheckerToEditor;

class AFX_EXT_CLASS CCheckSpellingDlg : public CDialog2 {
public:
    // Neither the editor window nor the link is owned; both outlive the
    // dialog.
    CCheckSpellingDlg(CWnd* pEditor, CLinkSpellcheckerToEditor& link, CWnd* pParent);
    ~CCheckSpellingDlg() override;

    // The start of the misspelled word shown; -1 when there is none.
    int GetLastErrorPos() const { return m_nStart; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The Suggest button (id 1, so that Enter presses it).
    void OnOK() override;

    void RefreshText();
    // Finds the next misspelled word after the current one and shows it;
    // false at the end of the text.
    bool GoNextError();
    // Moves on to the next misspelled word, or closes the dialog when none
    // is left.
    void NextErrorOrClose();
    // Unmarks the word and moves on.
    void PassOver();
    // Lists the suggestions for the text in the edit.
    void FillSuggestions();
    // The edited word when it differs from the misspelled one, else the
    // selected suggestion; false when there is neither.
    bool GetReplaceString(CString& replacement);
    // Replaces every occurrence of the word from the current one on.
    void ReplaceAll(const CString& word, const CString& replacement);
    // Selects the word in the editor and moves the dialog off it.
    void EnsureWordVisible(int start, int end);
    CString CurrentWord() const;

    afx_msg void OnIgnore();
    afx_msg void OnIgnoreAll();
    afx_msg void OnAdd();
    afx_msg void OnChange();
    afx_msg void OnChangeAll();
    afx_msg void OnWordModified();
    afx_msg void OnLBSelChange();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CButton2 m_btnIgnore;
    CButton2 m_btnIgnoreAll;
    CButton2 m_btnAdd;
    CButton2 m_btnChange;
    CButton2 m_btnChangeAll;
    CEdit2 m_editWord;
    CListBox m_listSuggestions;
    CString m_strWord;
    CWnd* m_pEditor;
    CLinkSpellcheckerToEditor* m_pLink;
    CString m_strText;
    int m_nStart;
    int m_nEnd;
};
