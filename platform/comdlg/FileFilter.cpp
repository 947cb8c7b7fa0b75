// Filter strings and wildcard patterns of the file dialogs.
#include "FileFilter.h"

#include <cctype>
#include <cstring>

namespace platform::comdlg {

// Turns the filter string of a file dialog into name and pattern pairs and tests file names
// against wildcard patterns. The pattern text of a pair has the form that SplitPatterns cuts up,
// and the list from there is what MatchAny takes. MatchPattern settles the special patterns itself
// and leaves the character work to Match. Nothing is kept between calls.
std::vector<FilterPair> ParseFilter(const char* filter, size_t limit) {
    std::vector<FilterPair> pairs;
    if (filter == nullptr) return pairs;
    size_t pos = 0;
    auto next = [&](std::string& out) {
        size_t start = pos;
        while (pos < limit && filter[pos] != '\0') ++pos;
        // Reaching the limit before a NUL means the text is unterminated, so it is dropped instead
        // of returned cut short.
        if (pos >= limit) return false;
        out.assign(filter + start, pos - start);
        ++pos;
        return true;
    };
    for (;;) {
        FilterPair pair;
        // An empty name is the second NUL of the terminator: "A\0*.a\0\0" gives one pair and stops
        // here.
        if (!next(pair.name) || pair.name.empty()) break;
        if (!next(pair.patterns) || pair.patterns.empty()) break;
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::vector<std::string> SplitPatterns(const std::string& patterns) {
    std::vector<std::string> out;
    size_t start = 0;
    // With `<=`, text ending in ';' gets one more pass over an empty piece, which is then skipped.
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        std::string one = patterns.substr(start, end - start);
        size_t a = one.find_first_not_of(' ');
        size_t b = one.find_last_not_of(' ');
        if (a != std::string::npos) out.push_back(one.substr(a, b - a + 1));
        start = end + 1;
    }
    return out;
}

namespace {

bool Match(const char* p, const char* n) {
    // Iterative match with one backtracking point per star.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n != '\0') {
        if (*p == '*') {
            star = p++;
            resume = n;
        } else if (*p == '?' ||
                   (*p != '\0' && std::tolower(static_cast<unsigned char>(*p)) ==
                                      std::tolower(static_cast<unsigned char>(*n)))) {
            ++p;
            ++n;
        } else if (star != nullptr) {
            p = star + 1;
            // The last star takes one more character and matching restarts behind it: "*ab" on
            // "aab" fails at the second 'a', then succeeds from there.
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == '\0';
}

}  // namespace

bool MatchPattern(const std::string& pattern, const std::string& name) {
    // Match would insist on a dot for "*.*", so names without one need this shortcut.
    if (pattern == "*.*" || pattern == "*") return true;
    // "*." matches names without an extension.
    if (pattern.size() >= 2 && pattern.back() == '.' && name.find('.') == std::string::npos)
        return Match(pattern.substr(0, pattern.size() - 1).c_str(), name.c_str());
    return Match(pattern.c_str(), name.c_str());
}

bool MatchAny(const std::vector<std::string>& patterns, const std::string& name) {
    for (const std::string& p : patterns)
        if (MatchPattern(p, name)) return true;
    return false;
}

std::string PatternExtension(const std::string& pattern) {
    size_t dot = pattern.rfind('.');
    if (dot == std::string::npos || dot + 1 >= pattern.size()) return {};
    std::string ext = pattern.substr(dot + 1);
    // "*.do?" names no single extension.
    if (HasWildcards(ext)) return {};
    return ext;
}

bool HasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

}  // namespace platform::comdlg
