// Reading a compound file into the element tree.  Every sector number, chain
// and directory link is checked before it is followed: a sector is used by
// one chain only (so a chain that loops, or two chains that share sectors,
// are caught the moment a sector comes round again), every stream's chain
// must hold its size, and every directory entry is reached once.  Memory
// read is therefore bounded by the file's size.
#include "CompoundFile.h"
#include "CompoundFileFormat.h"

#include <algorithm>
#include <new>
#include <utility>

namespace platform::com {

using namespace cfb;

namespace {

// Loads a compound file in one pass, from the header to a finished element tree. The header gives
// the sector size and the starting points, the FAT then makes chains readable, and the directory,
// mini FAT and mini stream are read through it before the tree is built. Each step uses fields
// filled by the one before, so the order in Read is fixed. All steps share claimed_, which both
// detects sectors used twice and yields the extent at the end. The caller's root and extent are
// assigned on success and stay as they were when a step fails.
class CompoundFileReader {
public:
    explicit CompoundFileReader(ILockBytes* bytes) : bytes_(bytes) {}

    HRESULT Read(ElementPtr& root, ImageExtent& extent) {
        HRESULT hr = ReadHeader();
        if (FAILED(hr)) return hr;
        if (FAILED(hr = ReadFat())) return hr;
        if (FAILED(hr = ReadDirectory())) return hr;
        if (FAILED(hr = ReadMiniStream())) return hr;
        if (FAILED(hr = BuildTree(root))) return hr;
        extent = Extent();
        return S_OK;
    }

private:
    static constexpr HRESULT kCorrupt = STG_E_DOCFILECORRUPT;

    HRESULT ReadHeader() {
        BYTE h[kHeaderSize] = {};
        ULONG got = 0;
        const HRESULT hr = bytes_->ReadAt(ULARGE_INTEGER{}, h, kHeaderSize, &got);
        if (FAILED(hr)) return hr;
        // A file too short for a header gets the same answer as one with a foreign signature: it
        // is not a compound file, as opposed to a damaged one.
        if (got < kHeaderSize || std::memcmp(h, kSignature, sizeof kSignature) != 0) return STG_E_FILEALREADYEXISTS;
        version_ = Get16(h + header::kMajorVersion);
        const std::uint16_t shift = Get16(h + header::kSectorShift);
        if (Get16(h + header::kByteOrder) != 0xFFFE) return STG_E_INVALIDHEADER;
        // The shift is the power of two of the sector size, and it must match the version: 9 gives
        // 512 bytes for version 3, 12 gives 4096 for version 4.
        if (!((version_ == 3 && shift == 9) || (version_ == 4 && shift == 12))) return STG_E_INVALIDHEADER;
        if (Get16(h + header::kMiniSectorShift) != 6) return STG_E_INVALIDHEADER;
        if (Get32(h + header::kMiniStreamCutoff) != kMiniStreamCutoff) return STG_E_INVALIDHEADER;
        sectorSize_ = 1u << shift;
        fatSectors_ = Get32(h + header::kFatSectors);
        firstDirectory_ = Get32(h + header::kFirstDirectorySector);
        firstMiniFat_ = Get32(h + header::kFirstMiniFatSector);
        miniFatSectors_ = Get32(h + header::kMiniFatSectors);
        firstDifat_ = Get32(h + header::kFirstDifatSector);
        for (std::uint32_t i = 0; i < kHeaderFatEntries; ++i) headerDifat_[i] = Get32(h + header::kDifat + 4 * i);

        STATSTG stat{};
        const HRESULT st = bytes_->Stat(&stat, STATFLAG_NONAME);
        if (FAILED(st)) return st;
        const ULONGLONG size = stat.cbSize.QuadPart;
        // Counts the sectors after the header's, rounding a partial last one up. With 512-byte
        // sectors, a file of 1600 bytes has 1088 after the header, so 3 sectors, the third holding
        // 64 bytes.
        const ULONGLONG sectors = size > sectorSize_ ? (size - sectorSize_ + sectorSize_ - 1) / sectorSize_ : 0;
        // The cap keeps every valid index below the reserved marker values, so Claim refuses those
        // markers by its range test alone.
        sectorCount_ = static_cast<std::uint32_t>(std::min<ULONGLONG>(sectors, kMaxRegularSector));
        claimed_.assign(sectorCount_, false);
        return S_OK;
    }

    // A sector as stored; the tail of a last sector that the file cuts short
    // reads as zeros.
    HRESULT ReadSector(std::uint32_t index, BYTE* out) {
        ULARGE_INTEGER at;
        // The header takes up one whole sector, so sector 0 starts at offset 512 in version 3 and
        // at 4096 in version 4.
        at.QuadPart = (static_cast<ULONGLONG>(index) + 1) * sectorSize_;
        ULONG got = 0;
        const HRESULT hr = bytes_->ReadAt(at, out, sectorSize_, &got);
        if (FAILED(hr)) return hr;
        std::fill(out + got, out + sectorSize_, BYTE{0});
        return S_OK;
    }

