#include "TriStateUnderlineType.h"

IMPLEMENT_DYNAMIC(CTriStateUnderlineType, CObject)

// The token's number is the control's underline code: line style x 1024,
// plus 256 for the double kinds.
const CTriStateUnderlineType::TYPE_DESC CTriStateUnderlineType::m_lookup[7] = {
    {UNDERLINE_NONE, "", 0, 0, "", ""},
    {UNDERLINE_SINGLE, "_______", 1, 0, "ul", "QLTul1024"},
    {UNDERLINE_DASH, "------------", 2, 0, "ul", "QLTul2048"},
    {UNDERLINE_DOTTED, "............", 3, 0, "uld", "QLTul3072"},
    {UNDERLINE_DOUBLE, "=======", 1, 1, "uldb", "QLTul1280"},
    {UNDERLINE_DOUBLE_DASH, "= = = = = ", 2, 1, "uldb", "QLTul2304"},
    {UNDERLINE_DOUBLE_DOTTED, ":::::::::::::", 3, 1, "uld", "QLTul3328"},
};

void CTriStateUnderlineType::GetUnderlineTypes(CArray<const TYPE_DESC*, const TYPE_DESC*>* types) {
    types->RemoveAll();
    for (const TYPE_DESC& row : m_lookup)
        types->Add(&row);
}
