// CCmdTarget as a connection point container: its connection maps and its
// IConnectionPointContainer.
#include <afxwin.h>

#include <platform/com/ConnectionPoint.h>

#include <vector>

// The root connection map: no entries, no base.
const AFX_CONNECTIONMAP* PASCAL CCmdTarget::GetThisConnectionMap() {
    static const AFX_CONNECTIONMAP_ENTRY entries[] = {{nullptr, nullptr}};
    static const AFX_CONNECTIONMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_CONNECTIONMAP* CCmdTarget::GetConnectionMap() const { return GetThisConnectionMap(); }

// By default there are no points beyond the maps; an override fills the array with
// CConnectionPoint pointers and returns TRUE, or the array is not looked at.
BOOL CCmdTarget::GetExtraConnectionPoints(CPtrArray*) { return FALSE; }

LPCONNECTIONPOINT CCmdTarget::GetConnectionHook(REFIID) { return nullptr; }

void CCmdTarget::EnableConnections() { m_xConnPtContainer.m_bEnabled = TRUE; }

namespace {

// Each point of the object's connection maps, most derived class first.
template <class Visit>
bool VisitMappedPoints(CCmdTarget* target, const AFX_CONNECTIONMAP* pMap, Visit visit) {
    // Stops as soon as visit returns true, and returns false when every map has been walked. A
    // null piid ends each table.
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_CONNECTIONMAP_ENTRY* pEntry = pMap->pEntry; pEntry->piid != nullptr; ++pEntry)
            if (visit(*pEntry->piid, pEntry->pfnPoint(target))) return true;
    }
    return false;
}

}  // namespace

// The container shares the identity and reference count of its owner, so a reference to it keeps
// the whole object alive.
HRESULT CCmdTarget::XConnPtContainer::QueryInterface(REFIID iid, LPVOID* ppvObj) {
    return static_cast<HRESULT>(m_pOwner->ExternalQueryInterface(&iid, ppvObj));
}
ULONG CCmdTarget::XConnPtContainer::AddRef() { return m_pOwner->ExternalAddRef(); }
ULONG CCmdTarget::XConnPtContainer::Release() { return m_pOwner->ExternalRelease(); }

// Lists the mapped points first, then the extra ones. Nothing removes duplicates: an IID mapped in
// both a derived and a base class is listed twice. Points supplied by GetConnectionHook are not
// listed.
HRESULT CCmdTarget::XConnPtContainer::EnumConnectionPoints(IEnumConnectionPoints** ppEnum) {
    if (ppEnum == nullptr) return E_POINTER;
    *ppEnum = nullptr;
    std::vector<IConnectionPoint*> points;
    VisitMappedPoints(m_pOwner, m_pOwner->GetConnectionMap(), [&](const IID&, CConnectionPoint* point) {
        points.push_back(point->GetConnectionPoint());
        // Returning false keeps the walk going through every map.
        return false;
    });
    CPtrArray extra;
    if (m_pOwner->GetExtraConnectionPoints(&extra)) {
        for (INT_PTR i = 0; i < extra.GetSize(); ++i)
            if (extra[i] != nullptr) points.push_back(static_cast<CConnectionPoint*>(extra[i])->GetConnectionPoint());
    }
    return platform::com::CreateConnectionPointEnumerator(points, ppEnum);
}

// Asks the hook first, then the maps, then the extra points, and takes the first answer. A hook
// can thus replace a mapped point, and a derived class's entry wins over its base's for the same
// IID.
HRESULT CCmdTarget::XConnPtContainer::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
    if (ppCP == nullptr) return E_POINTER;
    *ppCP = m_pOwner->GetConnectionHook(riid);
    if (*ppCP == nullptr) {
        VisitMappedPoints(m_pOwner, m_pOwner->GetConnectionMap(), [&](const IID& iid, CConnectionPoint* point) {
            if (IsEqualIID(iid, riid)) *ppCP = point->GetConnectionPoint();
            return *ppCP != nullptr;
        });
    }
    if (*ppCP == nullptr) {
        CPtrArray extra;
        if (m_pOwner->GetExtraConnectionPoints(&extra)) {
            for (INT_PTR i = 0; i < extra.GetSize() && *ppCP == nullptr; ++i) {
                auto* point = static_cast<CConnectionPoint*>(extra[i]);
                // Null slots in the extra array are allowed and skipped.
                if (point != nullptr && IsEqualIID(point->GetIID(), riid)) *ppCP = point->GetConnectionPoint();
            }
        }
    }
    // The output pointer is null on this path, as COM expects of a failed call.
    if (*ppCP == nullptr) return CONNECT_E_NOCONNECTION;
    (*ppCP)->AddRef();
    // The reference added above belongs to the caller. It is taken for a hook's pointer too, so a
    // hook should not add one for the caller itself.
    return S_OK;
}
