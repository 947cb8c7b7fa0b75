// Macro definitions and their expansion, as the C preprocessor does it:
// object-like and function-like macros, # and ##, variadic arguments, and a
// hide set on every token so that a macro never expands inside itself.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Token.h"

namespace cvrc {

struct Macro {
    std::string name;
    bool functionLike = false;
    bool variadic = false;
    std::vector<std::string> params;
    std::vector<Token> body;
    SourceLocation where;
};

class MacroTable {
public:
    void define(Macro macro) { macros_[macro.name] = std::move(macro); }
    void undefine(const std::string& name) { macros_.erase(name); }
    bool isDefined(const std::string& name) const { return macros_.count(name) != 0; }
    const Macro* find(const std::string& name) const {
        auto it = macros_.find(name);
        return it == macros_.end() ? nullptr : &it->second;
    }

    // Expands every macro in `tokens` (one logical line, without its Newline).
    // Each produced token carries the location of the token whose expansion
    // produced it, so that errors point at the line that used the macro.
    std::vector<Token> expand(const std::vector<Token>& tokens) const;

private:
    std::map<std::string, Macro> macros_;
};

// Parses what follows the directive name on a #define line.
Macro parseDefine(const std::vector<Token>& line, std::size_t first, const SourceLocation& where);

// The text of tokens as they would be written, one space where the source had
// white space; used for # and for messages.
std::string spell(const std::vector<Token>& tokens);

}  // namespace cvrc
