// CBulletMenu: the popup menu of the bullet commands, "Apply" (showing the
// current bullet character as its check-mark picture), "Remove" and
// "More...".  The owner sets the three command ids, builds the menu, and
// checks the Apply item as it wishes.
#pragma once
#include "BulletBitmap.h"

class AFX_EXT_CLASS CBulletMenu : public CMenu {
    DECLARE_DYNAMIC(CBulletMenu)
public:
    CBulletMenu();
    ~CBulletMenu() override;

    void SetCommandID(UINT nApplyID, UINT nRemoveID, UINT nMoreID);
    // Builds the menu anew, with character 159 of "Wingdings" as the
    // picture of the Apply item.
    virtual BOOL Create();
    // Draws a new picture and puts it on the Apply item, checked and
    // unchecked; FALSE when the menu has no such item.
    BOOL SetBulletBitmap(LPCSTR lpszFaceName, char ch);

protected:
    CBulletBitmap m_bitmap;
    UINT m_nApplyID;
    UINT m_nRemoveID;
    UINT m_nMoreID;
};
