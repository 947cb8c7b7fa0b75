// COleDocument and COleClientItem: the container document of embedded
// objects and its items.
#include <afxole.h>
#include <coml2api.h>

#include <platform/text.h>

// ---- the document

IMPLEMENT_DYNAMIC(COleDocument, CDocument)

COleDocument::COleDocument() : m_dwNextItemNumber(1) { AfxOleLockApp(); }

COleDocument::~COleDocument() {
    while (!m_docItemList.IsEmpty()) {
        auto* item = static_cast<COleClientItem*>(m_docItemList.GetHead());
        item->Delete(TRUE);  // removes itself from the list
    }
    AfxOleUnlockApp();
}

void COleDocument::AddItem(COleClientItem* pItem) {
    if (!pItem) return;
    m_docItemList.AddTail(pItem);
    pItem->m_pDocument = this;
}

void COleDocument::RemoveItem(COleClientItem* pItem) {
    if (!pItem) return;
    if (POSITION at = m_docItemList.Find(pItem)) m_docItemList.RemoveAt(at);
    pItem->m_pDocument = nullptr;
}

COleClientItem* COleDocument::GetNextClientItem(POSITION& rPosition) const {
    if (!rPosition) return nullptr;
    return static_cast<COleClientItem*>(m_docItemList.GetNext(rPosition));
}

// ---- the item's client site and advise sink

// Both live as long as the item; their counts only keep the objects'
// bookkeeping honest.
struct COleClientItem::Site final : IOleClientSite {
    explicit Site(COleClientItem* owner) : item(owner) {}
    virtual ~Site() = default;
    COleClientItem* item;
    ULONG refs = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite)) {
            *ppv = static_cast<IOleClientSite*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return refs > 1 ? --refs : 1; }
    // The object asks to be saved into the item's storage.
    HRESULT STDMETHODCALLTYPE SaveObject() override {
        if (!item->m_lpObject || !item->m_lpStorage) return E_FAIL;
        IPersistStorage* persist = nullptr;
        HRESULT hr = item->m_lpObject->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist));
        if (FAILED(hr)) return hr;
        hr = OleSave(persist, item->m_lpStorage, TRUE);
        persist->SaveCompleted(nullptr);
        persist->Release();
        if (SUCCEEDED(hr)) hr = item->m_lpStorage->Commit(STGC_DEFAULT);
        return hr;
    }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** ppmk) override {
        if (ppmk) *ppmk = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** ppContainer) override {
        if (ppContainer) *ppContainer = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
};

struct COleClientItem::Sink final : IAdviseSink {
    explicit Sink(COleClientItem* owner) : item(owner) {}
    virtual ~Sink() = default;
    COleClientItem* item;
    ULONG refs = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IAdviseSink)) {
            *ppv = static_cast<IAdviseSink*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return refs > 1 ? --refs : 1; }
    void STDMETHODCALLTYPE OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    void STDMETHODCALLTYPE OnViewChange(DWORD dwAspect, LONG) override { item->OnChange(OLE_CHANGED, dwAspect); }
    void STDMETHODCALLTYPE OnRename(IMoniker*) override { item->OnChange(OLE_RENAMED, 0); }
    void STDMETHODCALLTYPE OnSave() override { item->OnChange(OLE_SAVED, 0); }
    void STDMETHODCALLTYPE OnClose() override { item->OnChange(OLE_CLOSED, 0); }
};

// ---- the item

COleClientItem::COleClientItem(COleDocument* pContainerDoc)
    : m_lpObject(nullptr),
      m_lpStorage(nullptr),
      m_lpLockBytes(nullptr),
      m_dwItemNumber(0),
      m_pDocument(nullptr),
      m_site(new Site(this)),
      m_sink(new Sink(this)),
      m_dwConnection(0) {
    if (pContainerDoc) pContainerDoc->AddItem(this);
}

COleClientItem::~COleClientItem() {
    Release(OLECLOSE_NOSAVE);
    if (m_lpStorage) m_lpStorage->Release();
    if (m_lpLockBytes) m_lpLockBytes->Release();
    m_lpStorage = nullptr;
    m_lpLockBytes = nullptr;
    if (m_pDocument) m_pDocument->RemoveItem(this);
    delete m_site;
    delete m_sink;
}

DWORD COleClientItem::GetNewItemNumber() {
    m_dwItemNumber = m_pDocument ? m_pDocument->m_dwNextItemNumber++ : 0;
    return m_dwItemNumber;
}

BOOL COleClientItem::GetItemStorage() {
    if (m_lpStorage) return TRUE;
    if (!m_lpLockBytes && FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &m_lpLockBytes))) return FALSE;
    if (FAILED(StgCreateDocfileOnILockBytes(m_lpLockBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                            &m_lpStorage))) {
        m_lpStorage = nullptr;
        return FALSE;
    }
    return TRUE;
}

LPOLECLIENTSITE COleClientItem::GetClientSite() { return m_site; }

BOOL COleClientItem::CreateNewItem(REFCLSID clsid, OLERENDER render, CLIPFORMAT cfFormat,
                                   LPFORMATETC lpFormatEtc) {
    if (m_lpObject) return FALSE;
    if (!m_dwItemNumber) GetNewItemNumber();
    if (!GetItemStorage()) return FinishCreate(E_OUTOFMEMORY);
    FORMATETC format{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_NULL};
    if (!lpFormatEtc && cfFormat) lpFormatEtc = &format;
    SCODE sc = OleCreate(clsid, IID_IUnknown, render, lpFormatEtc, m_site, m_lpStorage,
                         reinterpret_cast<void**>(&m_lpObject));
    return FinishCreate(sc);
}

