// The rich-text editor over the editor library's container and command
// target.
#include "RichTextEditorQlt.h"

#include "CharFormatEx98.h"
#include "KvCharFormat2.h"
#include "KvColorTable.h"
#include "KvEdit98.h"
#include "KvEditHost.h"
#include "KvParaFormat2.h"
#include "KvToolBar100.h"
#include "OwnerDrawDlg.h"
#include "RichMenus.h"
#include "RichQlt.h"
#include "RichQltCmdTarget.h"
#include "RichQltContainer.h"
#include "Ruler.h"

#include <richedit.h>

#include <iterator>

namespace {

// The container window inside the editor: a control parent, visible child
// and tab stop.
constexpr DWORD kContainerExStyle = 0x10000;
constexpr DWORD kContainerStyle = 0x50011000;

// ClearAll's settings of a fresh editor.
constexpr LONG kMultiLineDocWidth = 10800;    // 7.5 inches
constexpr LONG kSingleLineDocWidth = 320000;  // wide enough never to wrap
constexpr COLORREF kBackColor = 0x2FFFFFF;
constexpr short kSelFTypeMultiLine = 77;
constexpr short kSelFTypePlain = 73;
constexpr LONG kKeyEvents = 0x10000;  // typing gives message-filter notifications
constexpr LONG kChangeEventMask = 255537;
constexpr DWORD kDefaultFormatMask = CCharFormatEx98::MASK_FACE | CCharFormatEx98::MASK_SIZE;
constexpr LONG kDefaultHeight = 220;  // 11 points

// The notifications the container sends its parent.
constexpr UINT kNotifySetFocus = 0x100;

// A formatting toolbar's command and the editor command that does it.
struct ToolBarCommand {
    UINT toolBarId;
    UINT editorId;
};
constexpr ToolBarCommand kToolBarCommands[] = {
    {CKvToolBar100::ID_FACENAME, 944},    {CKvToolBar100::ID_FONTSIZE, 945},
    {CKvToolBar100::ID_ZOOM, 946},        {CKvToolBar100::ID_CUT, 939},
    {CKvToolBar100::ID_COPY, 938},        {CKvToolBar100::ID_PASTE, 940},
    {CKvToolBar100::ID_UNDO, 941},        {CKvToolBar100::ID_BOLD, 933},
    {CKvToolBar100::ID_ITALIC, 934},      {CKvToolBar100::ID_UNDERLINE, 935},
    {CKvToolBar100::ID_COLOR, 952},       {CKvToolBar100::ID_BULLET, 947},
    {CKvToolBar100::ID_BULLET_MENU, 948}, {CKvToolBar100::ID_ALIGN_LEFT, 929},
    {CKvToolBar100::ID_ALIGN_CENTER, 926}, {CKvToolBar100::ID_ALIGN_RIGHT, 928},
    {CKvToolBar100::ID_ALIGN_JUSTIFY, 927},
};

// The colour commands of the editor: 900 plus the colour's index.
constexpr int kFirstColorId = 900;
constexpr int kLastColorId = 915;

}  // namespace

IMPLEMENT_DYNAMIC(CRichTextEditor_QLT, IRichTextEditor)

BEGIN_MESSAGE_MAP(CRichTextEditor_QLT, IRichTextEditor)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_CONTROL(kNotifySetFocus, CRichTextEditor_QLT::kContainerId, &CRichTextEditor_QLT::OnEditNotifySetFocus)
    ON_WM_CONTEXTMENU()
    ON_WM_TIMER()
    ON_WM_INITMENUPOPUP()
    ON_NOTIFY(EN_MSGFILTER, CRichTextEditor_QLT::kContainerId, &CRichTextEditor_QLT::OnNotifyMessageFilter)
END_MESSAGE_MAP()

CRichTextEditor_QLT::CRichTextEditor_QLT(FLAGS flags, CEventTarget* pEventTarget)
    : IRichTextEditor(flags, pEventTarget), m_pContainer(new CRichQltContainer), m_pCmdTarget(nullptr) {
    m_pCmdTarget = new CRichQltCmdTarget(m_pContainer->GetRichQlt());
}

