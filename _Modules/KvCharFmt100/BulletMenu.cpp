/*
 * Builds a three-item popup and keeps the picture of its Apply item in a bitmap member.
 * SetCommandID has to run before Create, since the ids are fixed when the items are appended and
 * SetBulletBitmap later finds the Apply item by its id.
 */
#include "BulletMenu.h"

#include "KvCharFmt100.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CBulletMenu, CMenu)

namespace {
constexpr char kDefaultFace[] = "Wingdings";
constexpr char kDefaultBullet = (char)159;
}  // namespace

CBulletMenu::CBulletMenu() : m_nApplyID(0), m_nRemoveID(0), m_nMoreID(0) {}

CBulletMenu::~CBulletMenu() {
    // The menu goes first, as its item refers to the bitmap without owning it.
    DestroyMenu();
    m_bitmap.DeleteObject();
}

void CBulletMenu::SetCommandID(UINT nApplyID, UINT nRemoveID, UINT nMoreID) {
    m_nApplyID = nApplyID;
    m_nRemoveID = nRemoveID;
    m_nMoreID = nMoreID;
}

BOOL CBulletMenu::Create() {
    DestroyMenu();
    if (!CreatePopupMenu())
        return FALSE;
    AppendMenu(MF_STRING, m_nApplyID, CKvCharFmt100::LoadStringLine(IDS_BULLET_MENU, 0));
    // This works only after the Apply item is appended, because the item is looked up by command.
    SetBulletBitmap(kDefaultFace, kDefaultBullet);
    AppendMenu(MF_STRING, m_nRemoveID, CKvCharFmt100::LoadStringLine(IDS_BULLET_MENU, 1));
    AppendMenu(MF_SEPARATOR);
    AppendMenu(MF_STRING, m_nMoreID, CKvCharFmt100::LoadStringLine(IDS_BULLET_MENU, 2));
    return TRUE;
}

BOOL CBulletMenu::SetBulletBitmap(LPCSTR lpszFaceName, char ch) {
    // The item first lets go of the picture it shows, so that it never
    // holds a deleted bitmap.
    if (GetSafeHmenu())
        ::SetMenuItemBitmaps(GetSafeHmenu(), m_nApplyID, MF_BYCOMMAND, nullptr, nullptr);
    m_bitmap.Create(lpszFaceName, ch);
    if (!GetSafeHmenu() || !m_bitmap.GetSafeHandle())
        return FALSE;
    return SetMenuItemBitmaps(m_nApplyID, MF_BYCOMMAND, &m_bitmap, &m_bitmap);
}
