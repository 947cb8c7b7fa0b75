#include "PageSetupDlg.h"

#include "OptionsDlg.h"
#include "RegistryUtil2.h"
#include "UiModule.h"
#include "ValidDlg.h"
#include "resource.h"

#include <uisupport/WindowsResource.h>

#include <climits>

namespace {

constexpr char kSection[] = "options";
constexpr int kLetterWidth = 12240, kLetterHeight = 15840;
constexpr int kA4Width = 11907, kA4Height = 16839;
constexpr int kDefaultMargin = 1440;
constexpr int kTwipsPerInch = 1440, kTwipsPerCentimetre = 567;
constexpr UINT kHelpId = 1039;

int Stored(LPCSTR entry, int nDefault) {
    return static_cast<int>(CRegistryUtil2::GetProfileIntA(kSection, entry, nDefault));
}

void Store(LPCSTR entry, int value) { CRegistryUtil2::WriteProfileInt(kSection, entry, value); }

// The unit the options choose: twips per unit and the display format.
struct Unit {
    int twips;
    const char* format;
};

Unit CurrentUnit() {
    if (COptionsDlg::GetOptions().GetMeasurements() == COptionsDlg::inches) return {kTwipsPerInch, "%4.2f\""};
    return {kTwipsPerCentimetre, "%4.2fcm"};
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageSetupDlg, CDialog2)
    ON_BN_CLICKED(IDC_PAGESETUP_LETTER, &CPageSetupDlg::OnClickedLetter)
    ON_BN_CLICKED(IDC_PAGESETUP_A4, &CPageSetupDlg::OnClickedA4)
END_MESSAGE_MAP()

CPageSetupDlg::CPageSetupDlg(CWnd* pParent) : CDialog2(IDD_KV_PAGE_SETUP, pParent, CKvResData100::GetInstanceHandle()) {
    SetHelpID(kHelpId);
    SetLeftColumnImage(CWindowsResource(CKvResData100::GetInstanceHandle(), IDR_KV_PAGE_SETUP_COLUMN, "JPEG"));
    // The Windows country: the United States and Canada print on Letter.
    const UINT country = ::GetProfileIntA("intl", "iCountry", 1);
    const bool letter = country == 1 || country == 2;
    m_nDefaultWidth = letter ? kLetterWidth : kA4Width;
    m_nDefaultHeight = letter ? kLetterHeight : kA4Height;
}

CPageSetupDlg::~CPageSetupDlg() = default;

int CPageSetupDlg::GetPageWidth() const { return Stored("PageWidth", m_nDefaultWidth); }
int CPageSetupDlg::GetPageHeight() const { return Stored("PageHeight", m_nDefaultHeight); }
int CPageSetupDlg::GetMarginLeft() const { return Stored("LeftMargin", kDefaultMargin); }
int CPageSetupDlg::GetMarginTop() const { return Stored("TopMargin", kDefaultMargin); }
int CPageSetupDlg::GetMarginRight() const { return Stored("RightMargin", kDefaultMargin); }
int CPageSetupDlg::GetMarginBottom() const { return Stored("BottomMargin", kDefaultMargin); }

BOOL CPageSetupDlg::OnInitDialog() {
    CDialog2::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CPageSetupDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    const Unit unit = CurrentUnit();
    const double perUnit = unit.twips;
    const double minimumSize = kTwipsPerInch / perUnit;
    const double maximum = static_cast<double>(INT_MAX) / perUnit;

    int width = GetPageWidth(), height = GetPageHeight();
    int left = GetMarginLeft(), right = GetMarginRight(), top = GetMarginTop(), bottom = GetMarginBottom();
    CValidDlg::DDX_TextFloatFormat(pDX, IDC_PAGESETUP_WIDTH, unit.twips, width, minimumSize, maximum, unit.format);
    CValidDlg::DDX_TextFloatFormat(pDX, IDC_PAGESETUP_HEIGHT, unit.twips, height, minimumSize, maximum, unit.format);
    CValidDlg::DDX_TextFloatFormat(pDX, IDC_PAGESETUP_LEFT, unit.twips, left, 0.0, maximum, unit.format);
    CValidDlg::DDX_TextFloatFormat(pDX, IDC_PAGESETUP_RIGHT, unit.twips, right, 0.0, maximum, unit.format);
    CValidDlg::DDX_TextFloatFormat(pDX, IDC_PAGESETUP_TOP, unit.twips, top, 0.0, maximum, unit.format);
    CValidDlg::DDX_TextFloatFormat(pDX, IDC_PAGESETUP_BOTTOM, unit.twips, bottom, 0.0, maximum, unit.format);
    if (!pDX->m_bSaveAndValidate) return;

    // The sums are taken in 64 bits: two margins near the maximum would
    // overflow an int.
    if (static_cast<long long>(width) < static_cast<long long>(left) + right) {
        AfxMessageBox(UiString(IDS_KV_LEFT_RIGHT_EXCEED), MB_ICONEXCLAMATION);
        pDX->Fail();
    } else if (static_cast<long long>(height) < static_cast<long long>(top) + bottom) {
        AfxMessageBox(UiString(IDS_KV_TOP_BOTTOM_EXCEED), MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    Store("PageHeight", height);
    Store("PageWidth", width);
    Store("TopMargin", top);
    Store("BottomMargin", bottom);
    Store("LeftMargin", left);
    Store("RightMargin", right);
}

void CPageSetupDlg::SetPagesizeText(int nWidth, int nHeight) {
    const Unit unit = CurrentUnit();
    CString text;
    text.Format(unit.format, static_cast<double>(nWidth) / unit.twips);
    CValidDlg::SmartSetWindowText(GetDlgItem(IDC_PAGESETUP_WIDTH), text);
    text.Format(unit.format, static_cast<double>(nHeight) / unit.twips);
    CValidDlg::SmartSetWindowText(GetDlgItem(IDC_PAGESETUP_HEIGHT), text);
}

void CPageSetupDlg::OnClickedLetter() { SetPagesizeText(kLetterWidth, kLetterHeight); }

void CPageSetupDlg::OnClickedA4() { SetPagesizeText(kA4Width, kA4Height); }
