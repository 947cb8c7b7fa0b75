// The filters of the file dialogs: the lpstrFilter pairs and the
// wildcard patterns they hold.
#pragma once
#include <string>
#include <vector>

namespace platform::comdlg {

struct FilterPair {
    std::string name;       // "Documents (*.doc;*.rtf)"
    std::string patterns;   // "*.doc;*.rtf"
};

// The pairs of a double-NUL-terminated filter string; a last pair without
// its pattern is dropped.  Null gives none.  At most `limit` bytes are read.
std::vector<FilterPair> ParseFilter(const char* filter, size_t limit = 65536);

// The patterns of a ';'-separated list, spaces around them removed.
std::vector<std::string> SplitPatterns(const std::string& patterns);

// Whether a file name matches a pattern with * and ? (letters compared
// without case, as the platform's file system does).  "*.*" matches every
// name, also one without a dot.
bool MatchPattern(const std::string& pattern, const std::string& name);
bool MatchAny(const std::vector<std::string>& patterns, const std::string& name);

// The extension a pattern names ("*.rtf" gives "rtf"), empty for one with
// wildcards in its extension or none.
std::string PatternExtension(const std::string& pattern);

bool HasWildcards(const std::string& text);

}  // namespace platform::comdlg
