// Fuzz target over the editor's saved state (CEditorState::Load): a saved
// form read from an archive into a live rich-text control, made through
// COM from the registered control module as the editor library's tests
// make it, headless.  The first byte picks the form (see
// EditorStateFuzz.h): the saved form itself, or the control's stream that
// the harness puts into a compound file.  Every input must load or be
// refused with the class library's exception; a refused one leaves the
// control as it was, and what the control then holds saves, loads into
// another control and saves again to the same stream.  Each input gets a
// fresh control.
#include "EditorStateFuzz.h"

#include "../../../platform/tools/fuzz/FuzzCheck.h"
#include "../../../platform/tools/fuzz/FuzzFolder.h"
#include "EditorState.h"
#include "QLT32_Emulator.h"

#include <afxdisp.h>
#include <afxocc.h>
#include <afxole.h>
#include <afxwin.h>
#include <coml2api.h>
#include <platform/registry_testing.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace editor_state_fuzz {

namespace {

using Bytes = std::vector<uint8_t>;
using platform::fuzz::Check;

constexpr size_t kMaxInput = 1 << 20;
constexpr char16_t kContentsStream[] = u"Contents";

// The compound file's bytes.
Bytes BytesOf(ILockBytes* bytes) {
    STATSTG stat{};
    bytes->Stat(&stat, STATFLAG_NONAME);
    Bytes out(static_cast<size_t>(stat.cbSize.QuadPart));
    ULARGE_INTEGER start{};
    ULONG read = 0;
    if (!out.empty()) bytes->ReadAt(start, out.data(), static_cast<ULONG>(out.size()), &read);
    out.resize(read);
    return out;
}

// The process's environment: a registry of its own in which the control
// is found in the build's, OLE with the control container, and a window to
// hold the controls.  Made on first use and kept for the process.
class Environment {
public:
    Environment() : folder_("editor-state-fuzz") {
        ::setenv("CVDESK_REGISTRY_DIR", folder_.Path().c_str(), 1);
        PlatformRegistryReset();
        Check(AfxOleInit(), "OLE starts");
        AfxEnableControlContainer();
        Check(parent_.CreateEx(0, AfxRegisterWndClass(0), "editor state", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480),
                               nullptr, 0),
              "the parent window is made");
    }
    CWnd& Parent() { return parent_; }

private:
    platform::fuzz::FuzzFolder folder_;
    CWnd parent_;
};

Environment& Env() {
    static Environment* environment = new Environment;  // lives as long as the process
    return *environment;
}

// A control of the registered module, destroyed with its wrapper.
class Control {
public:
    Control() {
        Check(ctl_.Create(nullptr, WS_CHILD, CRect(0, 0, 300, 100), &Env().Parent(), 100), "the control is made");
    }
    ~Control() { ctl_.DestroyWindow(); }
    IUnknown* Unknown() { return ctl_.GetControlUnknown(); }
    CQLT32_Emulator& Facade() { return ctl_; }

    // The state the control saves.
    Bytes Saved() {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            CEditorState::Store(Unknown(), ar);
            ar.Close();
        }
        Bytes bytes(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    }
    // Loads the bytes; false when the class library's exception refused them.
    bool Load(Bytes bytes) {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        try {
            CEditorState::Load(Unknown(), ar);
        } catch (CException* e) {
            e->Delete();
            ar.Abort();
            return false;
        }
        return true;
    }

private:
    CQLT32_Emulator ctl_;
};

}  // namespace

Bytes SavedStateOf(const std::function<void(CQLT32_Emulator&)>& set) {
    Control control;
    set(control.Facade());
    return control.Saved();
}

// The image lies past the marker and the count.
Bytes ContentsOf(const Bytes& saved) {
    const size_t kHeader = 1 + std::strlen(CEditorState::kMarker) + 4;
    if (saved.size() <= kHeader) return {};
    ILockBytes* bytes = nullptr;
    if (FAILED(::CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes))) return {};
    ULARGE_INTEGER start{};
    ULONG written = 0;
    bytes->WriteAt(start, saved.data() + kHeader, static_cast<ULONG>(saved.size() - kHeader), &written);
    Bytes contents;
    IStorage* storage = nullptr;
    if (SUCCEEDED(::StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                               &storage))) {
        IStream* stream = nullptr;
        if (SUCCEEDED(storage->OpenStream(reinterpret_cast<const OLECHAR*>(kContentsStream), nullptr,
                                          STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
            BYTE chunk[4096];
            ULONG read = 0;
            while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &read)) && read > 0)
                contents.insert(contents.end(), chunk, chunk + read);
            stream->Release();
        }
        storage->Release();
    }
    bytes->Release();
    return contents;
}

Bytes SavedFormWithContents(const Bytes& contents) {
    ILockBytes* bytes = nullptr;
    if (FAILED(::CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes))) return {};
    IStorage* storage = nullptr;
    if (SUCCEEDED(::StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                                 &storage))) {
        IStream* stream = nullptr;
        if (SUCCEEDED(storage->CreateStream(reinterpret_cast<const OLECHAR*>(kContentsStream),
                                            STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream))) {
            ULONG written = 0;
            if (!contents.empty()) stream->Write(contents.data(), static_cast<ULONG>(contents.size()), &written);
            stream->Release();
        }
        storage->Release();
    }
    const Bytes image = BytesOf(bytes);
    bytes->Release();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << CString(CEditorState::kMarker) << static_cast<DWORD>(image.size());
        if (!image.empty()) ar.Write(image.data(), static_cast<UINT>(image.size()));
        ar.Close();
    }
    Bytes form(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(form.data(), static_cast<UINT>(form.size()));
    return form;
}

}  // namespace editor_state_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace editor_state_fuzz;
    if (size < 1 || size > kMaxInput) return 0;
    const Bytes payload(data + 1, data + size);
    const Bytes input = data[0] % kFormCount == kContents ? SavedFormWithContents(payload) : payload;
    Control control;
    const Bytes before = ContentsOf(control.Saved());
    if (!control.Load(input)) Check(ContentsOf(control.Saved()) == before, "a refused state leaves the control as it was");
    const Bytes saved = control.Saved();
    Control other;
    Check(other.Load(saved), "the state saved loads");
    Check(ContentsOf(other.Saved()) == ContentsOf(saved), "the state saved loads and saves the same");
    return 0;
}
