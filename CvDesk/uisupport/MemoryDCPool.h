// The module's pool of memory device contexts: four slots that hand out and
// take back compatible DCs of the screen by atomic exchanges, so that
// drawing into a bitmap never creates a DC per call and no lock is needed.
#pragma once
#include <afxwin.h>

#include <atomic>

class CMemoryDCPool {
public:
    static constexpr int SlotCount = 4;

    CMemoryDCPool() noexcept;
    // Deletes every DC still held.
    ~CMemoryDCPool();
    CMemoryDCPool(const CMemoryDCPool&) = delete;
    CMemoryDCPool& operator=(const CMemoryDCPool&) = delete;

    // The first held DC in slot order, taken out of its slot; a new
    // CreateCompatibleDC of the screen when every slot is empty.
    HDC AcquireDC() noexcept;
    // Puts hDC into slot 0; a DC already there moves on to the next slot,
    // and the one pushed out of the last slot is deleted.
    void ReleaseDC(HDC hDC) noexcept;

    // The pool of the module this library is linked into.
    static CMemoryDCPool& GetModulePool() noexcept;

private:
    std::atomic<HDC> m_slots[SlotCount];
};

