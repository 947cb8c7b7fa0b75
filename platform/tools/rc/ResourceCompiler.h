// The resource compiler's library interface: compile a script into its
// resources, then write them as a C++ source file that registers them with
// the module's instance handle, and the depfile that tells the build which
// files the result depends on.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Diagnostics.h"
#include "Resource.h"

namespace cvrc {

struct CompileOptions {
    std::string scriptPath;
    // The script's text, when it is not to be read from scriptPath (whose
    // folder still anchors relative file names).
    std::optional<std::string> scriptText;
    std::vector<std::string> includeDirs;
    std::vector<std::pair<std::string, std::string>> defines;
};

struct CompileResult {
    std::vector<CompiledResource> resources;
    // The script, every header it included and every file it referred to.
    std::vector<std::string> dependencies;
};

// Throws ScriptError for any error in the script or the files it names.
CompileResult compileScript(const CompileOptions& options);

// The C++ source file holding the resources and their registration.
std::string generateSource(const std::vector<CompiledResource>& resources, const std::string& scriptName);

// A Makefile-syntax depfile: "target: dep dep ...".
std::string generateDepfile(const std::string& target, const std::vector<std::string>& dependencies);

}  // namespace cvrc