CRichTextEditor_QLT::~CRichTextEditor_QLT() {
    delete m_pCmdTarget;
    m_pCmdTarget = nullptr;
    delete m_pContainer;
    m_pContainer = nullptr;
}

BOOL CRichTextEditor_QLT::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x,
                                   int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    return IRichTextEditor::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                                     hWndParent, nIDorHMenu, lpParam);
}

CRichQlt* CRichTextEditor_QLT::GetRichQlt() { return m_pContainer->GetRichQlt(); }

CRichQltContainer* CRichTextEditor_QLT::GetRichQltContainer() { return m_pContainer; }

BOOL CRichTextEditor_QLT::HasControl() {
    return ::IsWindow(GetRichQlt()->GetSafeHwnd());
}

// ---- creation and size

int CRichTextEditor_QLT::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (IRichTextEditor::OnCreate(lpCreateStruct) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    m_pContainer->Create(kContainerExStyle, kContainerStyle, client, this, kContainerId);
    ClearAll();
    return 0;
}

void CRichTextEditor_QLT::OnSize(UINT nType, int cx, int cy) {
    IRichTextEditor::OnSize(nType, cx, cy);
    if (!::IsWindow(m_pContainer->GetSafeHwnd())) return;
    // Moving the container resizes the control, which the control counts
    // as a change; a resize is none.
    const BOOL hasControl = HasControl();
    const BOOL changed = hasControl ? GetRichQlt()->GetDataChanged() : FALSE;
    m_pContainer->MoveWindow(0, 0, cx, cy, TRUE);
    if (hasControl) GetRichQlt()->SetDataChanged(changed);
}

// ---- the configuration of a fresh editor

void CRichTextEditor_QLT::ClearAll() {
    if (!HasControl()) return;
    CRichQlt* pQlt = GetRichQlt();
    const BOOL multiline = IsMultiline();

    pQlt->ClearAll();

    m_pContainer->EnableWindow(TRUE);
    pQlt->EnableWindow(TRUE);

    pQlt->EnableUndo(FALSE);
    pQlt->SetFontTableSize(0);
    pQlt->SetAlignment(CQLT32_Emulator::QLT_PARAGRAPH_LEFT);
    pQlt->SetLeftIndent(0);
    pQlt->SetRightIndent(0);
    pQlt->SetFirstLineIndent(0);
    pQlt->SetScrollVert(0);
    pQlt->SetScrollHorz(0);

    pQlt->SetUseMSWordCompatibleHeight(TRUE);
    pQlt->SetDocWidth(multiline ? kMultiLineDocWidth : kSingleLineDocWidth);

    const CQLT32_Emulator::QLT_SCROLLBAR scrollBars =
        multiline ? CQLT32_Emulator::QLT_SCROLLBAR_AUTOMATIC : CQLT32_Emulator::QLT_SCROLLBAR_INVISIBLE;
    pQlt->SetScrollBarV(scrollBars);
    pQlt->SetScrollBarH(scrollBars);
    if (!multiline) pQlt->SetSingleLineEdit(TRUE);
    if (multiline) pQlt->SetTabEnabled(TRUE);

    pQlt->SetBackColor(kBackColor);
    pQlt->SetTextEditMode(multiline ? CQLT32_Emulator::QLT_SF_EDIT_MODE_NORMAL
                                    : CQLT32_Emulator::QLT_SF_EDIT_MODE_SIZELIMIT);
    pQlt->SetSelFType(multiline && !(GetFlags() & FLAGS_PLAIN_SELTYPE) ? kSelFTypeMultiLine : kSelFTypePlain);

    pQlt->SetFontTableSize(0);
    pQlt->SetEditingScale(1, 1);

    CKvEditHost& host = CKvEdit98::GetHost();
    pQlt->SetFormatDC(host.GetPrinterStateViewAsDC());
    m_pContainer->ShowRuler(multiline, host.GetMeasurements() == CKvEditHost::measureCentimetres);

    pQlt->SetEventMask(pQlt->GetEventMask() | kKeyEvents);
    pQlt->SetChangeEventMask(kChangeEventMask);

    CCharFormatEx98 format;
    format.SetFaceName(CTriStateString("Arial"), 0);
    format.SetHeight(CTriStateInt(kDefaultHeight));
    format.SetMask(kDefaultFormatMask);
    format.SetCharFormatEx(pQlt);
}

