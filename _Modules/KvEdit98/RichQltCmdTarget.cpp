// The command target of one editor.
#include "RichQltCmdTarget.h"

#include "BulletCmdTarget.h"
#include "RichQlt.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CRichQltCmdTarget, CCmdTarget)

BEGIN_MESSAGE_MAP(CRichQltCmdTarget, CCmdTarget)
END_MESSAGE_MAP()

const CRichQltCmdTarget::TABLE CRichQltCmdTarget::m_table[10] = {
    {"&8", 8, 916},   {"&9", 9, 917},   {"1&0", 10, 918}, {"1&1", 11, 919}, {"1&2", 12, 920},
    {"1&3", 13, 921}, {"1&4", 14, 922}, {"1&6", 16, 923}, {"&24", 24, 924}, {"48", 48, 925},
};

CRichQltCmdTarget::CRichQltCmdTarget(CRichQlt* pQlt) : m_pQlt(pQlt), m_pBulletCmdTarget(new CBulletCmdTarget(pQlt)) {}

CRichQltCmdTarget::~CRichQltCmdTarget() { delete m_pBulletCmdTarget; }

UINT CRichQltCmdTarget::GetFontSizePoints(UINT id) {
    for (const TABLE& row : m_table)
        if (row.id == id) return row.points;
    return m_table[0].points;
}

int CRichQltCmdTarget::AppendFontSizeMenuItems(CMenu* pMenu) {
    for (const TABLE& row : m_table) pMenu->AppendMenu(MF_STRING, row.id, row.text);
    return TRUE;
}

BOOL CRichQltCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (m_pBulletCmdTarget && m_pBulletCmdTarget->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
