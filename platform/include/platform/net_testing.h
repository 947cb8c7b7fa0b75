// Test support of the internet layer: our own extension, with no
// counterpart on the platform.  A loopback HTTP or HTTPS server run as a
// child process for the length of a test, and the self-signed certificate
// it serves HTTPS with.  Header-only, for test programs.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::testing {

class LoopbackServer {
public:
    // Starts `python script args...`; Port() is 0 when it did not start.
    LoopbackServer(const std::string& python, const std::string& script, const std::vector<std::string>& args = {}) {
        int input[2];
        int output[2];
        if (pipe(input) != 0) return;
        if (pipe(output) != 0) {
            close(input[0]);
            close(input[1]);
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            dup2(input[0], 0);
            dup2(output[1], 1);
            close(input[0]);
            close(input[1]);
            close(output[0]);
            close(output[1]);
            std::vector<std::string> words{python, script};
            words.insert(words.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            execv(python.c_str(), argv.data());
            _exit(127);
        }
        close(input[0]);
        close(output[1]);
        m_stdin = input[1];
        if (m_pid < 0) {
            close(output[0]);
            return;
        }
        // The first line is the port.
        std::string line;
        char c = 0;
        pollfd wait{output[0], POLLIN, 0};
        while (poll(&wait, 1, 10000) == 1 && read(output[0], &c, 1) == 1 && c != '\n') line += c;
        close(output[0]);
        m_port = std::atoi(line.c_str());
    }

    ~LoopbackServer() {
        if (m_stdin >= 0) close(m_stdin);  // the server ends when its input closes
        if (m_pid > 0) {
            for (int i = 0; i < 100; ++i) {
                if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) return;
                usleep(20000);
            }
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_port = 0;
};

// Writes cert.pem and key.pem into folder: a self-signed certificate for
// the host name "localhost", valid from now for a day.  True on success.
inline bool MakeSelfSignedCertificate(const std::string& folder) {
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
                                " -addext subjectAltName=DNS:localhost -keyout '" +
                                folder + "/key.pem' -out '" + folder + "/cert.pem' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace platform::testing
