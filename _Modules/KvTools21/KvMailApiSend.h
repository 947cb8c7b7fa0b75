// Hands a message to the user's e-mail program through Simple MAPI, with
// the program's own compose window: a text as the body, or files as
// attachments.  The Simple MAPI library is loaded by name, so the program
// runs without one; every failure is shown as a warning from the tools
// library's string table.  Used as a local object for one send.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>
#include <mapi.h>

class AFX_EXT_CLASS CKvMailApiSend {
public:
    // Loads the library (a warning when it or its entry point is missing)
    // and makes room for `attachmentCount` attachments.
    explicit CKvMailApiSend(int attachmentCount = 0);
    CKvMailApiSend(const CKvMailApiSend&) = delete;
    CKvMailApiSend& operator=(const CKvMailApiSend&) = delete;
    virtual ~CKvMailApiSend();

    // Whether an e-mail program is configured and its library is on the path.
    static BOOL IsMapiAvailable(BOOL showMessage);

    BOOL SendAsBodyText(CWnd* parent, char* text);
    // The first count - extra paths go under their display names, then each
    // extra file under its own path.  With deleteFiles the files are deleted
    // once the message was handed over (also when the user cancelled).
    BOOL SendAsAttachment(CWnd* parent, CString* paths, CString* names, CStringArray* extraFiles, BOOL deleteFiles);

private:
    ULONG Send(CWnd* parent, MapiMessage& message);
    void SendMailErrorMessage(ULONG result);

    BOOL m_bFailed;
    HMODULE m_hMapi;
    LPMAPISENDMAIL m_pfnSendMail;
    MapiFileDesc* m_pFiles;
    int m_nFiles;
};
