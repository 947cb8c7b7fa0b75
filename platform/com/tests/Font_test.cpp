// Standard fonts: properties, the GDI font for the size and ratio, locks on
// GDI fonts, clones, comparison and the dispatch properties.
#include <olectl.h>
#include <windows.h>

#include <gtest/gtest.h>

namespace {

IFont* MakeFont(const char16_t* name, LONGLONG points, SHORT weight = FW_NORMAL) {
    FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(name), {}, weight, ANSI_CHARSET, FALSE, FALSE, FALSE};
    desc.cySize.int64 = points * 10000;
    IFont* font = nullptr;
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, reinterpret_cast<void**>(&font)), S_OK);
    return font;
}

TEST(OleFont, RealisesTheSizeForTheRatio) {
    IFont* font = MakeFont(u"Arial", 12);
    ASSERT_NE(font, nullptr);
    HFONT hfont = nullptr;
    ASSERT_EQ(font->get_hFont(&hfont), S_OK);
    LOGFONTA logical{};
    ASSERT_NE(GetObjectA(hfont, sizeof logical, &logical), 0);
    EXPECT_EQ(logical.lfHeight, -16);  // 12 points at 96 pixels per inch
    EXPECT_STREQ(logical.lfFaceName, "Arial");
    EXPECT_EQ(logical.lfCharSet, ANSI_CHARSET);
    HFONT again = nullptr;
    font->get_hFont(&again);
    EXPECT_EQ(again, hfont);

    TEXTMETRICOLE metrics{};
    ASSERT_EQ(font->QueryTextMetrics(&metrics), S_OK);
    EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, 16, 1);  // the em height asked for
    EXPECT_GT(metrics.tmAscent, metrics.tmDescent);

    // 600 logical units per inch of HIMETRIC: a printer's resolution.
    ASSERT_EQ(font->SetRatio(600, 2540), S_OK);
    HFONT printer = nullptr;
    font->get_hFont(&printer);
    GetObjectA(printer, sizeof logical, &logical);
    EXPECT_EQ(logical.lfHeight, -100);
    EXPECT_EQ(GetObjectType(hfont), 0u);  // the old font went with the change
    EXPECT_EQ(font->SetRatio(0, 2540), E_FAIL);
    font->Release();
}

TEST(OleFont, PropertiesStyleTheFontAndLocksKeepOldFonts) {
    IFont* font = MakeFont(u"Times New Roman", 10);
    HFONT first = nullptr;
    font->get_hFont(&first);
    ASSERT_EQ(font->AddRefHfont(first), S_OK);

    font->put_Bold(TRUE);
    font->put_Italic(TRUE);
    font->put_Underline(TRUE);
    font->put_Strikethrough(TRUE);
    font->put_Charset(SYMBOL_CHARSET);
    BOOL bold = FALSE;
    SHORT weight = 0;
    font->get_Bold(&bold);
    font->get_Weight(&weight);
    EXPECT_TRUE(bold);
    EXPECT_EQ(weight, FW_BOLD);
    HFONT styled = nullptr;
    font->get_hFont(&styled);
    EXPECT_NE(styled, first);
    LOGFONTA logical{};
    GetObjectA(styled, sizeof logical, &logical);
    EXPECT_EQ(logical.lfWeight, FW_BOLD);
    EXPECT_TRUE(logical.lfItalic);
    EXPECT_TRUE(logical.lfUnderline);
    EXPECT_TRUE(logical.lfStrikeOut);
    EXPECT_EQ(logical.lfCharSet, SYMBOL_CHARSET);

    EXPECT_EQ(GetObjectType(first), DWORD(OBJ_FONT));  // still locked
    EXPECT_EQ(font->ReleaseHfont(first), S_OK);
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(font->ReleaseHfont(first), E_INVALIDARG);
    EXPECT_EQ(font->AddRefHfont(reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT))), E_INVALIDARG);

    font->put_Weight(FW_MEDIUM);
    font->get_Bold(&bold);
    EXPECT_FALSE(bold);
    EXPECT_EQ(font->put_Weight(-1), CTL_E_INVALIDPROPERTYVALUE);
    CY negative{};
    negative.int64 = -10000;
    EXPECT_EQ(font->put_Size(negative), CTL_E_INVALIDPROPERTYVALUE);
    EXPECT_EQ(font->put_Name(nullptr), CTL_E_INVALIDPROPERTYVALUE);
    font->Release();
}

