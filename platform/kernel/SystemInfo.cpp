// The computer and user names, the processor and the memory.
#include <winbase.h>
#include <platform/text.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// The NetBIOS-style name: the host name up to its first dot, in capitals,
// at most MAX_COMPUTERNAME_LENGTH characters.
std::string ComputerName() {
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0) std::strcpy(host, "LOCALHOST");
    std::string name = platform::Utf8ToAnsi(host);
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (name.size() > MAX_COMPUTERNAME_LENGTH) name.resize(MAX_COMPUTERNAME_LENGTH);
    return name;
}

std::string UserName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
    for (const char* var : {"USER", "LOGNAME"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return std::to_string(geteuid());
}

template <class Char>
std::basic_string<Char> FromUtf8(const std::string& s) {
    if constexpr (sizeof(Char) == 1) return platform::Utf8ToAnsi(s);
    else return platform::Utf8ToUtf16(s);
}

template <class Char>
BOOL GetComputerNameT(Char* buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::basic_string<Char> name;
    if constexpr (sizeof(Char) == 1) name = ComputerName();
    else name = platform::AnsiToUtf16(ComputerName());
    DWORD needed = static_cast<DWORD>(name.size()) + 1;
    if (!buffer || *size < needed) {
        *size = needed;
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), needed * sizeof(Char));
    *size = needed - 1;  // without the terminator
    return TRUE;
}

template <class Char>
BOOL GetUserNameT(Char* buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::basic_string<Char> name = FromUtf8<Char>(UserName());
    DWORD needed = static_cast<DWORD>(name.size()) + 1;
    if (!buffer || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), needed * sizeof(Char));
    *size = needed;  // with the terminator
    return TRUE;
}

// "Key:   value kB" lines of /proc/meminfo or /proc/self/status, in bytes.
std::map<std::string, DWORDLONG> ReadKilobytes(const char* path) {
    std::map<std::string, DWORDLONG> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        values[line.substr(0, colon)] = std::strtoull(line.c_str() + colon + 1, nullptr, 10) * 1024;
    }
    return values;
}

// The user half of the address space of a 64-bit Windows process.
constexpr DWORDLONG kTotalVirtual = 0x7FFFFFFE0000ull;

}  // namespace

extern "C" BOOL WINAPI GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize) { return GetComputerNameT(lpBuffer, nSize); }
extern "C" BOOL WINAPI GetComputerNameW(LPWSTR lpBuffer, LPDWORD nSize) { return GetComputerNameT(lpBuffer, nSize); }
extern "C" BOOL WINAPI GetUserNameA(LPSTR lpBuffer, LPDWORD pcbBuffer) { return GetUserNameT(lpBuffer, pcbBuffer); }
extern "C" BOOL WINAPI GetUserNameW(LPWSTR lpBuffer, LPDWORD pcbBuffer) { return GetUserNameT(lpBuffer, pcbBuffer); }

extern "C" void WINAPI GetSystemInfo(LPSYSTEM_INFO info) {
    if (!info) return;
    std::memset(info, 0, sizeof(*info));
#if defined(__x86_64__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    info->dwProcessorType = PROCESSOR_AMD_X8664;
#elif defined(__aarch64__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
    info->dwProcessorType = PROCESSOR_ARM;
#elif defined(__i386__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    info->dwProcessorType = PROCESSOR_INTEL_PENTIUM;
#else
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
    long page = sysconf(_SC_PAGESIZE);
    info->dwPageSize = page > 0 ? static_cast<DWORD>(page) : 4096;
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
    info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(kTotalVirtual + 0x10000 - 1);
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    info->dwNumberOfProcessors = cpus > 0 ? static_cast<DWORD>(cpus) : 1;
    info->dwActiveProcessorMask =
        info->dwNumberOfProcessors >= 64 ? ~DWORD_PTR(0) : (DWORD_PTR(1) << info->dwNumberOfProcessors) - 1;
    info->dwAllocationGranularity = 65536;
    // The processor's family as its level and model and stepping as its
    // revision, as Windows reports them for x86 processors.
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    unsigned family = 0, model = 0, stepping = 0;
    auto value = [&](const std::string& l) { return static_cast<unsigned>(std::strtoul(l.c_str() + l.find(':') + 1, nullptr, 0)); };
    while (std::getline(in, line) && !line.empty()) {
        if (line.rfind("cpu family", 0) == 0) family = value(line);
        else if (line.rfind("model\t", 0) == 0) model = value(line);
        else if (line.rfind("stepping", 0) == 0) stepping = value(line);
    }
    info->wProcessorLevel = static_cast<WORD>(family);
    info->wProcessorRevision = static_cast<WORD>(((model & 0xFF) << 8) | (stepping & 0xFF));
}

extern "C" void WINAPI GetNativeSystemInfo(LPSYSTEM_INFO info) { GetSystemInfo(info); }

extern "C" BOOL WINAPI GlobalMemoryStatusEx(LPMEMORYSTATUSEX status) {
    if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto mem = ReadKilobytes("/proc/meminfo");
    auto self = ReadKilobytes("/proc/self/status");
    DWORDLONG total = mem["MemTotal"];
    DWORDLONG avail = mem.count("MemAvailable") ? mem["MemAvailable"] : mem["MemFree"] + mem["Cached"];
    if (avail > total) avail = total;
    status->dwMemoryLoad = total ? static_cast<DWORD>((total - avail) * 100 / total) : 0;
    status->ullTotalPhys = total;
    status->ullAvailPhys = avail;
    // The commit limit: memory and swap together.
    status->ullTotalPageFile = total + mem["SwapTotal"];
    status->ullAvailPageFile = avail + mem["SwapFree"];
    status->ullTotalVirtual = kTotalVirtual;
    DWORDLONG used = self["VmSize"];
    status->ullAvailVirtual = used < kTotalVirtual ? kTotalVirtual - used : 0;
    status->ullAvailExtendedVirtual = 0;
    return TRUE;
}

extern "C" void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS status) {
    if (!status) return;
    MEMORYSTATUSEX ex{};
    ex.dwLength = sizeof ex;
    GlobalMemoryStatusEx(&ex);
    status->dwLength = sizeof(MEMORYSTATUS);
    status->dwMemoryLoad = ex.dwMemoryLoad;
    status->dwTotalPhys = ex.ullTotalPhys;
    status->dwAvailPhys = ex.ullAvailPhys;
    status->dwTotalPageFile = ex.ullTotalPageFile;
    status->dwAvailPageFile = ex.ullAvailPageFile;
    status->dwTotalVirtual = ex.ullTotalVirtual;
    status->dwAvailVirtual = ex.ullAvailVirtual;
}
