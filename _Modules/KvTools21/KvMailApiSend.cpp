// Simple MAPI mail sender.
#include "KvMailApiSend.h"
#include "resource.h"

#include <cstring>
#include <vector>

namespace {

// Warnings come from this library's own string table, whatever module
// the application's resources are in.
void ShowWarning(UINT id) {
    CString text;
    text.LoadString(GetModuleHandleA("KvTools21"), id);
    AfxMessageBox(text, MB_ICONWARNING);
}

const char kStayDisabled[] = "StayDisabled";

}  // namespace

CKvMailApiSend::CKvMailApiSend(int attachmentCount)
    : m_bFailed(FALSE), m_hMapi(nullptr), m_pfnSendMail(nullptr), m_pFiles(nullptr),
      m_nFiles(attachmentCount < 0 ? 0 : attachmentCount) {
    const UINT previous = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    m_hMapi = LoadLibraryA("MAPI32.DLL");
    SetErrorMode(previous);
    if (!m_hMapi) {
        ShowWarning(IDS_MAIL_NO_LIBRARY);
        m_bFailed = TRUE;
        return;
    }
    m_pfnSendMail = reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void (*)()>(GetProcAddress(m_hMapi, "MAPISendMail")));
    if (!m_pfnSendMail) {
        ShowWarning(IDS_MAIL_NO_ENTRY_POINT);
        m_bFailed = TRUE;
        return;
    }
    if (m_nFiles > 0) {
        m_pFiles = new MapiFileDesc[m_nFiles];
        std::memset(m_pFiles, 0, sizeof(MapiFileDesc) * m_nFiles);
    }
}

CKvMailApiSend::~CKvMailApiSend() {
    delete[] m_pFiles;
    if (m_hMapi) FreeLibrary(m_hMapi);
}

BOOL CKvMailApiSend::IsMapiAvailable(BOOL showMessage) {
    char path[MAX_PATH];
    if (GetProfileIntA("MAIL", "MAPI", 0) != 0 && SearchPathA(nullptr, "MAPI32.DLL", nullptr, MAX_PATH, path, nullptr) != 0)
        return TRUE;
    if (showMessage) ShowWarning(IDS_MAIL_NOT_AVAILABLE);
    return FALSE;
}

// Runs the e-mail program's compose window with the parent kept disabled.
ULONG CKvMailApiSend::Send(CWnd* parent, MapiMessage& message) {
    HWND owner = parent ? parent->GetSafeHwnd() : nullptr;
    if (owner) {
        SetCapture(owner);
        SetFocus(nullptr);
        SetPropA(owner, kStayDisabled, reinterpret_cast<HANDLE>(1));
    }
    ULONG result = m_pfnSendMail(0, 0, &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
    if (owner) {
        ReleaseCapture();
        RemovePropA(owner, kStayDisabled);
        EnableWindow(owner, TRUE);
        SetFocus(nullptr);
        SetFocus(owner);
    }
    return result;
}

BOOL CKvMailApiSend::SendAsBodyText(CWnd* parent, char* text) {
    if (!IsMapiAvailable(TRUE) || m_bFailed) return FALSE;
    MapiMessage message;
    std::memset(&message, 0, sizeof message);
    message.lpszNoteText = text;
    ULONG result = Send(parent, message);
    if (result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT) return TRUE;
    SendMailErrorMessage(result);
    return FALSE;
}

BOOL CKvMailApiSend::SendAsAttachment(CWnd* parent, CString* paths, CString* names, CStringArray* extraFiles,
                                      BOOL deleteFiles) {
    if (!IsMapiAvailable(TRUE) || m_bFailed) return FALSE;
    const int extra = extraFiles ? static_cast<int>(extraFiles->GetSize()) : 0;
    const int given = m_nFiles - extra;
    // A caller whose lists do not add up to the count is refused: nothing
    // is attached that was not named.
    if (given < 0 || (given > 0 && (!paths || !names))) {
        SendMailErrorMessage(MAPI_E_ATTACHMENT_NOT_FOUND);
        return FALSE;
    }

    // The files' texts are lent to Simple MAPI for the call.
    std::vector<CString> filePaths, fileNames;
    for (int i = 0; i < given; ++i) {
        filePaths.push_back(paths[i]);
        fileNames.push_back(names[i]);
    }
    for (int j = 0; j < extra; ++j) {
        filePaths.push_back(extraFiles->GetAt(j));
        fileNames.push_back(extraFiles->GetAt(j));
    }
    for (int i = 0; i < m_nFiles; ++i) {
        std::memset(&m_pFiles[i], 0, sizeof m_pFiles[i]);
        m_pFiles[i].nPosition = static_cast<ULONG>(-1);
        m_pFiles[i].lpszPathName = filePaths[i].GetBuffer();
        m_pFiles[i].lpszFileName = fileNames[i].GetBuffer();
    }
    MapiMessage message;
    std::memset(&message, 0, sizeof message);
    message.nFileCount = static_cast<ULONG>(m_nFiles);
    message.lpFiles = m_pFiles;
    ULONG result = Send(parent, message);
    for (int i = 0; i < m_nFiles; ++i) {
        filePaths[i].ReleaseBuffer();
        fileNames[i].ReleaseBuffer();
        m_pFiles[i].lpszPathName = nullptr;
        m_pFiles[i].lpszFileName = nullptr;
    }
    if (result != SUCCESS_SUCCESS && result != MAPI_USER_ABORT) {
        SendMailErrorMessage(result);
        return FALSE;
    }
    if (deleteFiles)
        for (const CString& path : filePaths) CFile::Remove(path);
    return TRUE;
}

void CKvMailApiSend::SendMailErrorMessage(ULONG result) {
    UINT id = IDS_MAIL_SEND_ERROR;
    switch (result) {
    case SUCCESS_SUCCESS:
    case MAPI_USER_ABORT: return;
    case MAPI_E_FAILURE: id = IDS_MAIL_FAILURE; break;
    case MAPI_E_LOGON_FAILURE: id = IDS_MAIL_LOGON_FAILURE; break;
    case MAPI_E_INSUFFICIENT_MEMORY: id = IDS_MAIL_INSUFFICIENT_MEMORY; break;
    case MAPI_E_TOO_MANY_FILES: id = IDS_MAIL_TOO_MANY_FILES; break;
    case MAPI_E_TOO_MANY_RECIPIENTS: id = IDS_MAIL_TOO_MANY_RECIPIENTS; break;
    case MAPI_E_ATTACHMENT_NOT_FOUND: id = IDS_MAIL_ATTACHMENT_NOT_FOUND; break;
    case MAPI_E_ATTACHMENT_OPEN_FAILURE: id = IDS_MAIL_ATTACHMENT_OPEN_FAILURE; break;
    case MAPI_E_UNKNOWN_RECIPIENT: id = IDS_MAIL_UNKNOWN_RECIPIENT; break;
    case MAPI_E_BAD_RECIPTYPE: id = IDS_MAIL_BAD_RECIPTYPE; break;
    case MAPI_E_TEXT_TOO_LARGE: id = IDS_MAIL_TEXT_TOO_LARGE; break;
    // An ambiguous recipient is an error like any other; the dialog title
    // would tell the user nothing.
    case MAPI_E_AMBIGUOUS_RECIPIENT: id = IDS_MAIL_SEND_ERROR; break;
    default: id = IDS_MAIL_SEND_ERROR; break;
    }
    ShowWarning(id);
}
