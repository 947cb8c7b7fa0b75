// The base of every section of a resume, letter or envelope document: its
// kind and the document that owns it.
#pragma once
#include <afxwin.h>

// The resume document class; a section only keeps a pointer to its owner
// and calls nothing on it.
class CVtDoc;

class AFX_EXT_CLASS CSectionBase : public CCmdTarget {
    DECLARE_DYNAMIC(CSectionBase)
public:
    // The kinds of sections; every kind has one row of CSectionTypeLookup.
    enum SECTIONTYPE : int {
        ST_NAME = 0,
        ST_OBJECTIVE = 1,
        ST_HIGHLIGHTS = 2,
        ST_EXPERIENCE = 3,
        ST_ACCOMPLISHMENTS = 4,
        ST_EMPLOYMENT = 5,
        ST_EDUCATION = 6,
        ST_PERSONAL = 7,
        ST_AFFILIATIONS = 8,
        ST_COMMUNITY = 9,
        ST_LANGUAGES = 10,
        ST_HOBBIES = 11,
        ST_MILITARY = 12,
        ST_LICENSE = 13,
        ST_PUBLICATIONS = 14,
        ST_AWARDS = 15,
        ST_SECURITY = 16,
        ST_TESTIMONIALS = 17,
        ST_OTHER = 18,
        ST_REFERENCES = 19,
        ST_CV = 20,
        ST_APPRENTICESHIP = 21,
        ST_LETTER_CONTACT = 22,
        ST_LETTER_BODY = 23,
        ST_ENVELOPE_RETURN = 24,
        ST_ENVELOPE_DELIVERY = 25,
        ST_SECOND_PAGE_HEADING = 26,
        ST_PAGE = 27,
        ST_KEYWORDS = 28,
    };

    // Type not set (-1), no document.
    CSectionBase();
    ~CSectionBase() override;

    virtual void Init(CVtDoc* document, SECTIONTYPE type);

    // The type, or 0 while none was set.
    SECTIONTYPE GetType() const;
    void SetType(SECTIONTYPE type) { m_type = type; }
    void SetDocument(CVtDoc* document) { m_pDocument = document; }
    CVtDoc* GetDocument() const { return m_pDocument; }

protected:
    SECTIONTYPE m_type;
    CVtDoc* m_pDocument;
};
