// The class library's collection templates: CArray, CList, CMap, the typed
// pointer wrappers CTypedPtrArray, CTypedPtrList and CTypedPtrMap, and the
// element helpers they call (ConstructElements, DestructElements,
// CopyElements, CompareElements, SerializeElements, HashKey), which a program
// may specialise for its own element types.
//
// Misuse that the class library documents as an error (an index out of
// range, a NULL position, the head of an empty list) throws
// CInvalidArgException; running out of memory throws CMemoryException.
#pragma once
#include <afx.h>
#include <afxplex_.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::mfc {

// Spreads the bits of an integer or pointer key over the whole hash.
inline UINT MixHashBits(ULONGLONG x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return static_cast<UINT>(x);
}

template <class CH>
inline UINT HashChars(const CH* p, size_t n) {
    // FNV-1a over the character units.
    UINT nHash = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        nHash ^= static_cast<UINT>(static_cast<std::make_unsigned_t<CH>>(p[i]));
        nHash *= 16777619u;
    }
    return nHash;
}

template <class>
inline constexpr bool kDependentFalse = false;

// Whether `p` points into the `n` elements at `pBegin` (so that it may move
// when they do).
template <class T>
inline bool PointsInto(const void* p, const T* pBegin, INT_PTR n) {
    if (pBegin == NULL || n <= 0) {
        return false;
    }
    std::less<const void*> less;
    return !less(p, pBegin) && less(p, pBegin + n);
}

// A free node of a list or map, linked through its own storage.
struct FreeSlot {
    FreeSlot* pNext;
};

// The storage a list or map node occupies in its CPlex blocks.
template <class NODE>
inline constexpr size_t kSlotSize = sizeof(NODE) > sizeof(FreeSlot) ? sizeof(NODE) : sizeof(FreeSlot);

// Hands out node storage from CPlex blocks of nBlockSize slots, reusing freed
// slots first.
template <class NODE>
inline void* AllocSlot(FreeSlot*& pFree, CPlex*& pBlocks, INT_PTR nBlockSize) {
    static_assert(alignof(NODE) <= alignof(std::max_align_t), "over-aligned collection elements");
    if (pFree == NULL) {
        UINT_PTR nSlots = nBlockSize > 0 ? static_cast<UINT_PTR>(nBlockSize) : 10;
        CPlex* pNewBlock = CPlex::Create(pBlocks, nSlots, kSlotSize<NODE>);
        BYTE* pSlot = static_cast<BYTE*>(pNewBlock->data()) + (nSlots - 1) * kSlotSize<NODE>;
        // Chain the new slots so that they are used in address order.
        for (UINT_PTR i = 0; i < nSlots; ++i, pSlot -= kSlotSize<NODE>) {
            FreeSlot* pNewSlot = ::new (static_cast<void*>(pSlot)) FreeSlot;
            pNewSlot->pNext = pFree;
            pFree = pNewSlot;
        }
    }
    FreeSlot* pSlot = pFree;
    pFree = pFree->pNext;
    return pSlot;
}

inline void ReleaseSlot(FreeSlot*& pFree, void* pStorage) {
    FreeSlot* pSlot = ::new (pStorage) FreeSlot;
    pSlot->pNext = pFree;
    pFree = pSlot;
}

}  // namespace platform::mfc

// ---------------------------------------------------------------------------
// Element helpers.

// Default-constructs nCount elements in raw storage (value-initialised, so
// that numbers and pointers start at zero).
template <class TYPE>
inline void AFXAPI ConstructElements(TYPE* pElements, INT_PTR nCount) {
    INT_PTR i = 0;
    try {
        for (; i < nCount; ++i) {
            ::new (static_cast<void*>(pElements + i)) TYPE();
        }
    } catch (...) {
        while (i > 0) {
            pElements[--i].~TYPE();
        }
        throw;
    }
}

// Destroys nCount elements, leaving raw storage.
template <class TYPE>
inline void AFXAPI DestructElements(TYPE* pElements, INT_PTR nCount) {
    for (INT_PTR i = 0; i < nCount; ++i) {
        pElements[i].~TYPE();
    }
}

// Assigns nCount elements from pSrc to pDest.
template <class TYPE>
inline void AFXAPI CopyElements(TYPE* pDest, const TYPE* pSrc, INT_PTR nCount) {
    for (INT_PTR i = 0; i < nCount; ++i) {
        pDest[i] = pSrc[i];
    }
}

