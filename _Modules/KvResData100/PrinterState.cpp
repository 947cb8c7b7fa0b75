// The printer state: the reference context of the layout, its cache of
// printer information contexts and the scope guards that switch it.
#include "PrinterState.h"

#include "VtAppBase.h"

#include <uisupport/DisplayUtils.h>

#include <afxwin.h>
#include <windows.h>

namespace {

constexpr char kDisplay[] = "DISPLAY";
constexpr char kKeySeparator[] = "$Kv080308$";
constexpr UINT kCacheBuckets = 17;

// A context that answers for its vertical resolution with a positive
// number; a failing query counts as invalid.
bool AnswersResolution(HDC hdc) { return hdc != nullptr && ::GetDeviceCaps(hdc, LOGPIXELSY) > 0; }

// One of the strings of a DEVNAMES block, at its offset from the start.
CString DevNamesString(const PRINTDLGA* pSelection, WORD DEVNAMES::*offset) {
    if (pSelection == nullptr || pSelection->hDevNames == nullptr) return CString();
    const SIZE_T size = ::GlobalSize(pSelection->hDevNames);
    const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(pSelection->hDevNames));
    if (names == nullptr) return CString();
    CString text;
    const WORD at = names->*offset;
    if (size >= sizeof(DEVNAMES) && at < size) {
        const char* begin = reinterpret_cast<const char*>(names) + at;
        const char* end = begin;
        while (end < reinterpret_cast<const char*>(names) + size && *end != '\0') ++end;
        text = CString(begin, static_cast<int>(end - begin));
    }
    ::GlobalUnlock(pSelection->hDevNames);
    return text;
}

}  // namespace

CPrinterState::CPrinterState() : m_contexts(10), m_bViewAsPrinted(1) {
    m_contexts.InitHashTable(kCacheBuckets);
    m_dcDisplayInfo.CreateIC(kDisplay, nullptr, nullptr, nullptr);
    SetTwipsMapMode(&m_dcDisplayInfo);
    m_dcDisplayMemory.CreateCompatibleDC(&m_dcDisplayInfo);
}

CPrinterState::~CPrinterState() { OnAppExit(); }

CPrinterState& CPrinterState::GetPrinterState() {
    static CPrinterState state;
    return state;
}

CDC* CPrinterState::GetViewAsDC() const {
    const CDC* chosen = m_bViewAsPrinted ? &m_dcPrinter : &m_dcDisplayMemory;
    if (chosen->GetSafeHdc() == nullptr) chosen = &m_dcDisplayMemory;
    return const_cast<CDC*>(chosen);
}

void CPrinterState::SetViewAsPrinted(int bViewAsPrinted) {
    if (bViewAsPrinted == m_bViewAsPrinted) return;
    m_bViewAsPrinted = bViewAsPrinted;
    OnPrinterChange();
}

void CPrinterState::OnPrinterChange() { ChangePrinter(nullptr); }

void CPrinterState::ChangePrinter(const PRINTDLGA* pSelection) {
    if (m_bViewAsPrinted) {
        PRINTDLGA defaults{};
        defaults.lStructSize = sizeof defaults;
        const PRINTDLGA* source = pSelection;
        CWinApp* app = AfxGetApp();
        if (source == nullptr && app != nullptr && app->GetPrinterDeviceDefaults(&defaults)) source = &defaults;
        if (source != nullptr) {
            const CString device = GetDeviceName(source);
            const CString port = GetPortName(source);
            const CString driver = GetDriverName(source);
            m_strPrinterDeviceName = device;
            UpdatePrinterDC(driver, device, port);
        }
    }
    if (m_dcPrinter.GetSafeHdc() == nullptr) m_bViewAsPrinted = 0;
    if (!m_bViewAsPrinted) {
        UpdatePrinterDC(kDisplay, nullptr, nullptr);
        m_strPrinterDeviceName = kDisplay;
    }
    if (m_dcPrinter.GetSafeHdc() != nullptr) SetTwipsMapMode(&m_dcPrinter);

    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = app->GetNextDocTemplate(pos);
        for (POSITION doc = pTemplate->GetFirstDocPosition(); doc != nullptr;)
            pTemplate->GetNextDoc(doc)->UpdateAllViews(nullptr, 0, nullptr);
    }
}

