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
    // A lexicon opened or created for the current language.  A user
    // dictionary keeps the bytes of its file that could not be read as
    // words (from the first empty entry on), so that saving it loses
    // nothing, and is never written over a file that could not be read.
    struct OPENLEX {
        CString strPath;
        SHORT nId = -1;
        std::vector<char> unreadTail;
        bool bSave = true;
    };

    // The profile value "language" of section "SpellCheck": read into
    // code, or written from it when write is nonzero.
    static int ExchangeRegistry(CString& code, int write);
    // The lower-case codes of every row, in table order.
    static void GetAllLanguageCodes(CStringArray& codes);
    // The lexicon files (".clx", then ".tlx") of a folder, in lower case.
    static void ListLexiconFiles(const char* folder, CStringArray& files);
    // The Windows language identifier of a code; 0 when it has none.
    static LANGID LanguageCodeToLangId(const char* code);
    // The index of the code that suits the locale best; 0 when none does.
    static int PickDefaultLanguage(LCID locale, const CStringArray& codes);
    // The codes whose lexicons are all in the folder; nonzero when any.
    static int ListAvailableLanguages(const char* folder, CStringArray& codes, int* pDefaultIndex);
    // The available code asked for, or the default one (automatic = 1);
    // throws the invalid-argument exception when none is available.
    static void ResolveLanguage(const char* folder, const CString& asked, CString& code, int& automatic);
    static RSLT_FLAGS ConvertSSCEResult(SHORT result);

    SHORT CreateLexicon(const char* path);
    void LoadULexicon(const char* path, BOOL createIfMissing);
    void UnloadLexicons();
    void SaveULexicon(const OPENLEX& lexicon);
    bool GetLexicon(SHORT lexId, std::vector<char>& contents);
    void CloseSession();

    CString m_strLanguage;
    int m_bAutomatic;
    SHORT m_nSession;
    std::vector<OPENLEX> m_lexicons;
    SHORT m_nTmpLex;
    CCriticalSection m_lock;
    CString m_strMainLexPath;
    CString m_strUserDictPath;
    std::vector<SHORT> m_scores;

    friend struct CSpellCheckerTestAccess;
};
