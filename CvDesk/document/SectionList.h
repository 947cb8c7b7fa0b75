// The document's ordered sections, which it owns, and their record in the
// document file: a bag {0: version, 1: count}, then each section's type
// word and record.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

class CSection;
class CVtDoc;

class CSectionList : public CPtrList {
public:
    CSectionList() : CPtrList(10) {}
    // Removes and deletes every section.
    ~CSectionList() override;
    CSectionList(const CSectionList&) = delete;
    CSectionList& operator=(const CSectionList&) = delete;

    CSection* GetAt(POSITION pos) const { return static_cast<CSection*>(CPtrList::GetAt(pos)); }
    CSection* GetNext(POSITION& pos) const { return static_cast<CSection*>(CPtrList::GetNext(pos)); }
    CSection* GetHead() const { return static_cast<CSection*>(CPtrList::GetHead()); }
    CSection* GetTail() const { return static_cast<CSection*>(CPtrList::GetTail()); }
    // The first section of the type, or null.
    CSection* FindByType(int type) const;
    BOOL Contains(const CSection* pSection) const;
    // Takes the section out of the list when it is there.
    void RemoveSection(const CSection* pSection);
    void RemoveAndDeleteAll();

    virtual void Serialize(CArchive& ar, CVtDoc* pDoc);
};