    // Takes a sector for one structure; a sector past the end, or one that
    // another chain (or this one, earlier) already took, is corruption.
    HRESULT Claim(std::uint32_t index) {
        // The range test comes first because it guards the lookup in claimed_.
        if (index >= sectorCount_ || claimed_[index]) return kCorrupt;
        claimed_[index] = true;
        return S_OK;
    }

    HRESULT ReadFat() {
        // Bounds the reservations below by the real size of the file before the header's count is
        // used.
        if (fatSectors_ > sectorCount_) return kCorrupt;
        std::vector<std::uint32_t> fatList;
        fatList.reserve(fatSectors_);
        for (std::uint32_t i = 0; i < kHeaderFatEntries && fatList.size() < fatSectors_; ++i)
            fatList.push_back(headerDifat_[i]);
        std::vector<BYTE> sector(sectorSize_);
        const std::uint32_t perSector = sectorSize_ / 4;
        std::uint32_t next = firstDifat_;
        // The loop runs until the header's count is reached, not until the chain ends. A chain
        // that ends early puts kEndOfChain into next, which Claim refuses.
        while (fatList.size() < fatSectors_) {
            HRESULT hr = Claim(next);
            if (FAILED(hr)) return hr;
            if (FAILED(hr = ReadSector(next, sector.data()))) return hr;
            // The last slot of a DIFAT sector links to the next one, so a 512-byte sector lists
            // 127 FAT sectors and not 128.
            for (std::uint32_t i = 0; i + 1 < perSector && fatList.size() < fatSectors_; ++i)
                fatList.push_back(Get32(sector.data() + 4 * i));
            next = Get32(sector.data() + 4 * (perSector - 1));
        }
        // The FAT sectors are joined in list order, so fat_[n] is the entry of sector n: the
        // sector that follows it in its chain, or a marker.
        fat_.reserve(static_cast<size_t>(fatSectors_) * perSector);
        for (std::uint32_t index : fatList) {
            HRESULT hr = Claim(index);
            if (FAILED(hr)) return hr;
            if (FAILED(hr = ReadSector(index, sector.data()))) return hr;
            for (std::uint32_t i = 0; i < perSector; ++i) fat_.push_back(Get32(sector.data() + 4 * i));
        }
        return S_OK;
    }

