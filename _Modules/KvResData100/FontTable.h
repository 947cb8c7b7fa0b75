// The font table of a document: one CCharAtt for each class of text, with
// its saved form and the conversions of the older document formats.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

#include "CharAtt.h"

// The document reader's record of the oldest document format; its font
// records are read by offset (see ReadVersion1).
struct RECORDFORMAT;

class AFX_EXT_CLASS CXFontTable : public CObject {
    DECLARE_SERIAL(CXFontTable)
public:
    enum FIELD_CLASS {
        FC_TEXT = 0,
        FC_NAME = 1,
        FC_ADDRESS = 2,
        FC_HEADING = 3,
        FC_EMPLOYER = 4,
        FC_SCHOOL = 5,
        FC_TOPIC = 6,
        FC_JOBTITLE = 7,
        FC_DEGREE = 8,
        FC_DATES = 9,
        FC_CVHEADING = 10,
        FC_PUBLICATIONS = 11,
        FC_SUPERTEXT = 12,
        FC_COUNT = 13,
    };

    CXFontTable();
    ~CXFontTable() override;
    CXFontTable(const CXFontTable&) = delete;
    CXFontTable& operator=(const CXFontTable& other);

    void SetToDefault();
    unsigned GetCount() const { return (unsigned)m_entries.GetSize(); }
    // An index outside the table raises the invalid-argument exception.
    CCharAtt& operator[](int index) { return m_entries.ElementAt(index); }
    const CCharAtt& operator[](int index) const { return m_entries.ElementAt(index); }
    void SetAt(int index, const CCharAtt& entry) { m_entries.ElementAt(index) = entry; }

    // A property bag (version 2), the WORD count, then each entry.
    void Serialize(CArchive& ar) override;
    void AssertValid() const override {}
    void Dump(CDumpContext&) const override {}

    // The five font records of the oldest document format, which begin at
    // byte 34 of its record (51 bytes each).
    void ReadVersion1(const RECORDFORMAT* record);

protected:
    CArray<CCharAtt, const CCharAtt&> m_entries;
};
