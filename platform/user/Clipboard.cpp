// The clipboard: one per process, opened by one thread at a time, holding
// data in formats placed in order (some promised for later: delayed
// rendering) and the formats synthesized from them on demand.
//
// Locking: the clipboard's own mutex guards its state; it is never held
// while a message is sent (WM_DESTROYCLIPBOARD, WM_RENDERFORMAT,
// WM_RENDERALLFORMATS), nor while a function that takes the user lock is
// called.
#include "ClipboardInternal.h"

#include <platform/user/DisplayBackend.h>
#include <platform/user/WindowObject.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace platform::user::clipboard {
namespace {

struct Entry {
    UINT format = 0;
    HANDLE data = nullptr;
    bool delayed = false;  // placed with NULL data: the owner renders it when asked
    UINT source = 0;       // synthesized entries: the format they were made from
};

struct Clipboard {
    std::mutex lock;
    DWORD openThread = 0;  // 0: closed
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    std::vector<Entry> placed;
    std::vector<Entry> synthesized;
    bool changed = false;  // contents changed since OpenClipboard
    DWORD sequence = 0;
    // WM_RENDERFORMAT / WM_RENDERALLFORMATS in progress: the owner's thread
    // may place data without having opened the clipboard.
    int rendering = 0;
    DWORD renderThread = 0;
    // The desktop's clipboard as last seen (after our own export, what it
    // reported then).
    bool desktopKnown = false;
    DesktopContents desktopSeen;
    std::chrono::steady_clock::time_point lastDesktopCheck{};
};

Clipboard& State() {
    static Clipboard* clipboard = new Clipboard;
    return *clipboard;
}

bool OpenedByCaller(const Clipboard& c) { return c.openThread != 0 && c.openThread == GetCurrentThreadId(); }

Entry* FindPlaced(Clipboard& c, UINT format) {
    for (Entry& e : c.placed) {
        if (e.format == format) return &e;
    }
    return nullptr;
}

// The formats available: those placed, in the order they were placed,
// then those that can be synthesized from them.
std::vector<UINT> Available(Clipboard& c) {
    std::vector<UINT> formats;
    for (const Entry& e : c.placed) formats.push_back(e.format);
    for (const Entry& e : c.placed) {
        for (UINT to : ConversionsOf(e.format)) {
            if (std::find(formats.begin(), formats.end(), to) == formats.end()) formats.push_back(to);
        }
    }
    return formats;
}

void DropSynthesized(Clipboard& c, UINT format) {
    auto it = std::remove_if(c.synthesized.begin(), c.synthesized.end(), [&](const Entry& e) {
        if (e.format != format && e.source != format) return false;
        FreeData(e.format, e.data);
        return true;
    });
    c.synthesized.erase(it, c.synthesized.end());
}

void FreeAll(Clipboard& c) {
    for (const Entry& e : c.placed) {
        if (!e.delayed) FreeData(e.format, e.data);
    }
    for (const Entry& e : c.synthesized) FreeData(e.format, e.data);
    c.placed.clear();
    c.synthesized.clear();
}

DWORD OwnerThreadOf(HWND hwnd) {
    DWORD process = 0;
    return GetWindowThreadProcessId(hwnd, &process);
}

// Sends a rendering request to the owner, letting its thread place data
// meanwhile.  Called without the clipboard lock.
void AskOwner(HWND owner, UINT msg, UINT format) {
    Clipboard& c = State();
    const DWORD thread = OwnerThreadOf(owner);
    if (thread == 0) return;
    {
        std::lock_guard<std::mutex> guard(c.lock);
        ++c.rendering;
        c.renderThread = thread;
    }
    SendMessageA(owner, msg, format, 0);
    std::lock_guard<std::mutex> guard(c.lock);
    --c.rendering;
}

// Asks the owner for a delayed format; true when it is there now.
bool Render(std::unique_lock<std::mutex>& lock, Clipboard& c, UINT format) {
    const HWND owner = c.owner;
    if (!owner) return false;
    lock.unlock();
    AskOwner(owner, WM_RENDERFORMAT, format);
    lock.lock();
    const Entry* e = FindPlaced(c, format);
    return e && !e->delayed;
}

// The formats whose data is on the clipboard now, in the order placed.
std::vector<FormatData> ReadyFormats(const Clipboard& c) {
    std::vector<FormatData> ready;
    for (const Entry& e : c.placed) {
        if (!e.delayed && e.data) ready.push_back(FormatData{e.format, e.data});
    }
    return ready;
}

// Takes the desktop's clipboard when it changed since we last looked and
// the clipboard is not open: the previous owner gets WM_DESTROYCLIPBOARD,
// and the desktop's forms (FormatsFromDesktop) become the contents,
// without an owner.  `force` skips the rate limit that keeps
// frequent availability checks (menu updates) cheap.
void RefreshFromDesktop(bool force) {
    Clipboard& c = State();
    {
        std::lock_guard<std::mutex> guard(c.lock);
        const auto now = std::chrono::steady_clock::now();
        if (!force && c.desktopKnown && now - c.lastDesktopCheck < std::chrono::milliseconds(250)) return;
        c.lastDesktopCheck = now;
        if (c.openThread != 0) return;
    }
    DesktopContents now = Backend().ImportClipboard();
    HWND previousOwner = nullptr;
    {
        std::lock_guard<std::mutex> guard(c.lock);
        if (c.desktopKnown && now == c.desktopSeen) return;
        // What the desktop offers that we cannot read (nothing, or no form
        // we know) leaves our contents alone.
        if (now.Empty() || c.openThread != 0) {
            c.desktopKnown = true;
            c.desktopSeen = std::move(now);
            return;
        }
        previousOwner = c.owner;
    }
    if (previousOwner && IsWindow(previousOwner)) SendMessageA(previousOwner, WM_DESTROYCLIPBOARD, 0, 0);
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.openThread != 0) return;  // opened meanwhile: the next check takes it
    FreeAll(c);
    c.owner = nullptr;
    for (const FormatData& f : FormatsFromDesktop(now)) c.placed.push_back(Entry{f.format, f.data, false, 0});
    ++c.sequence;
    c.desktopKnown = true;
    c.desktopSeen = std::move(now);
}

}  // namespace
}  // namespace platform::user::clipboard

