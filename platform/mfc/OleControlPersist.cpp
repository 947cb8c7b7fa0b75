// COleControl's persistence: DoPropExchange over the reset, archive and
// property bag exchanges, and the IPersistStreamInit, IPersistStorage and
// IPersistPropertyBag interfaces that use them.
//
// In a stream the control's data is its archive exchange preceded by its
// length (a little-endian ULONG), so that a container can keep other data
// after it and a damaged length cannot make the control read past its own.
#include <afxctl.h>

#include <vector>

namespace {

constexpr ULONG kMaxStateBytes = 64u << 20;

// The stream of a storage that holds a control's data.
const OLECHAR kContentsStream[] = u"Contents";

}  // namespace

void COleControl::DoPropExchange(CPropExchange* pPX) {
    ExchangeExtent(pPX);
    ExchangeStockProps(pPX);
}

BOOL COleControl::ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL bConvert) {
    if (!pPX->IsLoading() && m_dwVersionLoaded == 0) m_dwVersionLoaded = dwVersionDefault;
    return pPX->ExchangeVersion(m_dwVersionLoaded, dwVersionDefault, bConvert);
}

BOOL COleControl::ExchangeExtent(CPropExchange* pPX) {
    LONG cx = m_sizeExtent.cx;
    LONG cy = m_sizeExtent.cy;
    const BOOL ok = PX_Long(pPX, "_ExtentX", cx, m_sizeInitial.cx) && PX_Long(pPX, "_ExtentY", cy, m_sizeInitial.cy);
    if (pPX->IsLoading() && cx >= 0 && cy >= 0) m_sizeExtent = CSize(cx, cy);
    return ok;
}

// The stock properties the dispatch map offers, each under its name with
// its default: the ambient colours, the ambient font, enabled, no border,
// no text.
void COleControl::ExchangeStockProps(CPropExchange* pPX) {
    auto offers = [this](DISPID dispid) {
        const AFX_DISPMAP_ENTRY* entry = GetDispEntry(dispid);
        return entry != nullptr && entry->flags == afxDispStock;
    };
    if (offers(DISPID_BACKCOLOR)) PX_Color(pPX, "BackColor", m_clrBackColor, AmbientBackColor());
    if (offers(DISPID_FORECOLOR)) PX_Color(pPX, "ForeColor", m_clrForeColor, AmbientForeColor());
    if (offers(DISPID_FONT)) {
        LPFONTDISP ambient = AmbientFont();
        PX_Font(pPX, "Font", *m_pFont, nullptr, ambient);
        if (ambient != nullptr) ambient->Release();
    }
    if (offers(DISPID_ENABLED)) {
        PX_Bool(pPX, "Enabled", m_bEnabled, TRUE);
        if (pPX->IsLoading() && m_hWnd != nullptr) ::EnableWindow(m_hWnd, m_bEnabled);
    }
    if (offers(DISPID_BORDERSTYLE)) {
        PX_Short(pPX, "BorderStyle", m_sBorderStyle, 0);
        if (m_sBorderStyle != 0 && m_sBorderStyle != 1) m_sBorderStyle = 0;
    }
    if (offers(DISPID_CAPTION))
        PX_String(pPX, "Caption", m_strText, "");
    else if (offers(DISPID_TEXT))
        PX_String(pPX, "Text", m_strText, "");
    if (pPX->IsLoading() && m_hWnd != nullptr && (offers(DISPID_CAPTION) || offers(DISPID_TEXT)))
        ::SetWindowTextA(m_hWnd, m_strText);
}

void COleControl::OnResetState() {
    CResetPropExchange px;
    DoPropExchange(&px);
    m_bInitialized = TRUE;
    InvalidateControl();
}

