// OleSave, OleLoad, OleSaveToStream and OleLoadFromStream: an object's
// class written before what it saves, and an object of that class made
// again to load it.
#include <ole2.h>

namespace {

constexpr DWORD kLoadContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;

// Makes an object of the class with the persistence interface Persist
// (iid), then answers riid from it.
template <class Persist, class Medium, class Body>
HRESULT MakeAndLoad(REFCLSID clsid, REFIID persistIid, Medium* medium, REFIID riid, LPVOID* ppv, Body before) {
    Persist* persist = nullptr;
    HRESULT hr = CoCreateInstance(clsid, nullptr, kLoadContexts, persistIid, reinterpret_cast<void**>(&persist));
    if (FAILED(hr)) return hr;
    before(persist);
    hr = persist->Load(medium);
    if (SUCCEEDED(hr)) hr = persist->QueryInterface(riid, ppv);
    persist->Release();
    return hr;
}

}  // namespace

extern "C" HRESULT WINAPI OleSave(LPPERSISTSTORAGE pPS, LPSTORAGE pStg, BOOL fSameAsLoad) {
    if (pPS == nullptr || pStg == nullptr) return E_INVALIDARG;
    CLSID clsid;
    HRESULT hr = pPS->GetClassID(&clsid);
    if (FAILED(hr)) return hr;
    hr = WriteClassStg(pStg, clsid);
    if (FAILED(hr)) return hr;
    return pPS->Save(pStg, fSameAsLoad);
}

extern "C" HRESULT WINAPI OleLoad(LPSTORAGE pStg, REFIID riid, IOleClientSite* pClientSite, LPVOID* ppvObj) {
    if (ppvObj == nullptr) return E_POINTER;
    *ppvObj = nullptr;
    if (pStg == nullptr) return E_INVALIDARG;
    CLSID clsid;
    HRESULT hr = ReadClassStg(pStg, &clsid);
    if (FAILED(hr)) return hr;
    return MakeAndLoad<IPersistStorage>(clsid, IID_IPersistStorage, pStg, riid, ppvObj, [&](IPersistStorage* object) {
        // An OLE object learns its site before it loads, as the object
        // may need the container (ambient properties, for one) while it
        // reads its data; OLEMISC_SETCLIENTSITEFIRST objects depend on it.
        if (pClientSite == nullptr) return;
        IOleObject* oleObject = nullptr;
        if (SUCCEEDED(object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&oleObject)))) {
            oleObject->SetClientSite(pClientSite);
            oleObject->Release();
        }
    });
}

extern "C" HRESULT WINAPI OleSaveToStream(LPPERSISTSTREAM pPStm, LPSTREAM pStm) {
    if (pStm == nullptr) return E_INVALIDARG;
    if (pPStm == nullptr) return WriteClassStm(pStm, CLSID_NULL);
    CLSID clsid;
    HRESULT hr = pPStm->GetClassID(&clsid);
    if (FAILED(hr)) return hr;
    hr = WriteClassStm(pStm, clsid);
    if (FAILED(hr)) return hr;
    return pPStm->Save(pStm, TRUE);
}

extern "C" HRESULT WINAPI OleLoadFromStream(LPSTREAM pStm, REFIID iidInterface, LPVOID* ppvObj) {
    if (ppvObj == nullptr) return E_POINTER;
    *ppvObj = nullptr;
    if (pStm == nullptr) return E_INVALIDARG;
    CLSID clsid;
    HRESULT hr = ReadClassStm(pStm, &clsid);
    if (FAILED(hr)) return hr;
    return MakeAndLoad<IPersistStream>(clsid, IID_IPersistStream, pStm, iidInterface, ppvObj,
                                       [](IPersistStream*) {});
}
