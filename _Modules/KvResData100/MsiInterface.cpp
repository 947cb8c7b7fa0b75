// The installed product's properties, web addresses, registry root and data
// folders, and the package queries, all through the installer's calls.
#include "MsiInterface.h"

#include "KvResData100.h"
#include "RegistryUtil2.h"
#include "UiModule.h"
#include "Variant.h"
#include "resource.h"

#include <uisupport/FileVersion.h>
#include <KvHTTP_Util.h>
#include <uisupport/StaticPalette.h>

#include <afxwin.h>
#include <msiquery.h>
#include <platform/kits/installer.h>
#include <platform/text.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The texts of the about box's notices.
const char kMakerTrademarks[] = "Varmel and the Varmel logo are trademarks of Varmel.";
const char kCoPublisherLine[] = "Published by Varmel in association with its co-publisher.";
const char kCoPublisherTrademarks[] = "The co-publisher's name and logo are trademarks of the co-publisher.";
const char kGeneralTrademarks[] = "All other trademarks are the property of their respective owners.";

CString Trimmed(CString text) {
    text.Trim();
    return text;
}

// A decimal number of a property text, 0 when it is not one.
int ReadInt(const CString& text) {
    int value = 0;
    if (std::sscanf(text, "%d", &value) != 1) return 0;
    return value;
}

CString ConfigProperty(const char* name) {
    auto value = platform::installer::Property(name);
    return value ? CString(value->c_str()) : CString();
}

}  // namespace

CMsiInterface& CMsiInterface::GetMsiInterface() {
    static CMsiInterface instance;
    return instance;
}

// The installed product and its edition are settings of the installation,
// fixed here before anything reads them.
CMsiInterface::CMsiInterface() {
    m_strProductCode = ConfigProperty("ProductCode");
    m_productFlavor = ReadInt(ConfigProperty("ProductFlavor")) == 1 ? flavorReduced : flavorStandard;
    m_brand = ReadInt(ConfigProperty("Brand")) == 0 && !ConfigProperty("Brand").IsEmpty() ? brandCoPublished : brandOwn;
    m_strProductID = GetProductInfo(INSTALLPROPERTY_PRODUCTID);
    m_strBaseURL = ConfigProperty("BaseURL");
    if (m_strBaseURL.IsEmpty() || m_strBaseURL.Right(1) != "/") m_strBaseURL += "/";
    m_strRegistryRoot.Format("Varmel\\%s\\%u", static_cast<LPCSTR>(GetParam(paramProductName)), GetVersionMajor());
}

CMsiInterface::~CMsiInterface() {
    if (m_previousUILevel != 0) MsiSetInternalUI(static_cast<INSTALLUILEVEL>(m_previousUILevel), &m_hInstallerOwner);
}

CString CMsiInterface::GetProductCode() const { return m_strProductCode; }

CMsiInterface::PRODUCT_FLAVOR CMsiInterface::GetProductFlavor() const { return m_productFlavor; }

CMsiInterface::BRAND CMsiInterface::GetBrand() { return m_brand; }

CString CMsiInterface::GetBaseURL() { return m_strBaseURL; }

// The query of the service addresses.  The values are URL-encoded: a
// version, code or identifier holding '&', '=', '#' or a blank would
// otherwise cut the query or add parameters.
CString CMsiInterface::GetURLParam() {
    CString query;
    query.Format("?Ver=%s&Prod=%s&pid=%s", static_cast<LPCSTR>(CKvHTTP_Util::URLEncode(GetParam(paramVersion))),
                 static_cast<LPCSTR>(CKvHTTP_Util::URLEncode(m_strProductCode)),
                 static_cast<LPCSTR>(CKvHTTP_Util::URLEncode(m_strProductID)));
    return query;
}

CString CMsiInterface::GetProductInfo(LPCSTR property) { return GetProductInfo(m_strProductCode, property); }

