// OleGetClipboard: a data object over the window layer's clipboard.  It
// holds nothing itself: each call opens the clipboard and reads what is
// there now (asking the owner to render a delayed format), so that it
// serves data of this process and of any other alike.
#include "ComInternal.h"
#include "OleDataInternal.h"

#include <platform/com/ComObject.h>

#include <cstring>
#include <vector>

namespace platform::com {
namespace {

// The clipboard open for the length of one call.
class OpenedClipboard {
public:
    OpenedClipboard() : open_(OpenClipboard(nullptr) != FALSE) {}
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool IsOpen() const { return open_; }

private:
    bool open_;
};

// Whether the request names a format the clipboard has, for the screen,
// in a medium it can be read in.
HRESULT CheckRequest(const FORMATETC* f) {
    if (!f) return E_INVALIDARG;
    if (f->ptd != nullptr || f->lindex != -1 || !(f->dwAspect & DVASPECT_CONTENT)) return DV_E_FORMATETC;
    if (!IsClipboardFormatAvailable(f->cfFormat)) return DV_E_FORMATETC;
    if (!(f->tymed & ClipboardReadableMedia(f->cfFormat))) return DV_E_TYMED;
    return S_OK;
}

class ClipboardDataObject final : public ComObject<IDataObject> {
public:
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* medium) override {
        if (!medium) return E_INVALIDARG;
        *medium = STGMEDIUM{};
        OpenedClipboard clipboard;
        if (!clipboard.IsOpen()) return CLIPBRD_E_CANT_OPEN;
        if (HRESULT hr = CheckRequest(f); hr != S_OK) return hr;
        HANDLE h = GetClipboardData(f->cfFormat);
        if (!h) return CLIPBRD_E_BAD_DATA;
        return MediumFromClipboardHandle(f->cfFormat, h, f->tymed, medium);
    }

    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* f, STGMEDIUM* medium) override {
        if (!medium || !f) return E_INVALIDARG;
        if (medium->tymed != TYMED_HGLOBAL && medium->tymed != TYMED_ISTREAM && medium->tymed != TYMED_ISTORAGE)
            return DV_E_TYMED;
        FORMATETC one = *f;
        one.tymed = medium->tymed;
        STGMEDIUM fresh{};
        if (HRESULT hr = GetData(&one, &fresh); FAILED(hr)) return hr;
        HRESULT hr = S_OK;
        switch (medium->tymed) {
        case TYMED_HGLOBAL: {
            const SIZE_T size = GlobalSize(fresh.hGlobal);
            if (!medium->hGlobal || GlobalSize(medium->hGlobal) < size) {
                hr = STG_E_MEDIUMFULL;
                break;
            }
            void* to = GlobalLock(medium->hGlobal);
            const void* from = GlobalLock(fresh.hGlobal);
            if (size) std::memcpy(to, from, size);
            GlobalUnlock(fresh.hGlobal);
            GlobalUnlock(medium->hGlobal);
            break;
        }
        case TYMED_ISTREAM: {
            if (!medium->pstm) {
                hr = E_INVALIDARG;
                break;
            }
            ULARGE_INTEGER all{};
            all.QuadPart = ~0ULL;
            hr = fresh.pstm->CopyTo(medium->pstm, all, nullptr, nullptr);
            break;
        }
        default:
            hr = medium->pstg ? fresh.pstg->CopyTo(0, nullptr, nullptr, medium->pstg) : E_INVALIDARG;
            break;
        }
        ReleaseStgMedium(&fresh);
        return hr;
    }

    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override {
        OpenedClipboard clipboard;
        if (!clipboard.IsOpen()) return CLIPBRD_E_CANT_OPEN;
        return CheckRequest(f);
    }

    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override {
        if (!in || !out) return E_INVALIDARG;
        *out = *in;
        out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }

    // The clipboard's data is changed through OleSetClipboard, not here.
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** ppenum) override {
        if (!ppenum) return E_INVALIDARG;
        *ppenum = nullptr;
        if (direction != DATADIR_GET) return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        {
            OpenedClipboard clipboard;
            if (!clipboard.IsOpen()) return CLIPBRD_E_CANT_OPEN;
            for (UINT cf = EnumClipboardFormats(0); cf != 0; cf = EnumClipboardFormats(cf)) {
                const auto format = static_cast<CLIPFORMAT>(cf);
                formats.push_back(FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, ClipboardMediumOf(format)});
            }
        }
        return CreateFormatEnumerator(static_cast<UINT>(formats.size()), formats.data(), ppenum);
    }

    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

}  // namespace
}  // namespace platform::com

extern "C" HRESULT WINAPI OleGetClipboard(LPDATAOBJECT* ppDataObj) {
    if (!ppDataObj) return E_INVALIDARG;
    *ppDataObj = nullptr;
    if (!platform::com::ThreadJoinedCom()) return CO_E_NOTINITIALIZED;
    *ppDataObj = new platform::com::ClipboardDataObject();
    return S_OK;
}
