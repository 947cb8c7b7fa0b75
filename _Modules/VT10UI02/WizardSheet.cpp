/*
 * Runs a wizard in a dialog that sizes itself to its pictures and pages. On opening it creates the
 * pages below the top strip, fits the window round them, places the buttons and shows page 0. A
 * click on Back, Next or Finish goes to the active page's virtual handler, which may call
 * SetActivePage; a page's OnSetActive then works out its position and calls SetWizardButtons.
 * Strips and pages have to be set before the dialog opens, since the window's size is worked out
 * once, in OnInitDialog.
 */
#include "WizardSheet.h"

#include "LibraryImageList.h"
#include "VT10UI02.h"
#include "WizardPage.h"
#include "resource.h"

#include <uisupport/TransparentDIBSection.h>

#include <algorithm>

namespace {

// Space between neighbouring buttons, and between the button area and the
// sides of the wizard.
constexpr int kButtonGap = 4;
constexpr int kAreaInset = 10;

// The picture's size; 0 x 0 for an unset reference or one that does not load.
CSize PictureSize(const CWindowsResource& picture) {
    // Callers add these sizes straight into the layout, so a picture that is absent simply
    // contributes nothing.
    if (picture.IsEmpty()) return CSize(0, 0);
    CTransparentDIBSection image;
    image.LoadFromResource(picture, CTransparentDIBSection::NoTransparency, CTransparentDIBSection::KindFromType);
    return image.IsEmpty() ? CSize(0, 0) : image.GetSize();
}

// A null module means the program's own resources are searched. A string that is not found leaves
// the title empty.
CString LoadTitle(UINT nIDCaption, HINSTANCE hModule) {
    CString title;
    title.LoadString(hModule != nullptr ? hModule : AfxGetResourceHandle(), nIDCaption);
    return title;
}

CRect WindowRectInParent(CWnd& child) {
    CRect rect;
    child.GetWindowRect(&rect);
    // A window without a parent keeps screen coordinates; callers that use only the size are
    // unaffected.
    if (CWnd* parent = child.CWnd::GetParent()) parent->ScreenToClient(&rect);
    return rect;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWizardSheet, CPropertySheet1)
    ON_COMMAND(IDC_WIZARD_HELP, &CWizardSheet::OnHelp)
    ON_COMMAND(IDC_WIZARD_CANCEL, &CWizardSheet::OnCancel)
    ON_COMMAND(IDC_WIZARD_BACK, &CWizardSheet::OnWizardBack)
    ON_COMMAND(IDC_WIZARD_NEXT, &CWizardSheet::OnWizardNext)
    ON_COMMAND(IDC_WIZARD_FINISH, &CWizardSheet::OnWizardFinish)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CWizardSheet::CWizardSheet(const char* lpszTitle, CWnd* pParent)
    : CPropertySheet1(IDD_WIZARD, pParent, CVT10UI02::GetInstanceHandle()),
      m_btnBack(FALSE),
      m_btnNext(FALSE),
      m_btnCancel(FALSE),
      m_btnHelp(FALSE),
      m_btnFinish(FALSE) {
    _Construct(lpszTitle, pParent);
}

CWizardSheet::CWizardSheet(UINT nIDCaption, CWnd* pParent, HINSTANCE hModule)
    : CWizardSheet(LoadTitle(nIDCaption, hModule), pParent) {}

CWizardSheet::~CWizardSheet() = default;

void CWizardSheet::_Construct(const char* lpszTitle, CWnd*) { m_strTitle = lpszTitle != nullptr ? lpszTitle : ""; }

void CWizardSheet::DoDataExchange(CDataExchange* pDX) {
    CPropertySheet1::DoDataExchange(pDX);
    // Before this exchange the button members have no window, which is why the methods below test
    // IsWindow before touching them.
    DDX_Control(pDX, IDC_WIZARD_BACK, m_btnBack);
    DDX_Control(pDX, IDC_WIZARD_NEXT, m_btnNext);
    DDX_Control(pDX, IDC_WIZARD_CANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_WIZARD_HELP, m_btnHelp);
    DDX_Control(pDX, IDC_WIZARD_FINISH, m_btnFinish);
}

// ---------------------------------------------------------------------------
// Pages.

CWizardPage* CWizardSheet::GetActivePage() const { return DYNAMIC_DOWNCAST(CWizardPage, CPropertySheet1::GetActivePage()); }

// Gives null when the page is not a CWizardPage, as well as when the base finds no page.
CWizardPage* CWizardSheet::GetPage(UINT nIndex) const {
    return DYNAMIC_DOWNCAST(CWizardPage, CPropertySheet1::GetPage(nIndex));
}

UINT CWizardSheet::GetPageIndex(CWizardPage* pPage) const {
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
        if (m_pages[i] == pPage) return static_cast<UINT>(i);
    // A page that is not in the sheet gives 0, the same answer as the first page, so a caller
    // cannot tell the two apart.
    return 0;
}

void CWizardSheet::SetActivePage(UINT nIndex) { CPropertySheet1::SetActivePage(nIndex); }

// Searches for itself instead of using GetPageIndex, whose 0 for an unknown page would activate
// the first one. An unknown page changes nothing and gives FALSE.
BOOL CWizardSheet::SetActivePage(CWizardPage* pPage) {
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) {
        if (m_pages[i] == pPage) {
            SetActivePage(static_cast<UINT>(i));
            return TRUE;
        }
    }
    return FALSE;
}

