// An item of a section (a job, a school, the name block, a letter's
// contact block, an envelope address, a background text or picture): a
// fixed list of typed fields and a start-on-new-page flag, with its record
// in the document file.  CSubSectionList is a section's ordered items and
// their list record.  Every live item is in one process-wide registry, so
// that views can check a remembered pointer before they use it.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

#include <SubSectionFields.h>

class CSection;
class CVtDoc;

class CSubSection : public CCmdTarget {
    DECLARE_DYNAMIC(CSubSection)
public:
    ~CSubSection() override;
    CSubSection(const CSubSection&) = delete;
    CSubSection& operator=(const CSubSection&) = delete;

    // Records the section; the kinds then create their fields in order.
    virtual void Init(CSection* pSection);
    virtual int IsShown() const { return 1; }
    // One line naming the item, from the fields' stored texts.
    virtual void GetTitle(CString& title) const;

    CSection* GetSection() const { return m_pSection; }
    CVtDoc* GetDocument() const;
    BOOL IsFirstInSection() const;
    int GetStartOnNewPage() const { return m_bStartOnNewPage; }
    void SetStartOnNewPage(int bStart) { m_bStartOnNewPage = bStart ? 1 : 0; }
    CSubSectionFields& GetFields() { return m_fields; }
    const CSubSectionFields& GetFields() const { return m_fields; }
    // The stored text of a field; "" for an index without a field.
    CString GetFieldText(int index) const;
    void SetFieldText(int index, const char* text);

    // The item record: a property bag, then the fields.
    void Serialize(CArchive& ar) override;
    // Empties own fields, then takes the other item's field texts and flag.
    virtual void CopyFrom(const CSubSection& other);
    void ClearFields();
    BOOL IsEmpty() const;
    // The first paragraph of the bullet field carries a bullet.
    BOOL HasBullet() const;
    // Gives every paragraph of the bullet field the document's bullet, or
    // takes the bullets away; an empty field or an item without bullet
    // field is left alone.
    void SetBullet(BOOL bAdd);
    // Justifies or left-aligns the bullet field, trimming its trailing
    // white space; nothing for an empty field.
    void SetJustified(BOOL bJustify);
    // Fills the fields from a block of a version-1 file: exactly nLength
    // bytes of zero-terminated strings, field 0 first.
    virtual void LoadFields(CFile* pFile, UINT nLength);
    BOOL HasJustifiedText() const;
    BOOL CanJustify() const;
    // The title as plain text, or "<empty>".
    CString GetTreeLabel() const;

    static BOOL IsLive(const CSubSection* pItem);

protected:
    CSubSection();
    // After the fields were read from the document file.
    virtual void AfterSerializeLoad() {}
    void AddRTF(int index, int fontClass, int flags = 0);
    CXFontTable* GetFontTable() const;

    int m_bStartOnNewPage;
    CSubSectionFields m_fields;
    CSection* m_pSection;

private:
    // The last text HasBullet asked the editor about, and its answer: every
    // save and every undo step asks again, mostly about unchanged texts.
    mutable CString m_strBulletChecked;
    mutable BOOL m_bBulletChecked = FALSE;
};

class CSubSectionList : public CPtrList {
public:
    CSubSectionList() : CPtrList(10) {}
    CSubSectionList(const CSubSectionList&) = delete;
    CSubSectionList& operator=(const CSubSectionList&) = delete;

    CSubSection* GetAt(POSITION pos) const { return static_cast<CSubSection*>(CPtrList::GetAt(pos)); }
    CSubSection* GetNext(POSITION& pos) const { return static_cast<CSubSection*>(CPtrList::GetNext(pos)); }
    CSubSection* GetHead() const { return static_cast<CSubSection*>(CPtrList::GetHead()); }
    CSubSection* GetTail() const { return static_cast<CSubSection*>(CPtrList::GetTail()); }
    // The i-th item, null beyond the end.
    CSubSection* GetItem(int index) const;
    // Removes the item from the list when it is in it.
    void RemoveItem(const CSubSection* pItem);

    // The list record: a bag {0: 1, 1: count}, then each item's record.
    // Loading reuses the existing items in order and creates the rest.
    void Serialize(CArchive& ar, CSection* pSection);
};
