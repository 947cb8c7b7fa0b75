// In-memory dialog templates.
#include "KvDlgTempl.h"

#include <algorithm>
#include <cstring>

namespace {

using Field = std::vector<WCHAR>;

constexpr WCHAR kOrdinalMark = 0xFFFF;
constexpr WORD kFirstAtom = 0x0080;  // button
constexpr WORD kLastAtom = 0x0085;   // combo box
// No variable field of a template comes near this; a stored length beyond
// it is damage.
constexpr DWORD kMaxFieldBytes = 0x20000;

int AlignDWord(int x) { return (x + 3) & ~3; }

Field None() { return Field{0}; }
Field Ordinal(WORD n) { return Field{kOrdinalMark, n}; }

// Running out of memory while making a field is the class library's
// memory exception.
template <typename F>
Field Make(F make) {
    try {
        return make();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

Field FromWide(const WCHAR* s) {
    if (s == nullptr) return None();
    const WCHAR* end = s;
    while (*end != 0) ++end;
    return Make([&] { return Field(s, end + 1); });
}

// Text of the ANSI code page as a template string with its terminator.
Field FromAnsi(const char* s) {
    if (s == nullptr) return None();
    const int n = ::MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    if (n <= 0) return None();
    Field field = Make([&] { return Field(static_cast<size_t>(n)); });
    ::MultiByteToWideChar(CP_ACP, 0, s, -1, field.data(), n);
    field.back() = 0;
    return field;
}

int Bytes(const Field& f) { return static_cast<int>(f.size() * sizeof(WCHAR)); }

// What a variable field may hold: the menu, the class and an item's class
// and text are a name or an ordinal; the caption and the face are text
// only, so a 0xFFFF word at their start is a character like any other.
enum class FieldKind { kNameOrOrdinal, kText };

// A variable field as the template form allows it: one 0 word, 0xFFFF and
// a number where an ordinal may stand, or a string ending in its
// terminator.
bool WellFormed(const Field& f, FieldKind kind) {
    if (f.empty()) return false;
    if (kind == FieldKind::kNameOrOrdinal && f[0] == kOrdinalMark) return f.size() == 2;
    return f.back() == 0 && std::find(f.begin(), f.end(), WCHAR(0)) == f.end() - 1;
}

template <typename T>
BYTE* Put(BYTE* p, T value) {
    std::memcpy(p, &value, sizeof value);
    return p + sizeof value;
}

BYTE* PutField(BYTE* p, const Field& f) {
    std::memcpy(p, f.data(), f.size() * sizeof(WCHAR));
    return p + f.size() * sizeof(WCHAR);
}

// Reads little-endian values and variable fields from a block of known
// size; any read past the end leaves the reader failed.
class Reader {
public:
    Reader(const BYTE* p, SIZE_T size) : p_(p), size_(size) {}
    bool Ok() const { return ok_; }
    SIZE_T Pos() const { return pos_; }

    template <typename T>
    T Get() {
        T value{};
        if (!Have(sizeof value)) return value;
        std::memcpy(&value, p_ + pos_, sizeof value);
        pos_ += sizeof value;
        return value;
    }
    // A sz_Or_Ord field.
    Field NameOrOrdinal() {
        const WCHAR first = Get<WCHAR>();
        if (!ok_) return None();
        if (first == kOrdinalMark) return Ordinal(Get<WORD>());
        Field f{first};
        while (ok_ && f.back() != 0) f.push_back(Get<WCHAR>());
        return ok_ ? f : None();
    }
    Field String() {
        Field f{Get<WCHAR>()};
        while (ok_ && f.back() != 0) f.push_back(Get<WCHAR>());
        return ok_ ? f : None();
    }
    void Skip(SIZE_T n) {
        if (Have(n)) pos_ += n;
    }
    void Align() { Skip(((pos_ + 3) & ~SIZE_T{3}) - pos_); }
    const BYTE* Here() const { return p_ + pos_; }

private:
    bool Have(SIZE_T n) {
        if (!ok_ || n > size_ - pos_) ok_ = false;
        return ok_;
    }
    const BYTE* p_;
    SIZE_T size_;
    SIZE_T pos_ = 0;
    bool ok_ = true;
};

// The setters of the variable fields answer TRUE; running out of memory
// is the class library's memory exception.
BOOL Assign(Field& to, Field value) {
    to = std::move(value);
    return TRUE;
}

// A name where an ordinal may stand: one that begins with 0xFFFF would
// read back as an ordinal, so it is refused and the field kept.
BOOL AssignName(Field& to, Field value) {
    if (value[0] == kOrdinalMark) return FALSE;
    return Assign(to, std::move(value));
}

bool IsPredefinedAtom(WORD atom) { return atom >= kFirstAtom && atom <= kLastAtom; }

// Adding a control reports running out of memory as FALSE.
template <typename F>
BOOL Guarded(F add) {
    try {
        return add();
    } catch (const std::bad_alloc&) {
        return FALSE;
    } catch (CMemoryException* e) {
        e->Delete();
        return FALSE;
    }
}

void ThrowDamaged() { AfxThrowArchiveException(CArchiveException::badIndex); }

void StoreField(CArchive& ar, const Field& f) {
    ar << static_cast<DWORD>(Bytes(f));
    ar.Write(f.data(), static_cast<UINT>(Bytes(f)));
}

Field LoadField(CArchive& ar, FieldKind kind) {
    DWORD bytes = 0;
    ar >> bytes;
    if (bytes < sizeof(WCHAR) || bytes % sizeof(WCHAR) != 0 || bytes > kMaxFieldBytes) ThrowDamaged();
    Field f(bytes / sizeof(WCHAR));
    if (ar.Read(f.data(), bytes) != bytes) AfxThrowArchiveException(CArchiveException::endOfFile);
    if (!WellFormed(f, kind)) ThrowDamaged();
    return f;
}

// The room a local or global memory block offers at p; SIZE_T's maximum
// when p is not the start of such a block.
SIZE_T RoomAt(const void* p) {
    if (HLOCAL local = ::LocalHandle(p)) return ::LocalSize(local);
    if (HGLOBAL global = ::GlobalHandle(p)) return ::GlobalSize(global);
    return ~SIZE_T{0};
}

}  // namespace

// ---- items ----

int CKvDlgTempl::CDlgItemTempl::GetLength() const {
    return AlignDWord(18 + Bytes(m_class) + Bytes(m_text) + 2 + static_cast<int>(m_creationData.size()));
}

int CKvDlgTempl::CDlgItemTempl::Write(BYTE* p) const {
    BYTE* start = p;
    p = Put(p, m_dwStyle);
    p = Put(p, m_dwExStyle);
    p = Put(p, m_x);
    p = Put(p, m_y);
    p = Put(p, m_cx);
    p = Put(p, m_cy);
    p = Put(p, m_id);
    p = PutField(p, m_class);
    p = PutField(p, m_text);
    // In the standard form the size word of creation data counts itself.
    const WORD size = m_creationData.empty() ? 0 : static_cast<WORD>(m_creationData.size() + 2);
    p = Put(p, size);
    if (!m_creationData.empty()) std::memcpy(p, m_creationData.data(), m_creationData.size());
    p += m_creationData.size();
    const int length = GetLength();
    std::memset(p, 0, static_cast<size_t>(length - (p - start)));
    return length;
}

void CKvDlgTempl::CDlgItemTempl::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_dwStyle << m_dwExStyle << m_x << m_y << m_cx << m_cy << m_id;
        StoreField(ar, m_class);
        StoreField(ar, m_text);
        ar << static_cast<DWORD>(m_creationData.size());
        if (!m_creationData.empty()) ar.Write(m_creationData.data(), static_cast<UINT>(m_creationData.size()));
        return;
    }
    ar >> m_dwStyle >> m_dwExStyle >> m_x >> m_y >> m_cx >> m_cy >> m_id;
    m_class = LoadField(ar, FieldKind::kNameOrOrdinal);
    if (m_class[0] == 0) ThrowDamaged();  // every control names its class
    m_text = LoadField(ar, FieldKind::kNameOrOrdinal);
    DWORD size = 0;
    ar >> size;
    if (size > 0xFFFF - 2) ThrowDamaged();
    m_creationData.assign(size, 0);
    if (size != 0 && ar.Read(m_creationData.data(), size) != size)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

// ---- the template ----

CKvDlgTempl::CKvDlgTempl()
    : m_hTemplate(nullptr), m_pTemplate(nullptr), m_dwStyle(0), m_dwExStyle(0), m_cdit(0), m_x(0), m_y(0),
      m_cx(0), m_cy(0), m_wPointSize(0), m_menu(None()), m_class(None()), m_caption(None()) {}

CKvDlgTempl::~CKvDlgTempl() { ResetAll(TRUE); }

void CKvDlgTempl::ResetAll(BOOL) {
    UnlockTemplate();
    m_menu = None();
    m_class = None();
    m_caption = None();
    m_face.clear();
    m_wPointSize = 0;
    m_items.clear();
    m_cdit = 0;
}

void CKvDlgTempl::Clear() {
    ResetAll();
    SetDlgTemplate(0, 0, 0, 0, 0, 0);
}

BOOL CKvDlgTempl::SetDlgTemplate(DWORD dwStyle, DWORD dwExStyle, short x, short y, short cx, short cy) {
    m_dwStyle = dwStyle;
    m_dwExStyle = dwExStyle;
    m_x = x;
    m_y = y;
    m_cx = cx;
    m_cy = cy;
    return TRUE;
}

BOOL CKvDlgTempl::SetMenuID(WORD nID) { return Assign(m_menu, nID == 0 ? None() : Ordinal(nID)); }
BOOL CKvDlgTempl::SetMenuNameA(const char* pszMenu) { return AssignName(m_menu, FromAnsi(pszMenu)); }
BOOL CKvDlgTempl::SetMenuNameW(const WCHAR* pszMenu) { return AssignName(m_menu, FromWide(pszMenu)); }
BOOL CKvDlgTempl::SetClassAtom(WORD nAtom) { return Assign(m_class, Ordinal(nAtom)); }
BOOL CKvDlgTempl::SetClassNameA(const char* pszClass) { return AssignName(m_class, FromAnsi(pszClass)); }
BOOL CKvDlgTempl::SetClassNameW(const WCHAR* pszClass) { return AssignName(m_class, FromWide(pszClass)); }
BOOL CKvDlgTempl::SetCaptionA(const char* pszCaption) { return Assign(m_caption, FromAnsi(pszCaption)); }
BOOL CKvDlgTempl::SetCaptionW(const WCHAR* pszCaption) { return Assign(m_caption, FromWide(pszCaption)); }

BOOL CKvDlgTempl::SetFontInfoA(WORD wPointSize, const char* pszFace) {
    return SetFont(wPointSize, pszFace != nullptr ? FromAnsi(pszFace) : Field());
}

BOOL CKvDlgTempl::SetFontInfoW(WORD wPointSize, const WCHAR* pszFace) {
    return SetFont(wPointSize, pszFace != nullptr ? FromWide(pszFace) : Field());
}

BOOL CKvDlgTempl::SetFont(WORD wPointSize, std::vector<WCHAR> face) {
    // No face removes the font.
    m_face = std::move(face);
    m_wPointSize = m_face.empty() ? 0 : wPointSize;
    if (m_face.empty()) {
        m_dwStyle &= ~static_cast<DWORD>(DS_SETFONT);
    } else {
        m_dwStyle |= DS_SETFONT;
    }
    return TRUE;
}

WORD CKvDlgTempl::GetFontInfo(const WCHAR** ppszFace) const {
    if (ppszFace != nullptr) *ppszFace = m_face.empty() ? nullptr : m_face.data();
    return m_wPointSize;
}

int CKvDlgTempl::GetHeaderLength() const {
    int length = 18 + Bytes(m_menu) + Bytes(m_class) + Bytes(m_caption);
    // A font style without a face writes an empty face.
    if (m_dwStyle & DS_SETFONT) length += 2 + (m_face.empty() ? 2 : Bytes(m_face));
    return AlignDWord(length);
}

int CKvDlgTempl::GetLength() const {
    int length = GetHeaderLength();
    for (const auto& item : m_items) length += item->GetLength();
    return length;
}

BOOL CKvDlgTempl::AddItem(std::vector<WCHAR> cls, std::vector<WCHAR> text, WORD x, WORD y, WORD cx, WORD cy,
                          WORD nID, DWORD dwStyle, WORD cbCreation, WORD* pCreation, DWORD dwExStyle) {
    if (m_cdit == 0xFFFF) return FALSE;
    // The size word of creation data counts itself, so it holds at most
    // 0xFFFD bytes of data.
    if (cbCreation > 0xFFFD || (cbCreation != 0 && pCreation == nullptr)) return FALSE;
    auto item = std::make_unique<CDlgItemTempl>();
    item->m_class = std::move(cls);
    item->m_text = std::move(text);
    item->m_dwStyle = dwStyle;
    item->m_dwExStyle = dwExStyle;
    item->m_x = static_cast<short>(x);
    item->m_y = static_cast<short>(y);
    item->m_cx = static_cast<short>(cx);
    item->m_cy = static_cast<short>(cy);
    item->m_id = nID;
    if (cbCreation != 0) {
        const auto* bytes = reinterpret_cast<const BYTE*>(pCreation);
        item->m_creationData.assign(bytes, bytes + cbCreation);
    }
    m_items.push_back(std::move(item));
    ++m_cdit;
    return TRUE;
}

BOOL CKvDlgTempl::AddControl(WORD x, WORD y, WORD cx, WORD cy, WORD nID, DWORD dwStyle, WORD nClassAtom,
                             const char* pszText, WORD cbCreation, WORD* pCreation, DWORD dwExStyle) {
    return IsPredefinedAtom(nClassAtom) && Guarded([&] {
               return AddItem(Ordinal(nClassAtom), FromAnsi(pszText), x, y, cx, cy, nID, dwStyle, cbCreation,
                              pCreation, dwExStyle);
           });
}

BOOL CKvDlgTempl::AddControl(WORD x, WORD y, WORD cx, WORD cy, WORD nID, DWORD dwStyle, WORD nClassAtom,
                             WORD nTextOrdinal, WORD cbCreation, WORD* pCreation, DWORD dwExStyle) {
    return IsPredefinedAtom(nClassAtom) && Guarded([&] {
               return AddItem(Ordinal(nClassAtom), Ordinal(nTextOrdinal), x, y, cx, cy, nID, dwStyle, cbCreation,
                              pCreation, dwExStyle);
           });
}

BOOL CKvDlgTempl::AddControl(WORD x, WORD y, WORD cx, WORD cy, WORD nID, DWORD dwStyle, const char* pszClass,
                             const char* pszText, WORD cbCreation, WORD* pCreation, DWORD dwExStyle) {
    return pszClass != nullptr && *pszClass != 0 && Guarded([&] {
               return AddItem(FromAnsi(pszClass), FromAnsi(pszText), x, y, cx, cy, nID, dwStyle, cbCreation,
                              pCreation, dwExStyle);
           });
}

BOOL CKvDlgTempl::AddControl(WORD x, WORD y, WORD cx, WORD cy, WORD nID, DWORD dwStyle, const char* pszClass,
                             WORD nTextOrdinal, WORD cbCreation, WORD* pCreation, DWORD dwExStyle) {
    return pszClass != nullptr && *pszClass != 0 && Guarded([&] {
               return AddItem(FromAnsi(pszClass), Ordinal(nTextOrdinal), x, y, cx, cy, nID, dwStyle, cbCreation,
                              pCreation, dwExStyle);
           });
}

int CKvDlgTempl::FindControlByID(UINT nID) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->m_id == nID) return static_cast<int>(i);
    }
    return -1;
}

