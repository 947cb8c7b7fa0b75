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
            // Short at the end of the archive, as the layer's other streams.
            if (pcbRead != nullptr) *pcbRead = read;
            return S_OK;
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
    if (ar.Read(clsid.Data4, sizeof clsid.Data4) != sizeof clsid.Data4)
        AfxThrowArchiveException(CArchiveException::endOfFile);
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

// How an object saves itself in a stream: IPersistStream, or else
// IPersistStreamInit.
class StreamPersistence {
public:
    explicit StreamPersistence(IUnknown* object) {
        if (object == NULL) return;
        if (FAILED(object->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&stream_))))
            stream_ = NULL;
        if (stream_ == NULL &&
            FAILED(object->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&init_))))
            init_ = NULL;
    }
    ~StreamPersistence() {
        if (stream_ != NULL) stream_->Release();
        if (init_ != NULL) init_->Release();
    }
    StreamPersistence(const StreamPersistence&) = delete;
    StreamPersistence& operator=(const StreamPersistence&) = delete;

    explicit operator bool() const { return stream_ != NULL || init_ != NULL; }
    HRESULT GetClassID(CLSID* clsid) const {
        return stream_ != NULL ? stream_->GetClassID(clsid) : init_->GetClassID(clsid);
    }
    HRESULT Load(IStream* stream) const { return stream_ != NULL ? stream_->Load(stream) : init_->Load(stream); }
    HRESULT Save(IStream* stream) const {
        return stream_ != NULL ? stream_->Save(stream, FALSE) : init_->Save(stream, FALSE);
    }

private:
    IPersistStream* stream_ = NULL;
    IPersistStreamInit* init_ = NULL;
};

// A new object of the class, ready to load (NULL when none can be made);
// the standard picture is made in process, any other class through
// CoCreateInstance.
IUnknown* NewObjectOf(REFCLSID clsid) {
    IUnknown* object = NULL;
    HRESULT hr;
    if (IsEqualCLSID(clsid, CLSID_StdPicture))
        hr = OleCreatePictureIndirect(NULL, IID_IUnknown, TRUE, reinterpret_cast<void**>(&object));
    else
        hr = CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, IID_IUnknown,
                              reinterpret_cast<void**>(&object));
    return SUCCEEDED(hr) ? object : NULL;
}

}  // namespace

CArchivePropExchange::CArchivePropExchange(CArchive& ar) : m_ar(ar) { m_bLoading = ar.IsLoading(); }

BOOL CArchivePropExchange::ExchangeProp(LPCTSTR, VARTYPE vtProp, void* pvProp, const void*) {
    if (pvProp == NULL || !IsExchangeType(vtProp)) return FALSE;
    return Guarded([&] {
        VisitPropType(vtProp, [&](auto tag) {
            using Traits = PropTraits<tag.value>;
            using Value = typename Traits::Value;
            using Stored = typename Traits::Stored;
            static_assert(sizeof(Value) == sizeof(Stored));
            // Loading reads into a value of the stored type and keeps it
            // only when the whole value was there.
            Stored stored{};
            if constexpr (std::is_same_v<Stored, Value>)
                stored = *static_cast<Value*>(pvProp);
            else
                std::memcpy(&stored, pvProp, sizeof stored);
            if (m_bLoading)
                m_ar >> stored;
            else
                m_ar << stored;
            if constexpr (std::is_same_v<Stored, Value>)
                *static_cast<Value*>(pvProp) = stored;
            else
                std::memcpy(pvProp, &stored, sizeof stored);
        });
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
            const StreamPersistence persist(*ppUnk);
            if (!persist) return false;
            CLSID clsid{};
            HRESULT hr = persist.GetClassID(&clsid);
            if (SUCCEEDED(hr)) {
                WriteClsid(m_ar, clsid);
                hr = WithArchiveStream(m_ar, [&](IStream* stream) { return persist.Save(stream); });
            }
            return SUCCEEDED(hr);
        }
        const CLSID clsid = ReadClsid(m_ar);
        if (IsEqualCLSID(clsid, CLSID_NULL)) {
            ReplaceUnknown(ppUnk, NULL, iid);
            return true;
        }
        IUnknown* object = NewObjectOf(clsid);
        if (object == NULL) return false;
        bool loaded = false;
        {
            const StreamPersistence persist(object);
            loaded = persist &&
                     SUCCEEDED(WithArchiveStream(m_ar, [&](IStream* stream) { return persist.Load(stream); }));
        }
        LPUNKNOWN probe = NULL;
        const bool answers = loaded && SUCCEEDED(object->QueryInterface(iid, reinterpret_cast<void**>(&probe)));
        if (answers) {
            probe->Release();
            ReplaceUnknown(ppUnk, object, iid);
        }
        object->Release();
        return answers;
    });
}
