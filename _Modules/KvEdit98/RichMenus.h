// The popup menus of an editor, built from the library's own strings: the
// edit menu, the font-size menu, the format menu and the editor's context
// menu, which joins the edit menu, the format menu and the synonyms of the
// thesaurus.  Every item carries an editing command id, so the editor's
// command targets run and enable them.  Which optional parts appear is
// asked of the editor host.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

#include "BulletMenu.h"
#include "ColorMenu.h"
#include "ThesMenuSynonyms.h"

class CRichQlt;

// A string array that loads a string resource and splits it.
class AFX_EXT_CLASS CStringArrayEx : public CStringArray {
public:
    // Empties the array, loads the string through the class library's
    // resource search and appends its parts between separators in order.
    // TRUE when at least one part was found.
    int LoadAndSplit(UINT nID, char separator);
};

// Cut, copy and paste, optionally undo and select all.
class AFX_EXT_CLASS CMenuEdit : public CMenu {
public:
    enum {
        FLAG_SELECT_ALL = 0x1,  // a separator, then "Select All"
        FLAG_UNDO = 0x2,        // "Undo" and a separator first
        FLAG_EDITOR_IDS = 0x4,  // the editor's ids in place of the standard edit ids
    };

    CMenuEdit();
    ~CMenuEdit() override;

    // A new popup menu; TRUE.
    virtual int Create(DWORD flags);
};

// The ten font sizes of the size commands.
class AFX_EXT_CLASS CMenuFontSize : public CMenu {
public:
    CMenuFontSize();
    ~CMenuFontSize() override;

    // A new popup menu; TRUE when it could be made.
    virtual int Create();
};

// Effects, colour, size, font, bullets, insert, alignment and tabs.
class AFX_EXT_CLASS CMenuRichFormat : public CMenu {
public:
    enum FLAGS : DWORD {
        FLAGS_NONE = 0,
        FLAGS_NEW_PAGE = 0x2,  // a separator and "New Page" at the end
    };

    CMenuRichFormat();
    ~CMenuRichFormat() override;

    // A new popup menu; the colour and bullet submenus only when the host
    // offers them.  TRUE.
    virtual int Create(FLAGS flags);
    // The bullet and colour submenus, then this menu.
    BOOL DestroyMenu();

protected:
    CColorMenu m_menuColor;
    CBulletMenu m_menuBullet;
};

// The context menu of one editor.  It is built right before it is shown
// and destroyed right after.
class AFX_EXT_CLASS CMenuRichContext : public CMenuEdit {
public:
    // The editor is not owned.
    explicit CMenuRichContext(CRichQlt* pQlt);
    ~CMenuRichContext() override;

    using CMenuEdit::Create;
    // The edit menu with undo and select all, the format submenu and, when
    // the host offers the thesaurus, the synonyms submenu.  TRUE.
    virtual int Create();
    // The format submenu, the synonyms submenu, then this menu.
    BOOL DestroyMenu();

    const CThesMenuSynonyms& GetMenuThesSynonyms() const { return m_menuSynonyms; }
    CThesMenuSynonyms& GetMenuThesSynonyms() { return m_menuSynonyms; }
    CRichQlt* GetRichQlt() const { return m_pQlt; }

protected:
    CThesMenuSynonyms m_menuSynonyms;
    CMenuRichFormat m_menuFormat;
    CRichQlt* m_pQlt;
};
