// The object registry: the built-in modules' registration, the chain of the
// current and the previous module, creation through the current module, and
// module libraries loaded by path.
#include "formats/ExtObj.h"
#include "formats/ObjRegistry.h"
#include "model/Diagnostics.h"
#include "shell/EngineState.h"

#include <platform/test_paths.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// In-process stand-ins for the built-in modules: each records the previous
// handle it was given and makes a plain object for its own prefix.
struct FakeModule {
    const char* prefix;
    const char* word;
    int accept = 1;
    int calls = 0;
    HINSTANCE previous = reinterpret_cast<HINSTANCE>(1);
};
FakeModule g_fakeOle{"ole:", nullptr};
FakeModule g_fakePic{"pic:", "\\pict"};

EXTOBJ* FakeCreate(FakeModule& m, const char* description) {
    ++m.calls;
    if (std::strncmp(description, m.prefix, std::strlen(m.prefix)) != 0) return nullptr;
    return new EXTOBJ;
}
EXTOBJ* WINAPI OleNew(HWND, const char* d, int) { return FakeCreate(g_fakeOle, d); }
EXTOBJ* WINAPI PicNew(HWND, const char* d, int) { return FakeCreate(g_fakePic, d); }
int WINAPI OleSet(HINSTANCE, HINSTANCE prev, const char** word) {
    g_fakeOle.previous = prev;
    *word = g_fakeOle.word;
    return g_fakeOle.accept;
}
int WINAPI PicSet(HINSTANCE, HINSTANCE prev, const char** word) {
    g_fakePic.previous = prev;
    *word = g_fakePic.word;
    return g_fakePic.accept;
}
int WINAPI OleIts(const char* name) { return strcasecmp(name, "QLTKVOLE.DLL") == 0; }
int WINAPI PicIts(const char* name) { return strcasecmp(name, "QLTKVPIC.DLL") == 0; }
int WINAPI Version2() { return 2; }

std::vector<std::string> g_moduleWords;
NewExtObjFn g_moduleWordCreator = nullptr;
int RecordModuleWord(const char* word, NewExtObjFn creator) {
    g_moduleWords.push_back(word);
    g_moduleWordCreator = creator;
    return 1;
}
std::vector<std::string> g_registryTraces;
void RecordRegistryTrace(const char* text) { g_registryTraces.push_back(text); }

std::string TestModulePath(const char* file) {
    return std::string(platform::testing::BuildPath("QLT_TEST_MODULE_DIR")) + "/" + file;
}

// Whether the current module makes an object for the description; the
// object is destroyed again.
bool Makes(const char* description) {
    EXTOBJ* object = CreateExternalObject(nullptr, description);
    if (!object) return false;
    EXPECT_EQ(object->x, kExtObjNotPlaced);
    EXPECT_EQ(object->y, kExtObjNotPlaced);
    object->DeletingDtor(1);
    return true;
}

bool SameRegistry(const OBJREGISTRY& x, const OBJREGISTRY& y) {
    return x.moduleHandle == y.moduleHandle && x.current.newObject == y.current.newObject &&
           x.current.setOldCreator == y.current.setOldCreator && x.current.itsI == y.current.itsI &&
           x.current.extObjVersion == y.current.extObjVersion && x.prevModuleHandle == y.prevModuleHandle &&
           x.prevNewObject == y.prevNewObject && x.prevSetOldCreator == y.prevSetOldCreator &&
           x.prevItsI == y.prevItsI && x.objectsEnabled == y.objectsEnabled;
}

class ObjRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_objRegistry;
        savedDone_ = g_builtinModulesRegistered;
        savedOle_ = g_oleModuleEntries;
        savedPic_ = g_pictureModuleEntries;
        savedIntake_ = g_compoundWordIntake;
        g_objRegistry = {};
        g_builtinModulesRegistered = 0;
        g_oleModuleEntries = {OleNew, OleSet, OleIts, Version2};
        g_pictureModuleEntries = {PicNew, PicSet, PicIts, Version2};
        g_compoundWordIntake = RecordModuleWord;
        g_fakeOle = {"ole:", nullptr};
        g_fakePic = {"pic:", "\\pict"};
        g_moduleWords.clear();
        g_registryTraces.clear();
        savedObserver_ = SetDiagnosticObserver(RecordRegistryTrace);
    }
    void TearDown() override {
        SetDiagnosticObserver(savedObserver_);
        g_objRegistry = saved_;
        g_builtinModulesRegistered = savedDone_;
        g_oleModuleEntries = savedOle_;
        g_pictureModuleEntries = savedPic_;
        g_compoundWordIntake = savedIntake_;
    }
    bool Traced(const std::string& text) const {
        for (const auto& t : g_registryTraces)
            if (t == text) return true;
        return false;
    }

