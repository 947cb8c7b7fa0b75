// COM end to end: joining COM per thread, class objects the process
// registers, and the test server registered by regsvr32 into a temporary
// registry, created by ProgID, called through IDispatch and unloaded.
#include "server/ComTestServer.h"

#include <gtest/gtest.h>
#include <ole2.h>
#include <platform/kernel/modules.h>
#include <platform/registry_testing.h>
#include <platform/test_paths.h>
#include <platform/text.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Points the registry at a fresh folder for the test's lifetime.
class TemporaryRegistry {
public:
    explicit TemporaryRegistry(const std::string& name)
        : folder_(fs::temp_directory_path() / ("cvdesk-com-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Use(folder_);
    }
    ~TemporaryRegistry() {
        unsetenv("CVDESK_REGISTRY_DIR");
        PlatformRegistryReset();
        fs::remove_all(folder_);
    }
    static void Use(const fs::path& folder) {
        setenv("CVDESK_REGISTRY_DIR", folder.c_str(), 1);
        PlatformRegistryReset();
    }
    const fs::path& folder() const { return folder_; }

private:
    fs::path folder_;
};

// Runs regsvr32 with the given arguments against the current registry
// folder; its exit code.
int Regsvr32(const std::string& arguments) {
    const std::string command =
        std::string("'") + platform::testing::BuildPath("COM_TEST_REGSVR32") + "' " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The store is re-read after the other process wrote it.
    PlatformRegistryReset();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const char* path) { return std::string("'") + path + "'"; }

class ComThread {
public:
    ComThread() { EXPECT_EQ(CoInitialize(nullptr), S_OK); }
    ~ComThread() { CoUninitialize(); }
};

TEST(ComInitialization, CountsPerThreadAndRefusesAChangedModel) {
    std::thread([] {
        IUnknown* object = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_TestCalculator, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&object)),
                  CO_E_NOTINITIALIZED);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
        EXPECT_EQ(CoInitializeEx(reinterpret_cast<void*>(1), COINIT_APARTMENTTHREADED), E_INVALIDARG);
        CoUninitialize();
        CoUninitialize();
        // Fully left: a new model may be chosen, and OLE counts on top of COM.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        EXPECT_EQ(OleInitialize(nullptr), RPC_E_CHANGED_MODE);
        CoUninitialize();
        EXPECT_EQ(OleInitialize(nullptr), S_OK);
        EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
        OleUninitialize();
        OleUninitialize();
        OleUninitialize();  // unbalanced: nothing happens
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        CoUninitialize();
    }).join();
}

// A factory of the test itself, for CoRegisterClassObject.
class LocalFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        ++created;
        if (outer) return CLASS_E_NOAGGREGATION;
        return QueryInterface(riid, ppv);  // the factory stands in for its objects
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    std::atomic<ULONG> references{0};
    int created = 0;
};

// {0E1D2C3B-4A59-6877-8695-A4B3C2D1E0F0}
constexpr CLSID kLocalClass = {0x0E1D2C3B, 0x4A59, 0x6877, {0x86, 0x95, 0xA4, 0xB3, 0xC2, 0xD1, 0xE0, 0xF0}};

HRESULT CreateLocal(IUnknown* outer = nullptr) {
    IUnknown* object = nullptr;
    const HRESULT hr = CoCreateInstance(kLocalClass, outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                        reinterpret_cast<void**>(&object));
    if (object) object->Release();
    return hr;
}

TEST(ComClassObjects, RegisteredFactoriesServeUntilRevoked) {
    TemporaryRegistry registry("local");
    ComThread com;
    LocalFactory factory;
    EXPECT_EQ(CreateLocal(), REGDB_E_CLASSNOTREG);

    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kLocalClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    EXPECT_NE(cookie, 0u);
    EXPECT_EQ(factory.references, 1u);  // COM holds it
    DWORD second = 0;
    EXPECT_EQ(CoRegisterClassObject(kLocalClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &second),
              CO_E_OBJISREG);
    EXPECT_EQ(CreateLocal(), S_OK);
    EXPECT_EQ(CreateLocal(), S_OK);
    EXPECT_EQ(factory.created, 2);
    // The factory's own refusal comes back unchanged.
    LocalFactory dummyOuter;
    EXPECT_EQ(CreateLocal(&dummyOuter), CLASS_E_NOAGGREGATION);
    // A context the registration does not serve.
    IUnknown* object = nullptr;
    EXPECT_EQ(CoGetClassObject(kLocalClass, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);

    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(factory.references, 0u);
    EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
    EXPECT_EQ(CreateLocal(), REGDB_E_CLASSNOTREG);
}

TEST(ComClassObjects, SingleUseAndSuspendedRegistrations) {
    TemporaryRegistry registry("single");
    ComThread com;
    LocalFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kLocalClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_SINGLEUSE, &cookie), S_OK);
    EXPECT_EQ(CreateLocal(), S_OK);
    EXPECT_EQ(CreateLocal(), REGDB_E_CLASSNOTREG);  // handed out once
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);

    ASSERT_EQ(CoRegisterClassObject(kLocalClass, &factory, CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE | REGCLS_SUSPENDED, &cookie),
              S_OK);
    EXPECT_EQ(CreateLocal(), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoResumeClassObjects(), S_OK);
    EXPECT_EQ(CreateLocal(), S_OK);
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(factory.references, 0u);
}

