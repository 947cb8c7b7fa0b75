// The editor's menus, built from the library's menu strings.
#include "RichMenus.h"

#include "KvEdit98.h"
#include "KvEditHost.h"
#include "RichQlt.h"
#include "RichQltCmdTarget.h"
#include "resource.h"

#include <afxres.h>

namespace {

// Part i of a split menu string; empty when the string has fewer parts.
CString PartAt(const CStringArrayEx& parts, int i) { return i < parts.GetSize() ? parts[i] : CString(); }

BOOL HostOffers(CKvEditHost::FEATURE feature) { return CKvEdit98::GetHost().IsFeatureEnabled(feature) != 0; }

}  // namespace

// ---- CStringArrayEx

int CStringArrayEx::LoadAndSplit(UINT nID, char separator) {
    RemoveAll();
    CString text;
    if (!text.LoadString(nID)) return FALSE;
    int from = 0;
    for (;;) {
        const int at = text.Find(separator, from);
        if (at < 0) {
            Add(text.Mid(from));
            break;
        }
        Add(text.Mid(from, at - from));
        from = at + 1;
    }
    return GetSize() > 0;
}

// ---- CMenuEdit

CMenuEdit::CMenuEdit() = default;
CMenuEdit::~CMenuEdit() = default;

int CMenuEdit::Create(DWORD flags) {
    if (GetSafeHmenu()) CMenu::DestroyMenu();
    if (!CreatePopupMenu()) return FALSE;
    CStringArrayEx parts;
    parts.LoadAndSplit(IDS_QLT_MENU_EDIT, '\n');
    const bool editorIds = (flags & FLAG_EDITOR_IDS) != 0;
    if (flags & FLAG_UNDO) {
        AppendMenu(MF_STRING, editorIds ? ID_QLT_UNDO : ID_EDIT_UNDO, PartAt(parts, 0));
        AppendMenu(MF_SEPARATOR);
    }
    AppendMenu(MF_STRING, editorIds ? ID_QLT_CUT : ID_EDIT_CUT, PartAt(parts, 1));
    AppendMenu(MF_STRING, editorIds ? ID_QLT_COPY : ID_EDIT_COPY, PartAt(parts, 2));
    AppendMenu(MF_STRING, editorIds ? ID_QLT_PASTE : ID_EDIT_PASTE, PartAt(parts, 3));
    if (flags & FLAG_SELECT_ALL) {
        AppendMenu(MF_SEPARATOR);
        AppendMenu(MF_STRING, ID_QLT_SELECT_ALL, PartAt(parts, 4));
    }
    return TRUE;
}

// ---- CMenuFontSize

CMenuFontSize::CMenuFontSize() = default;
CMenuFontSize::~CMenuFontSize() = default;

int CMenuFontSize::Create() {
    if (GetSafeHmenu()) CMenu::DestroyMenu();
    if (!CreatePopupMenu()) return FALSE;
    return CRichQltCmdTarget::AppendFontSizeMenuItems(this);
}

// ---- CMenuRichFormat

CMenuRichFormat::CMenuRichFormat() { m_menuColor.SetCommandID(ID_QLT_COLOR_FIRST); }

CMenuRichFormat::~CMenuRichFormat() { DestroyMenu(); }

