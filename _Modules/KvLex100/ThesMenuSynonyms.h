// CThesMenuSynonyms: a popup menu listing the synonyms of a word as
// commands, followed by the command that opens the Thesaurus dialog.  The
// owner updates it each time it is about to be shown and asks it which
// synonym a command stands for.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

class CThesaurus;

class AFX_EXT_CLASS CThesMenuSynonyms : public CMenu {
    DECLARE_DYNAMIC(CThesMenuSynonyms)
public:
    CThesMenuSynonyms();
    ~CThesMenuSynonyms() override;

    // A new popup menu holding only "&Thesaurus..." under the given id.  1.
    int Create(int nThesaurusID);
    // The synonyms of the word, at most nMax, under the ids from nFirstID
    // on ("No suggestions", greyed, when there is none), a separator and
    // "&Thesaurus...".  1.
    int UpdateSuggestions(CThesaurus* pThesaurus, const char* word, int nThesaurusID, int nFirstID, int nMax);
    // The synonym of a command of the last update; empty when none.
    CString GetSuggestion(int nID) const;

protected:
    void AddSuggestions(CThesaurus* pThesaurus, const char* word, int nFirstID, int nMax);
    // 0 "No suggestions", 1 "&Thesaurus...".
    CString GetLabel(int nIndex) const;

    CMap<int, int, CString, LPCSTR> m_mapSuggestions;
};
