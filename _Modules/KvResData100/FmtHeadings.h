// The document-wide heading format: the separator written after section
// headings and whether the resume is chronological or functional.
#pragma once
#include <afxwin.h>

// The document reader's record of the oldest document format; the heading
// format is read from it by offset (see ReadVersion1).
struct RECORDFORMAT;

class AFX_EXT_CLASS CFmtHeadings : public CObject {
public:
    // In the order of the headings dialog's choices.
    enum Separator : int {
        SEPARATOR_NONE = 0,
        SEPARATOR_COLON = 1,
        SEPARATOR_SPACE_COLON = 2,
    };

    // Colon, chronological.
    CFmtHeadings();
    CFmtHeadings(const CFmtHeadings& other);
    CFmtHeadings& operator=(const CFmtHeadings& other);
    ~CFmtHeadings() override;

    Separator GetSeparator() const { return m_separator; }
    void SetSeparator(Separator separator) { m_separator = separator; }
    BOOL GetChronological() const { return m_bChronological; }
    void SetChronological(BOOL chronological) { m_bChronological = chronological; }

    // A property bag: key 0 the version (1), key 1 the separator, key 2
    // chronological.  Loading refuses a bag that is not of that version or
    // whose separator is not one of the three, with the generic archive
    // exception and the format unchanged; keys 1 and 2 are optional.
    void Serialize(CArchive& ar) override;

    // Chronological when the word at byte 584 of the old record is 0.
    void ReadVersion1(const RECORDFORMAT* record);

protected:
    Separator m_separator;
    BOOL m_bChronological;
};
