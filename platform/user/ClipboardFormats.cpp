// Clipboard format numbers: the standard formats' kinds of data, and
// registered formats.  Registered format names share the platform's one
// table of registered names with RegisterWindowMessage, so the same name
// gives the same number through either function.
#include "ClipboardInternal.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace platform::user::clipboard {

DataKind KindOf(UINT format) {
    switch (format) {
    case CF_BITMAP:
    case CF_DSPBITMAP:
    case CF_PALETTE: return DataKind::GdiObject;
    case CF_ENHMETAFILE:
    case CF_DSPENHMETAFILE: return DataKind::EnhMetafile;
    case CF_METAFILEPICT:
    case CF_DSPMETAFILEPICT: return DataKind::MetafilePict;
    case CF_OWNERDISPLAY: return DataKind::Unowned;
    default: break;
    }
    if (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) return DataKind::Unowned;
    if (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST) return DataKind::GdiObject;
    return DataKind::Memory;
}

void FreeData(UINT format, HANDLE data) {
    if (!data) return;
    switch (KindOf(format)) {
    case DataKind::Memory: GlobalFree(data); break;
    case DataKind::GdiObject: DeleteObject(static_cast<HGDIOBJ>(data)); break;
    case DataKind::EnhMetafile: DeleteEnhMetaFile(static_cast<HENHMETAFILE>(data)); break;
    case DataKind::MetafilePict:
        if (GlobalSize(data) >= sizeof(METAFILEPICT)) {
            if (auto* pict = static_cast<METAFILEPICT*>(GlobalLock(data))) {
                if (pict->hMF) DeleteMetaFile(pict->hMF);
                GlobalUnlock(data);
            }
        }
        GlobalFree(data);
        break;
    case DataKind::Unowned: break;
    }
}

namespace {

struct Names {
    std::mutex lock;
    std::map<UINT, std::string> byFormat;
};

Names& RegisteredNames() {
    static Names* names = new Names;
    return *names;
}

}  // namespace

}  // namespace platform::user::clipboard

using namespace platform::user::clipboard;

extern "C" UINT WINAPI RegisterClipboardFormatA(LPCSTR lpszFormat) {
    // Names are atoms on the platform: at most 255 characters.
    if (!lpszFormat || !*lpszFormat || lstrlenA(lpszFormat) > 255) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const UINT format = RegisterWindowMessageA(lpszFormat);
    if (format == 0) return 0;
    Names& names = RegisteredNames();
    std::lock_guard<std::mutex> guard(names.lock);
    names.byFormat.emplace(format, lpszFormat);  // the first spelling stays
    return format;
}

extern "C" int WINAPI GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount) {
    if (!lpszFormatName || cchMaxCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Names& names = RegisteredNames();
    std::lock_guard<std::mutex> guard(names.lock);
    auto it = names.byFormat.find(format);
    if (it == names.byFormat.end()) {
        // The standard formats have no names to give.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int copied = std::min<int>(cchMaxCount - 1, static_cast<int>(it->second.size()));
    std::memcpy(lpszFormatName, it->second.data(), static_cast<size_t>(copied));
    lpszFormatName[copied] = '\0';
    return copied;
}
