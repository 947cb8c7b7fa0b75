// The control framework's property exchange: a set of properties of every
// PX_ kind through the archive form, a property bag and the reset exchange.
#include <afxctl.h>
#include <afxdisp.h>
#include <platform/com/ComObject.h>

#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

using archive_test::Bytes;

// ExchangeVersion takes the major number in the high word, so these are 1.0 and 2.0.
// Settings::Exchange adds the property "Added" only from kVersion2 on, which makes the two forms
// differ by exactly one LONG.
constexpr DWORD kVersion1 = 0x10000;
constexpr DWORD kVersion2 = 0x20000;

// {5d2a7c41-8e3b-4f60-b1d9-2c7e4a9f0b13}
constexpr CLSID kCounterClass = {0x5d2a7c41, 0x8e3b, 0x4f60, {0xb1, 0xd9, 0x2c, 0x7e, 0x4a, 0x9f, 0x0b, 0x13}};

// A persistent object of the test's own class: one number in four bytes.
class Counter final : public platform::com::ComObject<IPersistStream> {
public:
    LONG value = 0;
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override {
        *clsid = kCounterClass;
        return S_OK;
    }
    // Never reports a change, yet the round trips expect the number back, so saving an object must
    // not hang on this answer.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    // A stream may succeed with fewer bytes than asked, so the count is compared as well: three of
    // the four bytes left gives STG_E_READFAULT, not a half-read number taken for a good one.
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override {
        ULONG read = 0;
        const HRESULT hr = stream->Read(&value, sizeof value, &read);
        return FAILED(hr) ? hr : read == sizeof value ? S_OK : STG_E_READFAULT;
    }
    // The flag that clears the dirty state is ignored, as the class keeps no such state.
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL) override {
        return stream->Write(&value, sizeof value, nullptr);
    }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override {
        size->QuadPart = sizeof value;
        return S_OK;
    }
};

// Makes the Counter when an exchange loads an object: the stored data names only the class, and
// the fixture registers this factory under kCounterClass so that COM can find it.
class CounterFactory final : public platform::com::ComObject<IClassFactory> {
public:
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        auto* counter = new Counter;
        const HRESULT hr = counter->QueryInterface(riid, ppv);
        // Drops the reference the object was born with. After a successful QueryInterface the
        // caller holds the only one; after a failed one this frees the object.
        counter->Release();
        return hr;
    }
    // Keeps no lock count; the fixture's own reference holds the factory until TearDown.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// A property bag as a container keeps one: named variants, converted to the
// type a reader asks for; objects are kept as they are.
class TestBag final : public platform::com::ComObject<IPropertyBag> {
public:
    // Open to the tests, which plant values here and look at what was written. Indexing with a
    // missing name adds an empty variant, so use Has to ask whether a name is there.
    std::map<std::u16string, COleVariant> values;

    // The type wanted is the one var carries on entry. VT_EMPTY means the reader takes whatever is
    // stored, and a name that is not in the map fails, which is how a property comes to be
    // missing.
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* var, IErrorLog*) override {
        auto found = values.find(name);
        if (found == values.end()) return E_INVALIDARG;
        const VARTYPE wanted = var->vt;
        const VARIANT& stored = found->second;
        // Objects skip the conversion below, since changing the type of an object would ask it for
        // its default value instead of handing over the object.
        const bool object = stored.vt == VT_UNKNOWN || stored.vt == VT_DISPATCH;
        if (wanted == VT_EMPTY || wanted == stored.vt || object) return VariantCopy(var, &stored);
        // Text "6500" asked for as VT_I4 becomes the number 6500; "not a number" fails here, and
        // the reader falls back to its default.
        return VariantChangeType(var, &stored, 0, wanted);
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* var) override {
        // COleVariant makes its own copy, so the entry outlives the caller's variant. A second
        // write under the same name replaces the first.
        values[name] = COleVariant(*var);
        return S_OK;
    }
    bool Has(const char16_t* name) const { return values.count(name) != 0; }
};

