// The diagnostics harness: its test host, application, main dialog and the
// run-DLL entry.
#include "KvEditTestApp.h"

#include <afxdisp.h>
#include <afxocc.h>
#include <afxole.h>
#include <processthreadsapi.h>

#include <vector>

#include "KvEdit98.h"
#include "resource.h"

namespace {

// The display device context of the test host: one for the process, made
// on first use and deleted when the library unloads.
class CDisplayDC {
public:
    ~CDisplayDC() {
        if (m_hDC) ::DeleteDC(m_hDC);
    }
    HDC Get() {
        if (!m_hDC) {
            ::AfxMessageBox("Warning: using a test host with display DC", MB_OK | MB_ICONWARNING);
            m_hDC = ::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        }
        return m_hDC;
    }

private:
    HDC m_hDC = nullptr;
};

CDisplayDC g_displayDC;

}  // namespace

// ---- CTestKvEditHost

CTestKvEditHost::CTestKvEditHost() = default;
CTestKvEditHost::~CTestKvEditHost() = default;

CPalette* CTestKvEditHost::GetPalete() {
    if (m_palette.GetSafeHandle()) return &m_palette;
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(CKvEdit98::GetInstanceHandle(),
                                                       MAKEINTRESOURCEA(IDB_TEST_PALETTE), IMAGE_BITMAP, 0, 0,
                                                       LR_CREATEDIBSECTION));
    DIBSECTION dib = {};
    if (!bitmap || ::GetObjectA(bitmap, sizeof dib, &dib) != sizeof dib || dib.dsBm.bmBitsPixel > 8) {
        // Colours of more than 8 bits a pixel: the halftone palette.
        CClientDC screen(nullptr);
        m_palette.CreateHalftonePalette(&screen);
    } else {
        // The bitmap's own colour table.
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap);
        RGBQUAD colours[256] = {};
        const UINT count = ::GetDIBColorTable(memory.GetSafeHdc(), 0, 256, colours);
        ::SelectObject(memory.GetSafeHdc(), old);
        std::vector<BYTE> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 256);
        auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
        palette->palVersion = 0x300;
        palette->palNumEntries = static_cast<WORD>(count);
        for (UINT i = 0; i < count; ++i)
            palette->palPalEntry[i] = PALETTEENTRY{colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
        if (count > 0)
            m_palette.CreatePalette(palette);
        else {
            CClientDC screen(nullptr);
            m_palette.CreateHalftonePalette(&screen);
        }
    }
    if (bitmap) ::DeleteObject(bitmap);
    return &m_palette;
}

CKvEditHost::iMeasure CTestKvEditHost::GetMeasurements() const { return measureInches; }

HDC CTestKvEditHost::GetPrinterStateViewAsDC() { return g_displayDC.Get(); }

int CTestKvEditHost::EnableActiveAccessibility() { return 1; }

CString CTestKvEditHost::CompleteFilePath(const char*, CVariant::fileType, int) { return CString(); }

int CTestKvEditHost::IsFeatureEnabled(FEATURE) { return 1; }

int CTestKvEditHost::DoModal_GlobalFontDialog(CDocument*, CCharFormatEx98Array*, CWnd*) { return 0; }

// ---- CKvTestApp

CKvTestApp::CKvTestApp() = default;

CKvTestApp::~CKvTestApp() {
    // The host goes with the application: no editor may ask it afterwards.
    CKvEdit98::SetHost(nullptr);
}

BOOL CKvTestApp::InitInstance() {
    CWinApp::InitInstance();
    // The editors are controls made through COM.
    AfxOleInit();
    AfxEnableControlContainer();
    CKvEdit98::SetHost(&m_host);
    CTestMainDlg dialog;
    dialog.DoModal();
    return TRUE;
}

// ---- CTestMainDlg

CTestMainDlg::CTestMainDlg(CWnd* parent) : CDialog(IDD_KVEDIT_TEST_MAIN, parent) {}

CTestMainDlg::~CTestMainDlg() = default;

BOOL CTestMainDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tests.SubclassDlgItem(IDC_KVEDIT_TEST_LIST, this);
    const int item = m_tests.AddString("Grid");
    m_tests.SetItemData(item, 0);
    m_tests.SetCurSel(item);
    return TRUE;
}

void CTestMainDlg::OnOK() {
    const int item = m_tests.GetCurSel();
    if (item == CB_ERR) return;
    switch (m_tests.GetItemData(item)) {
    case 0:  // "Grid": nothing further to run
    default:
        break;
    }
}

// ---- the run-DLL entry

extern "C" void CALLBACK test(HWND, HINSTANCE hInstance, LPSTR lpszCmdLine, int nCmdShow) {
    {
        CKvTestApp app;
        AfxWinMain(hInstance, nullptr, lpszCmdLine, nCmdShow);
    }
    ::ExitProcess(0);
}
