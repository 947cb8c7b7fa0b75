// ShellExecute and ShellExecuteEx.
//
// A URL, a document or a folder goes to the desktop's opener (an internet
// shortcut file, .url, the address it holds): xdg-open, or
// the program $CVDESK_OPEN_COMMAND names (tests point it at a script that
// records what it was given).  "print" goes to the program
// $CVDESK_PRINT_COMMAND names; Linux desktops have no standard print verb,
// so without it printing has no association.  An executable file (an ELF
// binary or a "#!" script) runs itself with the parameters split the way
// Windows programs split their command line.  Every program is started
// directly, never through a shell, in its own session, detached from this
// process.
#include <shellapi.h>
#include <platform/kernel/Waitable.h>
#include <platform/text.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr INT_PTR kSuccess = 42;  // any value above 32

bool SameIgnoringCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// "scheme:rest" with a scheme of two characters or more (so "C:\x" is a path).
bool IsUrl(std::string_view s) {
    size_t colon = s.find(':');
    if (colon == std::string_view::npos || colon < 2) return false;
    if (!std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// The Windows rules for splitting a command line into arguments: white
// space separates; quotes group; 2n backslashes before a quote are n
// backslashes and the quote groups, 2n+1 are n and a literal quote; other
// backslashes are literal; "" inside quotes is a literal quote.
std::vector<std::string> SplitParameters(std::string_view s) {
    std::vector<std::string> args;
    size_t i = 0;
    while (true) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < s.size() && (quoted || (s[i] != ' ' && s[i] != '\t'))) {
            if (s[i] == '\\') {
                size_t n = 0;
                while (i < s.size() && s[i] == '\\') ++n, ++i;
                if (i < s.size() && s[i] == '"') {
                    arg.append(n / 2, '\\');
                    if (n % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(n, '\\');
                }
            } else if (s[i] == '"') {
                if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += s[i++];
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

// The program a name stands for: itself when it has a '/', else the first
// executable of that name on PATH.
std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = (end > start ? dirs.substr(start, end - start) : ".") + "/" + name;
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// A program started for ShellExecuteEx with SEE_MASK_NOCLOSEPROCESS: its
// handle is signalled when the program ends.  A thread of its own reaps the
// program, so nothing else need wait for it.
class LaunchedProcess final : public platform::kernel::WaitableObject {
public:
    bool IsSignalledFor(const platform::kernel::ThreadObject&) const override { return ended_; }
    bool Acquire(platform::kernel::ThreadObject&) override { return false; }  // stays signalled

    void MarkEnded() {
        auto lock = platform::kernel::LockWaits();
        ended_ = true;
        SignalWaiters();
    }

private:
    bool ended_ = false;
};

// Starts argv[0] in a new session.  Without `process` the program is
// detached: a child starts the session and forks the program, then exits, so
// the program is never this process's zombie.  With `process` the program is
// this process's child, reaped by a thread that then signals its handle.  A
// close-on-exec pipe reports a failed exec.  Returns 0 or the errno.
int Spawn(const std::vector<std::string>& argv, const std::string& workingDir, HANDLE* process) {
    std::string program = FindProgram(argv[0]);
    if (program.empty()) return ENOENT;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipefd[2];
    if (pipe2(pipefd, O_CLOEXEC) != 0) return errno;
    const bool detach = process == nullptr;
    pid_t child = fork();
    if (child < 0) {
        int e = errno;
        close(pipefd[0]);
        close(pipefd[1]);
        return e;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        setsid();
        if (detach) {
            pid_t grandchild = fork();
            if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        }
        int e = 0;
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) e = errno;
        if (!e) {
            int devnull = open("/dev/null", O_RDONLY);
            if (devnull >= 0) {
                dup2(devnull, 0);
                if (devnull != 0) close(devnull);
            }
            execve(program.c_str(), args.data(), environ);
            e = errno;
        }
        ssize_t ignored = write(pipefd[1], &e, sizeof e);
        (void)ignored;
        _exit(127);
    }
    close(pipefd[1]);
    int e = 0;
    ssize_t n;
    while ((n = read(pipefd[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    close(pipefd[0]);
    const bool failed = n == static_cast<ssize_t>(sizeof e);
    if (detach || failed) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (failed) return e;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return EAGAIN;
        return 0;
    }
    auto object = std::make_shared<LaunchedProcess>();
    std::thread([object, child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        object->MarkEnded();
    }).detach();
    *process = platform::kernel::InsertHandle(object);
    return 0;
}

bool IsExecutableFile(const std::string& hostPath) {
    if (access(hostPath.c_str(), X_OK) != 0) return false;
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char magic[4] = {};
    ssize_t n = read(fd, magic, sizeof magic);
    close(fd);
    return (n == 4 && std::memcmp(magic, "\x7F" "ELF", 4) == 0) || (n >= 2 && magic[0] == '#' && magic[1] == '!');
}

// The "URL=" entry of the [InternetShortcut] section of a shortcut file
// (ANSI text); empty when there is none.
std::string InternetShortcutAddress(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line.erase(0, first);
        if (line[0] == '[') {
            inSection = SameIgnoringCase(line.c_str(), "[InternetShortcut]");
        } else if (inSection && line.size() >= 4 && strncasecmp(line.c_str(), "URL=", 4) == 0) {
            return line.substr(4);
        }
    }
    return {};
}

INT_PTR LaunchResult(int err, bool opener) {
    switch (err) {
    case 0: return kSuccess;
    case ENOENT: return opener ? SE_ERR_NOASSOC : SE_ERR_FNF;
    case EACCES:
    case EPERM: return SE_ERR_ACCESSDENIED;
    case ENOEXEC: return ERROR_BAD_FORMAT;
    case ENOMEM: return SE_ERR_OOM;
    default: return opener ? SE_ERR_NOASSOC : 0;
    }
}

INT_PTR RunHandler(const char* variable, const char* fallback, const std::string& argument, HANDLE* process) {
    const char* command = std::getenv(variable);
    if (!command || !*command) command = fallback;
    if (!command) return SE_ERR_NOASSOC;
    return LaunchResult(Spawn({command, argument}, {}, process), true);
}

enum class Verb { kOpen, kPrint, kUnknown };

Verb VerbOf(LPCSTR verb) {
    if (!verb || !*verb || SameIgnoringCase(verb, "open") || SameIgnoringCase(verb, "explore") ||
        SameIgnoringCase(verb, "edit"))
        return Verb::kOpen;
    if (SameIgnoringCase(verb, "print") || SameIgnoringCase(verb, "printto")) return Verb::kPrint;
    return Verb::kUnknown;
}

INT_PTR Execute(LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                HANDLE* process = nullptr) {
    if (!lpFile || !*lpFile) return SE_ERR_FNF;
    Verb verb = VerbOf(lpOperation);
    if (verb == Verb::kUnknown) return SE_ERR_NOASSOC;
    std::string file = lpFile;
    if (IsUrl(file)) {
        if (verb != Verb::kOpen) return SE_ERR_NOASSOC;
        return RunHandler("CVDESK_OPEN_COMMAND", "xdg-open", platform::AnsiToUtf8(file), process);
    }
    std::string dir = lpDirectory ? platform::HostPath(lpDirectory) : "";
    std::string host = platform::HostPath(file);
    if (host.empty() || host[0] != '/') {
        if (!dir.empty()) host = dir + "/" + host;
    }
    struct stat st {};
    if (stat(host.c_str(), &st) != 0) {
        // A bare program name is looked for on the search path.
        if (verb == Verb::kOpen && file.find_first_of("\\/") == std::string::npos) {
            std::string program = FindProgram(platform::AnsiToUtf8(file));
            if (!program.empty() && IsExecutableFile(program)) host = program;
        }
        if (stat(host.c_str(), &st) != 0) {
            std::string parent = host.substr(0, host.find_last_of('/') == std::string::npos ? 0 : host.find_last_of('/'));
            struct stat pst {};
            return parent.empty() || (stat(parent.c_str(), &pst) == 0 && S_ISDIR(pst.st_mode)) ? SE_ERR_FNF : SE_ERR_PNF;
        }
    }
    if (char* real = realpath(host.c_str(), nullptr)) {
        host = real;
        std::free(real);
    }
    if (verb == Verb::kPrint) {
        if (S_ISDIR(st.st_mode)) return SE_ERR_NOASSOC;
        return RunHandler("CVDESK_PRINT_COMMAND", nullptr, host, process);
    }
    if (S_ISREG(st.st_mode) && IsExecutableFile(host)) {
        std::vector<std::string> argv{host};
        for (std::string& a : SplitParameters(lpParameters ? lpParameters : ""))
            argv.push_back(platform::AnsiToUtf8(a));
        return LaunchResult(Spawn(argv, dir, process), false);
    }
    // An internet shortcut opens the address it holds, as the shell's
    // association for .url files does.
    if (S_ISREG(st.st_mode) && host.size() > 4 && SameIgnoringCase(host.c_str() + host.size() - 4, ".url")) {
        std::string address = InternetShortcutAddress(host);
        if (address.empty()) return SE_ERR_NOASSOC;
        return RunHandler("CVDESK_OPEN_COMMAND", "xdg-open", platform::AnsiToUtf8(address), process);
    }
    return RunHandler("CVDESK_OPEN_COMMAND", "xdg-open", host, process);
}

DWORD ErrorOf(INT_PTR result) {
    switch (result) {
    case SE_ERR_FNF: return ERROR_FILE_NOT_FOUND;
    case SE_ERR_PNF: return ERROR_PATH_NOT_FOUND;
    case SE_ERR_ACCESSDENIED: return ERROR_ACCESS_DENIED;
    case SE_ERR_OOM: return ERROR_NOT_ENOUGH_MEMORY;
    case SE_ERR_NOASSOC: return ERROR_NO_ASSOCIATION;
    case ERROR_BAD_FORMAT: return ERROR_BAD_FORMAT;
    default: return ERROR_NOT_ENOUGH_MEMORY;
    }
}

}  // namespace

extern "C" HINSTANCE WINAPI ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                          LPCSTR lpDirectory, INT) {
    INT_PTR result = Execute(lpOperation, lpFile, lpParameters, lpDirectory);
    SetLastError(result > 32 ? ERROR_SUCCESS : ErrorOf(result));
    return reinterpret_cast<HINSTANCE>(result);
}

extern "C" BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->hProcess = nullptr;
    std::string file = info->lpFile ? info->lpFile : "";
    std::string dir = info->lpDirectory ? info->lpDirectory : "";
    if (info->fMask & SEE_MASK_DOENVSUBST) {
        auto expand = [](const std::string& s) {
            DWORD n = ExpandEnvironmentStringsA(s.c_str(), nullptr, 0);
            std::string out(n, '\0');
            ExpandEnvironmentStringsA(s.c_str(), out.data(), n);
            out.resize(n ? n - 1 : 0);
            return out;
        };
        file = expand(file);
        dir = expand(dir);
    }
    HANDLE process = nullptr;
    INT_PTR result = Execute(info->lpVerb, file.c_str(), info->lpParameters, info->lpDirectory ? dir.c_str() : nullptr,
                             (info->fMask & SEE_MASK_NOCLOSEPROCESS) ? &process : nullptr);
    info->hProcess = process;
    info->hInstApp = reinterpret_cast<HINSTANCE>(result);
    if (result <= 32) {
        SetLastError(ErrorOf(result));
        return FALSE;
    }
    return TRUE;
}
