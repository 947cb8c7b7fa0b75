// CCmdTarget as a COM object: its reference count, QueryInterface through
// IUnknown, its IDispatch and its interface maps, and the last release.
#include <afxwin.h>

// The root interface map: no entries, no base.
const AFX_INTERFACEMAP* PASCAL CCmdTarget::GetThisInterfaceMap() {
    static const AFX_INTERFACEMAP_ENTRY entries[] = {{nullptr, nullptr}};
    static const AFX_INTERFACEMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const { return GetThisInterfaceMap(); }

LPUNKNOWN CCmdTarget::GetInterfaceHook(const void*) { return nullptr; }

LPUNKNOWN CCmdTarget::GetInterface(const void* iid) {
    if (iid == nullptr) return nullptr;
    const IID& riid = *static_cast<const IID*>(iid);
    // Every IUnknown of the object is the one pointer, whatever was asked.
    if (IsEqualIID(riid, IID_IUnknown)) return &m_xDispatch;
    if (IsEqualIID(riid, IID_IDispatch) && m_xDispatch.m_bEnabled) return &m_xDispatch;
    for (const AFX_INTERFACEMAP* pMap = GetInterfaceMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_INTERFACEMAP_ENTRY* pEntry = pMap->pEntry; pEntry->piid != nullptr; ++pEntry) {
            if (!IsEqualIID(riid, *pEntry->piid)) continue;
            void* part = pEntry->pfnPart(this);
            // The container answers once EnableConnections has run.
            if (part == &m_xConnPtContainer && !m_xConnPtContainer.m_bEnabled) continue;
            return static_cast<LPUNKNOWN>(part);
        }
    }
    return GetInterfaceHook(iid);
}

LPUNKNOWN CCmdTarget::GetControllingUnknown() {
    return m_pOuterUnknown != nullptr ? m_pOuterUnknown : GetInterface(&IID_IUnknown);
}

DWORD CCmdTarget::InternalQueryInterface(const void* iid, LPVOID* ppvObj) {
    if (ppvObj == nullptr) return static_cast<DWORD>(E_POINTER);
    LPUNKNOWN pUnk = GetInterface(iid);
    *ppvObj = pUnk;
    if (pUnk == nullptr) return static_cast<DWORD>(E_NOINTERFACE);
    InternalAddRef();
    return S_OK;
}

DWORD CCmdTarget::InternalAddRef() { return static_cast<DWORD>(++m_dwRef); }

DWORD CCmdTarget::InternalRelease() {
    // A release with no reference left changes nothing.
    if (m_dwRef <= 0) return 0;
    const long left = --m_dwRef;
    if (left == 0) OnFinalRelease();
    return static_cast<DWORD>(left);
}

DWORD CCmdTarget::ExternalQueryInterface(const void* iid, LPVOID* ppvObj) {
    if (m_pOuterUnknown != nullptr)
        return static_cast<DWORD>(m_pOuterUnknown->QueryInterface(*static_cast<const IID*>(iid), ppvObj));
    return InternalQueryInterface(iid, ppvObj);
}

DWORD CCmdTarget::ExternalAddRef() {
    return m_pOuterUnknown != nullptr ? m_pOuterUnknown->AddRef() : InternalAddRef();
}

DWORD CCmdTarget::ExternalRelease() {
    return m_pOuterUnknown != nullptr ? m_pOuterUnknown->Release() : InternalRelease();
}

void CCmdTarget::OnFinalRelease() { delete this; }

HRESULT CCmdTarget::XDispatch::QueryInterface(REFIID iid, LPVOID* ppvObj) {
    return static_cast<HRESULT>(m_pOwner->ExternalQueryInterface(&iid, ppvObj));
}
ULONG CCmdTarget::XDispatch::AddRef() { return m_pOwner->ExternalAddRef(); }
ULONG CCmdTarget::XDispatch::Release() { return m_pOwner->ExternalRelease(); }
