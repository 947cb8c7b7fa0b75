// A compiled regular expression with the positions of its last match.
#pragma once
#include "RegProgramAccessor.h"

#include <vector>

class AFX_EXT_CLASS regexp : public CRegErrorHandler {
public:
    // Compiles pattern; with ignoreCase not 0 the pattern is first rewritten
    // so that its letters match either case (ignoreCase).
    regexp(const char* pattern, int ignoreCase);
    // Deep copies: their own program, hints and positions; the error text
    // is not copied and the copy has no further holders.
    regexp(const regexp& other);
    regexp& operator=(const regexp& other);
    ~regexp() = default;

    // Compiles a NUL-terminated pattern into this object.
    bool regcomp(const char* pattern);
    // Finds the leftmost match in subject; the positions then point into it.
    bool regexec(const char* subject);
    // The template with the last match's text put in for "&" and "\0"..."\9".
    CString GetReplaceString(const char* source);
    // Writes pattern with every letter outside a set as "[Xx]"; out holds at
    // least 4 * strlen(pattern) + 1 bytes.
    static void ignoreCase(const char* pattern, char* out);
    // A deep copy on the heap.
    regexp* getCopy() const;

    // The compiled program starts with the check byte.
    bool IsProgram() const {
        return !program.empty() && static_cast<unsigned char>(program[0]) == CRegProgramAccessor::kRegMagic;
    }

    int progsize = 0;
    // Slot 0 encloses the whole match, slot n group n; null when unset.
    const char* startp[CRegProgramAccessor::NSUBEXP] = {};
    const char* endp[CRegProgramAccessor::NSUBEXP] = {};
    char regstart = '\0';             // the character every match begins with; 0 when not fixed
    char reganch = 0;                 // the match must begin at the subject start
    const char* regmust = nullptr;    // a literal every match contains (into the program)
    int regmlen = 0;                  // its length
    std::vector<char> program;
    bool m_bCompiledOK = false;
    int m_nShareCount = 0;            // holders beyond the first
    int m_nSubStrings = 0;            // groups set by the last match; -1 after a failed one

private:
    void CopyFrom(const regexp& other);
};
