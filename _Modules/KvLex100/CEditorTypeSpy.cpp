#include "CEditorTypeSpy.h"

#include <richedit.h>

#include "LinkSpellchecker.h"
#include "SpellChecker.h"

namespace {

const int kMaxRuns = 6;

bool LetterAt(const CString& text, int i) {
    return i >= 0 && i < text.GetLength() &&
           CLinkSpellcheckerToEditor::IsAlphaEx(static_cast<unsigned char>(text[i]));
}

}  // namespace

CEditorTypeSpy::CEditorTypeSpy(CLinkSpellcheckerToEditor& link) : m_link(link), m_nLastCaretPos(-1) {}

CEditorTypeSpy::~CEditorTypeSpy() = default;

void CEditorTypeSpy::_OnEnChangeEditor() { SpellCheckCurPos(false, -1); }

void CEditorTypeSpy::_OnEnSelchangeEditor(NMHDR* pNotifyStruct, LRESULT* pResult) {
    const auto* pSel = reinterpret_cast<const SELCHANGE*>(pNotifyStruct);
    if (pSel != nullptr && pSel->seltyp == SEL_EMPTY) {
        m_link.DisableNotify(ENM_SELCHANGE);
        SpellCheckCurPos(false, m_nLastCaretPos);
        m_link.EnableNotify(ENM_SELCHANGE);
        m_nLastCaretPos = pSel->chrg.cpMin;
    }
    if (pResult != nullptr)
        *pResult = 0;
}

void CEditorTypeSpy::SpellCheckCurPos(bool bAlwaysMark, int nPos) {
    CString text;
    m_link.GetText(text);
    CHARRANGE sel = {};
    m_link.GetSel(sel);
    if (!(sel.cpMin == sel.cpMax || nPos >= 0) || text.IsEmpty())
        return;
    const int caret = sel.cpMin;
    const int length = text.GetLength();

    int origin = nPos >= 0 ? nPos : caret;
    if (origin < 0)
        origin = 0;
    if (origin > length + 1)
        origin = length;

    // Back to the start of the word before the one at the origin.
    int i = origin - 1 > 0 ? origin - 1 : 0;
    if (LetterAt(text, i))
        while (i >= 0 && LetterAt(text, i))
            --i;
    while (i >= 0 && !LetterAt(text, i))
        --i;
    while (i >= 0 && LetterAt(text, i))
        --i;
    while (i >= 0 && !LetterAt(text, i))
        --i;
    const int start = i + 1;

    int runStart = start;
    for (int runs = 0; runs < kMaxRuns && runStart < length; ++runs) {
        const bool letters = LetterAt(text, runStart);
        int runEnd = runStart;
        while (runEnd < length && LetterAt(text, runEnd) == letters)
            ++runEnd;
        if (!letters || CSpellChecker::Get().CheckWord(text.Mid(runStart, runEnd - runStart)) == 0) {
            m_link.MarkText(runStart, runEnd, false);
        } else if (!bAlwaysMark && caret >= runStart && caret <= runEnd) {
            // The word being typed keeps its mark, or stays without one.
            for (int k = runStart; k < runEnd; ++k) {
                if (m_link.IsMarked(k, k + 1)) {
                    m_link.MarkText(runStart, runEnd, true);
                    break;
                }
            }
        } else {
            m_link.MarkText(runStart, runEnd, true);
        }
        runStart = runEnd;
    }
}
