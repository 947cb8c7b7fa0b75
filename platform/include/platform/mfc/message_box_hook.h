// Where AfxMessageBox goes (our extension).
//
// The window layer installs the real message box with SetMessageBoxHandler.
// Until then, and in headless runs, every call is recorded (text, caption,
// type) and answered with the next scripted answer, or when none is queued
// with the default button of its type.
#pragma once
#include <string>
#include <vector>
#include <windef.h>

class CWinApp;

namespace platform::mfc {

// Shows a message box and returns its answer (IDOK, IDYES, ...).
using MessageBoxHandler = int (*)(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType, UINT nIDHelp);

// Installs `handler` (NULL restores the recorder) and returns the previous
// one (NULL when the recorder was active).
PLATFORM_API MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Routes one message box through the installed handler or the recorder.
PLATFORM_API int ShowMessageBox(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType, UINT nIDHelp);

// How AfxMessageBox reaches the application object's DoMessageBox, which
// the application class installs (CWinApp::DoMessageBox is virtual and may be
// overridden).  Without a router or an application, AfxMessageBox calls
// ShowMessageBox with the application's name as caption.
using AppMessageBoxRouter = int (*)(CWinApp* pApp, LPCSTR lpszText, UINT nType, UINT nIDHelp);
PLATFORM_API AppMessageBoxRouter SetAppMessageBoxRouter(AppMessageBoxRouter router);

// What the recorder keeps of one message box; a NULL caption is recorded as
// "Error", the title the platform shows for it.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type = 0;
    UINT helpId = 0;
    int answer = 0;
};

// What the recorder has seen, oldest first, and forgetting it.
PLATFORM_API std::vector<MessageBoxRecord> RecordedMessageBoxes();
PLATFORM_API void ClearRecordedMessageBoxes();

// Queues an answer for the next recorded message box (first in, first out);
// ClearMessageBoxAnswers drops those not used yet.
PLATFORM_API void PushMessageBoxAnswer(int answer);
PLATFORM_API void ClearMessageBoxAnswers();

// The answer of the default button of a message box type: the first button
// (IDOK, IDYES, IDABORT, IDRETRY, IDCANCEL) unless MB_DEFBUTTON2/3/4 picks
// another; a default button the type lacks falls back to the first.
PLATFORM_API int DefaultMessageBoxAnswer(UINT nType);

}  // namespace platform::mfc
