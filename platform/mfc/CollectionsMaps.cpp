// The non-template maps of afxcoll.h: run-time classes and archive forms.
#include <afxcoll.h>

IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
CMapWordToPtr::CMapWordToPtr(INT_PTR nBlockSize) : CMap<WORD, WORD, void*, void*>(nBlockSize) {}
CMapWordToPtr::~CMapWordToPtr() = default;
void CMapWordToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }

IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
CMapPtrToWord::CMapPtrToWord(INT_PTR nBlockSize) : CMap<void*, void*, WORD, WORD>(nBlockSize) {}
CMapPtrToWord::~CMapPtrToWord() = default;
void CMapPtrToWord::Serialize(CArchive& ar) { CObject::Serialize(ar); }

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
CMapPtrToPtr::CMapPtrToPtr(INT_PTR nBlockSize) : CMap<void*, void*, void*, void*>(nBlockSize) {}
CMapPtrToPtr::~CMapPtrToPtr() = default;
void CMapPtrToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
CMapStringToPtr::CMapStringToPtr(INT_PTR nBlockSize) : CMap<CString, LPCSTR, void*, void*>(nBlockSize) {}
CMapStringToPtr::~CMapStringToPtr() = default;
void CMapStringToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }

IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)
CMapWordToOb::CMapWordToOb(INT_PTR nBlockSize) : CMap<WORD, WORD, CObject*, CObject*>(nBlockSize) {}
CMapWordToOb::~CMapWordToOb() = default;
void CMapWordToOb::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CAssoc* pAssoc = NextAssoc(NULL); pAssoc != NULL; pAssoc = NextAssoc(pAssoc)) {
            ar << pAssoc->key;
            ar << pAssoc->value;
        }
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        // A WORD key and at least a WORD object tag each.
        ar.EnsureReadable(nCount, 4);
        while (nCount-- > 0) {
            WORD wKey = 0;
            CObject* pValue = NULL;
            ar >> wKey;
            ar >> pValue;
            SetAt(wKey, pValue);
        }
    }
}

IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
CMapStringToOb::CMapStringToOb(INT_PTR nBlockSize) : CMap<CString, LPCSTR, CObject*, CObject*>(nBlockSize) {}
CMapStringToOb::~CMapStringToOb() = default;
void CMapStringToOb::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CAssoc* pAssoc = NextAssoc(NULL); pAssoc != NULL; pAssoc = NextAssoc(pAssoc)) {
            ar << pAssoc->key;
            ar << pAssoc->value;
        }
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        // A string prefix and a WORD object tag each.
        ar.EnsureReadable(nCount, 3);
        while (nCount-- > 0) {
            CString strKey;
            CObject* pValue = NULL;
            ar >> strKey;
            ar >> pValue;
            SetAt(strKey, pValue);
        }
    }
}

IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
CMapStringToString::CMapStringToString(INT_PTR nBlockSize) : CMap<CString, LPCSTR, CString, LPCSTR>(nBlockSize) {}
CMapStringToString::~CMapStringToString() = default;
void CMapStringToString::Serialize(CArchive& ar) { CMap<CString, LPCSTR, CString, LPCSTR>::Serialize(ar); }

BOOL CMapStringToString::LookupKey(LPCSTR key, LPCSTR& rKey) const {
    UINT nBucket, nHash;
    CAssoc* pAssoc = GetAssocAt(key, nBucket, nHash);
    if (pAssoc == NULL) {
        return FALSE;
    }
    rKey = pAssoc->key;
    return TRUE;
}