CString CMsiInterface::GetProductInfo(LPCSTR productCode, LPCSTR property) {
    char buffer[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    if (MsiGetProductInfoA(productCode, property, buffer, &size) != ERROR_SUCCESS) return CString();
    return CString(buffer);
}

unsigned CMsiInterface::GetVersionMajor() {
    CString version = Trimmed(GetParam(paramVersion));
    int dot = version.Find('.');
    CString major = dot < 0 ? version : version.Left(dot);
    unsigned value = 0;
    if (std::sscanf(major, "%u", &value) != 1) return 0;
    return value;
}

CString CMsiInterface::GetParam(PARAM param) {
    switch (param) {
        case paramProductName: return GetProductInfo(INSTALLPROPERTY_INSTALLEDPRODUCTNAME);
        case paramVersion: return GetProductInfo(INSTALLPROPERTY_VERSIONSTRING);
        case paramCopyright: {
            CString copyright;
            if (!GetModuleVersionString("LegalCopyright", copyright, AfxGetResourceHandle())) return CString();
            return copyright;
        }
        case paramAboutText: {
            CString text;
            text.Format("%s, Version %s\n\n", static_cast<LPCSTR>(GetParam(paramProductName)),
                        static_cast<LPCSTR>(GetParam(paramVersion)));
            if (GetBrand() == brandOwn) {
                text += GetParam(paramCopyright) + "\n\n" + kMakerTrademarks + " " + kGeneralTrademarks;
            } else {
                text += CString(kCoPublisherLine) + "\n" + GetParam(paramCopyright) + "\n\n" + kMakerTrademarks + " " +
                        kCoPublisherTrademarks + " " + kGeneralTrademarks;
            }
            return text;
        }
        case paramTempFolder: {
            char temp[MAX_PATH] = "";
            GetTempPathA(MAX_PATH, temp);
            CString folder(temp);
            if (!folder.IsEmpty() && folder.Right(1) != "\\" && folder.Right(1) != "/") folder += "\\";
            folder += m_strProductCode;
            CVariant::EnsureFolderExists(folder);
            return folder;
        }
        case paramFreeUpdatesURL: return GetBaseURL() + "freeupdates/" + GetURLParam();
        case paramSupportURL: return GetBaseURL() + "support/" + GetURLParam();
        case paramMasterBootURL: return GetBaseURL() + "boot/release/masterboot.asp" + GetURLParam();
        case paramBootErrorURL: return GetBaseURL() + "boot/booterr/" + GetURLParam() + "&n=%d&m=%s";
        case paramResourcesURL: return GetBaseURL() + "resource/" + GetURLParam();
        case paramFileInfoURL: return GetBaseURL() + "fileinfo/";
        case paramUploadURL: return GetBaseURL() + "upload/" + GetURLParam();
        case paramRegistryRoot: return m_strRegistryRoot;
        case paramSplashImage: {
            int id = 0;
            if (GetProductFlavor() == flavorReduced) id = GetBrand() == brandOwn ? 6084 : 6083;
            else id = GetBrand() == brandOwn ? 6035 : 6036;
            CString text;
            text.Format("%d", id);
            return text;
        }
        case paramResourcesLabel: {
            CString line;
            AfxExtractSubString(line, UiString(IDS_ENV_RESOURCES_LABELS), CVariant::IsFeatureEnabled(CVariant::featureJobs) ? 0 : 1, '\n');
            return line;
        }
        default: return CString();
    }
}

int CMsiInterface::GetParamInt(PARAM param) { return ReadInt(GetParam(param)); }

CString CMsiInterface::GetAppFolder() {
    char path[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(CKvResData100::GetInstanceHandle(), path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return CString();
    return GetParentFolder(path);
}

CString CMsiInterface::GetParentFolder(LPCSTR path) { return CKvDirUtil::GetParentFolder(path); }

// The installation folder is the installation's data folder, which holds
// the program's data folders.
CString CMsiInterface::GetFolder(FOLDER folder, int withBackslash) {
    static const struct {
        FOLDER folder;
        const char* name;
    } kFolders[] = {
        {folderProgram, ""},  {folderPwx, "pwx"},       {folderGraphics, "graphics"},
        {folderHtmlData, "htmlData"}, {folderJobInt, "jobint"}, {folderLex, "lex"},
        {folderThemes, "themes"}, {folderThes, "thes"},  {folderVideo, "video"},
    };
    CString installation(platform::AnsiPathFromHost(platform::installer::DataFolder()).c_str());
    installation += "\\";
    for (const auto& entry : kFolders) {
        if (entry.folder != folder) continue;
        if (*entry.name == '\0') return withBackslash ? installation : installation.Left(installation.GetLength() - 1);
        CString path = installation + entry.name;
        if (withBackslash) path += "\\";
        return path;
    }
    return CString();
}

int CMsiInterface::CaptureUI(CWnd* /*window*/) {
    CWnd* main = AfxGetMainWnd();
    m_hInstallerOwner = main ? main->GetSafeHwnd() : nullptr;
    m_previousUILevel = MsiSetInternalUI(INSTALLUILEVEL_DEFAULT, &m_hInstallerOwner);
    m_bUICaptured = m_previousUILevel != 0;
    return m_bUICaptured;
}

void CMsiInterface::GetBootEx2Params(CMapStringToString& params) {
    params.SetAt("ProductCode", m_strProductCode);
    params.SetAt("ProductVersion", GetParam(paramVersion));
    params.SetAt("ProductName", GetParam(paramProductName));
    params.SetAt("ProductCopyright", GetParam(paramCopyright));
    params.SetAt("URLSupport", GetParam(paramSupportURL));
    CPalette* palette = GetSharedPalette();
    CString handle;
    handle.Format("%d", static_cast<int>(reinterpret_cast<INT_PTR>(palette ? static_cast<HPALETTE>(*palette) : nullptr)));
    params.SetAt("PaletteHandle", handle);
}
