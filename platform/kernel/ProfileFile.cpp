// The profile functions over WIN.INI and private .ini files.
//
// A file is read whole into lines that keep their text, so that a write
// changes only the lines it must and leaves every other line and comment
// as it was.  Writes run under an exclusive lock on the file's folder (so
// that concurrent writers, in this process or another, each see the
// others' changes) and replace the file atomically: a temporary file in
// the same folder, then rename.
#include <winbase.h>
#include <platform/kernel/KernelObject.h>
#include <platform/text.h>

#include "NullSeparatedList.h"
#include "SystemLibraries.h"
#include "UserFolders.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <strings.h>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::kernel::SetLastErrorFromErrno;
using platform::kernel::SplitNullSeparatedList;

std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

std::string FoldProfileName(std::string s) {
    CharUpperBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && FoldProfileName(a) == FoldProfileName(b);
}

struct Line {
    enum class Kind { kSection, kKey, kOther };
    Kind kind = Kind::kOther;
    std::string text;   // the line as written, without its line end
    std::string name;   // section or key name
    std::string value;  // trimmed value of a key line
    bool hasValue = false;
};

Line ParseLine(std::string text) {
    Line line;
    line.text = std::move(text);
    std::string t = Trim(line.text);
    if (t.empty() || t[0] == ';') return line;
    if (t[0] == '[') {
        line.kind = Line::Kind::kSection;
        size_t close = t.find(']');
        line.name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return line;
    }
    line.kind = Line::Kind::kKey;
    size_t eq = t.find('=');
    line.name = Trim(t.substr(0, eq));
    if (eq != std::string::npos) {
        line.hasValue = true;
        line.value = Trim(t.substr(eq + 1));
    }
    return line;
}

Line KeyLine(const std::string& key, const std::string& value) { return ParseLine(key + "=" + value); }

class ProfileFile {
public:
    // Reads the file; false (with errno) when it cannot be read.
    bool Load(const std::string& hostPath) {
        std::ifstream in(hostPath, std::ios::binary);
        if (!in) return false;
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t start = 0;
        while (start < data.size()) {
            size_t nl = data.find('\n', start);
            std::string text = data.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!text.empty() && text.back() == '\r') text.pop_back();
            lines_.push_back(ParseLine(std::move(text)));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        return true;
    }

    std::string Text() const {
        std::string out;
        for (const Line& l : lines_) out += l.text + "\r\n";
        return out;
    }

    // The first section of that name: its header's index, or npos.
    size_t FindSection(const std::string& section) const {
        for (size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i].kind == Line::Kind::kSection && SameName(lines_[i].name, section)) return i;
        return std::string::npos;
    }

    // One past the last line of the section whose header is at `header`.
    size_t SectionEnd(size_t header) const {
        size_t i = header + 1;
        while (i < lines_.size() && lines_[i].kind != Line::Kind::kSection) ++i;
        return i;
    }

    size_t FindKey(size_t header, const std::string& key) const {
        for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
            if (lines_[i].kind == Line::Kind::kKey && SameName(lines_[i].name, key)) return i;
        return std::string::npos;
    }

    std::vector<std::string> SectionNames() const {
        std::vector<std::string> names;
        for (const Line& l : lines_)
            if (l.kind == Line::Kind::kSection) names.push_back(l.name);
        return names;
    }

    std::vector<const Line*> Keys(size_t header) const {
        std::vector<const Line*> keys;
        for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
            if (lines_[i].kind == Line::Kind::kKey) keys.push_back(&lines_[i]);
        return keys;
    }

    const Line& At(size_t i) const { return lines_[i]; }

    void SetKey(const std::string& section, const std::string& key, const std::string& value) {
        size_t header = FindSection(section);
        if (header == std::string::npos) {
            lines_.push_back(ParseLine("[" + section + "]"));
            lines_.push_back(KeyLine(key, value));
            return;
        }
        size_t at = FindKey(header, key);
        if (at != std::string::npos) {
            // Keep the key as it was spelled.
            lines_[at] = KeyLine(lines_[at].name, value);
            return;
        }
        // After the section's last key, before any blank lines or comments
        // that close it.
        size_t insert = header + 1;
        for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
            if (lines_[i].kind == Line::Kind::kKey) insert = i + 1;
        lines_.insert(lines_.begin() + insert, KeyLine(key, value));
    }

    bool DeleteKey(const std::string& section, const std::string& key) {
        size_t header = FindSection(section);
        if (header == std::string::npos) return false;
        size_t at = FindKey(header, key);
        if (at == std::string::npos) return false;
        lines_.erase(lines_.begin() + at);
        return true;
    }

    bool DeleteSection(const std::string& section) {
        size_t header = FindSection(section);
        if (header == std::string::npos) return false;
        lines_.erase(lines_.begin() + header, lines_.begin() + SectionEnd(header));
        return true;
    }

    void ReplaceSection(const std::string& section, const std::vector<std::string>& body) {
        size_t header = FindSection(section);
        std::vector<Line> lines;
        for (const std::string& b : body) lines.push_back(ParseLine(b));
        if (header == std::string::npos) {
            lines_.push_back(ParseLine("[" + section + "]"));
            lines_.insert(lines_.end(), lines.begin(), lines.end());
            return;
        }
        size_t end = SectionEnd(header);
        lines_.erase(lines_.begin() + header + 1, lines_.begin() + end);
        lines_.insert(lines_.begin() + header + 1, lines.begin(), lines.end());
    }

