// The installer's product and user-interface calls, answered by the
// installer stand-in (platform/include/platform/kits/installer.h).
//
// The installed product is the one the installation's configuration
// (<prefix>/data/config, overridable by CVDESK_CONFIG_<NAME>) describes;
// its product code is the property "ProductCode".  MsiGetProductInfoA
// answers these product properties from the configuration:
//
//   InstalledProductName  ProductName       VersionString  ProductVersion
//   Publisher             Manufacturer      ProductID      ProductID
//   InstallLocation       the program folder, with a final "\"
//   Language              ProductLanguage   RegOwner       RegOwner
//   RegCompany            RegCompany        URLInfoAbout   ARPURLINFOABOUT
//   HelpLink              ARPHELPLINK
//
// A product code other than the installed one gives ERROR_UNKNOWN_PRODUCT;
// a property the list does not name, or that the configuration leaves out,
// gives ERROR_UNKNOWN_PROPERTY.
//
// Handles (MSIHANDLE) of databases, views, records and summary information
// are the kit's own 32-bit numbers; MsiCloseHandle frees any of them.
#pragma once
#include <windows.h>

typedef DWORD MSIHANDLE;

// Results of the installer calls that winerror.h leaves out.
#ifndef ERROR_INSTALL_FAILURE
#define ERROR_BAD_CONFIGURATION 1610L
#define ERROR_INSTALL_SERVICE_FAILURE 1601L
#define ERROR_INSTALL_USEREXIT 1602L
#define ERROR_INSTALL_FAILURE 1603L
#define ERROR_INSTALL_SUSPEND 1604L
#define ERROR_UNKNOWN_PRODUCT 1605L
#define ERROR_UNKNOWN_FEATURE 1606L
#define ERROR_UNKNOWN_COMPONENT 1607L
#define ERROR_UNKNOWN_PROPERTY 1608L
#define ERROR_INVALID_HANDLE_STATE 1609L
#define ERROR_INDEX_ABSENT 1611L
#define ERROR_INSTALL_SOURCE_ABSENT 1612L
#define ERROR_INSTALL_PACKAGE_VERSION 1613L
#define ERROR_PRODUCT_UNINSTALLED 1614L
#define ERROR_BAD_QUERY_SYNTAX 1615L
#define ERROR_INVALID_FIELD 1616L
#define ERROR_INSTALL_ALREADY_RUNNING 1618L
#define ERROR_INSTALL_PACKAGE_OPEN_FAILED 1619L
#define ERROR_INSTALL_PACKAGE_INVALID 1620L
#define ERROR_INSTALL_UI_FAILURE 1621L
#define ERROR_INSTALL_LOG_FAILURE 1622L
#define ERROR_INSTALL_LANGUAGE_UNSUPPORTED 1623L
#define ERROR_INSTALL_TRANSFORM_FAILURE 1624L
#define ERROR_INSTALL_PACKAGE_REJECTED 1625L
#define ERROR_FUNCTION_NOT_CALLED 1626L
#define ERROR_FUNCTION_FAILED 1627L
#define ERROR_INVALID_TABLE 1628L
#define ERROR_DATATYPE_MISMATCH 1629L
#define ERROR_UNSUPPORTED_TYPE 1630L
#define ERROR_CREATE_FAILED 1631L
#define ERROR_INSTALL_TEMP_UNWRITABLE 1632L
#define ERROR_INSTALL_PLATFORM_UNSUPPORTED 1633L
#define ERROR_INSTALL_NOTUSED 1634L
#define ERROR_PATCH_PACKAGE_OPEN_FAILED 1635L
#define ERROR_PATCH_PACKAGE_INVALID 1636L
#define ERROR_PATCH_PACKAGE_UNSUPPORTED 1637L
#define ERROR_PRODUCT_VERSION 1638L
#define ERROR_INVALID_COMMAND_LINE 1639L
#define ERROR_INSTALL_REMOTE_DISALLOWED 1640L
#define ERROR_SUCCESS_REBOOT_INITIATED 1641L
#define ERROR_PATCH_TARGET_NOT_FOUND 1642L
#define ERROR_SUCCESS_REBOOT_REQUIRED 3010L
#endif

// Product properties.
#define INSTALLPROPERTY_INSTALLEDPRODUCTNAME "InstalledProductName"
#define INSTALLPROPERTY_VERSIONSTRING "VersionString"
#define INSTALLPROPERTY_PUBLISHER "Publisher"
#define INSTALLPROPERTY_PRODUCTID "ProductID"
#define INSTALLPROPERTY_INSTALLLOCATION "InstallLocation"
#define INSTALLPROPERTY_LANGUAGE "Language"
#define INSTALLPROPERTY_REGOWNER "RegOwner"
#define INSTALLPROPERTY_REGCOMPANY "RegCompany"
#define INSTALLPROPERTY_URLINFOABOUT "URLInfoAbout"
#define INSTALLPROPERTY_HELPLINK "HelpLink"

// User-interface levels.  The process starts at INSTALLUILEVEL_DEFAULT.
typedef enum tagINSTALLUILEVEL {
    INSTALLUILEVEL_NOCHANGE = 0,
    INSTALLUILEVEL_DEFAULT = 1,
    INSTALLUILEVEL_NONE = 2,
    INSTALLUILEVEL_BASIC = 3,
    INSTALLUILEVEL_REDUCED = 4,
    INSTALLUILEVEL_FULL = 5,
    INSTALLUILEVEL_ENDDIALOG = 0x80,
    INSTALLUILEVEL_PROGRESSONLY = 0x40,
    INSTALLUILEVEL_HIDECANCEL = 0x20,
    INSTALLUILEVEL_SOURCERESONLY = 0x100,
    INSTALLUILEVEL_UACONLY = 0x200,
} INSTALLUILEVEL;

extern "C" {

// Copies the property's text into lpValueBuf (*pcchValueBuf characters,
// terminator included) and sets *pcchValueBuf to its length without the
// terminator.  ERROR_SUCCESS; ERROR_MORE_DATA when the buffer is too small
// (the length is set, the buffer holds as much as fits); ERROR_INVALID_PARAMETER
// for a null code, property or size; ERROR_UNKNOWN_PRODUCT; ERROR_UNKNOWN_PROPERTY.
// A null buffer asks only for the length.
PLATFORM_API UINT WINAPI MsiGetProductInfoA(LPCSTR szProduct, LPCSTR szProperty, LPSTR lpValueBuf,
                                            DWORD* pcchValueBuf);

// Sets the level of the installer's own dialogs for this process and, when
// phWnd is given, the window that owns them: *phWnd becomes the owner and
// receives the previous owner.  Returns the previous level, or
// INSTALLUILEVEL_NOCHANGE for a level that is not one of the above (nothing
// changes then).  INSTALLUILEVEL_NOCHANGE as the level changes only the owner.
PLATFORM_API INSTALLUILEVEL WINAPI MsiSetInternalUI(INSTALLUILEVEL dwUILevel, HWND* phWnd);

// Frees a handle of the kit.  ERROR_SUCCESS, also for 0; ERROR_INVALID_HANDLE
// for a number that is not a live handle.
PLATFORM_API UINT WINAPI MsiCloseHandle(MSIHANDLE hAny);

}

#define MsiGetProductInfo MsiGetProductInfoA
