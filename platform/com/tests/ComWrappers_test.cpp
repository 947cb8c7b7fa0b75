// The template library's COM client classes.
#include <atlbase.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class Counted final : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { return *n = 0, S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return DISP_E_UNKNOWNNAME;
    }
    // The default value is 42, so that the object converts to a number.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        if (id != DISPID_VALUE || !result) return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_I4;
        result->lVal = 42;
        return S_OK;
    }
    ULONG references = 0;
};

TEST(CComPtr, CountsReferencesAndQueries) {
    Counted object;
    {
        CComPtr<IDispatch> a(&object);
        EXPECT_EQ(object.references, 1u);
        CComPtr<IDispatch> b = a;
        EXPECT_EQ(object.references, 2u);
        CComPtr<IDispatch> c = std::move(b);
        EXPECT_EQ(object.references, 2u);
        EXPECT_FALSE(b);
        CComQIPtr<IDispatch> viaUnknown(static_cast<IUnknown*>(&object));
        EXPECT_EQ(object.references, 3u);
        CComQIPtr<IStream> none(static_cast<IUnknown*>(&object));
        EXPECT_TRUE(!none);
        EXPECT_TRUE(a.IsEqualObject(viaUnknown));
        CComPtr<IUnknown> unknown;
        EXPECT_EQ(a.QueryInterface(&unknown), S_OK);
        EXPECT_EQ(object.references, 4u);
        IDispatch* raw = c.Detach();
        EXPECT_EQ(object.references, 4u);
        c.Attach(raw);
    }
    EXPECT_EQ(object.references, 0u);
}

TEST(CComBSTR, TextLengthsAndAppending) {
    CComBSTR empty;
    EXPECT_TRUE(!empty);
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_TRUE(empty == u"");

    CComBSTR text("R\xE9sum\xE9");  // 8-bit text in the program's code page
    EXPECT_EQ(text.Length(), 6u);
    EXPECT_EQ(text.m_str[1], u'\u00E9');
    text += u" 2024";
    EXPECT_TRUE(text == u"R\u00E9sum\u00E9 2024");
    EXPECT_EQ(text.Append('!'), S_OK);
    CComBSTR copy = text;
    EXPECT_NE(copy.m_str, text.m_str);
    EXPECT_TRUE(copy == text);

    // Byte content as a resource gives it: an odd length survives.
    CComBSTR bytes;
    EXPECT_EQ(bytes.AppendBytes("abc", 3), S_OK);
    EXPECT_EQ(bytes.ByteLength(), 3u);
    EXPECT_EQ(bytes.Length(), 1u);

    BSTR detached = copy.Detach();
    EXPECT_TRUE(!copy);
    copy.Attach(detached);
    copy.Empty();
    EXPECT_EQ(copy.m_str, nullptr);
    CComBSTR guid(IID_IUnknown);
    EXPECT_TRUE(guid == u"{00000000-0000-0000-C000-000000000046}");
}

TEST(CComVariant, OwnsAndConvertsItsValue) {
    CComVariant number(12);
    EXPECT_EQ(number.vt, VT_I4);
    ASSERT_EQ(number.ChangeType(VT_BSTR), S_OK);
    EXPECT_TRUE(CComBSTR(number.bstrVal) == u"12");
    EXPECT_TRUE(number == CComVariant(u"12"));
    EXPECT_TRUE(number != CComVariant(u"13"));
    EXPECT_EQ(number.ChangeType(VT_DISPATCH), DISP_E_TYPEMISMATCH);

    Counted object;
    {
        CComVariant held(static_cast<IDispatch*>(&object));
        EXPECT_EQ(object.references, 1u);
        CComVariant copy = held;
        EXPECT_EQ(object.references, 2u);
        // An object converts through its default value.
        CComVariant value;
        ASSERT_EQ(value.ChangeType(VT_I2, &copy), S_OK);
        EXPECT_EQ(value.iVal, 42);
        VARIANT out;
        VariantInit(&out);
        EXPECT_EQ(copy.Detach(&out), S_OK);
        EXPECT_EQ(copy.vt, VT_EMPTY);
        EXPECT_EQ(object.references, 2u);
        VariantClear(&out);
    }
    EXPECT_EQ(object.references, 0u);
}

}  // namespace