private:
    std::vector<Line> lines_;
};

// A name without a folder is a file in the Windows folder.
std::string HostPathOf(LPCSTR fileName, bool& inWindowsFolder) {
    std::string name = fileName ? fileName : "win.ini";
    inWindowsFolder = name.find_first_of("\\/") == std::string::npos &&
                      !(name.size() >= 2 && name[1] == ':');
    if (inWindowsFolder) return platform::kernel::WindowsFolder() + "/" + platform::AnsiToUtf8(name);
    return platform::HostPath(name);
}

std::string Unquote(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

struct Loaded {
    ProfileFile file;
    bool exists = false;
    bool winIni = false;
};

Loaded Read(LPCSTR fileName) {
    bool inWindows = false;
    Loaded l;
    l.exists = l.file.Load(HostPathOf(fileName, inWindows));
    l.winIni = inWindows && strcasecmp(fileName ? fileName : "win.ini", "win.ini") == 0;
    return l;
}

// Copies one string: truncated to nSize - 1 characters when it does not fit.
DWORD CopyString(const std::string& s, LPSTR buffer, DWORD nSize) {
    if (nSize == 0) return 0;
    if (s.size() + 1 <= nSize) {
        std::memcpy(buffer, s.c_str(), s.size() + 1);
        return static_cast<DWORD>(s.size());
    }
    std::memcpy(buffer, s.data(), nSize - 1);
    buffer[nSize - 1] = '\0';
    SetLastError(ERROR_MORE_DATA);
    return nSize - 1;
}

// Copies a list of strings, each terminated, the list ended by a second
// NUL; when it does not fit, the last string is cut and the result is
// nSize - 2.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD nSize) {
    std::string data;
    for (const std::string& s : items) {
        data += s;
        data += '\0';
    }
    if (nSize == 0) return 0;
    if (data.size() + 1 <= nSize) {
        std::memcpy(buffer, data.data(), data.size());
        buffer[data.size()] = '\0';
        if (data.empty() && nSize > 1) buffer[1] = '\0';
        return static_cast<DWORD>(data.size());
    }
    if (nSize < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, data.data(), nSize - 2);
    buffer[nSize - 2] = '\0';
    buffer[nSize - 1] = '\0';
    SetLastError(ERROR_MORE_DATA);
    return nSize - 2;
}