using namespace platform::user::clipboard;

extern "C" BOOL WINAPI OpenClipboard(HWND hWndNewOwner) {
    if (hWndNewOwner && !IsWindow(hWndNewOwner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RefreshFromDesktop(true);
    Clipboard& c = State();
    const DWORD me = GetCurrentThreadId();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.openThread != 0 && c.openThread != me) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Opening again from the same thread keeps it open and takes the new window.
    if (c.openThread != me) c.changed = false;
    c.openThread = me;
    c.openWindow = hWndNewOwner;
    return TRUE;
}

extern "C" BOOL WINAPI CloseClipboard(void) {
    Clipboard& c = State();
    DesktopContents out;
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(c.lock);
        if (!OpenedByCaller(c)) {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return FALSE;
        }
        changed = c.changed;
        c.changed = false;
        c.openThread = 0;
        c.openWindow = nullptr;
        if (changed) out = CollectForDesktop(ReadyFormats(c));
    }
    if (changed) {
        // Even with nothing of ours to offer, the desktop's old contents
        // must not stay pasteable elsewhere.
        Backend().ExportClipboard(out);
        DesktopContents seen = Backend().ImportClipboard();
        std::lock_guard<std::mutex> guard(c.lock);
        c.desktopKnown = true;
        c.desktopSeen = std::move(seen);
        c.lastDesktopCheck = std::chrono::steady_clock::now();
    }
    return TRUE;
}

extern "C" BOOL WINAPI EmptyClipboard(void) {
    Clipboard& c = State();
    HWND previousOwner = nullptr;
    {
        std::lock_guard<std::mutex> guard(c.lock);
        if (!OpenedByCaller(c)) {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return FALSE;
        }
        previousOwner = c.owner;
    }
    // The owner learns first, while its data is still there.
    if (previousOwner && IsWindow(previousOwner)) SendMessageA(previousOwner, WM_DESTROYCLIPBOARD, 0, 0);
    std::lock_guard<std::mutex> guard(c.lock);
    FreeAll(c);
    c.owner = c.openWindow;
    c.changed = true;
    ++c.sequence;
    return TRUE;
}

