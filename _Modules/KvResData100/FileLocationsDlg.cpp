// The default documents folder and the "File Locations" dialog.
#include "FileLocationsDlg.h"

#include "KvResData100.h"
#include "RegistryUtil2.h"
#include "UiModule.h"
#include "Variant.h"
#include "VtDocManager.h"
#include "resource.h"

#include <shlobj.h>

// The dialog base has no run-time class of its own.
IMPLEMENT_DYNAMIC(CFileLocationsDlg, COwnerDrawDlg)

BEGIN_MESSAGE_MAP(CFileLocationsDlg, CDialog2)
    ON_BN_CLICKED(IDC_ENV_FILELOC_BROWSE, &CFileLocationsDlg::OnBrowse)
    ON_BN_CLICKED(IDC_ENV_FILELOC_DOCUMENTS, &CFileLocationsDlg::OnRadioChanged)
    ON_BN_CLICKED(IDC_ENV_FILELOC_CUSTOM, &CFileLocationsDlg::OnRadioChanged)
END_MESSAGE_MAP()

namespace {

CString WithoutFinalBackslash(CString folder) {
    while (folder.GetLength() > 1 && (folder.Right(1) == "\\" || folder.Right(1) == "/"))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

}  // namespace

CString CFileLocationsDlg::GetDefaultFolder() {
    CString folder;
    if (!CPolicyReader::GetPolicy(CPolicyReader::DefaultFolder, &folder)) ExchangePersistant(folder, FALSE);
    if (folder.IsEmpty()) folder = CVariant::GetSpecialFolderLocation(CSIDL_PERSONAL);
    return WithoutFinalBackslash(folder);
}

void CFileLocationsDlg::ExchangePersistant(CString& folder, BOOL save) {
    if (save) CRegistryUtil2::WriteProfileStringA("options", "DefaultPath", folder, HKEY_CURRENT_USER);
    else folder = CRegistryUtil2::GetProfileStringA("options", "DefaultPath", "", HKEY_CURRENT_USER);
}

CFileLocationsDlg::CFileLocationsDlg(CWnd* pParent)
    : CDialog2(IDD_ENV_FILE_LOCATIONS, pParent, CKvResData100::GetInstanceHandle()) {
    SetHelpID(0);
    SetLeftColumnImage(CWindowsResource(CKvResData100::GetInstanceHandle(), IDJ_ENV_FILE_LOCATIONS, "JPEG"));
}

CFileLocationsDlg::~CFileLocationsDlg() = default;

// The edit shows "DefaultPath".  While a policy fixes the folder, OK leaves
// the user's own choice as it was: the policy's folder is shown, not taken
// over into the option.
void CFileLocationsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    CString policy;
    const BOOL fixed = CPolicyReader::GetPolicy(CPolicyReader::DefaultFolder, &policy);
    if (!pDX->m_bSaveAndValidate) ExchangePersistant(m_strFolder, FALSE);
    if (fixed && !pDX->m_bSaveAndValidate) {
        CString shown = policy;
        DDX_Text(pDX, IDC_ENV_FILELOC_FOLDER, shown);
        return;
    }
    if (fixed) return;
    DDX_Text(pDX, IDC_ENV_FILELOC_FOLDER, m_strFolder);
    if (pDX->m_bSaveAndValidate) ExchangePersistant(m_strFolder, TRUE);
}

BOOL CFileLocationsDlg::OnInitDialog() {
    CDialog2::OnInitDialog();
    UpdateControls();
    return TRUE;
}

void CFileLocationsDlg::UpdateControls() {
    CString policy;
    const BOOL fixed = CPolicyReader::GetPolicy(CPolicyReader::DefaultFolder, &policy);
    CString folder;
    GetDlgItemText(IDC_ENV_FILELOC_FOLDER, folder);
    if (fixed) {
        SetDlgItemText(IDC_ENV_FILELOC_FOLDER, policy);
        folder = policy;
    }
    const BOOL custom = !folder.IsEmpty();
    CheckRadioButton(IDC_ENV_FILELOC_DOCUMENTS, IDC_ENV_FILELOC_CUSTOM,
                     custom ? IDC_ENV_FILELOC_CUSTOM : IDC_ENV_FILELOC_DOCUMENTS);
    if (CWnd* label = GetDlgItem(IDC_ENV_FILELOC_POLICY)) label->ShowWindow(fixed ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_ENV_FILELOC_DOCUMENTS, IDC_ENV_FILELOC_CUSTOM}) {
        if (CWnd* radio = GetDlgItem(id)) radio->EnableWindow(!fixed);
    }
    for (int id : {IDC_ENV_FILELOC_BROWSE, IDC_ENV_FILELOC_FOLDER}) {
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(!fixed && custom);
    }
}

void CFileLocationsDlg::OnRadioChanged() {
    if (IsDlgButtonChecked(IDC_ENV_FILELOC_CUSTOM)) OnBrowse();
    else SetDlgItemText(IDC_ENV_FILELOC_FOLDER, "");
    UpdateControls();
}

void CFileLocationsDlg::OnBrowse() {
    const CString folder = CBrowseForFolder::Browse(this, UiString(IDS_ENV_SELECT_FOLDER));
    if (!folder.IsEmpty()) SetDlgItemText(IDC_ENV_FILELOC_FOLDER, folder);
    UpdateControls();
}

void CFileLocationsDlg::OnOK() {
    CDialog2::OnOK();
    CString folder;
    ExchangePersistant(folder, FALSE);
    CWinApp* app = AfxGetApp();
    if (CVtDocManager* manager = app ? DYNAMIC_DOWNCAST(CVtDocManager, app->m_pDocManager) : nullptr)
        manager->SetMRUFolder(folder);
}
