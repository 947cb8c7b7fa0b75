/*
 * Compiles a script in three stages: preprocess it to tokens, parse them into a resource set, then
 * collect the resources and the files they came from.
 */
#include "ResourceCompiler.h"

#include <filesystem>

#include "FileLocator.h"
#include "Preprocessor.h"
#include "ResourceSet.h"
#include "ScriptParser.h"

namespace fs = std::filesystem;

namespace cvrc {

CompileResult compileScript(const CompileOptions& options) {
    Preprocessor pp(PreprocessorOptions{options.includeDirs, options.defines});
    std::vector<Token> tokens = pp.run(options.scriptPath, options.scriptText);

    std::error_code ec;
    std::string scriptDir = fs::absolute(fs::path(options.scriptPath), ec).lexically_normal().parent_path().string();
    FileLocator files(scriptDir, options.includeDirs);
    ResourceSet set;
    ScriptParser(std::move(tokens), files, set).parse();

    CompileResult result;
    result.resources = set.finish();
    result.dependencies = pp.filesRead();
    // The parser reads files through the locator, so this list is complete only after parse().
    for (const std::string& f : files.filesRead()) result.dependencies.push_back(f);
    return result;
}

}  // namespace cvrc
