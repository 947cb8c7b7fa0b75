// Header lines of a request or of an answer: "Name: value" lines kept in
// order, found by name without case.
#pragma once
#include <platform/export.h>
#include <windef.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Exported for the answer reader's fuzz target.
namespace net {

struct HeaderLine {
    std::string name;
    std::string value;
};

class PLATFORM_API HttpHeaders {
public:
    // Applies HttpAddRequestHeaders' modifiers to each line of text; 0 or
    // the error code (ERROR_HTTP_INVALID_HEADER for a line without a name,
    // ERROR_HTTP_HEADER_ALREADY_EXISTS under HTTP_ADDREQ_FLAG_ADD_IF_NEW,
    // ERROR_HTTP_HEADER_NOT_FOUND when replacing a header that is not there).
    DWORD Apply(std::string_view text, DWORD modifiers);
    // The index-th value of a header, or nothing.
    std::optional<std::string> Find(std::string_view name, DWORD index = 0) const;
    bool Has(std::string_view name) const { return Find(name).has_value(); }
    const std::vector<HeaderLine>& Lines() const { return m_lines; }
    void Add(std::string name, std::string value) { m_lines.push_back({std::move(name), std::move(value)}); }
    void Clear() { m_lines.clear(); }

private:
    std::vector<HeaderLine> m_lines;
};

// Splits text at CR, LF or CR LF into lines, leaving out empty ones.
PLATFORM_API std::vector<std::string_view> SplitLines(std::string_view text);
// "Name: value" with the spaces around the value trimmed; nothing when the
// line has no colon or an empty or malformed name.
PLATFORM_API std::optional<HeaderLine> ParseHeaderLine(std::string_view line);
PLATFORM_API bool EqualsNoCase(std::string_view a, std::string_view b);

// An answer's header block: the status line and the header lines.
struct PLATFORM_API ResponseHead {
    std::string statusLine;  // "HTTP/1.1 200 OK"
    std::string version;     // "HTTP/1.1"
    DWORD status = 0;
    std::string statusText;  // "OK"
    HttpHeaders headers;

    // Reads the status line; false when it is not one.
    bool SetStatusLine(std::string_view line);
};

}  // namespace net