extern "C" HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem) {
    Clipboard& c = State();
    const DWORD me = GetCurrentThreadId();
    std::lock_guard<std::mutex> guard(c.lock);
    const bool rendering = c.rendering > 0 && c.renderThread == me;
    if (!OpenedByCaller(c) && !rendering) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (uFormat == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Delayed rendering needs a window to ask.  (The platform's note that
    // a clipboard emptied by a window-less OpenClipboard refuses all data
    // is not followed for data given at once: programs rely on it working.)
    if (!hMem && !c.owner) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    DropSynthesized(c, uFormat);
    if (Entry* e = FindPlaced(c, uFormat)) {
        if (!e->delayed && e->data != hMem) FreeData(uFormat, e->data);
        e->data = hMem;
        e->delayed = hMem == nullptr;
    } else {
        c.placed.push_back(Entry{uFormat, hMem, hMem == nullptr, 0});
    }
    c.changed = true;
    ++c.sequence;
    if (!hMem) SetLastError(ERROR_SUCCESS);
    return hMem;
}

extern "C" HANDLE WINAPI GetClipboardData(UINT uFormat) {
    Clipboard& c = State();
    std::unique_lock<std::mutex> lock(c.lock);
    if (!OpenedByCaller(c)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (const Entry* e = FindPlaced(c, uFormat)) {
        if (!e->delayed) return e->data;
        if (!Render(lock, c, uFormat)) return nullptr;
        return FindPlaced(c, uFormat)->data;
    }
    for (const Entry& e : c.synthesized) {
        if (e.format == uFormat) return e.data;
    }
    for (UINT source : SourcesFor(uFormat)) {
        const Entry* e = FindPlaced(c, source);
        if (!e) continue;
        if (e->delayed && !Render(lock, c, source)) continue;
        // Rendering let other calls run: the format may be there by now.
        if (const Entry* placed = FindPlaced(c, uFormat); placed && !placed->delayed) return placed->data;
        for (const Entry& s : c.synthesized) {
            if (s.format == uFormat) return s.data;
        }
        if (HANDLE made = Convert(source, FindPlaced(c, source)->data, uFormat)) {
            c.synthesized.push_back(Entry{uFormat, made, false, source});
            return made;
        }
    }
    return nullptr;
}

extern "C" BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
    RefreshFromDesktop(false);
    Clipboard& c = State();
    std::lock_guard<std::mutex> guard(c.lock);
    const std::vector<UINT> formats = Available(c);
    return std::find(formats.begin(), formats.end(), format) != formats.end() ? TRUE : FALSE;
}

extern "C" UINT WINAPI EnumClipboardFormats(UINT format) {
    Clipboard& c = State();
    std::lock_guard<std::mutex> guard(c.lock);
    if (!OpenedByCaller(c)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return 0;
    }
    const std::vector<UINT> formats = Available(c);
    auto it = formats.begin();
    if (format != 0) {
        it = std::find(formats.begin(), formats.end(), format);
        if (it != formats.end()) ++it;
    }
    if (it == formats.end()) {
        SetLastError(ERROR_SUCCESS);
        return 0;
    }
    return *it;
}

extern "C" int WINAPI CountClipboardFormats(void) {
    RefreshFromDesktop(false);
    Clipboard& c = State();
    std::lock_guard<std::mutex> guard(c.lock);
    return static_cast<int>(Available(c).size());
}

extern "C" int WINAPI GetPriorityClipboardFormat(UINT* paFormatPriorityList, int cFormats) {
    RefreshFromDesktop(false);
    Clipboard& c = State();
    std::lock_guard<std::mutex> guard(c.lock);
    const std::vector<UINT> formats = Available(c);
    if (formats.empty()) return 0;
    for (int i = 0; paFormatPriorityList && i < cFormats; ++i) {
        if (std::find(formats.begin(), formats.end(), paFormatPriorityList[i]) != formats.end()) {
            return static_cast<int>(paFormatPriorityList[i]);
        }
    }
    return -1;
}

extern "C" HWND WINAPI GetClipboardOwner(void) {
    Clipboard& c = State();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.owner;
}

extern "C" HWND WINAPI GetOpenClipboardWindow(void) {
    Clipboard& c = State();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.openThread != 0 ? c.openWindow : nullptr;
}

extern "C" DWORD WINAPI GetClipboardSequenceNumber(void) {
    Clipboard& c = State();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.sequence;
}

namespace platform::user {

// `hwnd` and its descendants are being destroyed: an owner among them
// renders what it promised (WM_RENDERALLFORMATS) and stops owning the
// clipboard; what it did not render is dropped.  A window among them that
// opened the clipboard leaves it open for its thread, without a window.
void ClipboardWindowDestroyed(HWND hwnd) {
    Clipboard& c = State();
    HWND owner = nullptr;
    HWND openWindow = nullptr;
    {
        std::lock_guard<std::mutex> guard(c.lock);
        owner = c.owner;
        openWindow = c.openWindow;
    }
    const auto going = [hwnd](HWND w) { return w && (w == hwnd || IsChild(hwnd, w)); };
    if (going(openWindow)) {
        std::lock_guard<std::mutex> guard(c.lock);
        if (c.openWindow == openWindow) c.openWindow = nullptr;
    }
    if (!going(owner)) return;
    bool promised = false;
    {
        std::lock_guard<std::mutex> guard(c.lock);
        promised = std::any_of(c.placed.begin(), c.placed.end(), [](const Entry& e) { return e.delayed; });
    }
    if (promised) AskOwner(owner, WM_RENDERALLFORMATS, 0);
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.owner != owner) return;
    c.placed.erase(std::remove_if(c.placed.begin(), c.placed.end(), [](const Entry& e) { return e.delayed; }),
                   c.placed.end());
    c.owner = nullptr;
}

}  // namespace platform::user
