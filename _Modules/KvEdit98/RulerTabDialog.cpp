// The ruler's Tabs dialog.
#include "RulerTabDialog.h"

#include "KvEdit98.h"
#include "resource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

BEGIN_MESSAGE_MAP(CRulerTabDialog, CDialog2)
ON_BN_CLICKED(IDC_RULER_TAB_SET, &CRulerTabDialog::OnSet)
ON_BN_CLICKED(IDC_RULER_TAB_CLEAR, &CRulerTabDialog::OnClear)
ON_BN_CLICKED(IDC_RULER_TAB_CLEARALL, &CRulerTabDialog::OnClearall)
ON_LBN_SELCHANGE(IDC_RULER_TAB_LIST, &CRulerTabDialog::OnSelchangeTablist)
ON_BN_CLICKED(IDC_RULER_ALIGN_LEFT, &CRulerTabDialog::OnAleft)
ON_BN_CLICKED(IDC_RULER_ALIGN_CENTER, &CRulerTabDialog::OnAcenter)
ON_BN_CLICKED(IDC_RULER_ALIGN_RIGHT, &CRulerTabDialog::OnAright)
ON_EN_UPDATE(IDC_RULER_TAB_POSITION, &CRulerTabDialog::OnUpdatePosition)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CRulerTabDialog::CRulerTabDialog(CWnd* pParent)
    : CDialog2(IDD_RULER_TABS, pParent, CKvEdit98::GetInstanceHandle()),
      m_editPosition(0),
      m_bInches(TRUE),
      m_dTwipsPerUnit(1440.0),
      m_pRuler(nullptr),
      m_savedTabs{},
      m_nSavedTabCount(0),
      m_bSettingField(FALSE) {}

CRulerTabDialog::~CRulerTabDialog() = default;

void CRulerTabDialog::UseInches() {
    m_bInches = TRUE;
    m_dTwipsPerUnit = 1440.0;
}

void CRulerTabDialog::UseCentimeters() {
    m_bInches = FALSE;
    m_dTwipsPerUnit = 566.9279955383;
}

void CRulerTabDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RULER_TAB_LIST, m_listTabs);
    DDX_Control(pDX, IDC_RULER_TAB_POSITION, m_editPosition);
    DDX_Control(pDX, IDC_RULER_ALIGN_LEFT, m_radioLeft);
    DDX_Control(pDX, IDC_RULER_ALIGN_CENTER, m_radioCenter);
    DDX_Control(pDX, IDC_RULER_ALIGN_RIGHT, m_radioRight);
}

BOOL CRulerTabDialog::OnInitDialog() {
    CDialog2::OnInitDialog();
    m_radioLeft.SetCheck(BST_CHECKED);
    return TRUE;
}

LRESULT CRulerTabDialog::SendRuler(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_pRuler || !::IsWindow(m_pRuler->m_hWnd)) return 0;
    return m_pRuler->SendMessage(message, wParam, lParam);
}

CString CRulerTabDialog::FormatPosition(LONG lPosition) const {
    CString text;
    if (m_bInches)
        text.Format("%1.2f\"", lPosition / m_dTwipsPerUnit);
    else
        text.Format("%1.2f cm", lPosition / m_dTwipsPerUnit);
    return text;
}

CString CRulerTabDialog::FieldText() const {
    CString text;
    if (m_editPosition.m_hWnd) m_editPosition.GetWindowText(text);
    return text;
}

void CRulerTabDialog::SetFieldText(const CString& text) {
    if (!m_editPosition.m_hWnd) return;
    m_bSettingField = TRUE;
    m_editPosition.SetWindowText(text);
    m_bSettingField = FALSE;
}

LONG CRulerTabDialog::FieldPosition(BOOL bRoundUp) const {
    const CString text = FieldText();
    // The field shows a tab stop as the list does, rounded to hundredths of
    // a unit: that text names the tab stop itself, not the rounded value.
    if (m_pRuler) {
        const CRulerControl::PARAGRAPH& para = m_pRuler->GetParagraph();
        for (int i = 0; i < para.nTabCount && i < CRulerControl::MAX_TABS; ++i)
            if (FormatPosition(para.tabs[i].lPosition) == text) return para.tabs[i].lPosition;
    }
    double value = std::atof(text);
    // Hundredths of a unit, rounded up; the small allowance keeps a value
    // that is already whole hundredths (1.10 is 110.00000000000001 in
    // binary) from going up by one.
    if (bRoundUp) value = std::ceil(value * 100 - 1e-7) / 100;
    return static_cast<LONG>(value * m_dTwipsPerUnit);
}

int CRulerTabDialog::CheckedAlignment() const {
    if (m_radioLeft.m_hWnd && m_radioLeft.GetCheck() == BST_CHECKED) return CRulerControl::TAB_LEFT;
    if (m_radioCenter.m_hWnd && m_radioCenter.GetCheck() == BST_CHECKED) return CRulerControl::TAB_CENTER;
    return CRulerControl::TAB_RIGHT;
}