private:
    OBJREGISTRY saved_;
    int32_t savedDone_;
    OBJMODULEENTRIES savedOle_, savedPic_;
    CompoundWordIntake savedIntake_;
    DiagnosticObserver savedObserver_;
};

TEST_F(ObjRegistryTest, BuiltinModulesRegisterOleThenPictureOnce) {
    EXPECT_EQ(QLT_QLTOLELOADED(), 0);
    g_fakeOle.calls = 0;
    EXPECT_FALSE(Makes("ole:x"));  // objects are not enabled yet
    EXPECT_EQ(g_fakeOle.calls, 0);

    RegisterBuiltinModules();
    EXPECT_EQ(QLT_QLTOLELOADED(), -1);
    EXPECT_EQ(g_objRegistry.current.newObject, PicNew);
    EXPECT_EQ(g_objRegistry.prevNewObject, OleNew);
    EXPECT_EQ(g_objRegistry.moduleHandle, nullptr);
    // Built-in modules have no handle, so the picture module gets no
    // predecessor to pass descriptions on to.
    EXPECT_EQ(g_fakePic.previous, nullptr);
    EXPECT_EQ(g_moduleWords, std::vector<std::string>{"\\pict"});
    EXPECT_TRUE(Makes("pic:a"));
    EXPECT_FALSE(Makes("ole:a"));

    RegisterBuiltinModules();  // once per process
    EXPECT_EQ(g_moduleWords.size(), 1u);

    // Registering a name the current module owns is answered as done.
    EXPECT_EQ(QLT_REGNEWEXTERN(0, "C:\\Mods\\qltkvpic.dll"), 0);
    EXPECT_TRUE(Traced("Module already registred C:\\Mods\\qltkvpic.dll"));

    // With both handles null there is nothing to go back to.
    UnregisterModule();
    EXPECT_EQ(g_objRegistry.current.newObject, nullptr);
    EXPECT_FALSE(Makes("pic:a"));
    EXPECT_FALSE(Makes("ole:a"));
}

TEST_F(ObjRegistryTest, BuiltinModulesThatRefuseOrAreMissing) {
    // Modules not built in yet: no entry points, no objects.
    g_oleModuleEntries = {};
    g_pictureModuleEntries = {};
    RegisterBuiltinModules();
    EXPECT_EQ(QLT_QLTOLELOADED(), 0);
    EXPECT_TRUE(Traced("SET_OLDCREATOR return FALSE in QLT_OLE"));
    EXPECT_TRUE(Traced("SET_OLDCREATOR return FALSE in QLT_PIC"));
    EXPECT_FALSE(Makes("pic:a"));

    // A refused word of 20 characters is not offered to the RTF table.
    g_objRegistry = {};
    g_oleModuleEntries = {OleNew, OleSet, OleIts, Version2};
    g_pictureModuleEntries = {PicNew, PicSet, PicIts, Version2};
    g_fakePic.word = "\\a-word-of-twenty-c";
    ASSERT_EQ(std::strlen(g_fakePic.word), 19u);
    RegisterBuiltinModule(g_pictureModuleEntries, "QLT_PIC");
    g_fakePic.word = "\\a-word-of-twenty-ch";
    RegisterBuiltinModule(g_pictureModuleEntries, "QLT_PIC");
    EXPECT_EQ(g_moduleWords, std::vector<std::string>{"\\a-word-of-twenty-c"});
    EXPECT_TRUE(Traced("TOO long RTF WORD. \\a-word-of-twenty-ch"));
}

TEST_F(ObjRegistryTest, CreationGoesThroughTheCurrentModule) {
    RegisterBuiltinModules();
    g_fakePic.calls = 0;
    // An empty description still reaches the creator; a null one does not.
    EXPECT_FALSE(Makes(""));
    EXPECT_EQ(g_fakePic.calls, 1);
    EXPECT_TRUE(Traced("New Object Create ERROR"));
    EXPECT_EQ(CreateExternalObject(nullptr, nullptr), nullptr);
    EXPECT_EQ(g_fakePic.calls, 1);
    EXPECT_TRUE(Makes("pic:file.bmp"));
}