// Builds a block in the form PX_Blob works with: a ULONG byte count, then the bytes with no
// terminating zero. "abc" gives 03 00 00 00 61 62 63. The caller owns the handle.
HGLOBAL Blob(const char* text) {
    const auto length = static_cast<ULONG>(std::strlen(text));
    HGLOBAL blob = GlobalAlloc(GMEM_MOVEABLE, sizeof length + length);
    auto* block = static_cast<BYTE*>(GlobalLock(blob));
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + sizeof length, text, length);
    GlobalUnlock(blob);
    return blob;
}

// Takes the length from the count in the block, because GlobalSize may report a rounded-up size. A
// null handle gives a text of its own, so a comparison fails readably instead of reading through
// null.
std::string BlobText(HGLOBAL blob) {
    if (blob == nullptr) return "<null>";
    const auto* block = static_cast<const BYTE*>(GlobalLock(blob));
    ULONG length = 0;
    std::memcpy(&length, block, sizeof length);
    std::string text(reinterpret_cast<const char*>(block + sizeof length), length);
    GlobalUnlock(blob);
    return text;
}

// The caller owns the bitmap returned; the tests pass it on to a CPictureHolder, which takes it
// over.
HBITMAP BlueBitmap(int width, int height) {
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &all, blue);
    DeleteObject(blue);
    // The bitmap must leave the device context before it is used elsewhere, as a bitmap can be
    // selected into only one at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// The description only points at the name, so the string must live as long as the description is
// used; the callers pass literals.
FONTDESC FontDesc(const OLECHAR* name, LONGLONG points, SHORT weight, BOOL italic) {
    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.lpstrName = const_cast<LPOLESTR>(name);
    // CY counts ten-thousandths: 14 points are stored as 140000, the number ExpectFilled looks
    // for.
    desc.cySize.int64 = points * 10000;
    desc.sWeight = weight;
    desc.sCharset = ANSI_CHARSET;
    desc.fItalic = italic;
    return desc;
}

// Needs a holder that has a font; the callers assert that first. get_Name hands over a string the
// caller must free, so the text is copied out before SysFreeString.
std::u16string FontName(CFontHolder& font) {
    BSTR name = nullptr;
    font.m_pFont->get_Name(&name);
    std::u16string text(name, SysStringLen(name));
    SysFreeString(name);
    return text;
}

// A control's persistent state: one property of every PX_ kind.  Exchange
// runs the exchange with the defaults or with the overloads without them;
// `results` records each PX_ function's answer by property name.
struct Settings {
    // The numbers start at zero, which is neither a default nor a value from Fill, so a property
    // the exchange never set shows up in both Expect functions.
    BOOL enabled = FALSE;
    short style = 0;
    USHORT count = 0;
    LONG width = 0;
    ULONG mask = 0;
    OLE_COLOR color = 0;
    CString caption;
    float ratio = 0;
    double scale = 0;
    // Owned: the destructor frees the handle, so a loaded blob must be a block of its own and not
    // the default's.
    HGLOBAL blob = nullptr;
    CFontHolder font{nullptr};
    CPictureHolder picture;
    // Holds one reference, given back by the destructor.
    LPUNKNOWN object = nullptr;
    LONG addedInVersion2 = 0;
    std::map<std::string, BOOL> results;

    Settings() = default;
    // A copy would free the same blob and release the same object a second time.
    Settings(const Settings&) = delete;
    ~Settings() {
        if (blob != nullptr) GlobalFree(blob);
        if (object != nullptr) object->Release();
    }

    // The defaults every exchange with defaults gives.
    static constexpr OLE_COLOR kColor = 0x80000005;
    HGLOBAL defaultBlob = Blob("default bytes");
    // Left empty, so a missing picture loads as PICTYPE_NONE.
    CPictureHolder defaultPicture;
    FONTDESC defaultFont = FontDesc(u"Courier New", 10, FW_NORMAL, FALSE);

