// Scope object that saves the state of a device context and restores it
// when the scope ends.
#pragma once
#include <afxwin.h>

namespace kvuilib100 {

class CSaveDC {
public:
    explicit CSaveDC(CDC* dc) : m_pDC(dc), m_nSaved(dc ? dc->SaveDC() : 0) {}
    virtual ~CSaveDC() {
        if (m_pDC && m_nSaved)
            m_pDC->RestoreDC(m_nSaved);
        m_pDC = nullptr;
    }
    CSaveDC(const CSaveDC&) = delete;
    CSaveDC& operator=(const CSaveDC&) = delete;

private:
    CDC* m_pDC;
    int m_nSaved;
};

}  // namespace kvuilib100