// ---- text, selection and formats

CWnd* CRichTextEditor_QLT::Editor_GetCmdTargetWnd() { return this; }

LONG CRichTextEditor_QLT::GetTextLength() {
    if (!HasControl()) return 0;
    CSaveState state(this);
    return GetRichQlt()->GetTextLength();
}

void CRichTextEditor_QLT::SetSel(const CCharRange& range) {
    if (!HasControl()) return;
    GetRichQlt()->SetSel(range.GetMin(), range.GetMax());
}

void CRichTextEditor_QLT::GetSel(CCharRange* pRange) {
    if (!pRange) return;
    *pRange = CCharRange(0, 0);
    if (!HasControl()) return;
    LONG start = 0, end = 0;
    GetRichQlt()->GetSel(start, end);
    *pRange = CCharRange(start, end);
}

void CRichTextEditor_QLT::SetCharFormat(const CKvCharFormat2& cf, const CCharRange& range) {
    if (!HasControl()) return;
    CSaveState state(this);
    SetSel(range);
    GetRichQlt()->SetCharFormat(cf, CRichQlt::CF_FLAGS_NONE);
}

void CRichTextEditor_QLT::GetCharFormat(CKvCharFormat2* pCF, const CCharRange& range) {
    if (!pCF || !HasControl()) return;
    CSaveState state(this);
    SetSel(range);
    GetRichQlt()->GetCharFormat(pCF, CRichQlt::CF_FLAGS_NONE);
}

void CRichTextEditor_QLT::GetParaFormat(CKvParaFormat2* pPF, const CCharRange& range) {
    if (!pPF || !HasControl()) return;
    CSaveState state(this);
    SetSel(range);
    GetRichQlt()->GetParaFormat(pPF);
}

void CRichTextEditor_QLT::SetParaFormat(const CKvParaFormat2& pf, const CCharRange& range) {
    if (!HasControl()) return;
    SetSel(range);
    const CKvParaFormat2 format(pf.GetPARAFORMAT2());
    GetRichQlt()->SetParaFormat(format);
}

CString CRichTextEditor_QLT::GetText(FORMAT format, const CCharRange& range) {
    if (!HasControl()) return CString();
    CSaveState state(this);
    SetSel(range);
    return format == FORMAT_ASCII ? GetRichQlt()->GetSelText() : GetRichQlt()->GetSelFText();
}

void CRichTextEditor_QLT::SetText(FORMAT format, const char* text, const CCharRange& range) {
    if (!HasControl()) return;
    CRichQlt* pQlt = GetRichQlt();
    if (!text) text = "";
    SetSel(range);
    if (format == FORMAT_ASCII)
        pQlt->SetSelText(text);
    else
        pQlt->SetSelFText(text);
    pQlt->SetSelect(0);
    SetModifiedFlag(TRUE);
}

// ---- the control's settings

void CRichTextEditor_QLT::EnableWindow(BOOL bEnable) {
    if (::IsWindow(m_pContainer->GetSafeHwnd())) m_pContainer->EnableWindow(bEnable);
    if (HasControl()) GetRichQlt()->EnableWindow(bEnable);
}

void CRichTextEditor_QLT::SetReadOnly(BOOL bReadOnly) {
    if (!HasControl()) return;
    GetRichQlt()->SetWriteProtect(bReadOnly ? CQLT32_Emulator::QLT_PROTECT_ALL : CQLT32_Emulator::QLT_PROTECT_NONE);
}

void CRichTextEditor_QLT::SetMaxFontSize(int nPoints) {
    if (!HasControl()) return;
    GetRichQlt()->SetFontSizeDisplayLimit(static_cast<short>(nPoints));
}

void CRichTextEditor_QLT::SetDocWidth(int nTwips) {
    if (!HasControl()) return;
    GetRichQlt()->SetDocWidth(nTwips);
    m_pContainer->UpdateRuler();
}

void CRichTextEditor_QLT::SetFormatDC(CDC* pDC) {
    if (!HasControl()) return;
    GetRichQlt()->SetFormatDC(pDC ? pDC->GetSafeHdc() : HDC(nullptr));
}

