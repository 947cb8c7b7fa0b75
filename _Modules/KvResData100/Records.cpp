// Records, contacts and the record list of the contact list file.
#include "Records.h"

#include <afxcmn.h>
#include <cstring>
#include <memory>

#include "KvMapWordToThings.h"
#include "ModelStrings.h"
#include "resource.h"

IMPLEMENT_SERIAL(CRecord, CStringArray, 1)
IMPLEMENT_SERIAL(CContact, CRecord, 1)

namespace {

constexpr int kRecordListVersion = 1;

CString EditTextOr(CEdit* edit, LPCSTR fallback) {
    CString text;
    if (edit) edit->GetWindowText(text);
    return text.IsEmpty() ? CString(fallback) : text;
}

}  // namespace

// ---- CRecord ----------------------------------------------------------------

CRecord::CRecord() : m_nMultiSelect(0) {}

CRecord::~CRecord() = default;

CRecord& CRecord::operator=(const CRecord& other) {
    if (this != &other) {
        SetSize(other.GetSize());
        for (INT_PTR i = 0; i < other.GetSize(); ++i) ElementAt(i) = other.GetAt(i);
    }
    return *this;
}

void CRecord::Clear() {
    for (INT_PTR i = 0; i < GetSize(); ++i) ElementAt(i).Empty();
}

CString CRecord::AsString(int /*mode*/) {
    CString text;
    for (INT_PTR i = 0; i < GetSize(); ++i) text += GetAt(i) + ",";
    return text;
}

void CRecord::Serialize(CArchive& ar) { CStringArray::Serialize(ar); }

// ---- CContact ---------------------------------------------------------------

CContact::CContact() { SetSize(FIELD_COUNT); }

CContact::~CContact() = default;

CContact& CContact::operator=(const CContact& other) {
    CRecord::operator=(other);
    return *this;
}

CString CContact::AsString(int mode) {
    if (mode == 1) {
        CString line = GetAt(FIELD_COMPANY) + "\t" + GetAt(FIELD_LAST);
        if (!GetAt(FIELD_FIRST).IsEmpty()) line += ", " + GetAt(FIELD_FIRST);
        return line + "\t" + GetAt(FIELD_PHONE);
    }
    static const int order[] = {FIELD_TITLE, FIELD_FIRST, FIELD_LAST, FIELD_COMPANY};
    CString line = GetAt(order[0]);
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) {
        if (!GetAt(order[i - 1]).IsEmpty()) line += " ";
        line += GetAt(order[i]);
    }
    return line;
}

void CContact::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    if (ar.IsLoading()) SetSize(FIELD_COUNT);
}

void CContact::LoadGreetingsComboBox(CComboBox* box, CEdit* title, CEdit* first, CEdit* last) {
    if (!box) return;
    box->ResetContent();
    const CString titleText = EditTextOr(title, "____");
    const CString firstText = EditTextOr(first, "____");
    const CString lastText = EditTextOr(last, "____");
    const CString dear = LoadModelString(IDS_GREETING_DEAR);
    const CString colon = LoadModelString(IDS_GREETING_COLON);
    const CString sir = LoadModelString(IDS_GREETING_SIR);
    const CString madam = LoadModelString(IDS_GREETING_MADAM);

    box->AddString(dear + " " + titleText + " " + lastText + colon);
    box->AddString(dear + " " + titleText + " " + firstText + " " + lastText + colon);
    box->AddString(dear + " " + firstText + colon);
    box->AddString(dear + " " + sir + colon);
    box->AddString(dear + " " + madam + colon);
    if (box->GetWindowTextLength() == 0) box->SetCurSel(0);
}

// ---- CRecordList ------------------------------------------------------------

CRecordList::CRecordList() : CObList(10), m_pSingleSelected(nullptr) {}

CRecordList::~CRecordList() { DeleteAll(); }

void CRecordList::DeleteAll() {
    POSITION pos = GetHeadPosition();
    while (pos) delete GetNext(pos);
    RemoveAll();
    m_pSingleSelected = nullptr;
}

int CRecordList::SingleSelect(CRecord* record) {
    if (record && !Find(record)) return 0;
    m_pSingleSelected = record;
    return 1;
}

CRecord* CRecordList::GetSingleSelected() const {
    if (!m_pSingleSelected || !Find(m_pSingleSelected)) return nullptr;
    return m_pSingleSelected;
}

void CRecordList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CKvMapWordToThings bag;
        bag.SetAt(0, kRecordListVersion);
        bag.Serialize(ar);
        ar.WriteCount(GetCount());
        POSITION pos = GetHeadPosition();
        while (pos) ar.WriteObject(GetNext(pos));
        return;
    }

    // A load replaces the records the list held; appending to them would
    // show every contact twice after a second load.
    DeleteAll();
    CKvMapWordToThings bag;
    bag.Serialize(ar);
    const DWORD_PTR count = ar.ReadCount();
    // Every record takes at least its class tag and its field count.
    ar.EnsureReadable(count, 4);
    for (DWORD_PTR i = 0; i < count; ++i) {
        UINT schema = 0;
        DWORD objectTag = 0;
        CRuntimeClass* recordClass = ar.ReadClass(RUNTIME_CLASS(CRecord), &schema, &objectTag);
        // A null record or a reference to one read before would put one
        // record in the list twice (and delete it twice): refused.
        if (!recordClass) AfxThrowArchiveException(CArchiveException::badIndex);
        if (!recordClass->m_pfnCreateObject) AfxThrowArchiveException(CArchiveException::badClass);
        std::unique_ptr<CObject> record(recordClass->CreateObject());
        if (!record) AfxThrowMemoryException();
        ar.MapObject(record.get());
        ar.SetObjectSchema(schema);
        record->Serialize(ar);
        AddTail(record.release());
    }
}

// ---- CLongBinary2 -----------------------------------------------------------

CLongBinary2::CLongBinary2() = default;

CLongBinary2::~CLongBinary2() = default;

void CLongBinary2::CopyToString(CString* out) const {
    if (!out) return;
    out->Empty();
    if (!m_hData || m_dwDataLength == 0) return;
    const SIZE_T held = ::GlobalSize(m_hData);
    const SIZE_T length = m_dwDataLength < held ? m_dwDataLength : held;
    const char* bytes = static_cast<const char*>(::GlobalLock(m_hData));
    if (!bytes) return;
    const void* zero = std::memchr(bytes, 0, length);
    const SIZE_T textLength = zero ? (SIZE_T)(static_cast<const char*>(zero) - bytes) : length;
    *out = CString(bytes, (int)textLength);
    ::GlobalUnlock(m_hData);
}

void CLongBinary2::CopyFromString(const char* text) {
    if (m_hData) ::GlobalFree(m_hData);
    m_hData = nullptr;
    m_dwDataLength = 0;
    const SIZE_T length = text ? std::strlen(text) : 0;
    m_hData = ::GlobalAlloc(GMEM_FIXED, length ? length : 1);
    if (!m_hData) AfxThrowMemoryException();
    if (length) std::memcpy(::GlobalLock(m_hData), text, length);
    ::GlobalUnlock(m_hData);
    m_dwDataLength = length;
}
