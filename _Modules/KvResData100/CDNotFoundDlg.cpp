// Finding the installation disc.
#include "CDNotFoundDlg.h"

#include "KvResData100.h"
#include "MsiInterface.h"
#include "RegistryUtil2.h"
#include "resource.h"

namespace {

CString DriveLocation(int drive) {
    CString location;
    location.Format("%c:", 'A' + drive);
    return location;
}

// The entered location as it is checked: a single letter is a drive, and
// trailing "\" are dropped.
CString NormalisedLocation(CString location) {
    location.Trim();
    if (location.GetLength() == 1 && isalpha(static_cast<unsigned char>(location[0]))) location += ":";
    while (!location.IsEmpty() && (location.Right(1) == "\\" || location.Right(1) == "/"))
        location = location.Left(location.GetLength() - 1);
    return location;
}

}  // namespace

CCDNotFoundDlg::CCDNotFoundDlg(CString* location, CWnd* pParent)
    : CDialog2(IDD_ENV_CD_NOT_FOUND, pParent, CKvResData100::GetInstanceHandle()),
      m_strLocation(location ? *location : CString()),
      m_pLocation(location) {
    SetHelpID(0);
    SetLeftColumnImage(CWindowsResource());
}

CCDNotFoundDlg::~CCDNotFoundDlg() = default;

void CCDNotFoundDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ENV_CD_LOCATION, m_strLocation);
}

BOOL CCDNotFoundDlg::OnInitDialog() {
    CDialog2::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CCDNotFoundDlg::OnOK() {
    CDialog2::OnOK();
    if (m_pLocation) *m_pLocation = m_strLocation;
}

BOOL CCDNotFoundDlg::IsSignatureMatch(LPCSTR location, const CD_SIGNATURE& signature) {
    CString path(location ? location : "");
    if (!signature.packagePath.IsEmpty() && signature.packagePath[0] != '\\' && signature.packagePath[0] != '/')
        path += "\\";
    path += signature.packagePath;
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return FALSE;
    CKvMsiQuery2 package(path);
    CString code = package.GetProperty("ProductCode");
    return !code.IsEmpty() && code.CompareNoCase(signature.productCode) == 0;
}

CString CCDNotFoundDlg::GetCDROMLocation(const CD_SIGNATURE& signature) {
    const CString stored = CRegistryUtil2::GetProfileStringA("options", "CDDrive", "");
    CString location = stored;
    if (location.IsEmpty()) {
        for (int drive = 2; drive < 26; ++drive) {
            if (CKvDirUtil::GetDriveTypeEx(drive) == CKvDirUtil::driveCDROM) location = DriveLocation(drive);
        }
    }
    while (location.IsEmpty() || !IsSignatureMatch(location, signature)) {
        CString entered = location;
        CCDNotFoundDlg dialog(&entered);
        if (dialog.DoModal() != IDOK) return CString();
        location = NormalisedLocation(entered);
        if (!location.IsEmpty() && IsSignatureMatch(location, signature)) break;
        for (int drive = 2; drive < 26; ++drive) {
            if (IsSignatureMatch(DriveLocation(drive), signature)) {
                location = DriveLocation(drive);
                break;
            }
        }
    }
    if (location != stored) CRegistryUtil2::WriteProfileStringA("options", "CDDrive", location);
    return location;
}
