// GUIDs in text, new GUIDs and the task allocator.
#include <gtest/gtest.h>
#include <objbase.h>

#include <cstring>
#include <string>

namespace {

constexpr GUID kSample = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

TEST(GuidText, BracedFormBothWays) {
    OLECHAR text[CHARS_IN_GUID];
    EXPECT_EQ(StringFromGUID2(kSample, text, CHARS_IN_GUID), CHARS_IN_GUID);
    EXPECT_EQ(std::u16string(text), u"{01234567-89AB-CDEF-0123-456789ABCDEF}");
    EXPECT_EQ(StringFromGUID2(kSample, text, CHARS_IN_GUID - 1), 0);

    LPOLESTR allocated = nullptr;
    ASSERT_EQ(StringFromCLSID(kSample, &allocated), S_OK);
    EXPECT_EQ(std::u16string(allocated), u"{01234567-89AB-CDEF-0123-456789ABCDEF}");
    CoTaskMemFree(allocated);
    ASSERT_EQ(StringFromIID(IID_IUnknown, &allocated), S_OK);
    EXPECT_EQ(std::u16string(allocated), u"{00000000-0000-0000-C000-000000000046}");
    CoTaskMemFree(allocated);
}

TEST(GuidText, ParsingGoodAndMalformedForms) {
    struct Case {
        const char16_t* text;
        HRESULT clsidResult;  // CLSIDFromString
        HRESULT iidResult;    // IIDFromString
    } cases[] = {
        {u"{01234567-89AB-CDEF-0123-456789ABCDEF}", S_OK, S_OK},
        {u"{01234567-89ab-cdef-0123-456789abcdef}", S_OK, S_OK},
        {u"{01234567-89AB-CDEF-0123-456789ABCDE}", CO_E_CLASSSTRING, E_INVALIDARG},     // short
        {u"{01234567-89AB-CDEF-0123-456789ABCDEF0}", CO_E_CLASSSTRING, E_INVALIDARG},   // long
        {u"{01234567-89AB-CDEF-0123-456789ABCDEF", CO_E_CLASSSTRING, E_INVALIDARG},     // no closing brace
        {u"{0123456789AB-CDEF-0123-456789ABCDEF-}", CO_E_CLASSSTRING, E_INVALIDARG},    // dashes moved
        {u"{01234567-89AB-CDEF-0123-456789ABCDEG}", CO_E_CLASSSTRING, E_INVALIDARG},    // not hex
        {u"{01234567-89AB-CDEF-0123-4567 9ABCDEF}", CO_E_CLASSSTRING, E_INVALIDARG},    // a space
        {u"{}", CO_E_CLASSSTRING, E_INVALIDARG},
        {u"01234567-89AB-CDEF-0123-456789ABCDEF", CO_E_CLASSSTRING, E_INVALIDARG},      // no braces: a ProgID
        {u"", CO_E_CLASSSTRING, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        const std::u16string text = c.text;
        CLSID clsid = kSample;
        EXPECT_EQ(CLSIDFromString(c.text, &clsid), c.clsidResult) << std::string(text.begin(), text.end());
        IID iid = GUID_NULL;
        EXPECT_EQ(IIDFromString(c.text, &iid), c.iidResult) << std::string(text.begin(), text.end());
        if (c.clsidResult == S_OK) {
            EXPECT_TRUE(IsEqualGUID(clsid, kSample));
            EXPECT_TRUE(IsEqualGUID(iid, kSample));
        } else {
            EXPECT_TRUE(IsEqualGUID(clsid, CLSID_NULL));
        }
    }
    CLSID clsid = kSample;
    EXPECT_EQ(CLSIDFromString(nullptr, &clsid), S_OK);
    EXPECT_TRUE(IsEqualGUID(clsid, CLSID_NULL));
}

TEST(GuidText, NewGuidsAreRandomVersionFour) {
    GUID a, b;
    ASSERT_EQ(CoCreateGuid(&a), S_OK);
    ASSERT_EQ(CoCreateGuid(&b), S_OK);
    EXPECT_FALSE(IsEqualGUID(a, b));
    EXPECT_EQ(a.Data3 >> 12, 4);
    EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);
    EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

TEST(TaskMemory, AllocatorKnowsItsBlocks) {
    IMalloc* malloc = nullptr;
    EXPECT_EQ(CoGetMalloc(0, &malloc), E_INVALIDARG);
    ASSERT_EQ(CoGetMalloc(MEMCTX_TASK, &malloc), S_OK);
    void* block = CoTaskMemAlloc(10);
    ASSERT_NE(block, nullptr);
    std::memset(block, 'x', 10);
    EXPECT_EQ(malloc->GetSize(block), 10u);
    EXPECT_EQ(malloc->DidAlloc(block), 1);
    block = CoTaskMemRealloc(block, 1000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(static_cast<char*>(block)[9], 'x');
    EXPECT_EQ(malloc->GetSize(block), 1000u);
    int foreign = 0;
    EXPECT_EQ(malloc->DidAlloc(&foreign), 0);
    EXPECT_EQ(malloc->DidAlloc(nullptr), -1);
    CoTaskMemFree(&foreign);  // not ours: ignored
    EXPECT_EQ(CoTaskMemRealloc(block, 0), nullptr);  // frees
    EXPECT_EQ(malloc->DidAlloc(block), 0);
    CoTaskMemFree(nullptr);
    void* fresh = CoTaskMemRealloc(nullptr, 4);
    EXPECT_EQ(malloc->GetSize(fresh), 4u);
    malloc->Free(fresh);

    // One allocator for the process: every query and every CoGetMalloc
    // answers it, and releasing them all leaves it working.
    IUnknown* unknown = nullptr;
    ASSERT_EQ(malloc->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown, malloc);
    IMalloc* again = nullptr;
    ASSERT_EQ(CoGetMalloc(MEMCTX_TASK, &again), S_OK);
    EXPECT_EQ(again, malloc);
    unknown->Release();
    again->Release();
    malloc->Release();
    void* after = CoTaskMemAlloc(8);
    EXPECT_EQ(again->DidAlloc(after), 1);
    CoTaskMemFree(after);
}

}  // namespace
