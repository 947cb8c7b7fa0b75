// The non-template arrays of afxcoll.h: run-time classes and archive forms.
#include <afxcoll.h>

#include <bit>

static_assert(std::endian::native == std::endian::little,
              "word and double-word arrays are stored little-endian, as this machine holds them");

namespace {

// Reads or writes the elements of a numeric array as one block of bytes.
template <class T>
void SerializeNumbers(CArchive& ar, CArray<T, T>& array) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(array.GetSize()));
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        ar.EnsureReadable(nCount, sizeof(T));
        array.SetSize(static_cast<INT_PTR>(nCount));
    }
    SerializeElements<T>(ar, array.GetData(), array.GetSize());
}

}  // namespace

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
CByteArray::CByteArray() = default;
CByteArray::~CByteArray() = default;
void CByteArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    SerializeNumbers(ar, *this);
}

IMPLEMENT_SERIAL(CWordArray, CObject, 0)
CWordArray::CWordArray() = default;
CWordArray::~CWordArray() = default;
void CWordArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    SerializeNumbers(ar, *this);
}

IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
CDWordArray::CDWordArray() = default;
CDWordArray::~CDWordArray() = default;
void CDWordArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    SerializeNumbers(ar, *this);
}

IMPLEMENT_DYNAMIC(CUIntArray, CObject)
CUIntArray::CUIntArray() = default;
CUIntArray::~CUIntArray() = default;
void CUIntArray::Serialize(CArchive& ar) { CObject::Serialize(ar); }

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
CPtrArray::CPtrArray() = default;
CPtrArray::~CPtrArray() = default;
void CPtrArray::Serialize(CArchive& ar) { CObject::Serialize(ar); }

IMPLEMENT_SERIAL(CObArray, CObject, 0)
CObArray::CObArray() = default;
CObArray::~CObArray() = default;
void CObArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
        for (INT_PTR i = 0; i < m_nSize; ++i) {
            ar << m_pData[i];
        }
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        // Every object reference takes at least a WORD tag.
        ar.EnsureReadable(nCount, 2);
        SetSize(static_cast<INT_PTR>(nCount));
        for (INT_PTR i = 0; i < m_nSize; ++i) {
            ar >> m_pData[i];
        }
    }
}

IMPLEMENT_SERIAL(CStringArray, CObject, 0)
CStringArray::CStringArray() = default;
CStringArray::~CStringArray() = default;
void CStringArray::Serialize(CArchive& ar) {
    // The template's form: the count, then each string with its prefix.
    CArray<CString, const CString&>::Serialize(ar);
}
