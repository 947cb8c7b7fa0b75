// The OLE clipboard over the window layer's clipboard.  OleSetClipboard
// offers the object's formats with delayed rendering; the owner is a
// hidden window of the calling thread whose window procedure renders a
// format when someone asks for it (WM_RENDERFORMAT), all of them when it
// goes (WM_RENDERALLFORMATS), and lets the object go when the clipboard is
// emptied by anyone (WM_DESTROYCLIPBOARD).
#include "ComInternal.h"
#include "OleDataInternal.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::com {
namespace {

constexpr char kWindowClass[] = "OleClipboardWindow";

// The object on the clipboard and the formats it was asked for.
struct ClipboardSource {
    std::mutex lock;
    HWND window = nullptr;
    IDataObject* object = nullptr;
    std::vector<FORMATETC> formats;
};

ClipboardSource& Source() {
    static ClipboardSource source;
    return source;
}

// Takes the object off the state (the caller releases it).
IDataObject* DetachObject() {
    std::lock_guard guard(Source().lock);
    IDataObject* object = Source().object;
    Source().object = nullptr;
    Source().formats.clear();
    return object;
}

// Asks the object for one format and places it on the clipboard (which
// the caller has open, or is rendering for).
void RenderFormat(HWND window, UINT cf) {
    IDataObject* object = nullptr;
    FORMATETC format{};
    {
        std::lock_guard guard(Source().lock);
        if (Source().window != window || !Source().object) return;
        for (const auto& f : Source().formats) {
            if (f.cfFormat == cf) {
                format = f;
                object = Source().object;
                break;
            }
        }
        if (!object) return;
        object->AddRef();
    }
    STGMEDIUM medium{};
    if (SUCCEEDED(object->GetData(&format, &medium))) {
        if (HANDLE h = ClipboardHandleFromMedium(static_cast<CLIPFORMAT>(cf), medium)) {
            if (!SetClipboardData(cf, h)) {
                STGMEDIUM unplaced{};
                unplaced.tymed = ClipboardMediumOf(static_cast<CLIPFORMAT>(cf));
                unplaced.hGlobal = h;
                ReleaseStgMedium(&unplaced);
            }
        }
    }
    object->Release();
}

std::vector<UINT> OfferedFormats() {
    std::lock_guard guard(Source().lock);
    std::vector<UINT> formats;
    for (const auto& f : Source().formats) formats.push_back(f.cfFormat);
    return formats;
}

void RenderAll(HWND window) {
    for (UINT cf : OfferedFormats()) RenderFormat(window, cf);
}

LRESULT CALLBACK ClipboardWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_RENDERFORMAT:
        RenderFormat(hwnd, static_cast<UINT>(wParam));
        return 0;
    case WM_RENDERALLFORMATS:
        if (OpenClipboard(hwnd)) {
            if (GetClipboardOwner() == hwnd) RenderAll(hwnd);
            CloseClipboard();
        }
        return 0;
    case WM_DESTROYCLIPBOARD: {
        bool ours = false;
        {
            std::lock_guard guard(Source().lock);
            ours = Source().window == hwnd;
        }
        if (ours) {
            if (IDataObject* object = DetachObject()) object->Release();
        }
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// The thread's clipboard window, made on first use.
HWND ThreadClipboardWindow() {
    thread_local HWND window = nullptr;
    if (window && IsWindow(window)) return window;
    window = CreateHiddenWindow(kWindowClass, ClipboardWindowProc);
    return window;
}

// The formats a data object offers for reading.
std::vector<FORMATETC> EnumerateFormats(IDataObject* object) {
    std::vector<FORMATETC> formats;
    IEnumFORMATETC* e = nullptr;
    if (FAILED(object->EnumFormatEtc(DATADIR_GET, &e)) || !e) return formats;
    FORMATETC f{};
    ULONG got = 0;
    while (e->Next(1, &f, &got) == S_OK && got == 1) {
        CoTaskMemFree(f.ptd);  // the clipboard renders for the screen only
        f.ptd = nullptr;
        const bool seen = std::any_of(formats.begin(), formats.end(),
                                      [&](const FORMATETC& g) { return g.cfFormat == f.cfFormat; });
        if (!seen && f.cfFormat != 0 && (f.dwAspect & DVASPECT_CONTENT)) {
            f.dwAspect = DVASPECT_CONTENT;
            formats.push_back(f);
        }
    }
    e->Release();
    return formats;
}

}  // namespace
}  // namespace platform::com

using namespace platform::com;

extern "C" HRESULT WINAPI OleSetClipboard(LPDATAOBJECT pDataObj) {
    if (!ThreadJoinedCom()) return CO_E_NOTINITIALIZED;
    HWND window = ThreadClipboardWindow();
    if (!window) return E_OUTOFMEMORY;
    std::vector<FORMATETC> formats;
    if (pDataObj) formats = EnumerateFormats(pDataObj);
    if (!OpenClipboard(window)) return CLIPBRD_E_CANT_OPEN;
    // Emptying tells the previous owner; when that is an OLE clipboard
    // window, it lets its object go.
    if (!EmptyClipboard()) {
        CloseClipboard();
        return CLIPBRD_E_CANT_EMPTY;
    }
    IDataObject* previous = DetachObject();
    if (previous) previous->Release();
    HRESULT hr = S_OK;
    if (pDataObj) {
        pDataObj->AddRef();
        {
            std::lock_guard guard(Source().lock);
            Source().window = window;
            Source().object = pDataObj;
            Source().formats = formats;
        }
        for (const auto& f : formats) {
            SetLastError(0);
            if (!SetClipboardData(f.cfFormat, nullptr) && GetLastError() != 0) hr = CLIPBRD_E_CANT_SET;
        }
    }
    if (!CloseClipboard()) return CLIPBRD_E_CANT_CLOSE;
    return hr;
}

extern "C" HRESULT WINAPI OleFlushClipboard() {
    if (!ThreadJoinedCom()) return CO_E_NOTINITIALIZED;
    HWND window = nullptr;
    {
        std::lock_guard guard(Source().lock);
        if (!Source().object) return S_OK;  // nothing of ours to keep
        window = Source().window;
    }
    if (!OpenClipboard(window)) return CLIPBRD_E_CANT_OPEN;
    RenderAll(window);
    IDataObject* object = DetachObject();
    CloseClipboard();
    if (object) object->Release();
    return S_OK;
}

extern "C" HRESULT WINAPI OleIsCurrentClipboard(LPDATAOBJECT pDataObj) {
    if (!pDataObj) return S_FALSE;
    HWND owner = GetClipboardOwner();
    std::lock_guard guard(Source().lock);
    return Source().object == pDataObj && owner == Source().window ? S_OK : S_FALSE;
}
