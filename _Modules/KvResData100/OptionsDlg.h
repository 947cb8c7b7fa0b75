// The program options that every module may read (the measurement unit
// and whether the main window opens maximized), held by one process-wide
// object.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS COptionsDlg {
public:
    enum iMeasure { metric = 0, inches = 1 };

    // The options, read from the profile the first time.
    static COptionsDlg& GetOptions();

    iMeasure GetMeasurements() const { return m_iMeasure; }
    int GetMaximize() const { return m_bMaximize; }

protected:
    COptionsDlg();

private:
    iMeasure m_iMeasure;
    int m_bMaximize;
};