int CMenuRichFormat::Create(FLAGS flags) {
    if (GetSafeHmenu()) DestroyMenu();
    if (!CreatePopupMenu()) return FALSE;
    CStringArrayEx parts;
    parts.LoadAndSplit(IDS_QLT_MENU_FORMAT, '\n');

    AppendMenu(MF_STRING, ID_QLT_BOLD, PartAt(parts, 0));
    AppendMenu(MF_STRING, ID_QLT_ITALIC, PartAt(parts, 1));
    AppendMenu(MF_STRING, ID_QLT_UNDERLINE, PartAt(parts, 2));

    if (HostOffers(CKvEditHost::featureColor)) {
        if (!m_menuColor.GetSafeHmenu()) m_menuColor.Create();
        if (m_menuColor.GetSafeHmenu())
            AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_menuColor.GetSafeHmenu()), PartAt(parts, 3));
    }

    // The size menu becomes part of this menu and goes with it.
    CMenuFontSize size;
    if (size.Create()) AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(size.Detach()), PartAt(parts, 4));

    AppendMenu(MF_SEPARATOR);
    AppendMenu(MF_STRING, ID_QLT_FONT, PartAt(parts, 5));
    AppendMenu(MF_SEPARATOR);

    if (HostOffers(CKvEditHost::featureBullet)) {
        m_menuBullet.SetCommandID(ID_QLT_BULLET_APPLY, ID_QLT_BULLET_REMOVE, ID_QLT_BULLET_CHOOSE);
        if (m_menuBullet.Create())
            AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_menuBullet.GetSafeHmenu()), PartAt(parts, 6));
    }

    CMenu insert;
    if (insert.CreatePopupMenu()) {
        insert.AppendMenu(MF_STRING, ID_QLT_INSERT_SYMBOL, PartAt(parts, 8));
        if (HostOffers(CKvEditHost::featurePicture))
            insert.AppendMenu(MF_STRING, ID_QLT_INSERT_PICTURE, PartAt(parts, 9));
        insert.AppendMenu(MF_SEPARATOR);
        insert.AppendMenu(MF_STRING, ID_QLT_SOFT_RETURN, PartAt(parts, 10));
        insert.AppendMenu(MF_STRING, ID_QLT_PAGE_BREAK, PartAt(parts, 11));
        AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), PartAt(parts, 7));
    }

    AppendMenu(MF_SEPARATOR);

    CMenu alignment;
    if (alignment.CreatePopupMenu()) {
        alignment.AppendMenu(MF_STRING, ID_QLT_ALIGN_LEFT, PartAt(parts, 13));
        alignment.AppendMenu(MF_STRING, ID_QLT_ALIGN_RIGHT, PartAt(parts, 14));
        alignment.AppendMenu(MF_STRING, ID_QLT_ALIGN_CENTER, PartAt(parts, 15));
        alignment.AppendMenu(MF_STRING, ID_QLT_ALIGN_JUSTIFY, PartAt(parts, 16));
        AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(alignment.Detach()), PartAt(parts, 12));
    }

    AppendMenu(MF_STRING, ID_QLT_TABS, PartAt(parts, 17));

    if (flags & FLAGS_NEW_PAGE) {
        AppendMenu(MF_SEPARATOR);
        AppendMenu(MF_STRING, ID_QLT_NEW_PAGE, PartAt(parts, 18));
    }
    return TRUE;
}

BOOL CMenuRichFormat::DestroyMenu() {
    // The submenus first, so that their objects let go of their handles
    // before this menu's destruction takes them along.
    if (m_menuBullet.GetSafeHmenu()) m_menuBullet.DestroyMenu();
    if (m_menuColor.GetSafeHmenu()) m_menuColor.DestroyMenu();
    return CMenu::DestroyMenu();
}

// ---- CMenuRichContext

CMenuRichContext::CMenuRichContext(CRichQlt* pQlt) : m_pQlt(pQlt) {}

CMenuRichContext::~CMenuRichContext() { DestroyMenu(); }

int CMenuRichContext::Create() {
    if (GetSafeHmenu()) DestroyMenu();
    if (!CMenuEdit::Create(FLAG_SELECT_ALL | FLAG_UNDO | FLAG_EDITOR_IDS)) return FALSE;
    CStringArrayEx parts;
    parts.LoadAndSplit(IDS_QLT_MENU_CONTEXT, '\n');

    if (m_menuFormat.Create(CMenuRichFormat::FLAGS_NONE))
        AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_menuFormat.GetSafeHmenu()), PartAt(parts, 0));

    // The synonyms are filled in when the menu is about to show.
    if (HostOffers(CKvEditHost::featureThesaurus) && m_menuSynonyms.Create(ID_QLT_THESAURUS))
        AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_menuSynonyms.GetSafeHmenu()), PartAt(parts, 1));
    return TRUE;
}

BOOL CMenuRichContext::DestroyMenu() {
    m_menuFormat.DestroyMenu();
    if (m_menuSynonyms.GetSafeHmenu()) m_menuSynonyms.DestroyMenu();
    return CMenu::DestroyMenu();
}
