// CKvEdit98Host: a complete editor host for programs that register none of
// their own.  Such a program registers it with
// CKvEdit98::SetHost(&CKvEdit98Host::GetHost()).  It offers the stock
// palette, inches, the desktop's device context, accessibility, no file
// paths and every feature.
#pragma once
#include <afxwin.h>

#include "KvEditHost.h"

class AFX_EXT_CLASS CKvEdit98Host : public CKvEditHost {
public:
    // The one host of the process, made on first use and destroyed at exit;
    // it releases the desktop's device context then.
    static CKvEdit98Host& GetHost();

    // The stock default palette.
    CPalette* GetPalete() override;
    // Inches.
    iMeasure GetMeasurements() const override;
    // The desktop window's device context, taken when the host is made and
    // kept: every call answers the same handle.
    HDC GetPrinterStateViewAsDC() override;
    // TRUE.
    int EnableActiveAccessibility() override;
    // The empty string.
    CString CompleteFilePath(const char* name, CVariant::fileType type, int check) override;
    // TRUE for every feature.
    int IsFeatureEnabled(FEATURE feature) override;

protected:
    CKvEdit98Host();
    ~CKvEdit98Host() override;
    CKvEdit98Host(const CKvEdit98Host&) = delete;
    CKvEdit98Host& operator=(const CKvEdit98Host&) = delete;

    CDC m_dc;
    CPalette m_palette;
};
