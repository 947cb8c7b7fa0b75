// The editor container: the editor's control with an optional ruler above
// it, the ruler's requests applied to the control, and the control's
// events as the messages of an edit control.
#include "RichQltContainer.h"

#include <richedit.h>

#include "Ruler.h"
#include "TwipsPerPixel.h"

#include <afxdisp.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CRichQltContainer, CWnd)

BEGIN_MESSAGE_MAP(CRichQltContainer, CWnd)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_MESSAGE(RULER_SET_FIRST_INDENT, &CRichQltContainer::OnRulerFirstIndent)
ON_MESSAGE(RULER_SET_LEFT_INDENT, &CRichQltContainer::OnRulerLeftIndent)
ON_MESSAGE(RULER_SET_RIGHT_INDENT, &CRichQltContainer::OnRulerRightIndent)
ON_MESSAGE(RULER_ADD_TAB, &CRichQltContainer::OnRulerAddTab)
ON_MESSAGE(RULER_DELETE_TAB, &CRichQltContainer::OnRulerDeleteTab)
ON_MESSAGE(RULER_SET_TAB_ALIGNMENT, &CRichQltContainer::OnRulerTabAlignment)
ON_MESSAGE(RULER_SCROLL, &CRichQltContainer::OnRulerScroll)
ON_COMMAND(CRichQltContainer::kTabsDialogCommand, &CRichQltContainer::OnTabsDialog)
ON_UPDATE_COMMAND_UI(CRichQltContainer::kTabsDialogCommand, &CRichQltContainer::OnUpdateTabsDialog)
END_MESSAGE_MAP()

// The control's events (its own event numbers).
BEGIN_EVENTSINK_MAP(CRichQltContainer, CWnd)
ON_EVENT(CRichQltContainer, CRichQltContainer::kControlId, 1, OnQLTChange, VTS_PI4 VTS_PI4 VTS_PI4)
ON_EVENT(CRichQltContainer, CRichQltContainer::kControlId, 12, OnQLTHScrollClick, VTS_PI4)
ON_EVENT(CRichQltContainer, CRichQltContainer::kControlId, 13, OnNotifyEvent, VTS_I2 VTS_I8 VTS_PI4)
ON_EVENT(CRichQltContainer, CRichQltContainer::kControlId, 15, OnFireFocusChanged, VTS_BOOL VTS_BOOL VTS_I8 VTS_I4)
END_EVENTSINK_MAP()

namespace {

constexpr LONG kMixed = CRulerControl::kMixed;

// Destroys the ruler's window and object, if there is a ruler.
void DestroyRuler(CRulerControl*& ruler) {
    if (!ruler) return;
    if (ruler->m_hWnd) ruler->DestroyWindow();
    delete ruler;
    ruler = nullptr;
}

}  // namespace

CRichQltContainer::CRichQltContainer() : m_bRealTimeSpellCheck(FALSE), m_pRuler(nullptr) {}

CRichQltContainer::~CRichQltContainer() { DestroyRuler(m_pRuler); }

BOOL CRichQltContainer::Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CWnd::CreateEx(dwExStyle, nullptr, "", dwStyle, rect, pParentWnd, nID)) return FALSE;
    const CRect client(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    if (!m_qlt.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, client, this, kControlId)) return FALSE;
    m_qlt.SetScrollBarV(CQLT32_Emulator::QLT_SCROLLBAR_INVISIBLE);
    m_qlt.SetScrollBarH(CQLT32_Emulator::QLT_SCROLLBAR_INVISIBLE);
    return TRUE;
}

BOOL CRichQltContainer::EnableRealTimeSpellCheck(BOOL bEnable) {
    const BOOL previous = m_bRealTimeSpellCheck;
    m_bRealTimeSpellCheck = bEnable;
    return previous;
}

