#include "MemoryDCPool.h"

CMemoryDCPool::CMemoryDCPool() noexcept {
    for (auto& slot : m_slots) slot.store(nullptr);
}

CMemoryDCPool::~CMemoryDCPool() {
    for (auto& slot : m_slots) {
        if (HDC hDC = slot.exchange(nullptr)) ::DeleteDC(hDC);
    }
}

HDC CMemoryDCPool::AcquireDC() noexcept {
    for (auto& slot : m_slots) {
        if (slot.load(std::memory_order_relaxed) == nullptr) continue;
        if (HDC hDC = slot.exchange(nullptr)) return hDC;
    }
    return ::CreateCompatibleDC(nullptr);
}

void CMemoryDCPool::ReleaseDC(HDC hDC) noexcept {
    for (auto& slot : m_slots) {
        if (hDC == nullptr) return;
        hDC = slot.exchange(hDC);
    }
    if (hDC) ::DeleteDC(hDC);
}

CMemoryDCPool& CMemoryDCPool::GetModulePool() noexcept {
    // Built on first use so that static images of other files may draw
    // while the module starts; each module linking this library has its own.
    static CMemoryDCPool pool;
    return pool;
}

