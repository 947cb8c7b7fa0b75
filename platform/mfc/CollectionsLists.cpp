// The non-template lists of afxcoll.h: run-time classes and archive forms.
#include <afxcoll.h>

IMPLEMENT_DYNAMIC(CPtrList, CObject)
CPtrList::CPtrList(INT_PTR nBlockSize) : CList<void*, void*>(nBlockSize) {}
CPtrList::~CPtrList() = default;
void CPtrList::Serialize(CArchive& ar) { CObject::Serialize(ar); }

IMPLEMENT_SERIAL(CObList, CObject, 0)
CObList::CObList(INT_PTR nBlockSize) : CList<CObject*, CObject*>(nBlockSize) {}
CObList::~CObList() = default;
void CObList::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CNode* pNode = m_pNodeHead; pNode != NULL; pNode = pNode->pNext) {
            ar << pNode->data;
        }
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        ar.EnsureReadable(nCount, 2);
        while (nCount-- > 0) {
            CObject* pNewOb = NULL;
            ar >> pNewOb;
            AddTail(pNewOb);
        }
    }
}

IMPLEMENT_SERIAL(CStringList, CObject, 0)
CStringList::CStringList(INT_PTR nBlockSize) : CList<CString, const CString&>(nBlockSize) {}
CStringList::~CStringList() = default;
void CStringList::Serialize(CArchive& ar) { CList<CString, const CString&>::Serialize(ar); }