// The international dialling code of a territory (ISO 3166 alpha-2), the
// country number that WIN.INI's [intl] iCountry holds; 0 when unknown.
// Canada has 2 of its own, as the platform numbers it apart from the
// United States.
int CountryNumberOf(std::string_view territory) {
    struct Entry {
        char code[3];
        int number;
    };
    static constexpr Entry kCountries[] = {
        {"US", 1},   {"CA", 2},   {"PR", 1},   {"RU", 7},   {"KZ", 7},   {"EG", 20},  {"ZA", 27},  {"GR", 30},
        {"NL", 31},  {"BE", 32},  {"FR", 33},  {"ES", 34},  {"HU", 36},  {"IT", 39},  {"RO", 40},  {"CH", 41},
        {"AT", 43},  {"GB", 44},  {"DK", 45},  {"SE", 46},  {"NO", 47},  {"PL", 48},  {"DE", 49},  {"PE", 51},
        {"MX", 52},  {"CU", 53},  {"AR", 54},  {"BR", 55},  {"CL", 56},  {"CO", 57},  {"VE", 58},  {"MY", 60},
        {"AU", 61},  {"ID", 62},  {"PH", 63},  {"NZ", 64},  {"SG", 65},  {"TH", 66},  {"JP", 81},  {"KR", 82},
        {"VN", 84},  {"CN", 86},  {"TR", 90},  {"IN", 91},  {"PK", 92},  {"AF", 93},  {"LK", 94},  {"MM", 95},
        {"IR", 98},  {"MA", 212}, {"DZ", 213}, {"TN", 216}, {"LY", 218}, {"NG", 234}, {"KE", 254}, {"PT", 351},
        {"LU", 352}, {"IE", 353}, {"IS", 354}, {"AL", 355}, {"MT", 356}, {"CY", 357}, {"FI", 358}, {"BG", 359},
        {"LT", 370}, {"LV", 371}, {"EE", 372}, {"MD", 373}, {"AM", 374}, {"BY", 375}, {"AD", 376}, {"MC", 377},
        {"SM", 378}, {"UA", 380}, {"RS", 381}, {"ME", 382}, {"HR", 385}, {"SI", 386}, {"BA", 387}, {"MK", 389},
        {"CZ", 420}, {"SK", 421}, {"LI", 423}, {"CR", 506}, {"PA", 507}, {"BO", 591}, {"EC", 593}, {"PY", 595},
        {"UY", 598}, {"HK", 852}, {"MO", 853}, {"TW", 886}, {"LB", 961}, {"JO", 962}, {"SY", 963}, {"IQ", 964},
        {"KW", 965}, {"SA", 966}, {"AE", 971}, {"IL", 972}, {"QA", 974}, {"GE", 995}, {"AZ", 994}, {"UZ", 998},
    };
    for (const Entry& e : kCountries)
        if (territory == e.code) return e.number;
    return 0;
}

// What WIN.INI's [intl] iCountry answers when the file does not say: the
// country of the locale that chooses the paper (LC_ALL, else LC_PAPER,
// else LANG), so that a user in Europe gets metric paper sizes.  The C
// locale, a locale without a territory and an unknown territory are the
// United States.
std::string IntlCountryDefault() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // "ll_CC.codeset@modifier"
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t underscore = locale.find('_');
    std::string territory = underscore == std::string::npos ? "" : locale.substr(underscore + 1);
    for (char& c : territory) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const int number = CountryNumberOf(territory);
    return std::to_string(number != 0 ? number : 1);
}

// Reads the value of a key: the raw (trimmed) value, or nothing.
std::optional<std::string> RawValue(const Loaded& l, LPCSTR section, LPCSTR key) {
    size_t header = l.file.FindSection(section);
    size_t at = header == std::string::npos ? std::string::npos : l.file.FindKey(header, key);
    if (at != std::string::npos) return l.file.At(at).value;
    // What an installed service of the platform keeps in WIN.INI.
    if (!l.winIni || !section || !key) return std::nullopt;
    if (std::optional<std::string> v = platform::kernel::SystemLibraryWinIniValue(section, key)) return v;
    if (strcasecmp(section, "intl") == 0 && strcasecmp(key, "iCountry") == 0) return IntlCountryDefault();
    return std::nullopt;
}

class FolderLock {
public:
    explicit FolderLock(const std::string& folder) {
        fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (fd_ >= 0) close(fd_);  // closing releases the lock
    }
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

bool WriteAtomically(const std::string& path, const std::string& text) {
    std::string tmpl = path + ".XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return false;
    struct stat st {};
    mode_t mode = stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0666 & ~[] {
        mode_t m = umask(0);
        umask(m);
        return m;
    }();
    fchmod(fd, mode);
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int e = errno;
            close(fd);
            unlink(tmpl.c_str());
            errno = e;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0 || rename(tmpl.c_str(), path.c_str()) != 0) {
        int e = errno;
        unlink(tmpl.c_str());
        errno = e;
        return false;
    }
    return true;
}

