#include "SpellCheckUI.h"

#include "CharFormatEx98.h"
#include "RichQlt.h"
#include "StCorrection.h"

#include <SpellChecker.h>
#include <Thesaurus.h>
#include <afxcoll.h>
#include <platform/kits/spell.h>

namespace {

// The spell checker's search depth and the number of suggestions offered.
constexpr WORD kSuggestDepth = 100;
constexpr WORD kSuggestCount = 10;

bool IsMisspelled(const char* word) {
    return (CSpellChecker::Get().CheckWord(word) & SSCE_MISSPELLED_WORD_RSLT) != 0;
}

void FillRequest(const CString& word, CWnd* pAnchor, CStCorrection::CORRECTION& request) {
    request.strWord = word;
    CStringList suggestions;
    CSpellChecker::Get().Suggest(word, suggestions, kSuggestDepth, kSuggestCount);
    for (POSITION pos = suggestions.GetHeadPosition(); pos != nullptr;)
        request.arrSuggestions.Add(suggestions.GetNext(pos));
    if (pAnchor != nullptr && ::IsWindow(pAnchor->GetSafeHwnd()))
        pAnchor->GetWindowRect(&request.rcAnchor);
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

int CSpellCheckUI::SpellCheckQuilletCntl(CWnd* pAnchor, CRichQlt* pEditor) {
    if (pEditor == nullptr || !::IsWindow(pEditor->GetSafeHwnd()))
        return FALSE;
    CWaitCursor wait;
    // The iterator reads the text in place: it lives as long as the walk.
    CString text = pEditor->GetText();
    CWordIterator words(text, 0);
    BOOL cancelled = FALSE;
    CString word;
    int start = 0;
    while (!cancelled && words.GetNextWord(&word, &start)) {
        if (!IsMisspelled(word))
            continue;
        SelectWord(pEditor, start, word.GetLength());

        CStCorrection::CORRECTION request;
        FillRequest(word, pAnchor, request);
        CStCorrection dialog(request, pAnchor);
        // A dialog that cannot be shown leaves the result at cancel.
        dialog.DoModal();

        switch (request.nResult) {
        case CStCorrection::RESULT_IGNORE:
            CSpellChecker::Get().AddWordToTmpLex(word);
            break;
        case CStCorrection::RESULT_ADD:
            CSpellChecker::Get().AddWordToUserDict(word);
            break;
        case CStCorrection::RESULT_CHANGE: {
            ReplaceWord(pEditor, start, word.GetLength(), request.strReplacement);
            const int before = text.GetLength();
            text = pEditor->GetText();
            // Just after the replacement as the text now holds it, so that
            // it is never checked again and nothing after it is skipped,
            // whatever the control made of the new text.
            const int end = start + word.GetLength() + (text.GetLength() - before);
            words.Init(text, end > start ? end : start);
            break;
        }
        default:
            cancelled = TRUE;
            break;
        }
    }
    pEditor->SetCurChar(0);
    pEditor->SetSelToChar(0);
    return !cancelled;
}

void CSpellCheckUI::SelectWord(CRichQlt* pEditor, long start, long length) {
    pEditor->SetSelect(0);
    pEditor->SetSelStart(start);
    pEditor->SetSelLength(length);
}

void CSpellCheckUI::ReplaceWord(CRichQlt* pEditor, long start, long length, const char* text) {
    SelectWord(pEditor, start, length);
    CCharFormatEx98 format;
    format.SetAllMasksOn();
    format.GetCharFormatEx(pEditor);
    const long before = pEditor->TextLength();
    pEditor->SetSelText(text);
    // The new text as long as the control made it.
    SelectWord(pEditor, start, length + (pEditor->TextLength() - before));
    format.SetCharFormatEx(pEditor);
}
