// The saved device-context guard.
#include "SaveDC.h"

CSaveDC::CSaveDC(CDC* pDC) : m_nSavedDC(0), m_pDC(nullptr) {
    if (pDC != nullptr) SaveDC(pDC);
}

CSaveDC::~CSaveDC() { RestoreDC(); }

void CSaveDC::SaveDC(CDC* pDC) {
    m_pDC = pDC;
    m_nSavedDC = pDC != nullptr ? pDC->SaveDC() : 0;
}

void CSaveDC::RestoreDC() {
    if (m_pDC != nullptr) m_pDC->RestoreDC(m_nSavedDC);
    m_pDC = nullptr;
    m_nSavedDC = 0;
}
