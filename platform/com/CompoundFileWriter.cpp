// Writing the element tree as a version 3 compound file (512-byte sectors).
//
// Layout of a new image, from its first sector on: the FAT, the DIFAT (when
// the FAT needs more than the header's 109 entries), the directory, the mini
// FAT, the mini stream, then each large stream; every structure is one run
// of consecutive sectors.  Each storage's children form a red-black tree
// built balanced from the sorted names: the nodes of an incomplete last
// level are red, all others black, so every path has the same number of
// black nodes.
#include "CompoundFile.h"
#include "CompoundFileFormat.h"

#include <algorithm>
#include <new>

namespace platform::com {

using namespace cfb;

namespace {

// Turns an element tree into a complete file image in memory and then stores it in two stages. The
// tree is first flattened into numbered directory entries, then every structure gets its sector
// numbers, and then the image is rendered from both; each stage relies on the results of the one
// before. Sector numbers are absolute in the file, while the rendered buffer starts with the
// header followed directly by sector base_. The entries keep pointers into the tree and sizes
// taken from it, so the tree must stay unchanged until the image is rendered. The directory list
// is only appended to, so one writer object serves one write.
constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint32_t kEntriesPerFatSector = kSectorSize / 4;
constexpr std::uint32_t kEntriesPerDirectorySector = kSectorSize / kDirectoryEntrySize;

// Rounds up: 100 bytes in units of 64 give 2, and 0 gives 0. It also counts entries, with the
// entries per sector as the unit.
std::uint32_t SectorsFor(ULONGLONG bytes, std::uint32_t unit) {
    return static_cast<std::uint32_t>((bytes + unit - 1) / unit);
}

struct DirectoryEntry {
    const StorageElement* element = nullptr;  // null for the root
    BYTE type = kTypeUnused;
    BYTE colour = kBlack;
    std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
    // A mini sector number when mini is set, otherwise a regular sector number. For the root entry
    // it is where the mini stream starts.
    std::uint32_t start = kEndOfChain;
    ULONGLONG size = 0;
    bool mini = false;
};

class CompoundFileWriter {
public:
    explicit CompoundFileWriter(const StorageElement& root) : root_(root) {}

