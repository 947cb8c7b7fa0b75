// CArchivePropExchange: the properties one after another in an archive, the
// binary form of a control's IPersistStream(Init) and Serialize.
#include <afxctl.h>
#include <platform/com/ComObject.h>

#include "PropExchangeValues.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace platform::mfc;

namespace {

// An archive error ends the exchange of one property: the exchange answers
// FALSE instead of letting the exception out of the PX_ function.
template <class Body>
BOOL Guarded(Body body) {
    try {
        return body() ? TRUE : FALSE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

// A stream over the archive for an object's IPersistStream: reads and
// writes go to the archive at its position, so the object's data sits
// in the archive between the properties around it.  It only moves forward;
// the exchange detaches it when the object is done, and a reference the
// object kept then fails with STG_E_REVERTED.
class ArchiveStream final : public platform::com::ComObject<IStream> {
public:
    explicit ArchiveStream(CArchive& ar) : ar_(&ar) {}
    void Detach() { ar_ = nullptr; }

    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (pcbRead != nullptr) *pcbRead = 0;
        if (ar_ == nullptr) return STG_E_REVERTED;
        if (pv == nullptr) return STG_E_INVALIDPOINTER;
        if (!ar_->IsLoading()) return STG_E_ACCESSDENIED;
        try {
            const UINT read = ar_->Read(pv, cb);
            position_ += read;
            if (pcbRead != nullptr) *pcbRead = read;
            return read == cb ? S_OK : S_FALSE;
        } catch (CException* e) {
            e->Delete();
            return STG_E_READFAULT;
        }
    }
    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pcbWritten != nullptr) *pcbWritten = 0;
        if (ar_ == nullptr) return STG_E_REVERTED;
        if (pv == nullptr) return STG_E_INVALIDPOINTER;
        if (ar_->IsLoading()) return STG_E_ACCESSDENIED;
        try {
            ar_->Write(pv, cb);
            position_ += cb;
            if (pcbWritten != nullptr) *pcbWritten = cb;
            return S_OK;
        } catch (CException* e) {
            e->Delete();
            return STG_E_MEDIUMFULL;
        }
    }
    // Only asking where the stream is (a move of 0 from the current
    // position) works: the archive cannot move back.
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override {
        if (ar_ == nullptr) return STG_E_REVERTED;
        if (dwOrigin != STREAM_SEEK_CUR || dlibMove.QuadPart != 0) return STG_E_INVALIDFUNCTION;
        if (plibNewPosition != nullptr) plibNewPosition->QuadPart = position_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override {
        return ar_ == nullptr ? STG_E_REVERTED : STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override {
        if (pcbRead != nullptr) pcbRead->QuadPart = 0;
        if (pcbWritten != nullptr) pcbWritten->QuadPart = 0;
        if (ar_ == nullptr) return STG_E_REVERTED;
        if (pstm == nullptr) return STG_E_INVALIDPOINTER;
        BYTE block[4096];
        ULONGLONG left = cb.QuadPart;
        while (left != 0) {
            ULONG read = 0;
            const HRESULT hr = Read(block, static_cast<ULONG>(std::min<ULONGLONG>(left, sizeof block)), &read);
            if (FAILED(hr)) return hr;
            if (read == 0) break;
            if (pcbRead != nullptr) pcbRead->QuadPart += read;
            ULONG written = 0;
            const HRESULT hrWrite = pstm->Write(block, read, &written);
            if (pcbWritten != nullptr) pcbWritten->QuadPart += written;
            if (FAILED(hrWrite)) return hrWrite;
            left -= read;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return ar_ == nullptr ? STG_E_REVERTED : S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return ar_ == nullptr ? STG_E_REVERTED : S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return ar_ == nullptr ? STG_E_REVERTED : STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return ar_ == nullptr ? STG_E_REVERTED : STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* pstatstg, DWORD) override {
        if (ar_ == nullptr) return STG_E_REVERTED;
        if (pstatstg == nullptr) return STG_E_INVALIDPOINTER;
        *pstatstg = STATSTG{};
        pstatstg->type = STGTY_STREAM;
        pstatstg->cbSize.QuadPart = position_;
        pstatstg->grfMode = ar_->IsLoading() ? STGM_READ : STGM_WRITE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream** ppstm) override {
        if (ppstm != nullptr) *ppstm = nullptr;
        return ar_ == nullptr ? STG_E_REVERTED : STG_E_INVALIDFUNCTION;
    }

private:
    CArchive* ar_;
    ULONGLONG position_ = 0;
};

// Runs body with a stream over the archive, detached afterwards.
template <class Body>
HRESULT WithArchiveStream(CArchive& ar, Body body) {
    auto* stream = new ArchiveStream(ar);
    const HRESULT hr = body(stream);
    stream->Detach();
    stream->Release();
    return hr;
}

void WriteClsid(CArchive& ar, const CLSID& clsid) {
    ar << static_cast<unsigned>(clsid.Data1) << clsid.Data2 << clsid.Data3;
    ar.Write(clsid.Data4, sizeof clsid.Data4);
}

CLSID ReadClsid(CArchive& ar) {
    CLSID clsid{};
    unsigned data1 = 0;
    ar >> data1 >> clsid.Data2 >> clsid.Data3;
    clsid.Data1 = data1;
    if (ar.Read(clsid.Data4, sizeof clsid.Data4) != sizeof clsid.Data4) AfxThrowArchiveException(CArchiveException::endOfFile);
    return clsid;
}

// The standard font in the archive, field by field: a version byte (1),
// the character set (16 bits), a flags byte (bold 0x01, italic 0x02,
// underline 0x04, strikethrough 0x08), the weight (16 bits), the size in
// points scaled by 10,000 (32 bits), and the face name as a length byte
// and that many Windows-1252 characters.
constexpr BYTE kFontVersion = 1;
constexpr BYTE kFontBold = 0x01, kFontItalic = 0x02, kFontUnderline = 0x04, kFontStrikethrough = 0x08;

bool WriteFont(CArchive& ar, IFont& font) {
    BSTR name = nullptr;
    CY size{};
    BOOL bold = FALSE, italic = FALSE, underline = FALSE, strikethrough = FALSE;
    SHORT weight = 0, charset = 0;
    if (FAILED(font.get_Name(&name)) || FAILED(font.get_Size(&size)) || FAILED(font.get_Bold(&bold)) ||
        FAILED(font.get_Italic(&italic)) || FAILED(font.get_Underline(&underline)) ||
        FAILED(font.get_Strikethrough(&strikethrough)) || FAILED(font.get_Weight(&weight)) ||
        FAILED(font.get_Charset(&charset))) {
        SysFreeString(name);
        return false;
    }
    CString face(CStringW(name, static_cast<int>(SysStringLen(name))));
    SysFreeString(name);
    if (face.GetLength() > 255) face = face.Left(255);
    // Sizes the stored form cannot hold are refused rather than cut.
    if (size.int64 < 0 || size.int64 > 0xFFFFFFFFLL) return false;
    const BYTE flags = static_cast<BYTE>((bold ? kFontBold : 0) | (italic ? kFontItalic : 0) |
                                         (underline ? kFontUnderline : 0) |
                                         (strikethrough ? kFontStrikethrough : 0));
    WriteClsid(ar, CLSID_StdFont);
    ar << kFontVersion << static_cast<WORD>(charset) << flags << static_cast<WORD>(weight)
       << static_cast<unsigned>(size.int64) << static_cast<BYTE>(face.GetLength());
    ar.Write(static_cast<LPCSTR>(face), static_cast<UINT>(face.GetLength()));
    return true;
}

// The font the archive holds after its class; NULL when the data is not
// the standard font's.
LPFONT ReadFont(CArchive& ar) {
    BYTE version = 0, flags = 0, length = 0;
    WORD charset = 0, weight = 0;
    unsigned size = 0;
    ar >> version;
    if (version != kFontVersion) return NULL;
    ar >> charset >> flags >> weight >> size >> length;
    char face[256] = {};
    if (ar.Read(face, length) != length) return NULL;
    const CStringW name(face, length);
    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.lpstrName = const_cast<LPOLESTR>(static_cast<LPCWSTR>(name));
    desc.cySize.int64 = size;
    desc.sWeight = static_cast<SHORT>(weight);
    desc.sCharset = static_cast<SHORT>(charset);
    desc.fItalic = (flags & kFontItalic) != 0;
    desc.fUnderline = (flags & kFontUnderline) != 0;
    desc.fStrikethrough = (flags & kFontStrikethrough) != 0;
    LPFONT font = NULL;
    if (FAILED(OleCreateFontIndirect(&desc, IID_IFont, reinterpret_cast<void**>(&font)))) return NULL;
    return font;
}

// The persistence interface of an object saved in a stream.
IPersistStream* StreamPersistence(IUnknown* object) {
    IPersistStream* persist = NULL;
    if (SUCCEEDED(object->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)))) return persist;
    // IPersistStreamInit has IPersistStream's methods in the same places.
    IPersistStreamInit* init = NULL;
    if (SUCCEEDED(object->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&init))))
        return reinterpret_cast<IPersistStream*>(init);
    return NULL;
}

