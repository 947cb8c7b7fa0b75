// The tests' library: one entry that writes what it was called with into the
// file that RUNDLL32_TEST_OUTPUT names, one line of fields.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" PLATFORM_EXPORT void CALLBACK Record(HWND window, HINSTANCE instance, LPSTR commandLine, int showCommand) {
    const char* path = std::getenv("RUNDLL32_TEST_OUTPUT");
    if (path == nullptr) return;
    HMODULE own = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&Record), &own);
    if (FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "window=%d own=%d show=%d line=[%s]", window != nullptr, instance != nullptr && instance == own,
                     showCommand, commandLine != nullptr ? commandLine : "(null)");
        std::fclose(out);
    }
}
