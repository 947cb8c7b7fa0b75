// Cooperative stopping of threads (our extension).
//
// TerminateThread cannot be made safe here: killing a thread in the middle
// of its work would leave locks held and memory half written, so it fails
// with ERROR_NOT_SUPPORTED.  Code that wants a thread to end does this
// instead:
//
//   1. tell the thread to stop: set an event the thread waits on, or call
//      PlatformRequestThreadStop(hThread);
//   2. wait for the thread's handle with a timeout;
//   3. if it has not ended by then, give up: report the failure (log it or
//      tell the user), close the handle and let the thread run on.  Never
//      free what the thread still uses.
//
// The thread sees the request by polling PlatformThreadStopRequested() in
// its loops, and in its alertable waits: WaitForSingleObjectEx,
// WaitForMultipleObjectsEx and SleepEx with bAlertable TRUE end with
// WAIT_IO_COMPLETION once a stop has been requested for it.  Waits that are
// not alertable are not disturbed.
#pragma once
#include <windef.h>

extern "C" {
// Asks the thread named by hThread (a thread handle or GetCurrentThread()) to
// stop.  FALSE with ERROR_INVALID_HANDLE when hThread names no thread.  The
// request stays until the thread ends.
PLATFORM_API BOOL PlatformRequestThreadStop(HANDLE hThread);
// TRUE once a stop has been requested for the calling thread.
PLATFORM_API BOOL PlatformThreadStopRequested();
}