// flock alone orders writers, threads included (each opens its own
// descriptor); the mutex spares this process's threads the system call
// contention.
std::mutex& WriterMutex() {
    static auto* m = new std::mutex;
    return *m;
}

// Runs `change` on the file under the lock and writes the result when
// `change` says it changed something.
template <class Change>
BOOL Modify(LPCSTR fileName, Change change) {
    bool inWindows = false;
    std::string path = HostPathOf(fileName, inWindows);
    std::string folder = path.find('/') == std::string::npos ? "." : path.substr(0, path.find_last_of('/'));
    if (folder.empty()) folder = "/";
    if (inWindows && !platform::kernel::CreateFolderTree(folder)) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    std::lock_guard guard(WriterMutex());
    FolderLock lock(folder);
    if (!lock.Held()) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : platform::kernel::ErrorFromErrno(errno));
        return FALSE;
    }
    ProfileFile file;
    bool existed = file.Load(path);
    if (!existed && errno != ENOENT) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    if (!change(file)) return TRUE;
    if (!WriteAtomically(path, file.Text())) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}
}  // namespace

extern "C" DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                                 LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
    if (!lpReturnedString || nSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Loaded l = Read(lpFileName);
    SetLastError(l.exists ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    if (!lpAppName) return CopyList(l.file.SectionNames(), lpReturnedString, nSize);
    if (!lpKeyName) {
        std::vector<std::string> keys;
        size_t header = l.file.FindSection(lpAppName);
        if (header != std::string::npos)
            for (const Line* k : l.file.Keys(header)) keys.push_back(k->name);
        return CopyList(keys, lpReturnedString, nSize);
    }
    if (std::optional<std::string> v = RawValue(l, lpAppName, lpKeyName))
        return CopyString(Unquote(*v), lpReturnedString, nSize);
    if (l.exists) SetLastError(ERROR_FILE_NOT_FOUND);
    // The default loses its trailing blanks.
    std::string def = lpDefault ? lpDefault : "";
    def.erase(def.find_last_not_of(' ') + 1);
    return CopyString(def, lpReturnedString, nSize);
}

extern "C" UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
    if (!lpAppName || !lpKeyName) return static_cast<UINT>(nDefault);
    Loaded l = Read(lpFileName);
    std::optional<std::string> v = RawValue(l, lpAppName, lpKeyName);
    if (!v) return static_cast<UINT>(nDefault);
    // The leading integer of the value: decimal, or hexadecimal after 0x;
    // "55zz" reads 55 and text without digits 0.  A negative value is
    // returned as its two's complement, which is what programs storing
    // window positions rely on.
    std::string s = Unquote(*v);
    const char* p = s.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    unsigned long long value = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        for (p += 2; std::isxdigit(static_cast<unsigned char>(*p)); ++p)
            value = (value * 16 + (std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (*p | 0x20) - 'a' + 10)) &
                    0xFFFFFFFFull;
    } else {
        for (; *p >= '0' && *p <= '9'; ++p) value = (value * 10 + (*p - '0')) & 0xFFFFFFFFull;
    }
    UINT result = static_cast<UINT>(value);
    return negative ? 0u - result : result;
}

