#include "ComboSpellLang.h"

#include "KvLex100Module.h"
#include "SpellChecker.h"
#include "resource.h"

CComboSpellLang::CComboSpellLang() = default;

CComboSpellLang::~CComboSpellLang() = default;

namespace {

// The name the language table gives a code; the code itself for a code the
// table does not hold.
CString DisplayName(const CString& code) {
    const CSpellChecker::LANGUAGE* row = CSpellChecker::FindLanguage(code);
    return row != nullptr ? CString(row->szDisplayName) : code;
}

}  // namespace

int CComboSpellLang::Fill(CSpellChecker& checker) {
    ResetContent();
    m_arrCodes.RemoveAll();

    CStringArray available;
    int nDefault = 0;
    checker.GetAvailableLanguages(&available, &nDefault);
    // Without any language there is nothing to choose, not even the
    // automatic choice: the list stays empty and spelling stays off.
    if (available.GetSize() == 0)
        return 0;
    if (nDefault < 0 || nDefault >= available.GetSize())
        nDefault = 0;
    const CString defaultCode = available[nDefault];

    m_arrCodes.Add(CString());
    m_arrCodes.Append(available);

    const CString automaticFormat = CKvLex100Module::GetString(IDS_SPELL_AUTOMATIC);
    for (int i = 0; i < m_arrCodes.GetSize(); ++i) {
        CString text;
        if (m_arrCodes[i].IsEmpty())
            text.Format(automaticFormat, (LPCSTR)DisplayName(defaultCode));
        else
            text = DisplayName(m_arrCodes[i]);
        const int item = AddString(text);
        if (item >= 0)
            SetItemData(item, (DWORD_PTR)i);
    }

    int bAutomatic = 0;
    const CString current = checker.GetLanguage(&bAutomatic);
    const CString wanted = (bAutomatic && current.CompareNoCase(defaultCode) == 0) ? CString() : current;
    for (int item = 0; item < GetCount(); ++item) {
        if (GetItemCode(item).CompareNoCase(wanted) == 0) {
            SetCurSel(item);
            break;
        }
    }
    return 1;
}

int CComboSpellLang::Apply(CSpellChecker& checker) {
    const int item = GetCurSel();
    if (item < 0)
        return 0;
    return checker.SetLanguage(GetItemCode(item));
}

CString CComboSpellLang::GetItemCode(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    const DWORD_PTR code = GetItemData(nIndex);
    return code < (DWORD_PTR)m_arrCodes.GetSize() ? m_arrCodes[(INT_PTR)code] : CString();
}
