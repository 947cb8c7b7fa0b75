// The regular-expression wrapper: shared compiled patterns, copy on write
// before a match, and the groups of the last match.
#include "KvRegExp.h"

#include <new>

#include "RegProgramAccessor.h"
#include "regexp.h"

// Wraps a compiled pattern that several wrappers can share through m_nShareCount. Copying and
// assignment add a holder, Release takes one away, and Match splits off a private program before
// it writes match positions. The group readers then work on pointers into the caller's text,
// remembered in m_pszSubject, so they need a successful Match first. A wrapper without a program
// answers with the text of error 24.
CKvRegExp::CKvRegExp() = default;

CKvRegExp::CKvRegExp(const char* pattern, int ignoreCase) {
    try {
        m_pProgram = new regexp(pattern, ignoreCase);
    } catch (const std::bad_alloc&) {
        m_pProgram = nullptr;  // no memory: the wrapper answers "NULL regexp"
    }
}

CKvRegExp::CKvRegExp(const CKvRegExp& other)
    : m_pszSubject(other.m_pszSubject), m_strError(other.m_strError), m_pProgram(other.m_pProgram) {
    if (m_pProgram != nullptr) ++m_pProgram->m_nShareCount;
}

CKvRegExp& CKvRegExp::operator=(const CKvRegExp& other) {
    if (this == &other) return *this;
    // The self test above matters here: releasing first could delete the very program that is
    // about to be taken over.
    Release();
    m_pProgram = other.m_pProgram;
    if (m_pProgram != nullptr) ++m_pProgram->m_nShareCount;
    m_pszSubject = other.m_pszSubject;
    m_strError = other.m_strError;
    return *this;
}

CKvRegExp::~CKvRegExp() { Release(); }

// The count holds the holders beyond the first. Two wrappers on one program give 1; the first
// Release lowers it to 0 and the second deletes the program.
void CKvRegExp::Release() {
    if (m_pProgram == nullptr) return;
    if (m_pProgram->m_nShareCount == 0)
        delete m_pProgram;
    else
        --m_pProgram->m_nShareCount;
    m_pProgram = nullptr;
}

void CKvRegExp::ClearErrorString() {
    if (m_pProgram != nullptr) m_pProgram->ClearErrorString();
    m_strError.Empty();
}

// Clears the previous message first, so an error text has to be read before the next Match or
// group call.
bool CKvRegExp::HaveProgram() {
    ClearErrorString();
    if (m_pProgram != nullptr) return true;
    m_strError = CRegErrorHandler::FindErr(24);
    return false;
}

// The index is unsigned, so a negative number passed by a caller becomes a huge one and ends up as
// NSUBEXP, which callers treat as no slot.
int CKvRegExp::safeIndex(unsigned int i) const {
    return i < static_cast<unsigned int>(CRegProgramAccessor::NSUBEXP) ? static_cast<int>(i)
                                                                       : CRegProgramAccessor::NSUBEXP;
}

bool CKvRegExp::Match(const char* text) {
    ClearErrorString();
    m_pszSubject = text;
    if (m_pProgram == nullptr) {
        m_strError = CRegErrorHandler::FindErr(24);
        return false;
    }
    if (m_pProgram->m_nShareCount > 0) {
        // Matching writes the positions: take a private copy first.
        regexp* copy = nullptr;
        try {
            copy = m_pProgram->getCopy();
        } catch (const std::bad_alloc&) {
            copy = nullptr;
        }
        if (copy == nullptr) {
            m_strError = CRegErrorHandler::FindErr(24);
            return false;
        }
        // The share is given up once the copy exists; a failed copy returns above with the shared
        // program and its count unchanged.
        --m_pProgram->m_nShareCount;
        m_pProgram = copy;
    }
    const bool matched = m_pProgram->regexec(text);
    if (matched) {
        int set = 0;
        while (set < CRegProgramAccessor::NSUBEXP && m_pProgram->startp[set] != nullptr) ++set;
        // Slot 0 is the whole match and is not counted: with slots 0, 1 and 2 set, set is 3 and
        // the result 2. Counting stops at the first slot without a start.
        m_pProgram->m_nSubStrings = set - 1;
    } else {
        // The -1 is also what Took tests to ignore positions left from an earlier match.
        m_pProgram->m_nSubStrings = -1;
    }
    return matched;
}

CString CKvRegExp::GetReplaceString(const char* source) {
    if (!HaveProgram()) return CString();
    return m_pProgram->GetReplaceString(source);
}

int CKvRegExp::SubStrings() {
    if (!HaveProgram()) return -1;
    return m_pProgram->m_nSubStrings;
}

bool CKvRegExp::Took(int slot) const {
    // After a failed match the positions may still point into an earlier
    // subject that is gone: no group took part in anything.
    return m_pProgram->m_nSubStrings >= 0 && m_pszSubject != nullptr && m_pProgram->startp[slot] != nullptr &&
           m_pProgram->endp[slot] != nullptr;
}

int CKvRegExp::SubStart(unsigned int i) {
    if (!HaveProgram()) return -1;
    const int slot = safeIndex(i);
    if (slot >= CRegProgramAccessor::NSUBEXP || !Took(slot)) return -1;
    return static_cast<int>(m_pProgram->startp[slot] - m_pszSubject);
}

int CKvRegExp::SubLength(unsigned int i) {
    if (!HaveProgram()) return -1;
    const int slot = safeIndex(i);
    if (slot >= CRegProgramAccessor::NSUBEXP) return -1;
    if (!Took(slot)) return 0;
    return static_cast<int>(m_pProgram->endp[slot] - m_pProgram->startp[slot]);
}

CString CKvRegExp::operator[](unsigned int i) {
    const int length = SubLength(i);
    // Covers a missing program, a number beyond the groups, a group that took no part and an empty
    // match, so the slot below is known to be valid.
    if (length <= 0) return CString();
    return CString(m_pProgram->startp[safeIndex(i)], length);
}

bool CKvRegExp::CompiledOK() const { return m_pProgram != nullptr && m_pProgram->m_bCompiledOK; }

CString CKvRegExp::GetErrorString() const {
    return m_pProgram != nullptr ? m_pProgram->GetErrorString() : m_strError;
}