template <class TYPE, class ARG_TYPE>
inline BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
    return *pElement1 == *pElement2;
}

// Writes or reads nCount elements.  Plain data is copied bit for bit, as the
// class library documents (little-endian on this machine); other types go
// through their archive operators (CString, CStringW, ...), and types with
// neither throw CNotSupportedException.  Specialise for element types that
// need another form.
template <class TYPE>
void AFXAPI SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {
    if (nCount <= 0) {
        return;
    }
    if constexpr (std::is_trivially_copyable_v<TYPE>) {
        constexpr UINT_PTR nChunkElements = (0x7FFFFFFF / sizeof(TYPE)) > 0 ? (0x7FFFFFFF / sizeof(TYPE)) : 1;
        BYTE* pBytes = reinterpret_cast<BYTE*>(pElements);
        UINT_PTR nLeft = static_cast<UINT_PTR>(nCount);
        while (nLeft > 0) {
            UINT_PTR nNow = nLeft < nChunkElements ? nLeft : nChunkElements;
            UINT nBytes = static_cast<UINT>(nNow * sizeof(TYPE));
            if (ar.IsStoring()) {
                ar.Write(pBytes, nBytes);
            } else if (ar.Read(pBytes, nBytes) != nBytes) {
                AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
            }
            pBytes += nBytes;
            nLeft -= nNow;
        }
    } else if constexpr (requires(CArchive& a, TYPE& e) {
                             a << e;
                             a >> e;
                         }) {
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (ar.IsStoring()) {
                ar << pElements[i];
            } else {
                ar >> pElements[i];
            }
        }
    } else {
        // Copying the bits of an object that owns resources would corrupt
        // it; such element types need their own SerializeElements.
        AfxThrowNotSupportedException();
    }
}

// The hash of a map key.  Integers, enumerations and pointers are hashed by
// value; strings (LPCSTR, LPCWSTR, CString, CStringW) by their characters.
template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key) {
    using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
    if constexpr (std::is_pointer_v<K>) {
        return platform::mfc::MixHashBits(reinterpret_cast<std::uintptr_t>(key));
    } else if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
        return platform::mfc::MixHashBits(static_cast<ULONGLONG>(key));
    } else {
        static_assert(platform::mfc::kDependentFalse<K>, "HashKey needs a specialisation for this key type");
        return 0;
    }
}

template <>
inline UINT AFXAPI HashKey<LPCSTR>(LPCSTR key) {
    return key == NULL ? 0 : platform::mfc::HashChars(key, std::strlen(key));
}
template <>
inline UINT AFXAPI HashKey<LPCWSTR>(LPCWSTR key) {
    return key == NULL ? 0 : platform::mfc::HashChars(key, std::char_traits<WCHAR>::length(key));
}
template <>
inline UINT AFXAPI HashKey<const CString&>(const CString& key) {
    // Up to the first NUL, so that a CString and its LPCSTR hash alike.
    return HashKey<LPCSTR>(key.GetString());
}
template <>
inline UINT AFXAPI HashKey<CString>(CString key) {
    return HashKey<LPCSTR>(key.GetString());
}
template <>
inline UINT AFXAPI HashKey<const CStringW&>(const CStringW& key) {
    return HashKey<LPCWSTR>(key.GetString());
}
template <>
inline UINT AFXAPI HashKey<CStringW>(CStringW key) {
    return HashKey<LPCWSTR>(key.GetString());
}

// ---------------------------------------------------------------------------
// CArray: a growable array of TYPE, passed in as ARG_TYPE.

