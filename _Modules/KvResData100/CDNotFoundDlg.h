// CCDNotFoundDlg: finds the installation disc by the product code of an
// installer package on it, and asks the user where it is when it cannot be
// found.  The location found is remembered as the option "CDDrive".
#pragma once
#include <Dialog2.h>

class AFX_EXT_CLASS CCDNotFoundDlg : public CDialog2 {
public:
    struct CD_SIGNATURE {
        CString packagePath;  // the package's path below the disc's root
        CString productCode;  // the product code the package must carry
    };

    // The drive or folder that holds the disc; empty when the user cancels.
    static CString GetCDROMLocation(const CD_SIGNATURE& signature);

    CCDNotFoundDlg(CString* location, CWnd* pParent = nullptr);
    ~CCDNotFoundDlg() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // Whether location + package path exists and carries the product code
    // (compared without case).
    static BOOL IsSignatureMatch(LPCSTR location, const CD_SIGNATURE& signature);

    CString m_strLocation;
    CString* m_pLocation;
    CD_SIGNATURE m_signature;
};
