// IEnumSTATSTG over a storage's elements: a snapshot of the elements, in the
// directory's name order, taken when the enumerator is made.
#include "StorageFile.h"
#include "StorageTaskMemory.h"

#include <platform/com/ComObject.h>

#include <new>
#include <vector>

namespace platform::com {

namespace {

struct Snapshot {
    std::vector<STATSTG> stats;  // without names
    std::vector<std::u16string> names;
};

class StatEnumerator final : public ComObject<IEnumSTATSTG> {
public:
    explicit StatEnumerator(std::shared_ptr<const Snapshot> snapshot) : snapshot_(std::move(snapshot)) {}

    HRESULT STDMETHODCALLTYPE Next(ULONG celt, STATSTG* rgelt, ULONG* pceltFetched) override {
        if (pceltFetched) *pceltFetched = 0;
        if (!rgelt) return STG_E_INVALIDPOINTER;
        if (!pceltFetched && celt != 1) return STG_E_INVALIDPARAMETER;
        ULONG fetched = 0;
        while (fetched < celt && next_ < snapshot_->stats.size()) {
            STATSTG stat = snapshot_->stats[next_];
            stat.pwcsName = TaskMemName(snapshot_->names[next_]);
            if (!stat.pwcsName) {
                for (ULONG i = 0; i < fetched; ++i) {
                    CoTaskMemFree(rgelt[i].pwcsName);
                    rgelt[i].pwcsName = nullptr;
                }
                next_ -= fetched;
                return STG_E_INSUFFICIENTMEMORY;
            }
            rgelt[fetched++] = stat;
            ++next_;
        }
        if (pceltFetched) *pceltFetched = fetched;
        return fetched == celt ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE Skip(ULONG celt) override {
        const size_t left = snapshot_->stats.size() - next_;
        if (celt > left) {
            next_ = snapshot_->stats.size();
            return S_FALSE;
        }
        next_ += celt;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(IEnumSTATSTG** ppenum) override {
        if (!ppenum) return STG_E_INVALIDPOINTER;
        auto* copy = new (std::nothrow) StatEnumerator(snapshot_);
        if (!copy) return STG_E_INSUFFICIENTMEMORY;
        copy->next_ = next_;
        *ppenum = copy;
        return S_OK;
    }

private:
    ~StatEnumerator() override = default;

    std::shared_ptr<const Snapshot> snapshot_;
    size_t next_ = 0;
};

}  // namespace

HRESULT NewStatEnumerator(FilePtr file, const StorageElement& storage, IEnumSTATSTG** out) {
    auto snapshot = std::make_shared<Snapshot>();
    {
        std::lock_guard<std::recursive_mutex> lock(file->Mutex());
        for (const auto& [key, child] : storage.children) {
            STATSTG stat{};
            FillStat(*child, 0, STATFLAG_NONAME, &stat);
            snapshot->stats.push_back(stat);
            snapshot->names.push_back(child->name);
        }
    }
    auto* enumerator = new (std::nothrow) StatEnumerator(std::move(snapshot));
    if (!enumerator) return STG_E_INSUFFICIENTMEMORY;
    *out = enumerator;
    return S_OK;
}

}  // namespace platform::com
