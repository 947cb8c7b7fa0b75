// Modules: loading by the names the program uses, handles, exports, file
// names, reference counts and the notice of unloading.
#include <windows.h>
#include <platform/kernel/ModuleEvents.h>
#include <platform/module.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The folder of the platform's libraries, where the test module is built.
std::string LibraryFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(PlatformModuleFromAddress(reinterpret_cast<const void*>(&GetTickCount)), path, MAX_PATH);
    return fs::path(path).parent_path().string();
}

bool TestModuleLoaded() { return GetModuleHandleA("KernelTestModule") != nullptr; }

using AnswerFunction = int (*)();

TEST(ModuleLoading, FindsAModuleByEveryNameForm) {
    ASSERT_FALSE(TestModuleLoaded());
    const std::string folder = LibraryFolder();
    std::string backslashed = folder + "/libKernelTestModule.so";
    for (auto& c : backslashed)
        if (c == '/') c = '\\';
    const std::string names[] = {
        "KernelTestModule",
        "KernelTestModule.dll",
        "KernelTestModule.DLL",
        "libKernelTestModule.so",
        folder + "/libKernelTestModule.so",
        folder + "/KernelTestModule.dll",  // a path with the platform's ending
        backslashed,
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        HMODULE module = LoadLibraryA(name.c_str());
        ASSERT_NE(module, nullptr);
        auto answer = reinterpret_cast<AnswerFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "KernelTestModuleAnswer")));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        EXPECT_EQ(PlatformModuleFromAddress(reinterpret_cast<const void*>(answer)), module);
        EXPECT_TRUE(FreeLibrary(module));
        EXPECT_FALSE(TestModuleLoaded());
    }
}