void CWizardSheet::EndDialog(int nResult) { CDialog::EndDialog(nResult); }

void CWizardSheet::OnWizardNext() {
    // The page decides what the move means, so a derived page can skip or refuse a step. Without
    // an active wizard page the click does nothing.
    if (CWizardPage* page = GetActivePage()) page->OnWizardNext();
}

void CWizardSheet::OnWizardBack() {
    if (CWizardPage* page = GetActivePage()) page->OnWizardBack();
}

void CWizardSheet::OnWizardFinish() {
    if (CWizardPage* page = GetActivePage()) page->OnWizardFinish();
}

// ---------------------------------------------------------------------------
// Buttons.

void CWizardSheet::SetFinishText(const char* lpszText) {
    // The text is not remembered: a call before the button has its window has no effect.
    if (::IsWindow(m_btnFinish.GetSafeHwnd())) m_btnFinish.SetWindowText(lpszText != nullptr ? lpszText : "");
}

// With two pages, the first passes PSWIZB_NEXT: Back is disabled, Next is shown and Finish hidden.
// The second passes PSWIZB_BACK | PSWIZB_FINISH: Back is enabled and Finish stands in for Next.
// PSWIZB_DISABLEDFINISH added to PSWIZB_FINISH still shows Finish, but disabled.
void CWizardSheet::SetWizardButtons(DWORD dwFlags) {
    const BOOL bFinish = (dwFlags & PSWIZB_FINISH) != 0;
    SafeEnableChild(&m_btnBack, (dwFlags & PSWIZB_BACK) != 0);
    SafeEnableChild(&m_btnNext, (dwFlags & PSWIZB_NEXT) != 0);
    SafeEnableChild(&m_btnFinish, bFinish && (dwFlags & PSWIZB_DISABLEDFINISH) == 0);
    // Finish takes Next's place and the other way round.  The one that
    // goes hands the focus to the one that comes, so that the focus never
    // stays on a hidden button.
    CButton2& shown = bFinish ? m_btnFinish : m_btnNext;
    CButton2& hidden = bFinish ? m_btnNext : m_btnFinish;
    if (::IsWindow(shown.GetSafeHwnd())) shown.ShowWindow(SW_SHOW);
    if (!::IsWindow(hidden.GetSafeHwnd())) return;
    if (::GetFocus() == hidden.m_hWnd) {
        // This relies on the enabling done above. When the incoming button is disabled it cannot
        // take the focus, so the focus moves on to the next control in tab order.
        if (::IsWindow(shown.GetSafeHwnd()) && shown.IsWindowEnabled())
            GotoDlgCtrl(&shown);
        else
            NextDlgCtrl();
    }
    hidden.ShowWindow(SW_HIDE);
}

// Calls the handlers directly, without looking at whether the matching button is enabled or
// visible. An unknown code is ignored.
void CWizardSheet::PressButton(int nButton) {
    switch (nButton) {
    case PSBTN_BACK: OnWizardBack(); break;
    case PSBTN_NEXT: OnWizardNext(); break;
    case PSBTN_FINISH: OnWizardFinish(); break;
    case PSBTN_OK: CDialog::OnOK(); break;
    case PSBTN_CANCEL: OnCancel(); break;
    case PSBTN_HELP: OnHelp(); break;
    default: break;
    }
}

void CWizardSheet::SetButtonProperties() {
    // All five share one look; only Back and Next carry an image as well, so Finish has none
    // although it stands in Next's place.
    for (CButton2* button : {&m_btnBack, &m_btnNext, &m_btnCancel, &m_btnHelp, &m_btnFinish}) SetMustardButton(button);
    m_btnBack.SetImageList(0, GetLibraryImageList(m_imageListMgr,
                                                  CVT10UI02::GetResource(CVT10UI02::WIZARD_BACK_GLYPH, RT_BITMAP), 1));
    m_btnBack.SetFlags(CButton1::FlagGroupImageFirst);
    m_btnNext.SetImageList(0, GetLibraryImageList(m_imageListMgr,
                                                  CVT10UI02::GetResource(CVT10UI02::WIZARD_NEXT_GLYPH, RT_BITMAP), 1));
    m_btnNext.SetFlags(CButton1::FlagGroupTextFirst);
}

