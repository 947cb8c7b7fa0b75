// Paths as the file dialogs handle them: kept with `/` inside the dialog,
// given back with the separator the program used.
#pragma once
#include <windows.h>

#include <string>

namespace platform::comdlg {

// `\` turned into `/`, "." and ".." resolved, doubled and trailing
// separators removed ("/" stays).
std::string NormalPath(const std::string& path);
bool IsAbsolutePath(const std::string& path);
// `name` (absolute, or relative to `folder`) as a normal path.
std::string ResolvePath(const std::string& folder, const std::string& name);
std::string ParentFolder(const std::string& path);
// The last name of a path ("" for "/").
std::string LastName(const std::string& path);
// The extension of a file name without its dot; empty for none.
std::string ExtensionOf(const std::string& name);

bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);
// The process's current directory as a normal path.
std::string CurrentFolder();

// A normal path written with `separator`.
std::string WithSeparator(const std::string& path, char separator);

}  // namespace platform::comdlg