    // Serves loading, saving and resetting alike, since px decides the direction. The order of the
    // calls is part of the archive form, which finds values by position and not by name: both
    // branches must keep the same order, and a new property belongs at the end behind a version
    // check.
    void Exchange(CPropExchange* px, bool defaults, DWORD version = kVersion1) {
        DWORD loaded = version;
        // Must come first, because the version check at the end asks px for what this call
        // settled. When loading, that is the version of the data, not the one passed in.
        results["_Version"] = px->ExchangeVersion(loaded, version, TRUE);
        if (defaults) {
            results["Enabled"] = PX_Bool(px, "Enabled", enabled, TRUE);
            results["Style"] = PX_Short(px, "Style", style, 1);
            results["Count"] = PX_UShort(px, "Count", count, 2);
            results["Width"] = PX_Long(px, "Width", width, 6000);
            results["Mask"] = PX_ULong(px, "Mask", mask, 3);
            results["Color"] = PX_Color(px, "Color", color, kColor);
            results["Caption"] = PX_String(px, "Caption", caption, "Untitled");
            results["Ratio"] = PX_Float(px, "Ratio", ratio, 1.5f);
            results["Scale"] = PX_Double(px, "Scale", scale, 2.25);
            results["Picture"] = PX_Picture(px, "Picture", picture, defaultPicture);
        } else {
            results["Enabled"] = PX_Bool(px, "Enabled", enabled);
            results["Style"] = PX_Short(px, "Style", style);
            results["Count"] = PX_UShort(px, "Count", count);
            results["Width"] = PX_Long(px, "Width", width);
            results["Mask"] = PX_ULong(px, "Mask", mask);
            results["Color"] = PX_Color(px, "Color", color);
            results["Caption"] = PX_String(px, "Caption", caption);
            results["Ratio"] = PX_Float(px, "Ratio", ratio);
            results["Scale"] = PX_Double(px, "Scale", scale);
            results["Picture"] = PX_Picture(px, "Picture", picture);
        }
        // Blob, font and object stand outside the branches: the blob's default becomes null when
        // none are wanted, the font gets its default either way, and the object has none.
        results["Blob"] = PX_Blob(px, "Blob", blob, defaults ? defaultBlob : nullptr);
        results["Font"] = PX_Font(px, "Font", font, &defaultFont);
        results["Object"] = PX_IUnknown(px, "Object", object, IID_IPersistStream);
        // A property of the second version only, read from data that has it.
        if (px->GetVersion() >= kVersion2) results["Added"] = PX_Long(px, "Added", addedInVersion2, 77);
    }

    // Values unlike every default.
    void Fill() {
        enabled = TRUE;
        style = -12;
        // Above 32767 on purpose: passed through a signed short it would come back as -536.
        count = 65000;
        width = -123456;
        // The top bit is set, so a detour through a signed type would show.
        mask = 0xDEADBEEF;
        color = RGB(10, 20, 30);
        caption = "R\xE9sum\xE9 draft";
        // Exact in binary, which lets ExpectFilled compare with EXPECT_EQ.
        ratio = 0.125f;
        // Far outside the range of a float, so narrowing on the way would not go unnoticed.
        scale = -1e300;
        // Stored over the old handle without freeing it, as is the object below, so Fill expects a
        // Settings that holds neither yet.
        blob = Blob("bytes of the blob");
        FONTDESC desc = FontDesc(u"Arial", 14, FW_BOLD, TRUE);
        font.InitializeFont(&desc);
        // TRUE hands the bitmap over to the picture, so nothing here deletes it.
        picture.CreateFromBitmap(BlueBitmap(6, 3), nullptr, TRUE);
        auto* counter = new Counter;
        counter->value = 4242;
        // The reference from new passes to the member. CounterValue undoes this very cast, so the
        // two must change together.
        object = static_cast<IPersistStream*>(counter);
        addedInVersion2 = 9;
    }

