// The spell checker: one session of the spelling engine with the lexicons
// of the current language, the temporary lexicon of ignored words and the
// user dictionary of added words.
#include "SpellChecker.h"

#include <afxwin.h>
#include <platform/kits/spell.h>

#include <cstring>

const WORD CSpellChecker::DEFAULT_SUGGEST_DEPTH = 100;
const WORD CSpellChecker::DEFAULT_SUGGESTIONS_NEEDED = 10;

namespace {

const char kProfileSection[] = "SpellCheck";
const char kProfileEntry[] = "language";
// The language id of the in-memory lexicons.
const SHORT kMemoryLexLanguage = SSCE_LANG_AMERICAN_ENGLISH;
// The replacement buffer of the string check.
const int kReplacementSize = 260;

// True when the path ends in ".u", compared without regard to case.
bool IsUserDictionaryPath(const CString& path) {
    return path.GetLength() >= 2 && path.Right(2).CompareNoCase(".u") == 0;
}

// Adds the names of a comma-separated lexicon list, in order, to names;
// empty names are passed over.
void AddLexiconNames(const CString& list, CStringArray& names) {
    for (int start = 0; start < list.GetLength();) {
        int comma = list.Find(',', start);
        if (comma < 0)
            comma = list.GetLength();
        const CString name = list.Mid(start, comma - start);
        if (!name.IsEmpty())
            names.Add(name);
        start = comma + 1;
    }
}

// The file-name part (name and extension) of a path.
CString FileNamePart(const CString& path) {
    int slash = path.ReverseFind('\\');
    const int other = path.ReverseFind('/');
    if (other > slash)
        slash = other;
    return path.Mid(slash + 1);
}

}  // namespace

CSpellChecker::CSpellChecker() : m_bAutomatic(0), m_nSession(-1), m_nTmpLex(-1) {}

CSpellChecker::~CSpellChecker() { CloseSession(); }

CSpellChecker& CSpellChecker::Get() {
    static CSpellChecker theSpellChecker;
    return theSpellChecker;
}

// Saves the user dictionaries and closes the session with its lexicons.
void CSpellChecker::CloseSession() {
    if (m_nSession < 0)
        return;
    UnloadLexicons();
    SSCE_CloseSession(m_nSession);
    m_nSession = -1;
    m_nTmpLex = -1;
}

int CSpellChecker::Initialize(const CONFIG& config) {
    // Starting again (the tests do) saves and closes what the last start
    // opened, so that no session or user dictionary is left behind.
    CloseSession();
    m_strLanguage.Empty();
    m_bAutomatic = 0;

    m_strMainLexPath = config.strMainLexPath;
    m_strMainLexPath.TrimRight('\\');
    m_strUserDictPath = config.strUserDictPath;

    m_nSession = SSCE_OpenSession();
    if (m_nSession < 0)
        return 0;
    m_nTmpLex = SSCE_CreateLex(m_nSession, NULL, kMemoryLexLanguage);
    if (m_nTmpLex < 0)
        return 0;

    try {
        CString code;
        ExchangeRegistry(code, 0);
        SetLanguage(code);
    } catch (CException* e) {
        // No language is available: spelling stays without lexicons.
        e->Delete();
    }
    return 1;
}

int CSpellChecker::ExchangeRegistry(CString& code, int write) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    if (write)
        app->WriteProfileString(kProfileSection, kProfileEntry, code);
    else
        code = app->GetProfileString(kProfileSection, kProfileEntry, "");
    return 1;
}

void CSpellChecker::ListLexiconFiles(const char* folder, CStringArray& files) {
    files.RemoveAll();
    static const char* const kExtensions[] = {"clx", "tlx"};
    for (const char* extension : kExtensions) {
        CString pattern;
        pattern.Format("%s\\*.%s", folder, extension);
        CFileFind finder;
        BOOL more = finder.FindFile(pattern);
        while (more) {
            more = finder.FindNextFile();
            if (finder.IsDirectory())
                continue;
            CString name = finder.GetFileName();
            name.MakeLower();
            files.Add(name);
        }
        finder.Close();
    }
}

