// Block allocation for the class library's lists and maps, and the POSITION
// handle their iteration uses.
//
// A CPlex is one heap block holding nMax elements of cbElement bytes each,
// chained to the blocks allocated before it; a list or map carves its nodes
// out of the chain and frees all of it at once when it empties.
#pragma once
#include <cstddef>
#include <new>
#include <platform/mfc/afx_core.h>

#ifndef PLATFORM_POSITION_DEFINED
#define PLATFORM_POSITION_DEFINED
// An opaque iteration position in a list or map; NULL is past the end.
struct __POSITION {};
typedef __POSITION* POSITION;
#endif

#ifndef BEFORE_START_POSITION
// The position a map iteration starts from, before its first association.
#define BEFORE_START_POSITION ((POSITION)(INT_PTR)-1)
#endif

struct alignas(std::max_align_t) CPlex {
    CPlex* pNext;

    void* data() { return this + 1; }

    // Allocates a block for nMax elements and puts it at the head of the
    // chain; throws CMemoryException when memory runs out.
    static CPlex* PASCAL Create(CPlex*& pHead, UINT_PTR nMax, UINT_PTR cbElement) {
        if (nMax == 0 || cbElement == 0 || nMax > (static_cast<UINT_PTR>(-1) - sizeof(CPlex)) / cbElement) {
            AfxThrowMemoryException();
        }
        void* pMemory = ::operator new(sizeof(CPlex) + nMax * cbElement, std::nothrow);
        if (pMemory == NULL) {
            AfxThrowMemoryException();
        }
        CPlex* p = static_cast<CPlex*>(pMemory);
        p->pNext = pHead;
        pHead = p;
        return p;
    }

    // Frees this block and every block chained after it.
    void FreeDataChain() {
        CPlex* p = this;
        while (p != NULL) {
            CPlex* pNextBlock = p->pNext;
            ::operator delete(static_cast<void*>(p));
            p = pNextBlock;
        }
    }
};
