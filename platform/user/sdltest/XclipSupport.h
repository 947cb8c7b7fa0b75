// What the clipboard checks against xclip share: reporting failures,
// running xclip while the program keeps answering for what it owns,
// putting data on the program's clipboard and on the desktop's, and main.
#pragma once
#include <platform/user/DisplayBackend.h>
#include <windows.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

extern char** environ;

namespace xclip_check {

inline int g_failures = 0;

inline void Fail(const std::string& what) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    ++g_failures;
}

inline void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // This thread becomes the backend's, whose SDL answers for its text.
    platform::user::Backend().PumpEvents(10);
}

// Runs a shell command and gives its standard output, pumping messages
// meanwhile so that SDL can answer for the text it owns.
inline std::string Run(const std::string& command) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Else xclip, staying in the background, would hold the pipe open.
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string result;
    if (spawned == 0) {
        fcntl(out[0], F_SETFL, O_NONBLOCK);
        for (;;) {
            char buffer[65536];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n > 0) {
                result.append(buffer, size_t(n));
                continue;
            }
            if (n == 0) break;
            PumpMessages();
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return result;
}

// The desktop's clipboard converted to `target`, as xclip prints it.
inline std::string XclipOut(const char* target) {
    return Run(std::string("xclip -selection clipboard -o -t ") + target + " 2>/dev/null");
}

// Another program (xclip, in the background until it loses the
// selection) offers `size` bytes as `target`; waits until it owns CLIPBOARD.
inline bool Offer(const void* bytes, size_t size, const char* target) {
    char path[] = "/tmp/cvdesk-clipboard-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return false;
    const bool written = write(fd, bytes, size) == ssize_t(size);
    close(fd);
    if (!written) return false;
    Run(std::string("xclip -selection clipboard -t ") + target + " -i " + path + " >/dev/null 2>&1");
    bool owned = false;
    for (int i = 0; i < 100 && !owned; ++i) {
        owned = XclipOut("TARGETS").find(target) != std::string::npos;
        if (!owned) Sleep(30);
    }
    unlink(path);
    return owned;
}

inline HGLOBAL Global(const void* data, size_t size) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(h), data, size);
    GlobalUnlock(h);
    return h;
}

// Puts `text` alone on the program's clipboard as CF_TEXT.
inline void CopyText(HWND owner, const char* text) {
    OpenClipboard(owner);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Global(text, std::strlen(text) + 1));
    CloseClipboard();
}

// The checks' main: with the sdl backend running, `copy` and then `paste`
// run with a window that opens the clipboard; prints "<name> OK" or
// "<name> FAILED" and gives the exit status.
inline int RunChecks(const char* name, void (*copy)(HWND), void (*paste)(HWND)) {
    if (!platform::user::Backend().Name() || std::strcmp(platform::user::Backend().Name(), "sdl") != 0) {
        std::fprintf(stderr, "the sdl display backend did not start\n");
        return 1;
    }
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    if (!owner) {
        std::fprintf(stderr, "could not create the window\n");
        return 1;
    }
    copy(owner);
    paste(owner);
    DestroyWindow(owner);
    std::printf("%s %s\n", name, g_failures ? "FAILED" : "OK");
    return g_failures ? 1 : 0;
}

}  // namespace xclip_check
