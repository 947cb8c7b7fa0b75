// CThesaurusDlg: the "Thesaurus" dialog.  The user types or picks a word,
// the tree shows its meanings with their synonyms and its antonyms, and a
// word taken from the tree into the search field is confirmed with OK; the
// caller reads it back with GetTerm.  Opened without a term it is a word
// browser with a Close button only.  The words looked up are remembered for
// the run and offered in the search field's list, the newest on top.
#pragma once
#include <Dialog2.h>
#include <afxcmn.h>
#include <afxcoll.h>

#include <vector>

class CThesaurus;

class AFX_EXT_CLASS CThesaurusDlg : public CDialog2 {
    DECLARE_DYNAMIC(CThesaurusDlg)
public:
    // The thesaurus is not owned.
    CThesaurusDlg(CThesaurus* pThesaurus, CWnd* pParent);
    ~CThesaurusDlg() override;

    // The word to start from, kept in lower case.
    void SetTerm(const char* term);
    CString GetTerm() const { return m_strTerm; }

    BOOL OnInitDialog() override;

    // The words looked up in this run, each once, in the order they were
    // first looked up (in lower case).
    static std::vector<CString> m_History;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Takes the search field's text as the term; an empty field keeps the
    // dialog open.
    void OnOK() override;

    // Shows the meanings, synonyms and antonyms of the word.
    void InitTree(const CString& word);
    // Remembers a word not looked up before; TRUE when it was new.
    static BOOL AddToHistory(const CString& word);
    HTREEITEM InsertHeading(const CString& text, HTREEITEM hParent);
    // A heading under hParent with the terms of the category as words to
    // take, expanded.
    void InsertCategory(const CString& category, HTREEITEM hParent);
    // A root heading over the categories, "No results were found." when
    // there is none; expanded.
    HTREEITEM InsertRoot(const CString& title, const CStringList& categories);

    afx_msg void OnBnClickedLookup();
    afx_msg void OnCbnSelendokCbxTerm();
    afx_msg void OnNotifySelChangedTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNMDblclkTree(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CString m_strTerm;
    CComboBox m_cbxTerm;
    CTreeCtrl m_tree;
    CButton2 m_btnLookup;
    CThesaurus* m_pThesaurus;
};
