// URLs split into their parts, composed, resolved and normalised.
#include "KvHTTP_URL.h"
#include "KvHTTP_Util.h"

#include <cstring>
#include <vector>

namespace {

const char kSchemeChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-";

// Cuts `text` at the first `mark`: the part behind goes to `after`.
bool SplitAt(CString& text, char mark, CString& after) {
    int at = text.Find(mark);
    if (at == -1) return false;
    after = text.Mid(at + 1);
    text = text.Left(at);
    return true;
}

// The path reduced by the steps of RFC 1808 section 4, step 6.  A segment
// runs up to and including its "/"; a leading "/" is a segment of its own
// and never cancels against a "../", so excess ".." segments stay in the
// path as the standard's abnormal examples show.
CString ReducePath(const CString& path) {
    std::vector<CString> segments;
    for (int start = 0; start < path.GetLength();) {
        int slash = path.Find('/', start);
        int end = slash == -1 ? path.GetLength() : slash + 1;
        segments.push_back(path.Mid(start, end - start));
        start = end;
    }
    auto isRoot = [&](size_t i) { return i == 0 && segments[0] == "/"; };
    std::erase(segments, CString("./"));
    if (!segments.empty() && segments.back() == ".") segments.pop_back();
    for (bool removed = true; removed;) {
        removed = false;
        for (size_t i = 0; i + 1 < segments.size();) {
            if (segments[i] != "../" && !isRoot(i) && segments[i + 1] == "../") {
                segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i),
                               segments.begin() + static_cast<std::ptrdiff_t>(i) + 2);
                removed = true;
            } else {
                ++i;
            }
        }
    }
    const size_t n = segments.size();
    if (n >= 2 && segments[n - 1] == ".." && segments[n - 2] != "../" && !isRoot(n - 2)) segments.resize(n - 2);
    CString reduced;
    for (const CString& segment : segments) reduced += segment;
    return reduced;
}

}  // namespace

CKvHTTP_URL::CKvHTTP_URL(const char* url) {
    if (url && *url) SetURL(url);
}

CKvHTTP_URL::~CKvHTTP_URL() = default;

CKvHTTP_URL& CKvHTTP_URL::operator=(const CKvHTTP_URL& other) {
    for (int i = 0; i < URL_PART_COUNT; ++i) m_parts[i] = other.m_parts[i];
    return *this;
}

void CKvHTTP_URL::Clear() {
    for (CString& part : m_parts) part.Empty();
}

void CKvHTTP_URL::SetURL(const char* url) {
    Clear();
    CString rest = url ? url : "";
    rest.TrimLeft();
    rest.TrimRight();
    if (rest.IsEmpty()) return;

    SplitAt(rest, '#', Part(URL_FRAGMENT));

    int schemeLength = 0;
    while (schemeLength < rest.GetLength() && std::strchr(kSchemeChars, rest[schemeLength]) && rest[schemeLength])
        ++schemeLength;
    if (schemeLength < rest.GetLength() && rest[schemeLength] == ':') {
        Part(URL_SCHEME) = rest.Left(schemeLength);
        rest = rest.Mid(schemeLength + 1);
    }

    if (rest.Left(2) == "//") {
        rest = rest.Mid(2);
        int slash = rest.Find('/');
        CString location = slash == -1 ? rest : rest.Left(slash);
        rest = slash == -1 ? CString() : rest.Mid(slash);
        CString user;
        int at = location.Find('@');
        if (at != -1) {
            user = location.Left(at);
            location = location.Mid(at + 1);
            if (!SplitAt(user, ':', Part(URL_PASSWORD))) Part(URL_PASSWORD).Empty();
            Part(URL_USER) = user;
        }
        SplitAt(location, ':', Part(URL_PORT));
        Part(URL_HOST) = location;
    }

    SplitAt(rest, '?', Part(URL_QUERY));
    SplitAt(rest, ';', Part(URL_PARAMS));
    Part(URL_PATH) = rest;
}

BOOL CKvHTTP_URL::HasNetLocation() const {
    return !Part(URL_USER).IsEmpty() || !Part(URL_PASSWORD).IsEmpty() || !Part(URL_HOST).IsEmpty() ||
           !Part(URL_PORT).IsEmpty();
}

CString CKvHTTP_URL::GetURL(BOOL pathOnly) const {
    CString url;
    if (!pathOnly) {
        if (!Part(URL_SCHEME).IsEmpty()) url += Part(URL_SCHEME) + ":";
        if (HasNetLocation()) {
            url += "//";
            if (!Part(URL_USER).IsEmpty() || !Part(URL_PASSWORD).IsEmpty())
                url += Part(URL_USER) + ":" + Part(URL_PASSWORD) + "@";
            url += Part(URL_HOST);
            if (!Part(URL_PORT).IsEmpty()) url += ":" + Part(URL_PORT);
        }
    }
    url += Part(URL_PATH);
    if (!Part(URL_PARAMS).IsEmpty()) url += ";" + Part(URL_PARAMS);
    if (!Part(URL_QUERY).IsEmpty()) url += "?" + Part(URL_QUERY);
    if (!Part(URL_FRAGMENT).IsEmpty()) url += "#" + Part(URL_FRAGMENT);
    return url;
}