    // Leaves out addedInVersion2 and the counter's number, which the tests check themselves. A
    // failed ASSERT leaves only this function; the calling test goes on.
    void ExpectFilled() {
        EXPECT_EQ(enabled, TRUE);
        EXPECT_EQ(style, -12);
        EXPECT_EQ(count, 65000);
        EXPECT_EQ(width, -123456);
        EXPECT_EQ(mask, 0xDEADBEEFu);
        EXPECT_EQ(color, RGB(10, 20, 30));
        EXPECT_STREQ(caption, "R\xE9sum\xE9 draft");
        EXPECT_EQ(ratio, 0.125f);
        EXPECT_EQ(scale, -1e300);
        EXPECT_EQ(BlobText(blob), "bytes of the blob");
        // Fatal, because the lines below call through the pointer.
        ASSERT_NE(font.m_pFont, nullptr);
        EXPECT_EQ(FontName(font), u"Arial");
        CY size{};
        font.m_pFont->get_Size(&size);
        EXPECT_EQ(size.int64, 140000);
        SHORT weight = 0;
        font.m_pFont->get_Weight(&weight);
        EXPECT_EQ(weight, FW_BOLD);
        BOOL italic = FALSE;
        font.m_pFont->get_Italic(&italic);
        EXPECT_TRUE(italic);
        EXPECT_EQ(picture.GetType(), PICTYPE_BITMAP);
        ASSERT_NE(object, nullptr);
    }

    // Also run on a Settings that was filled before, where each default has to replace a real
    // value and the object has to go back to null.
    void ExpectDefaults() {
        EXPECT_EQ(enabled, TRUE);
        EXPECT_EQ(style, 1);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(width, 6000);
        EXPECT_EQ(mask, 3u);
        EXPECT_EQ(color, kColor);
        EXPECT_STREQ(caption, "Untitled");
        EXPECT_EQ(ratio, 1.5f);
        EXPECT_EQ(scale, 2.25);
        EXPECT_EQ(BlobText(blob), "default bytes");
        ASSERT_NE(font.m_pFont, nullptr);
        EXPECT_EQ(FontName(font), u"Courier New");
        EXPECT_EQ(picture.GetType(), PICTYPE_NONE);  // the empty default
        EXPECT_EQ(object, nullptr);
    }
};

