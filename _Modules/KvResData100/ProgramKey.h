// The registry path of the program's settings: the part below the hive
// ("Software", or "Software\Policies"), the installation's registry root,
// the application's profile name and the section, joined by "\".
#pragma once
#include <afx.h>

CString ProgramKeyPath(LPCSTR below, LPCSTR section);
