// The front end's own editor host.
#include "KvEdit98Host.h"

CKvEdit98Host& CKvEdit98Host::GetHost() {
    static CKvEdit98Host host;
    return host;
}

// The device context and the palette are taken when the host is made, on
// its first use: the window layer's tables that they enter are then made
// before the host and so still exist when the host is destroyed at exit.
CKvEdit98Host::CKvEdit98Host() {
    m_dc.Attach(::GetDC(::GetDesktopWindow()));
    m_palette.Attach(static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)));
}

CKvEdit98Host::~CKvEdit98Host() {
    // The desktop's device context goes back to the desktop, and the stock
    // palette is only lent to the object.
    if (HDC hDC = m_dc.Detach()) ::ReleaseDC(::GetDesktopWindow(), hDC);
    m_palette.Detach();
}

CPalette* CKvEdit98Host::GetPalete() { return &m_palette; }

CKvEditHost::iMeasure CKvEdit98Host::GetMeasurements() const { return measureInches; }

HDC CKvEdit98Host::GetPrinterStateViewAsDC() { return m_dc.GetSafeHdc(); }

int CKvEdit98Host::EnableActiveAccessibility() { return TRUE; }

CString CKvEdit98Host::CompleteFilePath(const char* /*name*/, CVariant::fileType /*type*/, int /*check*/) {
    return CString();
}

int CKvEdit98Host::IsFeatureEnabled(FEATURE /*feature*/) { return TRUE; }
