// The Renderer View: the copy of an editor, its paragraph properties and
// the layout dump.
#include "RenderingTestDlg.h"

#include <afxdlgs.h>

#include "KvEdit98.h"
#include "RichMenus.h"
#include "RichQlt.h"
#include "RichQltCmdTarget.h"
#include "RichQltContainer.h"
#include "resource.h"

#include <string>

namespace {

// The container's id in the dialog and the code of its change
// notification.
constexpr UINT kContainerId = 100;
constexpr UINT kChangeCode = 100;
// The change events the copy reports.
constexpr LONG kChangeEventMask = 198193;

bool HasLines(CRichQlt& editor) { return editor.GetLineCount() > 0 && editor.TextLength() > 0; }

const char* AlignmentName(short alignment) {
    switch (alignment) {
    case CQLT32_Emulator::QLT_PARAGRAPH_LEFT: return "left";
    case CQLT32_Emulator::QLT_PARAGRAPH_RIGHT: return "right";
    case CQLT32_Emulator::QLT_PARAGRAPH_CENTER: return "centre";
    case CQLT32_Emulator::QLT_PARAGRAPH_JUSTIFY: return "justified";
    case CQLT32_Emulator::QLT_PARAGRAPH_MIXED: return "mixed";
    default: return "unknown";
    }
}

const char* TabAlignmentName(short alignment) {
    switch (alignment) {
    case 0: return "left";
    case 1: return "centre";
    case 2: return "right";
    default: return "unknown";
    }
}

// The paragraph properties of the selection, one "name: value" a line,
// after a line naming the paragraph and the probe point.  Lengths are in
// twips.
std::string ParProperties(CRichQlt& editor, LONG paragraph, CPoint probe) {
    CString text;
    text.Format("Paragraph %ld at (%d, %d)\n", static_cast<long>(paragraph), probe.x, probe.y);
    std::string out = text.GetString();
    auto line = [&out](const char* name, long value) {
        CString row;
        row.Format("%s: %ld\n", name, value);
        out += row.GetString();
    };
    out += std::string("Alignment: ") + AlignmentName(editor.CQLT32::GetAlignment()) + "\n";
    line("Left indent", editor.GetLeftIndent());
    line("First-line indent", editor.GetFirstLineIndent());
    line("Right indent", editor.GetRightIndent());
    line("Space before", editor.GetTopIndent());
    line("Space after", editor.GetBottomIndent());
    line("Line spacing", editor.GetLineSpacing());
    line("Border", editor.GetBorder());
    const short tabs = editor.GetTabCount();
    line("Tab stops", tabs);
    for (short i = 0; i < tabs; ++i) {
        CString row;
        row.Format("  %ld %s\n", static_cast<long>(editor.GetTabLocations(i)), TabAlignmentName(editor.GetTabAlignment(i)));
        out += row.GetString();
    }
    return out;
}

// The caret at the start of a paragraph.
void CaretIn(CRichQlt& editor, LONG paragraph) {
    editor.SetSelect(0);
    editor.SetCurPar(paragraph);
    editor.SetCurChar(0);
    editor.SetSelLength(0);
}

}  // namespace

BEGIN_MESSAGE_MAP(CRenderingTestDlg, COwnerDrawResizeDlg2)
    ON_WM_CONTEXTMENU()
    ON_BN_CLICKED(IDC_RENDERING_SAVE_DUMP, &CRenderingTestDlg::OnSaveLayoutDump)
END_MESSAGE_MAP()

CRenderingTestDlg::CRenderingTestDlg(CRichQlt* source, CPoint probe, CWnd* parent)
    : COwnerDrawResizeDlg2(IDD_RENDERING_TEST, parent, CKvEdit98::GetInstanceHandle()),
      m_pContainer(new CRichQltContainer),
      m_pCmdTarget(new CRichQltCmdTarget(m_pContainer->GetRichQlt())),
      m_probe(probe),
      m_pSource(source) {}

CRenderingTestDlg::~CRenderingTestDlg() {
    delete m_pCmdTarget;
    if (m_pContainer->GetSafeHwnd()) m_pContainer->DestroyWindow();
    delete m_pContainer;
}

void CRenderingTestDlg::DoDataExchange(CDataExchange* pDX) {
    COwnerDrawResizeDlg2::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RENDERING_TEXT, m_editText);
    DDX_Control(pDX, IDC_RENDERING_PLACEHOLDER, m_placeholder);
    DDX_Control(pDX, IDC_RENDERING_SAVE_DUMP, m_btnSaveDump);
}