// A new object of the class, ready to load; the standard picture is made
// in process, any other class through CoCreateInstance.
IPersistStream* NewObjectOf(REFCLSID clsid) {
    IUnknown* object = NULL;
    if (IsEqualCLSID(clsid, CLSID_StdPicture)) {
        if (FAILED(OleCreatePictureIndirect(NULL, IID_IUnknown, TRUE, reinterpret_cast<void**>(&object))))
            return NULL;
    } else if (FAILED(CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, IID_IUnknown,
                                       reinterpret_cast<void**>(&object)))) {
        return NULL;
    }
    IPersistStream* persist = StreamPersistence(object);
    object->Release();
    return persist;
}

}  // namespace

CArchivePropExchange::CArchivePropExchange(CArchive& ar) : m_ar(ar) { m_bLoading = ar.IsLoading(); }

BOOL CArchivePropExchange::ExchangeProp(LPCTSTR, VARTYPE vtProp, void* pvProp, const void*) {
    if (pvProp == NULL || !IsExchangeType(vtProp)) return FALSE;
    return Guarded([&] {
        // Loading reads into a value of the type and stores it only when
        // the whole value was there.
        switch (vtProp) {
        case VT_I2: {
            short value = *static_cast<short*>(pvProp);
            if (m_bLoading) m_ar >> value; else m_ar << value;
            *static_cast<short*>(pvProp) = value;
            break;
        }
        case VT_UI2: {
            WORD value = *static_cast<USHORT*>(pvProp);
            if (m_bLoading) m_ar >> value; else m_ar << value;
            *static_cast<USHORT*>(pvProp) = value;
            break;
        }
        case VT_I4:
        case VT_UI4:
        case VT_BOOL: {
            // LONG, ULONG and BOOL are all 32 bits.
            int value = 0;
            std::memcpy(&value, pvProp, sizeof value);
            if (m_bLoading) m_ar >> value; else m_ar << value;
            std::memcpy(pvProp, &value, sizeof value);
            break;
        }
        case VT_R4: {
            float value = *static_cast<float*>(pvProp);
            if (m_bLoading) m_ar >> value; else m_ar << value;
            *static_cast<float*>(pvProp) = value;
            break;
        }
        case VT_R8: {
            double value = *static_cast<double*>(pvProp);
            if (m_bLoading) m_ar >> value; else m_ar << value;
            *static_cast<double*>(pvProp) = value;
            break;
        }
        case VT_CY: {
            LONGLONG value = static_cast<CY*>(pvProp)->int64;
            if (m_bLoading) m_ar >> value; else m_ar << value;
            static_cast<CY*>(pvProp)->int64 = value;
            break;
        }
        default: {
            CString& string = *static_cast<CString*>(pvProp);
            if (m_bLoading) {
                CString value;
                m_ar >> value;
                string = value;
            } else {
                m_ar << string;
            }
            break;
        }
        }
        return true;
    });
}

