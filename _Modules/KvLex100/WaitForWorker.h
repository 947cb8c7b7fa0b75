// Waiting for a worker thread that talks to windows of the waiting thread.
#pragma once
#include <windows.h>

// Waits up to dwMilliseconds for the thread to end, answering the messages
// other threads send to the calling thread meanwhile: a worker caught in a
// SendMessage to one of its windows finishes that call and sees its stop
// request, where a plain wait would hold both threads until the time-out.
// Posted and input messages stay queued.  TRUE when the thread has ended.
BOOL WaitForWorkerEnd(HANDLE hThread, DWORD dwMilliseconds);

// Whether the event is set, without waiting (an auto-reset event is cleared).
BOOL IsEventSet(HANDLE hEvent);
