// The section kinds: what each adds to CSection (defaults, records, the
// fills between sections, the second-page heading's texts, sample dates
// and the classes by which themes match sections).
#pragma once
#include <Records.h>

#include "Section.h"

struct RECORDFORMAT;

class CSectionFreeform : public CSection {
    DECLARE_DYNCREATE(CSectionFreeform)
public:
    int GetBulletFieldIndex() const override { return 0; }
};

class CSectionName : public CSection {
    DECLARE_DYNCREATE(CSectionName)
public:
    void Init(CVtDoc* pDoc, SECTIONTYPE type) override;
    int GetBulletFieldIndex() const override { return -1; }
    int GetFieldAuditFlags(const CSubSection* pItem, int field) const override;
    // Any of the second address's lines or phones has text.
    BOOL HasSecondAddress() const;
    // Fields 0-12 of the first item take the other section's words in this
    // section's formatting; a field without text takes them in its own
    // font class, the bullet its other bullet as it is.
    void CopyTextFrom(const CSectionName& other);
};

class CSectionItems : public CSection {
    DECLARE_DYNCREATE(CSectionItems)
public:
    int GetBulletFieldIndex() const override { return 1; }
};

class CSectionCV : public CSection {
    DECLARE_DYNCREATE(CSectionCV)
public:
    int GetBulletFieldIndex() const override { return -1; }
};

class CSectionLetterContact : public CSection {
    DECLARE_DYNCREATE(CSectionLetterContact)
public:
    int GetBulletFieldIndex() const override { return -1; }
    int GetFieldAuditFlags(const CSubSection* pItem, int field) const override;
    // Field 0 of the first item becomes today's date.
    void SetDateToday();
    // Today as "March 5, 2024": no leading zero on the day.
    static CString FormatToday();
    // The date as FormatToday writes it.
    static CString FormatDate(const CTime& date);
    // The clock FormatToday reads; null puts back the system clock.
    using Clock = CTime (*)();
    static void SetClock(Clock clock);
    // Saves the first item's field texts, or puts them back.
    void SaveOrRestoreItemFieldTexts(BOOL bSave);
    // Fields 1-8 of the first item from eight plain texts, in font class 0.
    void SetAddressLines(const CString lines[8]);
    // Fields 0-18 of the first item take the plain text of the other's,
    // each formatted in its own font class.
    void CopyPlainFrom(const CSectionLetterContact& other);

protected:
    CContact m_saved;
};

class CSectionLetterBody : public CSection {
    DECLARE_DYNCREATE(CSectionLetterBody)
public:
    int GetBulletFieldIndex() const override { return 0; }
};

// Return (24) and delivery (25) addresses of an envelope document.
class CSectionEnvelope : public CSection {
    DECLARE_DYNCREATE(CSectionEnvelope)
public:
    void Init(CVtDoc* pDoc, SECTIONTYPE type) override;
    int GetBulletFieldIndex() const override { return -1; }
    // An own bag {0: 1, 1: omit flag} before the plain section record.
    void Serialize(CArchive& ar) override;

    static CSubSection* GetReturnAddressItem(CVtDoc* pDoc);
    static CSubSection* GetDeliveryAddressItem(CVtDoc* pDoc);
    static int GetOmitReturnAddress(CVtDoc* pDoc);
    static void SetOmitReturnAddress(CVtDoc* pDoc, int bOmit);
    static void SetDeliveryAddressLines(CVtDoc* pDoc, const CString lines[8]);
    // The name, street, city and bullet of the name block into fields 3, 6,
    // 8 and 10 of this section's first item, as they are stored.
    void SetReturnAddressFromName(const CSectionName& name);
    // Fields 1-8 of the first item take the contact's words in their own
    // formatting, trimmed of trailing white space.
    void SetDeliveryAddressFrom(const CSectionLetterContact& contact);

protected:
    int m_bOmitReturnAddress = 0;
};

// The band on follow-on pages, held by the document outside the list.
class CSectionPageHeading : public CSection {
    DECLARE_DYNAMIC(CSectionPageHeading)
public:
    explicit CSectionPageHeading(CVtDoc* pDoc);
    int GetBulletFieldIndex() const override { return -1; }
    int SupportsSectionUndo() const override { return 0; }
    // Its own bag only (version 3): texts, spacing and the kept text.
    void Serialize(CArchive& ar) override;

    // Spacing 720 twips each, texts "&n" and "Page &p".
    void SetDefaults();
    // A version-1 format record's switches: a text switched off is emptied.
    void ReadVersion1(const RECORDFORMAT* record);
    // Keeps the owner's name with "&n" and "&p" turned into blanks.
    void SetOwnerName(const char* name);
    const CString& GetOwnerName() const { return m_strOwnerName; }
    // The two texts with every "&n" replaced once by the owner's name.
    void GetExpandedTexts(CString& left, CString& right);
    int GetSpaceBefore() const { return m_nSpaceBefore; }
    void SetSpaceBefore(int nTwips) { m_nSpaceBefore = nTwips; }
    int GetSpaceAfter() const { return m_nSpaceAfter; }
    void SetSpaceAfter(int nTwips) { m_nSpaceAfter = nTwips; }
    const CString& GetSavedText() const { return m_strSavedText; }

    // Every occurrence of "&n" in the RTF's text replaced by the name, each
    // once, scanning forward (a name holding "&n" itself is not expanded).
    static CString ReplaceNameToken(const CString& rtf, const CString& name);

protected:
    CString m_strSavedText;
    CString m_strOwnerName;
    int m_nSpaceBefore = 720;
    int m_nSpaceAfter = 720;
};

// Sections whose items have a first line and a description.
class CSectionTwoLevel : public CSection {
    DECLARE_DYNAMIC(CSectionTwoLevel)
};

class CSectionAccomplishments : public CSectionTwoLevel {
    DECLARE_DYNCREATE(CSectionAccomplishments)
public:
    int GetBulletFieldIndex() const override { return 1; }
};

class CSectionEducation : public CSectionTwoLevel {
    DECLARE_DYNCREATE(CSectionEducation)
public:
    int GetBulletFieldIndex() const override { return 4; }
    int GetFieldAuditFlags(const CSubSection* pItem, int field) const override;
    // The years of a sample: y, y-4, ... from the first item on.
    void RefreshSampleDates(int& year);
};

class CSectionExperience : public CSectionTwoLevel {
    DECLARE_DYNCREATE(CSectionExperience)
public:
    int GetBulletFieldIndex() const override { return 5; }
    int GetFieldAuditFlags(const CSubSection* pItem, int field) const override;
    // The dates of a sample: (y-3 to y), (y-6 to y-3), ...; a current
    // "present" end date stays.
    void RefreshSampleDates(int& year);
};

class CSectionPublications : public CSectionTwoLevel {
    DECLARE_DYNCREATE(CSectionPublications)
public:
    int GetBulletFieldIndex() const override { return 1; }
    // The publications sections' constant.
    virtual int GetPublicationsConstant() const { return 1152; }
};

// The class by which a theme section is matched at a level (0-3).
int GetThemeMatchClass(const CSection* pSection, int level);
