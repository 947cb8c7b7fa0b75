// A storage inside a compound file (or its root): the directory operations
// of IStorage over one element of the tree.  Direct storages change the
// element in place; transacted ones change a copy that Commit hands to the
// parent (or the file) and Revert throws away.
#include "StorageFile.h"

#include <platform/com/ComObject.h>

#include <new>
#include <string_view>

namespace platform::com {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Copies the elements of `source` into `dest` through dest's interface, so
// that any storage can receive them.  Streams replace streams of the same
// name; storages merge into storages of the same name.
HRESULT CopyElementsTo(const StorageElement& source, IStorage* dest, bool skipStorages, bool skipStreams,
                       SNB exclude) {
    // Names match by CompareElementNames, so an exclude entry "DATA" also skips an element called
    // "data". A null list excludes nothing, and a null entry ends the list.
    auto excluded = [&](const std::u16string& name) {
        for (SNB n = exclude; n && *n; ++n)
            if (CompareElementNames(*n, name) == 0) return true;
        return false;
    };
    HRESULT hr = dest->SetClass(source.clsid);
    if (FAILED(hr)) return hr;
    // The full mask replaces all 32 state bits of dest instead of merging them with the ones it
    // had. An error here or below ends the copy at once, and whatever has already arrived in dest
    // stays there.
    if (FAILED(hr = dest->SetStateBits(source.stateBits, 0xFFFFFFFF))) return hr;
    constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    for (const auto& [key, child] : source.children) {
        if (excluded(child->name)) continue;
        if (child->kind == ElementKind::Stream) {
            if (skipStreams) continue;
            IStream* stream = nullptr;
            if (FAILED(hr = dest->CreateStream(child->name.c_str(), kCreate, 0, 0, &stream))) return hr;
            const auto& data = child->data;
            // Writes go in pieces of at most 1 MiB because Write takes a ULONG length while the
            // data size is a size_t. A stream of 2,500,000 bytes takes writes of 1,048,576,
            // 1,048,576 and 402,848 bytes. An empty stream is created but gets no write.
            for (size_t at = 0; at < data.size() && SUCCEEDED(hr);) {
                const ULONG chunk = static_cast<ULONG>(std::min<size_t>(data.size() - at, 1u << 20));
                hr = stream->Write(data.data() + at, chunk, nullptr);
                at += chunk;
            }
            // Released before hr is looked at, so a failed write does not leak the stream.
            stream->Release();
            if (FAILED(hr)) return hr;
        } else {
            if (skipStorages) continue;
            IStorage* storage = nullptr;
            // Opening comes first because creating with STGM_CREATE would replace an existing
            // storage instead of merging into it. When dest is a Storage and the name belongs to a
            // stream, OpenStorage answers STG_E_FILENOTFOUND and the create below then replaces
            // that stream.
            hr = dest->OpenStorage(child->name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                   &storage);
            if (FAILED(hr)) hr = dest->CreateStorage(child->name.c_str(), kCreate, 0, 0, &storage);
            if (FAILED(hr)) return hr;
            // The skip flags and the exclude list apply to the top level only; below it everything
            // is copied.
            hr = CopyElementsTo(*child, storage, false, false, nullptr);
            if (SUCCEEDED(hr)) hr = storage->Commit(STGC_DEFAULT);
            storage->Release();
            if (FAILED(hr)) return hr;
        }
    }
    return S_OK;
}

// One open handle on a storage element. Every public method takes the file's mutex before it
// touches the tree, then checks for reversion and access. c_.element is what the methods read and
// change: the shared element itself for a direct storage, a private deep copy for a transacted
// one. c_.live tells whether a change to it belongs to the file's own tree, and so has to mark the
// file dirty.
class Storage final : public ComObject<IStorage> {
public:
    // The count goes up once c_ is filled, since Opened() reads it. While it is above zero,
    // FindClosed and Replaceable in the parent refuse the element, as do renaming and moving it;
    // the destructor takes it back.
    explicit Storage(StorageContext context) : c_(std::move(context)) { ++Opened().openCount; }

    const StorageElement* Element() const { return c_.element.get(); }

