#include "Diagnostics.h"

namespace cvrc {

namespace {
std::string format(const SourceLocation& where, const std::string& message) {
    if (where.file.empty()) return "error: " + message;
    return where.file + ":" + std::to_string(where.line) + ": error: " + message;
}
}  // namespace

ScriptError::ScriptError(SourceLocation where, const std::string& message)
    : std::runtime_error(format(where, message)), where_(std::move(where)), message_(message) {}

std::string ScriptError::formatted() const {
    return what();
}

void fail(const SourceLocation& where, const std::string& message) {
    throw ScriptError(where, message);
}

}  // namespace cvrc