CKvDlgTempl::CDlgItemTempl* CKvDlgTempl::FindControlByPosition(UINT nIndex) const {
    if (nIndex >= m_items.size()) AfxThrowInvalidArgException();
    return m_items[nIndex].get();
}

CKvDlgTempl::CDlgItemTempl* CKvDlgTempl::FindControl(UINT nIDOrIndex, BOOL bByIndex) const {
    const int index = IndexOf(nIDOrIndex, bByIndex);
    return index < 0 ? nullptr : m_items[static_cast<size_t>(index)].get();
}

int CKvDlgTempl::IndexOf(UINT nIDOrIndex, BOOL bByIndex) const {
    if (!bByIndex) return FindControlByID(nIDOrIndex);
    return nIDOrIndex < m_items.size() ? static_cast<int>(nIDOrIndex) : -1;
}

BOOL CKvDlgTempl::RemoveControl(UINT nIDOrIndex, BOOL bByIndex, BOOL bDelete, CDlgItemTempl** ppRemoved) {
    const int index = IndexOf(nIDOrIndex, bByIndex);
    if (index < 0) return FALSE;
    std::unique_ptr<CDlgItemTempl> item = std::move(m_items[static_cast<size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    --m_cdit;
    if (bDelete) {
        if (ppRemoved != nullptr) *ppRemoved = nullptr;
    } else if (ppRemoved != nullptr) {
        *ppRemoved = item.release();
    }
    // An item removed without delete and without anyone to take it is
    // deleted all the same: nothing else could free it.
    return TRUE;
}

BOOL CKvDlgTempl::MoveControl(UINT nIDOrIndex, BOOL bByIndex, UINT nNewIndex) {
    const int index = IndexOf(nIDOrIndex, bByIndex);
    if (index < 0) return FALSE;
    std::unique_ptr<CDlgItemTempl> item = std::move(m_items[static_cast<size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    const size_t at = std::min<size_t>(nNewIndex, m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return TRUE;
}

LPDLGTEMPLATE CKvDlgTempl::LockTemplate() {
    if (m_hTemplate != nullptr) return nullptr;
    HLOCAL block = ::LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, static_cast<SIZE_T>(GetLength()));
    if (block == nullptr) return nullptr;
    void* p = ::LocalLock(block);
    if (p == nullptr || !CreateTemplateInMemory(p)) {
        if (p != nullptr) ::LocalUnlock(block);
        ::LocalFree(block);
        return nullptr;
    }
    m_hTemplate = block;
    m_pTemplate = static_cast<LPDLGTEMPLATE>(p);
    return m_pTemplate;
}

void CKvDlgTempl::UnlockTemplate() {
    if (m_hTemplate == nullptr) return;
    ::LocalUnlock(m_hTemplate);
    ::LocalFree(m_hTemplate);
    m_hTemplate = nullptr;
    m_pTemplate = nullptr;
}

BOOL CKvDlgTempl::CreateTemplateInMemory(void* pBlock) const {
    if (pBlock == nullptr) return FALSE;
    const int length = GetLength();
    if (RoomAt(pBlock) < static_cast<SIZE_T>(length)) return FALSE;
    auto* start = static_cast<BYTE*>(pBlock);
    BYTE* p = start;
    p = Put(p, m_dwStyle);
    p = Put(p, m_dwExStyle);
    p = Put(p, static_cast<WORD>(m_items.size()));
    p = Put(p, m_x);
    p = Put(p, m_y);
    p = Put(p, m_cx);
    p = Put(p, m_cy);
    p = PutField(p, m_menu);
    p = PutField(p, m_class);
    p = PutField(p, m_caption);
    if (m_dwStyle & DS_SETFONT) {
        p = Put(p, m_wPointSize);
        p = PutField(p, m_face.empty() ? None() : m_face);
    }
    const int header = GetHeaderLength();
    std::memset(p, 0, static_cast<size_t>(header - (p - start)));
    p = start + header;
    for (const auto& item : m_items) p += item->Write(p);
    return TRUE;
}

BOOL CKvDlgTempl::CreateTemplateFromMemory(BYTE* pBlock) {
    if (pBlock == nullptr) return FALSE;
    return ReadTemplate(pBlock, RoomAt(pBlock));
}

BOOL CKvDlgTempl::ReadTemplate(const BYTE* block, SIZE_T size) {
    ResetAll();
    Reader r(block, size);
    const bool extended = r.Get<WORD>() == 1 && r.Get<WORD>() == 0xFFFF;
    r = Reader(block, size);
    if (extended) {
        r.Skip(4 + 4);  // version and signature, help id
        m_dwExStyle = r.Get<DWORD>();
        m_dwStyle = r.Get<DWORD>();
    } else {
        m_dwStyle = r.Get<DWORD>();
        m_dwExStyle = r.Get<DWORD>();
    }
    const WORD count = r.Get<WORD>();
    m_x = r.Get<short>();
    m_y = r.Get<short>();
    m_cx = r.Get<short>();
    m_cy = r.Get<short>();
    m_menu = r.NameOrOrdinal();
    m_class = r.NameOrOrdinal();
    m_caption = r.String();
    if (m_dwStyle & DS_SETFONT) {
        m_wPointSize = r.Get<WORD>();
        if (extended) r.Skip(2 + 1 + 1);  // weight, italic, character set
        m_face = r.String();
    }
    if (!r.Ok()) {
        Clear();
        return FALSE;
    }
    for (WORD i = 0; i < count; ++i) {
        r.Align();
        auto item = std::make_unique<CDlgItemTempl>();
        if (extended) {
            r.Skip(4);  // help id
            item->m_dwExStyle = r.Get<DWORD>();
            item->m_dwStyle = r.Get<DWORD>();
        } else {
            item->m_dwStyle = r.Get<DWORD>();
            item->m_dwExStyle = r.Get<DWORD>();
        }
        item->m_x = r.Get<short>();
        item->m_y = r.Get<short>();
        item->m_cx = r.Get<short>();
        item->m_cy = r.Get<short>();
        item->m_id = extended ? static_cast<WORD>(r.Get<DWORD>()) : r.Get<WORD>();
        item->m_class = r.NameOrOrdinal();
        item->m_text = r.NameOrOrdinal();
        const WORD extra = r.Get<WORD>();
        // The extended form counts the bytes behind the size word; the
        // standard form's size word counts itself.
        const SIZE_T data = extended ? extra : (extra >= 2 ? extra - 2u : 0u);
        const BYTE* bytes = r.Here();
        r.Skip(data);
        if (!r.Ok() || item->m_class[0] == 0) {
            Clear();
            return FALSE;
        }
        item->m_creationData.assign(bytes, bytes + data);
        m_items.push_back(std::move(item));
    }
    m_cdit = count;
    return TRUE;
}

BOOL CKvDlgTempl::FromResource(HINSTANCE hInstance, const char* pszName) {
    HRSRC found = ::FindResourceA(hInstance, pszName, RT_DIALOG);
    if (found == nullptr) return FALSE;
    HGLOBAL loaded = ::LoadResource(hInstance, found);
    if (loaded == nullptr) return FALSE;
    const auto* bytes = static_cast<const BYTE*>(::LockResource(loaded));
    const BOOL read = bytes != nullptr && ReadTemplate(bytes, ::SizeofResource(hInstance, found));
    ::FreeResource(loaded);
    return read;
}

BOOL CKvDlgTempl::FromResource(HINSTANCE hInstance, UINT nID) { return FromResource(hInstance, MAKEINTRESOURCEA(nID)); }

void CKvDlgTempl::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_dwStyle << m_dwExStyle << static_cast<WORD>(m_items.size()) << m_x << m_y << m_cx << m_cy;
        StoreField(ar, m_menu);
        StoreField(ar, m_class);
        StoreField(ar, m_caption);
        if (m_dwStyle & DS_SETFONT) {
            ar << m_wPointSize;
            StoreField(ar, m_face.empty() ? None() : m_face);
        }
        // The items: their count, then each item's own stored form.
        ar << static_cast<DWORD>(m_items.size());
        for (const auto& item : m_items) item->Serialize(ar);
        return;
    }
    ResetAll();
    try {
        WORD count = 0;
        ar >> m_dwStyle >> m_dwExStyle >> count >> m_x >> m_y >> m_cx >> m_cy;
        m_menu = LoadField(ar, FieldKind::kNameOrOrdinal);
        m_class = LoadField(ar, FieldKind::kNameOrOrdinal);
        m_caption = LoadField(ar, FieldKind::kText);
        if (m_dwStyle & DS_SETFONT) {
            ar >> m_wPointSize;
            m_face = LoadField(ar, FieldKind::kText);
        }
        DWORD items = 0;
        ar >> items;
        if (items != count) ThrowDamaged();
        for (DWORD i = 0; i < items; ++i) {
            auto item = std::make_unique<CDlgItemTempl>();
            item->Serialize(ar);
            m_items.push_back(std::move(item));
        }
        m_cdit = count;
    } catch (...) {
        Clear();
        throw;
    }
}
