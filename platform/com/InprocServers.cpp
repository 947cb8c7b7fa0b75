// In-process servers: the libraries that HKEY_CLASSES_ROOT names for a
// class, loaded once through the kernel's module loader, asked for class
// objects through DllGetClassObject and unloaded when DllCanUnloadNow
// agrees.
//
// Every object is created on the calling thread and called directly; the
// ThreadingModel value is not consulted, since there is no apartment to
// marshal into.
#include "ComInternal.h"

#include <platform/kernel/modules.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct ServerLibrary {
    std::string path;
    HMODULE module;
    LPFNCANUNLOADNOW canUnloadNow;
    std::optional<Clock::time_point> idleSince;  // when it first agreed to unload
};

struct Libraries {
    std::recursive_mutex mutex;
    std::vector<ServerLibrary> loaded;
};

Libraries& Servers() {
    static Libraries libraries;
    return libraries;
}

// How long a library must have agreed to unload under the default delay.
constexpr std::chrono::minutes kDefaultUnloadDelay{10};

}  // namespace

namespace platform::com {

HRESULT GetLibraryClassObject(REFCLSID clsid, const char* serverKey, REFIID riid, void** ppv) {
    auto path = ReadClassesRootString("CLSID\\" + GuidKeyText(clsid) + "\\" + serverKey, nullptr);
    if (!path) return REGDB_E_CLASSNOTREG;
    if (path->empty()) return CO_E_DLLNOTFOUND;

    LPFNGETCLASSOBJECT getClassObject = nullptr;
    HMODULE callReference = nullptr;  // keeps the library loaded during the call
    {
        Libraries& libraries = Servers();
        std::lock_guard lock(libraries.mutex);
        HMODULE module = LoadLibraryA(path->c_str());
        if (!module) return CO_E_DLLNOTFOUND;
        getClassObject = ExportAs<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
        if (!getClassObject) {
            FreeLibrary(module);
            return CO_E_ERRORINDLL;
        }
        bool known = false;
        for (ServerLibrary& library : libraries.loaded) {
            if (library.module != module) continue;
            known = true;
            library.idleSince.reset();
        }
        if (known) {
            callReference = module;
        } else {
            auto canUnload = ExportAs<LPFNCANUNLOADNOW>(GetProcAddress(module, "DllCanUnloadNow"));
            libraries.loaded.push_back({*path, module, canUnload, std::nullopt});
        }
    }
    const HRESULT hr = getClassObject(clsid, riid, ppv);
    if (callReference) FreeLibrary(callReference);
    return hr;
}

}  // namespace platform::com

extern "C" {

void WINAPI CoFreeUnusedLibrariesEx(DWORD dwUnloadDelay, DWORD) {
    const auto delay = dwUnloadDelay == INFINITE
                           ? std::chrono::duration_cast<Clock::duration>(kDefaultUnloadDelay)
                           : std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(dwUnloadDelay));
    Libraries& libraries = Servers();
    std::lock_guard lock(libraries.mutex);
    const auto now = Clock::now();
    for (auto it = libraries.loaded.begin(); it != libraries.loaded.end();) {
        // A library without DllCanUnloadNow stays loaded for the process.
        if (!it->canUnloadNow || it->canUnloadNow() != S_OK) {
            it->idleSince.reset();
            ++it;
            continue;
        }
        if (!it->idleSince) it->idleSince = now;
        if (now - *it->idleSince < delay) {
            ++it;
            continue;
        }
        const HMODULE module = it->module;
        it = libraries.loaded.erase(it);
        FreeLibrary(module);
    }
}

void WINAPI CoFreeUnusedLibraries() { CoFreeUnusedLibrariesEx(0, 0); }

}  // extern "C"
