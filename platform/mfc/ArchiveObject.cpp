// CArchive: objects and their classes in the persistent-object format, and
// the class references CRuntimeClass stores and loads.
//
//   0x0000                   a null object
//   0xFFFF schema len name   a class met for the first time, then its object
//   0x8000 | index           a class met before, then a new object of it
//   index                    an object written before
//   0x7FFF DWORD             the same for indexes from 0x7FFF on; the DWORD
//                            carries 0x80000000 when it names a class
//
// Objects and classes share one numbering starting at 1.  Loading checks
// every tag against what has been read so far, so that a damaged or hostile
// archive ends in CArchiveException (badIndex, badClass, badSchema,
// endOfFile) and never in a wild pointer.
#include <afx.h>

#include <cstring>

#include "ArchiveMaps.h"

using namespace platform::mfc;

namespace {
// Objects nested deeper than this (an object whose Serialize reads an object
// whose Serialize reads ...) are refused rather than allowed to exhaust the
// stack.
constexpr int kMaxLoadDepth = 1024;
// Class names longer than this are not names of any registered class.
constexpr WORD kMaxClassNameLength = 255;
}  // namespace

void CRuntimeClass::Store(CArchive& ar) const {
    size_t nLength = std::strlen(m_lpszClassName);
    WORD wLength = static_cast<WORD>(nLength < 0xFFFF ? nLength : 0xFFFF);
    ar << static_cast<WORD>(m_wSchema) << wLength;
    ar.Write(m_lpszClassName, wLength);
}

CRuntimeClass* PASCAL CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
    WORD wSchema = 0;
    WORD wLength = 0;
    ar >> wSchema >> wLength;
    if (pwSchemaNum != NULL) {
        *pwSchemaNum = wSchema;
    }
    if (wLength > kMaxClassNameLength) {
        return NULL;
    }
    char szClassName[kMaxClassNameLength + 1];
    if (ar.Read(szClassName, wLength) != wLength) {
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }
    szClassName[wLength] = '\0';
    // A name with a NUL inside would otherwise match the class named by its
    // first part.
    if (std::memchr(szClassName, '\0', wLength) != NULL) {
        return NULL;
    }
    return FromName(szClassName);
}

DWORD CArchive::NextMapIndex() {
    if (m_nMapCount >= kMaxMapCount) {
        ThrowArchive(CArchiveException::badIndex);
    }
    return m_nMapCount++;
}

void CArchive::SetStoreParams(UINT nHashSize, UINT nBlockSize) {
    (void)nBlockSize;
    m_nHashSizeHint = nHashSize;
    if (m_pStoreMap != NULL) {
        m_pStoreMap->indexes.reserve(nHashSize);
    }
}

void CArchive::SetLoadParams(UINT nGrowBy) {
    m_nLoadGrowByHint = nGrowBy;
    if (m_pLoadMap != NULL) {
        m_pLoadMap->entries.reserve(m_pLoadMap->entries.size() + nGrowBy);
    }
}

