#include "Manifest.h"

#include <gtest/gtest.h>
#include <platform/test_folder.h>
#include <platform/test_paths.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class TestValidator : public CManifestValidator {
public:
    using CManifestValidator::IsValid;
};

// The test library "runtime90", "foreign" or "damaged" (tests/manifest).
const char* Library(const char* name) {
    return platform::testing::BuildPath((std::string("MANIFEST_LIBRARY_") + name).c_str());
}

class ManifestFiles : public TestFolder {
protected:
    // A copy of a test library under another file name.
    std::string CopyAs(const char* library, const char* name) const {
        const std::string target = Path(name);
        std::filesystem::copy_file(Library(library), target, std::filesystem::copy_options::overwrite_existing);
        return target;
    }
};

std::vector<std::string> Names(const CManifest& manifest) {
    std::vector<std::string> names;
    for (int i = 0; i < manifest.GetCount(); ++i)
        names.emplace_back(manifest.GetAt(i)->GetField(CDependentAssembly::name).GetString());
    return names;
}

// Every dependency's identity is read in document order, its attributes
// by name; a second load into the same manifest adds nothing.
TEST_F(ManifestFiles, DependenciesAreReadInDocumentOrderOnce) {
    HMODULE module = ::LoadLibraryA(Library("runtime90"));
    ASSERT_NE(module, nullptr);
    CManifest manifest;
    ASSERT_EQ(manifest.Load(module, FALSE), 1);
    ASSERT_EQ(manifest.GetCount(), 2);
    const CDependentAssembly* crt = manifest.GetAt(0);
    EXPECT_STREQ(crt->GetField(CDependentAssembly::type), "win32");
    EXPECT_STREQ(crt->GetField(CDependentAssembly::name), "Microsoft.VC90.CRT");
    EXPECT_STREQ(crt->GetField(CDependentAssembly::version), "9.0.30729.4148");
    EXPECT_STREQ(crt->GetField(CDependentAssembly::processorArchitecture), "x86");
    EXPECT_STREQ(crt->GetField(CDependentAssembly::publicKeyToken), "1fc8b3b9a1e18e3b");
    EXPECT_STREQ(manifest.GetAt(1)->GetField(CDependentAssembly::name), "Microsoft.Windows.Common-Controls");

    EXPECT_EQ(manifest.Load(module, TRUE), 1);
    EXPECT_EQ(Names(manifest), (std::vector<std::string>{"Microsoft.VC90.CRT", "Microsoft.Windows.Common-Controls"}));
    ::FreeLibrary(module);

    // A dependentAssembly without an identity reads as empty fields.
    HMODULE foreign = ::LoadLibraryA(Library("foreign"));
    ASSERT_NE(foreign, nullptr);
    CManifest other;
    ASSERT_EQ(other.Load(foreign, TRUE), 1);
    EXPECT_EQ(Names(other), (std::vector<std::string>{"Microsoft.VC80.CRT", ""}));
    ::FreeLibrary(foreign);
}

// The file name decides the manifest read: libraries (DLL, OCX in any
// case) take id 2, everything else id 1; a missing, damaged or unloadable
// manifest reads nothing.
TEST_F(ManifestFiles, TheFileNameChoosesTheManifest) {
    struct Case {
        const char* library;
        const char* name;
        int loads;
        std::vector<std::string> names;
    } cases[] = {
        {"runtime90", "app.exe", 1, {"Microsoft.VC90.CRT", "Microsoft.Windows.Common-Controls"}},
        {"runtime90", "panel.cpl", 1, {"Microsoft.VC90.CRT", "Microsoft.Windows.Common-Controls"}},
        {"runtime90", "lib.ocx", 1, {"microsoft.vc90.CRT"}},
        {"runtime90", "LIB.DLL", 1, {"microsoft.vc90.CRT"}},
        {"damaged", "damaged.exe", 0, {}},
        {"damaged", "damaged.dll", 0, {}},
    };
    for (const auto& c : cases) {
        CManifest manifest;
        EXPECT_EQ(manifest.Load(CopyAs(c.library, c.name).c_str()), c.loads) << c.name;
        EXPECT_EQ(Names(manifest), c.names) << c.name;
    }
    CManifest missing;
    EXPECT_EQ(missing.Load(Path("none.dll").c_str()), 0);
    EXPECT_EQ(missing.Load(static_cast<const char*>(nullptr)), 0);
}

// The check: every runtime of the expected family must have the expected
// version, processor and key, compared exactly; other families are ignored.
TEST_F(ManifestFiles, TheCheckAcceptsOnlyTheExpectedRuntime) {
    struct Case {
        const char* library;
        const char* name;
        int valid;
    } cases[] = {
        {"runtime90", "good.exe", 1},      // the expected runtime
        {"runtime90", "old.dll", 0},       // microsoft.vc90.CRT 9.0.21022.8
        {"foreign", "upper.exe", 0},       // processorArchitecture X86
        {"foreign", "vc80.dll", 1},        // only another family
        {"damaged", "damaged.exe", 0},     // not well-formed
        {"damaged", "nomanifest.dll", 0},  // no library manifest
    };
    TestValidator validator;
    for (const auto& c : cases) {
        const std::string path = CopyAs(c.library, c.name);
        EXPECT_EQ(validator.IsValid(path.c_str()), c.valid) << c.name;
        validator.ValidateExeOrDLL(path.c_str());  // checks and reports nothing
    }
    EXPECT_EQ(validator.IsValid(Path("none.exe").c_str()), 0);
}

}  // namespace
