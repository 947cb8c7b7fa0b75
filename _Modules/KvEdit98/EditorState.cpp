// The saved form of a control's state, carried between the control's
// IPersistStorage and an archive through a compound file on global memory.
#include "EditorState.h"

#include <atlcomcli.h>
#include <coml2api.h>
#include <objbase.h>
#include <ocidl.h>
#include <afxole.h>

namespace {

// Create, share exclusive, read-write.
constexpr DWORD kCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kOpenMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// A block of task memory, freed on every way out.
struct TaskBuffer {
    explicit TaskBuffer(ULONG size) : bytes(static_cast<BYTE*>(::CoTaskMemAlloc(size))) {}
    ~TaskBuffer() { ::CoTaskMemFree(bytes); }
    TaskBuffer(const TaskBuffer&) = delete;
    TaskBuffer& operator=(const TaskBuffer&) = delete;
    BYTE* bytes;
};

CComPtr<IPersistStorage> PersistStorageOf(IUnknown* control) {
    CComPtr<IPersistStorage> persist;
    if (control == nullptr || FAILED(control->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist))) ||
        !persist)
        AfxThrowOleException(E_NOINTERFACE);
    return persist;
}

// Lets the control save itself into a new compound file on global memory
// and returns the byte array that holds it.  A save that is the control's
// own (sameAsLoad) also clears its modified flag.
CComPtr<ILockBytes> SaveToLockBytes(IPersistStorage* persist, BOOL sameAsLoad) {
    CComPtr<ILockBytes> bytes;
    if (FAILED(::CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)) || !bytes) AfxThrowMemoryException();
    CComPtr<IStorage> storage;
    if (SUCCEEDED(::StgCreateDocfileOnILockBytes(bytes, kCreateMode, 0, &storage)) && storage) {
        if (SUCCEEDED(persist->Save(storage, sameAsLoad))) persist->SaveCompleted(nullptr);
    }
    return bytes;
}

// Opens the compound file the byte array holds and lets the control load
// from it.
HRESULT LoadFromLockBytes(IPersistStorage* persist, ILockBytes* bytes) {
    CComPtr<IStorage> storage;
    HRESULT hr = ::StgOpenStorageOnILockBytes(bytes, nullptr, kOpenMode, nullptr, 0, &storage);
    if (FAILED(hr) || !storage) return FAILED(hr) ? hr : E_FAIL;
    return persist->Load(storage);
}

}  // namespace

const char CEditorState::kMarker[] = "Varmel_050824";

void CEditorState::Store(IUnknown* control, CArchive& ar) {
    CComPtr<IPersistStorage> persist = PersistStorageOf(control);
    CComPtr<ILockBytes> bytes = SaveToLockBytes(persist, TRUE);
    STATSTG stat{};
    bytes->Stat(&stat, STATFLAG_NONAME);
    const ULONG size = static_cast<ULONG>(stat.cbSize.QuadPart);

    ar << CString(kMarker);
    ar << static_cast<DWORD>(size);
    if (size == 0) return;
    TaskBuffer buffer(size);
    if (buffer.bytes == nullptr) AfxThrowMemoryException();
    ULARGE_INTEGER start{};
    ULONG read = 0;
    bytes->ReadAt(start, buffer.bytes, size, &read);
    ar.Write(buffer.bytes, read);
}

void CEditorState::Load(IUnknown* control, CArchive& ar) {
    CComPtr<IPersistStorage> persist = PersistStorageOf(control);
    CString marker;
    ar >> marker;
    if (marker.Compare(kMarker) != 0) return;
    DWORD size = 0;
    ar >> size;
    // The archive must hold the whole image before any memory is taken for
    // it: a damaged count must not allocate gigabytes.
    ar.EnsureReadable(size);
    if (size == 0) return;
    TaskBuffer buffer(size);
    if (buffer.bytes == nullptr) AfxThrowMemoryException();
    if (ar.Read(buffer.bytes, size) != size) AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);

    CComPtr<ILockBytes> image;
    if (FAILED(::CreateILockBytesOnHGlobal(nullptr, TRUE, &image)) || !image) AfxThrowMemoryException();
    ULARGE_INTEGER start{};
    ULONG written = 0;
    if (FAILED(image->WriteAt(start, buffer.bytes, size, &written)) || written != size) AfxThrowMemoryException();

    // The control resets itself before it reads, so an image it refuses
    // would leave it at its defaults: keep what it has now and put that back
    // when the load fails.
    CComPtr<ILockBytes> before = SaveToLockBytes(persist, FALSE);
    if (FAILED(LoadFromLockBytes(persist, image))) LoadFromLockBytes(persist, before);
}
