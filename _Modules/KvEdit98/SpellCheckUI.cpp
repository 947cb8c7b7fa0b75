#include "SpellCheckUI.h"

#include <SpellChecker.h>
#include <Thesaurus.h>
#include <platform/kits/spell.h>

namespace {

bool IsMisspelled(const char* word) {
    return (CSpellChecker::Get().CheckWord(word) & SSCE_MISSPELLED_WORD_RSLT) != 0;
}

}  // namespace

int CSpellCheckUI::HasSpellingError(const char* text) {
    CWordIterator words(text, 0);
    CString word;
    while (words.GetNextWord(&word, nullptr))
        if (IsMisspelled(word))
            return TRUE;
    return FALSE;
}

void CSpellCheckUI::ClearHistory() { CSpellChecker::Get().ClearHistory(); }
