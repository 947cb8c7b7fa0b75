// The installer's product calls: product properties of the installed
// product from the installation's configuration, and the level and owner
// of the installer's own dialogs.
#include <platform/kits/installer.h>

#include <msi.h>

#include "InstallerText.h"

#include <platform/text.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace platform::installer {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The product properties and the configuration's names for them.
struct ProductProperty {
    const char* property;
    const char* configName;
};
constexpr ProductProperty kProductProperties[] = {
    {INSTALLPROPERTY_INSTALLEDPRODUCTNAME, "ProductName"},
    {INSTALLPROPERTY_VERSIONSTRING, "ProductVersion"},
    {INSTALLPROPERTY_PUBLISHER, "Manufacturer"},
    {INSTALLPROPERTY_PRODUCTID, "ProductID"},
    {INSTALLPROPERTY_LANGUAGE, "ProductLanguage"},
    {INSTALLPROPERTY_REGOWNER, "RegOwner"},
    {INSTALLPROPERTY_REGCOMPANY, "RegCompany"},
    {INSTALLPROPERTY_URLINFOABOUT, "ARPURLINFOABOUT"},
    {INSTALLPROPERTY_HELPLINK, "ARPHELPLINK"},
};

std::optional<std::string> ProductProperty(std::string_view property) {
    // Product properties are named exactly, as the installer names them.
    if (property == INSTALLPROPERTY_INSTALLLOCATION) {
        std::string folder = AnsiPathFromHost(DataFolder());
        return folder + "\\";
    }
    for (const auto& entry : kProductProperties) {
        if (property == entry.property) return Property(entry.configName);
    }
    return std::nullopt;
}

struct InternalUI {
    std::mutex lock;
    INSTALLUILEVEL level = INSTALLUILEVEL_DEFAULT;
    HWND owner = nullptr;
};

InternalUI& TheInternalUI() {
    static InternalUI* ui = new InternalUI;
    return *ui;
}

bool IsUILevel(DWORD level) {
    const DWORD base = level & 0x0F;
    const DWORD flags = level & ~static_cast<DWORD>(0x0F);
    const DWORD knownFlags = INSTALLUILEVEL_ENDDIALOG | INSTALLUILEVEL_PROGRESSONLY | INSTALLUILEVEL_HIDECANCEL |
                             INSTALLUILEVEL_SOURCERESONLY | INSTALLUILEVEL_UACONLY;
    return base >= INSTALLUILEVEL_DEFAULT && base <= INSTALLUILEVEL_FULL && (flags & ~knownFlags) == 0;
}

}  // namespace
}  // namespace platform::installer

using namespace platform::installer;

extern "C" UINT WINAPI MsiGetProductInfoA(LPCSTR szProduct, LPCSTR szProperty, LPSTR lpValueBuf,
                                          DWORD* pcchValueBuf) {
    if (!szProduct || !szProperty || (lpValueBuf && !pcchValueBuf)) return ERROR_INVALID_PARAMETER;
    const auto installed = Property("ProductCode");
    if (!installed || installed->empty() || !EqualNoCase(*installed, szProduct)) return ERROR_UNKNOWN_PRODUCT;
    const auto value = ProductProperty(szProperty);
    if (!value) return ERROR_UNKNOWN_PROPERTY;
    if (!pcchValueBuf) return ERROR_SUCCESS;
    return CopyInstallerText(*value, lpValueBuf, pcchValueBuf);
}

extern "C" INSTALLUILEVEL WINAPI MsiSetInternalUI(INSTALLUILEVEL dwUILevel, HWND* phWnd) {
    InternalUI& ui = TheInternalUI();
    std::lock_guard guard(ui.lock);
    const bool noChange = dwUILevel == INSTALLUILEVEL_NOCHANGE;
    if (!noChange && !IsUILevel(dwUILevel)) return INSTALLUILEVEL_NOCHANGE;
    const INSTALLUILEVEL previous = ui.level;
    if (!noChange) ui.level = dwUILevel;
    if (phWnd) std::swap(ui.owner, *phWnd);
    return previous;
}
