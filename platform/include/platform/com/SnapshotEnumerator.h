// The layer's IEnumXXX objects: an enumerator over a snapshot of items taken
// when it is made, shared by the enumerator and its clones.  A traits class
// says how the snapshot holds an item (Hold, when it is taken; Drop, when the
// last enumerator goes), what a caller receives of it (Give: its own
// reference or copy) and which error a missing pointer gives.
#pragma once
#include <platform/com/ComObject.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::com {

template <class Item, class Traits>
class EnumSnapshot {
public:
    explicit EnumSnapshot(const std::vector<Item>& items) : items_(items) {
        for (Item& item : items_) Traits::Hold(item);
    }
    ~EnumSnapshot() {
        for (Item& item : items_) Traits::Drop(item);
    }
    EnumSnapshot(const EnumSnapshot&) = delete;
    EnumSnapshot& operator=(const EnumSnapshot&) = delete;
    const std::vector<Item>& Items() const { return items_; }

private:
    std::vector<Item> items_;
};

template <class Enum, class Item, class Traits>
class SnapshotEnumerator final : public ComObject<Enum> {
public:
    using Snapshot = EnumSnapshot<Item, Traits>;

    SnapshotEnumerator(std::shared_ptr<const Snapshot> snapshot, size_t next)
        : snapshot_(std::move(snapshot)), next_(next) {}

    // A new enumerator over its own snapshot of items, at the first item.
    static HRESULT Create(const std::vector<Item>& items, Enum** ppEnum) {
        if (ppEnum == nullptr) return Traits::kBadPointer;
        *ppEnum = new SnapshotEnumerator(std::make_shared<const Snapshot>(items), 0);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG count, Item* items, ULONG* fetched) override {
        if (items == nullptr || (count > 1 && fetched == nullptr)) return Traits::kBadPointer;
        const auto& all = snapshot_->Items();
        ULONG given = 0;
        for (; given < count && next_ < all.size(); ++given, ++next_) items[given] = Traits::Give(all[next_]);
        if (fetched != nullptr) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const size_t left = snapshot_->Items().size() - next_;
        next_ += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(Enum** copy) override {
        if (copy == nullptr) return Traits::kBadPointer;
        *copy = new SnapshotEnumerator(snapshot_, next_);
        return S_OK;
    }

private:
    std::shared_ptr<const Snapshot> snapshot_;
    size_t next_;
};

}  // namespace platform::com
