// RegisterWindowMessage: names to message numbers in 0xC000..0xFFFF, the
// same number for the same name (compared without case) for the process's life.
#include <platform/user/WindowObject.h>

#include <map>
#include <mutex>
#include <string>

namespace {

struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return lstrcmpiA(a.c_str(), b.c_str()) < 0;
    }
};

}  // namespace

extern "C" UINT WINAPI RegisterWindowMessageA(LPCSTR lpString) {
    if (!lpString || !*lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    static std::mutex lock;
    static auto* names = new std::map<std::string, UINT, NoCaseLess>;
    std::lock_guard<std::mutex> guard(lock);
    auto it = names->find(lpString);
    if (it != names->end()) return it->second;
    UINT next = 0xC000 + static_cast<UINT>(names->size());
    if (next > 0xFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    names->emplace(lpString, next);
    return next;
}
