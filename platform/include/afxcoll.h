// The class library's non-template collections: arrays, lists and maps of
// bytes, words, numbers, strings, pointers and CObject pointers.
//
// They are built on the templates of afxtempl.h and keep the class
// library's interfaces and archive forms: the serialisable ones write
// WriteCount and then their elements (objects through WriteObject, strings
// with their length prefixes, numbers little-endian; maps key and value in
// turn).  The pointer collections are not serialisable.
#pragma once
#include <afxtempl.h>

// ---------------------------------------------------------------------------
// Arrays.

class PLATFORM_API CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    typedef BYTE BASE_TYPE;
    typedef BYTE BASE_ARG_TYPE;
    CByteArray();
    ~CByteArray() override;
    void Serialize(CArchive& ar) override;
};

class PLATFORM_API CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    typedef WORD BASE_TYPE;
    typedef WORD BASE_ARG_TYPE;
    CWordArray();
    ~CWordArray() override;
    void Serialize(CArchive& ar) override;
};

class PLATFORM_API CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    typedef DWORD BASE_TYPE;
    typedef DWORD BASE_ARG_TYPE;
    CDWordArray();
    ~CDWordArray() override;
    void Serialize(CArchive& ar) override;
};

class PLATFORM_API CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
public:
    typedef UINT BASE_TYPE;
    typedef UINT BASE_ARG_TYPE;
    CUIntArray();
    ~CUIntArray() override;
    // Not serialisable: writes and reads nothing, as CObject does.
    void Serialize(CArchive& ar) override;
};

class PLATFORM_API CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    typedef void* BASE_TYPE;
    typedef void* BASE_ARG_TYPE;
    CPtrArray();
    ~CPtrArray() override;
    void Serialize(CArchive& ar) override;
};

// The array does not own its objects.
class PLATFORM_API CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    typedef CObject* BASE_TYPE;
    typedef CObject* BASE_ARG_TYPE;
    CObArray();
    ~CObArray() override;
    void Serialize(CArchive& ar) override;
};

class PLATFORM_API CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    typedef CString BASE_TYPE;
    typedef LPCSTR BASE_ARG_TYPE;
    CStringArray();
    ~CStringArray() override;
    void Serialize(CArchive& ar) override;
};

// ---------------------------------------------------------------------------
// Lists.

class PLATFORM_API CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    typedef void* BASE_TYPE;
    typedef void* BASE_ARG_TYPE;
    explicit CPtrList(INT_PTR nBlockSize = 10);
    ~CPtrList() override;
    void Serialize(CArchive& ar) override;
};

// The list does not own its objects.
class PLATFORM_API CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    typedef CObject* BASE_TYPE;
    typedef CObject* BASE_ARG_TYPE;
    explicit CObList(INT_PTR nBlockSize = 10);
    ~CObList() override;
    void Serialize(CArchive& ar) override;
};

class PLATFORM_API CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    typedef CString BASE_TYPE;
    typedef LPCSTR BASE_ARG_TYPE;
    explicit CStringList(INT_PTR nBlockSize = 10);
    ~CStringList() override;
    void Serialize(CArchive& ar) override;
};

// ---------------------------------------------------------------------------
// Maps.

class PLATFORM_API CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    typedef WORD BASE_KEY;
    typedef WORD BASE_ARG_KEY;
    typedef void* BASE_VALUE;
    typedef void* BASE_ARG_VALUE;
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10);
    ~CMapWordToPtr() override;
    void Serialize(CArchive& ar) override;
};

class PLATFORM_API CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    typedef void* BASE_KEY;
    typedef void* BASE_ARG_KEY;
    typedef WORD BASE_VALUE;
    typedef WORD BASE_ARG_VALUE;
    explicit CMapPtrToWord(INT_PTR nBlockSize = 10);
    ~CMapPtrToWord() override;
    void Serialize(CArchive& ar) override;
};

class PLATFORM_API CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    typedef void* BASE_KEY;
    typedef void* BASE_ARG_KEY;
    typedef void* BASE_VALUE;
    typedef void* BASE_ARG_VALUE;
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10);
    ~CMapPtrToPtr() override;
    void Serialize(CArchive& ar) override;
};

// The map does not own its objects.
class PLATFORM_API CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
    DECLARE_SERIAL(CMapWordToOb)
public:
    typedef WORD BASE_KEY;
    typedef WORD BASE_ARG_KEY;
    typedef CObject* BASE_VALUE;
    typedef CObject* BASE_ARG_VALUE;
    explicit CMapWordToOb(INT_PTR nBlockSize = 10);
    ~CMapWordToOb() override;
    void Serialize(CArchive& ar) override;
};

class PLATFORM_API CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    typedef CString BASE_KEY;
    typedef LPCSTR BASE_ARG_KEY;
    typedef void* BASE_VALUE;
    typedef void* BASE_ARG_VALUE;
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10);
    ~CMapStringToPtr() override;
    void Serialize(CArchive& ar) override;
};

// The map does not own its objects.
class PLATFORM_API CMapStringToOb : public CMap<CString, LPCSTR, CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)
public:
    typedef CString BASE_KEY;
    typedef LPCSTR BASE_ARG_KEY;
    typedef CObject* BASE_VALUE;
    typedef CObject* BASE_ARG_VALUE;
    explicit CMapStringToOb(INT_PTR nBlockSize = 10);
    ~CMapStringToOb() override;
    void Serialize(CArchive& ar) override;
};

class PLATFORM_API CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR> {
    DECLARE_SERIAL(CMapStringToString)
public:
    typedef CString BASE_KEY;
    typedef LPCSTR BASE_ARG_KEY;
    typedef CString BASE_VALUE;
    typedef LPCSTR BASE_ARG_VALUE;
    explicit CMapStringToString(INT_PTR nBlockSize = 10);
    ~CMapStringToString() override;
    void Serialize(CArchive& ar) override;
    // The map's own copy of key, in rKey; FALSE when the key is absent.
    BOOL LookupKey(LPCSTR key, LPCSTR& rKey) const;
};