TEST(Regsvr32, ExitCodesNameTheFailingStep) {
    TemporaryRegistry registry("exit");
    const std::string server = Quoted(platform::testing::BuildPath("COM_TEST_SERVER"));
    struct Case {
        std::string arguments;
        int exitCode;
    } cases[] = {
        {"", 1},
        {"/x " + server, 1},
        {"/n " + server, 1},         // /n needs /i
        {server + " " + server, 1},  // one library only
        {"/s /nonexistent/libNoSuchServer.so", 3},
        {"/s " + Quoted(platform::testing::BuildPath("COM_TEST_NOT_A_SERVER")), 4},
        {"/s /n /i:fail " + server, 5},
        {"/s /n /i " + server, 0},
        {"/s " + server, 0},
        {"/s /u " + server, 0},
        {"/s /u " + server, 0},  // unregistering twice is fine
    };
    for (const Case& c : cases) EXPECT_EQ(Regsvr32(c.arguments), c.exitCode) << c.arguments;
}

TEST(Regsvr32, BuildRegistersTheServerIntoTheTestTree) {
    // The build ran regsvr32 over the server into its own registry folder.
    TemporaryRegistry::Use(platform::testing::BuildPath("COM_TEST_BUILD_REGISTRY"));
    ComThread com;
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(platform::AnsiToUtf16(kTestCalculatorProgId).c_str(), &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_TestCalculator));
    unsetenv("CVDESK_REGISTRY_DIR");
    PlatformRegistryReset();
}

// The test server, registered by regsvr32 into a temporary registry.
class TestServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Regsvr32("/s " + Quoted(platform::testing::BuildPath("COM_TEST_SERVER"))), 0);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override {
        CoUninitialize();
    }

    IDispatch* Create() {
        CLSID clsid;
        EXPECT_EQ(CLSIDFromProgID(platform::AnsiToUtf16(kTestCalculatorIndependentProgId).c_str(), &clsid), S_OK);
        IDispatch* object = nullptr;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   reinterpret_cast<void**>(&object)),
                  S_OK);
        return object;
    }

    static DISPID IdOf(IDispatch* object, const char16_t* name) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = 0;
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK) << "name";
        return id;
    }

    // Invokes with the arguments given last first, and clears them.
    static HRESULT Call(IDispatch* object, DISPID id, WORD flags, std::initializer_list<VARIANT> reversedArgs,
                        VARIANT* result, EXCEPINFO* excep = nullptr, UINT* argErr = nullptr) {
        std::vector<VARIANT> args(reversedArgs);
        DISPID putId = DISPID_PROPERTYPUT;
        DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
        if (flags & DISPATCH_PROPERTYPUT) {
            params.rgdispidNamedArgs = &putId;
            params.cNamedArgs = 1;
        }
        const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, excep, argErr);
        // The call owns its arguments; references free nothing.
        for (VARIANT& arg : args) VariantClear(&arg);
        return hr;
    }

    TemporaryRegistry registry_{"server"};
};

VARIANT Long(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT Text(const char16_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

HMODULE LoadedServer() {
    HMODULE module = nullptr;
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              platform::testing::BuildPath("COM_TEST_SERVER"), &module)
               ? module
               : nullptr;
}

TEST_F(TestServer, ProgIdsLeadToTheClassAndBack) {
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(platform::AnsiToUtf16(kTestCalculatorProgId).c_str(), &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_TestCalculator));
    EXPECT_EQ(CLSIDFromString(u"CvDeskTest.Calculator", &clsid), S_OK);  // through CurVer
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_TestCalculator));
    EXPECT_EQ(CLSIDFromProgID(u"CvDeskTest.NoSuchThing", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(u"CvDeskTest.NoSuchThing", &clsid), CO_E_CLASSSTRING);

    LPOLESTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(CLSID_TestCalculator, &progId), S_OK);
    EXPECT_EQ(platform::Utf16ToAnsi(progId), kTestCalculatorProgId);
    CoTaskMemFree(progId);
    EXPECT_EQ(ProgIDFromCLSID(GUID_NULL, &progId), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(progId, nullptr);
}