short CRichQltContainer::TabAlignmentFromMessage(WPARAM wParam) {
    switch (wParam) {
        case 1: return CRulerControl::TAB_CENTER;
        case 2: return CRulerControl::TAB_RIGHT;
        default: return CRulerControl::TAB_LEFT;
    }
}

// ---- the ruler -----------------------------------------------------------

void CRichQltContainer::ShowRuler(BOOL bShow, BOOL bCentimeters) {
    if (!m_qlt.m_hWnd) return;
    CRect rect;
    m_qlt.GetWindowRect(&rect);
    ScreenToClient(&rect);
    const CRect before = rect;
    if (bShow) {
        if (!m_pRuler) {
            m_pRuler = new CRulerControl;
            CRulerControl::PARAGRAPH& para = m_pRuler->GetParagraph();
            para.bFirstLineMixed = para.bLeftMixed = para.bRightMixed = para.bTabsMixed = FALSE;
            CopyDataFromQuillet();
            if (!m_pRuler->Create(CRect(rect.left, 0, rect.right, CRulerControl::kHeight), this, this)) {
                DestroyRuler(m_pRuler);
                return;
            }
            m_pRuler->SetMeasurements(bCentimeters);
        }
        rect.top = CRulerControl::kHeight;
        m_pRuler->ShowWindow(SW_SHOW);
    } else if (m_pRuler) {
        rect.top = 0;
        DestroyRuler(m_pRuler);
    }
    if (rect != before) m_qlt.MoveWindow(&rect, TRUE);
}

void CRichQltContainer::UpdateRuler() {
    if (!m_hWnd || !IsWindowVisible() || !m_pRuler) return;
    CopyDataFromQuillet();
    if (m_pRuler->m_hWnd) m_pRuler->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRichQltContainer::RepaintRuler() {
    if (m_pRuler && m_pRuler->m_hWnd) m_pRuler->Invalidate(FALSE);
}

void CRichQltContainer::CreateRulerTabDialog() {
    if (m_pRuler) m_pRuler->CreateRulerTabDialog();
}

void CRichQltContainer::CopyDataFromQuillet() {
    if (!m_pRuler || !m_qlt.m_hWnd) return;
    CRulerControl::PARAGRAPH& para = m_pRuler->GetParagraph();
    para.lScrollPos = m_qlt.GetScrollHorz();
    para.lFirstLineIndent = m_qlt.GetFirstLineIndent();
    para.lLeftIndent = m_qlt.GetLeftIndent();
    para.lRightIndent = m_qlt.GetRightIndent();
    para.lTextLeftMargin = m_qlt.GetTextLeftMargin();
    para.lDocWidth = m_qlt.GetDocWidth();
    para.bFirstLineMixed = para.bLeftMixed = para.bRightMixed = para.bTabsMixed = FALSE;
    short num = 1, den = 1;
    m_qlt.GetEditingScale(&num, &den);
    para.nScaleNum = num;
    para.nScaleDen = den;

    // With a stealth selection of length 0 the control reads the paragraph
    // where the selection starts, and the visible selection stays.
    const LONG selLength = m_qlt.GetSelLength();
    m_qlt.SetStealthSelLength(0);

    auto readTabs = [&] {
        const int count = std::max<int>(0, m_qlt.GetTabCount());
        para.nTabCount = std::min<int>(count, CRulerControl::MAX_TABS);
        bool mixed = false;
        for (int i = 0; i < para.nTabCount; ++i) {
            para.tabs[i].lPosition = m_qlt.GetTabLocations(static_cast<short>(i));
            para.tabs[i].nAlignment = m_qlt.GetTabAlignment(static_cast<short>(i));
            if (para.tabs[i].lPosition == kMixed || para.tabs[i].nAlignment == kMixed) mixed = true;
        }
        return mixed;
    };
    const bool tabsMixed = readTabs();

    auto readMixed = [&] {
        bool still = false;
        if (para.bFirstLineMixed) {
            para.lFirstLineIndent = m_qlt.GetFirstLineIndent();
            still |= para.lFirstLineIndent == kMixed;
        }
        if (para.bLeftMixed) {
            para.lLeftIndent = m_qlt.GetLeftIndent();
            still |= para.lLeftIndent == kMixed;
        }
        if (para.bRightMixed) {
            para.lRightIndent = m_qlt.GetRightIndent();
            still |= para.lRightIndent == kMixed;
        }
        if (para.bTabsMixed) still |= readTabs();
        return still;
    };
    para.bFirstLineMixed = para.lFirstLineIndent == kMixed;
    para.bLeftMixed = para.lLeftIndent == kMixed;
    para.bRightMixed = para.lRightIndent == kMixed;
    para.bTabsMixed = tabsMixed;
    const bool stillMixed = readMixed();
    m_qlt.SetStealthSelLength(selLength);

    // The control's paragraph readers follow its real selection, so a value
    // that still reads mixed is read with the selection collapsed to its
    // start for a moment, quietly: the ruler then shows the mixed marker at
    // the first paragraph's value instead of at -32000.
    if (stillMixed && selLength > 0) {
        CRichQltSetTempEventMasks quiet(&m_qlt, 0, 0);
        m_qlt.SetSelLength(0);
        readMixed();
        m_qlt.SetSelLength(selLength);
    }
}

// ---- window messages -----------------------------------------------------

void CRichQltContainer::OnDestroy() {
    if (m_qlt.m_hWnd) m_qlt.DestroyWindow();
    DestroyRuler(m_pRuler);
    CWnd::OnDestroy();
}

void CRichQltContainer::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (!m_qlt.m_hWnd) return;
    int top = 0;
    if (m_pRuler && m_pRuler->m_hWnd) {
        CRect ruler;
        m_pRuler->GetWindowRect(&ruler);
        ScreenToClient(&ruler);
        m_pRuler->MoveWindow(0, ruler.top, cx, ruler.Height());
        top = ruler.Height();
    }
    m_qlt.MoveWindow(CRect(0, top, cx, cy));
}

