// Test support of the internet layer: our own extension, with no
// counterpart on the platform.  A loopback HTTP or HTTPS server run as a
// child process for the length of a test, and the self-signed certificate
// it serves HTTPS with.  Header-only, for test programs.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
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

// A loopback port that nothing listens on: bound, learnt and closed again.
inline int UnusedLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0) close(probe);
    return port;
}

// Writes cert.pem and key.pem into folder: a self-signed certificate for
// the host name "localhost", valid from now for a day.  True on success.
inline bool MakeSelfSignedCertificate(const std::string& folder) {
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
                                " -addext subjectAltName=DNS:localhost -keyout '" +
                                folder + "/key.pem' -out '" + folder + "/cert.pem' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// An HTTPS loopback server with a fresh self-signed certificate for
// "localhost", in a temporary folder of its own that goes with it.
class SelfSignedServer {
public:
    SelfSignedServer(const std::string& python, const std::string& script)
        : m_folder(std::filesystem::temp_directory_path() /
                   ("loopback-tls-" + std::to_string(getpid()) + "-" + std::to_string(++Count()))) {
        std::filesystem::create_directories(m_folder);
        if (MakeSelfSignedCertificate(m_folder.string()))
            m_server = std::make_unique<LoopbackServer>(
                python, script, std::vector<std::string>{"--tls", CertificateFile(), (m_folder / "key.pem").string()});
    }
    ~SelfSignedServer() {
        m_server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    SelfSignedServer(const SelfSignedServer&) = delete;
    SelfSignedServer& operator=(const SelfSignedServer&) = delete;

    int Port() const { return m_server ? m_server->Port() : 0; }
    // The certificate, for a test that trusts it (SSL_CERT_FILE).
    std::string CertificateFile() const { return (m_folder / "cert.pem").string(); }

private:
    static int& Count() {
        static int count = 0;
        return count;
    }
    std::filesystem::path m_folder;
    std::unique_ptr<LoopbackServer> m_server;
};

}  // namespace platform::testing