int CSpellChecker::ListAvailableLanguages(const char* folder, CStringArray& codes, int* pDefaultIndex) {
    codes.RemoveAll();
    CStringArray found;
    ListLexiconFiles(folder, found);
    CStringArray all;
    GetAllLanguageCodes(all);
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        const LANGUAGE* row = FindLanguage(all[i]);
        if (!row)
            continue;
        CStringArray names;
        AddLexiconNames(row->szLexicons, names);
        bool complete = names.GetSize() > 0;
        for (INT_PTR n = 0; n < names.GetSize() && complete; ++n) {
            CString name = names[n];
            name.MakeLower();
            bool present = false;
            for (INT_PTR f = 0; f < found.GetSize() && !present; ++f)
                present = found[f] == name;
            complete = present;
        }
        if (complete) {
            CString code = all[i];
            code.MakeLower();
            codes.Add(code);
        }
    }
    if (pDefaultIndex)
        *pDefaultIndex = PickDefaultLanguage(GetUserDefaultLCID(), codes);
    return codes.GetSize() > 0;
}

void CSpellChecker::ResolveLanguage(const char* folder, const CString& asked, CString& code, int& automatic) {
    CStringArray codes;
    int defaultIndex = 0;
    ListAvailableLanguages(folder, codes, &defaultIndex);
    if (codes.GetSize() == 0)
        AfxThrowInvalidArgException();
    if (!asked.IsEmpty()) {
        for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
            if (codes[i].CompareNoCase(asked) == 0) {
                code = codes[i];
                automatic = 0;
                return;
            }
        }
    }
    code = codes[defaultIndex];
    automatic = 1;
}

int CSpellChecker::SetLanguage(CString code) {
    CString resolved;
    int automatic = 0;
    ResolveLanguage(m_strMainLexPath, code, resolved, automatic);
    m_strLanguage = resolved;
    m_bAutomatic = automatic;

    // An automatic choice is stored as an empty value; a language that is
    // not available leaves the stored choice as it was.
    if (code.IsEmpty()) {
        CString empty;
        ExchangeRegistry(empty, 1);
    } else if (resolved.CompareNoCase(code) == 0) {
        ExchangeRegistry(resolved, 1);
    }

    UnloadLexicons();

    CStringArray names;
    names.Add("tech.tlx");
    names.Add("accent.tlx");
    if (const LANGUAGE* row = FindLanguage(m_strLanguage)) {
        AddLexiconNames(row->szLexicons, names);
        SSCE_SetOption(m_nSession, SSCE_SPLIT_CONTRACTED_WORDS_OPT, row->bOption2048);
        SSCE_SetOption(m_nSession, SSCE_SPLIT_WORDS_OPT, row->bOption4096);
        SSCE_SetOption(m_nSession, SSCE_SPLIT_HYPHENATED_WORDS_OPT, row->bOption80000);
        SSCE_SetCharSet(row->nCharSet);
    }

    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        OPENLEX lexicon;
        lexicon.strPath.Format("%s\\%s", static_cast<const char*>(m_strMainLexPath),
                               static_cast<const char*>(names[i]));
        lexicon.nId = SSCE_OpenLex(m_nSession, lexicon.strPath, 0);
        lexicon.bSave = true;
        m_lexicons.push_back(lexicon);
    }

    LoadULexicon(m_strUserDictPath, TRUE);
    return 1;
}

CString CSpellChecker::GetLanguage(int* pAutomatic) const {
    if (pAutomatic)
        *pAutomatic = m_bAutomatic;
    return m_strLanguage;
}

int CSpellChecker::GetAvailableLanguages(CStringArray* pCodes, int* pDefaultIndex) const {
    CStringArray local;
    CStringArray& codes = pCodes ? *pCodes : local;
    return ListAvailableLanguages(m_strMainLexPath, codes, pDefaultIndex);
}

SHORT CSpellChecker::CreateLexicon(const char* path) {
    const SHORT id = SSCE_CreateLex(m_nSession, NULL, kMemoryLexLanguage);
    if (id >= 0) {
        OPENLEX lexicon;
        lexicon.strPath = path;
        lexicon.nId = id;
        lexicon.bSave = true;
        m_lexicons.push_back(lexicon);
    }
    return id;
}

