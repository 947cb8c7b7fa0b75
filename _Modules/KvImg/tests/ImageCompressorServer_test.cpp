// The module as its clients meet it: created by ProgID through COM from the
// build's registry, its methods found by name and invoked through
// IDispatch, the control's Encode beside the automation object's, the
// module's self-registration, and the failures Encode and Decode answer.
#include "KvImgTestSupport.h"

#include <afxctl.h>
#include <objbase.h>
#include <ocidl.h>
#include <platform/kernel/modules.h>
#include <platform/registry_testing.h>
#include <platform/test_paths.h>
#include <platform/text.h>

#include "JPegCompressor.h"
#include "KvImg.h"

#include <dlfcn.h>

using namespace kvimg_test;

namespace {

// Drives the module through late-bound COM calls and compares the files it writes with those
// CDibJPegCompressor writes directly. Small VARIANT builders feed CallByName, which looks up a
// method's ID and invokes it. The fixture points the registry at its folders before OLE starts,
// and tests keep their object in disp_, which TearDown releases before OLE ends. Pictures travel
// as global memory handles in 64-bit integers; the tests free the DIBs they make and those Decode
// returns.
VARIANT I2(short value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = value;
    return v;
}
VARIANT I4(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}
// Carries a global memory handle at full pointer width, which VT_I4 could not do in a 64-bit
// process.
VARIANT I8(LONGLONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I8;
    v.llVal = value;
    return v;
}
// The pointer is stored without AddRef, so the variant only borrows it and must not be passed to
// VariantClear.
VARIANT Unknown(IUnknown* value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UNKNOWN;
    v.punkVal = value;
    return v;
}
// A file name's address in an interface argument, as the rich-text
// control passes it.
VARIANT NameAddress(const std::string& name) {
    // The pointer leads to characters, not to an object: a Release through it would take the text
    // for a vtable pointer. The string must outlive the call.
    return Unknown(reinterpret_cast<IUnknown*>(const_cast<char*>(name.c_str())));
}

// A failed lookup gives DISPID_UNKNOWN, so a test that compares the result with a real ID fails
// cleanly.
DISPID IdOf(IDispatch* disp, const char16_t* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(disp->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return DISPID_UNKNOWN;
    return id;
}

// Invokes the method `name` with args (first argument first); the BSTR
// arguments given are freed afterwards.
HRESULT CallByName(IDispatch* disp, const char16_t* name, std::vector<VARIANT> args, VARIANT& result,
                   EXCEPINFO* info = nullptr) {
    // DISPPARAMS wants the last argument first: for Encode, the quality ends up at index 0 and the
    // picture at index 6.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    VariantInit(&result);
    const DISPID id = IdOf(disp, name);
    const HRESULT hr = disp->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, info, nullptr);
    // The reversed array holds bitwise copies that share these BSTRs, so they are cleared through
    // one of the two arrays. Interface arguments are left alone because the variants hold no
    // reference to them.
    for (VARIANT& v : args)
        if (v.vt == VT_BSTR) VariantClear(&v);
    return hr;
}

// Allocates a BSTR that CallByName frees, so each value made here serves for one call.
VARIANT Text(const std::string& text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(platform::AnsiToUtf16(text).c_str());
    return v;
}

// Encode(picture, file, source kind, 0, width, height, quality) by name.
VARIANT_BOOL Encode(IDispatch* disp, LONGLONG picture, const std::string& file, short kind, LONG width, LONG height,
                    short quality) {
    // The result is a VARIANT_BOOL, in which true is -1; callers compare it with VARIANT_TRUE and
    // not with 1.
    VARIANT result;
    EXPECT_EQ(CallByName(disp, u"Encode",
                         {I8(picture), Text(file), I2(kind), I2(0), I4(width), I4(height), I2(quality)}, result),
              S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    return result.boolVal;
}

// COM has no call to read a count, so one reference is added and given back; Release returns what
// is left.
ULONG RefCount(IUnknown* p) {
    p->AddRef();
    return p->Release();
}

// A null name reads the key's default value. The two markers tell a missing key from a key without
// that value, which lets a test check for a key alone.
std::string ClassesRootValue(const std::string& key, const char* name = nullptr) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return "<no key>";
    char value[1024] = {};
    DWORD size = sizeof value;
    DWORD type = 0;
    const LONG rc = RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS ? std::string(value) : "<no value>";
}

}  // namespace