HRESULT COleControl::SaveState(IStream* pStm) {
    if (pStm == nullptr) return E_POINTER;
    std::vector<BYTE> bytes;
    try {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            CArchivePropExchange px(ar);
            DoPropExchange(&px);
            ar.Close();
        }
        const ULONGLONG length = file.GetLength();
        if (length > kMaxStateBytes) return E_OUTOFMEMORY;
        bytes.resize(static_cast<size_t>(length));
        file.SeekToBegin();
        if (!bytes.empty()) file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    } catch (CException* e) {
        e->Delete();
        return E_FAIL;
    }
    const ULONG count = static_cast<ULONG>(bytes.size());
    const BYTE header[4] = {static_cast<BYTE>(count), static_cast<BYTE>(count >> 8), static_cast<BYTE>(count >> 16),
                            static_cast<BYTE>(count >> 24)};
    ULONG written = 0;
    HRESULT hr = pStm->Write(header, sizeof header, &written);
    if (FAILED(hr)) return hr;
    if (written != sizeof header) return STG_E_MEDIUMFULL;
    if (count == 0) return S_OK;
    hr = pStm->Write(bytes.data(), count, &written);
    if (FAILED(hr)) return hr;
    return written == count ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT COleControl::LoadState(IStream* pStm) {
    if (pStm == nullptr) return E_POINTER;
    BYTE header[4];
    ULONG read = 0;
    HRESULT hr = pStm->Read(header, sizeof header, &read);
    if (FAILED(hr)) return hr;
    if (read != sizeof header) return STG_E_READFAULT;
    const ULONG count = header[0] | (header[1] << 8) | (header[2] << 16) | (static_cast<ULONG>(header[3]) << 24);
    if (count > kMaxStateBytes) return STG_E_READFAULT;
    std::vector<BYTE> bytes(count);
    if (count != 0) {
        hr = pStm->Read(bytes.data(), count, &read);
        if (FAILED(hr)) return hr;
        if (read != count) return STG_E_READFAULT;
    }
    // Properties the data lacks keep their reset values.
    OnResetState();
    try {
        CMemFile file(bytes.data(), count);
        CArchive ar(&file, CArchive::load);
        CArchivePropExchange px(ar);
        DoPropExchange(&px);
    } catch (CException* e) {
        e->Delete();
        return E_FAIL;
    }
    m_bInitialized = TRUE;
    SetModifiedFlag(FALSE);
    InvalidateControl();
    return S_OK;
}

// ---- IPersistStreamInit ----

ULONG COleControl::XPersistStreamInit::AddRef() {
    METHOD_PROLOGUE(COleControl, PersistStreamInit)
    return pThis->ExternalAddRef();
}
ULONG COleControl::XPersistStreamInit::Release() {
    METHOD_PROLOGUE(COleControl, PersistStreamInit)
    return pThis->ExternalRelease();
}
HRESULT COleControl::XPersistStreamInit::QueryInterface(REFIID iid, LPVOID* ppvObj) {
    METHOD_PROLOGUE(COleControl, PersistStreamInit)
    return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

HRESULT COleControl::XPersistStreamInit::GetClassID(LPCLSID pClassID) {
    METHOD_PROLOGUE(COleControl, PersistStreamInit)
    if (pClassID == nullptr) return E_POINTER;
    return pThis->GetClassID(pClassID);
}

HRESULT COleControl::XPersistStreamInit::IsDirty() {
    METHOD_PROLOGUE(COleControl, PersistStreamInit)
    return pThis->m_bModified ? S_OK : S_FALSE;
}

HRESULT COleControl::XPersistStreamInit::Load(LPSTREAM pStm) {
    METHOD_PROLOGUE(COleControl, PersistStreamInit)
    return pThis->LoadState(pStm);
}

HRESULT COleControl::XPersistStreamInit::Save(LPSTREAM pStm, BOOL fClearDirty) {
    METHOD_PROLOGUE(COleControl, PersistStreamInit)
    const HRESULT hr = pThis->SaveState(pStm);
    if (SUCCEEDED(hr) && fClearDirty) pThis->SetModifiedFlag(FALSE);
    return hr;
}

HRESULT COleControl::XPersistStreamInit::GetSizeMax(ULARGE_INTEGER* pcbSize) {
    METHOD_PROLOGUE(COleControl, PersistStreamInit)
    if (pcbSize == nullptr) return E_POINTER;
    // The size of what Save would write now.
    LPSTREAM pStm = nullptr;
    HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &pStm);
    if (FAILED(hr)) return hr;
    hr = pThis->SaveState(pStm);
    if (SUCCEEDED(hr)) {
        STATSTG stat{};
        hr = pStm->Stat(&stat, STATFLAG_NONAME);
        if (SUCCEEDED(hr)) pcbSize->QuadPart = stat.cbSize.QuadPart;
    }
    pStm->Release();
    return hr;
}

HRESULT COleControl::XPersistStreamInit::InitNew() {
    METHOD_PROLOGUE(COleControl, PersistStreamInit)
    if (pThis->m_bInitialized) return E_UNEXPECTED;
    pThis->OnResetState();
    pThis->SetModifiedFlag(FALSE);
    return S_OK;
}

// ---- IPersistStorage ----