TEST_F(ObjRegistryTest, ModuleLibrariesChainToTheirPredecessor) {
    RegisterBuiltinModules();
    const std::string a = TestModulePath("libQltObjModA.so");
    const std::string b = TestModulePath("libQltObjModB.so");
    ASSERT_EQ(QLT_REGNEWEXTERN(1, a.c_str()), 0);
    HINSTANCE handleA = g_objRegistry.moduleHandle;
    ASSERT_NE(handleA, nullptr);
    EXPECT_EQ(g_moduleWords.back(), "\\modobja");
    EXPECT_TRUE(Makes("a:1"));
    // Its predecessor is built in and has no handle: nothing to pass on to.
    EXPECT_FALSE(Makes("pic:a"));
    EXPECT_EQ(g_objRegistry.prevNewObject, PicNew);

    // Owned by file name: the second registration loads nothing and keeps
    // the chain as it is.
    EXPECT_EQ(RegisterModule(0, a.c_str()), 0);
    EXPECT_EQ(g_objRegistry.moduleHandle, handleA);
    EXPECT_EQ(g_objRegistry.prevNewObject, PicNew);

    // B is told A's handle and hands A the descriptions it does not take.
    ASSERT_EQ(RegisterModule(0, b.c_str()), 0);
    EXPECT_EQ(g_objRegistry.prevModuleHandle, handleA);
    EXPECT_TRUE(Makes("b:1"));
    EXPECT_TRUE(Makes("a:1"));

    // One level of history: A comes back, and comes back again.
    EXPECT_EQ(UnregisterModule(), handleA);
    EXPECT_TRUE(Makes("a:1"));
    EXPECT_FALSE(Makes("b:1"));
    UnregisterModule();
    EXPECT_TRUE(Makes("a:1"));
}

TEST_F(ObjRegistryTest, ALibraryWhoseWordTheRtfTableTookStaysLoaded) {
    RegisterBuiltinModules();
    const std::string w = TestModulePath("libQltObjModW.so");
    ASSERT_EQ(RegisterModule(0, w.c_str()), 0);
    ASSERT_EQ(g_moduleWords.back(), "\\modobja");
    NewExtObjFn tableCreator = g_moduleWordCreator;
    UnregisterModule();
    EXPECT_EQ(g_objRegistry.current.newObject, PicNew);
    EXPECT_FALSE(Makes("w:1"));
    // The table's creator still runs.
    ASSERT_NE(GetModuleHandleA("libQltObjModW.so"), nullptr);
    EXTOBJ* object = tableCreator(nullptr, "w:1", kNewObjectMode);
    ASSERT_NE(object, nullptr);
    object->DeletingDtor(1);
}

TEST_F(ObjRegistryTest, FailedRegistrationsLeaveTheRegistryAsItWas) {
    RegisterBuiltinModules();
    const std::string missing = TestModulePath("libNoSuchModule.so");
    const std::string noIts = TestModulePath("libQltObjModNoIts.so");
    const std::string v3 = TestModulePath("libQltObjModV3.so");
    const std::string a = TestModulePath("libQltObjModA.so");
    struct Case {
        const char* what;
        int flag;
        std::string path;
        CompoundWordIntake intake;
        std::string trace;
    } cases[] = {
        {"missing, checked", 1, missing, RecordModuleWord, ""},
        {"missing, loaded", 0, missing, RecordModuleWord, "Imposible Load module: " + missing},
        {"no ownership test", 0, noIts, RecordModuleWord, "No found ITS_I in " + noIts},
        {"later version", 0, v3, RecordModuleWord, "This application requires an updated copy of " + v3},
        {"word without a table", 0, a, nullptr, "No RTF destination table for \\modobja"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OBJREGISTRY before = g_objRegistry;
        g_compoundWordIntake = c.intake;
        g_registryTraces.clear();
        EXPECT_EQ(RegisterModule(c.flag, c.path.c_str()), 1);
        if (!c.trace.empty()) {
            EXPECT_TRUE(Traced(c.trace));
        }
        EXPECT_TRUE(SameRegistry(before, g_objRegistry));
        // The modules registered before still make their objects.
        EXPECT_TRUE(Makes("pic:a"));
    }
    EXPECT_EQ(QLT_REGNEWEXTERN(0, nullptr), 2);
}

TEST_F(ObjRegistryTest, SmallExports) {
    EXPECT_EQ(_OCXVBX_CALLABLE(2), 1);
    EXPECT_EQ(_OCXVBX_CALLABLE(1), 0);

    BSTR text = SysAllocStringByteLen("old", 3);
    BSTR answer = TEST001(&text);
    EXPECT_EQ(answer, text);
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "1234");
    SysFreeString(text);

    // WIN.INI of a Windows folder of the test's own.
    const std::filesystem::path windows =
        std::filesystem::temp_directory_path() / ("qlt-objreg-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::remove_all(windows);
    std::filesystem::create_directories(windows);
    setenv("CVDESK_WINDOWS_DIR", windows.c_str(), 1);
    BSTR none = GET_OLESERV(1);
    EXPECT_EQ(SysStringByteLen(none), 0u);
    SysFreeString(none);
    WriteProfileStringA("embedding", "Paint", "x");
    WriteProfileStringA("embedding", "Sound", "y");
    const char* expected[] = {"", "Paint", "Sound", ""};
    for (int n = 0; n <= 3; ++n) {
        BSTR key = GET_OLESERV(n);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(key), SysStringByteLen(key)), expected[n]) << n;
        SysFreeString(key);
    }
    unsetenv("CVDESK_WINDOWS_DIR");
    std::filesystem::remove_all(windows);
}

}  // namespace
