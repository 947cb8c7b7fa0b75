// A section of a resume, letter or envelope: its type, heading, style
// number, own border background, layout record and ordered items; its
// record in the document file; and the section-type class table that
// gives each type its section and item classes.
#pragma once
#include <afxwin.h>

#include <SectionBase.h>

#include "SubSection.h"

class CBackground;
class CCharFormatEx98Array;
class CKvMapWordToThings;
class CRichQlt;
class CRenderSection;
class CSectionHeading;

class CSection : public CSectionBase {
    DECLARE_DYNAMIC(CSection)
public:
    ~CSection() override;
    CSection(const CSection&) = delete;
    CSection& operator=(const CSection&) = delete;

    // A new section of the table's class for the type, initialised for the
    // document; the caller owns it until it is added to a list.
    static CSection* CreateByType(CVtDoc* pDoc, SECTIONTYPE type);

    // Records document and type, creates the heading, the own background
    // (not for type 27), the layout record and, except for type 27, one
    // item.
    void Init(CVtDoc* pDoc, SECTIONTYPE type) override;
    virtual int GetStyle() const { return m_nStyle; }
    // The auditor's flags for a field of an item of this section.
    virtual int GetFieldAuditFlags(const CSubSection* pItem, int field) const;
    // The field of the items that carries bullets and justification, -1
    // for items without one.
    virtual int GetBulletFieldIndex() const = 0;
    virtual int SupportsSectionUndo() const { return 1; }

    // An item of the table's item class for this section's type, not yet
    // in the list.
    CSubSection* CreateSubSection();

    // The section record (a property bag, then the item list).
    void Serialize(CArchive& ar) override;
    virtual void SerializeData(CArchive& ar);
    // Fills the section and its items from a version-1 section record (98
    // bytes) and the item records and data that follow it in the file.
    void ReadVersion1Record(CFile* pFile, BYTE* pRecord);
    // Makes this section a deep copy of the other.
    virtual void Clone(const CSection& other);
    void DeleteAllSubSections();

    CSectionHeading* GetHeading() const { return m_pHeading; }
    CSubSectionList& GetSubSectionList() { return m_subSections; }
    const CSubSectionList& GetSubSectionList() const { return m_subSections; }
    CRenderSection* GetRenderSection() const { return m_pRenderSection; }
    // The section's own border background; null for the page background.
    CBackground* GetOwnBackground() const { return m_pOwnBackground; }
    CSubSection* GetFirstSubSection() const;

    // Stores a different style number and marks the document modified.
    void SetStyle(int nStyle);
    int GetAutoBullet() const { return m_nAutoBullet; }
    BOOL HasJustifiedText() const;
    BOOL OnUpdateJustify() const;
    // Justifies the justifiable fields of a section read from an old file
    // that asked for it, once.
    void ApplyOldJustify();

    // ---- character formats by font class
    // Options of ApplyFieldFormats.
    enum { APPLY_RESET_COLOR = 1, APPLY_NOT_SYMBOL_ONLY = 2 };
    // Appends to the editor every non-empty text of the font class (the
    // heading counts as class 3, except in a Name section), each followed
    // by an empty paragraph, so that the class's mixed format can be read.
    void AppendFieldClassText(CRichQlt& editor, int fontClass) const;
    // Re-formats every rich-text field and the heading with the set's
    // format of its font class, limited to dwMask; symbol-font runs keep
    // their face.  APPLY_RESET_COLOR makes the text colour 0;
    // APPLY_NOT_SYMBOL_ONLY changes no attribute and only marks the
    // dominant font as no symbol font.  A text left blank becomes empty.
    void ApplyFieldFormats(const CCharFormatEx98Array& formats, DWORD dwMask, int options);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    CSection();
    // The bag of the section record; kinds with their own records put it
    // behind their own bag.
    void ExchangeMap(CKvMapWordToThings& map, BOOL bStoring);

    CRenderSection* m_pRenderSection;
    int m_nOldJustify;
    int m_nAutoBullet;
    int m_nStyle;
    CSectionHeading* m_pHeading;
    CBackground* m_pOwnBackground;
    CSubSectionList m_subSections;
};

// One row of the section-type class table.
struct SECTION_TYPE_ENTRY {
    CSectionBase::SECTIONTYPE type;
    CRuntimeClass* pSectionClass;
    CRuntimeClass* pSubSectionClass;
};

// The row of the type (row 0, the free-form row, for a type without one);
// null for type 27.
const SECTION_TYPE_ENTRY* FindSectionTypeEntry(CSectionBase::SECTIONTYPE type);
CRuntimeClass* GetSectionClassForType(CSectionBase::SECTIONTYPE type);
CRuntimeClass* GetSubSectionClassForType(CSectionBase::SECTIONTYPE type);