TEST(OleFont, ClonesCompareEqualUntilOneChanges) {
    IFont* font = MakeFont(u"Arial", 9, FW_BOLD);
    IFont* clone = nullptr;
    ASSERT_EQ(font->Clone(&clone), S_OK);
    EXPECT_EQ(font->IsEqual(clone), S_OK);
    IFont* otherCase = MakeFont(u"ARIAL", 9, FW_BOLD);
    EXPECT_EQ(font->IsEqual(otherCase), S_OK);
    clone->put_Italic(TRUE);
    EXPECT_EQ(font->IsEqual(clone), S_FALSE);
    EXPECT_EQ(font->IsEqual(nullptr), E_POINTER);
    BSTR name = nullptr;
    clone->get_Name(&name);
    EXPECT_EQ(std::u16string(name), u"Arial");
    SysFreeString(name);
    otherCase->Release();
    clone->Release();
    font->Release();
}

TEST(OleFont, DescriptionsAreChecked) {
    FONTDESC desc{20, const_cast<LPOLESTR>(u"Arial"), {}, FW_NORMAL, 0, FALSE, FALSE, FALSE};
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, &object), E_INVALIDARG);
    EXPECT_EQ(object, nullptr);
    desc.cbSizeofstruct = sizeof desc;
    desc.lpstrName = nullptr;
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, &object), E_INVALIDARG);
    IFont* standard = nullptr;
    ASSERT_EQ(OleCreateFontIndirect(nullptr, IID_IFont, reinterpret_cast<void**>(&standard)), S_OK);
    CY size{};
    standard->get_Size(&size);
    EXPECT_EQ(size.int64, 80000);
    standard->Release();
}

TEST(OleFont, DispatchReadsAndWritesEveryProperty) {
    IFont* font = MakeFont(u"Arial", 10);
    IFontDisp* dispatch = nullptr;
    ASSERT_EQ(font->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(&dispatch)), S_OK);

    auto put = [&](DISPID id, VARIANT value) {
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{&value, &named, 1, 1};
        return dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
    };
    auto get = [&](DISPID id, VARIANT& result) {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        VariantInit(&result);
        return dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
    };

    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"Courier New");
    EXPECT_EQ(put(DISPID_FONT_NAME, text), S_OK);
    SysFreeString(text.bstrVal);
    VARIANT number;
    number.vt = VT_I4;
    number.lVal = 14;  // coerced to currency: 14 points
    EXPECT_EQ(put(DISPID_FONT_SIZE, number), S_OK);
    VARIANT yes;
    yes.vt = VT_BOOL;
    yes.boolVal = VARIANT_TRUE;
    for (DISPID id : {DISPID_FONT_BOLD, DISPID_FONT_ITAL, DISPID_FONT_UNDER, DISPID_FONT_STRIKE})
        EXPECT_EQ(put(id, yes), S_OK);
    number.lVal = 161;
    EXPECT_EQ(put(DISPID_FONT_CHARSET, number), S_OK);

    VARIANT result;
    ASSERT_EQ(get(DISPID_FONT_NAME, result), S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(result.bstrVal), u"Courier New");
    VariantClear(&result);
    ASSERT_EQ(get(DISPID_FONT_SIZE, result), S_OK);
    EXPECT_EQ(result.vt, VT_CY);
    EXPECT_EQ(result.cyVal.int64, 140000);
    for (DISPID id : {DISPID_FONT_BOLD, DISPID_FONT_ITAL, DISPID_FONT_UNDER, DISPID_FONT_STRIKE}) {
        ASSERT_EQ(get(id, result), S_OK);
        EXPECT_EQ(result.vt, VT_BOOL);
        EXPECT_EQ(result.boolVal, VARIANT_TRUE);
    }
    ASSERT_EQ(get(DISPID_FONT_WEIGHT, result), S_OK);
    EXPECT_EQ(result.iVal, FW_BOLD);
    ASSERT_EQ(get(DISPID_FONT_CHARSET, result), S_OK);
    EXPECT_EQ(result.iVal, 161);

    // A refused value comes back as an exception carrying the control error.
    number.lVal = 5000;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&number, &named, 1, 1};
    EXCEPINFO exception{};
    EXPECT_EQ(dispatch->Invoke(DISPID_FONT_WEIGHT, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &exception,
                               nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, CTL_E_INVALIDPROPERTYVALUE);
    dispatch->Release();
    font->Release();
}

}  // namespace
