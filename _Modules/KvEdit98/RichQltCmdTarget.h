// CRichQltCmdTarget: the command target of one editor.  It carries the
// handlers and enabling rules of every editing command, ids 900 to 976;
// the bullet commands live in the bullet command target it owns and asks
// first.
#pragma once
#include <afxwin.h>

class CBulletCmdTarget;
class CRichQlt;

class AFX_EXT_CLASS CRichQltCmdTarget : public CCmdTarget {
    DECLARE_DYNAMIC(CRichQltCmdTarget)
public:
    // One row of the font sizes: menu text, points, command id.
    struct TABLE {
        const char* text;
        UINT points;
        UINT id;
    };
    // The ten sizes of the size commands, smallest first.
    static const TABLE m_table[10];

    // The editor is not owned; the bullet target is made for it.
    explicit CRichQltCmdTarget(CRichQlt* pQlt);
    ~CRichQltCmdTarget() override;

    // The points of the size command id; the first row's when none matches.
    static UINT GetFontSizePoints(UINT id);
    // Appends the ten sizes as string items in table order; TRUE.
    static int AppendFontSizeMenuItems(CMenu* pMenu);

    // The bullet target first, then this target's own map.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    DECLARE_MESSAGE_MAP()

    CRichQlt* m_pQlt;
    CBulletCmdTarget* m_pBulletCmdTarget;
};