void CSpellChecker::LoadULexicon(const char* path, BOOL createIfMissing) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) {
        if (!createIfMissing)
            return;
        // An existing file that cannot be read is never written over: the
        // words added in this run then live until the end of the run only.
        const bool exists = ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
        if (CreateLexicon(path) >= 0 && exists)
            m_lexicons.back().bSave = false;
        return;
    }
    if (CreateLexicon(path) < 0)
        return;
    OPENLEX& lexicon = m_lexicons.back();

    std::vector<char> bytes;
    try {
        char block[4096];
        for (UINT n; (n = file.Read(block, sizeof block)) > 0;)
            bytes.insert(bytes.end(), block, block + n);
    } catch (CException* e) {
        // A file that fails part way is read as far as it goes; it is not
        // saved over, so that nothing of it is lost.
        e->Delete();
        lexicon.bSave = false;
    }
    file.Close();

    // Words end with a comma; the first empty word (two commas in a row, a
    // zero byte) ends the list.  What follows it is kept as it stands and
    // written back after the words when the dictionary is saved.
    const size_t size = bytes.size();
    bytes.push_back(0);
    bytes.push_back(0);
    size_t pos = 0;
    while (pos < size) {
        size_t end = pos;
        while (end < size && bytes[end] != ',' && bytes[end] != 0)
            ++end;
        if (end == pos)
            break;
        const CString word(bytes.data() + pos, static_cast<int>(end - pos));
        SSCE_AddToLex(m_nSession, lexicon.nId, word, SSCE_IGNORE_ACTION, NULL);
        pos = end + 1;
    }
    if (pos < size)
        lexicon.unreadTail.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

void CSpellChecker::UnloadLexicons() {
    for (const OPENLEX& lexicon : m_lexicons) {
        if (IsUserDictionaryPath(lexicon.strPath))
            SaveULexicon(lexicon);
        SSCE_CloseLex(m_nSession, lexicon.nId);
    }
    m_lexicons.clear();
}

bool CSpellChecker::GetLexicon(SHORT lexId, std::vector<char>& contents) {
    contents.clear();
    LONG size = 0;
    SHORT format = -1;
    SHORT language = 0;
    if (SSCE_GetLexInfo(m_nSession, lexId, &size, &format, &language) != 0 || format != SSCE_TEXT_LEX_FMT ||
        size < 0)
        return false;
    contents.assign(static_cast<size_t>(size) + 1, 0);
    if (size > 0 && SSCE_GetLex(m_nSession, lexId, contents.data(), size) < 0)
        return false;
    return true;
}

