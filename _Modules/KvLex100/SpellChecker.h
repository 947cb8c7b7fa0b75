// CSpellChecker: the one spell checker of the process.  It keeps a session
// of the spelling engine with the lexicons of the current language open,
// a temporary lexicon of the words ignored during this run and the user
// dictionary of added words, and owns the table of spelling languages.
#pragma once
#include <afxmt.h>
#include <afxcoll.h>

#include <vector>

class AFX_EXT_CLASS CSpellChecker {
public:
    // The start-up settings: the folder of the language lexicons and the
    // full path of the user dictionary.
    struct CONFIG {
        CString strMainLexPath;
        CString strUserDictPath;
    };

    // The low eight bits of the engine's result; 0 means correct, bit 1 is
    // the misspelled-word bit.
    typedef UINT RSLT_FLAGS;

    static const WORD DEFAULT_SUGGEST_DEPTH;
    static const WORD DEFAULT_SUGGESTIONS_NEEDED;

    // One row of the language table.
    struct LANGUAGE {
        char szCode[3];
        char szResName[41];
        char szDisplayName[61];
        char szLexicons[81];
        char szMainLexicon[256];
        SHORT nLangId;
        SHORT bOption2048;
        SHORT bOption4096;
        SHORT bOption80000;
        SHORT nCharSet;
    };
    // The rows of the language table, in table order, and their number.
    static const LANGUAGE* GetLanguageTable(int* pCount);
    // The row of a code, compared without regard to case; NULL when none.
    static const LANGUAGE* FindLanguage(const char* code);

    static CSpellChecker& Get();

    int Initialize(const CONFIG& config);
    int SetLanguage(CString code);
    CString GetLanguage(int* pAutomatic) const;
    int GetAvailableLanguages(CStringArray* pCodes, int* pDefaultIndex) const;

    RSLT_FLAGS CheckWord(const char* word);
    RSLT_FLAGS CheckString(const char* text, long& cursor, CString& replacement);
    RSLT_FLAGS Suggest(const char* word, CStringList& suggestions, WORD depth, WORD count);
    RSLT_FLAGS Suggest(const char* word, std::vector<char>& buffer, WORD depth, WORD count);

    void AddWordToUserDict(const char* word);
    void AddWordToTmpLex(const char* word);
    void ClearHistory();

    CSpellChecker(const CSpellChecker&) = delete;
    CSpellChecker& operator=(const CSpellChecker&) = delete;

private:
    CSpellChecker();
    ~CSpellChecker();

    // ---- [lexcore] private members (owner: the spell checker's engineer) ----
};
