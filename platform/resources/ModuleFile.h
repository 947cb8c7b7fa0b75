// Finding a module by the file name the program gives it ("KvImg.dll",
// "C:\App\KvImg.dll", "/opt/app/lib/libKvImg.so").  Internal to the
// resources library.
#pragma once
#include <string>
#include <vector>

namespace platform::resources {

// The name a module file answers to: its base name in lower case without
// ".dll", ".exe" or ".so[.N]" and without a "lib" prefix, so that
// "KvImg.dll", "libKvImg.so" and "KvImg" all give "kvimg".
std::string ModuleStem(const std::string& path);

// True when the host path `requested` names the module file `file`: the same
// file, or the same stem (in the same directory when `requested` has one).
bool NamesModuleFile(const std::string& requested, const std::string& file);

// The existing files that `requested` may name, most likely first: the path
// itself, then "lib<stem>.so" and "<stem>.so" beside it; a bare name is
// looked for beside the program, in the program's ../lib, beside this
// library, in the folders of CVDESK_MODULE_PATH and in the current folder.
std::vector<std::string> ModuleFileCandidates(const std::string& requested);

}  // namespace platform::resources