// Help and Cancel go to the left, and Back and Next are centred as a pair in what remains. With an
// area from 10 to 490 and buttons 80 wide, x ends at 10 + 84 + 84 = 178, the pair takes 164, and
// Back starts at 178 + (490 - 178 - 164) / 2 = 252, Next at 336.
void CWizardSheet::ArrangeButtons(const CRect* pArea) {
    CRect area;
    if (pArea != nullptr) {
        area = *pArea;
    } else {
        CRect client;
        GetClientRect(&client);
        // The bottom strip's picture sets the height of the button area; without one the area has
        // height 0 at the client's lower edge.
        area.SetRect(client.left + kAreaInset, client.bottom - PictureSize(m_bottomStrip).cy,
                     client.right - kAreaInset, client.bottom);
    }
    int x = area.left;
    for (CButton2* button : {&m_btnHelp, &m_btnCancel}) {
        // A button without a window takes no space, so the next one moves up into its place.
        if (!::IsWindow(button->GetSafeHwnd())) continue;
        const CSize size = WindowRectInParent(*button).Size();
        button->MoveWindow(x, area.top + (area.Height() - size.cy) / 2, size.cx, size.cy, TRUE);
        x += size.cx + kButtonGap;
    }
    if (!::IsWindow(m_btnBack.GetSafeHwnd()) || !::IsWindow(m_btnNext.GetSafeHwnd())) return;
    const CSize back = WindowRectInParent(m_btnBack).Size();
    const CSize next = WindowRectInParent(m_btnNext).Size();
    const int groupWidth = next.cx + back.cx + kButtonGap;
    const int left = x + (area.right - x - groupWidth) / 2;
    // Back shares the top worked out from Next's height, so the two line up along their upper
    // edges.
    const int top = area.top + (area.Height() - next.cy) / 2;
    m_btnBack.MoveWindow(left, top, back.cx, back.cy, TRUE);
    const CRect nextRect(CPoint(left + back.cx + kButtonGap, top), next);
    m_btnNext.MoveWindow(nextRect, TRUE);
    if (::IsWindow(m_btnFinish.GetSafeHwnd())) {
        // Finish takes Next's rectangle, size included, and stays hidden until SetWizardButtons
        // asks for it.
        m_btnFinish.MoveWindow(nextRect, TRUE);
        m_btnFinish.ShowWindow(SW_HIDE);
    }
}

// ---------------------------------------------------------------------------
// Opening and painting.

void CWizardSheet::CreateChildren() {
    // The client area is as wide as the top strip and as high as both strips plus the tallest
    // page: strips of 60 and 50 with pages of 280 and 300 give 60 + 300 + 50 = 410.
    const CSize top = PictureSize(m_topStrip);
    const CSize bottom = PictureSize(m_bottomStrip);
    int pageHeight = 0;
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) {
        CPropertyPage1* page = m_pages[i];
        if (!page->Create(this)) continue;
        page->SetWindowPos(nullptr, 0, top.cy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
        // Measured only after Create, because a wizard page resizes itself to its background
        // picture in its own OnInitDialog. A page that could not be created does not count.
        pageHeight = std::max(pageHeight, static_cast<int>(WindowRectInParent(*page).Height()));
    }
    CRect window(0, 0, top.cx, top.cy + pageHeight + bottom.cy);
    // The sum above is a client size; the frame and caption have to be added before it can be used
    // as a window size.
    CalcWindowRect(&window, CWnd::adjustBorder);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
}

BOOL CWizardSheet::OnInitDialog() {
    CPropertySheet1::OnInitDialog();
    // The order matters: this sets the final window size, which ArrangeButtons reads through the
    // client rectangle and CenterWindow needs to centre correctly.
    CreateChildren();
    SetWindowText(m_strTitle);
    SetButtonProperties();
    ArrangeButtons(nullptr);
    CenterWindow();
    if (::IsWindow(m_btnNext.GetSafeHwnd())) m_btnNext.SetFocus();
    // The u suffix selects the index overload; a plain 0 would be ambiguous, as it also converts
    // to a null page pointer.
    SetActivePage(0u);
    // FALSE tells the dialog manager to leave the focus where this method put it, rather than move
    // it to the first control.
    return FALSE;
}

void CWizardSheet::CanvasDraw(CDC* pDC, const CRect&) {
    // The backdrop is the sheet's picture, stretched whole; the top strip
    // goes over it at its own size.  The bottom strip only gives the
    // button area its height.
    DrawImageOverClient(pDC, CVT10UI02::GetResource(CVT10UI02::SHEET_BACKGROUND, "PNG"), FALSE);
    if (m_topStrip.IsEmpty()) return;
    CTransparentDIBSection strip;
    strip.LoadFromResource(m_topStrip, CTransparentDIBSection::NoTransparency, CTransparentDIBSection::KindFromType);
    // The rectangle has the picture's own size, so the strip is not scaled, and it starts at the
    // client's origin, just above the pages.
    if (!strip.IsEmpty()) strip.Draw(pDC, CRect(CPoint(0, 0), strip.GetSize()));
}

int CWizardSheet::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // A result of -1 makes window creation fail; every other result of the base is passed on as 0.
    return CPropertySheet1::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CWizardSheet::OnDestroy() { COwnerDrawResizeDlg2::OnDestroy(); }
