// MAPISendMail: the message goes to $CVDESK_MAIL_DIR as an .eml file, or to
// the desktop's mail program through xdg-email, started directly (never
// through a shell) with the message's parts as its arguments.
#include <mapi.h>

#include "MimeMessage.h"

#include <platform/kernel/system_libraries.h>
#include <platform/testing.h>
#include <platform/text.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using platform::mapi::MailAddress;
using platform::mapi::MailAttachment;
using platform::mapi::MailMessage;

// The answer a test scripted for the compose window (platform::testing).
std::mutex g_answerLock;
std::optional<ULONG> g_answer;

std::optional<ULONG> ScriptedAnswer() {
    std::lock_guard<std::mutex> lock(g_answerLock);
    return g_answer;
}

const char* MailFolder() {
    const char* folder = std::getenv("CVDESK_MAIL_DIR");
    return folder && *folder ? folder : nullptr;
}

std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (end > start) {
            std::string candidate = dirs.substr(start, end - start) + "/" + program;
            struct stat st {};
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

BOOL MailInstalled() { return MailFolder() || !FindOnPath("xdg-email").empty(); }

// The kit is the platform's "MAPI32.DLL" while it is loaded.
struct Registration {
    Registration() {
        PlatformRegisterSystemLibrary(this, "MAPI32.DLL", MailInstalled, "Mail", "MAPI", "1");
    }
    ~Registration() { PlatformUnregisterSystemLibrary(this); }
} g_registration;

std::string Text(LPCSTR s) { return s ? platform::AnsiToUtf8(s) : std::string(); }

// The bare address of a recipient: its address without a transport prefix
// ("SMTP:"), else its name when that is an address.
std::string BareAddress(const MapiRecipDesc& r) {
    std::string address = Text(r.lpszAddress);
    if (size_t colon = address.find(':'); colon != std::string::npos && address.find('@') > colon)
        address = address.substr(colon + 1);
    if (address.empty() && Text(r.lpszName).find('@') != std::string::npos) address = Text(r.lpszName);
    return address;
}

bool ReadFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return false;
    contents = bytes.str();
    return true;
}

// The last component of a display name: attachments are named, never placed.
std::string SafeFileName(std::string name) {
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return "attachment";
    return name;
}

struct Prepared {
    MailMessage message;
    std::vector<std::string> paths;  // host paths of the attachments
};

ULONG Prepare(const MapiMessage& m, FLAGS flags, Prepared& out) {
    out.message.subject = Text(m.lpszSubject);
    out.message.body = Text(m.lpszNoteText);
    if (m.lpOriginator) out.message.from = {Text(m.lpOriginator->lpszName), BareAddress(*m.lpOriginator)};
    if (m.nRecipCount > 0 && !m.lpRecips) return MAPI_E_INVALID_RECIPS;
    for (ULONG i = 0; i < m.nRecipCount; ++i) {
        const MapiRecipDesc& r = m.lpRecips[i];
        MailAddress address{Text(r.lpszName), BareAddress(r)};
        if (address.address.empty() || address.address[0] == '-') return MAPI_E_UNKNOWN_RECIPIENT;
        switch (r.ulRecipClass) {
        case MAPI_TO: out.message.to.push_back(address); break;
        case MAPI_CC: out.message.cc.push_back(address); break;
        case MAPI_BCC: out.message.bcc.push_back(address); break;
        default: return MAPI_E_BAD_RECIPTYPE;
        }
    }
    if (!(flags & MAPI_DIALOG) && m.nRecipCount == 0) return MAPI_E_INVALID_RECIPS;
    if (m.nFileCount > 0 && !m.lpFiles) return MAPI_E_ATTACHMENT_NOT_FOUND;
    for (ULONG i = 0; i < m.nFileCount; ++i) {
        const MapiFileDesc& f = m.lpFiles[i];
        if (!f.lpszPathName || !*f.lpszPathName) return MAPI_E_ATTACHMENT_NOT_FOUND;
        std::string path = platform::HostPath(f.lpszPathName);
        struct stat st {};
        if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return MAPI_E_ATTACHMENT_NOT_FOUND;
        MailAttachment attachment;
        if (!ReadFile(path, attachment.contents)) return MAPI_E_ATTACHMENT_OPEN_FAILURE;
        attachment.displayName =
            SafeFileName(f.lpszFileName && *f.lpszFileName ? Text(f.lpszFileName) : platform::AnsiToUtf8(f.lpszPathName));
        out.message.attachments.push_back(std::move(attachment));
        out.paths.push_back(path);
    }
    return SUCCESS_SUCCESS;
}

