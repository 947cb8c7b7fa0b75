/*
 * Makes the opening size of a page its minimum and gives typed access to its sheet.
 */
#include "PropertyPage2.h"

#include "PropertySheet2.h"

IMPLEMENT_DYNAMIC(CPropertyPage2, CPropertyPage1)

CPropertyPage2::CPropertyPage2(UINT nIDTemplate, CPropertySheet2* pSheet, HINSTANCE hModule)
    : CPropertyPage1(nIDTemplate, pSheet, hModule) {}

CPropertyPage2::~CPropertyPage2() = default;

// The cast holds because the constructor accepts only this sheet type.
CPropertySheet2* CPropertyPage2::GetParent() const { return static_cast<CPropertySheet2*>(m_pSheet); }

BOOL CPropertyPage2::OnInitDialog() {
    // Must run first: it resets the minimum to zero.
    CPropertyPage1::OnInitDialog();
    // The size the page opened at is its smallest.
    SetMinimumTrackingSize();
    return TRUE;
}

void CPropertyPage2::CanvasDraw(CDC* pDC, const CRect& rect) { CPropertyPage1::CanvasDraw(pDC, rect); }