    // Follows a chain of regular sectors, claiming each, and returns its
    // bytes (at least `minimum` of them, else the chain is too short).
    HRESULT ReadChain(std::uint32_t start, ULONGLONG minimum, std::vector<BYTE>& out) {
        out.clear();
        std::vector<std::uint32_t> chain;
        // A start of kEndOfChain gives an empty chain, which passes when minimum is 0. The whole
        // chain is followed and claimed before any of its data is read, so a broken link is found
        // without allocating the output.
        for (std::uint32_t at = start; at != kEndOfChain;) {
            if (at >= fat_.size()) return kCorrupt;
            const HRESULT hr = Claim(at);
            if (FAILED(hr)) return hr;
            chain.push_back(at);
            at = fat_[at];
        }
        // Chains hold whole sectors: a minimum of 1000 bytes needs two sectors of 512. The output
        // keeps the full sectors, and callers that know an exact size cut it down themselves.
        if (static_cast<ULONGLONG>(chain.size()) * sectorSize_ < minimum) return kCorrupt;
        try {
            out.resize(chain.size() * sectorSize_);
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        for (size_t i = 0; i < chain.size(); ++i) {
            const HRESULT hr = ReadSector(chain[i], out.data() + i * sectorSize_);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    }

    HRESULT ReadDirectory() {
        // Asking for at least one entry's size makes Entry(0) valid below; an empty directory
        // chain is refused here.
        HRESULT hr = ReadChain(firstDirectory_, kDirectoryEntrySize, directory_);
        if (FAILED(hr)) return hr;
        entryCount_ = static_cast<std::uint32_t>(directory_.size() / kDirectoryEntrySize);
        if (Entry(0)[entry::kType] != kTypeRoot) return kCorrupt;
        // Either header field is enough to make the mini FAT be read. Its length comes from the
        // chain itself, not from miniFatSectors_.
        if (firstMiniFat_ != kEndOfChain || miniFatSectors_ != 0) {
            std::vector<BYTE> bytes;
            if (FAILED(hr = ReadChain(firstMiniFat_, 0, bytes))) return hr;
            miniFat_.resize(bytes.size() / 4);
            for (size_t i = 0; i < miniFat_.size(); ++i) miniFat_[i] = Get32(bytes.data() + 4 * i);
        }
        return S_OK;
    }

    // Does no range check; callers compare id with entryCount_ first, or use entry 0, which
    // ReadDirectory has made sure exists.
    const BYTE* Entry(std::uint32_t id) const { return directory_.data() + static_cast<size_t>(id) * kDirectoryEntrySize; }

    ULONGLONG StreamSize(const BYTE* e) const {
        // Version 3 files may leave the high half of the size uninitialised.
        return version_ == 3 ? Get32(e + entry::kSize) : Get64(e + entry::kSize);
    }

    HRESULT ReadMiniStream() {
        const BYTE* root = Entry(0);
        // The root entry's start and size fields describe the mini stream, the shared container of
        // all small streams.
        const ULONGLONG size = StreamSize(root);
        if (size == 0) return S_OK;
        const HRESULT hr = ReadChain(Get32(root + entry::kStartSector), size, miniStream_);
        if (FAILED(hr)) return hr;
        miniStream_.resize(static_cast<size_t>(size));
        // Rounds up so that a partial last mini sector can be claimed too: a mini stream of 100
        // bytes has 2 of them.
        miniClaimed_.assign((size + kMiniSectorSize - 1) / kMiniSectorSize, false);
        return S_OK;
    }

    HRESULT ReadMiniChain(std::uint32_t start, ULONGLONG size, std::vector<BYTE>& out) {
        std::vector<std::uint32_t> chain;
        for (std::uint32_t at = start; at != kEndOfChain;) {
            // Mini sectors are numbered within the mini stream, so they have their own claim list
            // apart from claimed_. A link must lie inside both the mini FAT and the mini stream;
            // the claim stops loops and sharing.
            if (at >= miniFat_.size() || at >= miniClaimed_.size() || miniClaimed_[at]) return kCorrupt;
            miniClaimed_[at] = true;
            chain.push_back(at);
            at = miniFat_[at];
        }
        if (static_cast<ULONGLONG>(chain.size()) * kMiniSectorSize < size) return kCorrupt;
        out.resize(static_cast<size_t>(size));
        for (size_t i = 0; i * kMiniSectorSize < size; ++i) {
            const size_t from = static_cast<size_t>(chain[i]) * kMiniSectorSize;
            // The last piece may be partial: a stream of 100 bytes copies 64 and then 36. Spare
            // mini sectors at the end of a chain are claimed but not copied.
            const size_t count = std::min<size_t>(kMiniSectorSize, static_cast<size_t>(size) - i * kMiniSectorSize);
            // The index test above lets the last mini sector through even when the mini stream
            // ends inside it, so the bytes wanted are checked against the real end.
            if (from + count > miniStream_.size()) return kCorrupt;
            std::memcpy(out.data() + i * kMiniSectorSize, miniStream_.data() + from, count);
        }
        return S_OK;
    }

    static void ReadAttributes(const BYTE* e, StorageElement& element) {
        GetGuid(e + entry::kClsid, element.clsid);
        element.stateBits = Get32(e + entry::kStateBits);
        GetFileTime(e + entry::kCreated, element.created);
        GetFileTime(e + entry::kModified, element.modified);
    }

    HRESULT ReadName(const BYTE* e, std::u16string& name) const {
        const std::uint16_t bytes = Get16(e + entry::kNameLength);
        // The length includes the two-byte NUL, so 4 to 64 bytes mean 1 to 31 characters. A
        // four-character name is stored as 10, and 10 / 2 - 1 gives 4 units.
        if (bytes < 4 || bytes > 64 || bytes % 2) return kCorrupt;
        const size_t units = bytes / 2 - 1;
        name.clear();
        for (size_t i = 0; i < units; ++i) {
            const char16_t c = Get16(e + 2 * i);
            if (c == 0) return kCorrupt;
            name.push_back(c);
        }
        return Get16(e + 2 * units) == 0 ? S_OK : kCorrupt;
    }

    // Walks the directory from the root, each storage's children through
    // their sibling tree.  Explicit stacks keep deep or long trees off the
    // call stack.
    HRESULT BuildTree(ElementPtr& rootOut) {
        // The root gets this fixed name; the one stored in its entry is neither read nor checked.
        auto root = NewElement(u"Root Entry", ElementKind::Storage);
        ReadAttributes(Entry(0), *root);
        std::vector<bool> visited(entryCount_, false);
        // Marks the root as reached, so a link back to entry 0 is refused like any other repeated
        // entry.
        visited[0] = true;
        struct Pending {
            // Not an owner. The element is kept alive by its parent's children, or by the local
            // root, until the tree is handed over.
            StorageElement* storage;
            std::uint32_t child;
            int depth;
        };
        std::vector<Pending> storages{{root.get(), Get32(Entry(0) + entry::kChild), 0}};
        while (!storages.empty()) {
            const Pending pending = storages.back();
            storages.pop_back();
            // The root has depth 0 and each nested storage one more, so storages at depth 1000 are
            // still accepted.
            if (pending.depth > kMaxStorageDepth) return kCorrupt;
            std::vector<std::uint32_t> siblings;
            if (pending.child != kNoStream) siblings.push_back(pending.child);
            while (!siblings.empty()) {
                const std::uint32_t id = siblings.back();
                siblings.pop_back();
                // Refuses links past the directory and any entry reached before, which also ends a
                // loop in the sibling links.
                if (id >= entryCount_ || visited[id]) return kCorrupt;
                visited[id] = true;
                const BYTE* e = Entry(id);
                const BYTE type = e[entry::kType];
                if (type != kTypeStorage && type != kTypeStream) return kCorrupt;
                std::u16string name;
                HRESULT hr = ReadName(e, name);
                if (FAILED(hr)) return hr;
                auto element = NewElement(name, type == kTypeStorage ? ElementKind::Storage : ElementKind::Stream);
                ReadAttributes(e, *element);
                if (type == kTypeStream) {
                    const ULONGLONG size = StreamSize(e);
                    // An empty stream's start sector is ignored, whatever it holds, and its data
                    // stays empty.
                    if (size > 0) {
                        const std::uint32_t start = Get32(e + entry::kStartSector);
                        // The size alone decides which numbering start belongs to: mini sectors
                        // for 4095 bytes, regular sectors for 4096.
                        hr = size < kMiniStreamCutoff ? ReadMiniChain(start, size, element->data)
                                                      : ReadChain(start, size, element->data);
                        if (FAILED(hr)) return hr;
                        // ReadChain returns whole sectors, so a stream of 5000 bytes arrives as
                        // 5120 with 512-byte sectors and is cut here.
                        element->data.resize(static_cast<size_t>(size));
                    }
                } else {
                    storages.push_back({element.get(), Get32(e + entry::kChild), pending.depth + 1});
                }
                if (!pending.storage->children.emplace(name, element).second) return kCorrupt;  // a name twice
                // The left and right links lead to further children of the same storage. Order and
                // colours of the sibling tree are not checked, since every entry is reached
                // whatever the shape.
                for (std::uint32_t link : {Get32(e + entry::kLeft), Get32(e + entry::kRight)})
                    if (link != kNoStream) siblings.push_back(link);
            }
        }
        rootOut = std::move(root);
        return S_OK;
    }

    // Spans from the lowest claimed sector to one past the highest. With 2, 3 and 7 claimed the
    // result is [2, 8): unclaimed sectors in between count as occupied, so the writer keeps clear
    // of the whole span.
    ImageExtent Extent() const {
        ImageExtent extent;
        const auto first = std::find(claimed_.begin(), claimed_.end(), true);
        if (first == claimed_.end()) return extent;
        const auto last = std::find(claimed_.rbegin(), claimed_.rend(), true);
        extent.first = static_cast<std::uint32_t>(first - claimed_.begin());
        extent.end = static_cast<std::uint32_t>(claimed_.rend() - last);
        return extent;
    }

    // Borrowed: no reference is added or released, so the caller keeps the byte array alive during
    // the read.
    ILockBytes* bytes_;
    std::uint16_t version_ = 3;
    std::uint32_t sectorSize_ = 512;
    std::uint32_t sectorCount_ = 0;
    std::uint32_t fatSectors_ = 0, firstDirectory_ = 0, firstMiniFat_ = 0, miniFatSectors_ = 0, firstDifat_ = 0;
    std::uint32_t headerDifat_[kHeaderFatEntries] = {};
    // One flag per regular sector and one per mini sector, set when a structure or stream takes
    // it.
    std::vector<bool> claimed_, miniClaimed_;
    std::vector<std::uint32_t> fat_, miniFat_;
    std::vector<BYTE> directory_, miniStream_;
    std::uint32_t entryCount_ = 0;
};

}  // namespace

// Turns a failed allocation anywhere in the read into an HRESULT, so that bad_alloc does not reach
// the caller.
HRESULT ReadCompoundFile(ILockBytes* bytes, ElementPtr& root, ImageExtent& extent) {
    try {
        return CompoundFileReader(bytes).Read(root, extent);
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

// Looks at the signature bytes alone. A file shorter than these gives S_FALSE and not an error.
HRESULT CheckCompoundFileSignature(ILockBytes* bytes) {
    BYTE start[sizeof kSignature] = {};
    ULONG got = 0;
    const HRESULT hr = bytes->ReadAt(ULARGE_INTEGER{}, start, sizeof start, &got);
    if (FAILED(hr)) return hr;
    return got == sizeof start && std::memcmp(start, kSignature, sizeof start) == 0 ? S_OK : S_FALSE;
}

}  // namespace platform::com