BOOL CRenderingTestDlg::OnInitDialog() {
    COwnerDrawResizeDlg2::OnInitDialog();
    CRect place;
    m_placeholder.GetWindowRect(&place);
    ScreenToClient(&place);
    m_placeholder.ShowWindow(SW_HIDE);

    m_pContainer->Create(WS_EX_CONTROLPARENT, WS_CHILD | WS_VISIBLE | WS_TABSTOP | 4, place, this, kContainerId);
    m_pContainer->ShowRuler(TRUE, FALSE);

    CRichQlt& copy = *m_pContainer->GetRichQlt();
    if (m_pSource && copy.GetSafeHwnd()) {
        m_pSource->CopyTo(&copy);
        copy.SetRenderer(TRUE);
        copy.EnableUndo(FALSE);
        copy.SetUseMSWordCompatibleHeight(TRUE);
        copy.SetBackColor(RGB(255, 255, 255));
        copy.SetEditingScale(1, 1);
        copy.SetChangeEventMask(kChangeEventMask);
        copy.SetScrollBarH(CQLT32_Emulator::QLT_SCROLLBAR_AUTOMATIC);
        copy.SetScrollBarV(CQLT32_Emulator::QLT_SCROLLBAR_AUTOMATIC);
        copy.SetScrollHorz(0);
        copy.SetScrollVert(0);
    }
    m_resizeBindings.Add(m_pContainer, 0, 0, 100, 100);
    m_resizeBindings.Add(&m_editText, 0, 100, 100, 0);
    m_resizeBindings.Add(&m_btnSaveDump, 100, 100, 0, 0);
    // The box shows the paragraph the copy starts in.
    UpdateText();
    return TRUE;
}

BOOL CRenderingTestDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (m_pCmdTarget && m_pCmdTarget->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return COwnerDrawResizeDlg2::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CRenderingTestDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The container's own change code is taken as well as the view's.
    if (wParam == kContainerId && header &&
        (header->code == kChangeCode || header->code == CRichQltContainer::NOTIFY_CHANGE)) {
        UpdateText();
        *pResult = 0;
        return TRUE;
    }
    return COwnerDrawResizeDlg2::OnNotify(wParam, lParam, pResult);
}

CString CRenderingTestDlg::GetCurrentParProperties() {
    CRichQlt& copy = *m_pContainer->GetRichQlt();
    if (!copy.GetSafeHwnd() || !HasLines(copy)) return CString();
    return CString(ParProperties(copy, copy.GetCurPar(), m_probe).c_str());
}

void CRenderingTestDlg::UpdateText() {
    if (!m_editText.GetSafeHwnd()) return;
    // The edit box breaks lines at CR LF.
    CString text = GetCurrentParProperties();
    text.Replace("\n", "\r\n");
    m_editText.SetWindowText(text);
}

void CRenderingTestDlg::OnContextMenu(CWnd*, CPoint point) {
    CRichQlt& copy = *m_pContainer->GetRichQlt();
    if (!copy.GetSafeHwnd()) return;
    CMenuRichContext& menu = copy.GetMenuRichContext();
    menu.Create();
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    menu.DestroyMenu();
}

void CRenderingTestDlg::OnSaveLayoutDump() {
    CWinThread* thread = AfxGetThread();
    CFileDialog dialog(FALSE, "txt", "Dump.txt", OFN_NOREADONLYRETURN | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT,
                       "Text Files (*.txt)|*.txt||", thread ? thread->m_pMainWnd : nullptr);
    dialog.m_ofn.lpstrTitle = "Dump Layout";
    if (dialog.DoModal() != IDOK) return;
    WriteLayoutDump(dialog.GetPathName());
}

BOOL CRenderingTestDlg::WriteLayoutDump(const char* path) {
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return FALSE;
    CRichQlt& copy = *m_pContainer->GetRichQlt();
    if (copy.GetSafeHwnd() && HasLines(copy)) {
        // The caret at the end of the text is in the last paragraph.
        copy.SetSel(-1, -1);
        const LONG count = copy.GetCurPar() + 1;
        for (LONG i = 0; i < count; ++i) {
            CaretIn(copy, i);
            const std::string text = ParProperties(copy, i, m_probe) + "\n\n";
            file.Write(text.data(), static_cast<UINT>(text.size()));
        }
    }
    file.Close();
    return TRUE;
}