template <class TYPE, class ARG_TYPE = const TYPE&>
class PLATFORM_API CArray : public CObject {
public:
    CArray() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    ~CArray() override { RemoveAll(); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    // Grows (default-constructing) or shrinks (destroying) to nNewSize
    // elements; nGrowBy >= 0 sets the minimum number of slots added when the
    // array has to grow (0 lets the array choose).  Size 0 frees the memory.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    // Frees the slots beyond the current size.
    void FreeExtra();
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[CheckIndex(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_pData[CheckIndex(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[CheckIndex(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[CheckIndex(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_pData[CheckIndex(nIndex)]; }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // Sets element nIndex, growing the array first when it is too small.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
    INT_PTR Add(ARG_TYPE newElement) {
        INT_PTR nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    // Appends a copy of src's elements and returns the index of the first.
    INT_PTR Append(const CArray& src);
    void Copy(const CArray& src);

    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

    // Inserts nCount copies of newElement at nIndex (at or beyond the end,
    // the array grows to hold them).
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);
    // Inserts the elements of pNewArray at nStartIndex.
    void InsertAt(INT_PTR nStartIndex, CArray* pNewArray);

    // WriteCount(size), then the elements through SerializeElements.
    void Serialize(CArchive& ar) override;

protected:
    TYPE* m_pData;
    INT_PTR m_nSize;
    INT_PTR m_nMaxSize;
    INT_PTR m_nGrowBy;

private:
    INT_PTR CheckIndex(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= m_nSize) {
            AfxThrowInvalidArgException();
        }
        return nIndex;
    }
    static constexpr INT_PTR MaxElements() {
        return static_cast<INT_PTR>(std::numeric_limits<INT_PTR>::max() / static_cast<INT_PTR>(sizeof(TYPE)));
    }
    static TYPE* Allocate(INT_PTR nCount) {
        if (nCount <= 0 || nCount > MaxElements()) {
            AfxThrowMemoryException();
        }
        void* p = ::operator new(static_cast<size_t>(nCount) * sizeof(TYPE), std::align_val_t(alignof(TYPE)),
                                 std::nothrow);
        if (p == NULL) {
            AfxThrowMemoryException();
        }
        return static_cast<TYPE*>(p);
    }
    static void Deallocate(TYPE* p) {
        if (p != NULL) {
            ::operator delete(static_cast<void*>(p), std::align_val_t(alignof(TYPE)));
        }
    }
    // Moves the elements into a new block of nNewMax slots.
    void Reallocate(INT_PTR nNewMax) {
        TYPE* pNewData = Allocate(nNewMax);
        if constexpr (std::is_trivially_copyable_v<TYPE>) {
            if (m_nSize > 0) {
                std::memcpy(static_cast<void*>(pNewData), static_cast<const void*>(m_pData),
                            static_cast<size_t>(m_nSize) * sizeof(TYPE));
            }
        } else {
            try {
                std::uninitialized_move(m_pData, m_pData + m_nSize, pNewData);
            } catch (...) {
                Deallocate(pNewData);
                throw;
            }
            DestructElements(m_pData, m_nSize);
        }
        Deallocate(m_pData);
        m_pData = pNewData;
        m_nMaxSize = nNewMax;
    }
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
    if (nNewSize < 0) {
        AfxThrowInvalidArgException();
    }
    if (nGrowBy >= 0) {
        m_nGrowBy = nGrowBy;
    }
    if (nNewSize == 0) {
        DestructElements(m_pData, m_nSize);
        Deallocate(m_pData);
        m_pData = NULL;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (nNewSize > m_nMaxSize) {
        INT_PTR nNewMax;
        if (m_pData == NULL) {
            nNewMax = std::max(nNewSize, m_nGrowBy);
        } else {
            // Without an explicit step the array grows by half its size, so
            // that adding n elements one at a time costs O(n) moves.
            INT_PTR nGrow = m_nGrowBy > 0 ? m_nGrowBy : std::max<INT_PTR>(4, m_nSize / 2);
            nGrow = std::min(nGrow, MaxElements() - m_nMaxSize);
            nNewMax = std::max(nNewSize, m_nMaxSize + nGrow);
        }
        Reallocate(nNewMax);
    }
    if (nNewSize > m_nSize) {
        ConstructElements(m_pData + m_nSize, nNewSize - m_nSize);
    } else if (nNewSize < m_nSize) {
        DestructElements(m_pData + nNewSize, m_nSize - nNewSize);
    }
    m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
    if (m_nSize == m_nMaxSize) {
        return;
    }
    if (m_nSize == 0) {
        Deallocate(m_pData);
        m_pData = NULL;
        m_nMaxSize = 0;
        return;
    }
    Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) {
        AfxThrowInvalidArgException();
    }
    if (nIndex >= m_nSize) {
        if constexpr (std::is_reference_v<ARG_TYPE>) {
            if (nIndex >= m_nMaxSize && platform::mfc::PointsInto(std::addressof(newElement), m_pData, m_nSize)) {
                // The element is one of ours and is about to move.
                TYPE copy(newElement);
                SetSize(nIndex + 1, -1);
                m_pData[nIndex] = std::move(copy);
                return;
            }
        }
        SetSize(nIndex + 1, -1);
    }
    m_pData[nIndex] = newElement;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
    INT_PTR nOldSize = m_nSize;
    INT_PTR nSrcSize = src.m_nSize;  // src may be this array
    if (nSrcSize > 0) {
        SetSize(m_nSize + nSrcSize);
        CopyElements(m_pData + nOldSize, src.m_pData, nSrcSize);
    }
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
    if (this == &src) {
        return;
    }
    SetSize(src.m_nSize);
    CopyElements(m_pData, src.m_pData, src.m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount) {
    if (nIndex < 0 || nCount < 0) {
        AfxThrowInvalidArgException();
    }
    if (nCount == 0) {
        return;
    }
    // The inserted value is copied first: it may be one of the elements the
    // insertion moves.
    TYPE value(newElement);
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount, -1);
    } else {
        INT_PTR nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        std::move_backward(m_pData + nIndex, m_pData + nOldSize, m_pData + nOldSize + nCount);
    }
    for (INT_PTR i = nIndex; i < nIndex + nCount; ++i) {
        m_pData[i] = value;
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
    if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex) {
        AfxThrowInvalidArgException();
    }
    if (nCount == 0) {
        return;
    }
    std::move(m_pData + nIndex + nCount, m_pData + m_nSize, m_pData + nIndex);
    DestructElements(m_pData + m_nSize - nCount, nCount);
    m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, CArray* pNewArray) {
    if (pNewArray == NULL || nStartIndex < 0) {
        AfxThrowInvalidArgException();
    }
    INT_PTR nCount = pNewArray->GetSize();
    if (nCount == 0) {
        return;
    }
    // Copy the source first: it may be this array.
    std::vector<TYPE> source(pNewArray->m_pData, pNewArray->m_pData + nCount);
    InsertAt(nStartIndex, source[0], nCount);
    for (INT_PTR i = 1; i < nCount; ++i) {
        m_pData[nStartIndex + i] = source[static_cast<size_t>(i)];
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
    } else {
        DWORD_PTR nNewSize = ar.ReadCount();
        // Every element takes at least one byte: refuse a count the archive
        // cannot hold before allocating for it.
        ar.EnsureReadable(nNewSize);
        SetSize(static_cast<INT_PTR>(nNewSize), -1);
    }
    SerializeElements<TYPE>(ar, m_pData, m_nSize);
}

// ---------------------------------------------------------------------------
// CList: a doubly linked list of TYPE, iterated with POSITION.

template <class TYPE, class ARG_TYPE = const TYPE&>
class PLATFORM_API CList : public CObject {
protected:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
        CNode(CNode* prev, CNode* next, ARG_TYPE value) : pNext(next), pPrev(prev), data(value) {}
    };

public:
    // Nodes are allocated nBlockSize at a time.
    explicit CList(INT_PTR nBlockSize = 10)
        : m_pNodeHead(NULL), m_pNodeTail(NULL), m_nCount(0), m_pNodeFree(NULL), m_pBlocks(NULL),
          m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

    TYPE RemoveHead();
    TYPE RemoveTail();
    POSITION AddHead(ARG_TYPE newElement);
    POSITION AddTail(ARG_TYPE newElement);
    // Adds copies of the elements of pNewList, in order, before the head or
    // after the tail.
    void AddHead(CList* pNewList);
    void AddTail(CList* pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }
    // The element at rPosition; rPosition moves to the next (or previous)
    // element, NULL past the end.
    TYPE& GetNext(POSITION& rPosition) {
        CNode* pNode = FromPosition(rPosition);
        rPosition = ToPosition(pNode->pNext);
        return pNode->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const {
        CNode* pNode = FromPosition(rPosition);
        rPosition = ToPosition(pNode->pNext);
        return pNode->data;
    }
    TYPE& GetPrev(POSITION& rPosition) {
        CNode* pNode = FromPosition(rPosition);
        rPosition = ToPosition(pNode->pPrev);
        return pNode->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const {
        CNode* pNode = FromPosition(rPosition);
        rPosition = ToPosition(pNode->pPrev);
        return pNode->data;
    }
    TYPE& GetAt(POSITION position) { return FromPosition(position)->data; }
    const TYPE& GetAt(POSITION position) const { return FromPosition(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { FromPosition(pos)->data = newElement; }
    void RemoveAt(POSITION position);
    // NULL inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);
    // The first element equal to searchValue after startAfter (from the head
    // when NULL), or NULL.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const;
    // The position of the nIndex-th element (from 0), or NULL.
    POSITION FindIndex(INT_PTR nIndex) const;
    void MoveToHead(POSITION pos);
    void MoveToTail(POSITION pos);
    void SwapElements(POSITION pos1, POSITION pos2);

    // WriteCount(count), then each element through SerializeElements.
    void Serialize(CArchive& ar) override;

protected:
    static POSITION ToPosition(CNode* pNode) { return reinterpret_cast<POSITION>(pNode); }
    static CNode* FromPosition(POSITION pos) {
        if (pos == NULL) {
            AfxThrowInvalidArgException();
        }
        return reinterpret_cast<CNode*>(pos);
    }
    static CNode* NonEmpty(CNode* pNode) {
        if (pNode == NULL) {
            AfxThrowInvalidArgException();
        }
        return pNode;
    }
    CNode* NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE value) {
        void* pStorage = platform::mfc::AllocSlot<CNode>(m_pNodeFree, m_pBlocks, m_nBlockSize);
        try {
            CNode* pNode = ::new (pStorage) CNode(pPrev, pNext, value);
            ++m_nCount;
            return pNode;
        } catch (...) {
            platform::mfc::ReleaseSlot(m_pNodeFree, pStorage);
            throw;
        }
    }
    void FreeNode(CNode* pNode) {
        pNode->~CNode();
        platform::mfc::ReleaseSlot(m_pNodeFree, pNode);
        if (--m_nCount == 0) {
            RemoveAll();
        }
    }
    void Unlink(CNode* pNode) {
        (pNode->pPrev ? pNode->pPrev->pNext : m_pNodeHead) = pNode->pNext;
        (pNode->pNext ? pNode->pNext->pPrev : m_pNodeTail) = pNode->pPrev;
    }

    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    INT_PTR m_nCount;
    platform::mfc::FreeSlot* m_pNodeFree;
    CPlex* m_pBlocks;
    INT_PTR m_nBlockSize;
};

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead() {
    CNode* pOldNode = NonEmpty(m_pNodeHead);
    TYPE returnValue(std::move(pOldNode->data));
    Unlink(pOldNode);
    FreeNode(pOldNode);
    return returnValue;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail() {
    CNode* pOldNode = NonEmpty(m_pNodeTail);
    TYPE returnValue(std::move(pOldNode->data));
    Unlink(pOldNode);
    FreeNode(pOldNode);
    return returnValue;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddHead(ARG_TYPE newElement) {
    CNode* pNewNode = NewNode(NULL, m_pNodeHead, newElement);
    (m_pNodeHead ? m_pNodeHead->pPrev : m_pNodeTail) = pNewNode;
    m_pNodeHead = pNewNode;
    return ToPosition(pNewNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddTail(ARG_TYPE newElement) {
    CNode* pNewNode = NewNode(m_pNodeTail, NULL, newElement);
    (m_pNodeTail ? m_pNodeTail->pNext : m_pNodeHead) = pNewNode;
    m_pNodeTail = pNewNode;
    return ToPosition(pNewNode);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(CList* pNewList) {
    if (pNewList == NULL) {
        AfxThrowInvalidArgException();
    }
    // Walk a fixed number of nodes: pNewList may be this list.
    INT_PTR nCount = pNewList->m_nCount;
    CNode* pNode = pNewList->m_pNodeTail;
    for (INT_PTR i = 0; i < nCount; ++i, pNode = pNode->pPrev) {
        AddHead(pNode->data);
    }
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(CList* pNewList) {
    if (pNewList == NULL) {
        AfxThrowInvalidArgException();
    }
    INT_PTR nCount = pNewList->m_nCount;
    CNode* pNode = pNewList->m_pNodeHead;
    for (INT_PTR i = 0; i < nCount; ++i, pNode = pNode->pNext) {
        AddTail(pNode->data);
    }
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll() {
    for (CNode* pNode = m_pNodeHead; pNode != NULL;) {
        CNode* pNext = pNode->pNext;
        pNode->~CNode();
        pNode = pNext;
    }
    m_nCount = 0;
    m_pNodeHead = m_pNodeTail = NULL;
    m_pNodeFree = NULL;
    if (m_pBlocks != NULL) {
        m_pBlocks->FreeDataChain();
        m_pBlocks = NULL;
    }
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position) {
    CNode* pOldNode = FromPosition(position);
    Unlink(pOldNode);
    FreeNode(pOldNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement) {
    if (position == NULL) {
        return AddHead(newElement);
    }
    CNode* pOldNode = FromPosition(position);
    CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode, newElement);
    (pOldNode->pPrev ? pOldNode->pPrev->pNext : m_pNodeHead) = pNewNode;
    pOldNode->pPrev = pNewNode;
    return ToPosition(pNewNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement) {
    if (position == NULL) {
        return AddTail(newElement);
    }
    CNode* pOldNode = FromPosition(position);
    CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext, newElement);
    (pOldNode->pNext ? pOldNode->pNext->pPrev : m_pNodeTail) = pNewNode;
    pOldNode->pNext = pNewNode;
    return ToPosition(pNewNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const {
    CNode* pNode = startAfter == NULL ? m_pNodeHead : FromPosition(startAfter)->pNext;
    for (; pNode != NULL; pNode = pNode->pNext) {
        if (CompareElements<TYPE>(&pNode->data, &searchValue)) {
            return ToPosition(pNode);
        }
    }
    return NULL;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) {
        return NULL;
    }
    CNode* pNode = m_pNodeHead;
    while (nIndex-- > 0) {
        pNode = pNode->pNext;
    }
    return ToPosition(pNode);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::MoveToHead(POSITION pos) {
    CNode* pNode = FromPosition(pos);
    if (pNode == m_pNodeHead) {
        return;
    }
    Unlink(pNode);
    pNode->pPrev = NULL;
    pNode->pNext = m_pNodeHead;
    (m_pNodeHead ? m_pNodeHead->pPrev : m_pNodeTail) = pNode;
    m_pNodeHead = pNode;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::MoveToTail(POSITION pos) {
    CNode* pNode = FromPosition(pos);
    if (pNode == m_pNodeTail) {
        return;
    }
    Unlink(pNode);
    pNode->pNext = NULL;
    pNode->pPrev = m_pNodeTail;
    (m_pNodeTail ? m_pNodeTail->pNext : m_pNodeHead) = pNode;
    m_pNodeTail = pNode;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::SwapElements(POSITION pos1, POSITION pos2) {
    using std::swap;
    swap(FromPosition(pos1)->data, FromPosition(pos2)->data);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CNode* pNode = m_pNodeHead; pNode != NULL; pNode = pNode->pNext) {
            SerializeElements<TYPE>(ar, &pNode->data, 1);
        }
    } else {
        DWORD_PTR nNewCount = ar.ReadCount();
        ar.EnsureReadable(nNewCount);
        while (nNewCount-- > 0) {
            TYPE newData = TYPE();
            SerializeElements<TYPE>(ar, &newData, 1);
            AddTail(newData);
        }
    }
}

// ---------------------------------------------------------------------------
// CMap: a hash table from KEY (passed as ARG_KEY) to VALUE (passed as
// ARG_VALUE).  The table has GetHashTableSize() buckets, 17 unless
// InitHashTable chose another size; it doubles (to a prime) when it holds
// more associations than buckets.

namespace platform::mfc {
// The smallest prime at or above n (n small enough for trial division).
inline UINT NextPrimeAtLeast(UINT n) {
    if (n <= 2) {
        return 2;
    }
    for (UINT c = n | 1;; c += 2) {
        bool bPrime = true;
        for (UINT d = 3; d <= c / d; d += 2) {
            if (c % d == 0) {
                bPrime = false;
                break;
            }
        }
        if (bPrime) {
            return c;
        }
        if (c >= 0xFFFFFFF0u) {
            return c;
        }
    }
}
}  // namespace platform::mfc

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class PLATFORM_API CMap : public CObject {
public:
    // What PLookup and PGetFirstAssoc/PGetNextAssoc return.
    class CPair {
    public:
        const KEY key;
        VALUE value;

    protected:
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

protected:
    class CAssoc : public CPair {
        friend class CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>;
        CAssoc* pNext;
        UINT nHashValue;

    public:
        CAssoc(ARG_KEY key, UINT nHash) : CPair(key), pNext(NULL), nHashValue(nHash) {}
    };

public:
    explicit CMap(INT_PTR nBlockSize = 10)
        : m_pHashTable(NULL), m_nHashTableSize(17), m_nCount(0), m_pFreeList(NULL), m_pBlocks(NULL),
          m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        UINT nBucket, nHash;
        CAssoc* pAssoc = GetAssocAt(key, nBucket, nHash);
        if (pAssoc == NULL) {
            return FALSE;
        }
        rValue = pAssoc->value;
        return TRUE;
    }
    const CPair* PLookup(ARG_KEY key) const {
        UINT nBucket, nHash;
        return GetAssocAt(key, nBucket, nHash);
    }
    CPair* PLookup(ARG_KEY key) {
        UINT nBucket, nHash;
        return GetAssocAt(key, nBucket, nHash);
    }
    // The value for key, added (value-initialised) when the key is new.
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    // NULL for an empty map; otherwise a position that GetNextAssoc starts
    // from.  The order is the table's.
    POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
        CAssoc* pAssoc = AssocFromPosition(rNextPosition);
        rNextPosition = reinterpret_cast<POSITION>(NextAssoc(pAssoc));
        rKey = pAssoc->key;
        rValue = pAssoc->value;
    }
    const CPair* PGetFirstAssoc() const { return NextAssoc(NULL); }
    CPair* PGetFirstAssoc() { return NextAssoc(NULL); }
    const CPair* PGetNextAssoc(const CPair* pAssocRet) const {
        return NextAssoc(static_cast<CAssoc*>(const_cast<CPair*>(pAssocRet)));
    }
    CPair* PGetNextAssoc(const CPair* pAssocRet) {
        return NextAssoc(static_cast<CAssoc*>(const_cast<CPair*>(pAssocRet)));
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets (best a prime); the associations already in
    // the map are redistributed.  bAllocNow FALSE defers allocating the
    // table until the first association.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

    // WriteCount(count), then each key and value through SerializeElements.
    void Serialize(CArchive& ar) override;

protected:
    // The association for key, with its hash and bucket.
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const {
        nHashValue = HashKey<ARG_KEY>(key);
        nHashBucket = nHashValue % m_nHashTableSize;
        if (m_pHashTable == NULL) {
            return NULL;
        }
        for (CAssoc* pAssoc = m_pHashTable[nHashBucket]; pAssoc != NULL; pAssoc = pAssoc->pNext) {
            if (pAssoc->nHashValue == nHashValue && CompareElements<KEY>(&pAssoc->key, &key)) {
                return pAssoc;
            }
        }
        return NULL;
    }
    CAssoc* AssocFromPosition(POSITION pos) const {
        if (pos == NULL || m_nCount == 0) {
            AfxThrowInvalidArgException();
        }
        if (pos == BEFORE_START_POSITION) {
            return NextAssoc(NULL);
        }
        return reinterpret_cast<CAssoc*>(pos);
    }
    // The association after pAssoc in table order (the first one for NULL).
    CAssoc* NextAssoc(CAssoc* pAssoc) const {
        if (m_pHashTable == NULL) {
            return NULL;
        }
        if (pAssoc != NULL && pAssoc->pNext != NULL) {
            return pAssoc->pNext;
        }
        UINT nBucket = pAssoc == NULL ? 0 : pAssoc->nHashValue % m_nHashTableSize + 1;
        for (; nBucket < m_nHashTableSize; ++nBucket) {
            if (m_pHashTable[nBucket] != NULL) {
                return m_pHashTable[nBucket];
            }
        }
        return NULL;
    }
    void AllocTable(UINT nSize) {
        CAssoc** pNewTable = new (std::nothrow) CAssoc*[nSize]();
        if (pNewTable == NULL) {
            AfxThrowMemoryException();
        }
        // Move the associations over, keeping the order within each bucket.
        if (m_pHashTable != NULL) {
            std::vector<CAssoc*> tails(nSize, NULL);
            for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket) {
                for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != NULL;) {
                    CAssoc* pNext = pAssoc->pNext;
                    UINT nNewBucket = pAssoc->nHashValue % nSize;
                    pAssoc->pNext = NULL;
                    (tails[nNewBucket] ? tails[nNewBucket]->pNext : pNewTable[nNewBucket]) = pAssoc;
                    tails[nNewBucket] = pAssoc;
                    pAssoc = pNext;
                }
            }
            delete[] m_pHashTable;
        }
        m_pHashTable = pNewTable;
        m_nHashTableSize = nSize;
    }
    void FreeAssoc(CAssoc* pAssoc) {
        pAssoc->~CAssoc();
        platform::mfc::ReleaseSlot(m_pFreeList, pAssoc);
        if (--m_nCount == 0) {
            RemoveAll();
        }
    }

    CAssoc** m_pHashTable;
    UINT m_nHashTableSize;
    INT_PTR m_nCount;
    platform::mfc::FreeSlot* m_pFreeList;
    CPlex* m_pBlocks;
    INT_PTR m_nBlockSize;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
    UINT nBucket, nHash;
    CAssoc* pAssoc = GetAssocAt(key, nBucket, nHash);
    if (pAssoc != NULL) {
        return pAssoc->value;
    }
    if (m_pHashTable == NULL) {
        AllocTable(m_nHashTableSize);
    } else if (static_cast<ULONGLONG>(m_nCount) >= m_nHashTableSize && m_nHashTableSize < 0x40000000u) {
        AllocTable(platform::mfc::NextPrimeAtLeast(m_nHashTableSize * 2 + 1));
    }
    nBucket = nHash % m_nHashTableSize;
    void* pStorage = platform::mfc::AllocSlot<CAssoc>(m_pFreeList, m_pBlocks, m_nBlockSize);
    try {
        pAssoc = ::new (pStorage) CAssoc(key, nHash);
    } catch (...) {
        platform::mfc::ReleaseSlot(m_pFreeList, pStorage);
        throw;
    }
    ++m_nCount;
    pAssoc->pNext = m_pHashTable[nBucket];
    m_pHashTable[nBucket] = pAssoc;
    return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
    if (m_pHashTable == NULL) {
        return FALSE;
    }
    UINT nHash = HashKey<ARG_KEY>(key);
    CAssoc** ppAssocPrev = &m_pHashTable[nHash % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc != NULL; pAssoc = pAssoc->pNext) {
        if (pAssoc->nHashValue == nHash && CompareElements<KEY>(&pAssoc->key, &key)) {
            *ppAssocPrev = pAssoc->pNext;
            FreeAssoc(pAssoc);
            return TRUE;
        }
        ppAssocPrev = &pAssoc->pNext;
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
    if (m_pHashTable != NULL) {
        for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket) {
            for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != NULL;) {
                CAssoc* pNext = pAssoc->pNext;
                pAssoc->~CAssoc();
                pAssoc = pNext;
            }
        }
        delete[] m_pHashTable;
        m_pHashTable = NULL;
    }
    m_nCount = 0;
    m_pFreeList = NULL;
    if (m_pBlocks != NULL) {
        m_pBlocks->FreeDataChain();
        m_pBlocks = NULL;
    }
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL bAllocNow) {
    if (hashSize == 0) {
        AfxThrowInvalidArgException();
    }
    if (m_pHashTable != NULL || bAllocNow) {
        AllocTable(hashSize);
    } else {
        m_nHashTableSize = hashSize;
    }
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CAssoc* pAssoc = NextAssoc(NULL); pAssoc != NULL; pAssoc = NextAssoc(pAssoc)) {
            SerializeElements<KEY>(ar, const_cast<KEY*>(&pAssoc->key), 1);
            SerializeElements<VALUE>(ar, &pAssoc->value, 1);
        }
    } else {
        DWORD_PTR nNewCount = ar.ReadCount();
        ar.EnsureReadable(nNewCount);
        while (nNewCount-- > 0) {
            KEY newKey = KEY();
            VALUE newValue = VALUE();
            SerializeElements<KEY>(ar, &newKey, 1);
            SerializeElements<VALUE>(ar, &newValue, 1);
            SetAt(newKey, newValue);
        }
    }
}

// ---------------------------------------------------------------------------
// Typed pointer collections over CObArray/CPtrArray, CObList/CPtrList and
// the pointer maps of afxcoll.h: the same collection, with TYPE in and out.

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
    TYPE& ElementAt(INT_PTR nIndex) { return (TYPE&)BASE_CLASS::ElementAt(nIndex); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    TYPE operator[](INT_PTR nIndex) const { return (TYPE)BASE_CLASS::operator[](nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return (TYPE&)BASE_CLASS::operator[](nIndex); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
    TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
    TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
    TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
    TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
    TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
    TYPE& GetNext(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetNext(rPosition); }
    TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetPrev(rPosition); }
    TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
    TYPE& GetAt(POSITION position) { return (TYPE&)BASE_CLASS::GetAt(position); }
    TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const {
        typename BASE_CLASS::BASE_VALUE value;
        if (!BASE_CLASS::Lookup(key, value)) {
            return FALSE;
        }
        rValue = (VALUE)value;
        return TRUE;
    }
    VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) { return (VALUE&)BASE_CLASS::operator[](key); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
        typename BASE_CLASS::BASE_KEY key;
        typename BASE_CLASS::BASE_VALUE value;
        BASE_CLASS::GetNextAssoc(rPosition, key, value);
        rKey = (KEY)key;
        rValue = (VALUE)value;
    }
};

#include <afxcoll.h>
