// The regular-expression wrapper through which the rest of the program uses
// the engine: compile once, match, read the groups, substitute.  Copies
// share one compiled pattern until one of them matches.
#pragma once
#include <afx.h>

class regexp;

class AFX_EXT_CLASS CKvRegExp {
public:
    CKvRegExp();
    // Compiles pattern; with ignoreCase not 0 its letters match either case.
    CKvRegExp(const char* pattern, int ignoreCase = 0);
    CKvRegExp(const CKvRegExp& other);
    CKvRegExp& operator=(const CKvRegExp& other);
    ~CKvRegExp();

    // Matches text, which must stay alive and unchanged while the groups are
    // read.
    bool Match(const char* text);
    // The template with the last match substituted ("&", "\0"..."\9").
    CString GetReplaceString(const char* source);
    // The groups set by the last match (the whole match not counted); -1
    // after a failed match.
    int SubStrings();
    // Offset of group i in the matched text; -1 for a group that took no
    // part (every group after a failed match) and for numbers beyond the
    // groups.
    int SubStart(unsigned int i);
    // Length of group i; 0 for a group that took no part, -1 beyond the groups.
    int SubLength(unsigned int i);
    // The text of group i; empty when it took no part.
    CString operator[](unsigned int i);
    bool CompiledOK() const;
    CString GetErrorString() const;

private:
    void ClearErrorString();
    // The slot of group i: i itself, or NSUBEXP (no slot) for i beyond them.
    int safeIndex(unsigned int i) const;
    // Lets go of the compiled pattern: the last holder deletes it.
    void Release();
    // Whether group slot took part in the last match, which succeeded.
    bool Took(int slot) const;
    // Records "NULL regexp" when there is no compiled pattern.
    bool HaveProgram();

    const char* m_pszSubject = nullptr;
    CString m_strError;
    regexp* m_pProgram = nullptr;
};
