// Parsing and editing of HTTP header lines.
#include "HttpHeaders.h"

#include <wininet.h>

#include <algorithm>
#include <cctype>

namespace net {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n' || text[i] == '\0') {
            if (i > start) lines.push_back(text.substr(start, i - start));
            if (i < text.size() && text[i] == '\0') break;
            start = i + 1;
        }
    }
    return lines;
}

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A token character of a header name (RFC 9110).
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

}  // namespace

std::optional<HeaderLine> ParseHeaderLine(std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view name = Trim(line.substr(0, colon));
    if (name.empty()) return std::nullopt;
    for (char c : name) {
        if (!IsNameChar(c)) return std::nullopt;
    }
    return HeaderLine{std::string(name), std::string(Trim(line.substr(colon + 1)))};
}

std::optional<std::string> HttpHeaders::Find(std::string_view name, DWORD index) const {
    for (const HeaderLine& line : m_lines) {
        if (EqualsNoCase(line.name, name)) {
            if (index == 0) return line.value;
            --index;
        }
    }
    return std::nullopt;
}

DWORD HttpHeaders::Apply(std::string_view text, DWORD modifiers) {
    std::vector<HeaderLine> parsed;
    for (std::string_view raw : SplitLines(text)) {
        std::optional<HeaderLine> line = ParseHeaderLine(raw);
        if (!line) return ERROR_HTTP_INVALID_HEADER;
        parsed.push_back(std::move(*line));
    }
    for (HeaderLine& line : parsed) {
        auto existing = std::find_if(m_lines.begin(), m_lines.end(),
                                     [&](const HeaderLine& l) { return EqualsNoCase(l.name, line.name); });
        const bool exists = existing != m_lines.end();
        if (modifiers & HTTP_ADDREQ_FLAG_REPLACE) {
            if (!exists) {
                if (!(modifiers & HTTP_ADDREQ_FLAG_ADD)) return ERROR_HTTP_HEADER_NOT_FOUND;
                if (!line.value.empty()) m_lines.push_back(std::move(line));
                continue;
            }
            // An empty value removes the header.
            if (line.value.empty()) {
                m_lines.erase(existing);
            } else {
                existing->value = std::move(line.value);
            }
        } else if (modifiers & HTTP_ADDREQ_FLAG_ADD_IF_NEW) {
            if (exists) return ERROR_HTTP_HEADER_ALREADY_EXISTS;
            m_lines.push_back(std::move(line));
        } else if (exists && (modifiers & (HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA | HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON))) {
            existing->value += (modifiers & HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON) ? "; " : ", ";
            existing->value += line.value;
        } else {
            m_lines.push_back(std::move(line));
        }
    }
    return 0;
}

bool ResponseHead::SetStatusLine(std::string_view line) {
    if (line.substr(0, 5) != "HTTP/") return false;
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    DWORD code = 0;
    size_t pos = space + 1;
    size_t digits = 0;
    while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos])) && digits < 3) {
        code = code * 10 + static_cast<DWORD>(line[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits != 3) return false;
    statusLine.assign(line);
    version.assign(line.substr(0, space));
    status = code;
    statusText.assign(pos < line.size() ? Trim(line.substr(pos)) : std::string_view());
    headers.Clear();
    return true;
}

}  // namespace net