class PropExchange : public ::testing::Test {
protected:
    // COM must be running before the class is registered; TearDown undoes the steps in reverse.
    void SetUp() override {
        // SUCCEEDED, not S_OK: CoInitialize answers S_FALSE on a thread already initialised, and
        // that too needs its CoUninitialize.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        factory_ = new CounterFactory;
        // REGCLS_MULTIPLEUSE lets one registration serve object after object, which the test of
        // cut data needs, as it loads many times.
        ASSERT_EQ(CoRegisterClassObject(kCounterClass, factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
                  S_OK);
    }
    void TearDown() override {
        CoRevokeClassObject(cookie_);
        factory_->Release();
        CoUninitialize();
    }

    // Always passes the defaults; the version is the one the control claims to write.
    static Bytes Save(Settings& settings, DWORD version = kVersion1) {
        return archive_test::Store([&](CArchive& ar) {
            CArchivePropExchange px(ar);
            settings.Exchange(&px, true, version);
        });
    }
    // The control is of version 1 here. Tests that load as version 2 call Exchange themselves.
    static void Load(const Bytes& bytes, Settings& settings, bool defaults = true) {
        archive_test::Load(bytes, [&](CArchive& ar) {
            CArchivePropExchange px(ar);
            settings.Exchange(&px, defaults);
        });
    }

    // The casts are unchecked, so the pointer must come from a Counter and be its IPersistStream,
    // as Fill stores it and Exchange asks for it.
    static LONG CounterValue(LPUNKNOWN object) {
        return static_cast<Counter*>(static_cast<IPersistStream*>(object))->value;
    }

    CounterFactory* factory_ = nullptr;
    DWORD cookie_ = 0;
};

TEST_F(PropExchange, ArchiveRoundTripKeepsEveryKind) {
    Settings saved;
    saved.Fill();
    const Bytes bytes = Save(saved);
    for (const auto& [name, ok] : saved.results) EXPECT_TRUE(ok) << name;

    Settings loaded;
    Load(bytes, loaded);
    for (const auto& [name, ok] : loaded.results) EXPECT_TRUE(ok) << name;
    loaded.ExpectFilled();
    EXPECT_EQ(CounterValue(loaded.object), 4242);
    EXPECT_NE(loaded.object, saved.object);  // a new object of the class
    OLE_XSIZE_HIMETRIC savedWidth = 0, loadedWidth = 0;
    saved.picture.m_pPict->get_Width(&savedWidth);
    loaded.picture.m_pPict->get_Width(&loadedWidth);
    // Compared with the saved picture and not with a fixed number, because the width in HIMETRIC
    // depends on the resolution used to convert the 6 pixels.
    EXPECT_EQ(loadedWidth, savedWidth);
}

TEST_F(PropExchange, ArchiveFormStartsWithTheVersionAndHoldsNoNames) {
    Settings saved;
    saved.Fill();
    const Bytes bytes = Save(saved);
    // Four bytes of version, four of BOOL and two of short; the copies below read the first eight.
    ASSERT_GE(bytes.size(), 10u);
    DWORD version = 0;
    std::memcpy(&version, bytes.data(), sizeof version);
    EXPECT_EQ(version, kVersion1);
    BOOL enabled = 0;
    std::memcpy(&enabled, bytes.data() + 4, sizeof enabled);  // a BOOL in 32 bits
    EXPECT_EQ(enabled, TRUE);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("Caption"), std::string::npos);
}

TEST_F(PropExchange, DamagedArchiveDataIsRefusedWithoutHarm) {
    Settings saved;
    saved.Fill();
    const Bytes bytes = Save(saved);
    // Every shorter form of the data: some property fails, none crashes,
    // and what could not be read keeps the value it had.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        // Fresh for each cut, so nothing from a longer or shorter load can hide a failure. The
        // first cut is empty data, the last lacks a single byte.
        Settings loaded;
        Load(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)), loaded);
        bool anyFailed = false;
        for (const auto& [name, ok] : loaded.results) anyFailed = anyFailed || !ok;
        ASSERT_TRUE(anyFailed) << "cut at " << cut;
        if (!loaded.results["Object"]) {
            EXPECT_EQ(loaded.object, nullptr) << "cut at " << cut;
        }
    }
}

