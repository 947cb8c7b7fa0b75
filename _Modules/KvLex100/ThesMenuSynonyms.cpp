#include "ThesMenuSynonyms.h"

#include "KvLex100Module.h"
#include "Thesaurus.h"
#include "resource.h"

#include <afxcoll.h>

IMPLEMENT_DYNAMIC(CThesMenuSynonyms, CMenu)

CThesMenuSynonyms::CThesMenuSynonyms() : m_mapSuggestions(10) {}

CThesMenuSynonyms::~CThesMenuSynonyms() = default;

CString CThesMenuSynonyms::GetLabel(int nIndex) const {
    CString label;
    AfxExtractSubString(label, CKvLex100Module::GetString(IDS_THES_MENU_LABELS), nIndex, '\n');
    return label;
}

int CThesMenuSynonyms::Create(int nThesaurusID) {
    if (m_hMenu != nullptr)
        DestroyMenu();
    m_mapSuggestions.RemoveAll();
    CreatePopupMenu();
    AppendMenu(MF_STRING | MF_ENABLED, (UINT_PTR)nThesaurusID, GetLabel(1));
    return 1;
}

int CThesMenuSynonyms::UpdateSuggestions(CThesaurus* pThesaurus, const char* word, int nThesaurusID, int nFirstID,
                                         int nMax) {
    if (m_hMenu == nullptr)
        CreatePopupMenu();
    // Everything this menu holds is its own: the synonyms, the separator
    // and the Thesaurus command all go.
    while (GetMenuItemCount() > 0 && GetMenuItemCount() != (UINT)-1)
        if (!RemoveMenu(0, MF_BYPOSITION))
            break;
    AddSuggestions(pThesaurus, word, nFirstID, nMax);
    AppendMenu(MF_SEPARATOR);
    AppendMenu(MF_STRING | MF_ENABLED, (UINT_PTR)nThesaurusID, GetLabel(1));
    return 1;
}

void CThesMenuSynonyms::AddSuggestions(CThesaurus* pThesaurus, const char* word, int nFirstID, int nMax) {
    m_mapSuggestions.RemoveAll();
    CString lowered = word != nullptr ? word : "";
    lowered.MakeLower();

    int added = 0;
    if (!lowered.IsEmpty() && pThesaurus != nullptr) {
        CStringList synonyms;
        pThesaurus->GetSynonims(lowered, synonyms);
        for (POSITION pos = synonyms.GetHeadPosition(); pos != nullptr && added < nMax; ++added) {
            const CString synonym = synonyms.GetNext(pos);
            AppendMenu(MF_STRING | MF_ENABLED, (UINT_PTR)(nFirstID + added), synonym);
            m_mapSuggestions.SetAt(nFirstID + added, synonym);
        }
    }
    if (added == 0)
        AppendMenu(MF_STRING | MF_GRAYED, (UINT_PTR)nFirstID, GetLabel(0));
}

CString CThesMenuSynonyms::GetSuggestion(int nID) const {
    CString synonym;
    m_mapSuggestions.Lookup(nID, synonym);
    return synonym;
}
