// A small modal dialog for trying out patterns of the regular-expression
// engine: it lists the groups of the match at every keystroke.  A developer
// tool of the library.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvRegExpDlg : public CDialog {
public:
    // An escape letter and the character it stands for.
    struct LOOKUP {
        char letter;
        char character;
    };
    static const LOOKUP m_lookup[12];

    CKvRegExpDlg(const char* text, CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChange();

    // "\n", "\t" and the table's other escapes become their characters;
    // other escapes ("\x", "\d" among them) are dropped.
    static CString EscapeSeqToBin(const char* text);
    // The reverse: the table's characters become escapes.
    static CString BinToEscapeSeq(const char* text);

    CListBox m_lbResults;
    CString m_strPattern;
    CString m_strText;

    DECLARE_MESSAGE_MAP()
};