// The user's registry is a fresh folder; the server is found in the
// build's, where the build registered it.
class ImageCompressorServerTest : public KvImgTest {
protected:
    // The order matters: the base class comes first, then both registry variables, then the reset,
    // and OLE last, so that class lookups start from the folders chosen here.
    void SetUp() override {
        KvImgTest::SetUp();
        SetEnv("CVDESK_REGISTRY_DIR", Path("registry").c_str());
        SetEnv("CVDESK_MACHINE_REGISTRY_DIR", platform::testing::BuildPath("CVDESK_BUILD_REGISTRY"));
        std::filesystem::create_directories(Path("registry"));
        PlatformRegistryReset();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    }
    // The object must go while OLE is still initialised. disp_ is null where a test made no object
    // or has released it itself.
    void TearDown() override {
        if (disp_ != nullptr) disp_->Release();
        OleUninitialize();
        PlatformRegistryReset();
        KvImgTest::TearDown();
    }
    // Hands the caller one reference, or null on failure. The checks are EXPECTs because an ASSERT
    // cannot leave a function that returns a value, so callers test the pointer themselves.
    IDispatch* Create(const char* progId) {
        CLSID clsid;
        EXPECT_EQ(CLSIDFromProgID(platform::AnsiToUtf16(progId).c_str(), &clsid), S_OK) << progId;
        IDispatch* disp = nullptr;
        EXPECT_EQ(
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&disp)),
            S_OK);
        return disp;
    }
    // The bytes Compress writes for the picture at quality.
    std::vector<BYTE> Reference(HGLOBAL dib, int quality) {
        // The quality is part of the file name, so references at 10 and at 100 do not overwrite
        // each other.
        const std::string path = Path("reference" + std::to_string(quality) + ".jpg");
        CDibJPegCompressor compressor(dib);
        EXPECT_TRUE(compressor.Compress(path.c_str(), quality));
        return FileBytes(path);
    }
    // The object under test with the one reference that TearDown gives back, or null.
    IDispatch* disp_ = nullptr;
};

TEST_F(ImageCompressorServerTest, CreatedByProgIdAndDrivenByName) {
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(u"KvImg.ImageCompressorInterface", &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_ImageCompressorInterface));
    disp_ = Create(kImageCompressorProgId);
    ASSERT_NE(disp_, nullptr);
    EXPECT_EQ(IdOf(disp_, u"Encode"), kDispidEncode);
    EXPECT_EQ(IdOf(disp_, u"Decode"), kDispidDecode);
    IDispatch* custom = nullptr;
    // The dispatch interface has an ID of its own besides IID_IDispatch, and clients that ask for
    // it must get an object too.
    ASSERT_EQ(disp_->QueryInterface(DIID_IImageCompressorInterface, reinterpret_cast<void**>(&custom)), S_OK);
    custom->Release();

    // A DIB is written at quality 100, whatever the call asks.
    HGLOBAL dib = MakeDib24(Gradient(40, 30));
    const std::string path = Path("picture.jpg");
    EXPECT_EQ(Encode(disp_, reinterpret_cast<INT_PTR>(dib), path, kImgSourceDib, 999, 999, 10), VARIANT_TRUE);
    // Equal bytes show that neither the quality of 10 nor the size of 999 by 999 had an effect:
    // the reference is made from the DIB alone.
    EXPECT_EQ(FileBytes(path), Reference(dib, 100));
    GlobalFree(dib);

    // Decode with the file name's address in the interface argument.
    VARIANT result;
    ASSERT_EQ(CallByName(disp_, u"Decode",
                         {NameAddress(path), I2(kImgDecodeFileName)},
                         result),
              S_OK);
    ASSERT_EQ(result.vt, VT_I8);
    // The handle comes back as a 64-bit integer and the caller owns the block, hence the
    // GlobalFree below.
    HGLOBAL decoded = reinterpret_cast<HGLOBAL>(static_cast<INT_PTR>(result.llVal));
    ASSERT_NE(decoded, nullptr);
    const Picture picture = ReadDib24(decoded);
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.height, 30);
    // JPEG loses detail even at quality 100, so the pixels are compared by their mean difference
    // and not for equality.
    EXPECT_LE(Compare(picture, Gradient(40, 30)).mean, 2.0);
    GlobalFree(decoded);
    EXPECT_TRUE(BoxCaptions().empty());
}

