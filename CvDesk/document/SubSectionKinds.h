// The item kinds of the ordinary sections, each with its fixed fields
// (index, kind, font class, flags) and defaults.
#pragma once
#include "SubSection.h"

// Name block: name, two addresses with phones, e-mail, web page, bullet.
class CSubSectionName : public CSubSection {
    DECLARE_DYNCREATE(CSubSectionName)
public:
    void Init(CSection* pSection) override;

protected:
    // Files of version 4.0 or older take the document's bullet.
    void AfterSerializeLoad() override;
};

// One block of text; the Objective and References sections start with
// their sample texts.
class CSubSectionFreeForm : public CSubSection {
    DECLARE_DYNCREATE(CSubSectionFreeForm)
public:
    void Init(CSection* pSection) override;
};

// A job: employer, place, title, dates with their connector, description.
class CSubSectionExperience : public CSubSection {
    DECLARE_DYNCREATE(CSubSectionExperience)
public:
    enum { F_EMPLOYER, F_CITY, F_TITLE, F_START, F_END, F_DESCRIPTION, F_CONNECTOR, F_CONNECTOR_SET };
    void Init(CSection* pSection) override;
    void GetTitle(CString& title) const override;
    // An item whose connector was never initialised gets "to" (except in
    // files of versions 2.x with the " :" separator).
    void UpgradeConnector();
    void LoadFields(CFile* pFile, UINT nLength) override {
        CSubSection::LoadFields(pFile, nLength);
        UpgradeConnector();
    }

protected:
    void AfterSerializeLoad() override { UpgradeConnector(); }
};

class CSubSectionAccomplishments : public CSubSection {
    DECLARE_DYNCREATE(CSubSectionAccomplishments)
public:
    void Init(CSection* pSection) override;
};

// A school: school, location, degree, year, description.
class CSubSectionEducation : public CSubSection {
    DECLARE_DYNCREATE(CSubSectionEducation)
public:
    void Init(CSection* pSection) override;
    void GetTitle(CString& title) const override;
};

class CSubSectionItems : public CSubSection {
    DECLARE_DYNCREATE(CSubSectionItems)
public:
    void Init(CSection* pSection) override;
};

class CSubSectionPublications : public CSubSection {
    DECLARE_DYNCREATE(CSubSectionPublications)
public:
    void Init(CSection* pSection) override;
};

class CSubSectionCV : public CSubSection {
    DECLARE_DYNCREATE(CSubSectionCV)
public:
    void Init(CSection* pSection) override;
};

// The letter's contact block: date, addressee, spacing and greeting.
class CSubSectionLetterContact : public CSubSection {
    DECLARE_DYNCREATE(CSubSectionLetterContact)
public:
    enum { FIELD_COUNT = 19 };
    void Init(CSection* pSection) override;
};

class CSubSectionLetterBody : public CSubSection {
    DECLARE_DYNCREATE(CSubSectionLetterBody)
public:
    void Init(CSection* pSection) override;
};

// An envelope address: endorsement, addressee lines, bullet.
class CSubSectionEnvelope : public CSubSection {
    DECLARE_DYNCREATE(CSubSectionEnvelope)
public:
    enum { FIELD_COUNT = 11 };
    void Init(CSection* pSection) override;
};

// The band of follow-on pages: left and right texts, two kept numbers.
class CSubSectionPageHeading : public CSubSection {
    DECLARE_DYNCREATE(CSubSectionPageHeading)
public:
    void Init(CSection* pSection) override;
    // Shown when some field has text.
    int IsShown() const override;
};
