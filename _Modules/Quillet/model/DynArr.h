// DYNARR: the one growable array of the rich-text engine.
//
// A plain header over one block of C heap memory.  Elements are raw bytes of
// a fixed size, copied bit for bit and never constructed one by one.  Every
// list the engine keeps (paragraphs, pages, objects, tab stops, runs, chunks,
// lines) is one of these.  Counts are 16 bits; two spare elements always sit
// behind the capacity so that code may write one element past the count.
#pragma once

#include <cstddef>
#include <cstdint>

struct DYNARR {
    uint16_t sizeLess1;   // element size in bytes less one; 0 = never constructed
    uint16_t growExact;   // bits 1-15 growth step in elements, bit 0 the exact flag
    uint16_t count;       // elements in use
    void* storage;        // element block, null exactly when count is 0

    unsigned ElementSize() const { return sizeLess1 + 1u; }
    unsigned GrowthStep() const { return growExact >> 1; }
    bool IsExact() const { return (growExact & 1) != 0; }
    template <class T> T* At(unsigned index) const { return static_cast<T*>(storage) + index; }
};

// Size in bytes of a pointer element: the engine's pointer lists hold real
// pointers, so their element size is the platform's pointer width.
constexpr uint16_t kPtrElemSize = static_cast<uint16_t>(sizeof(void*));

DYNARR* DAConstruct__(uint16_t elemSize, DYNARR* header, uint16_t growStep, uint16_t count,
                      const char* file = nullptr, int line = 0);
void DADestruct__(DYNARR* header);
void DACopy__(DYNARR* dst, const DYNARR* src, const char* file = nullptr, int line = 0);
void* DASetCount__(DYNARR* header, unsigned newCount, unsigned exact);
DYNARR* DAReplace__(DYNARR* header, unsigned index, unsigned remove, const void* src, unsigned insert);
int DAReserve__(DYNARR* header, unsigned index, unsigned remove, unsigned insert);
DYNARR* DAReplaceInPlace__(DYNARR* header, unsigned index, unsigned remove, const void* src, unsigned insert);
void* DAEnsureSlot__(DYNARR* header, void* slot);
void* DAEnsureSlotRef__(DYNARR* header, void** slotVar);
void* DAItem__(const DYNARR* header, unsigned index);
DYNARR* DANew__();
void DADelete__(DYNARR* header);

// The tail mover behind replace: moves the elements behind index + removed
// by the difference, then copies the source elements (when given) to index.
void DAShift__(unsigned elemSize, void* storage, unsigned count, unsigned index, unsigned removed,
               const void* src, unsigned inserted);

// Rounded capacity of a count: 0 for 0, else the count rounded up to a
// multiple of the growth step.
unsigned DARoundedCapacity(unsigned count, unsigned growStep);
