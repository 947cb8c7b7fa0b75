// Errors of the resource compiler: every failure names the script line that
// caused it, in the "file:line: error: message" form that build tools and
// editors understand.
#pragma once
#include <stdexcept>
#include <string>

namespace cvrc {

struct SourceLocation {
    std::string file;
    int line = 0;
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(SourceLocation where, const std::string& message);

    const SourceLocation& where() const { return where_; }
    const std::string& message() const { return message_; }
    // "file:line: error: message" (or "error: message" without a location).
    std::string formatted() const;

private:
    SourceLocation where_;
    std::string message_;
};

[[noreturn]] void fail(const SourceLocation& where, const std::string& message);

}  // namespace cvrc
