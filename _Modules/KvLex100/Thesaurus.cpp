// The thesaurus: one session of the thesaurus engine with the three
// thesaurus files of the spell checker's current language, and the
// lookups of meanings, terms, antonyms and suggestions.
#include "Thesaurus.h"

#include "SpellChecker.h"

#include <platform/kits/thesaurus.h>
#include <platform/kernel/strings.h>

namespace {

// The thesaurus files of a language, in opening order; ?? stands for the
// language code.
const char* const kThesaurusFiles[] = {"thesgplg??4.cth", "thesgpsm??4.cth", "thesprod??4.cth"};
// The buffers of categories, terms, suggestions and antonyms, and those of
// the key term and the selected term.
const int kItemSize = 260;
const int kTermSize = 128;

}  // namespace

CString CThesaurus::m_strMainDictionariesPath;

CThesaurus::CThesaurus() : m_nSession(WTHES_OpenSession()) {}

CThesaurus::~CThesaurus() {
    CloseFiles();
    m_strLanguage.Empty();
    WTHES_CloseSession(m_nSession);
    m_nSession = 0;
}

CThesaurus& CThesaurus::Get() {
    static CThesaurus theThesaurus;
    theThesaurus.LoadLanguage(CSpellChecker::Get().GetLanguage(NULL));
    return theThesaurus;
}

void CThesaurus::SetMainThesaurusesPath(const char* folder) { m_strMainDictionariesPath = folder ? folder : ""; }

SHORT CThesaurus::GetSessionID() const { return m_nSession; }

void CThesaurus::CloseFiles() {
    for (INT_PTR i = 0; i < m_fileIds.GetSize(); ++i)
        WTHES_CloseThesaurus(m_nSession, static_cast<SHORT>(m_fileIds[i]));
    m_filePaths.RemoveAll();
    m_fileIds.RemoveAll();
}

void CThesaurus::LoadLanguage(CString code) {
    if (code == m_strLanguage)
        return;
    CloseFiles();
    if (!code.IsEmpty()) {
        for (const char* pattern : kThesaurusFiles) {
            CString name(pattern);
            name.Replace("??", code);
            CString path;
            path.Format("%s\\%s", static_cast<const char*>(m_strMainDictionariesPath),
                        static_cast<const char*>(name));
            CSingleLock lock(&m_lock, TRUE);
            const SHORT id = WTHES_OpenThesaurus(m_nSession, path);
            m_filePaths.Add(path);
            m_fileIds.Add(static_cast<WORD>(id));
        }
    }
    m_strLanguage = code;
}

void CThesaurus::GetSynonims(const char* word, CStringList& synonyms) {
    CSingleLock lock(&m_lock, TRUE);
    synonyms.RemoveAll();
    if (!word)
        return;
    const int length = static_cast<int>(strlen(word));
    // The categories are gathered first: looking up their terms starts
    // enumerations of its own.
    CStringList categories;
    GetCategories(word, categories);
    for (POSITION pos = categories.GetHeadPosition(); pos;) {
        const CString& category = categories.GetNext(pos);
        if (_strnicmp(category, word, static_cast<size_t>(length)) == 0)
            AddSynonims(category, synonyms);
    }
    if (synonyms.IsEmpty() && !categories.IsEmpty())
        AddSynonims(categories.GetHead(), synonyms);
}

void CThesaurus::AddSynonims(const char* category, CStringList& synonyms) {
    CSingleLock lock(&m_lock, TRUE);
    if (!category)
        return;
    char buffer[kItemSize] = {};
    for (SHORT r = WTHES_GetFirstTerm(m_nSession, category, buffer, kItemSize); r > 0;
         r = WTHES_GetNextTerm(m_nSession, buffer, kItemSize))
        synonyms.AddTail(buffer);
}

void CThesaurus::GetCategories(const char* word, CStringList& categories) {
    CSingleLock lock(&m_lock, TRUE);
    categories.RemoveAll();
    if (!word)
        return;
    char buffer[kItemSize] = {};
    for (SHORT r = WTHES_GetFirstCategory(m_nSession, word, buffer, kItemSize); r > 0;
         r = WTHES_GetNextCategory(m_nSession, buffer, kItemSize))
        categories.AddTail(buffer);
}

void CThesaurus::GetCategoriesWA(const char* word, CStringList& categories, CStringList& antonyms) {
    CSingleLock lock(&m_lock, TRUE);
    categories.RemoveAll();
    if (!word)
        return;
    CStringList all;
    GetCategories(word, all);
    char buffer[kItemSize] = {};
    for (POSITION pos = all.GetHeadPosition(); pos;) {
        const CString& category = all.GetNext(pos);
        if (category.Find('/') >= 0)
            continue;
        categories.AddTail(category);
        buffer[0] = 0;
        if (WTHES_GetCategoryAntonym(m_nSession, category, buffer, kItemSize) > 0)
            antonyms.AddTail(buffer);
    }
}

SHORT CThesaurus::Suggest(const char* word, CStringList& suggestions) {
    CSingleLock lock(&m_lock, TRUE);
    suggestions.RemoveAll();
    if (!word)
        return 0;
    char buffer[kItemSize] = {};
    for (SHORT r = WTHES_GetFirstSuggestion(m_nSession, word, buffer, kItemSize); r > 0;
         r = WTHES_GetNextSuggestion(m_nSession, buffer, kItemSize))
        suggestions.AddTail(buffer);
    return 0;
}

void CThesaurus::GetKeyTerm(CString& term) {
    char buffer[kTermSize] = {};
    WTHES_GetKeyTerm(buffer, kTermSize);
    term = buffer;
}

void CThesaurus::GetSelectedTerm(CString& term) {
    char buffer[kTermSize] = {};
    WTHES_GetSelectedTerm(buffer, kTermSize);
    term = buffer;
}

int CThesaurus::IsContextWordDelimiter(char ch) {
    // The byte's value is the character tested: the wide-character letter
    // test of the platform, whatever the process's locale.
    return !::IsCharAlphaW(static_cast<WCHAR>(static_cast<BYTE>(ch)));
}

int CThesaurus::AdjustContextTextSelection(const char* text, int* pStart, int* pLength) {
    if (!pStart || !pLength)
        return 0;
    const int n = text ? static_cast<int>(strlen(text)) : 0;
    if (n == 0) {
        *pStart = 0;
        *pLength = 0;
        return 0;
    }
    int start = *pStart;
    int length = *pLength;
    if (start < 0)
        start = 0;
    if (start > n)
        start = n;
    if (length < 0)
        length = 0;
    if (n - start < length)
        length = n - start;
    if (length == 0) {
        // A caret: the word around it.
        while (start > 0 && !IsContextWordDelimiter(text[start - 1]))
            --start;
        while (start + length < n && !IsContextWordDelimiter(text[start + length]))
            ++length;
    } else {
        // A selection: without the delimiters at either end.
        for (int i = *pLength; i > 0 && length > 0 && IsContextWordDelimiter(text[start]); --i) {
            ++start;
            --length;
        }
        for (int i = length; i > 0 && length > 0 && IsContextWordDelimiter(text[start + length - 1]); --i)
            --length;
    }
    *pStart = start;
    *pLength = length;
    return 1;
}
