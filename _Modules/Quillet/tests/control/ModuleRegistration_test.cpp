// The control's module as regsvr32 and COM meet it: what the build
// registered, registration and unregistration into a registry of the
// test's own, the module's resources, its version block and the C entry
// points it exports.
#include "tests/control/ControlTestSupport.h"

#include <platform/test_paths.h>

#include <winver.h>

#include <dlfcn.h>

using namespace qlt_control_test;

namespace {

// Reads one string value below HKEY_CLASSES_ROOT; with no name given it reads the key's default
// value. Failures come back as text, "<no key>" or "<no value>", so a failed comparison shows
// which of the two was missing.
std::string ClassesRootValue(const std::string& key, const char* name = nullptr) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return "<no key>";
    // The zero fill ends a string that was stored without its terminator. A value longer than the
    // buffer makes the query fail and reads as "<no value>".
    char value[1024] = {};
    DWORD size = sizeof value;
    DWORD type = 0;
    const LONG rc = RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS ? std::string(value) : "<no value>";
}

// Tells only whether the key can be opened, which is enough for keys whose presence is the whole
// message, such as Control and Insertable.
bool ClassesRootHas(const std::string& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

// Paths are relative to HKEY_CLASSES_ROOT. The three GUIDs differ only in the last digit of their
// first group: 3 for the control, 4 for its page, 0 for the type library.
constexpr char kCtrlKey[] = "CLSID\\{36AB2343-0A3A-11CF-BCEB-02608C0F6057}";
constexpr char kPageKey[] = "CLSID\\{36AB2344-0A3A-11CF-BCEB-02608C0F6057}";
constexpr char kLibKey[] = "TypeLib\\{36AB2340-0A3A-11CF-BCEB-02608C0F6057}";

// Every call adds a reference to the library, which the caller gives back with FreeLibrary.
// ASSERT_NE cannot be used in a function that returns a value, so a failed load is only recorded
// here and callers must check for null themselves.
HMODULE Module() {
    HMODULE module = ::LoadLibraryA(platform::testing::BuildPath("QUILLET_LIBRARY"));
    EXPECT_NE(module, nullptr) << platform::testing::BuildPath("QUILLET_LIBRARY");
    return module;
}

// Fn has to match the export's real signature and calling convention, as the casts check nothing.
// A name that is not exported gives null, which callers test before the call.
template <class Fn>
Fn Export(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

using ModuleTest = QuilletControlTest;

// Nothing is registered in this test: the keys must already be there when its body starts.
TEST_F(ModuleTest, TheBuildRegisteredTheControlItsPageAndItsTypeLibrary) {
    EXPECT_EQ(ClassesRootValue(kCtrlKey), "KvQLT32 Control");
    // ProgID and CLSID must point at each other, since COM looks classes up in both directions.
    EXPECT_EQ(ClassesRootValue(std::string(kCtrlKey) + "\\ProgID"), kQlt32CtrlProgId);
    EXPECT_EQ(ClassesRootValue(std::string(kQlt32CtrlProgId) + "\\CLSID"), "{36AB2343-0A3A-11CF-BCEB-02608C0F6057}");
    // The subkey 1 is DVASPECT_CONTENT. The registry holds the flags as decimal text, so 0x30191
    // is expected as "197009"; the living control must report the same number through
    // GetMiscStatus.
    EXPECT_EQ(ClassesRootValue(std::string(kCtrlKey) + "\\MiscStatus\\1"), std::to_string(0x30191));
    EXPECT_EQ(ClassesRootValue(std::string(kCtrlKey) + "\\TypeLib"), "{36AB2340-0A3A-11CF-BCEB-02608C0F6057}");
    EXPECT_EQ(ClassesRootValue(std::string(kCtrlKey) + "\\Version"), "1.0");
    EXPECT_TRUE(ClassesRootHas(std::string(kCtrlKey) + "\\Control"));
    EXPECT_FALSE(ClassesRootHas(std::string(kCtrlKey) + "\\Insertable")) << "the control is not insertable";
    const std::string toolbox = ClassesRootValue(std::string(kCtrlKey) + "\\ToolboxBitmap32");
    // The value is a module path followed by a resource number. Only the number is compared,
    // because the path depends on where the build put the module; bitmap 1 is looked up in the
    // resource test.
    EXPECT_EQ(toolbox.substr(toolbox.size() - 3), ", 1") << toolbox;
    // A missing key fails here too, as neither fallback text contains "Quillet".
    EXPECT_NE(ClassesRootValue(std::string(kCtrlKey) + "\\InprocServer32").find("Quillet"), std::string::npos);

    EXPECT_EQ(ClassesRootValue(kPageKey), "KvQLT32 Property Page");
    EXPECT_TRUE(ClassesRootHas(std::string(kLibKey) + "\\1.0"));
}

// Both registries are folders of the test's own, so that what the
// module writes and removes is all there is.
TEST_F(ModuleTest, UnregisteringAfterRegisteringLeavesNoClassProgIdOrTypeLibrary) {
    const std::filesystem::path machine = dir_ / "machine";
    std::filesystem::create_directories(machine);
    ::setenv("CVDESK_MACHINE_REGISTRY_DIR", machine.c_str(), 1);
    // The reset has to follow the change of the environment variable, so that the lookups below go
    // to the new, empty folder.
    PlatformRegistryReset();
    // Without this precondition the checks after registration could pass on keys the build had
    // written, and would prove nothing about DllRegisterServer.
    ASSERT_FALSE(ClassesRootHas(kCtrlKey));

    HMODULE module = Module();
    ASSERT_NE(module, nullptr);
    auto reg = Export<HRESULT(STDAPICALLTYPE*)()>(module, "DllRegisterServer");
    auto unreg = Export<HRESULT(STDAPICALLTYPE*)()>(module, "DllUnregisterServer");
    ASSERT_NE(reg, nullptr);
    ASSERT_NE(unreg, nullptr);

    // A failure here does not end the test, so unregistration still runs and is checked as well.
    EXPECT_EQ(reg(), S_OK);
    EXPECT_EQ(ClassesRootValue(kCtrlKey), "KvQLT32 Control");
    EXPECT_TRUE(ClassesRootHas(kQlt32CtrlProgId));
    EXPECT_TRUE(ClassesRootHas(kPageKey));
    EXPECT_TRUE(ClassesRootHas(kLibKey));

    EXPECT_EQ(unreg(), S_OK);
    EXPECT_FALSE(ClassesRootHas(kCtrlKey));
    EXPECT_FALSE(ClassesRootHas(kQlt32CtrlProgId));
    EXPECT_FALSE(ClassesRootHas(kPageKey));
    // The type library is checked at its GUID key, not at "1.0" below it, so an empty parent key
    // left behind counts as a failure.
    EXPECT_FALSE(ClassesRootHas(kLibKey));
    ::FreeLibrary(module);
}

TEST_F(ModuleTest, ResourcesNamesPictureAndPointers) {
    HMODULE module = Module();
    ASSERT_NE(module, nullptr);
    // A module handle and an instance handle are the same value in Win32; the cast only satisfies
    // the resource functions' parameter types.
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(module);
    const std::pair<UINT, const char*> strings[] = {
        {1, "KvQLT32 Control"}, {2, "KvQLT32 Property Page"}, {100, "General"}, {101, "VARMEL BULLETS"}};
    for (const auto& [id, text] : strings) {
        char buffer[64] = {};
        // LoadStringA returns the number of characters copied, and 0 for a missing id. The longest
        // text here has 21 characters, well within the 64 of the buffer.
        EXPECT_GT(::LoadStringA(instance, id, buffer, sizeof buffer), 0) << id;
        EXPECT_STREQ(buffer, text) << id;
    }

    // "BITMAP_1": a 256-colour bitmap whose table starts with the engine's
    // 16 fixed colours.
    HRSRC found = ::FindResourceA(instance, "BITMAP_1", RT_BITMAP);
    ASSERT_NE(found, nullptr);
    // A bitmap resource has no file header, so its data starts directly with the BITMAPINFO. The
    // pointer belongs to the module: it is not freed, and it must not be used after FreeLibrary.
    const auto* info = static_cast<const BITMAPINFO*>(::LockResource(::LoadResource(instance, found)));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bmiHeader.biBitCount, 8);
    // For 8 bits per pixel a count of 0 would also mean a full table; the test insists on the
    // explicit 256.
    EXPECT_EQ(info->bmiHeader.biClrUsed, 256u);
    // RGBQUAD stores blue first while RGB() takes red first, so the colours are rebuilt from the
    // named fields. Entries 0, 9 and 15 sample the fixed colours at their start, middle and end.
    const RGBQUAD* table = info->bmiColors;
    EXPECT_EQ(RGB(table[0].rgbRed, table[0].rgbGreen, table[0].rgbBlue), RGB(0, 0, 0));
    EXPECT_EQ(RGB(table[9].rgbRed, table[9].rgbGreen, table[9].rgbBlue), RGB(255, 0, 0));
    EXPECT_EQ(RGB(table[15].rgbRed, table[15].rgbGreen, table[15].rgbBlue), RGB(255, 255, 255));

    // Resource numbers are separate for each type, so this bitmap 1 and the dialog 1 below do not
    // collide.
    EXPECT_NE(::FindResourceA(instance, MAKEINTRESOURCEA(1), RT_BITMAP), nullptr) << "toolbox picture";
    for (int id : {12, 13, 14}) EXPECT_NE(::LoadCursorA(instance, MAKEINTRESOURCEA(id)), nullptr) << id;
    EXPECT_NE(::FindResourceA(instance, MAKEINTRESOURCEA(1), RT_DIALOG), nullptr) << "about box";
    EXPECT_NE(::FindResourceA(instance, MAKEINTRESOURCEA(100), RT_DIALOG), nullptr) << "property page";
    EXPECT_NE(::FindResourceA(instance, "AbortDlg", RT_DIALOG), nullptr) << "print progress dialog";
    EXPECT_NE(::LoadIconA(instance, MAKEINTRESOURCEA(150)), nullptr) << "the progress dialog's picture";
    ::FreeLibrary(module);
}

// Hosts and object modules call these by name: each is in the module's
// dynamic symbol table under its plain C name.
TEST_F(ModuleTest, TheModuleExportsItsCEntryPoints) {
    static const char* const kExports[] = {
        // printing
        "QLT_PRINT_START", "QLT_PRINT_FINISH", "QLT_PRINT", "QLT_PRINT_REGION", "QLT_PRINT_TITLE", "PRINT_QLTEXT",
        "PRINT_QLTEXTPAGES", "QLT_GETPAGE_EXTPARAM",
        // search, fonts, RTF destinations
        "find_phrase", "find_phraseEX", "FontTablePut", "FontTableGet", "AppendCompoundToTable",
        // objects and pictures
        "QLT_REGNEWEXTERN", "QLT_GETHWNDCONTROL", "GET_OLESERV", "_OCXVBX_CALLABLE", "TEST001", "QLT_GETOBJ_NAMES",
        "QLT_GETOBJ_PARAM", "QLT_SETOBJ_PARAM", "QLT_GETOBJ_PARAMTYPE", "COPY_QLT_PARAMTYPE", "QLT_GETEXTOBJPTR",
        "GETOBJ_LOCATION", "QLT_EXTERNOLEACTION", "EnumMetaFileProc",
        // the C interface for hosts
        "QLT_GETLoadedRTFFT", "QLT_UNREGOLE", "QLT_SETWRITEPROTECT", "QLT_TABLESTATUS", "OLETEST", "GET_FONTNAME",
        "GET_FONTSIZE", "QLT_USERCHANGE", "QLT_QLTOLELOADED", "QLT_TOUPPER", "QLT_TOLOWER", "MAKE_BORDER",
        "GET_BORDER", "GET_PARDET", "GET_LINETOPHEIGHT", "MAKE_SHADOW", "GET_SHADOW", "MAKE_UNDERLINE",
        "GET_UNDERLINE", "COLOR_INDEX", "FIND_HTAG", "FIND_NTAG", "FIND_PTAG", "SET_FONT", "QLT_CURTOXY",
        "QLT_XYTOCUR", "QLT_SAVECURSOR", "QLT_RESTORECURSOR", "SET_FontColor", "GET_FontColor",
        "QLT_COLOR_CONTROL",
    };
    // RTLD_NOW resolves the module's undefined functions at once, so a missing one fails here with
    // a message from dlerror instead of at a later call. RTLD_LOCAL keeps its names out of the
    // process's global scope.
    void* module = ::dlopen(platform::testing::BuildPath("QUILLET_LIBRARY"), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    for (const char* name : kExports) {
        Dl_info info{};
        // dlsym also searches the libraries the module depends on, so a found address alone does
        // not prove that the module exports the name; dladdr tells which file it lies in.
        void* address = ::dlsym(module, name);
        EXPECT_NE(address, nullptr) << name;
        // Found in the module itself, not in a library it links.
        if (address && ::dladdr(address, &info)) {
            // Only file names are compared, because the loader may record the path in another
            // spelling than the one passed to dlopen.
            EXPECT_EQ(std::filesystem::path(info.dli_fname).filename(),
                      std::filesystem::path(platform::testing::BuildPath("QUILLET_LIBRARY")).filename())
                << name;
        }
    }
    ::dlclose(module);
}

TEST_F(ModuleTest, TheVersionBlockMarksTheModuleSelfRegistering) {
    DWORD handle = 0;
    // A size of 0 means there is no version resource. The handle is an output that the API merely
    // sets to zero.
    const DWORD size = ::GetFileVersionInfoSizeA(platform::testing::BuildPath("QUILLET_LIBRARY"), &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(::GetFileVersionInfoA(platform::testing::BuildPath("QUILLET_LIBRARY"), 0, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    // The block is read under language 0409 and code page 04b0. Only the presence of the entry is
    // tested, not its text; value points into block and needs no freeing.
    EXPECT_TRUE(::VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\OLESelfRegister", &value, &length));
}

TEST_F(ModuleTest, ClassObjectsOfBothClassesAndTheModuleStaysWhileOneLives) {
    HMODULE module = Module();
    ASSERT_NE(module, nullptr);
    auto getClass = Export<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, LPVOID*)>(module, "DllGetClassObject");
    auto canUnload = Export<HRESULT(STDAPICALLTYPE*)()>(module, "DllCanUnloadNow");
    ASSERT_NE(getClass, nullptr);
    ASSERT_NE(canUnload, nullptr);
    IClassFactory* page = nullptr;
    EXPECT_EQ(getClass(CLSID_QLT32PropPage, IID_IClassFactory, reinterpret_cast<void**>(&page)), S_OK);
    ASSERT_NE(page, nullptr);
    // The page's factory is released before the control is made, so that the S_FALSE below can be
    // put down to the control.
    page->Release();

    IUnknown* control = nullptr;
    // COM finds the library through the registry, whereas Module() loaded it by path. Both must
    // end in the same loaded module, or canUnload would ask one that knows nothing of this
    // control.
    ASSERT_EQ(CoCreateInstance(CLSID_QLT32Ctrl, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&control)),
              S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    IOleObject* object = Query<IOleObject>(control, IID_IOleObject);
    ASSERT_NE(object, nullptr);
    DWORD misc = 0;
    EXPECT_EQ(object->GetMiscStatus(DVASPECT_CONTENT, &misc), S_OK);
    EXPECT_EQ(misc, 0x30191u);
    object->Release();
    ISpecifyPropertyPages* pages = Query<ISpecifyPropertyPages>(control, IID_ISpecifyPropertyPages);
    ASSERT_NE(pages, nullptr);
    CAUUID ids{};
    EXPECT_EQ(pages->GetPages(&ids), S_OK);
    // Fatal on a mismatch, because the first element is read next. The array was allocated by the
    // control and is the caller's to free.
    ASSERT_EQ(ids.cElems, 1u);
    EXPECT_TRUE(IsEqualCLSID(ids.pElems[0], CLSID_QLT32PropPage));
    CoTaskMemFree(ids.pElems);
    pages->Release();
    // IPersistStreamInit derives from IPersist, so its pointer can be held as the base interface
    // when only GetClassID is needed.
    IPersist* persist = Query<IPersist>(control, IID_IPersistStreamInit);
    ASSERT_NE(persist, nullptr);
    CLSID clsid{};
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_QLT32Ctrl));
    persist->Release();
    control->Release();
    // This holds only if every interface queried above was released: a single leaked reference
    // would keep the answer at S_FALSE.
    EXPECT_EQ(canUnload(), S_OK);
    ::FreeLibrary(module);
}

TEST_F(ModuleTest, ThePropertyPageIsGeneralAndShowsNoFields) {
    IPropertyPage* page = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_QLT32PropPage, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                               reinterpret_cast<void**>(&page)),
              S_OK);
    PROPPAGEINFO info{};
    // The caller states the structure's size before the call, as COM requires for PROPPAGEINFO.
    info.cb = sizeof info;
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(platform::Utf16ToAnsi(reinterpret_cast<const char16_t*>(info.pszTitle)), "General");
    // The size comes in pixels, which depend on the dialog's font, so only its being wider than
    // high is checked.
    EXPECT_GT(info.size.cx, info.size.cy) << "the 250 x 62 dialog";
    // The page hands over all three strings to the caller. CoTaskMemFree accepts null, so strings
    // the page left out need no test.
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);
    page->Release();
}
