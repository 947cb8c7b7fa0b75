// The findings list of one checking run.
#include "AuditResults.h"

CAuditResults::CAuditResults() : m_findings(10), m_counts{} { Reset(); }

CAuditResults::~CAuditResults() { Reset(); }

void CAuditResults::AddResult(const char* key, int kind, const char* text1, const char* text2, const char* text3) {
    Add(CAuditorResult(key, kind, CAuditorUILocation(), text1, text2, text3));
}

// The list takes a heap copy that it owns until Reset.
void CAuditResults::Add(const CAuditorResult& result) {
    if (result.GetKind() == CAuditorResult::PASSED) return;
    m_findings.AddTail(new CAuditorResult(result));
}

// The destructor relies on this to free the findings, since the list stores bare pointers and
// would not delete them.
void CAuditResults::Reset() {
    for (int& count : m_counts) count = 0;
    while (!m_findings.IsEmpty()) delete m_findings.RemoveHead();
    for (CStringArray& list : m_stats) list.RemoveAll();
}

// A null text is stored as an empty string and still counts as an entry.
void CAuditResults::AddStatWord(STATLIST list, const char* text) {
    if (list < 0 || list >= kStatLists) return;
    m_stats[list].Add(text ? text : "");
}

int CAuditResults::GetStatWordCount(STATLIST list) const {
    return list >= 0 && list < kStatLists ? static_cast<int>(m_stats[list].GetSize()) : 0;
}

// An invalid list needs no check of its own: its count is 0, so every index is refused.
CString CAuditResults::GetStatWord(STATLIST list, int index) const {
    if (index < 0 || index >= GetStatWordCount(list)) return CString();
    return m_stats[list].GetAt(index);
}

// The index comes back unchanged even when it is out of range and nothing was added.
int CAuditResults::AddToCount(COUNTER counter, int n) {
    if (counter >= 0 && counter < kCounters) m_counts[counter] += n;
    return counter;
}

int CAuditResults::GetCount(COUNTER counter) const {
    return counter >= 0 && counter < kCounters ? m_counts[counter] : 0;
}

CString CAuditResults::GetCountText(COUNTER counter) const {
    CString text;
    text.Format("%d", GetCount(counter));
    return text;
}