TEST_F(PropExchange, DamagedFieldsOfTheArchiveAreRefused) {
    Settings saved;
    saved.Fill();
    const Bytes good = Save(saved);
    // Where the blob begins: after version, BOOL, short, USHORT, LONG, ULONG,
    // colour, the caption (length byte and 11 characters), float, double,
    // and the picture (its class and what it saved).
    Settings probe;
    // Writes just the properties that come before the picture, in the order Exchange uses, so that
    // the length of the result is the picture's offset.
    probe.Fill();
    const Bytes head = archive_test::Store([&](CArchive& ar) {
        CArchivePropExchange px(ar);
        DWORD version = kVersion1;
        px.ExchangeVersion(version, kVersion1, TRUE);
        PX_Bool(&px, "Enabled", probe.enabled);
        PX_Short(&px, "Style", probe.style);
        PX_UShort(&px, "Count", probe.count);
        PX_Long(&px, "Width", probe.width);
        PX_ULong(&px, "Mask", probe.mask);
        PX_Color(&px, "Color", probe.color);
        PX_String(&px, "Caption", probe.caption);
        PX_Float(&px, "Ratio", probe.ratio);
        PX_Double(&px, "Scale", probe.scale);
    });
    const size_t picture = head.size();
    // Proves that the measured part is the true beginning of the full data; if Exchange changes
    // its order, this fails before a wrong byte gets damaged.
    ASSERT_EQ(std::memcmp(good.data(), head.data(), head.size()), 0);

    struct Case {
        const char* what;
        size_t offset;
        BYTE value;
        const char* failing;
    };
    // A class id takes 16 bytes: offset 0 of the picture spoils the class itself, offset 16 the
    // first byte of what that class saved.
    const Case cases[] = {
        {"picture of an unknown class", picture, 0x77, "Picture"},
        {"picture data that is no picture", picture + 16, 'x', "Picture"},
    };
    for (const Case& c : cases) {
        Bytes damaged = good;
        damaged[c.offset] = c.value;
        Settings loaded;
        Load(damaged, loaded);
        EXPECT_FALSE(loaded.results[c.failing]) << c.what;
        EXPECT_EQ(loaded.picture.GetType(), PICTYPE_NONE) << c.what;
    }

    // A blob whose count claims far more bytes than the data has.
    Settings blobOnly;
    blobOnly.blob = Blob("abc");
    Bytes blobBytes = archive_test::Store([&](CArchive& ar) {
        CArchivePropExchange px(ar);
        PX_Blob(&px, "Blob", blobOnly.blob);
    });
    // The count's high byte in little-endian order: 3 becomes 0x7F000003, over two thousand
    // million bytes, while only three follow.
    blobBytes[3] = 0x7F;
    HGLOBAL loadedBlob = nullptr;
    archive_test::Load(blobBytes, [&](CArchive& ar) {
        CArchivePropExchange px(ar);
        EXPECT_FALSE(PX_Blob(&px, "Blob", loadedBlob));
    });
    // The handle stays null: a failed load must not leave a partly filled block behind.
    EXPECT_EQ(loadedBlob, nullptr);

    // A font of another version of the standard font's form.
    CFontHolder font(nullptr);
    FONTDESC desc = FontDesc(u"Arial", 9, FW_NORMAL, FALSE);
    font.InitializeFont(&desc);
    Bytes fontBytes = archive_test::Store([&](CArchive& ar) {
        CArchivePropExchange px(ar);
        PX_Font(&px, "Font", font);
    });
    // Again the first byte after the 16 of the class id.
    fontBytes[16] = 9;
    CFontHolder loadedFont(nullptr);
    archive_test::Load(fontBytes, [&](CArchive& ar) {
        CArchivePropExchange px(ar);
        EXPECT_FALSE(PX_Font(&px, "Font", loadedFont));
    });
    EXPECT_EQ(loadedFont.m_pFont, nullptr);
}

TEST_F(PropExchange, VersionIsKeptOrConvertedAndSteersTheExchange) {
    Settings saved;
    saved.Fill();
    const Bytes version1 = Save(saved, kVersion1);
    const Bytes version2 = Save(saved, kVersion2);
    // The version takes four bytes in both forms, so the whole difference is "Added".
    EXPECT_EQ(version2.size(), version1.size() + sizeof(LONG));

    Settings fromOld;
    archive_test::Load(version1, [&](CArchive& ar) {
        CArchivePropExchange px(ar);
        fromOld.Exchange(&px, true, kVersion2);
        EXPECT_EQ(px.GetVersion(), kVersion1);  // the data's version, not the control's
    });
    EXPECT_EQ(fromOld.results.count("Added"), 0u);
    // A property from the middle still reads correctly, so the older data was not read out of
    // step.
    EXPECT_EQ(fromOld.width, -123456);

    Settings fromNew;
    archive_test::Load(version2, [&](CArchive& ar) {
        CArchivePropExchange px(ar);
        fromNew.Exchange(&px, true, kVersion2);
        EXPECT_EQ(px.GetVersion(), kVersion2);
    });
    EXPECT_EQ(fromNew.addedInVersion2, 9);

    // Saving without conversion keeps the loaded version; with it, the new one.
    for (const BOOL convert : {FALSE, TRUE}) {
        const Bytes bytes = archive_test::Store([&](CArchive& ar) {
            CArchivePropExchange px(ar);
            DWORD loaded = kVersion1;
            // With FALSE the archive gets 0x10000, the version loaded; with TRUE it gets 0x20000,
            // the control's own.
            EXPECT_TRUE(px.ExchangeVersion(loaded, kVersion2, convert));
            EXPECT_EQ(px.GetVersion(), convert ? kVersion2 : kVersion1);
        });
        DWORD written = 0;
        std::memcpy(&written, bytes.data(), sizeof written);
        EXPECT_EQ(written, convert ? kVersion2 : kVersion1);
    }
}

