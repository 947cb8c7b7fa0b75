#include "model/DynArr.h"

#include "model/Diagnostics.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned kMaxCount = 65535;
// Arrays longer than this grow geometrically.
constexpr unsigned kGeometricFrom = 64;

// Reallocates the block to (capacity + 2) elements; null on failure with the
// old block untouched.
void* ReallocElements(DYNARR* h, unsigned capacity) {
    size_t bytes = static_cast<size_t>(capacity + 2) * h->ElementSize();
    return h->storage ? std::realloc(h->storage, bytes) : std::malloc(bytes);
}

// The elements a block holds for a count (the two spare ones aside): the
// rounded capacity, and for long arrays the next power of two above it, so
// that an array grown one element at a time (the paragraph list of a long
// document) is moved a logarithmic number of times rather than at every
// growth step.  Every block is sized by it, so the count alone says when
// the block must change.
unsigned BlockCapacity(unsigned count, unsigned growStep) {
    unsigned capacity = DARoundedCapacity(count, growStep);
    if (capacity <= kGeometricFrom) return capacity;
    unsigned power = kGeometricFrom;
    while (power < capacity) power <<= 1;
    return power;
}

}  // namespace

unsigned DARoundedCapacity(unsigned count, unsigned growStep) {
    if (count == 0) return 0;
    if (growStep == 0) growStep = 1;
    return ((count - 1) / growStep) * growStep + growStep;
}

DYNARR* DAConstruct__(uint16_t elemSize, DYNARR* header, uint16_t growStep, uint16_t count,
                      const char*, int) {
    if (!header || growStep == 0 || elemSize == 0) return nullptr;
    header->sizeLess1 = static_cast<uint16_t>(elemSize - 1);
    header->growExact = static_cast<uint16_t>((growStep & 0x7FFF) << 1);
    header->count = count;
    header->storage = nullptr;
    if (count != 0) {
        void* block = ReallocElements(header, BlockCapacity(count, header->GrowthStep()));
        if (!block) {
            header->count = 0;
        } else {
            header->storage = block;
        }
    }
    return header;
}

void DADestruct__(DYNARR* header) {
    if (!header) return;
    if (header->storage) {
        if (header->sizeLess1 == 0 && header->growExact == 0) {
            // A header that was never constructed does not own what it points at.
            DiagnosticTrace("Internal Error DADestruct__ !");
        } else {
            std::free(header->storage);
        }
    }
    header->storage = nullptr;
    header->count = 0;
    header->growExact &= static_cast<uint16_t>(~1u);
}

void DACopy__(DYNARR* dst, const DYNARR* src, const char* file, int line) {
    if (!dst || !src) return;
    uint16_t step = src->GrowthStep() ? static_cast<uint16_t>(src->GrowthStep()) : 1;
    if (!DAConstruct__(static_cast<uint16_t>(src->ElementSize()), dst, step, src->count, file, line)) return;
    if (dst->count && src->storage)
        std::memcpy(dst->storage, src->storage, static_cast<size_t>(dst->count) * dst->ElementSize());
}

void* DASetCount__(DYNARR* h, unsigned n, unsigned exact) {
    if (!h) return nullptr;
    if (n > kMaxCount) return nullptr;
    if (n == 0) {
        std::free(h->storage);
        h->storage = nullptr;
        h->count = 0;
        h->growExact = static_cast<uint16_t>((h->growExact & ~1u) | (exact & 1u));
        return nullptr;
    }
    unsigned capacity;
    bool realloc;
    if (exact != 0) {
        capacity = n;
        h->growExact |= 1u;
        realloc = true;
    } else {
        capacity = BlockCapacity(n, h->GrowthStep());
        realloc = h->IsExact() || !h->storage || BlockCapacity(h->count, h->GrowthStep()) != capacity;
        h->growExact &= static_cast<uint16_t>(~1u);
    }
    if (realloc) {
        void* block = ReallocElements(h, capacity);
        if (!block) return nullptr;
        h->storage = block;
    }
    h->count = static_cast<uint16_t>(n);
    return h->storage;
}

void DAShift__(unsigned elemSize, void* storage, unsigned count, unsigned index, unsigned removed,
               const void* src, unsigned inserted) {
    char* base = static_cast<char*>(storage);
    if (index + removed < count) {
        std::memmove(base + static_cast<size_t>(index + inserted) * elemSize,
                     base + static_cast<size_t>(index + removed) * elemSize,
                     static_cast<size_t>(count - index - removed) * elemSize);
    }
    if (src && inserted)
        std::memmove(base + static_cast<size_t>(index) * elemSize, src, static_cast<size_t>(inserted) * elemSize);
}

namespace {

unsigned NewCountOf(const DYNARR* h, unsigned i, unsigned r, unsigned k) {
    unsigned n = h->count;
    return (i + r < n) ? n + k - r : i + k;
}

}  // namespace

DYNARR* DAReplace__(DYNARR* h, unsigned i, unsigned r, const void* s, unsigned k) {
    if (!h) return nullptr;
    unsigned n = h->count;
    unsigned m = NewCountOf(h, i, r, k);
    if (m > kMaxCount) return nullptr;
    if (m > n && !DASetCount__(h, m, 0)) return nullptr;
    // Only the elements that existed before move: the tail runs to the old count.
    if (h->storage) DAShift__(h->ElementSize(), h->storage, n, i, r, s, k);
    if (m < n) DASetCount__(h, m, 0);
    return h;
}

int DAReserve__(DYNARR* h, unsigned i, unsigned r, unsigned k) {
    if (!h) return 0;
    unsigned n = h->count;
    unsigned m = NewCountOf(h, i, r, k);
    if (m > kMaxCount) return 0;
    if (m > n) {
        if (!DASetCount__(h, m, 0)) return 0;
        h->count = static_cast<uint16_t>(n);
    }
    return 1;
}

DYNARR* DAReplaceInPlace__(DYNARR* h, unsigned i, unsigned r, const void* s, unsigned k) {
    if (!h) return nullptr;
    unsigned n = h->count;
    unsigned m = NewCountOf(h, i, r, k);
    if (m > kMaxCount) return nullptr;
    if (m > n) {
        // The room was made by DAReserve__: only the count rises.
        if (!h->storage) return nullptr;
        h->count = static_cast<uint16_t>(m);
    }
    if (h->storage) DAShift__(h->ElementSize(), h->storage, n, i, r, s, k);
    if (m < n) DASetCount__(h, m, 0);
    return h;
}

void* DAEnsureSlot__(DYNARR* h, void* slot) {
    if (!h) return nullptr;
    // The slot may have been computed from null storage (an empty array).
    uintptr_t offset = reinterpret_cast<uintptr_t>(slot) - reinterpret_cast<uintptr_t>(h->storage);
    unsigned index = static_cast<unsigned>(offset / h->ElementSize());
    if (index < h->count) return slot;
    if (!DASetCount__(h, index + 1, 0)) return nullptr;
    return static_cast<char*>(h->storage) + static_cast<size_t>(index) * h->ElementSize();
}

void* DAEnsureSlotRef__(DYNARR* h, void** slotVar) {
    if (!slotVar) return nullptr;
    void* slot = DAEnsureSlot__(h, *slotVar);
    *slotVar = slot;
    return slot;
}

void* DAItem__(const DYNARR* h, unsigned index) {
    return static_cast<char*>(h->storage) + static_cast<size_t>(index) * h->ElementSize();
}

DYNARR* DANew__() {
    return static_cast<DYNARR*>(std::calloc(1, sizeof(DYNARR)));
}

void DADelete__(DYNARR* header) {
    std::free(header);
}