TEST(ModuleLoading, ReportsModulesThatCannotLoad) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("NoSuchModuleAnywhere.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryA("/no/such/folder/KernelTestModule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    fs::path bogus = fs::temp_directory_path() / ("kernel_bogus_" + std::to_string(getpid()) + ".so");
    std::ofstream(bogus) << "not a shared library";
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(bogus.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
    fs::remove(bogus);

    EXPECT_EQ(LoadLibraryExA("KernelTestModule", reinterpret_cast<HANDLE>(4), 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(ModuleLoading, SearchesTheModulePathFolders) {
    fs::path folder = fs::temp_directory_path() / ("kernel_modules_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::copy_file(LibraryFolder() + "/libKernelTestModule.so", folder / "CopiedModule.so",
                  fs::copy_options::overwrite_existing);
    const char* saved = std::getenv("CVDESK_MODULE_PATH");
    std::string savedValue = saved ? saved : "";
    setenv("CVDESK_MODULE_PATH", ("/nonexistent:" + folder.string()).c_str(), 1);

    HMODULE module = LoadLibraryExA("CopiedModule.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(module, path, MAX_PATH), 0u);
    EXPECT_EQ(fs::path(path), folder / "CopiedModule.so");
    EXPECT_EQ(GetModuleHandleA("CopiedModule"), module);
    FreeLibrary(module);

    if (saved) setenv("CVDESK_MODULE_PATH", savedValue.c_str(), 1);
    else unsetenv("CVDESK_MODULE_PATH");
    fs::remove_all(folder);
}

TEST(ModuleHandle, FindsALoadedModuleByRegisteredOrFileName) {
    HMODULE module = LoadLibraryA("KernelTestModule");
    ASSERT_NE(module, nullptr);
    for (const char* name : {"KernelTestModule", "kerneltestmodule.DLL", "KernelTestModule.dll",
                             "libKernelTestModule.so", "libkerneltestmodule", "C:\\Modules\\KernelTestModule.dll"}) {
        EXPECT_EQ(GetModuleHandleA(name), module) << name;
    }
    EXPECT_EQ(GetModuleHandleW(u"KernelTestModule.dll"), module);
    // Once loaded, the registered name loads it even in another case.
    HMODULE again = LoadLibraryA("KERNELTESTMODULE");
    EXPECT_EQ(again, module);
    FreeLibrary(again);
    FreeLibrary(module);

    SetLastError(0);
    EXPECT_EQ(GetModuleHandleA("KernelTestModule"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(ModuleHandle, NullIsTheProgramAndKernel32IsThePlatformKernel) {
    HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(PlatformModuleFromAddress(reinterpret_cast<const void*>(&LibraryFolder)), program);

    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(kernel, PlatformModuleFromAddress(reinterpret_cast<const void*>(&GetTickCount)));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(kernel, "GetTickCount")),
              reinterpret_cast<void*>(&GetTickCount));
    EXPECT_EQ(PlatformModuleFromAddress(nullptr), nullptr);
}

TEST(ModuleExports, FindsOnlyTheModulesOwnNamedExports) {
    HMODULE module = LoadLibraryA("KernelTestModule");
    ASSERT_NE(module, nullptr);
    struct Case {
        LPCSTR name;
        const char* what;
    };
    const Case cases[] = {
        {"NoSuchFunction", "not exported"},
        {reinterpret_cast<LPCSTR>(1), "an ordinal"},
        {"PlatformRegisterModule", "exported by a library the module uses"},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(module, c.name), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND)) << c.what;
    }
    FreeLibrary(module);
}

TEST(ModuleRelease, CountsLoadsAndTellsListenersOfTheUnload) {
    static HINSTANCE unloaded;
    unloaded = nullptr;
    auto listener = [](HINSTANCE module) {
        if (!unloaded) unloaded = module;
    };
    platform::kernel::AddModuleUnloadListener(listener);

    HMODULE first = LoadLibraryA("KernelTestModule");
    HMODULE second = LoadLibraryA("KernelTestModule.dll");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_TRUE(TestModuleLoaded());
    EXPECT_EQ(unloaded, nullptr);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_FALSE(TestModuleLoaded());
    EXPECT_EQ(unloaded, first);
    platform::kernel::RemoveModuleUnloadListener(listener);

    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(first));  // gone
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_TRUE(FreeLibrary(GetModuleHandleA(nullptr)));  // the program never unloads
}

TEST(ModuleHandleEx, CountsUnlessToldNotTo) {
    HMODULE module = LoadLibraryA("KernelTestModule");
    ASSERT_NE(module, nullptr);
    auto answer = GetProcAddress(module, "KernelTestModuleAnswer");

    HMODULE found = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCSTR>(answer), &found));
    EXPECT_EQ(found, module);
    ASSERT_TRUE(GetModuleHandleExA(0, "KernelTestModule.dll", &found));  // one more reference
    EXPECT_EQ(found, module);
    FreeLibrary(module);
    EXPECT_TRUE(TestModuleLoaded());
    FreeLibrary(module);
    EXPECT_FALSE(TestModuleLoaded());

    SetLastError(0);
    EXPECT_FALSE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                    nullptr, &found));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    found = reinterpret_cast<HMODULE>(1);
    EXPECT_FALSE(GetModuleHandleExA(0, "KernelTestModule", &found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_FALSE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(ModuleFileName, GivesTheAbsolutePathAndTruncatesAsDocumented) {
    char buffer[MAX_PATH];
    const std::string program = fs::read_symlink("/proc/self/exe").string();
    ASSERT_EQ(GetModuleFileNameA(nullptr, buffer, MAX_PATH), program.size());
    EXPECT_EQ(std::string(buffer), program);

    const DWORD length = static_cast<DWORD>(program.size());
    struct Case {
        DWORD size;
        DWORD result;
        DWORD error;
        std::string text;
    };
    const Case cases[] = {
        {length + 1, length, ERROR_SUCCESS, program},
        {length, length, ERROR_INSUFFICIENT_BUFFER, program.substr(0, length - 1)},
        {5, 5, ERROR_INSUFFICIENT_BUFFER, program.substr(0, 4)},
        {1, 1, ERROR_INSUFFICIENT_BUFFER, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::string out(MAX_PATH, '#');
        SetLastError(ERROR_INVALID_FUNCTION);
        EXPECT_EQ(GetModuleFileNameA(nullptr, out.data(), c.size), c.result);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(std::string(out.c_str()), c.text);
    }
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    HMODULE module = LoadLibraryA("KernelTestModule");
    WCHAR wide[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(module, wide, MAX_PATH), 0u);
    std::u16string widePath(wide);
    EXPECT_EQ(widePath.front(), u'/');
    EXPECT_TRUE(widePath.ends_with(u"/libKernelTestModule.so"));
    FreeLibrary(module);

    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x10), buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