void CArchive::MapObject(const CObject* pOb) {
    if (IsStoring()) {
        if (m_pStoreMap == NULL) {
            m_pStoreMap = std::make_unique<ArchiveStoreMap>();
            m_pStoreMap->indexes.reserve(m_nHashSizeHint);
        }
        if (pOb != NULL) {
            auto [it, bInserted] = m_pStoreMap->indexes.try_emplace(pOb, 0);
            if (bInserted) {
                try {
                    it->second = NextMapIndex();
                } catch (...) {
                    m_pStoreMap->indexes.erase(it);
                    throw;
                }
            }
        }
    } else {
        if (m_pLoadMap == NULL) {
            m_pLoadMap = std::make_unique<ArchiveLoadMap>();
            m_pLoadMap->entries.reserve(m_nLoadGrowByHint);
            m_pLoadMap->entries.push_back({NULL, 0, false});  // number 0: the null object
        }
        if (pOb != NULL) {
            NextMapIndex();
            m_pLoadMap->entries.push_back({const_cast<CObject*>(pOb), 0, false});
        }
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    CheckStoring();
    if (pClassRef == NULL) {
        AfxThrowInvalidArgException();
    }
    if (pClassRef->m_wSchema == 0xFFFF) {
        // Not declared with DECLARE_SERIAL.
        AfxThrowNotSupportedException();
    }
    MapObject(NULL);
    auto it = m_pStoreMap->indexes.find(pClassRef);
    if (it != m_pStoreMap->indexes.end()) {
        DWORD nClassIndex = it->second;
        if (nClassIndex < kBigObjectTag) {
            *this << static_cast<WORD>(kClassTag | nClassIndex);
        } else {
            *this << kBigObjectTag << static_cast<DWORD>(kBigClassTag | nClassIndex);
        }
        return;
    }
    *this << kNewClassTag;
    pClassRef->Store(*this);
    m_pStoreMap->indexes.emplace(pClassRef, NextMapIndex());
}

void CArchive::WriteObject(const CObject* pOb) {
    CheckStoring();
    if (pOb == NULL) {
        *this << kNullTag;
        return;
    }
    MapObject(NULL);
    auto it = m_pStoreMap->indexes.find(pOb);
    if (it != m_pStoreMap->indexes.end()) {
        DWORD nObIndex = it->second;
        if (nObIndex < kBigObjectTag) {
            *this << static_cast<WORD>(nObIndex);
        } else {
            *this << kBigObjectTag << nObIndex;
        }
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // Numbered before its contents, so that they may refer back to it.
    m_pStoreMap->indexes.emplace(pOb, NextMapIndex());
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
    CheckLoading();
    if (pClassRefRequested != NULL && pClassRefRequested->m_wSchema == 0xFFFF) {
        AfxThrowNotSupportedException();
    }
    MapObject(NULL);
    std::vector<ArchiveLoadMap::Entry>& entries = m_pLoadMap->entries;

    WORD wTag = 0;
    *this >> wTag;
    DWORD obTag;
    if (wTag == kBigObjectTag) {
        *this >> obTag;
    } else {
        obTag = (static_cast<DWORD>(wTag & kClassTag) << 16) | (wTag & ~kClassTag);
    }
    if ((obTag & kBigClassTag) == 0) {
        // An object reference where a class was expected.
        if (pObTag == NULL) {
            ThrowArchive(CArchiveException::badIndex);
        }
        *pObTag = obTag;
        return NULL;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == kNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == NULL || pClassRef->m_wSchema == 0xFFFF) {
            ThrowArchive(CArchiveException::badClass);
        }
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema &&
            (pClassRef->m_wSchema & VERSIONABLE_SCHEMA) == 0) {
            ThrowArchive(CArchiveException::badSchema);
        }
        NextMapIndex();
        entries.push_back({pClassRef, nSchema, true});
    } else {
        DWORD nClassIndex = obTag & ~kBigClassTag;
        if (nClassIndex == 0 || nClassIndex >= entries.size() || !entries[nClassIndex].bClass) {
            ThrowArchive(CArchiveException::badIndex);
        }
        pClassRef = static_cast<CRuntimeClass*>(entries[nClassIndex].p);
        nSchema = entries[nClassIndex].nSchema;
    }

    if (pClassRefRequested != NULL && !pClassRef->IsDerivedFrom(pClassRefRequested)) {
        ThrowArchive(CArchiveException::badClass);
    }
    if (pSchema != NULL) {
        *pSchema = nSchema;
    } else {
        m_nObjectSchema = nSchema;
    }
    if (pObTag != NULL) {
        *pObTag = obTag;
    }
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
    if (IsStoring()) {
        WriteClass(pClassRef);
    } else {
        ReadClass(pClassRef);
    }
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    std::vector<ArchiveLoadMap::Entry>& entries = m_pLoadMap->entries;

    if (pClassRef == NULL) {
        // A reference to an object read before (or the null tag).
        if (obTag >= entries.size() || entries[obTag].bClass) {
            ThrowArchive(CArchiveException::badIndex);
        }
        CObject* pOb = static_cast<CObject*>(entries[obTag].p);
        if (pOb != NULL && pClassRefRequested != NULL && !pOb->IsKindOf(pClassRefRequested)) {
            ThrowArchive(CArchiveException::badClass);
        }
        return pOb;
    }

    if (m_nLoadDepth >= kMaxLoadDepth) {
        ThrowArchive(CArchiveException::genericException);
    }
    if (pClassRef->m_pfnCreateObject == NULL) {
        ThrowArchive(CArchiveException::badClass);
    }
    // Numbered before it is created, so that an archive whose numbering has
    // run out makes nothing, and before its contents are read, so that they
    // may refer back to it.  Once created the object belongs to the caller's
    // object graph: when its Serialize throws it is not deleted, because
    // objects read inside it may already point at it.
    NextMapIndex();
    entries.push_back({NULL, nSchema, false});
    CObject* pOb = pClassRef->CreateObject();
    if (pOb == NULL) {
        AfxThrowMemoryException();
    }
    entries.back().p = pOb;

    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    ++m_nLoadDepth;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        --m_nLoadDepth;
        m_nObjectSchema = nSchemaSave;
        throw;
    }
    --m_nLoadDepth;
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb) {
    ar.WriteObject(pOb);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb) {
    pOb = ar.ReadObject(NULL);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb) {
    pOb = ar.ReadObject(NULL);
    return ar;
}
