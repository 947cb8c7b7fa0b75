#include "WizardPage.h"

#include "WizardSheet.h"

#include <uisupport/TransparentDIBSection.h>

IMPLEMENT_DYNAMIC(CWizardPage, CPropertyPage1)

CWizardPage::CWizardPage(UINT nIDTemplate, CWizardSheet* pSheet, HINSTANCE hModule)
    : CPropertyPage1(nIDTemplate, pSheet, hModule) {}

CWizardPage::~CWizardPage() = default;

CWizardSheet* CWizardPage::GetParent() { return static_cast<CWizardSheet*>(m_pSheet); }

BOOL CWizardPage::OnInitDialog() {
    const BOOL result = CPropertyPage1::OnInitDialog();
    CTransparentDIBSection picture;
    picture.LoadFromResource(m_backgroundResource, CTransparentDIBSection::NoTransparency,
                             CTransparentDIBSection::KindFromType);
    // A picture that does not load leaves the page at its template size
    // rather than shrinking it to nothing.
    if (!picture.IsEmpty()) {
        const CSize size = picture.GetSize();
        CRect window(0, 0, size.cx, size.cy);
        CalcWindowRect(&window);
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOZORDER | SWP_NOMOVE);
    }
    return result;
}

void CWizardPage::OnSetActive() {
    CPropertyPage1::OnSetActive();
    CWizardSheet* sheet = GetParent();
    if (sheet == nullptr) return;
    const UINT index = sheet->GetPageIndex(this);
    const UINT count = static_cast<UINT>(sheet->GetPageCount());
    DWORD flags = 0;
    if (index > 0) flags |= PSWIZB_BACK;
    if (index + 1 < count) flags |= PSWIZB_NEXT;
    if (index + 1 == count) flags |= PSWIZB_FINISH;
    sheet->SetWizardButtons(flags);
    UpdateData(FALSE);
}

void CWizardPage::OnWizardBack() {
    // A failed validation has shown its message; the move goes on anyway.
    UpdateData(TRUE);
    CWizardSheet* sheet = GetParent();
    if (sheet == nullptr) return;
    const UINT index = sheet->GetPageIndex(this);
    if (index >= 1) sheet->SetActivePage(index - 1);
}

void CWizardPage::OnWizardNext() {
    UpdateData(TRUE);
    CWizardSheet* sheet = GetParent();
    if (sheet == nullptr) return;
    const UINT index = sheet->GetPageIndex(this);
    // The sheet ignores the index past the last page: Next there stays.
    if (index < static_cast<UINT>(sheet->GetPageCount())) sheet->SetActivePage(index + 1);
}

void CWizardPage::OnWizardFinish() { UpdateData(TRUE); }

void CWizardPage::CanvasDraw(CDC* pDC, const CRect&) { DrawImageOverClient(pDC, m_backgroundResource, FALSE); }