void CRichQltContainer::OnSetFocus(CWnd*) {
    if (m_qlt.m_hWnd) m_qlt.SetFocus();
}

LRESULT CRichQltContainer::OnRulerFirstIndent(WPARAM, LPARAM lParam) {
    m_qlt.SetFirstLineIndent(static_cast<short>(LOWORD(lParam)));
    if (m_pRuler) m_pRuler->GetParagraph().lFirstLineIndent = m_qlt.GetFirstLineIndent();
    RepaintRuler();
    return 0;
}

LRESULT CRichQltContainer::OnRulerLeftIndent(WPARAM, LPARAM lParam) {
    m_qlt.SetLeftIndent(static_cast<LONG>(lParam));
    if (m_pRuler) m_pRuler->GetParagraph().lLeftIndent = m_qlt.GetLeftIndent();
    RepaintRuler();
    return 0;
}

LRESULT CRichQltContainer::OnRulerRightIndent(WPARAM, LPARAM lParam) {
    m_qlt.SetRightIndent(static_cast<LONG>(lParam));
    if (m_pRuler) m_pRuler->GetParagraph().lRightIndent = m_qlt.GetRightIndent();
    RepaintRuler();
    return 0;
}

LRESULT CRichQltContainer::OnRulerAddTab(WPARAM wParam, LPARAM lParam) {
    // Index -1: the alignment of the next tab stop added.
    m_qlt.SetTabAlignment(-1, TabAlignmentFromMessage(wParam));
    m_qlt.SetTabAdd(static_cast<LONG>(lParam));
    CopyDataFromQuillet();
    RepaintRuler();
    return 0;
}

LRESULT CRichQltContainer::OnRulerDeleteTab(WPARAM wParam, LPARAM lParam) {
    m_qlt.SetTabDel(static_cast<LONG>(lParam));
    if (wParam == 0) CopyDataFromQuillet();
    RepaintRuler();
    return 0;
}

