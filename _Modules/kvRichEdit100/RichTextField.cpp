// The rich-text edit field, the command router of a page's fields and the
// data exchange of a field with a rich-text value.
#include "RichTextField.h"

#include <afxwin.h>

#include "KvCharFormat2.h"
#include "RTFEngine.h"
#include "RTFPlus.h"

namespace {

// The largest font a single-line field shows, in points: bigger text is
// drawn at this size so that it fits the field's height.
constexpr int kSingleLineMaxFontSize = 12;

}  // namespace

// ---- the command router

IMPLEMENT_DYNAMIC(CRichTextEditor_CmdRouter, CCmdTarget)

CRichTextEditor_CmdRouter::CRichTextEditor_CmdRouter() : m_pFocusedEditor(nullptr) {}

CRichTextEditor_CmdRouter::~CRichTextEditor_CmdRouter() = default;

void CRichTextEditor_CmdRouter::OnSetFocus(IRichTextEditor* pEditor) { m_pFocusedEditor = pEditor; }

BOOL CRichTextEditor_CmdRouter::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (m_pFocusedEditor && m_pFocusedEditor->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- the field

IMPLEMENT_DYNAMIC(CRichTextEditor, CStatic2)

BEGIN_MESSAGE_MAP(CRichTextEditor, CStatic2)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CRichTextEditor::CRichTextEditor(IRichTextEditor::FLAGS flags, CRichTextEditor_CmdRouter* pRouter)
    : m_pRouter(pRouter), m_pEngine(new CRTFEngine(flags)) {}

CRichTextEditor::~CRichTextEditor() {
    // A window still alive here would take the borrowed editor with it;
    // destroying it now hands the editor back to the main window first.
    if (::IsWindow(m_hWnd)) DestroyWindow();
    delete m_pEngine;
    m_pEngine = nullptr;
}

IRichTextEditor& CRichTextEditor::GetIEditor() { return m_pEngine->Get(); }

const IRichTextEditor& CRichTextEditor::GetIEditor() const { return m_pEngine->Get(); }

void CRichTextEditor::PreSubclassWindow() {
    CStatic2::PreSubclassWindow();
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    IRichTextEditor& editor = GetIEditor();
    if (!editor.IsMultiline()) editor.SetMaxFontSize(kSingleLineMaxFontSize);
    m_pEngine->AttachToParent(TRUE, this, this);
    FitEditor();
}

void CRichTextEditor::FitEditor() {
    IRichTextEditor& editor = GetIEditor();
    if (!::IsWindow(editor.GetSafeHwnd())) return;
    CRect client;
    GetClientRect(&client);
    editor.MoveWindow(&client);
}

int CRichTextEditor::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CStatic2::OnCreate(lpCreateStruct) == -1) return -1;
    return 0;
}

void CRichTextEditor::OnSize(UINT nType, int cx, int cy) {
    CStatic2::OnSize(nType, cx, cy);
    CRect client;
    GetClientRect(&client);
    if (!client.IsRectEmpty()) FitEditor();
}

void CRichTextEditor::OnSetFocus(CWnd* pOldWnd) {
    CStatic2::OnSetFocus(pOldWnd);
    IRichTextEditor& editor = GetIEditor();
    if (!::IsWindow(editor.GetSafeHwnd())) return;
    editor.SetFocus();
    // The editor's window keeps a focus given to it; typing goes to its
    // control, so the focus goes on there.
    CWnd* pControl = editor.GetRichQlt();
    if (::GetFocus() == editor.GetSafeHwnd() && pControl && ::IsWindow(pControl->GetSafeHwnd())) pControl->SetFocus();
}

void CRichTextEditor::OnEnable(BOOL bEnable) {
    CStatic2::OnEnable(bEnable);
    GetIEditor().EnableWindow(bEnable);
}

void CRichTextEditor::OnDestroy() {
    IRichTextEditor& editor = GetIEditor();
    editor.EnableRealTimeSpellCheck(FALSE);
    // The router must not send the page's commands to an editor that the
    // pool will lend to somebody else.
    if (m_pRouter && m_pRouter->GetFocusedEditor() == &editor) m_pRouter->OnSetFocus(nullptr);
    m_pEngine->DetachFromParent();
    CStatic2::OnDestroy();
}

BOOL CRichTextEditor::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (GetIEditor().OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CStatic2::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CRichTextEditor::CanvasDraw(CDC* pDC, const CRect& rect) { CStatic2::CanvasDraw(pDC, rect); }

void CRichTextEditor::IRichTextEditor_OnSetFocus(IRichTextEditor* pEditor) {
    if (m_pRouter) m_pRouter->OnSetFocus(pEditor);
}

// ---- data exchange

void DDX_RichTextEditor(CDataExchange* pDX, int nIDC, CRTFPlus& value) {
    HWND hwnd = pDX->PrepareCtrl(nIDC);
    auto* pField = DYNAMIC_DOWNCAST(CRichTextEditor, CWnd::FromHandlePermanent(hwnd));
    if (!pField) AfxThrowNotSupportedException();
    IRichTextEditor& editor = pField->GetIEditor();
    if (pDX->m_bSaveAndValidate) {
        value.SetRTF(editor.GetRTF(CCharRange::rangeAll));
        return;
    }
    editor.SetRTF(value.GetRTF(), CCharRange::rangeAll);
    // An empty field types in the value's default format.
    if (editor.GetTextLength() == 0) editor.SetASCII("", value.GetDefaultCharFormat(), CCharRange::rangeAll);
    // What was loaded is no step the user can undo.
    editor.SetUndo(FALSE);
    editor.SetUndo(TRUE);
}
