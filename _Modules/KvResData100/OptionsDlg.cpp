#include "OptionsDlg.h"

#include "FileLocationsDlg.h"
#include "KvResData100.h"
#include "RegistryUtil2.h"
#include "Variant.h"
#include "WelcomeDlg.h"
#include "resource.h"

#include <LanguageOptionsDlg.h>

BEGIN_MESSAGE_MAP(COptionsDlg, CDialog2)
    ON_BN_CLICKED(IDC_OPTIONS_VIDEO_TEST, &COptionsDlg::OnVideoPlayerTest)
    ON_BN_CLICKED(IDC_OPTIONS_FILE_LOCATIONS, &COptionsDlg::OnFileLocations)
    ON_BN_CLICKED(IDC_OPTIONS_LANGUAGE, &COptionsDlg::OnLanguageCheck)
END_MESSAGE_MAP()

COptionsDlg::COptionsDlg()
    : CDialog2(IDD_KV_OPTIONS, nullptr, CKvResData100::GetInstanceHandle()), m_pfnTestVideoPlayer(nullptr) {
    // Without a stored choice, the unit is the one Windows measures in.
    const int windowsMeasure = static_cast<int>(::GetProfileIntA("intl", "iMeasure", 1));
    m_iMeasure = CRegistryUtil2::GetProfileIntA("intl", "iMeasure", windowsMeasure) == 1 ? inches : metric;
    m_bMaximize = static_cast<int>(CRegistryUtil2::GetProfileIntA("options", "maximize", 1));
}

COptionsDlg::~COptionsDlg() = default;

COptionsDlg& COptionsDlg::GetOptions() {
    static COptionsDlg options;
    return options;
}

BOOL COptionsDlg::OnInitDialog() {
    CDialog2::OnInitDialog();
    CenterWindow();
    const bool video = CVariant::IsFeatureEnabled(CVariant::featureVideo) ||
                       CVariant::IsFeatureEnabled(CVariant::featurePractice);
    m_btnVideoTest.ShowWindow(video ? SW_SHOW : SW_HIDE);
    CheckRadioButton(IDC_OPTIONS_INCHES, IDC_OPTIONS_METRIC,
                     m_iMeasure == inches ? IDC_OPTIONS_INCHES : IDC_OPTIONS_METRIC);
    if (!CVariant::IsFeatureEnabled(CVariant::featureWelcome)) m_chkSkipWelcome.ShowWindow(SW_HIDE);
    return TRUE;
}

void COptionsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPTIONS_VIDEO_TEST, m_btnVideoTest);
    DDX_Control(pDX, IDC_OPTIONS_FILE_LOCATIONS, m_btnFileLocations);
    DDX_Control(pDX, IDC_OPTIONS_LANGUAGE, m_btnLanguage);
    DDX_Control(pDX, IDC_OPTIONS_MAXIMIZED, m_chkMaximized);
    DDX_Control(pDX, IDC_OPTIONS_SKIP_WELCOME, m_chkSkipWelcome);
    DDX_Check(pDX, IDC_OPTIONS_MAXIMIZED, m_bMaximize);
    if (CVariant::IsFeatureEnabled(CVariant::featureWelcome)) {
        int skipWelcome = CWelcomeDlg::GetPersistantDisable();
        DDX_Check(pDX, IDC_OPTIONS_SKIP_WELCOME, skipWelcome);
        if (pDX->m_bSaveAndValidate) CWelcomeDlg::SetPersistantDisable(skipWelcome);
    }
    if (pDX->m_bSaveAndValidate) {
        m_iMeasure = IsDlgButtonChecked(IDC_OPTIONS_INCHES) ? inches : metric;
        CRegistryUtil2::WriteProfileInt("intl", "iMeasure", m_iMeasure);
        CRegistryUtil2::WriteProfileInt("options", "maximize", m_bMaximize);
    }
}

void COptionsDlg::OnVideoPlayerTest() {
    if (m_pfnTestVideoPlayer != nullptr) m_pfnTestVideoPlayer();
}

void COptionsDlg::OnFileLocations() {
    CFileLocationsDlg dialog(nullptr);
    dialog.DoModal();
}

void COptionsDlg::OnLanguageCheck() {
    CLanguageOptionsDlg dialog(nullptr);
    dialog.DoModal();
}
