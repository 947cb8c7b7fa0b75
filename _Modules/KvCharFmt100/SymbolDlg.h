// CSymbolDlg: picks one character of a symbol font.  A face list, a grid of
// the characters 32 to 255 drawn in the chosen face, and a field that shows
// the chosen character.  The caller sets a starting symbol, runs the dialog
// and reads the symbol back: the chosen one after OK, the starting one
// otherwise.
#pragma once
#include <Dialog2.h>

#include "FontNameCombo.h"
#include "SymbolListBox.h"

class AFX_EXT_CLASS CSymbolDlg : public CDialog2 {
public:
    struct SYMBOL {
        CString strFaceName;
        char cChar;
        BYTE nCharSet;
    };

    // `pDC` is the device context whose fonts the face list offers (not
    // owned); `lpszTitle` is painted in the title bar.
    CSymbolDlg(CDC* pDC, LPCSTR lpszTitle, CWnd* pParent);
    ~CSymbolDlg() override;

    void Set(const SYMBOL& symbol);
    void Get(SYMBOL* pSymbol) const;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // Draws the grid and the field in the face the list shows.
    void ApplyFace();
    // The field shows the grid's selected character.
    void ShowCharacter();

    afx_msg void OnFaceCommit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGridSelChange();
    afx_msg void OnGridDblClk();
    DECLARE_MESSAGE_MAP()

    CSymbolListBox m_grid;
    CEdit m_char;
    CString m_strTitleText;
    CFontNameCombo m_face;
    SYMBOL m_symbol;
    CDC* m_pDC;
};