TEST_F(ImageCompressorServerTest, TheModuleStaysWhileAnObjectLives) {
    // May be null or not, depending on whether an earlier test in this process has loaded the
    // module.
    HMODULE module = GetModuleHandleA("KvImg");
    disp_ = Create(kImageCompressorProgId);
    ASSERT_NE(disp_, nullptr);
    // Creating the object loads the module if it was absent, so the second lookup must find it.
    if (module == nullptr) module = GetModuleHandleA("KvImg");
    ASSERT_NE(module, nullptr);
    auto canUnload = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_FALSE);
    disp_->Release();
    // Cleared so that TearDown does not release the object a second time.
    disp_ = nullptr;
    EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(ImageCompressorServerTest, FailuresAreAnsweredAsFailures) {
    disp_ = Create(kImageCompressorProgId);
    ASSERT_NE(disp_, nullptr);
    HGLOBAL dib = MakeDib24(Gradient(8, 8));
    // A file that cannot be written, and a source kind there is none of.
    const std::string missing = Path("no folder/x.jpg");
    // The folder does not exist, so the file cannot be opened: Encode returns false and one
    // message box is recorded.
    EXPECT_EQ(Encode(disp_, reinterpret_cast<INT_PTR>(dib), missing, kImgSourceDib, 8, 8, 80), VARIANT_FALSE);
    EXPECT_EQ(BoxCaptions().size(), 1u);
    // Source kind 2 must be refused before the file is created, which the check for the missing
    // file below confirms.
    EXPECT_EQ(Encode(disp_, reinterpret_cast<INT_PTR>(dib), Path("kind.jpg"), 2, 8, 8, 80), VARIANT_FALSE);
    EXPECT_FALSE(std::filesystem::exists(Path("kind.jpg")));
    GlobalFree(dib);

    // A file name that cannot be opened is an automation exception.
    const std::string absent = Path("absent.jpg");
    VARIANT result;
    EXCEPINFO info{};
    EXPECT_EQ(CallByName(disp_, u"Decode",
                         {NameAddress(absent), I2(kImgDecodeFileName)},
                         result, &info),
              DISP_E_EXCEPTION);
    EXPECT_NE(info.bstrDescription, nullptr);
    // Invoke hands the strings of the EXCEPINFO to its caller. SysFreeString accepts null, so
    // those left unset need no test.
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);
    // A null name address is answered like a file that cannot be opened. No EXCEPINFO is passed,
    // so there are no strings to free.
    EXPECT_EQ(CallByName(disp_, u"Decode", {Unknown(nullptr), I2(kImgDecodeFileName)}, result), DISP_E_EXCEPTION);

    // An object that is no stream, and no object at all.
    ASSERT_EQ(CallByName(disp_, u"Decode", {Unknown(disp_), I2(0)}, result), S_OK);
    // Without the file name flag a bad source is no exception: the call succeeds and returns
    // handle 0, so a client has to test the handle as well as the HRESULT.
    EXPECT_EQ(result.llVal, 0);
    ASSERT_EQ(CallByName(disp_, u"Decode", {Unknown(nullptr), I2(0)}, result), S_OK);
    EXPECT_EQ(result.llVal, 0);
}