TEST_F(PropExchange, PropertyBagRoundTripKeepsEveryKind) {
    Settings saved;
    saved.Fill();
    auto* bag = new TestBag;
    {
        // FALSE means saving, and TRUE writes values equal to their defaults too. Without that,
        // "Enabled" would be left out, since Fill sets it to its default TRUE, and the checks on
        // the bag below would fail.
        CPropbagPropExchange px(bag, nullptr, FALSE, TRUE);
        saved.Exchange(&px, true);
    }
    for (const auto& [name, ok] : saved.results) EXPECT_TRUE(ok) << name;
    EXPECT_EQ(bag->values[u"_Version"].vt, VT_UI4);
    EXPECT_EQ(bag->values[u"Enabled"].vt, VT_BOOL);
    // A VARIANT holds true as -1, so the exchange has to convert the BOOL value 1.
    EXPECT_EQ(bag->values[u"Enabled"].boolVal, VARIANT_TRUE);
    EXPECT_EQ(bag->values[u"Blob"].vt, VT_ARRAY | VT_UI1);

    Settings loaded;
    {
        CPropbagPropExchange px(bag, nullptr, TRUE);
        loaded.Exchange(&px, true);
    }
    for (const auto& [name, ok] : loaded.results) EXPECT_TRUE(ok) << name;
    loaded.ExpectFilled();
    EXPECT_NE(loaded.font.m_pFont, saved.font.m_pFont);  // a font of the control's own
    EXPECT_EQ(CounterValue(loaded.object), 4242);
    bag->Release();
}

TEST_F(PropExchange, PropertyBagOfTextValuesConverts) {
    // A container that keeps every value as text, as a page's parameters are.
    auto* bag = new TestBag;
    bag->values[u"Width"] = COleVariant("6500");
    bag->values[u"Enabled"] = COleVariant("0");
    bag->values[u"Ratio"] = COleVariant("0.5");
    bag->values[u"Style"] = COleVariant("not a number");
    Settings loaded;
    {
        CPropbagPropExchange px(bag, nullptr, TRUE);
        // Names the bag lacks take their defaults, so only the four planted above matter here.
        loaded.Exchange(&px, true);
    }
    EXPECT_EQ(loaded.width, 6500);
    EXPECT_EQ(loaded.enabled, FALSE);
    EXPECT_EQ(loaded.ratio, 0.5f);
    EXPECT_EQ(loaded.style, 1);  // does not convert: the default
    bag->Release();
}

