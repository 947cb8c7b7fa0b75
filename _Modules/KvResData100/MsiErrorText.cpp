// The text of an installer error code.
#include "MsiInterface.h"

#include "UiModule.h"
#include "resource.h"

#include <afxwin.h>
#include <msi.h>

namespace {

// The documented texts of the installer's error codes.
struct MsiError {
    UINT code;
    const char* text;
};
constexpr MsiError kMsiErrors[] = {
    {0, "The action completed successfully."},
    {13, "The data is invalid."},
    {87, "One of the parameters was invalid."},
    {1601, "The Windows Installer service could not be accessed."},
    {1602, "User cancelled installation."},
    {1603, "Fatal error during installation."},
    {1604, "Installation suspended, incomplete."},
    {1605, "This action is only valid for products that are currently installed."},
    {1606, "Feature ID not registered."},
    {1607, "Component ID not registered."},
    {1608, "Unknown property."},
    {1609, "Handle is in an invalid state."},
    {1610, "The configuration data for this product is corrupt."},
    {1611, "Component qualifier not present."},
    {1612, "The installation source for this product is not available."},
    {1613, "This installation package cannot be installed by the Windows Installer service."},
    {1614, "Product is uninstalled."},
    {1615, "SQL query syntax invalid or unsupported."},
    {1616, "Record field does not exist."},
    {1618, "Another installation is already in progress."},
    {1619, "This installation package could not be opened."},
    {1620, "This installation package could not be opened. It is not a valid Windows Installer package."},
    {1621, "There was an error starting the Windows Installer service user interface."},
    {1622, "Error opening installation log file."},
    {1623, "The language of this installation package is not supported by your system."},
    {1624, "Error applying transforms."},
    {1625, "This installation is forbidden by system policy."},
    {1626, "Function could not be executed."},
    {1627, "Function failed during execution."},
    {1628, "Invalid or unknown table specified."},
    {1629, "Data supplied is of wrong type."},
    {1630, "Data of this type is not supported."},
    {1631, "The Windows Installer service failed to start."},
    {1632, "The temp folder is either full or inaccessible."},
    {1633, "This installation package is not supported on this platform."},
    {1634, "Component not used on this machine."},
    {1635, "This patch package could not be opened."},
    {1636, "This patch package could not be opened. It is not a valid Windows Installer patch package."},
    {1637, "This patch package cannot be processed by the Windows Installer service."},
    {1638, "Another version of this product is already installed."},
    {1639, "Invalid command line argument."},
    {1640, "Installation from a Terminal Server client session is not permitted for the current user."},
    {1641, "The installer has started a reboot."},
    {1642, "The upgrade patch cannot be installed because the program to be upgraded may be missing."},
    {3010, "A restart is required to complete the install."},
};

}  // namespace

// The system here has no message table for error codes, so the installer's
// own texts answer first.
CString GetMsiErrorText(UINT code) {
    for (const MsiError& error : kMsiErrors) {
        if (error.code == code) return error.text;
    }
    CString text;
    text.Format(UiString(IDS_ENV_INSTALLER_ERROR), code);
    return text;
}
