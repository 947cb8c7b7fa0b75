// Test support: the standard output of a shell command, for the tests that
// ask outside tools (poppler's pdfinfo and pdftotext, LibreOffice) about
// what the engine wrote.
#pragma once

#include <cstdio>
#include <string>

// What the command wrote to its standard output; its diagnostics dropped.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}
