// The layer's item ID lists: one SHITEMID per folder name of an absolute
// path (platform/comdlg/browse_folder.h).
#pragma once
#include <platform/comdlg/browse_folder.h>

#include <optional>
#include <string>

namespace platform::comdlg {

// The path of a list ("/" for the empty list); nullopt for a damaged one.
std::optional<std::string> PathOfIdList(PCIDLIST_ABSOLUTE pidl);
// A new list (free with ILFree) for a normal absolute path.
PIDLIST_ABSOLUTE IdListOfPath(const std::string& path);

}  // namespace platform::comdlg
