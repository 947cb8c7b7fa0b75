// Fuzz target for the compound file reader and the storage objects over it.
//
// Every input is a byte array on global memory opened with
// StgOpenStorageOnILockBytes.  Refusal is the expected outcome of bad
// input.  When the reader accepts the bytes, every storage and stream is
// walked: each element the enumerator names opens as the kind it was named
// (names the storage functions refuse excepted), each stream reads back as
// many bytes as its size, seeks and copies agree with it.  The file is then
// opened for writing, a stream is added, and the file the writer made must
// read back as the same tree with that stream in it.  A crash, a sanitizer
// report, or a broken promise is a finding.
#include "CompoundFileFuzz.h"

#include <coml2api.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "compound file fuzz: %s\n", what);
    std::abort();
}

void Require(bool ok, const char* what) {
    if (!ok) Broken(what);
}

// An interface pointer released at the end of its scope.
template <class Interface>
struct Held {
    Interface* p = nullptr;
    ~Held() {
        if (p) p->Release();
    }
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

// What the walk saw of an element, in enumeration order, to compare the
// tree before and after a write.
struct Seen {
    std::u16string path;
    DWORD type;
    ULONGLONG size;
    CLSID clsid;
    DWORD stateBits;
    FILETIME created, modified;  // a storage's; streams and the root compare none
    std::uint64_t hash;          // FNV-1a of a stream's bytes
    bool opened;
    bool operator==(const Seen& o) const {
        return path == o.path && type == o.type && size == o.size && IsEqualCLSID(clsid, o.clsid) &&
               stateBits == o.stateBits && std::memcmp(&created, &o.created, sizeof created) == 0 &&
               std::memcmp(&modified, &o.modified, sizeof modified) == 0 && hash == o.hash && opened == o.opened;
    }
};

// Names the storage functions refuse to open; the reader keeps them, as
// another program may have written them.
bool Openable(const std::u16string& name) {
    for (char16_t c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!') return false;
    return true;
}

constexpr DWORD kOpenRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

std::uint64_t WalkStream(IStream* stream, ULONGLONG size) {
    STATSTG stat{};
    Require(stream->Stat(&stat, STATFLAG_NONAME) == S_OK, "stream stat");
    Require(stat.cbSize.QuadPart == size, "stream stat size is the enumerated size");
    std::uint64_t hash = 0xcbf29ce484222325ull;
    ULONGLONG total = 0;
    BYTE buffer[4096];
    for (;;) {
        ULONG got = 0;
        Require(stream->Read(buffer, sizeof buffer, &got) == S_OK, "stream read");
        if (got == 0) break;
        total += got;
        Require(total <= size, "read past the stream's size");
        for (ULONG i = 0; i < got; ++i) hash = (hash ^ buffer[i]) * 0x100000001b3ull;
    }
    Require(total == size, "stream reads back its size");
    LARGE_INTEGER move{};
    ULARGE_INTEGER at{};
    Require(stream->Seek(move, STREAM_SEEK_END, &at) == S_OK && at.QuadPart == size, "seek to the end");
    // Half the stream again through CopyTo into memory.
    move.QuadPart = static_cast<LONGLONG>(size / 2);
    Require(stream->Seek(move, STREAM_SEEK_SET, nullptr) == S_OK, "seek to the middle");
    Held<IStream> copy;
    if (CreateStreamOnHGlobal(nullptr, TRUE, &copy.p) == S_OK) {
        ULARGE_INTEGER all, read, written;
        all.QuadPart = ~0ull;
        Require(stream->CopyTo(copy.p, all, &read, &written) == S_OK, "copy to memory");
        Require(read.QuadPart == size - size / 2 && written.QuadPart == read.QuadPart, "copy counts");
    }
    return hash;
}

void WalkStorage(IStorage* storage, const std::u16string& path, std::vector<Seen>& seen) {
    Held<IEnumSTATSTG> elements;
    Require(storage->EnumElements(0, nullptr, 0, &elements.p) == S_OK, "enumerate");
    for (;;) {
        STATSTG stat{};
        ULONG fetched = 0;
        const HRESULT hr = elements.p->Next(1, &stat, &fetched);
        Require(SUCCEEDED(hr), "enumerator next");
        if (hr != S_OK) break;
        Require(fetched == 1 && stat.pwcsName, "enumerated name");
        const std::u16string name = stat.pwcsName;
        CoTaskMemFree(stat.pwcsName);
        Seen entry{path + u"/" + name, stat.type, stat.cbSize.QuadPart, stat.clsid, stat.grfStateBits, {}, {}, 0, false};
        if (stat.type == STGTY_STORAGE) {
            entry.created = stat.ctime;
            entry.modified = stat.mtime;
        }
        if (stat.type == STGTY_STREAM) {
            Held<IStream> stream;
            const HRESULT opened = storage->OpenStream(name.c_str(), nullptr, kOpenRead, 0, &stream.p);
            if (Openable(name)) Require(opened == S_OK, "an enumerated stream opens");
            if (opened == S_OK) {
                entry.opened = true;
                entry.hash = WalkStream(stream.p, stat.cbSize.QuadPart);
            }
            seen.push_back(entry);
        } else {
            Require(stat.type == STGTY_STORAGE, "element type");
            Held<IStorage> child;
            const HRESULT opened = storage->OpenStorage(name.c_str(), nullptr, kOpenRead, nullptr, 0, &child.p);
            if (Openable(name)) Require(opened == S_OK, "an enumerated storage opens");
            entry.opened = opened == S_OK;
            seen.push_back(entry);
            if (entry.opened) WalkStorage(child.p, entry.path, seen);
        }
    }
}

// Opens `bytes` as a compound file and walks it; false when refused.
bool OpenAndWalk(ILockBytes* bytes, std::vector<Seen>& seen) {
    Held<IStorage> root;
    const HRESULT hr = StgOpenStorageOnILockBytes(bytes, nullptr, kOpenRead, nullptr, 0, &root.p);
    if (FAILED(hr)) {
        Require(root.p == nullptr, "a refused open hands out nothing");
        return false;
    }
    Require(root.p != nullptr, "an open hands out the root");
    STATSTG stat{};
    Require(root.p->Stat(&stat, STATFLAG_NONAME) == S_OK && stat.type == STGTY_STORAGE, "root stat");
    seen.push_back({u"", stat.type, 0, stat.clsid, stat.grfStateBits, {}, {}, 0, true});
    WalkStorage(root.p, u"", seen);
    return true;
}

HRESULT CopyIntoMemory(const uint8_t* data, size_t size, ILockBytes** out) {
    HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, out);
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    if (size && FAILED(hr = (*out)->WriteAt(ULARGE_INTEGER{}, data, static_cast<ULONG>(size), &written))) {
        (*out)->Release();
        *out = nullptr;
    }
    return hr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    Held<ILockBytes> bytes;
    if (FAILED(CopyIntoMemory(data, size, &bytes.p))) return 0;
    const HRESULT signature = StgIsStorageILockBytes(bytes.p);
    Require(signature == S_OK || signature == S_FALSE, "signature check");

    std::vector<Seen> before;
    if (!OpenAndWalk(bytes.p, before)) return 0;
    Require(signature == S_OK, "an accepted file has the signature");

    // Write: a stream added in direct mode reaches the bytes on release.
    {
        Held<IStorage> root;
        if (StgOpenStorageOnILockBytes(bytes.p, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                       &root.p) != S_OK)
            Broken("a file that opens for reading opens for writing");
        Held<IStream> added;
        // The name may be taken already: then the existing element stays.
        if (root.p->CreateStream(u"Fuzz added", STGM_FAILIFTHERE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                 &added.p) != S_OK)
            return 0;
        static const char kText[] = "written by the fuzz target";
        Require(added.p->Write(kText, sizeof kText, nullptr) == S_OK, "write the added stream");
    }
    std::vector<Seen> after;
    Require(OpenAndWalk(bytes.p, after), "the written file reads back");
    std::vector<Seen> expected = before;
    bool found = false;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (it->path == u"/Fuzz added") {
            Require(it->type == STGTY_STREAM && it->size == sizeof("written by the fuzz target"), "added stream");
            after.erase(it);
            found = true;
            break;
        }
    }
    Require(found, "the added stream is there");
    // The root's modification time changes with the write; its other
    // attributes and every other element stay as they were.
    Require(after == expected, "the rest of the tree is as it was");
    return 0;
}