BOOL CArchivePropExchange::ExchangeBlobProp(LPCTSTR, HGLOBAL* phBlob, HGLOBAL) {
    if (phBlob == NULL) return FALSE;
    return Guarded([&] {
        if (!m_bLoading) {
            const auto bytes = BlobBytes(*phBlob);
            if (!bytes) return false;
            m_ar << static_cast<unsigned>(bytes->size());
            if (!bytes->empty()) m_ar.Write(bytes->data(), static_cast<UINT>(bytes->size()));
            return true;
        }
        unsigned count = 0;
        m_ar >> count;
        // Read in blocks, so that a damaged count cannot ask for more
        // memory than the archive has bytes.
        std::vector<BYTE> bytes;
        while (bytes.size() < count) {
            const size_t chunk = std::min<size_t>(count - bytes.size(), 64 * 1024);
            const size_t at = bytes.size();
            bytes.resize(at + chunk);
            if (m_ar.Read(bytes.data() + at, static_cast<UINT>(chunk)) != chunk) return false;
        }
        HGLOBAL blob = count != 0 ? MakeBlob(bytes.data(), count) : NULL;
        if (count != 0 && blob == NULL) return false;
        ReplaceBlob(phBlob, blob);
        return true;
    });
}

BOOL CArchivePropExchange::ExchangeFontProp(LPCTSTR, CFontHolder& font, const FONTDESC* pFontDesc,
                                            LPFONTDISP pFontDispAmbient) {
    return Guarded([&] {
        if (!m_bLoading) {
            if (font.m_pFont == NULL) {
                WriteClsid(m_ar, CLSID_NULL);
                return true;
            }
            return WriteFont(m_ar, *font.m_pFont);
        }
        const CLSID clsid = ReadClsid(m_ar);
        if (IsEqualCLSID(clsid, CLSID_NULL)) {
            font.InitializeFont(pFontDesc, pFontDispAmbient);
            return true;
        }
        if (!IsEqualCLSID(clsid, CLSID_StdFont)) return false;
        LPFONT loaded = ReadFont(m_ar);
        if (loaded == NULL) return false;
        font.SetFont(loaded);
        return true;
    });
}