CString CPrinterState::GetDriverName(const PRINTDLGA* pSelection) {
    return DevNamesString(pSelection, &DEVNAMES::wDriverOffset);
}

CString CPrinterState::GetDeviceName(const PRINTDLGA* pSelection) {
    return DevNamesString(pSelection, &DEVNAMES::wDeviceOffset);
}

CString CPrinterState::GetPortName(const PRINTDLGA* pSelection) {
    return DevNamesString(pSelection, &DEVNAMES::wOutputOffset);
}

void CPrinterState::OnAppExit() {
    m_dcPrinter.Detach();
    m_dcDisplayMemory.DeleteDC();
    m_dcDisplayInfo.DeleteDC();
    CString key;
    HDC hdc = nullptr;
    for (POSITION pos = m_contexts.GetStartPosition(); pos != nullptr;) {
        m_contexts.GetNextAssoc(pos, key, hdc);
        if (hdc != nullptr) ::DeleteDC(hdc);
    }
    m_contexts.RemoveAll();
}

CVtAppBase* CPrinterState::GetApp() { return DYNAMIC_DOWNCAST(CVtAppBase, AfxGetApp()); }

void CPrinterState::UpdatePrinterDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszPort) {
    m_dcPrinter.Detach();
    CString key = lpszDriver != nullptr ? lpszDriver : "";
    key += kKeySeparator;
    key += lpszDevice != nullptr ? lpszDevice : "";
    key += kKeySeparator;
    key += lpszPort != nullptr ? lpszPort : "";

    HDC hdc = nullptr;
    if (!m_contexts.Lookup(key, hdc) || !AnswersResolution(hdc)) {
        if (hdc != nullptr) ::DeleteDC(hdc);
        hdc = ::CreateICA(lpszDriver, lpszDevice, lpszPort, nullptr);
        if (!AnswersResolution(hdc)) {
            if (hdc != nullptr) ::DeleteDC(hdc);
            hdc = ::CreateICA(kDisplay, nullptr, nullptr, nullptr);
        }
        m_contexts.SetAt(key, hdc);
    }
    if (hdc != nullptr) m_dcPrinter.Attach(hdc);
}

BOOL CPrinterState::IsValidHandle(HGLOBAL hMem) { return hMem != nullptr && ::GlobalSize(hMem) != 0; }

CPrinterState::CSwitchPrinter::CSwitchPrinter(CPrinterState& state, HGLOBAL hDevMode, HGLOBAL hDevNames)
    : m_pState(&state), m_hDevMode(hDevMode), m_hDevNames(hDevNames) {
    if (CVtAppBase* app = GetApp()) {
        app->SetDevMode(m_hDevMode);
        app->SetDevNames(m_hDevNames);
    }
    m_pState->OnPrinterChange();
}

CPrinterState::CSwitchPrinter::~CSwitchPrinter() {
    if (CVtAppBase* app = GetApp()) {
        if (app->GetDevMode() != nullptr && app->GetDevMode() != m_hDevMode) ::GlobalFree(app->GetDevMode());
        if (app->GetDevNames() != nullptr && app->GetDevNames() != m_hDevNames) ::GlobalFree(app->GetDevNames());
        app->SetDevMode(m_hDevMode);
        app->SetDevNames(m_hDevNames);
    }
    m_pState->OnPrinterChange();
}

CPrinterState::CViewAsDisplay::CViewAsDisplay()
    : m_bSavedViewAsPrinted(CPrinterState::GetPrinterState().GetViewAsPrinted()) {
    CPrinterState& state = CPrinterState::GetPrinterState();
    state.m_bViewAsPrinted = 0;
    state.OnPrinterChange();
}

CPrinterState::CViewAsDisplay::~CViewAsDisplay() {
    CPrinterState& state = CPrinterState::GetPrinterState();
    state.m_bViewAsPrinted = m_bSavedViewAsPrinted;
    state.OnPrinterChange();
}
