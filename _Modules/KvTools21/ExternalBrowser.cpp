// External browser launcher.
#include "ExternalBrowser.h"

#include <platform/kits/installer.h>
#include <platform/text.h>

#include <shellapi.h>

#include <cstring>
#include <strings.h>

// Raised before each file is written, so the first file of a run is "_JOB1".
int CExternalBrowser::m_nWebPageNumber = 0;

namespace {

bool HasPrefixNoCase(const CString& text, const char* prefix) {
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// The path without "." and ".." steps, in the platform's form.
CString FullPath(const CString& path) {
    char full[MAX_PATH];
    // A result of MAX_PATH or more means the buffer was too small. The empty string returned then
    // makes the callers refuse the path.
    DWORD n = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    if (n == 0 || n >= MAX_PATH) return CString();
    CString result(full);
    // IsInside compares with backslashes, so both sides must use them.
    result.Replace('/', '\\');
    return result;
}

bool IsInside(const CString& path, CString folder) {
    if (folder.IsEmpty()) return false;
    // The closing backslash stops "C:\Apple\x" from counting as inside "C:\App". The folder itself
    // does not count either, as the path must be longer.
    if (folder.Right(1) != "\\") folder += "\\";
    return path.GetLength() > folder.GetLength() && path.Left(folder.GetLength()).CompareNoCase(folder) == 0;
}

CString ProgramFolder() {
    char module[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return CString();
    CString path = FullPath(module);
    // Keeps the last backslash; without one, ReverseFind gives -1 and the folder is empty, which
    // IsInside rejects.
    return path.Left(path.ReverseFind('\\') + 1);
}

// The local path a file address names: "file:" URLs lose their scheme and
// their escapes.
CString LocalPathOf(CString address) {
    if (!HasPrefixNoCase(address, "file:")) return address;
    address = address.Mid(5);
    if (address.Left(2) == "//") {
        address = address.Mid(2);
        int slash = address.FindOneOf("/\\");
        address = slash == -1 ? CString() : address.Mid(slash);  // the host part is dropped
    }
    if (address.GetLength() > 2 && (address[0] == '/' || address[0] == '\\') && address[2] == ':')
        address = address.Mid(1);  // "/C:/..."
    CString decoded;
    for (int i = 0; i < address.GetLength(); ++i) {
        auto hex = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        // Both hex digits must be there, otherwise the percent sign is kept as text. "%41" gives 4
        // * 16 + 1 = 65, the letter A.
        if (address[i] == '%' && i + 2 < address.GetLength() && hex(address[i + 1]) >= 0 && hex(address[i + 2]) >= 0) {
            decoded += static_cast<char>(hex(address[i + 1]) * 16 + hex(address[i + 2]));
            i += 2;
        } else {
            decoded += address[i];
        }
    }
    return decoded;
}

// Web and mail addresses, and files inside the program's folder or its
// installed data folder.
bool IsAllowedAddress(const CString& address) {
    // The cast keeps bytes from 0x80 up from turning negative and being taken for control
    // characters.
    for (int i = 0; i < address.GetLength(); ++i)
        if (static_cast<unsigned char>(address[i]) < 0x20) return false;
    if (HasPrefixNoCase(address, "http://") || HasPrefixNoCase(address, "https://") ||
        HasPrefixNoCase(address, "mailto:"))
        return true;
    CString local = LocalPathOf(address);
    const bool absolute = (local.GetLength() > 2 && local[1] == ':' && (local[2] == '\\' || local[2] == '/')) ||
                          local.Left(1) == "/" || local.Left(1) == "\\";
    // A relative name is refused, as its target would depend on the current directory.
    if (!absolute) return false;
    // Resolving ".." before the comparison matters: "C:\App\..\x" becomes "C:\x", which is outside
    // "C:\App".
    const CString path = FullPath(local);
    if (path.IsEmpty()) return false;
    const CString data = FullPath(platform::AnsiPathFromHost(platform::installer::DataFolder()).c_str());
    return IsInside(path, ProgramFolder()) || IsInside(path, data);
}

// The "URL=" line of internet-shortcut text.
CString ShortcutAddress(const char* data) {
    // The line must follow a line end, so "URL=" at the very start of the text is not found. The 5
    // skips that line end and "URL=".
    const char* line = std::strstr(data, "\nURL=");
    if (!line) return CString();
    line += 5;
    const char* end = line + std::strcspn(line, "\n");
    if (end > line && end[-1] == '\r') --end;  // a CR LF line end
    return CString(line, static_cast<int>(end - line));
}

}  // namespace

BOOL CExternalBrowser::ViewDataInBrowser(const char* data, const char* extension) {
    if (!data) data = "";
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    ++m_nWebPageNumber;
    CString path;
    path.Format("%s_JOB%d%s", folder, m_nWebPageNumber, extension ? extension : "");

    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    file.Write(data, static_cast<UINT>(std::strlen(data)));
    // Closed before the shell is asked, so the program it starts finds the complete text.
    file.Close();

    // Only shortcuts are checked, with the extension compared regardless of case. A refused
    // address returns FALSE before the shell is called, though its file has been written.
    if (extension && strcasecmp(extension, ".URL") == 0 && !IsAllowedAddress(ShortcutAddress(data))) return FALSE;
    HINSTANCE result = ShellExecuteA(GetDesktopWindow(), "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success with a value above 32.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

// A null address leaves "URL=" empty, which is not an allowed address, so the result is FALSE.
BOOL CExternalBrowser::ViewURLInBrowser(const char* address) {
    CString shortcut = "[InternetShortcut]\nURL=";
    shortcut += address ? address : "";
    shortcut += "\n";
    return ViewDataInBrowser(shortcut, ".URL");
}
