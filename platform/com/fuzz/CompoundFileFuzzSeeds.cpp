// The seed corpus of the compound file fuzz target: files written through
// the storage functions (version 3), one version 4 file laid out by hand,
// and damaged copies of them, each damage a kind the reader must refuse.
#include "../CompoundFileFormat.h"
#include "CompoundFileFuzz.h"

#include <coml2api.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace platform::com::cfb;

namespace {

using Bytes = std::vector<BYTE>;

// Builds the seed files in memory, checks them, and writes them to a directory. The valid ones
// come from the storage functions or are laid out byte by byte, and the damaged ones are mostly
// patched copies of those. Each valid seed must open and each damaged one must be refused before
// the first file is written, so a failed check leaves the disk alone. Stream contents, classes and
// state bits follow from fixed numbers, which keeps what the seeds hold the same from run to run.
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// i * 31 alone repeats every 256 bytes, so i >> 8 shifts each following block: with seed 1, byte 0
// is 17 and byte 256 is 18. A sector read from the wrong place then tends to show.
std::vector<BYTE> Pattern(size_t size, unsigned seed) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 31 + seed * 17 + (i >> 8));
    return bytes;
}

bool AddStream(IStorage* storage, const char16_t* name, const Bytes& bytes) {
    IStream* stream = nullptr;
    if (storage->CreateStream(name, kCreate, 0, 0, &stream) != S_OK) return false;
    const bool ok = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr) == S_OK;
    stream->Release();
    return ok;
}

// The caller owns the returned storage and must release it; null means it was not created. The
// seed goes into both the class and the state bits, so seed 2 gives Data1 0x5EED0002 and state
// bits 2.
IStorage* AddStorage(IStorage* storage, const char16_t* name, unsigned seed) {
    IStorage* child = nullptr;
    if (storage->CreateStorage(name, kCreate, 0, 0, &child) != S_OK) return nullptr;
    CLSID clsid{};
    clsid.Data1 = 0x5EED0000u + seed;
    child->SetClass(clsid);
    child->SetStateBits(seed, 0xFFFFFFFF);
    return child;
}

// A file made by `fill` through the storage functions, as its bytes.
template <class Fill>
Bytes Written(Fill fill) {
    ILockBytes* lockBytes = nullptr;
    if (CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes) != S_OK) return {};
    IStorage* root = nullptr;
    bool ok = StgCreateDocfileOnILockBytes(lockBytes, kCreate, 0, &root) == S_OK;
    if (ok) {
        ok = fill(root);
        // Commit stands before && ok so that it runs even when fill failed. The root is then
        // released before the bytes are read.
        ok = root->Commit(STGC_DEFAULT) == S_OK && ok;
        root->Release();
    }
    Bytes bytes;
    STATSTG stat{};
    if (ok && lockBytes->Stat(&stat, STATFLAG_NONAME) == S_OK) {
        bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
        ULONG got = 0;
        lockBytes->ReadAt(ULARGE_INTEGER{}, bytes.data(), static_cast<ULONG>(bytes.size()), &got);
        // Trims to what was really read. A failure on the way leaves the result empty, which
        // WriteSeedCorpus reports as a bad seed.
        bytes.resize(got);
    }
    lockBytes->Release();
    return bytes;
}

// The root alone, with a class.
Bytes Empty() {
    return Written([](IStorage* root) {
        CLSID clsid{};
        clsid.Data1 = 0x5EEDu;
        return root->SetClass(clsid) == S_OK;
    });
}

// Mini streams only (below the cutoff), one of them empty, and a storage.
Bytes Small() {
    return Written([](IStorage* root) {
        bool ok = AddStream(root, u"Contents", Pattern(300, 1)) && AddStream(root, u"Empty", {}) &&
                  AddStream(root, u"\x05SummaryInformation", Pattern(64, 2));
        IStorage* sub = AddStorage(root, u"Settings", 1);
        if (!sub) return false;
        ok = AddStream(sub, u"Options", Pattern(100, 3)) && ok;
        sub->Release();
        return ok;
    });
}

