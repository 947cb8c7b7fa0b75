// The bullet style and the bullet commands of an editor.
#include "BulletCmdTarget.h"

#include "BulletMenu.h"
#include "KvEdit98.h"
#include "KvEditHost.h"
#include "RichQlt.h"
#include "SymbolDlg.h"
#include "resource.h"

// ---- the style

CBulletStyle98::CBulletStyle98() : m_strTypeface("Wingdings"), m_chBullet(static_cast<char>(159)) {}

CBulletStyle98::CBulletStyle98(const CBulletStyle98& other)
    : CObject(), m_strTypeface(other.m_strTypeface), m_chBullet(other.m_chBullet) {}

CBulletStyle98& CBulletStyle98::operator=(const CBulletStyle98& other) {
    m_strTypeface = other.m_strTypeface;
    m_chBullet = other.m_chBullet;
    return *this;
}

CBulletStyle98::~CBulletStyle98() = default;

void CBulletStyle98::Set(const char* typeface, char character) {
    m_strTypeface = typeface ? typeface : "";
    m_chBullet = character;
}

// ---- the commands

namespace {

// Puts the style's bullet in front of the selected paragraphs.
void BulletSelection(CQLT32_Emulator& qlt, const CBulletStyle98& style) {
    const BOOL samePar = qlt.GetCurPar() == qlt.GetSelToPar();
    qlt.BulletSelectedParagraph(style.GetBulletTypeface(), static_cast<unsigned char>(style.GetBulletChar()), samePar);
}

}  // namespace

IMPLEMENT_DYNAMIC(CBulletCmdTarget, CCmdTarget)

BEGIN_MESSAGE_MAP(CBulletCmdTarget, CCmdTarget)
    ON_COMMAND(ID_QLT_BULLET_TOGGLE, &CBulletCmdTarget::OnBulletToggle)
    ON_UPDATE_COMMAND_UI(ID_QLT_BULLET_TOGGLE, &CBulletCmdTarget::OnUpdateBulletToggle)
    ON_COMMAND(ID_QLT_BULLET_CHOOSE, &CBulletCmdTarget::OnBulletChoose)
    ON_UPDATE_COMMAND_UI(ID_QLT_BULLET_CHOOSE, &CBulletCmdTarget::OnUpdateBulletChoose)
    ON_COMMAND(ID_QLT_BULLET_APPLY, &CBulletCmdTarget::OnBulletApplyCmd)
    ON_UPDATE_COMMAND_UI(ID_QLT_BULLET_APPLY, &CBulletCmdTarget::OnUpdateBulletApply)
    ON_COMMAND(ID_QLT_BULLET_REMOVE, &CBulletCmdTarget::OnBulletRemove)
    ON_UPDATE_COMMAND_UI(ID_QLT_BULLET_REMOVE, &CBulletCmdTarget::OnUpdateBulletRemove)
END_MESSAGE_MAP()

CBulletCmdTarget::CBulletCmdTarget(CRichQlt* pQlt) : m_pQlt(pQlt) {}

CBulletCmdTarget::~CBulletCmdTarget() = default;

void CBulletCmdTarget::SetStyle(const CBulletStyle98& style) {
    m_style.Set(style.GetBulletTypeface(), style.GetBulletChar());
}

BOOL CBulletCmdTarget::CanBullet() {
    return m_pQlt && ::IsWindow(m_pQlt->GetSafeHwnd()) && !m_pQlt->GetSingleLineEdit();
}

void CBulletCmdTarget::OnBulletApply(int apply) {
    if (!CanBullet()) return;
    if (m_pQlt->IsBullet() && !apply) {
        m_pQlt->RemoveParagraphBullet();
    } else if (apply) {
        BulletSelection(*m_pQlt, m_style);
    }
    m_pQlt->SetFocus();
}

void CBulletCmdTarget::OnBulletToggle() {
    if (!CanBullet()) return;
    if (m_pQlt->IsBullet()) {
        m_pQlt->RemoveParagraphBullet();
        return;
    }
    m_pQlt->SetBulletIndent(kBulletIndent);
    BulletSelection(*m_pQlt, m_style);
}

void CBulletCmdTarget::OnUpdateBulletToggle(CCmdUI* pCmdUI) {
    if (!CanBullet()) {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(0);
        return;
    }
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_pQlt->IsBullet() ? 1 : 0);
}

void CBulletCmdTarget::OnBulletChoose() {
    if (!CanBullet()) return;
    CString title;
    title.LoadString(IDS_QLT_BULLET_TITLE);
    CSymbolDlg dialog(CDC::FromHandle(CKvEdit98::GetHost().GetPrinterStateViewAsDC()), title, m_pQlt);
    CSymbolDlg::SYMBOL symbol;
    symbol.strFaceName = m_style.GetBulletTypeface();
    symbol.cChar = m_style.GetBulletChar();
    symbol.nCharSet = SYMBOL_CHARSET;
    dialog.Set(symbol);
    if (dialog.DoModal() != IDOK) return;
    dialog.Get(&symbol);
    // The chosen character set is not kept: bullets are always symbols.
    m_style.Set(symbol.strFaceName, symbol.cChar);
    OnBulletApply(TRUE);
}

void CBulletCmdTarget::OnUpdateBulletChoose(CCmdUI* pCmdUI) { pCmdUI->Enable(CanBullet()); }

void CBulletCmdTarget::OnBulletApplyCmd() { OnBulletApply(TRUE); }

void CBulletCmdTarget::OnUpdateBulletApply(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CanBullet());
    // The bullet submenu shows the bullet that Apply will use.
    CMenu* sub = pCmdUI->m_pSubMenu;
    if (sub && sub->IsKindOf(RUNTIME_CLASS(CBulletMenu)) && sub->GetSafeHmenu())
        static_cast<CBulletMenu*>(sub)->SetBulletBitmap(m_style.GetBulletTypeface(), m_style.GetBulletChar());
}

void CBulletCmdTarget::OnBulletRemove() { OnBulletApply(FALSE); }

void CBulletCmdTarget::OnUpdateBulletRemove(CCmdUI* pCmdUI) { pCmdUI->Enable(CanBullet()); }