TEST_F(PropExchange, MissingPropertiesTakeTheirDefaultsOrKeepTheirValues) {
    auto* bag = new TestBag;
    Settings withDefaults;
    // Filled first, so that a default has something to replace.
    withDefaults.Fill();
    {
        CPropbagPropExchange px(bag, nullptr, TRUE);
        withDefaults.Exchange(&px, true);
    }
    // A missing property still counts as a success when a default stands in for it.
    for (const auto& [name, ok] : withDefaults.results) EXPECT_TRUE(ok) << name;
    withDefaults.ExpectDefaults();

    Settings withoutDefaults;
    withoutDefaults.Fill();
    {
        CPropbagPropExchange px(bag, nullptr, TRUE);
        withoutDefaults.Exchange(&px, false);
    }
    // Only the plain values are listed: Exchange gives the font its default even here, and
    // PX_Picture without a default answers TRUE with an empty picture.
    for (const char* name : {"Enabled", "Style", "Count", "Width", "Mask", "Color", "Caption", "Ratio", "Scale"})
        EXPECT_FALSE(withoutDefaults.results[name]) << name;
    // The values of construction stay.
    EXPECT_EQ(withoutDefaults.width, -123456);
    EXPECT_STREQ(withoutDefaults.caption, "R\xE9sum\xE9 draft");
    EXPECT_EQ(withoutDefaults.color, RGB(10, 20, 30));
    bag->Release();
}

TEST_F(PropExchange, SavingLeavesOutDefaultsUnlessAllAreAsked) {
    Settings settings;
    CResetPropExchange reset;
    // Brings each value to its default, so the saves below have nothing that differs: Width is
    // 6000 and its default is 6000.
    settings.Exchange(&reset, true);
    for (const BOOL all : {FALSE, TRUE}) {
        // A new bag for each pass, so that what one pass wrote cannot answer for the other.
        auto* bag = new TestBag;
        {
            CPropbagPropExchange px(bag, nullptr, FALSE, all);
            settings.Exchange(&px, true);
        }
        EXPECT_EQ(bag->Has(u"Width"), all != FALSE);
        EXPECT_EQ(bag->Has(u"Caption"), all != FALSE);
        EXPECT_EQ(bag->Has(u"Blob"), all != FALSE);
        // Written in both passes, as a reader needs the version to know which properties to
        // expect.
        EXPECT_TRUE(bag->Has(u"_Version"));
        bag->Release();
    }
}

TEST_F(PropExchange, ResetGivesEveryDefault) {
    Settings settings;
    settings.Fill();
    CResetPropExchange reset;
    // A reset counts as loading because it writes into the variables; only the source of the
    // values differs.
    EXPECT_TRUE(reset.IsLoading());
    settings.Exchange(&reset, true);
    for (const auto& [name, ok] : settings.results) EXPECT_TRUE(ok) << name;
    settings.ExpectDefaults();
    EXPECT_EQ(reset.GetVersion(), kVersion1);
    // ExpectDefaults has already found the bytes equal. The handles must differ because the
    // destructor frees blob.
    EXPECT_NE(settings.blob, settings.defaultBlob);  // a copy of the default

    // Without defaults the values stay as they are.
    Settings kept;
    kept.Fill();
    CResetPropExchange again;
    kept.Exchange(&again, false);
    EXPECT_EQ(kept.width, -123456);
    EXPECT_STREQ(kept.caption, "R\xE9sum\xE9 draft");
}

TEST_F(PropExchange, PictureDefaultIsHeldWhenNothingIsStored) {
    CPictureHolder fallback;
    ASSERT_TRUE(fallback.CreateFromBitmap(BlueBitmap(2, 2), nullptr, TRUE));
    CPictureHolder picture;
    auto* bag = new TestBag;
    CPropbagPropExchange px(bag, nullptr, TRUE);
    EXPECT_TRUE(PX_Picture(&px, "Picture", picture, fallback));
    // Unlike a blob, the default picture is not copied: both holders refer to the same picture
    // object.
    EXPECT_EQ(picture.m_pPict, fallback.m_pPict);
    // The holder still has the fallback from the call above, so this shows that an old picture is
    // cleared, not kept as a plain value would be.
    EXPECT_TRUE(PX_Picture(&px, "Picture", picture));
    EXPECT_EQ(picture.GetType(), PICTYPE_NONE);  // no default: an empty picture
    bag->Release();
}

}  // namespace
