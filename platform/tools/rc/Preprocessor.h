// The resource compiler's preprocessor.
//
// It handles #include, #define, #undef, the conditionals, #pragma and #error
// in every file, and hands the parser the macro-expanded tokens of the
// resource-script lines.  Only the script itself and the .rc and .rc2 files
// it includes hold resource statements: in headers every line other than a
// directive is skipped, since the platform's headers hold C++ declarations
// between their #defines.
#pragma once
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Macro.h"
#include "Token.h"

namespace cvrc {

struct PreprocessorOptions {
    std::vector<std::string> includeDirs;
    // -D NAME[=VALUE]; a name given without a value is defined as 1.
    std::vector<std::pair<std::string, std::string>> defines;
};

class Preprocessor {
public:
    explicit Preprocessor(PreprocessorOptions options);

    // Preprocesses the script at `scriptPath`; `scriptText`, when given,
    // stands for the file's contents (the path still names its folder).
    // The result ends with an End token.
    std::vector<Token> run(const std::string& scriptPath, const std::optional<std::string>& scriptText = std::nullopt);

    // Every file read, the script first, as absolute paths.
    const std::vector<std::string>& filesRead() const { return filesRead_; }
    const MacroTable& macros() const { return macros_; }

private:
    struct Conditional {
        bool parentActive;
        bool active;
        bool taken;
        bool sawElse;
        SourceLocation where;
    };

    void processFile(const std::string& path, const std::string& text, bool scriptMode, int depth);
    void directive(std::vector<Token>& line, const std::string& path, bool scriptMode, int depth,
                   std::vector<Conditional>& conds);
    void include(const std::vector<Token>& line, std::size_t first, const std::string& path, bool scriptMode,
                 int depth);
    void pragma(const std::vector<Token>& line, std::size_t first);
    bool evaluate(const std::vector<Token>& line, std::size_t first);
    std::optional<std::string> findInclude(const std::string& name, const std::string& includer) const;

    PreprocessorOptions options_;
    MacroTable macros_;
    std::string scriptDir_;
    std::vector<std::string> filesRead_;
    std::set<std::string> onceFiles_;
    std::vector<Token> output_;
    int codePage_ = 1252;
};

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// A path as a script writes it ("res\\x.bmp", "res/x.bmp") with '/' as the
// separator.
std::string scriptPathToHost(const std::string& path);

}  // namespace cvrc
