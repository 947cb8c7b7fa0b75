// The class library's OLE exceptions: COleException carries an SCODE;
// COleDispatchException is what an automation handler throws to make
// Invoke answer DISP_E_EXCEPTION with its EXCEPINFO, and what a dispatch
// driver throws when the server answered so.
#pragma once
#include <platform/mfc/afx_exception.h>
#include <oleauto.h>

class PLATFORM_API COleException : public CException {
    DECLARE_DYNAMIC(COleException)
public:
    COleException();
    ~COleException() override;

    // The SCODE of any exception: m_sc of a COleException, E_OUTOFMEMORY
    // of a memory exception, E_UNEXPECTED of any other.
    static SCODE PASCAL Process(const CException* pAnyException);

    // The system's text for m_sc.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
    using CException::GetErrorMessage;

    SCODE m_sc;
};

class PLATFORM_API COleDispatchException : public CException {
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(LPCSTR lpszDescription, UINT nHelpID, WORD wCode);
    ~COleDispatchException() override;

    // The description, and m_dwHelpContext.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
    using CException::GetErrorMessage;

    // Moves what an exception tells into pInfo, as Invoke reports it.
    static void PASCAL Process(EXCEPINFO* pInfo, const CException* pAnyException);

    WORD m_wCode;              // the error code of the server; 0 when m_scError tells it
    SCODE m_scError;           // the SCODE when m_wCode is 0
    DWORD m_dwHelpContext;
    CString m_strHelpFile;
    CString m_strDescription;
    CString m_strSource;
};

[[noreturn]] PLATFORM_API void AFXAPI AfxThrowOleException(SCODE sc);
[[noreturn]] PLATFORM_API void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCSTR lpszDescription,
                                                                   UINT nHelpID = 0);
// The description from string resource nDescriptionID (of the program's
// modules); nHelpID (UINT)-1 means nDescriptionID.
[[noreturn]] PLATFORM_API void AFXAPI AfxThrowOleDispatchException(WORD wCode, UINT nDescriptionID,
                                                                   UINT nHelpID = (UINT)-1);