TEST_F(TestServer, CallsByNameAndByIdChangeReferencesAndReportExceptions) {
    IDispatch* calculator = Create();
    ASSERT_NE(calculator, nullptr);
    UINT typeInfos = 9;
    EXPECT_EQ(calculator->GetTypeInfoCount(&typeInfos), S_OK);
    EXPECT_EQ(typeInfos, 0u);

    // A method by name, then the same by its identifier.
    VARIANT result;
    VariantInit(&result);
    const DISPID add = IdOf(calculator, u"add");
    EXPECT_EQ(add, kDispidAdd);
    EXPECT_EQ(Call(calculator, add, DISPATCH_METHOD, {Long(5), Text(u"37")}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 42);
    UINT argErr = 99;
    EXPECT_EQ(Call(calculator, kDispidAdd, DISPATCH_METHOD, {Long(1), Text(u"one")}, &result, nullptr, &argErr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 1u);  // rgvarg[1]: the first argument
    EXPECT_EQ(Call(calculator, kDispidAdd, DISPATCH_METHOD, {Long(1)}, &result), DISP_E_BADPARAMCOUNT);

    // A property: get, put with DISPID_PROPERTYPUT, get again.
    const DISPID name = IdOf(calculator, u"Name");
    ASSERT_EQ(Call(calculator, name, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(result.bstrVal), u"Calculator");
    VARIANT newName = Text(u"Abacus");
    EXPECT_EQ(Call(calculator, name, DISPATCH_PROPERTYPUT, {newName}, nullptr), S_OK);
    ASSERT_EQ(Call(calculator, name, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(std::u16string(result.bstrVal), u"Abacus");
    VariantClear(&result);

    // By-reference arguments, as VT_BYREF|VT_I4 and through a VARIANT.
    LONG counter = 41;
    VARIANT byRef;
    VariantInit(&byRef);
    byRef.vt = VT_BYREF | VT_I4;
    byRef.plVal = &counter;
    EXPECT_EQ(Call(calculator, IdOf(calculator, u"Increment"), DISPATCH_METHOD, {byRef}, &result), S_OK);
    EXPECT_EQ(counter, 42);
    EXPECT_EQ(result.lVal, 42);
    VARIANT held = Long(7);
    byRef.vt = VT_BYREF | VT_VARIANT;
    byRef.pvarVal = &held;
    EXPECT_EQ(Call(calculator, kDispidIncrement, DISPATCH_METHOD, {byRef}, nullptr), S_OK);
    EXPECT_EQ(held.lVal, 8);
    BSTR text = SysAllocString(u"resume");
    VARIANT textRef;
    VariantInit(&textRef);
    textRef.vt = VT_BYREF | VT_BSTR;
    textRef.pbstrVal = &text;
    VARIANT suffix = Text(u".cvd");
    EXPECT_EQ(Call(calculator, IdOf(calculator, u"Append"), DISPATCH_METHOD, {suffix, textRef}, nullptr), S_OK);
    EXPECT_EQ(std::u16string(text), u"resume.cvd");
    SysFreeString(text);

    // A failure with EXCEPINFO.
    EXCEPINFO excep{};
    EXPECT_EQ(Call(calculator, IdOf(calculator, u"Divide"), DISPATCH_METHOD, {Long(0), Long(1)}, &result, &excep),
              DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, DISP_E_DIVBYZERO);
    EXPECT_EQ(excep.wCode, 0);
    EXPECT_EQ(std::u16string(excep.bstrDescription), u"Division by zero.");
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrDescription);
    EXPECT_EQ(Call(calculator, kDispidDivide, DISPATCH_METHOD, {Long(4), Long(10)}, &result), S_OK);
    EXPECT_DOUBLE_EQ(result.dblVal, 2.5);

    // Unknown names and members.
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Multiply")};
    DISPID id = 0;
    EXPECT_EQ(calculator->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    EXPECT_EQ(Call(calculator, 77, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND);

    // Released: the library agrees to unload and goes.
    ASSERT_NE(LoadedServer(), nullptr);
    EXPECT_EQ(calculator->Release(), 0u);
    CoFreeUnusedLibraries();
    EXPECT_EQ(LoadedServer(), nullptr);
}

TEST_F(TestServer, LibrariesInUseStayLoaded) {
    IDispatch* calculator = Create();
    ASSERT_NE(calculator, nullptr);
    CoFreeUnusedLibraries();
    EXPECT_NE(LoadedServer(), nullptr);
    // A delay keeps an idle library a while longer.
    calculator->Release();
    CoFreeUnusedLibrariesEx(INFINITE, 0);
    EXPECT_NE(LoadedServer(), nullptr);
    CoFreeUnusedLibraries();
    EXPECT_EQ(LoadedServer(), nullptr);
}

TEST_F(TestServer, RegisteredFactoryWinsAndUnregisteredClassIsGone) {
    LocalFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(CLSID_TestCalculator, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &cookie),
              S_OK);
    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TestCalculator, nullptr, CLSCTX_ALL, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    EXPECT_EQ(factory.created, 1);
    object->Release();
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);

    ASSERT_EQ(Regsvr32("/s /u " + Quoted(platform::testing::BuildPath("COM_TEST_SERVER"))), 0);
    EXPECT_EQ(CoCreateInstance(CLSID_TestCalculator, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(u"CvDeskTest.Calculator", &clsid), CO_E_CLASSSTRING);
}

}  // namespace
