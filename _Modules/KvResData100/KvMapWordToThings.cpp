// The word-keyed property bag and its string map.
#include "KvMapWordToThings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL(CKvMapWordToStr, CMapWordToPtr, 1)
IMPLEMENT_SERIAL(CKvMapWordToThings, CObject, 1)

namespace {

constexpr WORD kBagVersion = 1;
constexpr WORD kStringMapVersion = 2;

// The section counts are WORDs; a map holding all 65,536 keys cannot be
// counted and is refused rather than written with a wrong count.
WORD SectionCount(INT_PTR count) {
    if (count > 0xFFFF) AfxThrowArchiveException(CArchiveException::genericException);
    return static_cast<WORD>(count);
}

// The keys of a map in ascending order: entries are written in this order
// so that equal bags always save as equal bytes.
std::vector<WORD> SortedKeys(const CMapWordToPtr& map) {
    std::vector<WORD> keys;
    keys.reserve(static_cast<size_t>(map.GetCount()));
    POSITION pos = map.GetStartPosition();
    while (pos) {
        WORD key = 0;
        void* slot = nullptr;
        map.GetNextAssoc(pos, key, slot);
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

void* SlotOf(DWORD value) { return reinterpret_cast<void*>(static_cast<UINT_PTR>(value)); }
DWORD ValueOfSlot(void* slot) { return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(slot)); }

// The stored text of a float converted back as the C library does in the C
// locale, whatever locale the program runs in.
double TextToDouble(const char* text) {
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return cLocale ? strtod_l(text, nullptr, cLocale) : strtod(text, nullptr);
}

}  // namespace

// ---- CKvMapWordToStr --------------------------------------------------------

CKvMapWordToStr::CKvMapWordToStr() : CMapWordToPtr(10) {}

CKvMapWordToStr::~CKvMapWordToStr() { RemoveAll(); }

void CKvMapWordToStr::SetAt(WORD key, const char* text) {
    RemoveKey(key);
    CMapWordToPtr::SetAt(key, new CString(text ? text : ""));
}

int CKvMapWordToStr::Lookup(WORD key, CString& out) const {
    void* slot = nullptr;
    if (!CMapWordToPtr::Lookup(key, slot)) return 0;
    out = *static_cast<CString*>(slot);
    return 1;
}

void CKvMapWordToStr::RemoveKey(WORD key) {
    void* slot = nullptr;
    if (CMapWordToPtr::Lookup(key, slot)) {
        delete static_cast<CString*>(slot);
        CMapWordToPtr::RemoveKey(key);
    }
}

void CKvMapWordToStr::RemoveAll() {
    POSITION pos = GetStartPosition();
    while (pos) {
        WORD key = 0;
        void* slot = nullptr;
        GetNextAssoc(pos, key, slot);
        delete static_cast<CString*>(slot);
    }
    CMapWordToPtr::RemoveAll();
}

void CKvMapWordToStr::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kStringMapVersion << SectionCount(GetCount());
        for (WORD key : SortedKeys(*this)) {
            void* slot = nullptr;
            CMapWordToPtr::Lookup(key, slot);
            ar << key << *static_cast<CString*>(slot);
        }
        return;
    }
    RemoveAll();
    WORD version = 0;
    ar >> version;
    if (version > kStringMapVersion) AfxThrowArchiveException(CArchiveException::genericException);
    WORD count = 0;
    ar >> count;
    ar.EnsureReadable(count, 3);  // a key and at least a length byte each
    for (WORD i = 0; i < count; ++i) {
        WORD key = 0;
        CString text;
        ar >> key >> text;
        SetAt(key, text);
    }
}

// ---- CKvMapWordToThings -----------------------------------------------------

CKvMapWordToThings::CKvMapWordToThings() : m_integers(10), m_blobs(10) {}

CKvMapWordToThings::~CKvMapWordToThings() { RemoveAllBlobs(); }

void CKvMapWordToThings::SetAt(WORD key, const CString& text) { m_strings.SetAt(key, text); }

int CKvMapWordToThings::Lookup(WORD key, CString& out) const { return m_strings.Lookup(key, out); }

void CKvMapWordToThings::SetAt(WORD key, float value) {
    CString text;
    text.Format("%f", static_cast<double>(value));
    m_strings.SetAt(key, text);
}

int CKvMapWordToThings::Lookup(WORD key, float& out) const {
    CString text;
    if (!m_strings.Lookup(key, text)) return 0;
    out = static_cast<float>(TextToDouble(text));
    return 1;
}

void CKvMapWordToThings::SetInteger(WORD key, DWORD value) { m_integers.SetAt(key, SlotOf(value)); }

int CKvMapWordToThings::LookupInteger(WORD key, DWORD& out) const {
    void* slot = nullptr;
    if (!m_integers.Lookup(key, slot)) return 0;
    out = ValueOfSlot(slot);
    return 1;
}