LRESULT CRichQltContainer::OnRulerTabAlignment(WPARAM wParam, LPARAM lParam) {
    m_qlt.SetTabAlignment(static_cast<short>(lParam), static_cast<short>(LOWORD(wParam)));
    CopyDataFromQuillet();
    RepaintRuler();
    return 0;
}

LRESULT CRichQltContainer::OnRulerScroll(WPARAM, LPARAM lParam) {
    const LONG step = static_cast<LONG>(lParam);
    if (step != 0 && m_qlt.m_hWnd) {
        const LONG position = step + m_qlt.GetScrollHorz();
        bool apply = step < 0;
        if (!apply && m_pRuler && m_pRuler->m_hWnd) {
            // Forward only while the view stays within 5/4 of the document.
            CRect client;
            m_pRuler->GetClientRect(&client);
            const LONG visible =
                static_cast<LONG>(client.Width() * CKvTwipsPerPixel2::GetTwipsPerPixel().GetX());
            apply = position < m_pRuler->GetParagraph().lDocWidth * 5 / 4 - visible;
        }
        if (apply) {
            m_qlt.SetScrollHorz(position);
            if (m_pRuler) m_pRuler->GetParagraph().lScrollPos = m_qlt.GetScrollHorz();
        }
    }
    RepaintRuler();
    return 0;
}

void CRichQltContainer::OnTabsDialog() { CreateRulerTabDialog(); }

void CRichQltContainer::OnUpdateTabsDialog(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_qlt.m_hWnd && !m_qlt.GetSingleLineEdit());
}

BOOL CRichQltContainer::PreTranslateMessage(MSG* pMsg) {
    if (m_qlt.m_hWnd && m_qlt.DoPreTranslateMessage(pMsg)) return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

HRESULT CRichQltContainer::get_accRole(VARIANT, VARIANT* pvarRole) {
    if (!pvarRole) return E_INVALIDARG;
    ::VariantInit(pvarRole);
    pvarRole->vt = VT_I4;
    pvarRole->lVal = 7;
    return S_OK;
}

void CRichQltContainer::NotifyParent(NOTIFY_CODE code) {
    CWnd* parent = GetParent();
    if (!parent) return;
    NMHDR header{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), code};
    parent->SendMessage(WM_NOTIFY, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&header));
}

// ---- the control's events ------------------------------------------------

void CRichQltContainer::OnQLTChange(LONG*, LONG*, LONG*) { UpdateRuler(); }

void CRichQltContainer::OnQLTHScrollClick(LONG* pPosition) {
    if (!m_pRuler || !pPosition) return;
    m_pRuler->GetParagraph().lScrollPos = *pPosition;
    if (m_pRuler->m_hWnd) m_pRuler->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CRichQltContainer::OnNotifyEvent(short, LONGLONG lRecord, LONG*) {
    const auto* record = reinterpret_cast<const RICHQLT_MSGFILTER*>(static_cast<INT_PTR>(lRecord));
    if (!record || record->code != kMsgFilterCode) return TRUE;
    CWnd* parent = GetParent();
    if (!parent) return TRUE;
    // The parent gets its own copy: what it changes stays with it.
    MSGFILTER copy{};
    copy.nmhdr.hwndFrom = m_hWnd;
    copy.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    copy.nmhdr.code = static_cast<UINT>(kMsgFilterCode);
    copy.msg = record->msg;
    copy.wParam = record->wParam;
    copy.lParam = record->lParam;
    parent->SendMessage(WM_NOTIFY, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&copy));
    return TRUE;
}

void CRichQltContainer::OnFireFocusChanged(BOOL bGained, BOOL, LONGLONG, LONG) {
    CWnd* parent = GetParent();
    if (!parent) return;
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), bGained ? EN_SETFOCUS : EN_KILLFOCUS),
                        reinterpret_cast<LPARAM>(m_hWnd));
}
