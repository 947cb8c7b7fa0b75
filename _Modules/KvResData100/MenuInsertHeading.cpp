// The insert-heading menu: the section kinds in four groups.
#include "MenuInsertHeading.h"

#include "ModelStrings.h"
#include "SectionTypeLookup.h"
#include "resource.h"

#include <vector>

namespace {

typedef CSectionBase MS;

// The members of each group, in menu order.
const std::vector<MS::SECTIONTYPE> kGroups[CMenuInsertHeading::GROUP_COUNT] = {
    {MS::ST_NAME, MS::ST_OBJECTIVE, MS::ST_EXPERIENCE, MS::ST_EDUCATION, MS::ST_REFERENCES},
    {MS::ST_ACCOMPLISHMENTS, MS::ST_EMPLOYMENT},
    {MS::ST_PERSONAL, MS::ST_PUBLICATIONS, MS::ST_LANGUAGES, MS::ST_APPRENTICESHIP, MS::ST_CV},
    {MS::ST_HIGHLIGHTS, MS::ST_AFFILIATIONS, MS::ST_COMMUNITY, MS::ST_HOBBIES, MS::ST_MILITARY, MS::ST_LICENSE,
     MS::ST_AWARDS, MS::ST_SECURITY, MS::ST_TESTIMONIALS, MS::ST_KEYWORDS, MS::ST_OTHER},
};

}  // namespace

CMenuInsertHeading::CMenuInsertHeading() = default;

CMenuInsertHeading::~CMenuInsertHeading() { DestroyAll(); }

// The popup destroys the submenus it holds; a submenu that never joined it
// is destroyed on its own.
void CMenuInsertHeading::DestroyAll() {
    for (CMenu& group : m_groups) {
        if (m_hMenu && group.m_hMenu) {
            const int count = (int)GetMenuItemCount();
            for (int i = 0; i < count; ++i) {
                if (::GetSubMenu(m_hMenu, i) == group.m_hMenu) {
                    group.Detach();
                    break;
                }
            }
        }
        if (group.m_hMenu) group.DestroyMenu();
    }
    if (m_hMenu) DestroyMenu();
}

BOOL CMenuInsertHeading::Create(UINT baseCommandID) {
    DestroyAll();
    if (!CreatePopupMenu()) return FALSE;
    const CString titles = LoadModelString(IDS_INSERT_HEADING_GROUPS);
    for (int g = 0; g < GROUP_COUNT; ++g) {
        CMenu& group = m_groups[g];
        if (!group.CreatePopupMenu()) return FALSE;
        for (MS::SECTIONTYPE type : kGroups[g])
            group.AppendMenu(MF_STRING, baseCommandID + (UINT)type,
                             CSectionTypeLookup::GetDefaultHeadingASCII(type));
        CString title;
        AfxExtractSubString(title, titles, g, '\n');
        AppendMenu(MF_POPUP | MF_STRING, (UINT_PTR)group.m_hMenu, title);
    }
    return TRUE;
}