TEST_F(ImageCompressorServerTest, DecodeReadsAStreamFromItsStartAndLetsItGo) {
    disp_ = Create(kImageCompressorProgId);
    ASSERT_NE(disp_, nullptr);
    HGLOBAL dib = MakeDib24(Gradient(16, 9));
    const std::vector<BYTE> jpeg = Reference(dib, 90);
    GlobalFree(dib);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        bool decodes;
    } cases[] = {{"a JPEG stream", jpeg, true}, {"a stream of no JPEG", {1, 2, 3, 4, 5, 6, 7, 8}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes are compared per case, so those of the case before must be gone.
        platform::testing::ClearRecordedMessageBoxes();
        IStream* stream = nullptr;
        // With a null handle the stream allocates its own memory, and TRUE makes it free that
        // memory on its last release.
        ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
        ULONG written = 0;
        // Writing leaves the position behind the last byte. A decoder that read on from there
        // would find nothing, so the JPEG case passes only if Decode goes back to the start.
        stream->Write(c.bytes.data(), static_cast<ULONG>(c.bytes.size()), &written);  // left at its end
        // Taken before the call, so that a reference Decode forgot to release would show as a
        // higher count afterwards.
        const ULONG before = RefCount(stream);
        VARIANT result;
        ASSERT_EQ(CallByName(disp_, u"Decode", {Unknown(stream), I2(0)}, result), S_OK);
        EXPECT_EQ(RefCount(stream), before) << "the queried reference is released";
        HGLOBAL decoded = reinterpret_cast<HGLOBAL>(static_cast<INT_PTR>(result.llVal));
        EXPECT_EQ(decoded != nullptr, c.decodes);
        if (decoded != nullptr) {
            EXPECT_EQ(ReadDib24(decoded).width, 16);
            GlobalFree(decoded);
        } else {
            // Bytes that are no JPEG give handle 0 with S_OK; the message box is the sign of what
            // went wrong.
            EXPECT_EQ(BoxCaptions(), std::vector<std::string>{"JPEG Fatal Error"});
        }
        stream->Release();
    }
}

TEST_F(ImageCompressorServerTest, TheControlEncodesADibAtTheQualityAsked) {
    disp_ = Create(kKvImgCtrlProgId);
    ASSERT_NE(disp_, nullptr);
    EXPECT_EQ(IdOf(disp_, u"Encode"), kDispidEncode);
    HGLOBAL dib = MakeDib24(Gradient(40, 30));
    const std::string path = Path("control.jpg");
    // A size of 0 by 0 does no harm, since a DIB brings its own.
    EXPECT_EQ(Encode(disp_, reinterpret_cast<INT_PTR>(dib), path, kImgSourceDib, 0, 0, 10), VARIANT_TRUE);
    EXPECT_EQ(FileBytes(path), Reference(dib, 10));
    // Guards the check above: if both qualities gave the same bytes, matching the reference at 10
    // would prove nothing.
    EXPECT_NE(FileBytes(path), Reference(dib, 100));
    GlobalFree(dib);

    // Shown in a container: a white rectangle with an ellipse in it.
    IViewObject* view = nullptr;
    ASSERT_EQ(disp_->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)), S_OK);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(40, 20, 1, 32, nullptr);
    CBitmap* old = memory.SelectObject(&bitmap);
    // Red is a colour the control does not draw, so a pixel left untouched would show.
    memory.FillSolidRect(0, 0, 40, 20, RGB(255, 0, 0));
    RECTL bounds{0, 0, 40, 20};
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, memory.m_hDC, &bounds, nullptr, nullptr, 0),
              S_OK);
    // (1, 1) lies in the corner outside the ellipse and (20, 10) at its centre; both are white.
    // (20, 0) and (0, 10) are where the outline touches the top and left edges, so they are black.
    EXPECT_EQ(memory.GetPixel(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetPixel(20, 10), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetPixel(20, 0), RGB(0, 0, 0));
    EXPECT_EQ(memory.GetPixel(0, 10), RGB(0, 0, 0));
    // The bitmap is destroyed before the device context, being declared after it, so it must be
    // selected out first.
    memory.SelectObject(old);
    view->Release();

    IPropertyPage* page = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_KvImgPropPage, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                               reinterpret_cast<void**>(&page)),
              S_OK);
    PROPPAGEINFO info{};
    // The caller states the size of the structure before the call.
    info.cb = sizeof info;
    EXPECT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(platform::Utf16ToAnsi(info.pszTitle), "General");
    // The title is allocated with the COM task allocator and belongs to the caller.
    CoTaskMemFree(info.pszTitle);
    page->Release();
}

