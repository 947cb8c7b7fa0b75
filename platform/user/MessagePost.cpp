// PostMessage, PostThreadMessage and PostQuitMessage.
#include "ThreadQueue.h"

namespace platform::user {
namespace {

bool PostTo(const std::shared_ptr<ThreadQueue>& queue, const MSG& msg) {
    auto waits = kernel::LockWaits();
    if (queue->dead) return false;
    queue->posted.push_back(msg);
    queue->Arrive(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
    return true;
}

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    msg.pt = CurrentQueue()->current.pt;
    return msg;
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

extern "C" BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (!hWnd) return PostThreadMessageA(GetCurrentThreadId(), Msg, wParam, lParam);
    if (hWnd == HWND_BROADCAST) {
        std::vector<HWND> targets;
        {
            auto lock = LockUser();
            if (WindowPtr desktop = PeekWindowObject(DesktopHandle())) targets = desktop->children;
        }
        for (HWND target : targets) PostMessageA(target, Msg, wParam, lParam);
        return TRUE;
    }
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return FALSE;
    auto queue = QueueOf(w->threadId);
    if (!queue || !PostTo(queue, MakeMessage(hWnd, Msg, wParam, lParam))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
    auto queue = QueueOf(idThread);
    if (!queue || !PostTo(queue, MakeMessage(nullptr, Msg, wParam, lParam))) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

extern "C" void WINAPI PostQuitMessage(int nExitCode) {
    auto queue = CurrentQueue();
    auto waits = platform::kernel::LockWaits();
    queue->quit = true;
    queue->quitCode = nExitCode;
    queue->Arrive(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
}
