#include "SplashDlg.h"

#include "KvResData100.h"
#include "MsiInterface.h"
#include "resource.h"

#include <cstdlib>

namespace {

constexpr UINT_PTR kDisplayTimer = 1;
constexpr UINT kMinimumDisplay = 4500;
// CStatic2: the control takes the picture's size.
constexpr int kDrawActualSize = 3;

}  // namespace

BEGIN_MESSAGE_MAP(CSplashDlg, COwnerDrawDlg)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CSplashDlg::CSplashDlg(CWnd* pParent)
    : COwnerDrawDlg(IDD_KV_SPLASH, pParent, CKvResData100::GetInstanceHandle()), m_nTimer(0), m_state(constructed) {}

CSplashDlg::~CSplashDlg() = default;

void CSplashDlg::Show() { Create(IDD_KV_SPLASH, CWnd::GetDesktopWindow(), CKvResData100::GetInstanceHandle()); }

void CSplashDlg::DoDataExchange(CDataExchange* pDX) {
    COwnerDrawDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPLASH_PICTURE, m_picture);
}

BOOL CSplashDlg::OnInitDialog() {
    m_state = initialising;
    COwnerDrawDlg::OnInitDialog();
    const CString image = CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramSplashImage);
    const UINT id = static_cast<UINT>(std::strtoul(image, nullptr, 10));
    m_picture.SetImage(CWindowsResource(CKvResData100::GetInstanceHandle(), id, "PNG"), kDrawActualSize,
                       static_cast<COLORREF>(-1));

    // The window holds the picture exactly, in the middle of the screen.
    CRect picture;
    m_picture.GetWindowRect(&picture);
    m_picture.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect window(0, 0, picture.Width(), picture.Height());
    CalcWindowRect(&window);
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - window.Width()) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - window.Height()) / 2;
    SetWindowPos(&CWnd::wndTopMost, x, y, window.Width(), window.Height(), SWP_NOACTIVATE);

    m_nTimer = SetTimer(kDisplayTimer, kMinimumDisplay, nullptr);
    // Without a timer nothing would end the wait: the time counts as over.
    m_state = m_nTimer != 0 ? shown : timeOver;
    return TRUE;
}

void CSplashDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kDisplayTimer) {
        COwnerDrawDlg::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kDisplayTimer);
    m_nTimer = 0;
    m_state = timeOver;
}

void CSplashDlg::WaitAndHide() {
    CWinApp* app = AfxGetApp();
    while (::IsWindow(m_hWnd) && IsWindowVisible() && m_state != timeOver) {
        MSG msg;
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (app == nullptr || !app->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        } else {
            // Nothing waiting: let the idle work run, then sleep until a
            // message comes rather than spin.
            if (app != nullptr) {
                app->OnIdle(0);
                app->OnIdle(1);
            }
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    }
}

void CSplashDlg::OnDestroy() { COwnerDrawDlg::OnDestroy(); }

void CSplashDlg::OnNcDestroy() {
    if (m_nTimer != 0) {
        ::KillTimer(m_hWnd, m_nTimer);
        m_nTimer = 0;
    }
    COwnerDrawDlg::OnNcDestroy();
    delete this;
}
