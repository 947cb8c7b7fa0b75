// One finding of the auditor: the key of the rule's message in the
// message table, the texts for the message's placeholders ("%1", "%2",
// ...), the kind of the finding and the place in the document it is about.
#pragma once
#include <afx.h>
#include <afxcoll.h>

// A place in the document, four numbers; all zero when no place is given.
class CAuditorUILocation : public CObject {
public:
    CAuditorUILocation();
    CAuditorUILocation(int n1, int n2, int n3, int n4);
    CAuditorUILocation(const CAuditorUILocation& other);
    CAuditorUILocation& operator=(const CAuditorUILocation& other);
    ~CAuditorUILocation() override;

    void Clear();
    int Get(int index) const;
    bool IsEmpty() const;

protected:
    int m_n[4];
};

class CAuditorResult : public CObject {
public:
    // How the report shows a finding; a passed one is never kept.
    enum KIND { ALERT = 0, WARNING = 1, NOTE = 2, PASSED = 3 };

    // Copies the key, the kind, the location and every argument.
    CAuditorResult(const char* key, int kind, const CAuditorUILocation& location, const CStringArray* args);
    // Each text that is not null becomes the next argument, in order: a
    // null text is skipped, so the texts after it move up.
    CAuditorResult(const char* key, int kind, const CAuditorUILocation& location, const char* text1,
                   const char* text2, const char* text3);
    CAuditorResult(const CAuditorResult& other);
    CAuditorResult& operator=(const CAuditorResult&) = delete;
    ~CAuditorResult() override;

    void Set(const char* key, int kind, const CAuditorUILocation& location, const CStringArray* args);

    const CString& GetKey() const { return m_strKey; }
    int GetKind() const { return m_nKind; }
    int GetArgCount() const { return static_cast<int>(m_args.GetSize()); }
    // The argument at the index from 0; empty for an index out of range.
    CString GetArg(int index) const;
    const CAuditorUILocation& GetLocation() const { return m_location; }

protected:
    CString m_strKey;
    CStringArray m_args;
    int m_nKind;
    CAuditorUILocation m_location;
};
