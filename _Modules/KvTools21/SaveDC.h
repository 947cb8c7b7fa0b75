// CSaveDC: saves a device context's state for the length of a scope and
// restores it when the scope ends.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CSaveDC {
public:
    explicit CSaveDC(CDC* pDC = nullptr);
    virtual ~CSaveDC();

    // Saves pDC's state (through its own SaveDC) and keeps it; a state held
    // before is replaced, not restored.
    void SaveDC(CDC* pDC);
    // Restores the held state, if any, and holds nothing afterwards.
    void RestoreDC();

protected:
    CSaveDC(const CSaveDC&);
    CSaveDC& operator=(const CSaveDC&);

    int m_nSavedDC;
    CDC* m_pDC;
};
