// COleDataObject: reading a data object (a drop's or the clipboard's).
#include <afxole.h>

#include <cstring>

COleDataObject::~COleDataObject() { Release(); }

void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease) {
    Release();
    data_ = lpDataObject;
    autoRelease_ = bAutoRelease;
}

LPDATAOBJECT COleDataObject::Detach() {
    LPDATAOBJECT d = data_;
    data_ = nullptr;
    if (enum_) enum_->Release();
    enum_ = nullptr;
    return d;
}

void COleDataObject::Release() {
    if (enum_) enum_->Release();
    enum_ = nullptr;
    if (data_ && autoRelease_) data_->Release();
    data_ = nullptr;
}

BOOL COleDataObject::AttachClipboard() {
    LPDATAOBJECT d = nullptr;
    if (FAILED(OleGetClipboard(&d))) return FALSE;
    Attach(d, TRUE);
    return TRUE;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL bAddRef) {
    if (data_ && bAddRef) data_->AddRef();
    return data_;
}

namespace {
FORMATETC Request(CLIPFORMAT cf, LPFORMATETC given, DWORD tymed) {
    FORMATETC f = given ? *given : FORMATETC{cf, nullptr, DVASPECT_CONTENT, -1, tymed};
    f.cfFormat = cf;
    return f;
}
}  // namespace

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    if (!data_) return FALSE;
    FORMATETC f = Request(cfFormat, lpFormatEtc, TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_ISTORAGE | TYMED_FILE |
                                                     TYMED_GDI | TYMED_MFPICT | TYMED_ENHMF);
    return data_->QueryGetData(&f) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
    if (!data_ || !lpStgMedium) return FALSE;
    FORMATETC f = Request(cfFormat, lpFormatEtc, TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_ISTORAGE | TYMED_FILE |
                                                     TYMED_GDI | TYMED_MFPICT | TYMED_ENHMF);
    return SUCCEEDED(data_->GetData(&f, lpStgMedium));
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    if (!data_) return nullptr;
    FORMATETC f = Request(cfFormat, lpFormatEtc, TYMED_HGLOBAL | TYMED_ISTREAM);
    STGMEDIUM m{};
    if (FAILED(data_->GetData(&f, &m))) return nullptr;
    STGMEDIUM own{};
    // A lent or streamed medium becomes a block of the caller's own.
    if (m.tymed == TYMED_HGLOBAL && !m.pUnkForRelease) return m.hGlobal;
    HGLOBAL result = nullptr;
    if (m.tymed == TYMED_HGLOBAL || m.tymed == TYMED_ISTREAM) {
        if (SUCCEEDED(CopyStgMedium(&m, &own))) {
            if (own.tymed == TYMED_HGLOBAL) {
                result = own.hGlobal;
            } else if (SUCCEEDED(GetHGlobalFromStream(own.pstm, &result))) {
                HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, GlobalSize(result));
                if (copy) std::memcpy(GlobalLock(copy), GlobalLock(result), GlobalSize(result));
                GlobalUnlock(result);
                if (copy) GlobalUnlock(copy);
                result = copy;
                ReleaseStgMedium(&own);
            }
        }
    }
    ReleaseStgMedium(&m);
    return result;
}

CFile* COleDataObject::GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    HGLOBAL h = GetGlobalData(cfFormat, lpFormatEtc);
    if (!h) return nullptr;
    auto* file = new CMemFile();
    const auto size = static_cast<UINT>(GlobalSize(h));
    if (size) file->Write(GlobalLock(h), size);
    GlobalUnlock(h);
    GlobalFree(h);
    file->SeekToBegin();
    return file;
}

void COleDataObject::BeginEnumFormats() {
    if (enum_) enum_->Release();
    enum_ = nullptr;
    if (data_) data_->EnumFormatEtc(DATADIR_GET, &enum_);
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc) {
    if (!enum_ || !lpFormatEtc) return FALSE;
    ULONG got = 0;
    if (enum_->Next(1, lpFormatEtc, &got) != S_OK || got != 1) return FALSE;
    CoTaskMemFree(lpFormatEtc->ptd);
    lpFormatEtc->ptd = nullptr;
    return TRUE;
}
