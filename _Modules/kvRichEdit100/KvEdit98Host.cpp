// The front end's own editor host.
#include "KvEdit98Host.h"

CKvEdit98Host& CKvEdit98Host::GetHost() {
    static CKvEdit98Host host;
    return host;
}

CKvEdit98Host::CKvEdit98Host() = default;

CKvEdit98Host::~CKvEdit98Host() {
    // The desktop's device context goes back to the desktop, and the stock
    // palette is only lent to the object.
    if (HDC hDC = m_dc.Detach()) ::ReleaseDC(::GetDesktopWindow(), hDC);
    m_palette.Detach();
}

CPalette* CKvEdit98Host::GetPalete() {
    if (!m_palette.GetSafeHandle()) m_palette.Attach(static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)));
    return &m_palette;
}

CKvEditHost::iMeasure CKvEdit98Host::GetMeasurements() const { return measureInches; }

HDC CKvEdit98Host::GetPrinterStateViewAsDC() {
    if (!m_dc.GetSafeHdc()) m_dc.Attach(::GetDC(::GetDesktopWindow()));
    return m_dc.GetSafeHdc();
}

int CKvEdit98Host::EnableActiveAccessibility() { return TRUE; }

CString CKvEdit98Host::CompleteFilePath(const char* /*name*/, CVariant::fileType /*type*/, int /*check*/) {
    return CString();
}

int CKvEdit98Host::IsFeatureEnabled(FEATURE /*feature*/) { return TRUE; }
