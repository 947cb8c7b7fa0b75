#include "FontDlg_ParentSingle.h"

#include "KvCharFmt100.h"
#include "resource.h"

// The dialog bases above the owner-drawn dialog carry no run-time class of
// their own, so the nearest one that does is named.
IMPLEMENT_DYNAMIC(CFontDlg_ParentSingle, COwnerDrawDlg)

CFontDlg_ParentSingle::CFontDlg_ParentSingle(CDC* pDC, FLAGS flags, CWnd* pParent)
    : CDialog2(IDD_FONTDLG_SINGLE, pParent, CKvCharFmt100::GetInstanceHandle()),
      m_pPage(std::make_unique<CFontDlg_Child>()),
      m_nFlags(flags),
      m_pDC(pDC) {
    SetLeftColumnImage(CWindowsResource(CKvCharFmt100::GetInstanceHandle(), IDJ_FONTDLG_COLUMN, "JPEG"));
    SetHelpID(0);
}

CFontDlg_ParentSingle::~CFontDlg_ParentSingle() = default;

void CFontDlg_ParentSingle::SetFontSampleControl(CFontSample_Base* pSample) { m_pPage->SetFontSampleControl(pSample); }

void CFontDlg_ParentSingle::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FONTDLG_PLACEHOLDER, m_placeholder);
}

BOOL CFontDlg_ParentSingle::OnInitDialog() {
    CDialog2::OnInitDialog();
    CWaitCursor wait;
    const CFontDlg_Child::FLAGS pageFlags =
        (m_nFlags & FLAG_HIDE_COLOR) ? CFontDlg_Child::FLAG_HIDE_COLOR : CFontDlg_Child::FLAG_NONE;
    if (m_pPage->CreateInPlaceOf(&m_placeholder, m_pDC, pageFlags))
        m_pPage->Set(m_format, CFontDlg_Child::LoadSampleText());
    return TRUE;
}

void CFontDlg_ParentSingle::OnOK() {
    // A page that never opened has nothing to give: the format stays.
    if (::IsWindow(m_pPage->GetSafeHwnd()))
        m_pPage->Get(&m_format);
    CDialog2::OnOK();
}
