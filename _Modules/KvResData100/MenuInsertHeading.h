// The popup menu of resume headings from which the user inserts a new
// section: four submenus of section kinds, each item the kind's default
// heading.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CMenuInsertHeading : public CMenu {
public:
    enum { GROUP_COUNT = 4 };

    // Nothing is created yet.
    CMenuInsertHeading();
    // Destroys the popup with its submenus.
    ~CMenuInsertHeading() override;
    CMenuInsertHeading(const CMenuInsertHeading&) = delete;
    CMenuInsertHeading& operator=(const CMenuInsertHeading&) = delete;

    // Builds the popup; each item's command id is the base plus its section
    // type.  FALSE when a menu cannot be created.
    BOOL Create(UINT baseCommandID);

protected:
    void DestroyAll();

    CMenu m_groups[GROUP_COUNT];
};