BOOL CArchivePropExchange::ExchangePersistentProp(LPCTSTR, LPUNKNOWN* ppUnk, REFIID iid, LPUNKNOWN) {
    if (ppUnk == NULL) return FALSE;
    return Guarded([&] {
        if (!m_bLoading) {
            if (*ppUnk == NULL) {
                WriteClsid(m_ar, CLSID_NULL);
                return true;
            }
            IPersistStream* persist = StreamPersistence(*ppUnk);
            if (persist == NULL) return false;
            CLSID clsid{};
            HRESULT hr = persist->GetClassID(&clsid);
            if (SUCCEEDED(hr)) {
                WriteClsid(m_ar, clsid);
                hr = WithArchiveStream(m_ar, [&](IStream* stream) { return persist->Save(stream, FALSE); });
            }
            persist->Release();
            return SUCCEEDED(hr);
        }
        const CLSID clsid = ReadClsid(m_ar);
        if (IsEqualCLSID(clsid, CLSID_NULL)) {
            ReplaceUnknown(ppUnk, NULL, iid);
            return true;
        }
        IPersistStream* persist = NewObjectOf(clsid);
        if (persist == NULL) return false;
        const HRESULT hr = WithArchiveStream(m_ar, [&](IStream* stream) { return persist->Load(stream); });
        LPUNKNOWN probe = NULL;
        const bool answers =
            SUCCEEDED(hr) && SUCCEEDED(persist->QueryInterface(iid, reinterpret_cast<void**>(&probe)));
        if (answers) {
            probe->Release();
            ReplaceUnknown(ppUnk, persist, iid);
        }
        persist->Release();
        return answers;
    });
}
