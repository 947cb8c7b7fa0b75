// Automation data: BSTR lengths, VARIANT copies and conversions, dates,
// SAFEARRAY bounds and locking, and DispGetParam.
#include <gtest/gtest.h>
#include <oleauto.h>

#include <cstring>
#include <string>

namespace {

// Checks the Automation functions for strings, variants, dates, arrays and dispatch arguments
// against fixed expectations, mostly tables of rows walked by a loop. The small builders make the
// VARIANTs for the rows, and Show turns a result into text that one comparison can check. Strings
// made by the builders belong to the test, so the tests clear them, and the sanitizers can report
// one that is lost. Narrow keeps the low byte of each 16-bit unit, which suits only ASCII text,
// and gives an empty string for a null BSTR because its length is 0.
std::string Narrow(BSTR text) {
    std::string out;
    for (UINT i = 0; i < SysStringLen(text); ++i) out += static_cast<char>(text[i]);
    return out;
}

TEST(Bstr, LengthsPrefixAndTerminator) {
    // The length is the byte count halved and rounded down: 3 bytes give 1 character and 5 bytes
    // give 2. The other rows hold whole characters, two bytes each.
    struct Case {
        BSTR text;
        UINT length;
        UINT byteLength;
    } cases[] = {
        {SysAllocString(u"abc"), 3, 6},
        {SysAllocString(u""), 0, 0},
        {SysAllocStringLen(u"abcdef", 3), 3, 6},
        {SysAllocStringLen(u"a\0b", 3), 3, 6},  // embedded NUL kept
        {SysAllocStringLen(nullptr, 4), 4, 8},
        {SysAllocStringByteLen("abc", 3), 1, 3},  // odd byte count
        {SysAllocStringByteLen(nullptr, 5), 2, 5},
    };
    for (const Case& c : cases) {
        // The empty string is a real allocation too, unlike the null source checked after the
        // loop.
        ASSERT_NE(c.text, nullptr);
        EXPECT_EQ(SysStringLen(c.text), c.length);
        EXPECT_EQ(SysStringByteLen(c.text), c.byteLength);
        DWORD prefix;
        // The byte count lies in the four bytes before the first character and leaves out the
        // terminator.
        std::memcpy(&prefix, reinterpret_cast<BYTE*>(c.text) - 4, 4);
        EXPECT_EQ(prefix, c.byteLength);
        // A whole 16-bit NUL follows the bytes.
        const BYTE* end = reinterpret_cast<BYTE*>(c.text) + c.byteLength;
        // Checked byte by byte because an odd byte count puts the terminator at an odd address.
        EXPECT_EQ(end[0], 0);
        EXPECT_EQ(end[1], 0);
        SysFreeString(c.text);
    }
    // A null source gives a null BSTR, and the length and free functions take null as an empty
    // string.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);

    BSTR text = SysAllocString(u"resume");
    // text + 2 points at "sume", of which three characters are kept. The new string must be filled
    // before the old one is freed, or the source would be gone.
    ASSERT_TRUE(SysReAllocStringLen(&text, text + 2, 3));  // from inside itself
    EXPECT_EQ(Narrow(text), "sum");
    ASSERT_TRUE(SysReAllocString(&text, u"letter"));
    EXPECT_EQ(Narrow(text), "letter");
    SysFreeString(text);
}

// Variant builders for the tables.
VARIANT Make(VARTYPE vt) {
    VARIANT v;
    VariantInit(&v);
    // Only the type is set. The caller fills the matching member before the value is read;
    // VT_EMPTY and VT_NULL have none and are used as they are.
    v.vt = vt;
    return v;
}
VARIANT I2(SHORT x) { VARIANT v = Make(VT_I2); v.iVal = x; return v; }
VARIANT I4(LONG x) { VARIANT v = Make(VT_I4); v.lVal = x; return v; }
VARIANT R4(float x) { VARIANT v = Make(VT_R4); v.fltVal = x; return v; }
VARIANT R8(double x) { VARIANT v = Make(VT_R8); v.dblVal = x; return v; }
// VARIANT_TRUE is -1, not 1, which is why the table expects -1 and 255 from a true value.
VARIANT Bool(bool x) { VARIANT v = Make(VT_BOOL); v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE; return v; }
VARIANT Date(DATE x) { VARIANT v = Make(VT_DATE); v.date = x; return v; }
// Currency is an integer count of ten-thousandths, so 15000 stands for 1.5.
VARIANT Cy(LONGLONG scaled) { VARIANT v = Make(VT_CY); v.cyVal.int64 = scaled; return v; }
// The string is allocated here, so the variant has to be cleared by whoever holds it.
VARIANT Str(const char16_t* x) { VARIANT v = Make(VT_BSTR); v.bstrVal = SysAllocString(x); return v; }

// The value as text, for comparing a conversion's result with a row.
std::string Show(const VARIANT& v) {
    VARIANT text;
    VariantInit(&text);
    // Strings are quoted so that the text "12" cannot pass for the number 12. Empty and null are
    // named here because null has no conversion to text and empty would come out as an empty
    // string.
    if (v.vt == VT_BSTR) return "\"" + Narrow(v.bstrVal) + "\"";
    if (v.vt == VT_EMPTY) return "empty";
    if (v.vt == VT_NULL) return "null";
    // This is the function under test, so the number and date rows also lean on its text
    // conversion. The flag makes a Boolean read True or False instead of -1 or 0.
    if (FAILED(VariantChangeType(&text, &v, VARIANT_ALPHABOOL, VT_BSTR))) return "?";
    // The type number leads, so a right value in a wrong type still fails: -5 as VT_I4 reads
    // "3:-5".
    std::string out = std::to_string(v.vt) + ":" + Narrow(text.bstrVal);
    VariantClear(&text);
    return out;
}

// The error tells the two failures apart: "40000" is a number but too big for VT_I2, an overflow,
// while "twelve" is no number, a type mismatch. In the same way a valid array type gives a
// mismatch, but a by-reference target is a bad type. A date turned into an integer is rounded, not
// cut, so 36526.6 gives 36527.
TEST(VariantChangeType, ConversionsAndTheirErrors) {
    struct Case {
        VARIANT source;
        VARTYPE to;
        USHORT flags;
        HRESULT result;
        std::string expected;  // Show() of the result
    } cases[] = {
        // Numbers widen and narrow with range checks and ties to even.
        {I2(-5), VT_I4, 0, S_OK, "3:-5"},
        {I4(70000), VT_I2, 0, DISP_E_OVERFLOW, ""},
        {I4(-1), VT_UI1, 0, DISP_E_OVERFLOW, ""},
        {I4(255), VT_UI1, 0, S_OK, "17:255"},
        {R8(2.5), VT_I4, 0, S_OK, "3:2"},
        {R8(3.5), VT_I4, 0, S_OK, "3:4"},
        {R8(-2.5), VT_I2, 0, S_OK, "2:-2"},
        {R8(2.6), VT_UI1, 0, S_OK, "17:3"},
        {R8(1e10), VT_I4, 0, DISP_E_OVERFLOW, ""},
        {R8(1e300), VT_R4, 0, DISP_E_OVERFLOW, ""},
        {R4(0.5f), VT_R8, 0, S_OK, "5:0.5"},
        {Cy(15000), VT_I4, 0, S_OK, "3:2"},    // 1.5 rounds to 2
        {Cy(25000), VT_I4, 0, S_OK, "3:2"},    // 2.5 rounds to 2
        {R8(1.23456), VT_CY, 0, S_OK, "6:1.2346"},
        // Booleans: true is -1, all bits in unsigned types.
        {Bool(true), VT_I4, 0, S_OK, "3:-1"},
        {Bool(true), VT_UI1, 0, S_OK, "17:255"},
        {I4(7), VT_BOOL, 0, S_OK, "11:True"},
        {R8(0), VT_BOOL, 0, S_OK, "11:False"},
        {Bool(true), VT_BSTR, 0, S_OK, "\"-1\""},
        {Bool(false), VT_BSTR, VARIANT_ALPHABOOL, S_OK, "\"False\""},
        // Numbers to text and back, in the C locale.
        {I4(-42), VT_BSTR, 0, S_OK, "\"-42\""},
        {R8(3.25), VT_BSTR, 0, S_OK, "\"3.25\""},
        {R8(0.1), VT_BSTR, 0, S_OK, "\"0.1\""},
        {R8(1e20), VT_BSTR, 0, S_OK, "\"1E+20\""},
        {R4(0.1f), VT_BSTR, 0, S_OK, "\"0.1\""},
        {Cy(12500), VT_BSTR, 0, S_OK, "\"1.25\""},
        {Str(u" 12 "), VT_I4, 0, S_OK, "3:12"},
        {Str(u"-3.5"), VT_I2, 0, S_OK, "2:-4"},
        {Str(u"1.5e3"), VT_R8, 0, S_OK, "5:1500"},
        {Str(u"&HFF"), VT_I4, 0, S_OK, "3:255"},
        {Str(u"2,5"), VT_R8, 0, DISP_E_TYPEMISMATCH, ""},
        {Str(u"twelve"), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
        {Str(u""), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
        {Str(u"40000"), VT_I2, 0, DISP_E_OVERFLOW, ""},
        {Str(u"99999999999999999999999"), VT_I4, 0, DISP_E_OVERFLOW, ""},
        {Str(u"true"), VT_BOOL, 0, S_OK, "11:True"},
        {Str(u"0"), VT_BOOL, 0, S_OK, "11:False"},
        {Str(u"maybe"), VT_BOOL, 0, DISP_E_TYPEMISMATCH, ""},
        // Dates.
        {Date(36526.5), VT_BSTR, 0, S_OK, "\"1/1/2000 12:00:00 PM\""},
        {Date(36526), VT_BSTR, 0, S_OK, "\"1/1/2000\""},
        {Date(0.25), VT_BSTR, 0, S_OK, "\"6:00:00 AM\""},
        {Str(u"2/29/2004"), VT_DATE, 0, S_OK, "7:2/29/2004"},
        {Str(u"2004-02-29 13:05:09"), VT_DATE, 0, S_OK, "7:2/29/2004 1:05:09 PM"},
        {Str(u"2/30/2004"), VT_DATE, 0, DISP_E_TYPEMISMATCH, ""},
        {R8(36526.75), VT_DATE, 0, S_OK, "7:1/1/2000 6:00:00 PM"},
        {R8(1e9), VT_DATE, 0, DISP_E_OVERFLOW, ""},
        {Date(36526.6), VT_I4, 0, S_OK, "3:36527"},
        // Empty and null.
        {Make(VT_EMPTY), VT_I4, 0, S_OK, "3:0"},
        {Make(VT_EMPTY), VT_BSTR, 0, S_OK, "\"\""},
        {Make(VT_NULL), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
        {Make(VT_NULL), VT_BSTR, 0, DISP_E_TYPEMISMATCH, ""},
        {Make(VT_NULL), VT_EMPTY, 0, S_OK, "empty"},
        {I4(1), VT_NULL, 0, DISP_E_TYPEMISMATCH, ""},
        // Objects and bad types.
        {I4(1), VT_DISPATCH, 0, DISP_E_TYPEMISMATCH, ""},
        {Str(u"x"), VT_UNKNOWN, 0, DISP_E_TYPEMISMATCH, ""},
        {I4(1), VT_I4 | VT_BYREF, 0, DISP_E_BADVARTYPE, ""},
        {I4(1), 0x7F, 0, DISP_E_BADVARTYPE, ""},
        {I4(1), VT_ARRAY | VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
    };
    // Not const, because each row's source is cleared at the end of its turn.
    for (Case& c : cases) {
        // Taken before the conversion, for the failure messages.
        const std::string source = Show(c.source);
        VARIANT out = I4(12345);  // left as it was on failure
        const HRESULT hr = VariantChangeType(&out, &c.source, c.flags, c.to);
        EXPECT_EQ(hr, c.result) << source << " -> " << c.to;
        if (SUCCEEDED(hr)) {
            EXPECT_EQ(out.vt, c.to) << source;
            EXPECT_EQ(Show(out), c.expected) << source << " -> " << c.to;
        } else {
            // A failed conversion must leave both the type and the value of the destination alone,
            // so a caller still owns what was there.
            EXPECT_EQ(out.vt, VT_I4);
            EXPECT_EQ(out.lVal, 12345);
        }
        // After a failure this is still the plain integer, so clearing it is harmless in both
        // cases.
        VariantClear(&out);
        VariantClear(&c.source);
    }
}

TEST(VariantChangeType, InPlaceReferencesArraysAndDecimals) {
    VARIANT v = Str(u"123");
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);  // the source's string is freed
    EXPECT_EQ(v.lVal, 123);

    LONG target = 9;
    VARIANT ref = Make(VT_BYREF | VT_I4);
    // The variant only borrows target, so it needs no clearing, and the conversion reads the 9
    // through the pointer.
    ref.plVal = &target;
    VARIANT text;
    VariantInit(&text);
    ASSERT_EQ(VariantChangeType(&text, &ref, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Narrow(text.bstrVal), "9");

    // Strings and byte arrays turn into each other byte for byte.
    VARIANT bytes;
    VariantInit(&bytes);
    ASSERT_EQ(VariantChangeType(&bytes, &text, 0, VT_ARRAY | VT_UI1), S_OK);
    // "9" is one 16-bit character, so its bytes are '9' and 0: two elements, and two bytes again
    // on the way back.
    EXPECT_EQ(bytes.parray->rgsabound[0].cElements, 2u);
    EXPECT_EQ(static_cast<BYTE*>(bytes.parray->pvData)[0], '9');
    VARIANT back;
    VariantInit(&back);
    ASSERT_EQ(VariantChangeType(&back, &bytes, 0, VT_BSTR), S_OK);
    EXPECT_EQ(SysStringByteLen(back.bstrVal), 2u);
    EXPECT_EQ(Narrow(back.bstrVal), "9");
    VariantClear(&back);
    VariantClear(&bytes);
    VariantClear(&text);

    // DECIMAL keeps every digit.
    VARIANT exact = Str(u"-12345678901234567890.125");
    VARIANT dec;
    VariantInit(&dec);
    ASSERT_EQ(VariantChangeType(&dec, &exact, 0, VT_DECIMAL), S_OK);
    // The three digits after the point become the scale, and the sign is kept apart from the
    // digits.
    EXPECT_EQ(dec.decVal.scale, 3);
    EXPECT_EQ(dec.decVal.sign, DECIMAL_NEG);
    ASSERT_EQ(VariantChangeType(&text, &dec, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Narrow(text.bstrVal), "-12345678901234567890.125");
    VariantClear(&text);
    VARIANT tooBig = Str(u"79228162514264337593543950336");  // 2^96
    // The digits of a DECIMAL fill 96 bits, so 2^96 is one more than the largest value.
    EXPECT_EQ(VariantChangeType(&dec, &tooBig, 0, VT_DECIMAL), DISP_E_OVERFLOW);
    VariantClear(&tooBig);
    VariantClear(&exact);
}

TEST(Variant, CopiesOwnTheirValuesAndReferencesAreFollowed) {
    VARIANT source = Str(u"cover letter");
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    // Different pointers, and the copy still reads after the source is cleared: the string was
    // duplicated, not shared.
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_EQ(Narrow(copy.bstrVal), "cover letter");
    VariantClear(&source);
    EXPECT_EQ(Narrow(copy.bstrVal), "cover letter");

    VARIANT ref = Make(VT_BYREF | VT_BSTR);
    // The reference points into copy, so copy must stay uncleared while ref and shallow are in
    // use.
    ref.pbstrVal = &copy.bstrVal;
    VARIANT shallow;
    VariantInit(&shallow);
    ASSERT_EQ(VariantCopy(&shallow, &ref), S_OK);
    EXPECT_EQ(shallow.pbstrVal, &copy.bstrVal);  // the pointer, not the string
    VARIANT deep;
    VariantInit(&deep);
    // Unlike VariantCopy, this one follows the reference and gives deep a string of its own.
    ASSERT_EQ(VariantCopyInd(&deep, &ref), S_OK);
    EXPECT_EQ(deep.vt, VT_BSTR);
    EXPECT_NE(deep.bstrVal, copy.bstrVal);
    EXPECT_EQ(VariantClear(&shallow), S_OK);  // a reference frees nothing
    EXPECT_EQ(Narrow(copy.bstrVal), "cover letter");

    // One level only: a reference to a variant that is a reference.
    VARIANT inner = Make(VT_BYREF | VT_VARIANT);
    inner.pvarVal = &ref;
    VARIANT outer = Make(VT_BYREF | VT_VARIANT);
    outer.pvarVal = &inner;
    // Following outer leads to inner, which is again a reference to a variant, so the call is
    // refused instead of going on to ref.
    EXPECT_EQ(VariantCopyInd(&deep, &outer), E_INVALIDARG);

    // The type is checked before anything is freed or copied, so an unknown one gives an error
    // from both calls.
    VARIANT bad = Make(0x7F);
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantCopy(&deep, &bad), DISP_E_BADVARTYPE);
    VariantClear(&deep);
    VariantClear(&copy);
}

TEST(VariantTime, DatesAndTheirLimits) {
    // A date counts days from 30 December 1899, with the time as the fraction: 2.5 is noon on 1
    // January 1900. Below zero the fraction still runs forward in the day, so -1.25 is 6:00 on 29
    // December, not 18:00 on the 28th. Day of week 0 is Sunday.
    struct Case {
        DATE date;
        WORD year, month, day, hour, minute, second, dayOfWeek;
    } cases[] = {
        {0.0, 1899, 12, 30, 0, 0, 0, 6},
        {2.5, 1900, 1, 1, 12, 0, 0, 1},
        {-1.25, 1899, 12, 29, 6, 0, 0, 5},
        {36526.0, 2000, 1, 1, 0, 0, 0, 6},
        {38046.99998, 2004, 2, 29, 23, 59, 58, 0},
        {0.99999999, 1899, 12, 31, 0, 0, 0, 0},  // rounds up to the next midnight
        {VTDATEGRE_MIN, 100, 1, 1, 0, 0, 0, 5},
        {VTDATEGRE_MAX, 9999, 12, 31, 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SYSTEMTIME st{};
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &st)) << c.date;
        EXPECT_EQ(st.wYear, c.year) << c.date;
        EXPECT_EQ(st.wMonth, c.month) << c.date;
        EXPECT_EQ(st.wDay, c.day) << c.date;
        EXPECT_EQ(st.wHour, c.hour) << c.date;
        EXPECT_EQ(st.wMinute, c.minute) << c.date;
        EXPECT_EQ(st.wSecond, c.second) << c.date;
        EXPECT_EQ(st.wDayOfWeek, c.dayOfWeek) << c.date;
        DATE back = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&st, &back));
        // Fractions of a second are lost on the way, so the value need only return to within one
        // second. 38046.99998 lies 86398.27 seconds into its day and comes back as 23:59:58.
        EXPECT_NEAR(back, c.date, 1.0 / 86400);
    }
    SYSTEMTIME st{};
    // One day past either end falls in year 10000 or year 99, outside what a DATE covers.
    EXPECT_FALSE(VariantTimeToSystemTime(VTDATEGRE_MAX + 1.0, &st));
    EXPECT_FALSE(VariantTimeToSystemTime(VTDATEGRE_MIN - 1.0, &st));
    // In SYSTEMTIME the day of the week comes before the day, so the 0 is the weekday and 29 the
    // day.
    SYSTEMTIME bad{2003, 2, 0, 29, 0, 0, 0, 0};  // no 29 February in 2003
    DATE date;
    EXPECT_FALSE(SystemTimeToVariantTime(&bad, &date));
    // Hours end at 23; 24 is refused, not carried into the next day.
    SYSTEMTIME badHour{2003, 2, 0, 28, 24, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToVariantTime(&badHour, &date));
}

TEST(SafeArray, TwoDimensionalBoundsAndLayout) {
    // Each bound gives the element count first and the lower index second.
    SAFEARRAYBOUND bounds[2] = {{3, 1}, {2, -1}};  // dimension 1: 1..3, dimension 2: -1..0
    SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(SafeArrayGetDim(array), 2u);
    EXPECT_EQ(SafeArrayGetElemsize(array), 4u);
    // Dimensions are numbered from 1, so 0 is refused as well as 3.
    struct Bound {
        UINT dim;
        HRESULT result;
        LONG lower, upper;
    } rows[] = {{1, S_OK, 1, 3}, {2, S_OK, -1, 0}, {0, DISP_E_BADINDEX, 0, 0}, {3, DISP_E_BADINDEX, 0, 0}};
    for (const Bound& b : rows) {
        LONG lower = 0, upper = 0;
        EXPECT_EQ(SafeArrayGetLBound(array, b.dim, &lower), b.result);
        EXPECT_EQ(SafeArrayGetUBound(array, b.dim, &upper), b.result);
        if (b.result == S_OK) {
            EXPECT_EQ(lower, b.lower);
            EXPECT_EQ(upper, b.upper);
        }
    }
    VARTYPE vt = 0;
    EXPECT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
    EXPECT_EQ(vt, VT_I4);

    for (LONG j = -1; j <= 0; ++j)
        for (LONG i = 1; i <= 3; ++i) {
            LONG index[2] = {i, j};
            // The value shows its own index: the tens are i and the units j + 1, so (3, 0) holds
            // 31.
            LONG value = i * 10 + (j + 1);
            ASSERT_EQ(SafeArrayPutElement(array, index, &value), S_OK);
        }
    // Dimension 1 varies fastest.
    LONG* data = nullptr;
    // Access locks the array. The matching unaccess below must come before the redimension, which
    // refuses a locked array.
    ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
    // The offset is (i - 1) + 3 * (j + 1): (1, 0) is at 3 and holds 11, and (3, 0) is at 5 and
    // holds 31.
    EXPECT_EQ(data[0], 10);
    EXPECT_EQ(data[1], 20);
    EXPECT_EQ(data[3], 11);
    EXPECT_EQ(data[5], 31);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);

    // One past the top of dimension 1; the next index is one below the bottom of dimension 2.
    LONG outside[2] = {4, 0};
    LONG value = 0;
    EXPECT_EQ(SafeArrayGetElement(array, outside, &value), DISP_E_BADINDEX);
    LONG below[2] = {1, -2};
    EXPECT_EQ(SafeArrayPutElement(array, below, &value), DISP_E_BADINDEX);

    // The last dimension grows and shrinks, keeping what stays.
    SAFEARRAYBOUND wider{3, -1};
    ASSERT_EQ(SafeArrayRedim(array, &wider), S_OK);
    LONG kept[2] = {3, 0};
    ASSERT_EQ(SafeArrayGetElement(array, kept, &value), S_OK);
    EXPECT_EQ(value, 31);
    LONG added[2] = {3, 1};
    ASSERT_EQ(SafeArrayGetElement(array, added, &value), S_OK);
    // Elements added by growing start as zero.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, LockingAndOwnedElements) {
    SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 0, 3);
    ASSERT_NE(strings, nullptr);
    EXPECT_TRUE(strings->fFeatures & FADF_BSTR);
    LONG index = 1;
    BSTR text = SysAllocString(u"skills");
    // For strings the BSTR itself is passed, not its address; SafeArrayGetElement below takes the
    // address.
    ASSERT_EQ(SafeArrayPutElement(strings, &index, text), S_OK);  // copied
    SysFreeString(text);
    // Overwriting must free the string held before, here with null and below with a new string
    // over the null.
    ASSERT_EQ(SafeArrayPutElement(strings, &index, static_cast<BSTR>(nullptr)), S_OK);
    text = SysAllocString(u"experience");
    ASSERT_EQ(SafeArrayPutElement(strings, &index, text), S_OK);
    SysFreeString(text);

    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(strings, &copy), S_OK);
    BSTR got = nullptr;
    ASSERT_EQ(SafeArrayGetElement(copy, &index, &got), S_OK);
    EXPECT_EQ(Narrow(got), "experience");
    // The element comes out as a new copy, which the caller frees.
    SysFreeString(got);

    // Locked arrays refuse to go or to change shape.
    ASSERT_EQ(SafeArrayLock(strings), S_OK);
    EXPECT_EQ(SafeArrayDestroy(strings), DISP_E_ARRAYISLOCKED);
    // Keeps index 0 only, so the string at index 1 is cut off once the shrink is allowed.
    SAFEARRAYBOUND shorter{1, 0};
    EXPECT_EQ(SafeArrayRedim(strings, &shorter), DISP_E_ARRAYISLOCKED);
    VARIANT holder;
    VariantInit(&holder);
    holder.vt = VT_ARRAY | VT_BSTR;
    // The variant now owns the array. The refused clear leaves it there, and the later clear
    // destroys it, so strings is not destroyed separately.
    holder.parray = strings;
    EXPECT_EQ(VariantClear(&holder), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnlock(strings), S_OK);
    // The lock is a count, and it is already back to zero.
    EXPECT_EQ(SafeArrayUnlock(strings), E_UNEXPECTED);
    // Shrinking frees the strings cut off (the sanitizers see a leak if not).
    EXPECT_EQ(SafeArrayRedim(strings, &shorter), S_OK);
    EXPECT_EQ(VariantClear(&holder), S_OK);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);

    // VT_EMPTY cannot be an element type, and creation reports that with null.
    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    ASSERT_NE(variants, nullptr);
    VARIANT item = Str(u"phone");
    index = 0;
    ASSERT_EQ(SafeArrayPutElement(variants, &index, &item), S_OK);
    // Clearing the original before reading back shows that the array made its own copy of the
    // variant and its string.
    VariantClear(&item);
    ASSERT_EQ(SafeArrayGetElement(variants, &index, &item), S_OK);
    EXPECT_EQ(Narrow(item.bstrVal), "phone");
    VariantClear(&item);
    EXPECT_EQ(SafeArrayDestroy(variants), S_OK);
}

