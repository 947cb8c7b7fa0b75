// What depends only on the kind of a section: its heading alternatives,
// whether it is a resume section, its help-video context and its place in
// the canonical order of headings.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

#include "SectionBase.h"

class AFX_EXT_CLASS CSectionTypeLookup : public CObject {
public:
    typedef CSectionBase::SECTIONTYPE SECTIONTYPE;

    enum FLAGS {
        FLAG_NONE = 0,
        // The kinds of resume sections (not letter, envelope or page parts).
        FLAG_RESUME = 1,
    };

    struct SECTIONTYPE_DESC {
        SECTIONTYPE type;
        int headingStringID;
        int flags;
        const char* videoContext;
    };

    CSectionTypeLookup() = delete;

    static int GetFlags(SECTIONTYPE type);
    static CString GetVideoContext(SECTIONTYPE type);
    // Empties the array, then appends every non-empty line of the kind's
    // heading string, in order.
    static void GetAllHeadings(SECTIONTYPE type, CStringArray* headings);
    // The first of GetAllHeadings (empty when there is none).
    static CString GetDefaultHeadingASCII(SECTIONTYPE type);
    // TRUE when b's row comes before a's row in the canonical order.
    static BOOL SortSwapHeadings(SECTIONTYPE a, SECTIONTYPE b);

protected:
    // The first row holding the type; row 0 for a type no row holds.
    static int GetTableIndex(SECTIONTYPE type);
    static const SECTIONTYPE_DESC& GetSectionTypeDesc(SECTIONTYPE type);
    static int GetHeadingResourceID(SECTIONTYPE type);

    static const SECTIONTYPE_DESC s_table[29];
};