BOOL COleClientItem::CreateFromFile(LPCSTR lpszFileName, REFCLSID clsid, OLERENDER render, CLIPFORMAT cfFormat,
                                    LPFORMATETC lpFormatEtc) {
    if (m_lpObject || !lpszFileName) return FALSE;
    if (!m_dwItemNumber) GetNewItemNumber();
    if (!GetItemStorage()) return FinishCreate(E_OUTOFMEMORY);
    FORMATETC format{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_NULL};
    if (!lpFormatEtc && cfFormat) lpFormatEtc = &format;
    std::u16string name = platform::AnsiToUtf16(lpszFileName);
    SCODE sc = OleCreateFromFile(clsid, reinterpret_cast<LPCOLESTR>(name.c_str()), IID_IUnknown, render, lpFormatEtc,
                                 m_site, m_lpStorage, reinterpret_cast<void**>(&m_lpObject));
    return FinishCreate(sc);
}

BOOL COleClientItem::FinishCreate(SCODE sc) {
    // The creation calls leave the new object in m_lpObject as whatever
    // interface they asked for; from here on it is the object's IOleObject.
    auto* made = reinterpret_cast<IUnknown*>(m_lpObject);
    m_lpObject = nullptr;
    if (!made) return FALSE;
    IOleObject* object = nullptr;
    if (SUCCEEDED(sc)) made->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
    made->Release();
    if (!object) return FALSE;
    m_lpObject = object;
    Advise();
    return TRUE;
}

void COleClientItem::Advise() {
    if (!m_lpObject || m_dwConnection) return;
    m_lpObject->Advise(m_sink, &m_dwConnection);
    IViewObject* view = nullptr;
    if (SUCCEEDED(m_lpObject->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)))) {
        view->SetAdvise(DVASPECT_CONTENT, 0, m_sink);
        view->Release();
    }
}

BOOL COleClientItem::Draw(CDC* pDC, LPCRECT lpBounds, DVASPECT nDrawAspect) {
    if (!m_lpObject || !pDC || !lpBounds) return FALSE;
    const DWORD aspect = nDrawAspect == static_cast<DVASPECT>(-1) ? DWORD{DVASPECT_CONTENT} : DWORD{nDrawAspect};
    return SUCCEEDED(OleDraw(m_lpObject, aspect, pDC->m_hDC, lpBounds));
}

BOOL COleClientItem::GetExtent(LPSIZE lpSize, DVASPECT nDrawAspect) {
    if (!m_lpObject || !lpSize) return FALSE;
    const DWORD aspect = nDrawAspect == static_cast<DVASPECT>(-1) ? DWORD{DVASPECT_CONTENT} : DWORD{nDrawAspect};
    SIZEL extent{0, 0};
    HRESULT hr = m_lpObject->GetExtent(aspect, &extent);
    if (FAILED(hr)) {
        IViewObject2* view = nullptr;
        if (SUCCEEDED(m_lpObject->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view)))) {
            hr = view->GetExtent(aspect, -1, nullptr, &extent);
            view->Release();
        }
    }
    if (FAILED(hr)) return FALSE;
    lpSize->cx = extent.cx;
    lpSize->cy = extent.cy;
    return TRUE;
}

BOOL COleClientItem::DoVerb(LONG nVerb, CView*, LPMSG lpMsg) {
    if (!m_lpObject) return FALSE;
    return SUCCEEDED(m_lpObject->DoVerb(nVerb, lpMsg, m_site, -1, nullptr, nullptr));
}

void COleClientItem::SetHostNames(LPCSTR lpszHost, LPCSTR lpszHostObj) {
    if (!m_lpObject) return;
    std::u16string host = platform::AnsiToUtf16(lpszHost ? lpszHost : "");
    std::u16string object = platform::AnsiToUtf16(lpszHostObj ? lpszHostObj : "");
    m_lpObject->SetHostNames(reinterpret_cast<LPCOLESTR>(host.c_str()), reinterpret_cast<LPCOLESTR>(object.c_str()));
}

void COleClientItem::Release(DWORD dwCloseOption) {
    if (!m_lpObject) return;
    LPOLEOBJECT object = m_lpObject;
    m_lpObject = nullptr;
    if (m_dwConnection) object->Unadvise(m_dwConnection);
    m_dwConnection = 0;
    IViewObject* view = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)))) {
        view->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
        view->Release();
    }
    object->Close(dwCloseOption);
    object->SetClientSite(nullptr);
    object->Release();
}

void COleClientItem::Delete(BOOL bAutoDelete) {
    Release(OLECLOSE_NOSAVE);
    if (m_pDocument) m_pDocument->RemoveItem(this);
    if (bAutoDelete) delete this;
}

void COleClientItem::OnChange(OLE_NOTIFICATION nCode, DWORD) {
    if ((nCode == OLE_CHANGED || nCode == OLE_SAVED) && m_pDocument) m_pDocument->SetModifiedFlag(TRUE);
}