void CRichTextEditor_QLT::SetMetric(BOOL bCentimetres) {
    if (!IsMultiline()) return;
    if (CRulerControl* pRuler = m_pContainer->GetRuler()) pRuler->SetMeasurements(bCentimetres);
    m_pContainer->UpdateRuler();
}

void CRichTextEditor_QLT::SetUndo(BOOL bUndo) {
    if (!HasControl()) return;
    GetRichQlt()->EnableUndo(bUndo);
}

BOOL CRichTextEditor_QLT::EnableRealTimeSpellCheck(BOOL bEnable) {
    return m_pContainer->EnableRealTimeSpellCheck(bEnable);
}

// ---- notifications of the container

void CRichTextEditor_QLT::OnEditNotifySetFocus() {
    if (m_pEventTarget) m_pEventTarget->IRichTextEditor_OnSetFocus(this);
}

void CRichTextEditor_QLT::OnNotifyMessageFilter(NMHDR* pNMHDR, LRESULT* pResult) {
    OnMessageFilter(reinterpret_cast<const MSGFILTER*>(pNMHDR)->msg);
    // The message goes on to the control.
    *pResult = 0;
}

void CRichTextEditor_QLT::OnMessageFilter(UINT message) {
    // A typed character changes the text.
    if (message == WM_CHAR) SetModifiedFlag(TRUE);
}

BOOL CRichTextEditor_QLT::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The container's message-filter record carries its id and code as
    // 32-bit words, so it does not read as a notification header: it is
    // taken here, before the map's routing by header.
    const auto* filter = reinterpret_cast<const RICHQLT_MSGFILTER*>(lParam);
    if (filter && wParam == kContainerId && filter->hwndFrom == m_pContainer->GetSafeHwnd() &&
        filter->code == CRichQltContainer::kMsgFilterCode) {
        OnMessageFilter(filter->msg);
        *pResult = 0;
        return TRUE;
    }
    return IRichTextEditor::OnNotify(wParam, lParam, pResult);
}

// ---- the context menu

void CRichTextEditor_QLT::OnContextMenu(CWnd* pWnd, CPoint point) {
    IRichTextEditor::OnContextMenu(pWnd, point);
    if (!HasControl()) return;
    CRichQlt* pQlt = GetRichQlt();
    const BOOL fromKeyboard = point.x == -1 && point.y == -1;

    // With nothing selected the caret first goes where the user clicked.
    // The menu key names no point, so the caret stays where it is.
    if (!fromKeyboard && !pQlt->HasSelectedText()) {
        CPoint client = point;
        pQlt->ScreenToClient(&client);
        const LPARAM at = MAKELPARAM(client.x, client.y);
        pQlt->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        pQlt->SendMessage(WM_LBUTTONUP, MK_LBUTTON, at);
    }

    CMenuRichContext& menu = pQlt->GetMenuRichContext();
    menu.Create();
    if (fromKeyboard) {
        CRect window;
        pQlt->GetWindowRect(&window);
        point = window.TopLeft();
    }
    for (CWnd* pOwner = GetParent(); pOwner; pOwner = pOwner->GetParent()) {
        if (pOwner->IsKindOf(RUNTIME_CLASS(COwnerDrawDlg))) {
            menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, pOwner);
            break;
        }
    }
    menu.DestroyMenu();
}

// ---- commands

UINT CRichTextEditor_QLT::TranslateToolBarCommand(UINT nID) {
    for (const ToolBarCommand& command : kToolBarCommands)
        if (command.toolBarId == nID) return command.editorId;
    return 0;
}

BOOL CRichTextEditor_QLT::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (const UINT editorId = TranslateToolBarCommand(nID))
        if (m_pCmdTarget->OnCmdMsg(editorId, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (m_pContainer->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (m_pCmdTarget->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return IRichTextEditor::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

int CRichTextEditor_QLT::COLORREF2KvEdit98ColorID(COLORREF color) {
    // The near-black of some pickers is black.
    if (color == RGB(1, 1, 1)) color = RGB(0, 0, 0);
    const int id = kFirstColorId + CKvColorTable::FindNearestMatchColorIndex(color);
    return id >= kFirstColorId && id <= kLastColorId ? id : 0;
}

void CRichTextEditor_QLT::OnUpdateCmdUIColor(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
