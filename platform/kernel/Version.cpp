// GetVersion, GetVersionEx and VerifyVersionInfo.
//
// The system reports one fixed version: Windows 7 Service Pack 1, 6.1 build
// 7601, VER_PLATFORM_WIN32_NT, a workstation.  The program treats it as a
// modern system and takes its current code paths; reporting the Linux
// kernel's version instead would mean nothing to it.
#include <winbase.h>

#include <cstring>

namespace {

// GetVersion, GetVersionEx and VerifyVersionInfo all read these constants, so a change here keeps
// their answers consistent.
constexpr DWORD kMajor = 6, kMinor = 1, kBuild = 7601;
constexpr WORD kServicePackMajor = 1, kServicePackMinor = 0;
constexpr WORD kSuiteMask = VER_SUITE_SINGLEUSERTS;
constexpr BYTE kProductType = VER_NT_WORKSTATION;
constexpr char kServicePack[] = "Service Pack 1";

// Serves the ANSI and the wide structures alike: the service-pack text is ASCII and is copied one
// character at a time, which widens it where needed. The memset before the copy supplies the
// terminator, as the loop stops before copying it.
template <class Info>
void FillBase(Info* info) {
    info->dwMajorVersion = kMajor;
    info->dwMinorVersion = kMinor;
    info->dwBuildNumber = kBuild;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
    for (size_t i = 0; kServicePack[i]; ++i) info->szCSDVersion[i] = kServicePack[i];
}

// The caller announces which structure it passed through dwOSVersionInfoSize, which must be set
// before the call; any size but the two known ones is refused before anything is written.
template <class Info, class InfoEx>
BOOL GetVersionExT(Info* info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (info->dwOSVersionInfoSize != sizeof(Info) && info->dwOSVersionInfoSize != sizeof(InfoEx)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    FillBase(info);
    // FillBase leaves the size member alone, so it still holds the caller's value here. The extra
    // members may be written only for the larger size; with the plain structure they would land
    // beyond the caller's memory.
    if (info->dwOSVersionInfoSize == sizeof(InfoEx)) {
        auto* ex = reinterpret_cast<InfoEx*>(info);
        ex->wServicePackMajor = kServicePackMajor;
        ex->wServicePackMinor = kServicePackMinor;
        ex->wSuiteMask = kSuiteMask;
        ex->wProductType = kProductType;
        ex->wReserved = 0;
    }
    return TRUE;
}

// Turns a single VER_ bit into its bit number, for example VER_MAJORVERSION (2) into 1 and
// VER_PRODUCT_TYPE (0x80) into 7. Zero or a combination of bits gives -1.
int TypeIndex(DWORD type) {
    for (int i = 0; i < 8; ++i)
        if (type == (1u << i)) return i;
    return -1;
}

// `type` must be exactly one of the eight bits, since -1 from TypeIndex would make the shift count
// negative. For VER_MAJORVERSION the condition is read from bits 3 to 5.
BYTE ConditionOf(DWORDLONG mask, DWORD type) { return static_cast<BYTE>((mask >> (3 * TypeIndex(type))) & 7); }

// The system's value is the left operand, so VER_GREATER asks whether this system is newer than
// the wanted one. A condition of 0, VER_AND or VER_OR falls to the default and fails.
bool Holds(BYTE condition, long long mine, long long wanted) {
    switch (condition) {
    case VER_EQUAL: return mine == wanted;
    case VER_GREATER: return mine > wanted;
    case VER_GREATER_EQUAL: return mine >= wanted;
    case VER_LESS: return mine < wanted;
    case VER_LESS_EQUAL: return mine <= wanted;
    default: return false;
    }
}

}  // namespace

extern "C" DWORD WINAPI GetVersion() { return (kBuild << 16) | (kMinor << 8) | kMajor; }

extern "C" BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info) { return GetVersionExT<OSVERSIONINFOA, OSVERSIONINFOEXA>(info); }
extern "C" BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info) { return GetVersionExT<OSVERSIONINFOW, OSVERSIONINFOEXW>(info); }