void CRulerTabDialog::SetCurrentTab(int nAlignment, LONG lPosition) {
    if (!m_hWnd) return;
    SetFieldText(lPosition == kNoPosition ? CString() : FormatPosition(lPosition));
    m_radioLeft.SetCheck(nAlignment == CRulerControl::TAB_LEFT ? BST_CHECKED : BST_UNCHECKED);
    m_radioCenter.SetCheck(nAlignment == CRulerControl::TAB_CENTER ? BST_CHECKED : BST_UNCHECKED);
    m_radioRight.SetCheck(nAlignment == CRulerControl::TAB_RIGHT ? BST_CHECKED : BST_UNCHECKED);
    m_listTabs.SetCurSel(lPosition == kNoPosition ? -1 : m_listTabs.FindStringExact(-1, FormatPosition(lPosition)));
}

void CRulerTabDialog::AddTabToList(LONG lPosition) {
    if (m_listTabs.m_hWnd) m_listTabs.AddString(FormatPosition(lPosition));
}

void CRulerTabDialog::ClearTabList() {
    if (m_listTabs.m_hWnd) m_listTabs.ResetContent();
}

void CRulerTabDialog::SaveTabState() {
    if (!m_pRuler) return;
    const CRulerControl::PARAGRAPH& para = m_pRuler->GetParagraph();
    m_nSavedTabCount = std::min<int>(std::max(para.nTabCount, 0), CRulerControl::MAX_TABS);
    std::memcpy(m_savedTabs, para.tabs, sizeof m_savedTabs);
}

void CRulerTabDialog::RestoreTabState() {
    if (!m_pRuler) return;
    // The ruler's copy stays as it is while the stops go (no refresh), so
    // every one of them is reached.
    const CRulerControl::PARAGRAPH& para = m_pRuler->GetParagraph();
    const int count = std::min<int>(para.nTabCount, CRulerControl::MAX_TABS);
    CRulerControl::TABSTOP current[CRulerControl::MAX_TABS];
    std::memcpy(current, para.tabs, sizeof current);
    for (int i = 0; i < count; ++i) SendRuler(RULER_DELETE_TAB, 1, current[i].lPosition);
    for (int i = 0; i < m_nSavedTabCount; ++i)
        SendRuler(RULER_ADD_TAB, static_cast<WPARAM>(m_savedTabs[i].nAlignment), m_savedTabs[i].lPosition);
    m_pRuler->GetParagraph().nTabCount = m_nSavedTabCount;
}

void CRulerTabDialog::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialog2::OnShowWindow(bShow, nStatus);
    if (bShow) SaveTabState();
}

void CRulerTabDialog::OnSet() {
    const int alignment = CheckedAlignment();
    const CString text = FieldText();
    if (text.FindOneOf("0123456789.") < 0) {
        ::MessageBeep(MB_OK);
        SetFieldText(CString());
        return;
    }
    const LONG position = FieldPosition(TRUE);
    SendRuler(RULER_DELETE_TAB, 1, position);
    SendRuler(RULER_ADD_TAB, static_cast<WPARAM>(alignment), position);
    int index = -1;
    if (m_pRuler) {
        const CRulerControl::PARAGRAPH& para = m_pRuler->GetParagraph();
        for (int i = 0; i < para.nTabCount && i < CRulerControl::MAX_TABS && index < 0; ++i)
            if (para.tabs[i].lPosition == position) index = i;
    }
    SendRuler(RULER_UPDATE_TAB_INFO, TRUE, index);
    m_listTabs.SetCurSel(m_listTabs.FindStringExact(-1, FieldText()));
    SendRuler(RULER_UPDATE_TAB_INFO, FALSE, m_listTabs.GetCurSel());
}

void CRulerTabDialog::OnClear() {
    SendRuler(RULER_DELETE_TAB, 0, FieldPosition(FALSE));
    SendRuler(RULER_UPDATE_TAB_INFO, TRUE, 0);
    SendRuler(RULER_SELECT_TAB, 0, 0);
}

void CRulerTabDialog::OnClearall() {
    const int count = m_listTabs.GetCount();
    for (int i = 0; i < count; ++i) {
        SendRuler(RULER_DELETE_TAB, 0, FieldPosition(FALSE));
        SendRuler(RULER_UPDATE_TAB_INFO, TRUE, 0);
    }
}

void CRulerTabDialog::OnSelchangeTablist() {
    const int index = m_listTabs.GetCurSel();
    SendRuler(RULER_UPDATE_TAB_INFO, FALSE, index);
    SendRuler(RULER_SELECT_TAB, 0, index);
}

void CRulerTabDialog::OnAleft() {
    if (m_listTabs.GetCurSel() != LB_ERR) OnSet();
}

void CRulerTabDialog::OnAcenter() {
    if (m_listTabs.GetCurSel() != LB_ERR) OnSet();
}

void CRulerTabDialog::OnAright() {
    if (m_listTabs.GetCurSel() != LB_ERR) OnSet();
}

void CRulerTabDialog::OnUpdatePosition() {
    if (!m_bSettingField && m_listTabs.m_hWnd) m_listTabs.SetCurSel(-1);
}

void CRulerTabDialog::OnOK() {
    SendRuler(RULER_SELECT_TAB, 0, -1);
    DestroyWindow();
}

void CRulerTabDialog::OnCancel() {
    RestoreTabState();
    SendRuler(RULER_SELECT_TAB, 0, -1);
    DestroyWindow();
}
