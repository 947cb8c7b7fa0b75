// CMsiInterface: the process-wide source of everything that depends on the
// installed product: its name, version and legal notice, the web addresses
// of the maker's services, the registry root of every setting and policy,
// the splash image, and the data folders of the installation.
// CMsiQuery2 and CKvMsiQuery2 read the Property table and the summary
// information of an installer package given by path.
#pragma once
#include <afx.h>
#include <afxcoll.h>

class CWnd;

class AFX_EXT_CLASS CMsiInterface : public CObject {
public:
    enum PRODUCT_FLAVOR : int {
        flavorStandard = 0,
        flavorReduced = 1,
    };
    enum BRAND : int {
        brandCoPublished = 0,
        brandOwn = 1,
    };
    enum PARAM : int {
        paramProductName = 0,
        paramVersion = 1,
        paramCopyright = 2,
        paramAboutText = 3,
        paramTempFolder = 4,
        paramFreeUpdatesURL = 5,
        paramSupportURL = 6,
        paramMasterBootURL = 7,
        paramBootErrorURL = 8,  // a format: "&n=%d&m=%s" follow the URL parameters
        paramUnused9 = 9,
        paramResourcesURL = 10,
        paramFileInfoURL = 11,
        paramUploadURL = 12,
        paramRegistryRoot = 13,
        paramSplashImage = 14,
        paramResourcesLabel = 15,
    };
    enum FOLDER : int {
        folderProgram = 0,
        folderPwx = 1,
        folderGraphics = 2,
        folderHtmlData = 3,
        folderJobInt = 4,
        folderLex = 5,
        folderThemes = 6,
        folderThes = 7,
        folderVideo = 8,
    };

    static CMsiInterface& GetMsiInterface();

    CString GetParam(PARAM param);
    int GetParamInt(PARAM param);
    CString GetFolder(FOLDER folder, int withBackslash);
    CString GetProductCode() const;
    PRODUCT_FLAVOR GetProductFlavor() const;
    int CaptureUI(CWnd* window);
    void GetBootEx2Params(CMapStringToString& params);

    ~CMsiInterface() override;

protected:
    CMsiInterface();

    BRAND GetBrand();
    CString GetBaseURL();
    CString GetURLParam();
    CString GetProductInfo(LPCSTR property);
    static CString GetProductInfo(LPCSTR productCode, LPCSTR property);
    static CString GetAppFolder();
    static CString GetParentFolder(LPCSTR path);
    unsigned GetVersionMajor();

private:
    CString m_strProductCode;
    PRODUCT_FLAVOR m_productFlavor = flavorStandard;
    CString m_strBaseURL;
    CString m_strRegistryRoot;
    BRAND m_brand = brandOwn;
    CString m_strProductID;
    int m_bUICaptured = 0;
    DWORD m_previousUILevel = 0;
    HWND m_hInstallerOwner = nullptr;
};

// The text of an installer error code: the system's message for it, else
// the installer's documented text, else "Windows Installer Error:  <code>".
AFX_EXT_API CString GetMsiErrorText(UINT code);

// What the two package query classes share.
class AFX_EXT_CLASS CMsiPackageQuery : public CObject {
public:
    // Opens the package read-only and its summary information.
    explicit CMsiPackageQuery(LPCSTR packagePath);
    ~CMsiPackageQuery() override;
    CMsiPackageQuery(const CMsiPackageQuery&) = delete;
    CMsiPackageQuery& operator=(const CMsiPackageQuery&) = delete;

    // Both the database and its summary information are open.
    BOOL IsValid() const;
    // A row of the Property table; empty when not valid or missing.
    CString GetProperty(LPCSTR name) const;
    // A summary property as text; empty when not valid or on error.
    CString GetSummaryPropertyStr(UINT id) const;
    // The same read as a decimal number, 0 for an empty text; *found tells
    // whether the text was non-empty.
    int GetSummaryPropertyInt(UINT id, BOOL* found = nullptr) const;

private:
    DWORD m_hDatabase = 0;
    DWORD m_hSummary = 0;
};

class AFX_EXT_CLASS CMsiQuery2 : public CMsiPackageQuery {
public:
    using CMsiPackageQuery::CMsiPackageQuery;
};

class AFX_EXT_CLASS CKvMsiQuery2 : public CMsiPackageQuery {
public:
    using CMsiPackageQuery::CMsiPackageQuery;
};