// Three bits of condition for each of the eight version fields.
extern "C" ULONGLONG WINAPI VerSetConditionMask(ULONGLONG ConditionMask, DWORD TypeMask, BYTE Condition) {
    // A TypeMask with several bits gives each of those fields the same condition.
    for (int i = 0; i < 8; ++i) {
        if (!(TypeMask & (1u << i))) continue;
        // The old condition has to be cleared first: VER_EQUAL (1) merged into a leftover VER_LESS
        // (4) would read as VER_LESS_EQUAL (5).
        ConditionMask &= ~(ULONGLONG(7) << (3 * i));
        ConditionMask |= ULONGLONG(Condition & 7) << (3 * i);
    }
    return ConditionMask;
}

extern "C" BOOL WINAPI VerifyVersionInfoA(LPOSVERSIONINFOEXA info, DWORD dwTypeMask, DWORDLONG dwlConditionMask) {
    constexpr DWORD kKnown = VER_MINORVERSION | VER_MAJORVERSION | VER_BUILDNUMBER | VER_PLATFORMID |
                             VER_SERVICEPACKMINOR | VER_SERVICEPACKMAJOR | VER_SUITENAME | VER_PRODUCT_TYPE;
    if (!info || dwTypeMask == 0 || (dwTypeMask & ~kKnown) || dwlConditionMask == 0) {
        SetLastError(ERROR_BAD_ARGUMENTS);
        return FALSE;
    }
    bool ok = true;
    // Major, minor and service-pack numbers compare as one version, under
    // the condition of the most significant field asked for.
    struct Field {
        DWORD type;
        long long mine, wanted;
    } const fields[] = {{VER_MAJORVERSION, kMajor, info->dwMajorVersion},
                        {VER_MINORVERSION, kMinor, info->dwMinorVersion},
                        {VER_SERVICEPACKMAJOR, kServicePackMajor, info->wServicePackMajor},
                        {VER_SERVICEPACKMINOR, kServicePackMinor, info->wServicePackMinor}};
    BYTE condition = 0;
    int order = 0;
    for (const Field& f : fields) {
        if (!(dwTypeMask & f.type)) continue;
        if (!condition) condition = ConditionOf(dwlConditionMask, f.type);
        // The first differing field decides, and later ones can't change the order. Asked for 6.0
        // with service pack 2, the minor version 1 > 0 gives order 1, and the lower service pack
        // no longer matters.
        if (order == 0 && f.mine != f.wanted) order = f.mine < f.wanted ? -1 : 1;
    }
    // `order` is already the result of a comparison, so testing it against 0 applies the condition
    // to the combined version.
    if (condition) ok = ok && Holds(condition, order, 0);
    if (dwTypeMask & VER_BUILDNUMBER)
        ok = ok && Holds(ConditionOf(dwlConditionMask, VER_BUILDNUMBER), kBuild, info->dwBuildNumber);
    if (dwTypeMask & VER_PLATFORMID)
        ok = ok && Holds(ConditionOf(dwlConditionMask, VER_PLATFORMID), VER_PLATFORM_WIN32_NT, info->dwPlatformId);
    if (dwTypeMask & VER_PRODUCT_TYPE)
        ok = ok && Holds(ConditionOf(dwlConditionMask, VER_PRODUCT_TYPE), kProductType, info->wProductType);
    if (dwTypeMask & VER_SUITENAME) {
        BYTE c = ConditionOf(dwlConditionMask, VER_SUITENAME);
        WORD wanted = info->wSuiteMask;
        // VER_OR is met by one shared suite bit; any other condition requires all the wanted bits
        // to be present.
        ok = ok && (c == VER_OR ? (kSuiteMask & wanted) != 0 : (kSuiteMask & wanted) == wanted);
    }
    if (!ok) SetLastError(ERROR_OLD_WIN_VERSION);
    return ok ? TRUE : FALSE;
}