    HRESULT STDMETHODCALLTYPE CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                           IStream** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        *out = nullptr;
        Lock lock(c_.file->Mutex());
        HRESULT hr = CheckChild(name, mode, reserved1 || reserved2, false);
        if (FAILED(hr)) return hr;
        if (mode & STGM_CONVERT) return STG_E_INVALIDFLAG;
        if (mode & STGM_TRANSACTED) return STG_E_INVALIDFUNCTION;  // streams are always direct
        // CheckChild compares only the access asked for with the parent's, so a request for a
        // read-only child could pass in a read-only parent. Creating changes the parent itself and
        // needs write access whatever the child's mode.
        if (!CanWrite(c_.mode)) return STG_E_ACCESSDENIED;
        // Comes after the other checks because it may already remove the old element of that name;
        // a call refused for its arguments must leave the storage as it was.
        if (FAILED(hr = Replaceable(name, mode))) return hr;
        auto element = NewElement(name, ElementKind::Stream);
        Insert(element);
        return NewStorageStream(c_.file, element, c_.live, mode, out);
    }

    HRESULT STDMETHODCALLTYPE OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2,
                                         IStream** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        *out = nullptr;
        Lock lock(c_.file->Mutex());
        HRESULT hr = CheckChild(name, mode, reserved1 || reserved2, true);
        if (FAILED(hr)) return hr;
        if (mode & STGM_TRANSACTED) return STG_E_INVALIDFUNCTION;
        ElementPtr element;
        // A stream that is already open is refused here, which is how the exclusive sharing that
        // CheckChild demands is enforced.
        if (FAILED(hr = FindClosed(name, ElementKind::Stream, element))) return hr;
        return NewStorageStream(c_.file, element, c_.live, mode, out);
    }

    HRESULT STDMETHODCALLTYPE CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                            IStorage** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        *out = nullptr;
        Lock lock(c_.file->Mutex());
        HRESULT hr = CheckChild(name, mode, reserved1 || reserved2, false);
        if (FAILED(hr)) return hr;
        if (mode & STGM_CONVERT) return STG_E_INVALIDFLAG;
        if (!CanWrite(c_.mode)) return STG_E_ACCESSDENIED;
        if (FAILED(hr = Replaceable(name, mode))) return hr;
        auto element = NewElement(name, ElementKind::Storage);
        element->created = element->modified = CurrentFileTime();
        Insert(element);
        // With STGM_TRANSACTED the new storage is in the parent at once, but empty; what is put
        // into it arrives there only when the child commits.
        return OpenChildStorage(element, mode, out);
    }

    HRESULT STDMETHODCALLTYPE OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                                          DWORD reserved, IStorage** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        *out = nullptr;
        Lock lock(c_.file->Mutex());
        // Neither a priority storage nor an exclude list is supported: passing either one gives
        // STG_E_INVALIDPARAMETER, just as a nonzero reserved value does.
        HRESULT hr = CheckChild(name, mode, priority || exclude || reserved, true);
        if (FAILED(hr)) return hr;
        ElementPtr element;
        if (FAILED(hr = FindClosed(name, ElementKind::Storage, element))) return hr;
        return OpenChildStorage(element, mode, out);
    }

    HRESULT STDMETHODCALLTYPE CopyTo(DWORD ciidExclude, const IID* rgiidExclude, SNB snbExclude,
                                     IStorage* dest) override {
        if (!dest || (ciidExclude && !rgiidExclude)) return STG_E_INVALIDPOINTER;
        Lock lock(c_.file->Mutex());
        if (Reverted()) return STG_E_REVERTED;
        if (!CanRead(c_.mode)) return STG_E_ACCESSDENIED;
        const StorageElement* target = ElementOf(dest);
        // Refuses a destination that is this storage or lies below it, since the copy would add to
        // the tree while walking it. For a storage of another implementation ElementOf gives null,
        // and the test is skipped.
        if (target && c_.element->Contains(target)) return STG_E_ACCESSDENIED;
        bool skipStorages = false, skipStreams = false;
        // Only these two interface ids have an effect; others in the list are ignored.
        for (DWORD i = 0; i < ciidExclude; ++i) {
            if (IsEqualIID(rgiidExclude[i], IID_IStorage)) skipStorages = true;
            if (IsEqualIID(rgiidExclude[i], IID_IStream)) skipStreams = true;
        }
        return CopyElementsTo(*c_.element, dest, skipStorages, skipStreams, snbExclude);
    }

    HRESULT STDMETHODCALLTYPE MoveElementTo(const OLECHAR* name, IStorage* dest, const OLECHAR* newName,
                                            DWORD flags) override {
        if (!dest) return STG_E_INVALIDPOINTER;
        if (flags != STGMOVE_MOVE && flags != STGMOVE_COPY) return STG_E_INVALIDFLAG;
        Lock lock(c_.file->Mutex());
        if (Reverted()) return STG_E_REVERTED;
        HRESULT hr = CheckName(name);
        if (FAILED(hr) || FAILED(hr = CheckName(newName))) return hr;
        if (flags == STGMOVE_MOVE && !CanWrite(c_.mode)) return STG_E_ACCESSDENIED;
        const auto found = c_.element->children.find(name);
        if (found == c_.element->children.end()) return STG_E_FILENOTFOUND;
        // Holds its own reference, because dest may be this very storage and its calls change the
        // map that `found` points into.
        const ElementPtr source = found->second;
        if (source->openCount > 0) return STG_E_ACCESSDENIED;
        const StorageElement* target = ElementOf(dest);
        if (target && source->Contains(target)) return STG_E_ACCESSDENIED;
        // Moving or copying an element onto itself is refused. The names compare without regard to
        // case, so "Data" to "DATA" within one storage is refused as well.
        if (target == c_.element.get() && CompareElementNames(name, newName) == 0) return STG_E_ACCESSDENIED;
        // Unlike CopyTo, nothing is replaced or merged here: with STGM_FAILIFTHERE a Storage as
        // destination answers STG_E_FILEALREADYEXISTS when newName is taken.
        constexpr DWORD kNew = STGM_FAILIFTHERE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
        if (source->kind == ElementKind::Stream) {
            IStream* stream = nullptr;
            if (FAILED(hr = dest->CreateStream(newName, kNew, 0, 0, &stream))) return hr;
            hr = stream->Write(source->data.data(), static_cast<ULONG>(source->data.size()), nullptr);
            stream->Release();
        } else {
            IStorage* storage = nullptr;
            if (FAILED(hr = dest->CreateStorage(newName, kNew, 0, 0, &storage))) return hr;
            hr = CopyElementsTo(*source, storage, false, false, nullptr);
            if (SUCCEEDED(hr)) hr = storage->Commit(STGC_DEFAULT);
            storage->Release();
        }
        if (FAILED(hr)) return hr;
        // The source goes only after the whole copy has succeeded, so a failed move leaves it in
        // place. DestroyElement locks the mutex again, which works because it is recursive.
        return flags == STGMOVE_MOVE ? DestroyElement(name) : S_OK;
    }

    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override {
        if (flags & ~DWORD{0xF}) return STG_E_INVALIDFLAG;
        Lock lock(c_.file->Mutex());
        if (Reverted()) return STG_E_REVERTED;
        // A direct storage has already made its changes in the tree, so only writing out the file
        // remains. If it is not live, it sits inside a transacted ancestor's copy and its changes
        // wait for that ancestor's commit.
        if (!c_.transacted) return c_.live ? c_.file->Flush() : S_OK;
        if (!CanWrite(c_.mode)) return STG_E_ACCESSDENIED;
        // Without a base element this is a transacted root, whose content replaces the tree of the
        // file itself.
        if (!c_.base) return c_.file->Replace(*c_.element);
        // The parent's element keeps its identity and receives deep copies, so this storage can go
        // on changing its own copy without touching what it committed.
        c_.base->AssignContent(*c_.element);
        // The base belongs to a copy held by a transacted ancestor. With two nested transacted
        // storages, the inner commit stops here and reaches the file only once the outer one
        // commits too.
        if (!c_.baseLive) return S_OK;
        c_.file->MarkDirty();
        return c_.file->Flush();
    }

    HRESULT STDMETHODCALLTYPE Revert() override {
        Lock lock(c_.file->Mutex());
        if (Reverted()) return STG_E_REVERTED;
        if (!c_.transacted) return S_OK;
        // Objects opened below this storage since the last commit are gone.
        for (auto& [key, child] : c_.element->children) child->MarkReverted();
        // Must follow the marking above: the assignment replaces the child elements, and objects
        // still holding the old ones learn of it only through their flag. The working element
        // itself is not marked, so this storage stays usable with the last committed content.
        c_.element->AssignContent(c_.base ? *c_.base : *c_.file->Tree());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE EnumElements(DWORD, void* reserved2, DWORD, IEnumSTATSTG** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        *out = nullptr;
        if (reserved2) return STG_E_INVALIDPARAMETER;
        Lock lock(c_.file->Mutex());
        if (Reverted()) return STG_E_REVERTED;
        if (!CanRead(c_.mode)) return STG_E_ACCESSDENIED;
        // The first and third parameters are ignored; only the reserved pointer is checked, and it
        // must be null.
        return NewStatEnumerator(c_.file, *c_.element, out);
    }

    HRESULT STDMETHODCALLTYPE DestroyElement(const OLECHAR* name) override {
        Lock lock(c_.file->Mutex());
        HRESULT hr = CheckWrite();
        if (FAILED(hr) || FAILED(hr = CheckName(name))) return hr;
        const auto found = c_.element->children.find(name);
        if (found == c_.element->children.end()) return STG_E_FILENOTFOUND;
        // Objects still open over the element answer STG_E_REVERTED.
        found->second->MarkReverted();
        c_.element->children.erase(found);
        Changed();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE RenameElement(const OLECHAR* oldName, const OLECHAR* newName) override {
        Lock lock(c_.file->Mutex());
        HRESULT hr = CheckWrite();
        if (FAILED(hr) || FAILED(hr = CheckName(oldName)) || FAILED(hr = CheckName(newName))) return hr;
        auto& children = c_.element->children;
        const auto found = children.find(oldName);
        if (found == children.end()) return STG_E_FILENOTFOUND;
        // Tested before the node is taken out, so a refused rename leaves the map untouched.
        if (children.count(newName)) return STG_E_FILEALREADYEXISTS;
        if (found->second->openCount > 0) return STG_E_ACCESSDENIED;
        // Map keys are const, so the node is extracted, changed and put back. The element object
        // stays the same, and its key and its name field have to change together because Insert
        // files elements under their name.
        auto node = children.extract(found);
        node.key() = newName;
        node.mapped()->name = newName;
        children.insert(std::move(node));
        Changed();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetElementTimes(const OLECHAR* name, const FILETIME* ctime, const FILETIME*,
                                              const FILETIME* mtime) override {
        Lock lock(c_.file->Mutex());
        HRESULT hr = CheckWrite();
        if (FAILED(hr)) return hr;
        // A null name means this storage itself.
        StorageElement* element = c_.element.get();
        if (name) {
            if (FAILED(hr = CheckName(name))) return hr;
            const auto found = c_.element->children.find(name);
            if (found == c_.element->children.end()) return STG_E_FILENOTFOUND;
            element = found->second.get();
        }
        // Streams keep no times in a compound file; access times are kept
        // for nothing.
        if (element->kind == ElementKind::Storage) {
            if (ctime) element->created = *ctime;
            if (mtime) element->modified = *mtime;
            // Changed() is not used here, as it would stamp the current time over the modification
            // time just set.
            if (c_.live) c_.file->MarkDirty();
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetClass(REFCLSID clsid) override {
        Lock lock(c_.file->Mutex());
        const HRESULT hr = CheckWrite();
        if (FAILED(hr)) return hr;
        c_.element->clsid = clsid;
        if (c_.live) c_.file->MarkDirty();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetStateBits(DWORD bits, DWORD mask) override {
        Lock lock(c_.file->Mutex());
        const HRESULT hr = CheckWrite();
        if (FAILED(hr)) return hr;
        // Bits outside the mask keep their value. With state 12, bits 3 and mask 6, 12 & ~6 leaves
        // 8 and 3 & 6 gives 2, so the new state is 10.
        c_.element->stateBits = (c_.element->stateBits & ~mask) | (bits & mask);
        if (c_.live) c_.file->MarkDirty();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override {
        Lock lock(c_.file->Mutex());
        if (Reverted()) return STG_E_REVERTED;
        if (!c_.root) return FillStat(*c_.element, c_.mode, flags, stat);
        // The root is named after its byte array (a file's path).
        HRESULT hr = FillStat(*c_.element, c_.mode, STATFLAG_NONAME, stat);
        if (FAILED(hr) || flags == STATFLAG_NONAME) return hr;
        STATSTG bytes{};
        // The name string that the byte array's Stat returned passes to the caller, who frees it
        // as for any Stat. If that call fails, the root is still reported with S_OK, without the
        // path.
        if (SUCCEEDED(c_.file->Bytes()->Stat(&bytes, STATFLAG_DEFAULT))) stat->pwcsName = bytes.pwcsName;
        return S_OK;
    }

private:
    // Releasing a direct, live storage writes the file out, and the result of that flush is
    // dropped. A transacted storage does not commit here: changes made since its last Commit
    // vanish with its copy.
    ~Storage() override {
        Lock lock(c_.file->Mutex());
        --Opened().openCount;
        if (c_.live && !Reverted()) c_.file->Flush();
    }

    // The element whose open count this object holds: a transacted
    // storage's copy stands for the element it commits to.
    StorageElement& Opened() { return c_.base ? *c_.base : *c_.element; }
    // Both flags count. A transacted copy is not among the parent's children, so when the parent
    // destroys or reverts the element, the mark reaches only the base.
    bool Reverted() const { return c_.element->reverted || (c_.base && c_.base->reverted); }

    HRESULT CheckWrite() const {
        if (Reverted()) return STG_E_REVERTED;
        return CanWrite(c_.mode) ? S_OK : STG_E_ACCESSDENIED;
    }

    static HRESULT CheckName(const OLECHAR* name) {
        if (!name) return STG_E_INVALIDPOINTER;
        return IsValidElementName(name) ? S_OK : STG_E_INVALIDNAME;
    }

    // The checks every create and open of an element shares.
    HRESULT CheckChild(const OLECHAR* name, DWORD mode, bool reserved, bool opening) const {
        if (Reverted()) return STG_E_REVERTED;
        HRESULT hr = CheckStorageMode(mode);
        if (FAILED(hr)) return hr;
        if (reserved) return STG_E_INVALIDPARAMETER;
        if (FAILED(hr = CheckName(name))) return hr;
        // The mask picks the sharing bits out of the mode. Exclusive sharing must be asked for
        // explicitly; a mode with no sharing flag fails.
        if ((mode & 0x70) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
        if (mode & (STGM_DELETEONRELEASE | STGM_PRIORITY)) return STG_E_INVALIDFUNCTION;
        if (opening && (mode & (STGM_CREATE | STGM_CONVERT))) return STG_E_INVALIDFLAG;
        // An element opens with no more access than its parent has.
        if (CanWrite(mode) && !CanWrite(c_.mode)) return STG_E_ACCESSDENIED;
        if (CanRead(mode) && !CanRead(c_.mode)) return STG_E_ACCESSDENIED;
        return S_OK;
    }

    // An element of the other kind counts as missing: opening a stream as a storage gives
    // STG_E_FILENOTFOUND. `element` is set only on success.
    HRESULT FindClosed(const OLECHAR* name, ElementKind kind, ElementPtr& element) const {
        const auto found = c_.element->children.find(name);
        if (found == c_.element->children.end() || found->second->kind != kind) return STG_E_FILENOTFOUND;
        if (found->second->openCount > 0) return STG_E_ACCESSDENIED;
        element = found->second;
        return S_OK;
    }

    // Before creating `name`: an element of that name goes when STGM_CREATE
    // asks for it, and only when nothing has it open.
    HRESULT Replaceable(const OLECHAR* name, DWORD mode) {
        const auto found = c_.element->children.find(name);
        if (found == c_.element->children.end()) return S_OK;
        if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
        if (found->second->openCount > 0) return STG_E_ACCESSDENIED;
        // Marked before it is erased, so that objects still held somewhere below the old element
        // answer STG_E_REVERTED instead of working on a detached tree. The parent's time is left
        // to the Insert that follows.
        found->second->MarkReverted();
        c_.element->children.erase(found);
        return S_OK;
    }

    // emplace leaves an existing entry alone, so callers run Replaceable first to make sure the
    // name is free.
    void Insert(const ElementPtr& element) {
        c_.element->children.emplace(element->name, element);
        Changed();
    }

    // Called when the set of children changes. Only a live storage marks the file; in a transacted
    // copy the new time travels with the content at Commit.
    void Changed() {
        c_.element->modified = CurrentFileTime();
        if (c_.live) c_.file->MarkDirty();
    }

    // Builds the context for a child storage. A direct child shares the parent's element and its
    // liveness; a transacted child gets a deep copy to work on and remembers the original as the
    // base to commit to.
    HRESULT OpenChildStorage(const ElementPtr& element, DWORD mode, IStorage** out) {
        StorageContext child;
        child.file = c_.file;
        child.mode = mode;
        if (mode & STGM_TRANSACTED) {
            child.transacted = true;
            child.base = element;
            child.baseLive = c_.live;
            try {
                child.element = element->DeepCopy();
            } catch (const std::bad_alloc&) {
                return STG_E_INSUFFICIENTMEMORY;
            }
        } else {
            child.element = element;
            child.live = c_.live;
        }
        return NewStorageObject(std::move(child), out);
    }

    StorageContext c_;
};

}  // namespace

HRESULT NewStorageObject(StorageContext context, IStorage** out) {
    // If the allocation fails, no Storage is constructed and the element's open count stays
    // unchanged.
    auto* storage = new (std::nothrow) Storage(std::move(context));
    if (!storage) return STG_E_INSUFFICIENTMEMORY;
    *out = storage;
    return S_OK;
}

// Gives null for a null pointer or for a storage that is not this class, which callers take as "no
// common tree to check". For a transacted storage the result is its working copy, not the base
// element.
const StorageElement* ElementOf(IStorage* storage) {
    const auto* ours = dynamic_cast<const Storage*>(storage);
    return ours ? ours->Element() : nullptr;
}

}  // namespace platform::com
