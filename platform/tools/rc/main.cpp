// cvrc: compiles a resource script into a C++ source file.
//
//   cvrc [-I dir]... [-D NAME[=VALUE]]... [--depfile out.d] -o out.cpp input.rc
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ResourceCompiler.h"

namespace {

int usage(const std::string& problem) {
    std::cerr << "cvrc: " << problem << "\n"
              << "usage: cvrc [-I dir]... [-D NAME[=VALUE]]... [--depfile out.d] -o out.cpp input.rc\n";
    return 1;
}

// Writes through a temporary file so that a failed run never leaves a
// half-written output behind.
bool writeFile(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    cvrc::CompileOptions options;
    std::string output, depfile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const std::string& flag) -> std::optional<std::string> {
            if (arg == flag) {
                if (i + 1 >= argc) return std::nullopt;
                return std::string(argv[++i]);
            }
            return arg.substr(flag.size());
        };
        if (arg.rfind("-I", 0) == 0) {
            auto v = value("-I");
            if (!v || v->empty()) return usage("-I needs a folder");
            options.includeDirs.push_back(*v);
        } else if (arg.rfind("-D", 0) == 0) {
            auto v = value("-D");
            if (!v || v->empty()) return usage("-D needs a macro name");
            std::size_t eq = v->find('=');
            if (eq == std::string::npos)
                options.defines.emplace_back(*v, "1");
            else
                options.defines.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else if (arg == "--depfile") {
            if (i + 1 >= argc) return usage("--depfile needs a file name");
            depfile = argv[++i];
        } else if (arg == "-o") {
            if (i + 1 >= argc) return usage("-o needs a file name");
            output = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else if (options.scriptPath.empty()) {
            options.scriptPath = arg;
        } else {
            return usage("more than one input script");
        }
    }
    if (options.scriptPath.empty()) return usage("no input script");
    if (output.empty()) return usage("no output file (-o)");

    try {
        cvrc::CompileResult result = cvrc::compileScript(options);
        std::string name = std::filesystem::path(options.scriptPath).filename().string();
        if (!writeFile(output, cvrc::generateSource(result.resources, name))) {
            std::cerr << "error: cannot write " << output << "\n";
            return 1;
        }
        if (!depfile.empty() && !writeFile(depfile, cvrc::generateDepfile(output, result.dependencies))) {
            std::cerr << "error: cannot write " << depfile << "\n";
            return 1;
        }
    } catch (const cvrc::ScriptError& e) {
        std::cerr << e.formatted() << "\n";
        return 1;
    }
    return 0;
}