ULONG COleControl::XPersistStorage::AddRef() {
    METHOD_PROLOGUE(COleControl, PersistStorage)
    return pThis->ExternalAddRef();
}
ULONG COleControl::XPersistStorage::Release() {
    METHOD_PROLOGUE(COleControl, PersistStorage)
    return pThis->ExternalRelease();
}
HRESULT COleControl::XPersistStorage::QueryInterface(REFIID iid, LPVOID* ppvObj) {
    METHOD_PROLOGUE(COleControl, PersistStorage)
    return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

HRESULT COleControl::XPersistStorage::GetClassID(LPCLSID pClassID) {
    METHOD_PROLOGUE(COleControl, PersistStorage)
    return pThis->m_xPersistStreamInit.GetClassID(pClassID);
}

HRESULT COleControl::XPersistStorage::IsDirty() {
    METHOD_PROLOGUE(COleControl, PersistStorage)
    return pThis->m_xPersistStreamInit.IsDirty();
}

HRESULT COleControl::XPersistStorage::InitNew(LPSTORAGE pStg) {
    METHOD_PROLOGUE(COleControl, PersistStorage)
    if (pStg == nullptr) return E_POINTER;
    const HRESULT hr = pThis->m_xPersistStreamInit.InitNew();
    return hr == E_UNEXPECTED ? CO_E_ALREADYINITIALIZED : hr;
}

HRESULT COleControl::XPersistStorage::Load(LPSTORAGE pStg) {
    METHOD_PROLOGUE(COleControl, PersistStorage)
    if (pStg == nullptr) return E_POINTER;
    LPSTREAM pStm = nullptr;
    HRESULT hr = pStg->OpenStream(kContentsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStm);
    if (FAILED(hr)) return hr;
    hr = pThis->LoadState(pStm);
    pStm->Release();
    return hr;
}

HRESULT COleControl::XPersistStorage::Save(LPSTORAGE pStgSave, BOOL fSameAsLoad) {
    METHOD_PROLOGUE(COleControl, PersistStorage)
    if (pStgSave == nullptr) return E_POINTER;
    LPSTREAM pStm = nullptr;
    HRESULT hr = pStgSave->CreateStream(kContentsStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                        &pStm);
    if (FAILED(hr)) return hr;
    hr = pThis->SaveState(pStm);
    pStm->Release();
    if (SUCCEEDED(hr) && fSameAsLoad) pThis->SetModifiedFlag(FALSE);
    return hr;
}

HRESULT COleControl::XPersistStorage::SaveCompleted(LPSTORAGE) { return S_OK; }
HRESULT COleControl::XPersistStorage::HandsOffStorage() { return S_OK; }

// ---- IPersistPropertyBag ----

ULONG COleControl::XPersistPropertyBag::AddRef() {
    METHOD_PROLOGUE(COleControl, PersistPropertyBag)
    return pThis->ExternalAddRef();
}
ULONG COleControl::XPersistPropertyBag::Release() {
    METHOD_PROLOGUE(COleControl, PersistPropertyBag)
    return pThis->ExternalRelease();
}
HRESULT COleControl::XPersistPropertyBag::QueryInterface(REFIID iid, LPVOID* ppvObj) {
    METHOD_PROLOGUE(COleControl, PersistPropertyBag)
    return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

HRESULT COleControl::XPersistPropertyBag::GetClassID(LPCLSID pClassID) {
    METHOD_PROLOGUE(COleControl, PersistPropertyBag)
    return pThis->m_xPersistStreamInit.GetClassID(pClassID);
}

HRESULT COleControl::XPersistPropertyBag::InitNew() {
    METHOD_PROLOGUE(COleControl, PersistPropertyBag)
    return pThis->m_xPersistStreamInit.InitNew();
}

HRESULT COleControl::XPersistPropertyBag::Load(LPPROPERTYBAG pPropBag, LPERRORLOG pErrorLog) {
    METHOD_PROLOGUE(COleControl, PersistPropertyBag)
    if (pPropBag == nullptr) return E_POINTER;
    try {
        CPropbagPropExchange px(pPropBag, pErrorLog, TRUE);
        pThis->DoPropExchange(&px);
    } catch (CException* e) {
        e->Delete();
        return E_FAIL;
    }
    pThis->m_bInitialized = TRUE;
    pThis->SetModifiedFlag(FALSE);
    pThis->InvalidateControl();
    return S_OK;
}

HRESULT COleControl::XPersistPropertyBag::Save(LPPROPERTYBAG pPropBag, BOOL fClearDirty, BOOL fSaveAllProperties) {
    METHOD_PROLOGUE(COleControl, PersistPropertyBag)
    if (pPropBag == nullptr) return E_POINTER;
    try {
        CPropbagPropExchange px(pPropBag, nullptr, FALSE, fSaveAllProperties);
        pThis->DoPropExchange(&px);
    } catch (CException* e) {
        e->Delete();
        return E_FAIL;
    }
    if (fClearDirty) pThis->SetModifiedFlag(FALSE);
    return S_OK;
}
