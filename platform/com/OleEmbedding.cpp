// OleCreate, OleCreateFromFile and OleDraw: embedded objects made from a
// class (and a file) on a storage of the container, and drawn through
// their view interface.
//
// The layer runs every server in the caller's process, so an object is the
// server's own object, called directly; there is no default handler that
// caches presentations, and the render options only check their arguments.
#include <ole2.h>

namespace {

constexpr DWORD kEmbeddingContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

HRESULT CheckRender(DWORD renderopt, LPFORMATETC format) {
    if (renderopt > OLERENDER_ASIS) return E_INVALIDARG;
    if (renderopt == OLERENDER_FORMAT && !format) return E_INVALIDARG;
    return S_OK;
}

// A new object of the class, initialised on the storage and sited; the
// file, when given, loaded after.  Answers riid.
HRESULT MakeEmbeddedObject(REFCLSID clsid, LPCOLESTR fileName, REFIID riid, DWORD renderopt, LPFORMATETC format,
                           LPOLECLIENTSITE site, LPSTORAGE storage, LPVOID* ppv) {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    if (!storage) return E_INVALIDARG;
    HRESULT hr = CheckRender(renderopt, format);
    if (FAILED(hr)) return hr;
    if (IsEqualCLSID(clsid, CLSID_NULL)) return REGDB_E_CLASSNOTREG;
    IUnknown* object = nullptr;
    hr = CoCreateInstance(clsid, nullptr, kEmbeddingContexts, IID_IUnknown, reinterpret_cast<void**>(&object));
    if (FAILED(hr)) return hr;

    IOleObject* oleObject = nullptr;
    object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&oleObject));
    if (oleObject && site) oleObject->SetClientSite(site);

    IPersistStorage* persist = nullptr;
    hr = object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist));
    if (SUCCEEDED(hr)) {
        hr = persist->InitNew(storage);
        persist->Release();
    }
    if (SUCCEEDED(hr) && fileName) {
        IPersistFile* file = nullptr;
        hr = object->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
        if (SUCCEEDED(hr)) {
            hr = file->Load(fileName, STGM_READ | STGM_SHARE_DENY_WRITE);
            file->Release();
        }
    }
    if (SUCCEEDED(hr)) hr = object->QueryInterface(riid, ppv);
    if (FAILED(hr)) {
        // The object goes: it lets go of its site and of the storage.
        if (oleObject) {
            oleObject->Close(2 /* OLECLOSE_NOSAVE */);
            oleObject->SetClientSite(nullptr);
        }
        *ppv = nullptr;
    }
    if (oleObject) oleObject->Release();
    object->Release();
    return hr;
}

}  // namespace

extern "C" HRESULT WINAPI OleCreate(REFCLSID rclsid, REFIID riid, DWORD renderopt, LPFORMATETC pFormatEtc,
                                    LPOLECLIENTSITE pClientSite, LPSTORAGE pStg, LPVOID* ppvObj) {
    return MakeEmbeddedObject(rclsid, nullptr, riid, renderopt, pFormatEtc, pClientSite, pStg, ppvObj);
}

extern "C" HRESULT WINAPI OleCreateFromFile(REFCLSID rclsid, LPCOLESTR lpszFileName, REFIID riid, DWORD renderopt,
                                            LPFORMATETC lpFormatEtc, LPOLECLIENTSITE pClientSite, LPSTORAGE pStg,
                                            LPVOID* ppvObj) {
    if (!lpszFileName) {
        if (ppvObj) *ppvObj = nullptr;
        return E_INVALIDARG;
    }
    return MakeEmbeddedObject(rclsid, lpszFileName, riid, renderopt, lpFormatEtc, pClientSite, pStg, ppvObj);
}

extern "C" HRESULT WINAPI OleDraw(LPUNKNOWN pUnk, DWORD dwAspect, HDC hdcDraw, LPCRECT lprcBounds) {
    if (!pUnk || !hdcDraw || !lprcBounds) return E_INVALIDARG;
    IViewObject* view = nullptr;
    HRESULT hr = pUnk->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view));
    if (FAILED(hr)) return hr;
    RECTL bounds{lprcBounds->left, lprcBounds->top, lprcBounds->right, lprcBounds->bottom};
    hr = view->Draw(dwAspect, -1, nullptr, nullptr, nullptr, hdcDraw, &bounds, nullptr, nullptr, 0);
    view->Release();
    return FAILED(hr) ? VIEW_E_DRAW : hr;
}
