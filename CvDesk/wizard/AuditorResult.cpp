// Auditor findings and the places they are about.
#include "AuditorResult.h"

CAuditorUILocation::CAuditorUILocation() { Clear(); }

CAuditorUILocation::CAuditorUILocation(int n1, int n2, int n3, int n4) : m_n{n1, n2, n3, n4} {}

// CObject cannot be copied, so the base is default-constructed and the assignment copies the four
// numbers.
CAuditorUILocation::CAuditorUILocation(const CAuditorUILocation& other) : CObject() { *this = other; }

CAuditorUILocation& CAuditorUILocation::operator=(const CAuditorUILocation& other) {
    for (int i = 0; i < 4; ++i) m_n[i] = other.m_n[i];
    return *this;
}

CAuditorUILocation::~CAuditorUILocation() = default;

void CAuditorUILocation::Clear() {
    for (int& n : m_n) n = 0;
}

// An index outside 0 to 3 reads as 0, the same as a number that was never set.
int CAuditorUILocation::Get(int index) const { return index >= 0 && index < 4 ? m_n[index] : 0; }

bool CAuditorUILocation::IsEmpty() const { return m_n[0] == 0 && m_n[1] == 0 && m_n[2] == 0 && m_n[3] == 0; }

CAuditorResult::CAuditorResult(const char* key, int kind, const CAuditorUILocation& location,
                               const CStringArray* args)
    : m_nKind(kind) {
    Set(key, kind, location, args);
}

// An empty text still counts as an argument; only null is left out. So "a", null, "c" gives two
// arguments, with "c" at index 1.
CAuditorResult::CAuditorResult(const char* key, int kind, const CAuditorUILocation& location, const char* text1,
                               const char* text2, const char* text3)
    : m_strKey(key ? key : ""), m_nKind(kind), m_location(location) {
    for (const char* text : {text1, text2, text3})
        if (text) m_args.Add(text);
}

// The argument array has no copy constructor, so Set appends the other's strings to the new, empty
// one.
CAuditorResult::CAuditorResult(const CAuditorResult& other) : CObject(), m_nKind(other.m_nKind) {
    Set(other.m_strKey, other.m_nKind, other.m_location, &other.m_args);
}

CAuditorResult::~CAuditorResult() = default;

// Replaces the whole finding; null args leave it with no arguments. args must not be this object's
// own array, which is emptied before the append.
void CAuditorResult::Set(const char* key, int kind, const CAuditorUILocation& location, const CStringArray* args) {
    m_strKey = key ? key : "";
    m_nKind = kind;
    m_location = location;
    m_args.RemoveAll();
    if (args) m_args.Append(*args);
}

CString CAuditorResult::GetArg(int index) const {
    return index >= 0 && index < GetArgCount() ? m_args.GetAt(index) : CString();
}
