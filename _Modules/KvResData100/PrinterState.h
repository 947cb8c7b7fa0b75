// The reference device that pages are laid out against: an information
// context of the current printer in twips, or the display when there is
// no printer or while pages are laid out for the screen.
#pragma once
#include <afxtempl.h>
#include <afxwin.h>
#include <commdlg.h>
#include <platform/gdi/devnames.h>

class CVtAppBase;

class AFX_EXT_CLASS CPrinterState {
public:
    // Makes a printer selection the application's for a scope: the given
    // DEVMODE and DEVNAMES handles are installed and the printer re-read;
    // at the end, handles installed inside the scope are freed, the given
    // ones put back and the printer re-read again.
    class AFX_EXT_CLASS CSwitchPrinter {
    public:
        CSwitchPrinter(CPrinterState& state, HGLOBAL hDevMode, HGLOBAL hDevNames);
        ~CSwitchPrinter();
        CSwitchPrinter(const CSwitchPrinter&) = default;
        CSwitchPrinter& operator=(const CSwitchPrinter&) = default;

    private:
        CPrinterState* m_pState;
        HGLOBAL m_hDevMode;
        HGLOBAL m_hDevNames;
    };

    // Measures with the display for a scope.
    class AFX_EXT_CLASS CViewAsDisplay {
    public:
        CViewAsDisplay();
        ~CViewAsDisplay();
        CViewAsDisplay(const CViewAsDisplay&) = default;
        CViewAsDisplay& operator=(const CViewAsDisplay&) = default;

    private:
        int m_bSavedViewAsPrinted;
    };

    virtual ~CPrinterState();

    static CPrinterState& GetPrinterState();

    // The printer context when views measure as printed, else the display
    // memory context; the display memory context when the chosen one is
    // null.
    CDC* GetViewAsDC() const;
    int GetViewAsPrinted() const { return m_bViewAsPrinted; }
    void SetViewAsPrinted(int bViewAsPrinted);

    void OnPrinterChange();
    // Makes the printer of the selection current (the application's
    // default printer when null) and has every view lay out again.
    void ChangePrinter(const PRINTDLGA* pSelection);
    CString GetPrinterDeviceName() const { return m_strPrinterDeviceName; }

    // The names in the selection's DEVNAMES block; empty without one.
    static CString GetDriverName(const PRINTDLGA* pSelection);
    static CString GetDeviceName(const PRINTDLGA* pSelection);
    static CString GetPortName(const PRINTDLGA* pSelection);

    // Deletes the display contexts and every cached printer context.
    void OnAppExit();

protected:
    CPrinterState();

    CDC* GetDisplayDC() const { return const_cast<CDC*>(&m_dcDisplayMemory); }
    static CVtAppBase* GetApp();
    // Attaches the cached information context of that printer, making it
    // (or, failing that, one of the display) when there is none that works.
    void UpdatePrinterDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszPort);
    static BOOL IsValidHandle(HGLOBAL hMem);

private:
    CDC m_dcPrinter;
    CDC m_dcDisplayInfo;
    CDC m_dcDisplayMemory;
    CString m_strPrinterDeviceName;
    CMap<CString, LPCSTR, HDC, HDC> m_contexts;
    int m_bViewAsPrinted;
};