// Writes the dictionary's words, each followed by a comma, then the part of
// the file that was not read as words.  The new file is written beside the
// old one and renamed over it, so that a failed or interrupted save leaves
// the old file whole.
void CSpellChecker::SaveULexicon(const OPENLEX& lexicon) {
    if (!lexicon.bSave || lexicon.nId < 0)
        return;
    // A dictionary whose words cannot be read back is not saved: writing it
    // would empty the file.
    std::vector<char> contents;
    if (!GetLexicon(lexicon.nId, contents))
        return;

    // Drop the ignore action ("\ti") that the engine stores with each word.
    std::vector<char> entries;
    entries.reserve(contents.size() + 2);
    for (size_t i = 0; i < contents.size(); ++i) {
        if (contents[i] == '\t' && i + 1 < contents.size() && contents[i + 1] == 'i') {
            ++i;
            continue;
        }
        entries.push_back(contents[i]);
    }
    entries.push_back(0);
    entries.push_back(0);

    std::vector<char> text;
    for (const char* entry = entries.data(); *entry; entry += std::strlen(entry) + 1) {
        const char* word = entry;
        if (const char* tab = std::strchr(entry, '\t'))
            word = tab[1] ? tab + 2 : tab + 1;
        text.insert(text.end(), word, word + std::strlen(word));
        text.push_back(',');
    }
    text.insert(text.end(), lexicon.unreadTail.begin(), lexicon.unreadTail.end());

    const CString newPath = lexicon.strPath + ".new";
    CFile file;
    if (!file.Open(newPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return;
    bool written = true;
    try {
        if (!text.empty())
            file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Flush();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        written = false;
        file.Abort();
    }
    if (!written || !::MoveFileExA(newPath, lexicon.strPath, MOVEFILE_REPLACE_EXISTING))
        ::DeleteFileA(newPath);
}

void CSpellChecker::AddWordToUserDict(const char* word) {
    const CString name = FileNamePart(m_strUserDictPath);
    for (const OPENLEX& lexicon : m_lexicons) {
        if (FileNamePart(lexicon.strPath).CompareNoCase(name) == 0) {
            SSCE_AddToLex(m_nSession, lexicon.nId, word, SSCE_IGNORE_ACTION, NULL);
            return;
        }
    }
}

void CSpellChecker::AddWordToTmpLex(const char* word) {
    SSCE_AddToLex(m_nSession, m_nTmpLex, word, SSCE_IGNORE_ACTION, NULL);
}

void CSpellChecker::ClearHistory() { SSCE_ClearLex(m_nSession, m_nTmpLex); }

CSpellChecker::RSLT_FLAGS CSpellChecker::ConvertSSCEResult(SHORT result) {
    return static_cast<RSLT_FLAGS>(static_cast<WORD>(result) & 0xFF);
}

CSpellChecker::RSLT_FLAGS CSpellChecker::CheckWord(const char* word) {
    CString trimmed(word ? word : "");
    trimmed.Trim(" \r\n\t");
    if (trimmed.GetLength() < 2)
        return 0;
    SHORT result;
    {
        CSingleLock lock(&m_lock, TRUE);
        result = SSCE_CheckWord(m_nSession, trimmed, NULL, 0);
    }
    return ConvertSSCEResult(result);
}

CSpellChecker::RSLT_FLAGS CSpellChecker::CheckString(const char* text, long& cursor, CString& replacement) {
    CString copy(text ? text : "");
    // Single characters standing between spaces are not checked.
    const int length = copy.GetLength();
    for (int i = 0; i + 2 < length; ++i)
        if (copy[i] == ' ' && copy[i + 2] == ' ')
            copy.SetAt(i + 1, ' ');
    char buffer[kReplacementSize + 1] = {};
    LONG position = static_cast<LONG>(cursor);
    const SHORT result = SSCE_CheckString(m_nSession, copy, &position, buffer, kReplacementSize, NULL, 0);
    cursor = position;
    replacement = buffer;
    return ConvertSSCEResult(result);
}

CSpellChecker::RSLT_FLAGS CSpellChecker::Suggest(const char* word, std::vector<char>& buffer, WORD depth,
                                                 WORD count) {
    CWaitCursor wait;
    // The buffer grows by 1024 bytes for as long as the engine reports it too
    // small; the bound only stops an engine that would never be satisfied.
    const int kMaxSteps = 1024;
    SHORT result = 0;
    for (int k = 1; k <= kMaxSteps; ++k) {
        buffer.assign(static_cast<size_t>(k) * 1024 + 2, 0);
        {
            CSingleLock lock(&m_lock, TRUE);
            m_scores.assign(count, 0);
            result = SSCE_Suggest(m_nSession, word ? word : "", static_cast<SHORT>(depth), buffer.data(),
                                  static_cast<LONG>(k) * 1024, m_scores.data(), static_cast<SHORT>(count));
        }
        if (result != SSCE_BUFFER_TOO_SMALL_ERR)
            break;
    }
    return ConvertSSCEResult(result);
}

CSpellChecker::RSLT_FLAGS CSpellChecker::Suggest(const char* word, CStringList& suggestions, WORD depth,
                                                 WORD count) {
    std::vector<char> buffer;
    const RSLT_FLAGS result = Suggest(word, buffer, depth, count);
    suggestions.RemoveAll();
    const char* end = buffer.data() + buffer.size();
    for (const char* p = buffer.data(); p < end && *p; p += std::strlen(p) + 1)
        suggestions.AddTail(p);
    return result;
}
