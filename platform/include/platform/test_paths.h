// Where the tests and benchmarks find what the build made or the project
// holds (our own extension): data folders, fixtures, helper programs, test
// modules and the folders that take their pictures, each by a name such as
// "QLT_GOLDEN_DIR".  The build writes them into test-paths.txt beside the
// programs (build/bin), one "NAME=path" a line; an environment variable of
// the same name overrides a line.  No path is compiled into a program, so a
// build of the same sources in another folder compiles the same objects.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include <unistd.h>

namespace platform::testing {

// The path of `name`.  A name that neither the environment nor the file
// gives is a broken build or a program moved out of it: the program stops
// with a message that says which, as nothing it would do could be trusted.
inline const char* BuildPath(const char* name) {
    if (const char* value = std::getenv(name); value && *value) return value;
    static std::mutex mutex;
    static std::map<std::string, std::string> paths;
    static std::string listPath;
    static bool read = false;
    std::lock_guard<std::mutex> lock(mutex);
    if (!read) {
        read = true;
        char self[4096];
        const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
        std::string folder = length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string();
        folder = folder.substr(0, folder.find_last_of('/') + 1);
        listPath = folder + "test-paths.txt";
        std::ifstream in(listPath);
        for (std::string line; std::getline(in, line);) {
            const size_t equals = line.find('=');
            if (equals != std::string::npos && equals > 0) paths[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    const auto found = paths.find(name);
    if (found == paths.end()) {
        std::fprintf(stderr, "%s: no path named %s (set it in the environment, or run the program from its build)\n",
                     listPath.c_str(), name);
        std::exit(2);
    }
    return found->second.c_str();
}

// The path of `name` with `tail` ("/lex", "/picture.png") appended.
inline std::string BuildPath(const char* name, const std::string& tail) { return BuildPath(name) + tail; }

// The bytes of the file at the path of `name`: a fixture the program cannot
// do without, so that one missing or unreadable stops it with a message
// rather than letting it measure or test nothing.
inline std::string ReadBuildFile(const char* name) {
    const char* path = BuildPath(name);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad() || bytes.empty()) {
        std::fprintf(stderr, "%s (%s) is missing, unreadable or empty\n", path, name);
        std::exit(2);
    }
    return bytes;
}

}  // namespace platform::testing
