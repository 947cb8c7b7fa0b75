// regsvr32 [/u] [/s] [/n] [/i[:cmdline]] <library>
//
// Loads an in-process server and calls its DllRegisterServer, or with /u
// DllUnregisterServer; /i calls DllInstall as well (before unregistering,
// after registering), /n leaves out the (un)register call and needs /i.
// Messages go to standard output and error unless /s; there is no message
// box on this platform's console.  The exit code tells which step failed:
// 0 success, 1 the command line, 2 OleInitialize, 3 loading the library,
// 4 finding the entry point, 5 the entry point's own failure.
#include <objbase.h>
#include <ole2.h>
#include <platform/kernel/modules.h>
#include <platform/text.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

enum ExitCode { kSuccess = 0, kFailArgs = 1, kFailOle = 2, kFailLoad = 3, kFailEntry = 4, kFailReg = 5 };

struct Options {
    bool unregister = false;
    bool silent = false;
    bool noRegisterCall = false;
    bool install = false;
    std::string installCommandLine;
    std::string library;
};

// An option is "-x" or "/x"; on this system an absolute path also starts
// with '/', so '/' opens an option only in the forms regsvr32 knows.
bool IsOption(std::string_view arg) {
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return false;
    if (arg[0] == '-') return true;
    const char letter = static_cast<char>(arg[1] | 0x20);
    if (arg.size() == 2) return letter == 'u' || letter == 's' || letter == 'n' || letter == 'i';
    return letter == 'i' && arg[2] == ':';
}

bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!IsOption(arg)) {
            if (!options.library.empty()) return false;
            options.library = std::string(arg);
            continue;
        }
        const std::string_view option = arg.substr(1);
        const char letter = static_cast<char>(option[0] | 0x20);
        if (option.size() == 1 && letter == 'u') {
            options.unregister = true;
        } else if (option.size() == 1 && letter == 's') {
            options.silent = true;
        } else if (option.size() == 1 && letter == 'n') {
            options.noRegisterCall = true;
        } else if (letter == 'i' && (option.size() == 1 || option[1] == ':')) {
            options.install = true;
            if (option.size() > 2) options.installCommandLine = std::string(option.substr(2));
        } else {
            return false;
        }
    }
    return !options.library.empty() && (!options.noRegisterCall || options.install);
}

class Reporter {
public:
    explicit Reporter(bool silent) : silent_(silent) {}
    void Success(const std::string& text) const {
        if (!silent_) std::printf("%s\n", text.c_str());
    }
    void Failure(const std::string& text) const {
        if (!silent_) std::fprintf(stderr, "regsvr32: %s\n", text.c_str());
    }

private:
    bool silent_;
};

std::string HexCode(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

template <class Function>
Function Entry(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

using InstallEntry = HRESULT(STDAPICALLTYPE*)(BOOL, LPCWSTR);

int Run(const Options& options, const Reporter& report, HMODULE module) {
    const std::string& library = options.library;
    auto callInstall = [&]() -> int {
        auto install = Entry<InstallEntry>(module, "DllInstall");
        if (!install) {
            report.Failure("DllInstall was not found in " + library + ".");
            return kFailEntry;
        }
        const std::u16string commandLine = platform::AnsiToUtf16(options.installCommandLine);
        const HRESULT hr = install(options.unregister ? FALSE : TRUE, commandLine.c_str());
        if (FAILED(hr)) {
            report.Failure("DllInstall in " + library + " failed with " + HexCode(hr) + ".");
            return kFailReg;
        }
        report.Success("DllInstall in " + library + " succeeded.");
        return kSuccess;
    };
    auto callRegistration = [&]() -> int {
        const char* name = options.unregister ? "DllUnregisterServer" : "DllRegisterServer";
        auto entry = Entry<LPFNCANUNLOADNOW>(module, name);  // HRESULT (void), as both entries are
        if (!entry) {
            report.Failure(std::string(name) + " was not found in " + library + ".");
            return kFailEntry;
        }
        const HRESULT hr = entry();
        if (FAILED(hr)) {
            report.Failure(std::string(name) + " in " + library + " failed with " + HexCode(hr) + ".");
            return kFailReg;
        }
        report.Success(std::string(name) + " in " + library + " succeeded.");
        return kSuccess;
    };
    if (options.unregister) {
        if (options.install)
            if (int code = callInstall()) return code;
        if (!options.noRegisterCall) return callRegistration();
        return kSuccess;
    }
    if (!options.noRegisterCall)
        if (int code = callRegistration()) return code;
    return options.install ? callInstall() : kSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        std::fprintf(stderr, "Usage: regsvr32 [/u] [/s] [/n] [/i[:cmdline]] <library>\n");
        return kFailArgs;
    }
    const Reporter report(options.silent);
    if (FAILED(OleInitialize(nullptr))) {
        report.Failure("OleInitialize failed.");
        return kFailOle;
    }
    HMODULE module = LoadLibraryA(options.library.c_str());
    if (!module) {
        report.Failure("The library " + options.library + " could not be loaded (error " +
                       std::to_string(GetLastError()) + ").");
        OleUninitialize();
        return kFailLoad;
    }
    const int code = Run(options, report, module);
    FreeLibrary(module);
    OleUninitialize();
    return code;
}