// Reads what registration left behind, value by value, without creating an object, so a mismatch
// here points at the registration and not at the classes.
TEST_F(ImageCompressorServerTest, TheBuildRegisteredEveryClass) {
    const std::string control = "CLSID\\{18FC77C8-C4A2-11D1-A938-0020AFD0095F}";
    const std::string page = "CLSID\\{18FC77C9-C4A2-11D1-A938-0020AFD0095F}";
    const std::string automation = "CLSID\\{3396E087-C54B-11D1-A938-0020AFD0095F}";
    const std::string library = "TypeLib\\{18FC77C5-C4A2-11D1-A938-0020AFD0095F}\\1.0";
    EXPECT_EQ(ClassesRootValue(control), "KvImg Control");
    EXPECT_EQ(ClassesRootValue(control + "\\MiscStatus\\1"), "132241");
    EXPECT_EQ(ClassesRootValue(control + "\\ProgID"), "KVIMG.KvImgCtrl.1");
    EXPECT_EQ(ClassesRootValue(control + "\\TypeLib"), "{18FC77C5-C4A2-11D1-A938-0020AFD0095F}");
    EXPECT_EQ(ClassesRootValue(control + "\\Version"), "1.0");
    EXPECT_EQ(ClassesRootValue(control + "\\InprocServer32", "ThreadingModel"), "Apartment");
    // The value includes the path of the module, which depends on where it was built, so just the
    // module's name is looked for.
    EXPECT_NE(ClassesRootValue(control + "\\ToolboxBitmap32").find("KvImg"), std::string::npos);
    EXPECT_EQ(ClassesRootValue(page), "KvImg Property Page");
    EXPECT_EQ(ClassesRootValue(automation + "\\ProgID"), "KvImg.ImageCompressorInterface");
    EXPECT_EQ(ClassesRootValue(automation + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(ClassesRootValue("KvImg.ImageCompressorInterface\\CLSID"), "{3396E087-C54B-11D1-A938-0020AFD0095F}");
    // The key alone counts here: one without a default value gives "<no value>" and passes.
    EXPECT_NE(ClassesRootValue(library), "<no key>");
}

TEST_F(ImageCompressorServerTest, RegistersAndUnregistersItself) {
    // Without the build's registry nothing is known of the module.
    SetEnv("CVDESK_MACHINE_REGISTRY_DIR", "");
    PlatformRegistryReset();
    CLSID clsid;
    // Has to fail first; otherwise the lookups that succeed after registerServer would prove
    // nothing.
    EXPECT_NE(CLSIDFromProgID(u"KvImg.ImageCompressorInterface", &clsid), S_OK);
    // COM cannot find the module without a registry entry, so the library is loaded by path and
    // its entry points are called directly.
    void* library = dlopen(platform::testing::BuildPath("KVIMG_LIBRARY"), RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    using Entry = HRESULT (*)();
    auto registerServer = reinterpret_cast<Entry>(dlsym(library, "DllRegisterServer"));
    auto unregisterServer = reinterpret_cast<Entry>(dlsym(library, "DllUnregisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_NE(unregisterServer, nullptr);
    EXPECT_EQ(registerServer(), S_OK);
    for (const char16_t* progId : {u"KvImg.ImageCompressorInterface", u"KVIMG.KvImgCtrl.1"})
        EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    EXPECT_EQ(ClassesRootValue("CLSID\\{18FC77C9-C4A2-11D1-A938-0020AFD0095F}"), "KvImg Property Page");
    // Goes beyond the ProgID lookup: the entries just written must also lead COM to the module's
    // file.
    disp_ = Create(kImageCompressorProgId);
    EXPECT_NE(disp_, nullptr);
    // Unregistering changes the registry and leaves living objects alone; disp_ is still held at
    // this point.
    EXPECT_EQ(unregisterServer(), S_OK);
    for (const char16_t* progId : {u"KvImg.ImageCompressorInterface", u"KVIMG.KvImgCtrl.1"})
        EXPECT_NE(CLSIDFromProgID(progId, &clsid), S_OK);
    // Asks for the library's key above the version, so no branch of it may be left.
    EXPECT_EQ(ClassesRootValue("TypeLib\\{18FC77C5-C4A2-11D1-A938-0020AFD0095F}"), "<no key>");
    // Gives back the one reference dlopen took. The object in disp_ lives on until TearDown.
    dlclose(library);
}