TEST(DispGetParam, PositionalAndNamedArguments) {
    // Invoke's order: named first, then positional last first.
    VARIANT args[3] = {Str(u"named"), I4(2), Str(u"7")};
    DISPID names[1] = {5};
    // Three arguments in all, the first of them named, which leaves two positional ones.
    DISPPARAMS params{args, names, 3, 1};
    VARIANT out;
    UINT argErr = 99;
    // Position p is found at rgvarg[3 - 1 - p], so 0 is "7" and 1 is the integer 2. Each is
    // converted to the type asked for.
    ASSERT_EQ(DispGetParam(&params, 0, VT_I4, &out, &argErr), S_OK);  // first positional: rgvarg[2]
    EXPECT_EQ(out.lVal, 7);
    ASSERT_EQ(DispGetParam(&params, 1, VT_BSTR, &out, &argErr), S_OK);
    EXPECT_EQ(Narrow(out.bstrVal), "2");
    VariantClear(&out);
    // No position 5 exists, but 5 is the named argument's DISPID, so args[0] is returned.
    ASSERT_EQ(DispGetParam(&params, 5, VT_BSTR, &out, &argErr), S_OK);
    EXPECT_EQ(Narrow(out.bstrVal), "named");
    VariantClear(&out);
    EXPECT_EQ(DispGetParam(&params, 2, VT_I4, &out, &argErr), DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(DispGetParam(&params, 5, VT_I4, &out, &argErr), DISP_E_TYPEMISMATCH);
    // The index counts in rgvarg, not in positions: the argument asked for as 5 is element 0.
    EXPECT_EQ(argErr, 0u);
    // The results were copies, so the arguments are still the test's to free.
    for (VARIANT& a : args) VariantClear(&a);
}

}  // namespace
