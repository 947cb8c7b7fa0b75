// The editor library's diagnostics harness: a stand-alone test application
// started through the exported entry "test" (rundll32 KvEdit98,test), with
// a test editor host and a small main dialog listing the tests.
#pragma once
#include <afxwin.h>

#include "KvEditHost.h"

class CCharFormatEx98Array;
class CDocument;

// The host the harness registers: every feature on, inches, the palette of
// the library's bitmap 4483, and the display as the reference device
// context.
class CTestKvEditHost : public CKvEditHost {
public:
    CTestKvEditHost();
    ~CTestKvEditHost() override;

    CPalette* GetPalete() override;
    iMeasure GetMeasurements() const override;
    // A device context for the display, made on the first call after a
    // warning, and kept until the library unloads.
    HDC GetPrinterStateViewAsDC() override;
    int EnableActiveAccessibility() override;
    CString CompleteFilePath(const char* name, CVariant::fileType type, int check) override;
    int IsFeatureEnabled(FEATURE feature) override;
    // The test host has no global font dialog.
    virtual int DoModal_GlobalFontDialog(CDocument* document, CCharFormatEx98Array* formats, CWnd* parent);

private:
    CPalette m_palette;
};

// The harness's application: it registers its host and runs the main
// dialog.
class CKvTestApp : public CWinApp {
public:
    CKvTestApp();
    ~CKvTestApp() override;

    BOOL InitInstance() override;

private:
    CTestKvEditHost m_host;
};

// The harness's main dialog: a list of the tests and "&Go".
class CTestMainDlg : public CDialog {
public:
    explicit CTestMainDlg(CWnd* parent = nullptr);
    ~CTestMainDlg() override;

    BOOL OnInitDialog() override;

protected:
    // "&Go" runs the test chosen in the list.
    void OnOK() override;

    CComboBox m_tests;
};

// The form in which the run-DLL tool calls the harness.
class CRunDLL32 : public CObject {};

// rundll32 KvEdit98,test: runs the harness in an application of its own and
// ends the process with 0 when its main dialog closes.
extern "C" AFX_EXT_API void CALLBACK test(HWND hWnd, HINSTANCE hInstance, LPSTR lpszCmdLine, int nCmdShow);
