/*
 * Restyles a button as a blue text link with a hand cursor, applying the look after CButton2 has
 * set its own defaults, both on subclassing and on creation.
 */
#include "ButtonLink.h"

BEGIN_MESSAGE_MAP(CButtonLink, CButton2)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CButtonLink::CButtonLink() : CButton2(FALSE) {}

CButtonLink::~CButtonLink() = default;

void CButtonLink::PreSubclassWindow() {
    CButton2::PreSubclassWindow();
    ConfigureLinkAppearnce(m_linkFontMgr, this);
}

int CButtonLink::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    const int result = CButton2::OnCreate(lpCreateStruct);
    ConfigureLinkAppearnce(m_linkFontMgr, this);
    return result;
}

void CButtonLink::ConfigureLinkAppearnce(CSharedFontMgr& fonts, CButton2* pButton) {
    if (pButton == nullptr) return;
    CFont* font = fonts.GetArialFont(16, FW_NORMAL, 1);
    if (font != nullptr && ::IsWindow(pButton->GetSafeHwnd()))
        pButton->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
    pButton->SetColor(CButton1::PartText, RGB(0, 0, 204));
    // Removes the faces that the push-button defaults have just set, so the base class must run
    // first.
    pButton->SetImageList(1, nullptr);
    // Flags already set, such as those of a check box, are kept.
    pButton->SetFlags(pButton->GetFlags() | CButton1::FlagSizeToContent | CButton1::FlagNoDefaultBold);
    if (HCURSOR hand = ::LoadCursorA(nullptr, IDC_HAND)) pButton->SetCursor(hand);
}