    // On entry extent is the live image to keep clear of; it is replaced once the new header has
    // been written and flushed.
    HRESULT Write(ILockBytes* bytes, ImageExtent& extent) {
        BuildDirectory();
        Lay(extent);
        std::vector<BYTE> image;
        try {
            image = Render();
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        // The sectors first, the header (which makes them live) after them.
        ULARGE_INTEGER at;
        // The header takes the first 512 bytes, so sector base_ starts at (base_ + 1) * 512, which
        // is 512 for base 0. The buffer's own first 512 bytes are the header and are skipped here.
        at.QuadPart = static_cast<ULONGLONG>(base_ + 1) * kSectorSize;
        HRESULT hr = WriteAll(bytes, at, image.data() + kSectorSize, image.size() - kSectorSize);
        if (FAILED(hr)) return hr;
        // Asks for the sectors to be stored before the header that points to them is written; if
        // this fails, the old header is still in place.
        if (FAILED(hr = bytes->Flush())) return hr;
        if (FAILED(hr = WriteAll(bytes, ULARGE_INTEGER{}, image.data(), kSectorSize))) return hr;
        if (FAILED(hr = bytes->Flush())) return hr;
        ULARGE_INTEGER end;
        // The file ends right after the new image. An old image that lay below it stays inside the
        // file as free sectors, while one above it is cut off.
        end.QuadPart = static_cast<ULONGLONG>(base_ + total_ + 1) * kSectorSize;
        // The old image is dead now; failing to trim it loses nothing.
        bytes->SetSize(end);
        extent.first = base_;
        extent.end = base_ + total_;
        return S_OK;
    }

private:
    static HRESULT WriteAll(ILockBytes* bytes, ULARGE_INTEGER at, const BYTE* data, size_t count) {
        while (count > 0) {
            // Goes in pieces of at most 1 MiB, which also keeps the count within a ULONG for very
            // large images.
            const ULONG chunk = static_cast<ULONG>(std::min<size_t>(count, 1u << 20));
            ULONG done = 0;
            const HRESULT hr = bytes->WriteAt(at, data, chunk, &done);
            if (FAILED(hr)) return hr;
            // A call that succeeds but stores fewer bytes than asked is treated as a full medium,
            // not retried.
            if (done != chunk) return STG_E_MEDIUMFULL;
            at.QuadPart += chunk;
            data += chunk;
            count -= chunk;
        }
        return S_OK;
    }

    // Numbers the entries: the root 0, then each storage's children in
    // tree order, level by level.
    void BuildDirectory() {
        entries_.push_back({nullptr, kTypeRoot});
        std::vector<std::pair<std::uint32_t, const StorageElement*>> storages{{0, &root_}};
        while (!storages.empty()) {
            // Copied, not referenced: the pop below removes the element, and AddSubtree may grow
            // this same vector.
            const auto [id, storage] = storages.back();
            storages.pop_back();
            std::vector<const StorageElement*> sorted;
            // The map's iteration order becomes the left-to-right order of the sibling tree.
            for (const auto& [key, child] : storage->children) sorted.push_back(child.get());
            if (sorted.empty()) continue;
            int height = 0;
            while ((size_t{1} << (height + 1)) - 1 < sorted.size()) ++height;  // levels 0..height
            // Five children give height 2, since 3 nodes are too few and 7 are enough, and 5 is
            // not 7, so the last level is incomplete. Three children fill height 1 exactly, so all
            // of them stay black.
            const bool perfect = (size_t{1} << (height + 1)) - 1 == sorted.size();
            // The right side of an assignment is evaluated first in C++17, so entries_[id] is
            // looked up after AddSubtree has finished growing the vector.
            entries_[id].child = AddSubtree(sorted, 0, sorted.size(), 0, height, perfect, storages);
        }
    }

    // Adds sorted[from, to) as a balanced subtree; its storages join
    // `storages` to have their own children numbered.
    std::uint32_t AddSubtree(const std::vector<const StorageElement*>& sorted, size_t from, size_t to, int depth,
                             int height, bool perfect,
                             std::vector<std::pair<std::uint32_t, const StorageElement*>>& storages) {
        if (from >= to) return kNoStream;
        // Taking the middle keeps both halves within one node of each other, so all levels but the
        // last are full. For five children the top is index 2, its children are 1 and 4, and
        // indexes 0 and 3 form the red last level.
        const size_t middle = from + (to - from) / 2;
        const auto id = static_cast<std::uint32_t>(entries_.size());
        const StorageElement* element = sorted[middle];
        DirectoryEntry e;
        e.element = element;
        e.type = element->kind == ElementKind::Storage ? kTypeStorage : kTypeStream;
        e.colour = depth == height && depth > 0 && !perfect ? kRed : kBlack;
        if (element->kind == ElementKind::Stream) e.size = element->data.size();
        // Added before the recursion, so a node's number is lower than those of the nodes beneath
        // it in the sibling tree.
        entries_.push_back(e);
        if (element->kind == ElementKind::Storage) storages.push_back({id, element});
        const std::uint32_t left = AddSubtree(sorted, from, middle, depth + 1, height, perfect, storages);
        const std::uint32_t right = AddSubtree(sorted, middle + 1, to, depth + 1, height, perfect, storages);
        // The links are stored by index after both calls, because the recursion may move the
        // entries and would leave a reference dangling.
        entries_[id].left = left;
        entries_[id].right = right;
        return id;
    }

    // Places every structure and stream; the image goes below the live one
    // when it fits there, else after it.
    void Lay(const ImageExtent& live) {
        ULONGLONG miniBytes = 0;
        std::uint32_t streamSectors = 0;
        for (auto& e : entries_) {
            if (e.type != kTypeStream || e.size == 0) continue;
            if (e.size < kMiniStreamCutoff) {
                e.mini = true;
                // Small streams are packed in entry order, each starting on a mini sector. Streams
                // of 100 and 70 bytes take 2 mini sectors each, so they start at 0 and 2 and the
                // mini stream is 256 bytes long.
                e.start = static_cast<std::uint32_t>(miniBytes / kMiniSectorSize);
                miniBytes += SectorsFor(e.size, kMiniSectorSize) * kMiniSectorSize;
            } else {
                streamSectors += SectorsFor(e.size, kSectorSize);
            }
        }
        miniSectors_ = static_cast<std::uint32_t>(miniBytes / kMiniSectorSize);
        miniStreamSize_ = miniBytes;
        directorySectors_ = SectorsFor(entries_.size(), kEntriesPerDirectorySector);
        miniFatSectors_ = SectorsFor(static_cast<ULONGLONG>(miniSectors_) * 4, kSectorSize);
        miniStreamSectors_ = SectorsFor(miniBytes, kSectorSize);
        const std::uint32_t data = directorySectors_ + miniFatSectors_ + miniStreamSectors_ + streamSectors;

        // Finds how many FAT and DIFAT sectors are needed when the FAT must also describe itself.
        // With base 0 and 200 other sectors, one FAT sector makes 201, which needs two; two make
        // 202, which two still cover. The FAT is indexed from sector 0, so the sectors below base
        // need entries as well. Counts do not shrink between rounds, which lets the loop settle.
        auto fit = [&](std::uint32_t base) {
            fatSectors_ = 1;
            difatSectors_ = 0;
            for (;;) {
                const std::uint32_t total = fatSectors_ + difatSectors_ + data;
                const std::uint32_t fat = SectorsFor(static_cast<ULONGLONG>(base) + total, kEntriesPerFatSector);
                const std::uint32_t difat =
                    fat > kHeaderFatEntries ? SectorsFor(fat - kHeaderFatEntries, kEntriesPerFatSector - 1) : 0;
                if (fat == fatSectors_ && difat == difatSectors_) return total;
                fatSectors_ = std::max(fat, fatSectors_);
                difatSectors_ = std::max(difat, difatSectors_);
            }
        };
        total_ = fit(0);
        base_ = 0;
        // An image at base 0 fits if its total does not exceed live.first. With 200 other sectors
        // and a live image at [100, 302), the 202 sectors do not fit, so base becomes 302. The
        // sizes are worked out again because the FAT must now reach past sector 302: it grows to 4
        // sectors and the total to 204.
        if (live.end > live.first && total_ > live.first) {
            base_ = live.end;
            total_ = fit(base_);
        }

        // From here on next moves through the runs in file order; Render relies on the same order
        // and counts. A structure with no sectors gets kEndOfChain as its start.
        std::uint32_t next = base_ + fatSectors_ + difatSectors_;
        firstDirectory_ = next;
        next += directorySectors_;
        firstMiniFat_ = miniFatSectors_ ? next : kEndOfChain;
        next += miniFatSectors_;
        miniStreamStart_ = miniStreamSectors_ ? next : kEndOfChain;
        next += miniStreamSectors_;
        for (auto& e : entries_) {
            if (e.type == kTypeStream && e.size > 0 && !e.mini) {
                e.start = next;
                next += SectorsFor(e.size, kSectorSize);
            }
        }
        // The format keeps the mini stream's start and length in the root's directory entry, where
        // ReadMiniStream looks for them.
        entries_[0].start = miniStreamStart_;
        entries_[0].size = miniStreamSize_;
    }

    // The header sector followed by the image's sectors.
    std::vector<BYTE> Render() const {
        // Zero-filled, so name terminators, unused fields and the padding after each stream need
        // no separate writes.
        std::vector<BYTE> out(static_cast<size_t>(total_ + 1) * kSectorSize, 0);
        // Maps an absolute sector number to its place in the buffer, one slot further on because
        // of the header: with base 302, sector 302 is at offset 512.
        auto sector = [&](std::uint32_t index) { return out.data() + static_cast<size_t>(index - base_ + 1) * kSectorSize; };

        // FAT: the runs, then the FAT's and DIFAT's own sectors.
        std::vector<std::uint32_t> fat(static_cast<size_t>(fatSectors_) * kEntriesPerFatSector, kFreeSector);
        // Chains consecutive sectors: start 5 and count 3 give 5 to 6, 6 to 7, and 7 to the end
        // marker.
        auto run = [&](std::uint32_t start, std::uint32_t count) {
            for (std::uint32_t i = 0; i < count; ++i) fat[start + i] = i + 1 < count ? start + i + 1 : kEndOfChain;
        };
        for (std::uint32_t i = 0; i < fatSectors_; ++i) fat[base_ + i] = kFatSector;
        for (std::uint32_t i = 0; i < difatSectors_; ++i) fat[base_ + fatSectors_ + i] = kDifatSector;
        // Needs no test for zero, since the root entry gives the directory at least one sector.
        run(firstDirectory_, directorySectors_);
        if (miniFatSectors_) run(firstMiniFat_, miniFatSectors_);
        if (miniStreamSectors_) run(miniStreamStart_, miniStreamSectors_);
        for (const auto& e : entries_)
            if (e.type == kTypeStream && e.size > 0 && !e.mini) run(e.start, SectorsFor(e.size, kSectorSize));
        for (std::uint32_t i = 0; i < fatSectors_; ++i)
            for (std::uint32_t j = 0; j < kEntriesPerFatSector; ++j)
                Put32(sector(base_ + i) + 4 * j, fat[static_cast<size_t>(i) * kEntriesPerFatSector + j]);

        // Header.
        BYTE* h = out.data();
        std::memcpy(h, kSignature, sizeof kSignature);
        Put16(h + header::kMinorVersion, 0x003E);
        Put16(h + header::kMajorVersion, 3);
        Put16(h + header::kByteOrder, 0xFFFE);
        // Shifts are powers of two: 9 for 512-byte sectors and, below, 6 for 64-byte mini sectors.
        // The reader refuses a version 3 header with other values.
        Put16(h + header::kSectorShift, 9);
        Put16(h + header::kMiniSectorShift, 6);
        Put32(h + header::kFatSectors, fatSectors_);
        Put32(h + header::kFirstDirectorySector, firstDirectory_);
        Put32(h + header::kMiniStreamCutoff, kMiniStreamCutoff);
        Put32(h + header::kFirstMiniFatSector, firstMiniFat_);
        Put32(h + header::kMiniFatSectors, miniFatSectors_);
        Put32(h + header::kFirstDifatSector, difatSectors_ ? base_ + fatSectors_ : kEndOfChain);
        Put32(h + header::kDifatSectors, difatSectors_);
        for (std::uint32_t i = 0; i < kHeaderFatEntries; ++i)
            Put32(h + header::kDifat + 4 * i, i < fatSectors_ ? base_ + i : kFreeSector);
        // DIFAT sectors: the FAT sectors past the header's, then the next link.
        for (std::uint32_t d = 0; d < difatSectors_; ++d) {
            BYTE* s = sector(base_ + fatSectors_ + d);
            for (std::uint32_t j = 0; j + 1 < kEntriesPerFatSector; ++j) {
                // The header lists FAT sectors 0 to 108, the first DIFAT sector starts at 109 and
                // the second at 109 + 127 = 236.
                const std::uint32_t fatIndex = kHeaderFatEntries + d * (kEntriesPerFatSector - 1) + j;
                Put32(s + 4 * j, fatIndex < fatSectors_ ? base_ + fatIndex : kFreeSector);
            }
            Put32(s + 4 * (kEntriesPerFatSector - 1), d + 1 < difatSectors_ ? base_ + fatSectors_ + d + 1 : kEndOfChain);
        }

        // Directory, with unused entries to the end of its last sector.
        for (std::uint32_t id = 0; id < directorySectors_ * kEntriesPerDirectorySector; ++id) {
            // Four entries share a sector, so entry 5 is in the directory's second sector at
            // offset 128.
            BYTE* p = sector(firstDirectory_ + id / kEntriesPerDirectorySector) +
                      (id % kEntriesPerDirectorySector) * kDirectoryEntrySize;
            // Set before the check for unused entries, because the buffer's zeros would read as
            // links to entry 0. The type of an unused entry stays 0, which is kTypeUnused.
            Put32(p + entry::kLeft, kNoStream);
            Put32(p + entry::kRight, kNoStream);
            Put32(p + entry::kChild, kNoStream);
            if (id >= entries_.size()) continue;
            const DirectoryEntry& e = entries_[id];
            const StorageElement& element = e.element ? *e.element : root_;
            const std::u16string name = e.element ? element.name : std::u16string(u"Root Entry");
            // Names must have at most 31 units: with the NUL that makes 64 bytes, all the room
            // before the length field.
            for (size_t i = 0; i < name.size(); ++i) Put16(p + 2 * i, name[i]);
            Put16(p + entry::kNameLength, static_cast<std::uint16_t>((name.size() + 1) * 2));
            p[entry::kType] = e.type;
            p[entry::kColour] = e.colour;
            Put32(p + entry::kLeft, e.left);
            Put32(p + entry::kRight, e.right);
            Put32(p + entry::kChild, e.child);
            // A stream's CLSID, state bits and times stay zero.
            if (e.type != kTypeStream) {
                PutGuid(p + entry::kClsid, element.clsid);
                Put32(p + entry::kStateBits, element.stateBits);
                PutFileTime(p + entry::kModified, element.modified);
                // The root keeps no creation time in the format.
                if (e.type == kTypeStorage) PutFileTime(p + entry::kCreated, element.created);
            }
            // Storages have no data and get 0; an empty stream, or a root without a mini stream,
            // gets the end marker.
            Put32(p + entry::kStartSector, e.type == kTypeStorage ? 0 : (e.size ? e.start : kEndOfChain));
            Put64(p + entry::kSize, e.size);
        }

        // Mini FAT and mini stream, then the large streams.
        std::uint32_t miniIndex = 0;
        // Visits the small streams in the same order as Lay, so miniIndex equals e.start when each
        // stream begins.
        for (const auto& e : entries_) {
            if (!e.mini) continue;
            const std::uint32_t count = SectorsFor(e.size, kMiniSectorSize);
            for (std::uint32_t i = 0; i < count; ++i, ++miniIndex) {
                BYTE* slot = sector(firstMiniFat_ + miniIndex / kEntriesPerFatSector) + 4 * (miniIndex % kEntriesPerFatSector);
                Put32(slot, i + 1 < count ? e.start + i + 1 : kEndOfChain);
            }
            const size_t offset = static_cast<size_t>(e.start) * kMiniSectorSize;
            // One copy may cross sector borders because the mini stream is a single consecutive
            // run. A stream at mini sector 9 has offset 576, which is byte 64 of the run's second
            // sector.
            std::memcpy(sector(miniStreamStart_ + offset / kSectorSize) + offset % kSectorSize, e.element->data.data(),
                        e.element->data.size());
        }
        // Marks the rest of the last mini FAT sector as free; left at zero, those entries would
        // read as links to mini sector 0.
        for (std::uint32_t i = miniIndex; i < miniFatSectors_ * kEntriesPerFatSector; ++i)
            Put32(sector(firstMiniFat_ + i / kEntriesPerFatSector) + 4 * (i % kEntriesPerFatSector), kFreeSector);
        for (const auto& e : entries_)
            if (e.type == kTypeStream && e.size > 0 && !e.mini)
                std::memcpy(sector(e.start), e.element->data.data(), e.element->data.size());
        return out;
    }

    const StorageElement& root_;
    std::vector<DirectoryEntry> entries_;
    // First sector of the new image and its length in sectors, header excluded.
    std::uint32_t base_ = 0, total_ = 0;
    std::uint32_t fatSectors_ = 0, difatSectors_ = 0, directorySectors_ = 0, miniFatSectors_ = 0;
    std::uint32_t miniStreamSectors_ = 0, miniSectors_ = 0;
    ULONGLONG miniStreamSize_ = 0;
    std::uint32_t firstDirectory_ = 0, firstMiniFat_ = kEndOfChain, miniStreamStart_ = kEndOfChain;
};

}  // namespace

// The allocations are made before the first byte is written, so running out of memory leaves the
// file and extent as they were.
HRESULT WriteCompoundFile(ILockBytes* bytes, const StorageElement& root, ImageExtent& extent) {
    try {
        return CompoundFileWriter(root).Write(bytes, extent);
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

}  // namespace platform::com