void CKvMapWordToThings::SetAt(WORD key, int value) { SetInteger(key, static_cast<DWORD>(value)); }
// long is 32 bits in the stored form; a wider host long keeps its low half.
void CKvMapWordToThings::SetAt(WORD key, long value) { SetInteger(key, static_cast<DWORD>(value)); }
void CKvMapWordToThings::SetAt(WORD key, unsigned char value) { SetInteger(key, value); }
void CKvMapWordToThings::SetAt(WORD key, char value) {
    SetInteger(key, static_cast<DWORD>(static_cast<int>(static_cast<signed char>(value))));
}

int CKvMapWordToThings::Lookup(WORD key, int& out) const {
    DWORD value = 0;
    if (!LookupInteger(key, value)) return 0;
    out = static_cast<int>(value);
    return 1;
}

int CKvMapWordToThings::Lookup(WORD key, long& out) const {
    DWORD value = 0;
    if (!LookupInteger(key, value)) return 0;
    out = static_cast<int>(value);
    return 1;
}

int CKvMapWordToThings::Lookup(WORD key, unsigned char& out) const {
    DWORD value = 0;
    if (!LookupInteger(key, value)) return 0;
    out = static_cast<unsigned char>(value & 0xFF);
    return 1;
}

int CKvMapWordToThings::Lookup(WORD key, char& out) const {
    DWORD value = 0;
    if (!LookupInteger(key, value)) return 0;
    out = static_cast<char>(value & 0xFF);
    return 1;
}

void CKvMapWordToThings::SetAt(WORD key, void* data, unsigned int length) {
    RemoveBlob(key);
    BYTE* block = new BYTE[sizeof(DWORD) + length];
    const DWORD stored = length;
    std::memcpy(block, &stored, sizeof stored);
    if (length) std::memcpy(block + sizeof stored, data, length);
    m_blobs.SetAt(key, block);
}

int CKvMapWordToThings::Lookup(WORD key, void* dest, unsigned int length) const {
    void* slot = nullptr;
    if (!dest || !m_blobs.Lookup(key, slot)) return 0;
    const BYTE* block = static_cast<const BYTE*>(slot);
    DWORD stored = 0;
    std::memcpy(&stored, block, sizeof stored);
    const unsigned int n = length < stored ? length : stored;
    if (n) std::memcpy(dest, block + sizeof stored, n);
    return 1;
}

void CKvMapWordToThings::RemoveBlob(WORD key) {
    void* slot = nullptr;
    if (m_blobs.Lookup(key, slot)) {
        delete[] static_cast<BYTE*>(slot);
        m_blobs.RemoveKey(key);
    }
}

void CKvMapWordToThings::RemoveAllBlobs() {
    POSITION pos = m_blobs.GetStartPosition();
    while (pos) {
        WORD key = 0;
        void* slot = nullptr;
        m_blobs.GetNextAssoc(pos, key, slot);
        delete[] static_cast<BYTE*>(slot);
    }
    m_blobs.RemoveAll();
}

void CKvMapWordToThings::RemoveKey(WORD key) {
    m_strings.RemoveKey(key);
    m_integers.RemoveKey(key);
    RemoveBlob(key);
}

void CKvMapWordToThings::RemoveAll() {
    m_strings.RemoveAll();
    m_integers.RemoveAll();
    RemoveAllBlobs();
}

void CKvMapWordToThings::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kBagVersion;
        m_strings.Serialize(ar);
        ar << SectionCount(m_integers.GetCount());
        for (WORD key : SortedKeys(m_integers)) {
            void* slot = nullptr;
            m_integers.Lookup(key, slot);
            ar << key << ValueOfSlot(slot);
        }
        ar << SectionCount(m_blobs.GetCount());
        for (WORD key : SortedKeys(m_blobs)) {
            void* slot = nullptr;
            m_blobs.Lookup(key, slot);
            const BYTE* block = static_cast<const BYTE*>(slot);
            DWORD length = 0;
            std::memcpy(&length, block, sizeof length);
            ar << key << length;
            if (length) ar.Write(block + sizeof length, length);
        }
        return;
    }

    WORD version = 0;
    ar >> version;
    if (version != kBagVersion) AfxThrowArchiveException(CArchiveException::genericException);
    m_strings.Serialize(ar);

    WORD count = 0;
    ar >> count;
    ar.EnsureReadable(count, 6);
    for (WORD i = 0; i < count; ++i) {
        WORD key = 0;
        DWORD value = 0;
        ar >> key >> value;
        SetInteger(key, value);
    }

    ar >> count;
    ar.EnsureReadable(count, 6);
    for (WORD i = 0; i < count; ++i) {
        WORD key = 0;
        DWORD length = 0;
        ar >> key >> length;
        // A damaged length is refused before anything is allocated for it.
        ar.EnsureReadable(length);
        std::unique_ptr<BYTE[]> block(new BYTE[sizeof(DWORD) + length]);
        std::memcpy(block.get(), &length, sizeof length);
        if (length && ar.Read(block.get() + sizeof length, length) != length)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        RemoveBlob(key);
        m_blobs.SetAt(key, block.release());
    }
}
