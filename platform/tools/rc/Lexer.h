// Splits the text of a script or header into tokens.
//
// Line splices (a backslash at the end of a line) are removed first, carriage
// returns are dropped, comments become white space.  The lexer never fails:
// a malformed literal is marked and reported by whoever uses it, so that the
// C++ declarations that headers hold between their directives, which are
// skipped, cannot stop the compiler.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Token.h"

namespace cvrc {

// Every logical line ends with a Newline token; the list ends with End.
std::vector<Token> lexText(const std::string& text, std::shared_ptr<const std::string> fileName);

}  // namespace cvrc
