#include "StCorrection.h"

#include "KvEdit98.h"
#include "resource.h"

namespace {

// The width of a column of the suggestions list, in pixels.
constexpr int kSuggestionColumnWidth = 120;

}  // namespace

BEGIN_MESSAGE_MAP(CStCorrection, CDialog2)
    ON_BN_CLICKED(IDC_ST_CORRECTION_IGNORE, &CStCorrection::OnIgnore)
    ON_BN_CLICKED(IDC_ST_CORRECTION_ADD, &CStCorrection::OnAdd)
    ON_BN_CLICKED(IDC_ST_CORRECTION_CHANGE, &CStCorrection::OnChange)
    ON_BN_CLICKED(IDC_ST_CORRECTION_CANCEL, &CStCorrection::OnCancelButton)
    ON_LBN_SELCHANGE(IDC_ST_CORRECTION_SUGGESTIONS, &CStCorrection::OnSuggestionSelChange)
    ON_LBN_DBLCLK(IDC_ST_CORRECTION_SUGGESTIONS, &CStCorrection::OnSuggestionDblClk)
END_MESSAGE_MAP()

CStCorrection::CStCorrection(CORRECTION& request, CWnd* pParent)
    : CDialog2(IDD_ST_CORRECTION, pParent, CKvEdit98::GetInstanceHandle(), TRUE),
      m_pRequest(&request),
      m_editChangeTo(FALSE),
      m_btnIgnore(FALSE),
      m_btnAdd(FALSE),
      m_btnChange(FALSE) {
    SetLeftColumnImage(CWindowsResource(CKvEdit98::GetInstanceHandle(), IDJ_ST_CORRECTION, "JPEG"));
}

CStCorrection::~CStCorrection() = default;

void CStCorrection::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ST_CORRECTION_CHANGE_TO, m_editChangeTo);
    DDX_Control(pDX, IDC_ST_CORRECTION_SUGGESTIONS, m_listSuggestions);
    DDX_Control(pDX, IDC_ST_CORRECTION_IGNORE, m_btnIgnore);
    DDX_Control(pDX, IDC_ST_CORRECTION_ADD, m_btnAdd);
    DDX_Control(pDX, IDC_ST_CORRECTION_CHANGE, m_btnChange);
    DDX_Control(pDX, IDC_ST_CORRECTION_CANCEL, m_btnCancel);
}

BOOL CStCorrection::OnInitDialog() {
    CDialog2::OnInitDialog();
    SetDlgItemText(IDC_ST_CORRECTION_WORD, m_pRequest->strWord);
    m_listSuggestions.SetColumnWidth(kSuggestionColumnWidth);
    for (INT_PTR i = 0; i < m_pRequest->arrSuggestions.GetSize(); ++i)
        m_listSuggestions.AddString(m_pRequest->arrSuggestions[i]);
    PlaceDialog();
    if (m_listSuggestions.GetCount() > 0) {
        m_editChangeTo.SetWindowText(m_pRequest->arrSuggestions[0]);
        m_listSuggestions.SetCurSel(0);
        GotoDlgCtrl(&m_listSuggestions);
    } else {
        GotoDlgCtrl(&m_btnIgnore);
    }
    return FALSE;
}

CRect CStCorrection::PlaceNearAnchor(const CRect& dialog, const CRect& anchor, const CRect& workArea) {
    const int width = dialog.Width();
    const int height = dialog.Height();
    CRect placed;
    placed.left = anchor.left + (anchor.Width() - width) / 2;
    placed.top = anchor.top - kAnchorGap - height;
    if (placed.left + width > workArea.right)
        placed.left = workArea.right - width;
    else if (placed.left < workArea.left)
        placed.left = workArea.left;
    if (placed.top < workArea.top)
        placed.top = anchor.bottom;
    if (placed.top + height > workArea.bottom)
        placed.top = workArea.bottom - height;
    placed.right = placed.left + width;
    placed.bottom = placed.top + height;
    return placed;
}

void CStCorrection::PlaceDialog() {
    if (m_pRequest->rcAnchor.IsRectEmpty())
        return;
    CRect workArea;
    if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0)) {
        CenterWindow();
        return;
    }
    CRect window;
    GetWindowRect(&window);
    const CRect placed = PlaceNearAnchor(window, m_pRequest->rcAnchor, workArea);
    SetWindowPos(nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    CRect both;
    both.IntersectRect(&desktop, &placed);
    if (both != placed)
        CenterWindow();
}

void CStCorrection::Finish(int result, int endCode) {
    m_pRequest->nResult = result;
    EndDialog(endCode);
}

void CStCorrection::OnOK() { OnChange(); }

void CStCorrection::OnChange() {
    CString text;
    m_editChangeTo.GetWindowText(text);
    // An empty field would delete the word: the dialog stays open instead,
    // whether Enter or the Change button asked for the change.
    if (text.IsEmpty())
        return;
    m_pRequest->strReplacement = text;
    Finish(RESULT_CHANGE, IDOK);
}

void CStCorrection::OnIgnore() { Finish(RESULT_IGNORE, IDOK); }

void CStCorrection::OnAdd() { Finish(RESULT_ADD, IDOK); }

void CStCorrection::OnCancel() { Finish(RESULT_CANCEL, IDCANCEL); }

void CStCorrection::OnCancelButton() { OnCancel(); }

void CStCorrection::OnSuggestionSelChange() {
    const int selected = m_listSuggestions.GetCurSel();
    if (selected < 0)
        return;
    CString suggestion;
    m_listSuggestions.GetText(selected, suggestion);
    m_editChangeTo.SetWindowText(suggestion);
}

void CStCorrection::OnSuggestionDblClk() { OnOK(); }
