#include "WaitForWorker.h"

BOOL WaitForWorkerEnd(HANDLE hThread, DWORD dwMilliseconds) {
    if (hThread == nullptr)
        return TRUE;
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        DWORD left = 0;
        const ULONGLONG spent = ::GetTickCount64() - start;
        if (dwMilliseconds == INFINITE)
            left = INFINITE;
        else if (spent < dwMilliseconds)
            left = static_cast<DWORD>(dwMilliseconds - spent);
        const DWORD result = ::MsgWaitForMultipleObjects(1, &hThread, FALSE, left, QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0)
            return TRUE;
        if (result != WAIT_OBJECT_0 + 1)
            return FALSE;  // the time is up, or the handle is bad
        // Looking at the queue for sent messages only answers them all and
        // leaves everything else where it is.
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

BOOL IsEventSet(HANDLE hEvent) { return ::WaitForSingleObject(hEvent, 0) == WAIT_OBJECT_0; }