// Regular streams across several FAT sectors, a mini stream that spans
// sectors, storages three deep, and enough entries for several directory
// sectors.
Bytes Large() {
    return Written([](IStorage* root) {
        // With 512-byte sectors 70000 bytes take 137 of them, more than the 128 entries one FAT
        // sector holds. 4096 bytes is the smallest size kept in regular sectors rather than the
        // mini stream.
        bool ok = AddStream(root, u"Big", Pattern(70000, 4)) && AddStream(root, u"AtTheCutoff", Pattern(4096, 5));
        for (int i = 0; i < 12; ++i) {
            const std::u16string name = u"Part " + std::u16string(1, static_cast<char16_t>(u'A' + i));
            // Sizes run from 200 to 1190 bytes, all below the cutoff. With the root and the other
            // elements this makes 20 directory entries, four to a sector, so five directory
            // sectors.
            ok = AddStream(root, name.c_str(), Pattern(200 + 90 * static_cast<size_t>(i), 6 + i)) && ok;
        }
        IStorage* outer = AddStorage(root, u"Outer", 2);
        if (!outer) return false;
        IStorage* middle = AddStorage(outer, u"Middle", 3);
        IStorage* inner = middle ? AddStorage(middle, u"Inner", 4) : nullptr;
        // A non-null inner implies a non-null middle, so the short circuit also guards the use of
        // middle. The releases below run whatever failed here.
        ok = inner && AddStream(inner, u"Deep", Pattern(5000, 20)) && AddStream(middle, u"Mid", Pattern(10, 21)) && ok;
        if (inner) inner->Release();
        if (middle) middle->Release();
        outer->Release();
        return ok;
    });
}

// The length is in bytes and counts the terminator: "Big" stores 8. The terminator itself is not
// written, so the entry must be zeroed beforehand. Before :: the name entry finds the namespace,
// not the parameter.
void Name(BYTE* entry, const std::u16string& name) {
    for (size_t i = 0; i < name.size(); ++i) Put16(entry + 2 * i, name[i]);
    Put16(entry + entry::kNameLength, static_cast<std::uint16_t>(2 * (name.size() + 1)));
}

// A version 4 file (4096-byte sectors): the header sector, then the FAT in
// sector 0, the directory in sector 1 and a 5000-byte stream in sectors 2
// and 3.  The storage functions write version 3 only.
Bytes Version4() {
    constexpr size_t kSector = 4096;
    // The header fills the first 4096 bytes, so sector n starts at (n + 1) * 4096 and sector 2 at
    // 12288. Fields not set below rely on the zero fill.
    Bytes f(5 * kSector, 0);
    std::copy(std::begin(kSignature), std::end(kSignature), f.begin());
    Put16(&f[header::kMinorVersion], 0x3E);
    Put16(&f[header::kMajorVersion], 4);
    Put16(&f[header::kByteOrder], 0xFFFE);
    // Sizes are stored as powers of two: 1 << 12 is 4096 and, for mini sectors, 1 << 6 is 64.
    Put16(&f[header::kSectorShift], 12);
    Put16(&f[header::kMiniSectorShift], 6);
    Put32(&f[header::kDirectorySectors], 1);
    Put32(&f[header::kFatSectors], 1);
    Put32(&f[header::kFirstDirectorySector], 1);
    Put32(&f[header::kMiniStreamCutoff], kMiniStreamCutoff);
    Put32(&f[header::kFirstMiniFatSector], kEndOfChain);
    Put32(&f[header::kFirstDifatSector], kEndOfChain);
    // The first slot names sector 0 as the only FAT sector. The other slots must be marked free,
    // as a zero there would name sector 0 again.
    Put32(&f[header::kDifat], 0);
    for (std::uint32_t i = 1; i < kHeaderFatEntries; ++i) Put32(&f[header::kDifat + 4 * i], kFreeSector);
    BYTE* fat = &f[kSector];
    for (size_t i = 0; i < kSector / 4; ++i) Put32(fat + 4 * i, kFreeSector);
    // One entry per sector: 0 is the FAT itself, 1 is the directory and ends at once, 2 leads to
    // 3, and 3 ends the stream.
    Put32(fat + 0, kFatSector);
    Put32(fat + 4, kEndOfChain);
    Put32(fat + 8, 3);
    Put32(fat + 12, kEndOfChain);
    BYTE* directory = &f[2 * kSector];
    // Unused entries need this too, since a zero link would point at entry 0, the root.
    for (size_t i = 0; i < kSector / kDirectoryEntrySize; ++i) {
        BYTE* e = directory + i * kDirectoryEntrySize;
        Put32(e + entry::kLeft, kNoStream);
        Put32(e + entry::kRight, kNoStream);
        Put32(e + entry::kChild, kNoStream);
    }
    BYTE* root = directory;
    Name(root, u"Root Entry");
    root[entry::kType] = kTypeRoot;
    root[entry::kColour] = kBlack;
    // Links are entry indexes, so 1 is the stream entry that follows the root.
    Put32(root + entry::kChild, 1);
    Put32(root + entry::kStartSector, kEndOfChain);
    BYTE* stream = directory + kDirectoryEntrySize;
    Name(stream, u"Big");
    stream[entry::kType] = kTypeStream;
    stream[entry::kColour] = kBlack;
    Put32(stream + entry::kStartSector, 2);
    // 5000 is above the cutoff, so the data lies in regular sectors and no mini stream is needed.
    // Only the low half of the size is written; the high half stays zero.
    Put32(stream + entry::kSize, 5000);
    const Bytes data = Pattern(5000, 30);
    std::copy(data.begin(), data.end(), f.begin() + 3 * kSector);
    return f;
}

