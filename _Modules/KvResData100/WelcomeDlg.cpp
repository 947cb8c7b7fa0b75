#include "WelcomeDlg.h"

#include "KvResData100.h"
#include "MsiInterface.h"
#include "Variant.h"
#include "resource.h"

#include <ButtonLink.h>
#include <afxpriv.h>
#include <uisupport/DisplayUtils.h>
#include <uisupport/TransparentDIBSection.h>

#include <shellapi.h>

namespace {

constexpr UINT kHelpId = 1038;
constexpr COLORREF kBackgroundKey = 0x00CC0000;
constexpr DWORD kSizeToContent = 0x20;

// The feature a link needs; -1 for links always shown.
int FeatureOfLink(int index) {
    switch (index) {
        case CWelcomeDlg::Interview:
        case CWelcomeDlg::Salary: return CVariant::featurePractice;
        case CWelcomeDlg::Jobs: return CVariant::featureJobs;
        case CWelcomeDlg::JobApp: return CVariant::featureJobApp;
        case CWelcomeDlg::Resources: return CVariant::featureResources;
        case CWelcomeDlg::Video: return CVariant::featureVideo;
        default: return -1;
    }
}

bool Enabled(int feature) { return CVariant::IsFeatureEnabled(static_cast<CVariant::feature>(feature)) != FALSE; }

CWindowsResource Background() {
    const bool reduced = CMsiInterface::GetMsiInterface().GetProductFlavor() == CMsiInterface::flavorReduced;
    return CWindowsResource(CKvResData100::GetInstanceHandle(),
                            reduced ? IDR_KV_WELCOME_BACKGROUND_LITE : IDR_KV_WELCOME_BACKGROUND, "PNG");
}

}  // namespace

IMPLEMENT_DYNAMIC(CWelcomeDlg, COwnerDrawDlg)

BEGIN_MESSAGE_MAP(CWelcomeDlg, COwnerDrawDlg)
    ON_COMMAND_RANGE(IDC_WELCOME_FIRST_LINK, IDC_WELCOME_LAST_LINK, &CWelcomeDlg::OnCommandRange)
    ON_BN_CLICKED(IDC_WELCOME_DOWNLOAD, &CWelcomeDlg::OnDownloadUpdate)
    ON_BN_CLICKED(IDHELP, &CWelcomeDlg::OnHelpButton)
END_MESSAGE_MAP()

CWelcomeDlg::CWelcomeDlg(CWnd* pParent)
    : COwnerDrawDlg(IDD_KV_WELCOME, pParent, CKvResData100::GetInstanceHandle()),
      m_clickedButton(NewResume),
      m_bDisable(0) {
    SetHelpID(kHelpId);
    SetBackground(Background(), kBackgroundKey, FALSE);
}

CWelcomeDlg::~CWelcomeDlg() = default;

int CWelcomeDlg::GetPersistantDisable() {
    int bDisable = 0;
    ExchangePersistantDisable(bDisable, FALSE);
    return bDisable;
}

void CWelcomeDlg::SetPersistantDisable(int bDisable) { ExchangePersistantDisable(bDisable, TRUE); }

void CWelcomeDlg::ExchangePersistantDisable(int& bDisable, BOOL bSave) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    if (bSave)
        app->WriteProfileInt("options", "DisableWelcomeDialog", bDisable ? 1 : 0);
    else
        bDisable = static_cast<int>(app->GetProfileInt("options", "DisableWelcomeDialog", 0)) != 0;
}

void CWelcomeDlg::DoDataExchange(CDataExchange* pDX) {
    COwnerDrawDlg::DoDataExchange(pDX);
    for (int i = 0; i < ButtonCount; ++i) DDX_Control(pDX, IDC_WELCOME_FIRST_LINK + i, m_links[i]);
    DDX_Control(pDX, IDC_WELCOME_DISABLE, m_chkDisable);
    DDX_Control(pDX, IDHELP, m_btnHelp);
    DDX_Control(pDX, IDOK, m_btnClose);
    DDX_Control(pDX, IDC_WELCOME_DOWNLOAD, m_btnDownload);
    if (!pDX->m_bSaveAndValidate) ExchangePersistantDisable(m_bDisable, FALSE);
    DDX_Check(pDX, IDC_WELCOME_DISABLE, m_bDisable);
    if (pDX->m_bSaveAndValidate) ExchangePersistantDisable(m_bDisable, TRUE);
}

