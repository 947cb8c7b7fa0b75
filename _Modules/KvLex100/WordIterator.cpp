// CWordIterator: walks the words of a text with the spelling engine's word
// scanner.
#include "Thesaurus.h"

#include <platform/kits/spell.h>

namespace {

const int kWordSize = 1024;

}  // namespace

CWordIterator::CWordIterator() : m_pszText(NULL), m_nPos(0), m_nOptions(0) {}

CWordIterator::CWordIterator(const char* text, int position) : m_pszText(text), m_nPos(position), m_nOptions(0) {}

void CWordIterator::Init(const char* text, int position) {
    m_pszText = text;
    m_nPos = position;
    m_nOptions = 0;
}

CWordIterator& CWordIterator::operator=(const CWordIterator& other) {
    m_pszText = other.m_pszText;
    m_nPos = other.m_nPos;
    m_nOptions = other.m_nOptions;
    return *this;
}

int CWordIterator::GetNextWord(CString* pWord, int* pStart) {
    if (!m_pszText || !*m_pszText)
        return FALSE;
    char word[kWordSize] = {};
    const LONG start = WS_GetTextWord(m_pszText, m_nPos, m_nOptions, word, kWordSize);
    if (start < 0 || word[0] == 0)
        return FALSE;
    if (pWord)
        *pWord = word;
    if (pStart)
        *pStart = static_cast<int>(start);
    m_nPos = static_cast<int>(start) + static_cast<int>(strlen(word));
    return TRUE;
}