ULONG WriteToFolder(const std::string& folder, const MailMessage& message) {
    static std::atomic<unsigned> counter{0};
    char name[96];
    std::snprintf(name, sizeof name, "message-%ld-%d-%u.eml", static_cast<long>(std::time(nullptr)),
                  static_cast<int>(getpid()), ++counter);
    const std::string path = folder + "/" + name;
    const std::string temporary = path + ".part";
    const std::string text = platform::mapi::ComposeMime(message);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            const int e = errno;
            std::remove(temporary.c_str());
            return e == ENOSPC ? MAPI_E_DISK_FULL : MAPI_E_FAILURE;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return MAPI_E_FAILURE;
    }
    return SUCCESS_SUCCESS;
}

// An attachment whose display name differs from its file's name is handed
// over as a copy under that name, in a private temporary folder, so that the
// mail program shows the name the caller chose.  The copies stay for the
// mail program to read after xdg-email has returned.
std::string AttachmentPath(const std::string& path, const MailAttachment& attachment) {
    size_t slash = path.rfind('/');
    if (path.substr(slash + 1) == attachment.displayName) return path;
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/mail-XXXXXX";
    if (!mkdtemp(folder.data())) return path;
    std::string copy = folder + "/" + attachment.displayName;
    std::ofstream out(copy, std::ios::binary);
    out.write(attachment.contents.data(), static_cast<std::streamsize>(attachment.contents.size()));
    return out ? copy : path;
}

ULONG RunMailProgram(const std::string& program, const Prepared& prepared) {
    const MailMessage& m = prepared.message;
    std::vector<std::string> args{program, "--utf8"};
    if (!m.subject.empty()) args.insert(args.end(), {"--subject", m.subject});
    if (!m.body.empty()) args.insert(args.end(), {"--body", m.body});
    for (const MailAddress& a : m.cc) args.insert(args.end(), {"--cc", a.address});
    for (const MailAddress& a : m.bcc) args.insert(args.end(), {"--bcc", a.address});
    for (size_t i = 0; i < m.attachments.size(); ++i) {
        std::string path = AttachmentPath(prepared.paths[i], m.attachments[i]);
        if (path.empty() || path[0] != '/') {
            char* real = realpath(path.c_str(), nullptr);
            if (real) path = real;
            std::free(real);
        }
        args.insert(args.end(), {"--attach", path});
    }
    for (const MailAddress& a : m.to) args.push_back(a.address);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return MAPI_E_FAILURE;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) return MAPI_E_FAILURE;
    switch (WEXITSTATUS(status)) {
    case 0: return SUCCESS_SUCCESS;
    case 2: return MAPI_E_ATTACHMENT_NOT_FOUND;  // a file does not exist
    case 5: return MAPI_E_ATTACHMENT_OPEN_FAILURE;  // no permission to read a file
    default: return MAPI_E_FAILURE;  // no mail program, or it failed
    }
}

}  // namespace

extern "C" ULONG WINAPI MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage lpMessage, FLAGS flFlags, ULONG) {
    if (!lpMessage) return MAPI_E_FAILURE;
    Prepared prepared;
    if (ULONG result = Prepare(*lpMessage, flFlags, prepared); result != SUCCESS_SUCCESS) return result;

    if (const std::optional<ULONG> answer = ScriptedAnswer()) return *answer;
    if (const char* folder = MailFolder()) return WriteToFolder(folder, prepared.message);
    std::string program = FindOnPath("xdg-email");
    if (program.empty()) return MAPI_E_FAILURE;
    return RunMailProgram(program, prepared);
}

namespace platform::testing {

void SetMailAnswer(ULONG result) {
    std::lock_guard<std::mutex> lock(g_answerLock);
    g_answer = result;
}

void ClearMailAnswer() {
    std::lock_guard<std::mutex> lock(g_answerLock);
    g_answer.reset();
}

}  // namespace platform::testing