extern "C" BOOL WINAPI WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                                  LPCSTR lpFileName) {
    if (!lpAppName) {
        // All three NULL asks to flush a cache this implementation does not keep.
        if (!lpKeyName && !lpString) return TRUE;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string section = lpAppName;
    return Modify(lpFileName, [&](ProfileFile& f) {
        if (!lpKeyName) return f.DeleteSection(section);
        if (!lpString) return f.DeleteKey(section, lpKeyName);
        f.SetKey(section, lpKeyName, lpString);
        return true;
    });
}

extern "C" DWORD WINAPI GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize,
                                                  LPCSTR lpFileName) {
    if (!lpAppName || !lpReturnedString || nSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Loaded l = Read(lpFileName);
    SetLastError(l.exists ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    std::vector<std::string> lines;
    size_t header = l.file.FindSection(lpAppName);
    if (header != std::string::npos)
        for (const Line* k : l.file.Keys(header)) lines.push_back(k->hasValue ? k->name + "=" + k->value : k->name);
    return CopyList(lines, lpReturnedString, nSize);
}

extern "C" BOOL WINAPI WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName) {
    if (!lpAppName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string section = lpAppName;
    std::vector<std::string> body = SplitNullSeparatedList(lpString);
    return Modify(lpFileName, [&](ProfileFile& f) {
        if (!lpString) return f.DeleteSection(section);
        f.ReplaceSection(section, body);
        return true;
    });
}

extern "C" DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
    return GetPrivateProfileStringA(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}

extern "C" BOOL WINAPI GetPrivateProfileStructA(LPCSTR lpszSection, LPCSTR lpszKey, LPVOID lpStruct,
                                                UINT uSizeStruct, LPCSTR szFile) {
    if (!lpszSection || !lpszKey || (!lpStruct && uSizeStruct)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Loaded l = Read(szFile);
    std::optional<std::string> v = RawValue(l, lpszSection, lpszKey);
    if (!v) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // Two hexadecimal digits per byte, then the checksum: the low byte of
    // the sum of the bytes.
    if (v->size() != 2 * (static_cast<size_t>(uSizeStruct) + 1)) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    std::vector<BYTE> bytes;
    for (size_t i = 0; i < v->size(); i += 2) {
        char pair[3] = {(*v)[i], (*v)[i + 1], 0};
        char* end = nullptr;
        unsigned long b = std::strtoul(pair, &end, 16);
        if (end != pair + 2 || !std::isxdigit(static_cast<unsigned char>(pair[0]))) {
            SetLastError(ERROR_INVALID_DATA);
            return FALSE;
        }
        bytes.push_back(static_cast<BYTE>(b));
    }
    BYTE sum = 0;
    for (UINT i = 0; i < uSizeStruct; ++i) sum = static_cast<BYTE>(sum + bytes[i]);
    if (sum != bytes.back()) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    if (uSizeStruct) std::memcpy(lpStruct, bytes.data(), uSizeStruct);
    return TRUE;
}

extern "C" BOOL WINAPI WritePrivateProfileStructA(LPCSTR lpszSection, LPCSTR lpszKey, LPVOID lpStruct,
                                                  UINT uSizeStruct, LPCSTR szFile) {
    if (!lpszSection || !lpszKey) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!lpStruct) return WritePrivateProfileStringA(lpszSection, lpszKey, nullptr, szFile);
    std::string hex;
    BYTE sum = 0;
    char digits[3];
    for (UINT i = 0; i < uSizeStruct; ++i) {
        BYTE b = static_cast<const BYTE*>(lpStruct)[i];
        sum = static_cast<BYTE>(sum + b);
        std::snprintf(digits, sizeof digits, "%02X", b);
        hex += digits;
    }
    std::snprintf(digits, sizeof digits, "%02X", sum);
    hex += digits;
    return WritePrivateProfileStringA(lpszSection, lpszKey, hex.c_str(), szFile);
}

extern "C" DWORD WINAPI GetProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                          LPSTR lpReturnedString, DWORD nSize) {
    return GetPrivateProfileStringA(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, "win.ini");
}

extern "C" UINT WINAPI GetProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault) {
    return GetPrivateProfileIntA(lpAppName, lpKeyName, nDefault, "win.ini");
}

extern "C" BOOL WINAPI WriteProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString) {
    return WritePrivateProfileStringA(lpAppName, lpKeyName, lpString, "win.ini");
}

extern "C" DWORD WINAPI GetProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize) {
    return GetPrivateProfileSectionA(lpAppName, lpReturnedString, nSize, "win.ini");
}

extern "C" BOOL WINAPI WriteProfileSectionA(LPCSTR lpAppName, LPCSTR lpString) {
    return WritePrivateProfileSectionA(lpAppName, lpString, "win.ini");
}
