// The findings of one checking run of the auditor, in the order the rules
// added them, with the counters and statistic lists that the report
// prints.  Passed findings are accepted and dropped, so that every rule can
// report what it concluded unconditionally.
#pragma once
#include "AuditorResult.h"

#include <afxtempl.h>

class CAuditResults : public CObject {
public:
    enum COUNTER : int { COUNT_WORDS = 0, COUNT_ALERTS = 1, COUNT_WARNINGS = 2, COUNT_NOTES = 3 };
    enum STATLIST : int { STAT_ACTION_VERBS = 0, STAT_QUANTITIES = 1, STAT_SPELLING = 2 };

    CAuditResults();
    ~CAuditResults() override;
    CAuditResults(const CAuditResults&) = delete;
    CAuditResults& operator=(const CAuditResults&) = delete;

    // A finding without location; the texts as CAuditorResult takes them.
    void AddResult(const char* key, int kind, const char* text1, const char* text2, const char* text3);
    // Keeps a copy of the finding unless it is a passed one.
    void Add(const CAuditorResult& result);
    // Zero counters, no findings, empty statistic lists.
    void Reset();

    POSITION GetHeadPosition() const { return m_findings.GetHeadPosition(); }
    const CAuditorResult* GetNext(POSITION& pos) const { return m_findings.GetNext(pos); }
    int GetResultCount() const { return static_cast<int>(m_findings.GetCount()); }

    // An index outside its enumeration adds nothing and reads as empty.
    void AddStatWord(STATLIST list, const char* text);
    int GetStatWordCount(STATLIST list) const;
    CString GetStatWord(STATLIST list, int index) const;

    // Adds n to the counter and gives back the counter's index.
    int AddToCount(COUNTER counter, int n);
    int GetCount(COUNTER counter) const;
    CString GetCountText(COUNTER counter) const;

protected:
    static constexpr int kCounters = 4;
    static constexpr int kStatLists = 3;

    CList<CAuditorResult*, CAuditorResult*> m_findings;
    int m_counts[kCounters];
    CStringArray m_stats[kStatLists];
};
