// CThesaurus: the one thesaurus of the process, following the spell
// checker's current language; and CWordIterator, which walks the words of
// a text with the spelling engine's word rules.
#pragma once
#include <afxmt.h>
#include <afxcoll.h>

class AFX_EXT_CLASS CThesaurus {
public:
    static CThesaurus& Get();
    static void SetMainThesaurusesPath(const char* folder);

    void GetSynonims(const char* word, CStringList& synonyms);
    void AddSynonims(const char* category, CStringList& synonyms);
    void GetCategories(const char* word, CStringList& categories);
    void GetCategoriesWA(const char* word, CStringList& categories, CStringList& antonyms);

    static int IsContextWordDelimiter(char ch);
    static int AdjustContextTextSelection(const char* text, int* pStart, int* pLength);

    CThesaurus(const CThesaurus&) = delete;
    CThesaurus& operator=(const CThesaurus&) = delete;

protected:
    CThesaurus();
    ~CThesaurus();

    void LoadLanguage(CString code);
    SHORT Suggest(const char* word, CStringList& suggestions);
    void GetKeyTerm(CString& term);
    void GetSelectedTerm(CString& term);
    SHORT GetSessionID() const;

    static CString m_strMainDictionariesPath;

    // ---- [lexcore] protected members (owner: the spell checker's engineer) ----
    // Closes every open thesaurus file.
    void CloseFiles();

    // The thesaurus files open for the current language, in opening order:
    // their paths and the ids the engine gave them.
    CStringArray m_filePaths;
    CWordArray m_fileIds;
    CCriticalSection m_lock;
    CString m_strLanguage;
    SHORT m_nSession;

    friend struct CThesaurusTestAccess;
};

class AFX_EXT_CLASS CWordIterator {
public:
    CWordIterator();
    CWordIterator(const char* text, int position);
    void Init(const char* text, int position);
    int GetNextWord(CString* pWord, int* pStart);
    CWordIterator& operator=(const CWordIterator& other);
    CWordIterator(const CWordIterator& other) = default;

private:
    const char* m_pszText;
    int m_nPos;
    int m_nOptions;
};