// Whether `bytes` opens as a compound file.
bool Opens(const Bytes& bytes) {
    // Only the open is tried and no stream is read, so damage has to be caught by the open itself
    // for a seed to count as refused.
    ILockBytes* lockBytes = nullptr;
    if (CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes) != S_OK) return false;
    lockBytes->WriteAt(ULARGE_INTEGER{}, bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    IStorage* root = nullptr;
    const bool opens =
        StgOpenStorageOnILockBytes(lockBytes, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &root) == S_OK;
    if (root) root->Release();
    lockBytes->Release();
    return opens;
}

// Takes the bytes by value, so each damage starts from a whole copy and the valid seed stays
// intact.
template <class Damage>
Bytes Damaged(Bytes bytes, Damage damage) {
    damage(bytes);
    return bytes;
}

}  // namespace

namespace compound_file_fuzz {

int WriteSeedCorpus(const char* dir) {
    const std::pair<const char*, Bytes> valid[] = {
        {"empty.cfb", Empty()},
        {"small.cfb", Small()},
        {"large.cfb", Large()},
        {"version4.cfb", Version4()},
    };
    for (const auto& [name, bytes] : valid) {
        if (bytes.empty() || !Opens(bytes)) {
            std::fprintf(stderr, "seed %s does not read back\n", name);
            return 0;
        }
    }
    // These indexes follow the order of the valid array and must change with it.
    const Bytes& large = valid[2].second;
    const Bytes& v4 = valid[3].second;
    constexpr size_t kSector4 = 4096;
    const std::pair<const char*, Bytes> damaged[] = {
        {"damaged-truncated.cfb", Bytes(large.begin(), large.begin() + static_cast<long>(large.size() / 2))},
        {"damaged-sector-shift.cfb", Damaged(large, [](Bytes& f) { Put16(&f[header::kSectorShift], 10); })},
        {"damaged-fat-count.cfb", Damaged(large, [](Bytes& f) { Put32(&f[header::kFatSectors], 0x7FFFFFFF); })},
        // The stream's chain runs into itself.
        {"damaged-fat-loop.cfb", Damaged(v4, [](Bytes& f) { Put32(&f[kSector4 + 12], 3); })},
        // The stream's sibling is the root: the directory is a cycle.
        {"damaged-directory-cycle.cfb",
         Damaged(v4, [](Bytes& f) { Put32(&f[2 * kSector4 + kDirectoryEntrySize + entry::kLeft], 0); })},
        {"not-a-compound-file.txt", Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't', '\n'}},
    };
    for (const auto& [name, bytes] : damaged) {
        if (Opens(bytes)) {
            std::fprintf(stderr, "damaged seed %s opens\n", name);
            return 0;
        }
    }
    // Throws when the directory cannot be made; one that already exists is fine.
    std::filesystem::create_directories(dir);
    int written = 0;
    auto write = [&](const char* name, const Bytes& bytes) {
        std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A file that could not be opened leaves its stream failed and is not counted, while the
        // rest are still tried. A full run returns 10.
        if (out) ++written;
    };
    for (const auto& [name, bytes] : valid) write(name, bytes);
    for (const auto& [name, bytes] : damaged) write(name, bytes);
    return written;
}

}  // namespace compound_file_fuzz
