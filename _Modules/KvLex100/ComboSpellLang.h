// CComboSpellLang: the drop-down list of spelling languages.  It lists an
// "Automatic (...)" entry naming the language that fits the user's locale,
// then every available language in table order, shows the current choice
// and hands the chosen language to the spell checker.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

class CSpellChecker;

class AFX_EXT_CLASS CComboSpellLang : public CComboBox {
public:
    CComboSpellLang();
    ~CComboSpellLang() override;

    // Lists the spell checker's available languages and selects the current
    // one.  1; 0 when no language is available, the list then left empty
    // with nothing selected.
    int Fill(CSpellChecker& checker);
    // Switches the spell checker to the selected language (the empty code
    // for Automatic) and answers what SetLanguage answered; 0 when nothing
    // is selected.
    int Apply(CSpellChecker& checker);

protected:
    // The code of a list item; empty for Automatic and for no item.
    CString GetItemCode(int nIndex) const;

    // The codes the items stand for, by the index each item holds as its
    // item data; index 0 holds the empty code of the Automatic entry.
    CStringArray m_arrCodes;
};