CString CKvHTTP_URL::GetPart(URL_PART part) const {
    return part >= 0 && part < URL_PART_COUNT ? Part(part) : CString();
}

void CKvHTTP_URL::SetPart(URL_PART part, const char* text) {
    if (part >= 0 && part < URL_PART_COUNT) Part(part) = text ? text : "";
}

BOOL CKvHTTP_URL::IsEmpty() const { return GetURL(FALSE).IsEmpty(); }

BOOL CKvHTTP_URL::IsRelative() const {
    if (IsEmpty()) return TRUE;
    return Part(URL_SCHEME).IsEmpty() && Part(URL_HOST).IsEmpty();
}

void CKvHTTP_URL::MakeAbsolute(const CKvHTTP_URL& base) {
    if (base.IsEmpty()) return;
    if (IsEmpty()) {
        SetURL(base.GetURL(FALSE));
        return;
    }
    if (!Part(URL_SCHEME).IsEmpty()) return;
    Part(URL_SCHEME) = base.Part(URL_SCHEME);
    if (HasNetLocation()) return;
    Part(URL_PASSWORD) = base.Part(URL_PASSWORD);
    Part(URL_USER) = base.Part(URL_USER);
    Part(URL_HOST) = base.Part(URL_HOST);
    Part(URL_PORT) = base.Part(URL_PORT);
    const CString path = Part(URL_PATH);
    if (path.Left(1) == "/") return;
    if (path.IsEmpty()) {
        Part(URL_PATH) = base.Part(URL_PATH);
        if (!Part(URL_PARAMS).IsEmpty()) return;
        Part(URL_PARAMS) = base.Part(URL_PARAMS);
        if (!Part(URL_QUERY).IsEmpty()) return;
        Part(URL_QUERY) = base.Part(URL_QUERY);
        return;
    }
    const CString& basePath = base.Part(URL_PATH);
    Part(URL_PATH) = ReducePath(basePath.Left(basePath.ReverseFind('/') + 1) + path);
}

void CKvHTTP_URL::MakeProper(DWORD flags) {
    if (flags & PROPER_QUERY) {
        CStringList items;
        CString query = Part(URL_QUERY);
        for (int start = 0;;) {
            int amp = query.Find('&', start);
            CString item = amp == -1 ? query.Mid(start) : query.Mid(start, amp - start);
            int equals = item.Find('=');
            if (equals != -1) {
                const CString value = item.Mid(equals + 1);
                std::vector<char> decoded(static_cast<size_t>(value.GetLength()) * 3 + 1);
                DWORD length = static_cast<DWORD>(decoded.size());
                CKvHTTP_Util::URLDecode(value, decoded.data(), &length);
                item = item.Left(equals) + "=" + CKvHTTP_Util::URLEncode(decoded.data(), length);
            }
            if (!items.IsEmpty()) items.AddTail("&");
            if (!(items.IsEmpty() && item.IsEmpty())) items.AddTail(item);
            if (amp == -1) break;
            start = amp + 1;
        }
        Part(URL_QUERY) = CombineStringList(items);
    }
    if (flags & PROPER_PORT) {
        static const char* const defaults[][2] = {{"HTTP", "80"}, {"HTTPS", "443"}, {"FTP", "21"}};
        for (const auto& entry : defaults)
            if (Part(URL_SCHEME).CompareNoCase(entry[0]) == 0 && Part(URL_PORT) == entry[1]) Part(URL_PORT).Empty();
    }
}

CString CKvHTTP_URL::GetDomain() const {
    const CString& host = Part(URL_HOST);
    bool dotted = true;
    for (int i = 0; i < host.GetLength(); ++i) dotted = dotted && ((host[i] >= '0' && host[i] <= '9') || host[i] == '.');
    if (dotted) return host;
    int last = host.ReverseFind('.');
    if (last <= 0) return host;
    int second = host.Left(last).ReverseFind('.');
    if (second == -1) return host;
    return host.Mid(second + 1);
}

CString CKvHTTP_URL::CombineStringList(CStringList& list) {
    CString combined;
    for (POSITION pos = list.GetHeadPosition(); pos;) combined += list.GetNext(pos);
    return combined;
}

void CKvHTTP_URL::Test() {
    static const char* const samples[] = {
        "http://user:secret@www.example.com:8080/dir/page.htm;type=a?x=1&y=2#top",
        "https://www.example.com/",
        "ftp://ftp.example.com/pub/file.txt",
        "mailto:someone@example.com",
        "news:comp.lang.c",
        "//host.example.com/path",
        "relative/path?query",
        "#fragment",
    };
    for (const char* sample : samples) {
        SetURL(sample);
        GetURL(FALSE);
    }
    static const char* const relatives[] = {"g:h", "g",       "./g",     "g/",  "/g",       "//g",   "?y",     "g?y",
                                            "g?y/./x", "#s",  "g#s",     "g#s/./x", "g?y#s", ";x", "g;x", "g;x?y#s",
                                            ".",   "./",      "..",      "../", "../g",     "../..", "../../", "../../g"};
    const CKvHTTP_URL base("http://a/b/c/d;p?q#f");
    for (const char* relative : relatives) {
        SetURL(relative);
        MakeAbsolute(base);
    }
}
