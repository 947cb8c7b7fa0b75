// DoDragDrop: the modal loop of a drag.  A hidden window of the thread
// takes the mouse capture; the loop reads the thread's input itself, keeps
// the key state from it, and after each step asks the source whether to go
// on (QueryContinueDrag).  The target is the registered window under the
// pointer or its nearest registered ancestor; it is told DragEnter,
// DragOver (also while the pointer rests, so that it can scroll),
// DragLeave and Drop, and the source shows the effect it answers
// (GiveFeedback).
#include "ComInternal.h"
#include "OleDataInternal.h"

#include <platform/user/DisplayBackend.h>

namespace platform::com {
namespace {

constexpr char kTrackerClass[] = "OleDragTrackerWindow";
// Without native events, a drag that no input follows this long is
// cancelled, as the window layer's other modal loops end.
constexpr DWORD kHeadlessQuiet = 1000;
// The pause after which a resting pointer is told to its target again.
constexpr DWORD kRestInterval = DD_DEFSCROLLINTERVAL;

thread_local bool tDragging = false;

HWND MakeTracker() { return CreateHiddenWindow(kTrackerClass, DefWindowProcA); }

DWORD CurrentKeyState() {
    DWORD keys = 0;
    auto down = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
    if (down(VK_LBUTTON)) keys |= MK_LBUTTON;
    if (down(VK_RBUTTON)) keys |= MK_RBUTTON;
    if (down(VK_MBUTTON)) keys |= MK_MBUTTON;
    if (down(VK_SHIFT)) keys |= MK_SHIFT;
    if (down(VK_CONTROL)) keys |= MK_CONTROL;
    if (down(VK_MENU)) keys |= MK_ALT;
    return keys;
}

bool IsMouseMessage(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

class DragLoop {
public:
    DragLoop(IDataObject* data, IDropSource* source, DWORD allowed)
        : data_(data), source_(source), allowed_(allowed) {}
    ~DragLoop() { SetTarget(nullptr); }
    DragLoop(const DragLoop&) = delete;
    DragLoop& operator=(const DragLoop&) = delete;

    HRESULT Run(HWND tracker, DWORD* effect);

private:
    void Track();
    void SetTarget(IDropTarget* target);
    static IDropTarget* TargetAt(POINT pt);
    // Reads the next message; false when the loop must end (cancelled).
    bool Next(HWND tracker, MSG& msg, bool& rested);

    IDataObject* data_;
    IDropSource* source_;
    DWORD allowed_;
    IDropTarget* target_ = nullptr;
    DWORD effect_ = DROPEFFECT_NONE;
    DWORD keys_ = 0;
    POINT pt_{};
    DWORD lastInput_ = 0;
};

IDropTarget* DragLoop::TargetAt(POINT pt) {
    for (HWND w = WindowFromPoint(pt); w; w = GetParent(w)) {
        if (IDropTarget* t = RegisteredDropTarget(w)) return t;
    }
    return nullptr;
}

void DragLoop::SetTarget(IDropTarget* target) {
    if (target_) {
        target_->DragLeave();
        target_->Release();
    }
    target_ = target;
}

// Tells the target under the pointer, then the source.
void DragLoop::Track() {
    const POINTL ptl{pt_.x, pt_.y};
    IDropTarget* under = TargetAt(pt_);
    DWORD effect = allowed_;
    if (under != target_) {
        SetTarget(nullptr);
        if (under && SUCCEEDED(under->DragEnter(data_, keys_, ptl, &effect))) {
            target_ = under;
        } else {
            if (under) under->Release();
            effect = DROPEFFECT_NONE;
        }
    } else {
        if (under) under->Release();  // target_ keeps its own count
        if (!target_ || FAILED(target_->DragOver(keys_, ptl, &effect))) effect = DROPEFFECT_NONE;
    }
    effect_ = effect & (allowed_ | DROPEFFECT_SCROLL);
    if (source_->GiveFeedback(effect_) == DRAGDROP_S_USEDEFAULTCURSORS)
        SetCursor(LoadCursorA(nullptr, (effect_ & ~DROPEFFECT_SCROLL) == DROPEFFECT_NONE ? IDC_NO : IDC_ARROW));
}

bool DragLoop::Next(HWND tracker, MSG& msg, bool& rested) {
    rested = false;
    for (;;) {
        if (GetCapture() != tracker) return false;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return true;
        const bool native = platform::user::Backend().HasNativeEvents();
        if (!native && GetTickCount() - lastInput_ >= kHeadlessQuiet) return false;
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, kRestInterval, QS_ALLINPUT) == WAIT_TIMEOUT) {
            rested = true;
            return true;
        }
    }
}

HRESULT DragLoop::Run(HWND tracker, DWORD* effectOut) {
    keys_ = CurrentKeyState();
    GetCursorPos(&pt_);
    lastInput_ = GetTickCount();
    SetCapture(tracker);
    Track();
    bool escape = false;
    HRESULT result = DRAGDROP_S_CANCEL;
    for (;;) {
        const HRESULT asked = source_->QueryContinueDrag(escape ? TRUE : FALSE, keys_);
        escape = false;
        if (asked != S_OK) {
            result = asked;
            break;
        }
        MSG msg{};
        bool rested = false;
        if (!Next(tracker, msg, rested)) {
            result = DRAGDROP_S_CANCEL;
            break;
        }
        if (rested) {
            Track();
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the application's own loop
            result = DRAGDROP_S_CANCEL;
            break;
        }
        if (IsMouseMessage(msg.message)) {
            lastInput_ = GetTickCount();
            const DWORD buttons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL;
            keys_ = (keys_ & ~buttons) | (static_cast<DWORD>(msg.wParam) & buttons);
            // A button's own message reports the state after it changed.
            if (msg.message == WM_LBUTTONUP) keys_ &= ~MK_LBUTTON;
            if (msg.message == WM_RBUTTONUP) keys_ &= ~MK_RBUTTON;
            if (msg.message == WM_MBUTTONUP) keys_ &= ~MK_MBUTTON;
            pt_ = msg.pt;
            if (msg.message == WM_MOUSEMOVE) Track();
            continue;
        }
        if (IsKeyMessage(msg.message)) {
            lastInput_ = GetTickCount();
            const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
            const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
            DWORD bit = 0;
            switch (msg.wParam) {
            case VK_ESCAPE: escape = down; break;
            case VK_SHIFT: bit = MK_SHIFT; break;
            case VK_CONTROL: bit = MK_CONTROL; break;
            case VK_MENU: bit = MK_ALT; break;
            default: break;
            }
            if (bit && (down || up)) {
                const DWORD before = keys_;
                keys_ = down ? (keys_ | bit) : (keys_ & ~bit);
                if (keys_ != before) Track();
            }
            continue;  // the drag owns the keyboard
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }

    DWORD effect = DROPEFFECT_NONE;
    if (result == DRAGDROP_S_DROP && target_ && (effect_ & ~DROPEFFECT_SCROLL) != DROPEFFECT_NONE) {
        IDropTarget* target = target_;
        target_ = nullptr;  // dropped on, not left
        effect = allowed_;
        if (FAILED(target->Drop(data_, keys_, POINTL{pt_.x, pt_.y}, &effect))) effect = DROPEFFECT_NONE;
        effect &= allowed_;
        target->Release();
    }
    SetTarget(nullptr);  // a refused drop or a cancel leaves the target
    if (GetCapture() == tracker) ReleaseCapture();
    *effectOut = effect;
    if (result == DRAGDROP_S_DROP || result == DRAGDROP_S_CANCEL || FAILED(result)) return result;
    return DRAGDROP_S_CANCEL;  // a source's unknown success ends the drag as a cancel
}

}  // namespace
}  // namespace platform::com

using namespace platform::com;

extern "C" HRESULT WINAPI DoDragDrop(LPDATAOBJECT pDataObj, LPDROPSOURCE pDropSource, DWORD dwOKEffects,
                                     LPDWORD pdwEffect) {
    if (!pDataObj || !pDropSource || !pdwEffect) return E_INVALIDARG;
    *pdwEffect = DROPEFFECT_NONE;
    if (!ThreadJoinedCom()) return CO_E_NOTINITIALIZED;
    if (tDragging) return E_UNEXPECTED;
    HWND tracker = MakeTracker();
    if (!tracker) return E_OUTOFMEMORY;
    tDragging = true;
    pDataObj->AddRef();
    pDropSource->AddRef();
    HRESULT hr;
    {
        DragLoop loop(pDataObj, pDropSource, dwOKEffects);
        hr = loop.Run(tracker, pdwEffect);
    }
    pDropSource->Release();
    pDataObj->Release();
    DestroyWindow(tracker);
    tDragging = false;
    return hr;
}
