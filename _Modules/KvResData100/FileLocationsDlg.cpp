// The default documents folder and the "File Locations" dialog.
#include "FileLocationsDlg.h"

#include "RegistryUtil2.h"
#include "Variant.h"

#include <shlobj.h>

CString CFileLocationsDlg::GetDefaultFolder() {
    CString folder;
    if (!CPolicyReader::GetPolicy(CPolicyReader::DefaultFolder, &folder))
        folder = CRegistryUtil2::GetProfileStringA("options", "DefaultPath", "");
    if (folder.IsEmpty()) folder = CVariant::GetSpecialFolderLocation(CSIDL_PERSONAL);
    while (folder.GetLength() > 1 && (folder.Right(1) == "\\" || folder.Right(1) == "/"))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}
