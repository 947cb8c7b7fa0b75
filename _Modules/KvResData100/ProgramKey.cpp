// The registry path of the program's settings.
#include "ProgramKey.h"

#include "MsiInterface.h"

#include <afxwin.h>

CString ProgramKeyPath(LPCSTR below, LPCSTR section) {
    CWinApp* app = AfxGetApp();
    CString key;
    key.Format("%s\\%s\\%s\\%s", below,
               static_cast<LPCSTR>(CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramRegistryRoot)),
               app && app->m_pszProfileName ? app->m_pszProfileName : "", section ? section : "");
    return key;
}