BOOL CWelcomeDlg::OnInitDialog() {
    COwnerDrawDlg::OnInitDialog();
    // The layout matches the fixed-size picture at 2 pixels per unit.
    ScaleDialogLayout(this, 2);
    const LPCSTR appName = AfxGetAppName();
    SetWindowText(appName != nullptr ? appName : "");
    ConfigureLinkAppearance();
    m_chkDisable.SetFlags(m_chkDisable.GetFlags() | kSizeToContent);
    ConfigureDlgSize();
    if (!CVariant::IsFeatureEnabled(CVariant::featureWelcomePart)) m_chkDisable.ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CWelcomeDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    return COwnerDrawDlg::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The help request goes to the screen and then up its owners until one
// answers, with the help id as a resource help context.
void CWelcomeDlg::OnHelp() {
    constexpr LPARAM kHelpResourceBase = 0x20000;
    const LPARAM context = GetHelpID() != 0 ? kHelpResourceBase + static_cast<LPARAM>(GetHelpID()) : 0;
    for (HWND window = m_hWnd; window != nullptr; window = ::GetParent(window))
        if (::SendMessageA(window, WM_COMMANDHELP, 0, context) != 0) return;
}

void CWelcomeDlg::ConfigureDlgSize() {
    CTransparentDIBSection picture;
    picture.LoadFromResource(m_backgroundResource, CTransparentDIBSection::NoTransparency,
                             CTransparentDIBSection::KindFromType);
    const CSize size = picture.GetSize();
    if (size.cx <= 0 || size.cy <= 0) return;
    CRect window(0, 0, size.cx, size.cy);
    CalcWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    CenterWindow();
}

void CWelcomeDlg::ConfigureLinkAppearance() {
    for (int i = 0; i < ButtonCount; ++i) {
        const int feature = FeatureOfLink(i);
        if (feature >= 0 && !Enabled(feature)) m_links[i].ShowWindow(SW_HIDE);
    }
    if (CVariant::IsFeatureEnabled(CVariant::featureResources))
        m_links[Resources].SetWindowText(CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramResourcesLabel));
    if (!CVariant::IsFeatureEnabled(CVariant::featurePractice)) {
        // Contacts and Resources move into the places the practice links leave.
        SwapButtonPosition(Interview, Contacts);
        SwapButtonPosition(Interview, Resources);
    }
    for (CButton2& link : m_links) ConfigureLinkAppearnce(&link);
    ConfigureLinkAppearnce(&m_btnHelp);
    ConfigureLinkAppearnce(&m_btnDownload);
    SetMustardButton(&m_btnClose);
}

void CWelcomeDlg::ConfigureLinkAppearnce(CButton2* pButton) { CButtonLink::ConfigureLinkAppearnce(m_fontMgr, pButton); }

void CWelcomeDlg::SwapButtonPosition(int nFirst, int nSecond) {
    if (nFirst < 0 || nFirst >= ButtonCount || nSecond < 0 || nSecond >= ButtonCount) return;
    CRect first, second;
    m_links[nFirst].GetWindowRect(&first);
    m_links[nSecond].GetWindowRect(&second);
    ScreenToClient(&first);
    ScreenToClient(&second);
    m_links[nFirst].MoveWindow(&second);
    m_links[nSecond].MoveWindow(&first);
}

void CWelcomeDlg::OnCommandRange(UINT nID) {
    m_clickedButton = static_cast<BUTTON_INDEX>(nID - IDC_WELCOME_FIRST_LINK);
    OnOK();
}

void CWelcomeDlg::OnDownloadUpdate() {
    const CString address = CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramFreeUpdatesURL);
    ::ShellExecuteA(m_hWnd, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}
