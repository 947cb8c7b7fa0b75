// CFileLocationsDlg: the options' "File Locations" dialog, in which the
// user chooses the default folder for saving documents unless a policy
// fixes it.  GetDefaultFolder is the one place that decides that folder.
#pragma once
#include <afx.h>

class AFX_EXT_CLASS CFileLocationsDlg {
public:
    // The "DefaultFolder" policy when present, else the option
    // "DefaultPath", else the user's documents folder; without a final "\".
    static CString GetDefaultFolder();
};
