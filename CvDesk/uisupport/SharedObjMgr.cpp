#include "SharedObjMgr.h"

namespace {

using ModuleMap = CMap<CString, const CString&, CSharedObject*, CSharedObject*>;

// The module's shared objects by key.  Objects still referenced when the
// module unloads are left to the process's end.
ModuleMap& SharedObjects() {
    static ModuleMap map(10);
    return map;
}

}  // namespace

CSharedObject::~CSharedObject() {
    delete m_pObject;
}

CSharedObjectReference::CSharedObjectReference(const CSharedObjCreateParams& params) : m_strKey(params.GetKey()) {
    ModuleMap& map = SharedObjects();
    CSharedObject* pShared = nullptr;
    if (!map.Lookup(m_strKey, pShared)) {
        // Made before it is stored: a throwing CreateObject leaves the map as it was.
        CObject* pObject = params.CreateObject();
        pShared = new CSharedObject(pObject);
        map.SetAt(m_strKey, pShared);
    }
    m_pShared = pShared;
    ++m_pShared->m_nRefCount;
}

CSharedObjectReference::~CSharedObjectReference() {
    if (--m_pShared->m_nRefCount == 0) {
        SharedObjects().RemoveKey(m_strKey);
        delete m_pShared;
    }
}

CSharedObjMgr::CSharedObjMgr() : m_references(10) {}

CSharedObjMgr::~CSharedObjMgr() {
    // Not virtual dispatch here: derived managers are gone by now.
    CSharedObjMgr::ReleaseAll();
}

void CSharedObjMgr::ReleaseAll() {
    POSITION pos = m_references.GetStartPosition();
    while (pos) {
        CString key;
        CSharedObjectReference* pReference = nullptr;
        m_references.GetNextAssoc(pos, key, pReference);
        delete pReference;
    }
    m_references.RemoveAll();
}

CObject* CSharedObjMgr::GetSharedObject(const CSharedObjCreateParams& params) {
    const CString key = params.GetKey();
    CSharedObjectReference* pReference = nullptr;
    if (!m_references.Lookup(key, pReference)) {
        pReference = new CSharedObjectReference(params);
        m_references.SetAt(key, pReference);
    }
    return pReference->GetObject();
}

