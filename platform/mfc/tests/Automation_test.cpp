// Automation in the class library: dispatch maps driven through a command
// target's IDispatch and through COleDispatchDriver, the numbering of
// dispatch identifiers along the class chain, Invoke's errors and
// exceptions, the object's lifetime, class factories found by ProgID, and
// COleVariant.
#include <gtest/gtest.h>

#include <afxdisp.h>
#include <afxwin.h>
#include <platform/registry_testing.h>

#include "AfxThrow.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// {6C1D2E30-4B5A-4C7D-8E9F-0A1B2C3D4E51}
constexpr IID IID_IResumeObject = {0x6C1D2E30, 0x4B5A, 0x4C7D, {0x8E, 0x9F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x51}};

}  // namespace

// A command target with a dispatch map of every entry kind.
class CResumeObject : public CCmdTarget {
    DECLARE_DYNCREATE(CResumeObject)
    DECLARE_OLECREATE(CResumeObject)
public:
    // EnableAutomation must run before GetIDispatch can return a pointer; a target without it
    // yields nullptr. Each object also holds one application lock, given back in the destructor,
    // so AfxOleCanExitApp answers FALSE while an instance exists.
    CResumeObject() {
        EnableAutomation();
        AfxOleLockApp();
        ++live;
    }
    ~CResumeObject() override {
        --live;
        AfxOleUnlockApp();
    }
    // Counts the instances across all tests. Tests compare it with a value taken beforehand to
    // prove that a release really destroyed an object.
    static inline int live = 0;

    short m_pages = 1;
    CString m_title = "Resume";
    int m_titleChanges = 0;
    double m_version = 1.5;
    // A raw pointer whose reference is managed by the map's property put: storing an object adds a
    // reference and storing nullptr gives it back.
    LPDISPATCH m_photo = nullptr;
    LONG m_score = 7;
    CString m_lines[3];
    // Records what IsResultExpected said during the last Add, so a test can tell a call that
    // wanted the sum from one that dropped it.
    bool m_resultExpected = false;

protected:
    void OnTitleChanged() { ++m_titleChanges; }
    LONG GetScore() { return m_score; }
    void SetScore(LONG score) { m_score = score; }
    // Valid indexes are 0 to 2. Anything else throws DISP_E_BADINDEX, which reaches a driver as a
    // COleDispatchException carrying that code. The returned BSTR is a fresh allocation that
    // passes to the caller.
    BSTR GetLine(short index) {
        if (index < 0 || index > 2) AfxThrowOleException(DISP_E_BADINDEX);
        return m_lines[index].AllocSysString();
    }
    void SetLine(short index, LPCSTR text) {
        if (index < 0 || index > 2) AfxThrowOleException(DISP_E_BADINDEX);
        m_lines[index] = text;
    }
    // IsResultExpected describes the call in progress, so it has to be asked inside the handler
    // and its answer stored.
    LONG Add(LONG a, short b) {
        m_resultExpected = IsResultExpected() != FALSE;
        return a + b;
    }
    // Both parameters are in and out. The string behind text is owned by the caller, so the old
    // one is freed here and the caller later frees the replacement.
    void Bump(LONG* value, BSTR* text) {
        *value += 1;
        // The copy is taken before SysFreeString because the old text is still needed to build the
        // new one: "Hi" becomes "Hi!".
        CString grown = CString(*text) + "!";
        SysFreeString(*text);
        *text = grown.AllocSysString();
    }
    BOOL IsLong(double words, BOOL strict) { return strict ? words > 500 : words > 300; }
    // Detach hands the copy's contents to the caller. Returning the variant without it would let
    // the destructor of copy free a string or release an interface that the result still refers
    // to.
    VARIANT Echo(const VARIANT& value) {
        COleVariant copy(value);
        return copy.Detach();
    }
    // Both paths throw. Kind 1 gives a dispatch exception with its own code, text and help
    // context; other values give a plain OLE exception that holds just an SCODE.
    void Fail(short kind) {
        if (kind == 1) AfxThrowOleDispatchException(1001, "The letter is empty.", 7);
        AfxThrowOleException(E_ACCESSDENIED);
    }
    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

// In the dispatch map below, an entry with an explicit identifier still uses up a position: IsLong
// is the seventh entry, so Echo is 8. Inserting or moving an entry renumbers those after it and
// breaks the literal identifiers in the tests. Title and Heading share one variable and one
// notification, and Score and Rating share one getter and setter.
IMPLEMENT_DYNCREATE(CResumeObject, CCmdTarget)
// {6C1D2E31-4B5A-4C7D-8E9F-0A1B2C3D4E51}
IMPLEMENT_OLECREATE(CResumeObject, "CvDeskTest.Resume", 0x6C1D2E31, 0x4B5A, 0x4C7D, 0x8E, 0x9F, 0x0A, 0x1B, 0x2C, 0x3D,
                    0x4E, 0x51)

BEGIN_DISPATCH_MAP(CResumeObject, CCmdTarget)
DISP_PROPERTY(CResumeObject, "Pages", m_pages, VT_I2)                                   // 1
DISP_PROPERTY_NOTIFY(CResumeObject, "Title", m_title, OnTitleChanged, VT_BSTR)          // 2
DISP_PROPERTY_EX(CResumeObject, "Score", GetScore, SetScore, VT_I4)                     // 3
DISP_PROPERTY_PARAM(CResumeObject, "Line", GetLine, SetLine, VT_BSTR, VTS_I2)           // 4
DISP_FUNCTION(CResumeObject, "Add", Add, VT_I4, VTS_I4 VTS_I2)                          // 5
DISP_FUNCTION(CResumeObject, "Bump", Bump, VT_EMPTY, VTS_PI4 VTS_PBSTR)                 // 6
DISP_FUNCTION_ID(CResumeObject, "IsLong", 100, IsLong, VT_BOOL, VTS_R8 VTS_BOOL)
DISP_FUNCTION(CResumeObject, "Echo", Echo, VT_VARIANT, VTS_VARIANT)                     // 8
DISP_FUNCTION(CResumeObject, "Fail", Fail, VT_EMPTY, VTS_I2)                            // 9
DISP_PROPERTY_ID(CResumeObject, "Version", 200, m_version, VT_R8)
DISP_PROPERTY_EX_ID(CResumeObject, "Rating", 201, GetScore, SetScore, VT_R8)
DISP_PROPERTY_NOTIFY_ID(CResumeObject, "Heading", 202, m_title, OnTitleChanged, VT_BSTR)
DISP_PROPERTY(CResumeObject, "Photo", m_photo, VT_DISPATCH)                             // 13
DISP_DEFVALUE(CResumeObject, "Title")
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(CResumeObject, CCmdTarget)
INTERFACE_PART(CResumeObject, IID_IResumeObject, Dispatch)
END_INTERFACE_MAP()

// A derived class: its own entries come first, its base's in the high word.
class CLetterObject : public CResumeObject {
public:
    CString m_greeting = "Dear Sir";
    DECLARE_DISPATCH_MAP()
};

// Positions restart at 1 in this map, so Greeting takes the number that Pages has in the base
// class. The default value is identifier 100, which is found in the base's map as IsLong.
BEGIN_DISPATCH_MAP(CLetterObject, CResumeObject)
DISP_PROPERTY(CLetterObject, "Greeting", m_greeting, VT_BSTR)
DISP_DEFVALUE_ID(CLetterObject, 100)
END_DISPATCH_MAP()

namespace {

// Borrows the BSTR; the caller still has to free it.
std::string Narrow(BSTR text) { return std::string(CString(text)); }

// Returns DISPID_UNKNOWN for a failed lookup, so tables can list an unknown name beside the known
// ones. The starting 12345 would show up in a comparison if a successful call left the identifier
// unwritten.
DISPID IdOf(IDispatch* pDisp, const char16_t* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 12345;
    if (FAILED(pDisp->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return DISPID_UNKNOWN;
    return id;
}

// Owns a heap object's first reference, released at the end of a test.
struct Owned {
    // Declared before disp because members are initialised in declaration order and disp is
    // obtained from it.
    CResumeObject* object = new CResumeObject;
    // FALSE adds no reference, so the Release in the destructor gives up the one the object was
    // created with and thereby deletes it.
    LPDISPATCH disp = object->GetIDispatch(FALSE);
    ~Owned() { disp->Release(); }
};

VARIANT I4(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// Allocates the string, so whoever receives the variant must call VariantClear on it.
VARIANT BstrVariant(const char16_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

}  // namespace

TEST(DispatchMap, NumbersMembersByPositionAndBaseInHighWord) {
    // The object lives on the stack, so its reference count must not fall to zero.
    // GetIDispatch(FALSE) takes no reference and the test releases none, and the check at the end
    // confirms the count is still 1.
    CLetterObject letter;
    LPDISPATCH pDisp = letter.GetIDispatch(FALSE);
    // The high word says how many classes up the member lies and the low word gives its position
    // there: Photo is entry 13 one level up, hence 0x0001000D. Explicit identifiers such as 100
    // stay as written, even when inherited. Names match without regard to case.
    struct Case {
        const char16_t* name;
        DISPID id;
    } cases[] = {
        {u"Greeting", 1},         {u"Pages", 0x00010001},   {u"pAGES", 0x00010001}, {u"Add", 0x00010005},
        {u"IsLong", 100},         {u"Version", 200},        {u"Photo", 0x0001000D}, {u"Nonsense", DISPID_UNKNOWN},
    };
    for (const Case& c : cases) EXPECT_EQ(IdOf(pDisp, c.name), c.id) << std::string(CString(c.name));

    // Asked directly, the same class is level zero, so its identifiers are the bare positions.
    CResumeObject resume;
    EXPECT_EQ(IdOf(resume.GetIDispatch(FALSE), u"Pages"), 1);
    EXPECT_EQ(IdOf(resume.GetIDispatch(FALSE), u"Echo"), 8);

    // Parameter names are unknown without type information.
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"Add"), const_cast<LPOLESTR>(u"a")};
    DISPID ids[2];
    // The call fails as a whole, yet both slots are filled: the member name is resolved and the
    // parameter name is marked unknown.
    EXPECT_EQ(pDisp->GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 0x00010005);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    EXPECT_EQ(letter.m_dwRef, 1);
}

TEST(DispatchMap, DriverCallsMethodsAndProperties) {
    Owned owned;
    CResumeObject& obj = *owned.object;
    // FALSE turns off the automatic release, because the reference belongs to owned.
    COleDispatchDriver driver(owned.disp, FALSE);

    // The VTS macros are string literals that join into one byte per parameter. InvokeHelper reads
    // its variable arguments by this list, so their C++ types and order must agree with it.
    static const BYTE addParams[] = VTS_I4 VTS_I2;
    LONG sum = 0;
    driver.InvokeHelper(5, DISPATCH_METHOD, VT_I4, &sum, addParams, 40, 2);
    EXPECT_EQ(sum, 42);
    EXPECT_TRUE(obj.m_resultExpected);
    // VT_EMPTY with a null result pointer tells the object that no result is wanted, which Add
    // sees through IsResultExpected.
    driver.InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, addParams, 1, 1);
    EXPECT_FALSE(obj.m_resultExpected);
    // Coerced to the VTS types: a string for the I4, a result as text.
    static const BYTE addVariant[] = VTS_VARIANT VTS_I2;
    COleVariant forty(CString("40"));
    CString sumText;
    driver.InvokeHelper(5, DISPATCH_METHOD, VT_BSTR, &sumText, addVariant, &forty, 2);
    EXPECT_EQ(sumText, "42");

    static const BYTE isLongParams[] = VTS_R8 VTS_BOOL;
    BOOL isLong = FALSE;
    // 400 lies between the two limits of IsLong, 300 and 500, so the BOOL argument alone decides
    // the answer.
    driver.InvokeHelper(100, DISPATCH_METHOD, VT_BOOL, &isLong, isLongParams, 400.0, FALSE);
    EXPECT_EQ(isLong, TRUE);
    driver.InvokeHelper(100, DISPATCH_METHOD, VT_BOOL, &isLong, isLongParams, 400.0, TRUE);
    EXPECT_EQ(isLong, FALSE);

    static const BYTE bumpParams[] = VTS_PI4 VTS_PBSTR;
    LONG counter = 9;
    BSTR text = SysAllocString(u"Hi");
    // The addresses go through to the handler, which swaps the string in place. The SysFreeString
    // that follows therefore frees the new string, not the one allocated above.
    driver.InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, bumpParams, &counter, &text);
    EXPECT_EQ(counter, 10);
    EXPECT_EQ(Narrow(text), "Hi!");
    SysFreeString(text);

    static const BYTE echoParams[] = VTS_VARIANT;
    COleVariant in(2.25);
    VARIANT out;
    // A VT_VARIANT result arrives with the type of the value inside it. A double owns no memory,
    // so out needs no VariantClear.
    driver.InvokeHelper(8, DISPATCH_METHOD, VT_VARIANT, &out, echoParams, &in);
    EXPECT_EQ(out.vt, VT_R8);
    EXPECT_EQ(out.dblVal, 2.25);

    // Properties: member variables, notify, get/set pairs, indexed.
    short pages = 0;
    driver.SetProperty(1, VT_I2, 3);
    driver.GetProperty(1, VT_I2, &pages);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(obj.m_pages, 3);
    driver.SetProperty(2, VT_BSTR, "Cover letter");
    EXPECT_EQ(obj.m_title, "Cover letter");
    EXPECT_EQ(obj.m_titleChanges, 1);
    // Identifier 202 is Heading, a second name for the title, so the same notification runs and
    // the count goes from 1 to 2.
    driver.SetProperty(202, VT_BSTR, "Letter");
    EXPECT_EQ(obj.m_titleChanges, 2);
    LONG score = 0;
    driver.SetProperty(3, VT_I4, 88);
    driver.GetProperty(3, VT_I4, &score);
    EXPECT_EQ(score, 88);
    double rating = 0;
    driver.GetProperty(201, VT_R8, &rating);  // a LONG getter read as VT_R8
    EXPECT_EQ(rating, 88.0);
    double version = 0;
    driver.GetProperty(200, VT_R8, &version);
    EXPECT_EQ(version, 1.5);

    static const BYTE lineParams[] = VTS_I2 VTS_BSTR;
    // For an indexed put the index comes first and the new value last, and the parameter list
    // describes both. The matching get below lists the index alone.
    driver.InvokeHelper(4, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, lineParams, 2, "Skills");
    static const BYTE indexParam[] = VTS_I2;
    CString line;
    driver.InvokeHelper(4, DISPATCH_PROPERTYGET, VT_BSTR, &line, indexParam, 2);
    EXPECT_EQ(line, "Skills");
    EXPECT_EQ(obj.m_lines[2], "Skills");

    // The object's value is its title.
    CString value;
    // DISP_DEFVALUE maps DISPID_VALUE to Title, whose text was last changed through Heading.
    driver.GetProperty(DISPID_VALUE, VT_BSTR, &value);
    EXPECT_EQ(value, "Letter");

    // An interface property keeps its own reference.
    CResumeObject* other = new CResumeObject;
    LPDISPATCH otherDisp = other->GetIDispatch(FALSE);
    // The count becomes 2: the creator's reference plus the one the property takes.
    driver.InvokeHelper(13, DISPATCH_PROPERTYPUTREF, VT_EMPTY, nullptr, (const BYTE*)VTS_DISPATCH, otherDisp);
    EXPECT_EQ(other->m_dwRef, 2);
    LPDISPATCH got = nullptr;
    driver.GetProperty(13, VT_DISPATCH, &got);
    EXPECT_EQ(got, otherDisp);
    EXPECT_EQ(CCmdTarget::FromIDispatch(got), other);
    // Reading the property returned a reference of its own, which the reader has to give back.
    got->Release();
    // Storing nullptr makes the property drop its reference. The cast matters because a variable
    // argument is read as a pointer here and has no declared type to convert to.
    driver.InvokeHelper(13, DISPATCH_PROPERTYPUTREF, VT_EMPTY, nullptr, (const BYTE*)VTS_DISPATCH, (LPDISPATCH)nullptr);
    EXPECT_EQ(other->m_dwRef, 1);
    otherDisp->Release();
}

TEST(DispatchMap, DerivedDefaultValueAndBaseEntries) {
    CLetterObject letter;
    COleDispatchDriver driver(letter.GetIDispatch(FALSE), FALSE);
    CString greeting;
    // Identifier 1 means Greeting here, whereas on a plain CResumeObject it means Pages.
    driver.GetProperty(1, VT_BSTR, &greeting);
    EXPECT_EQ(greeting, "Dear Sir");
    short pages = 0;
    driver.GetProperty(0x00010001, VT_I2, &pages);
    EXPECT_EQ(pages, 1);
    // DISPID_VALUE of the derived class is IsLong (DISP_DEFVALUE_ID).
    BOOL isLong = TRUE;
    static const BYTE params[] = VTS_R8 VTS_BOOL;
    // The answer is FALSE because 10 is not above 500. Since isLong starts as TRUE, the check also
    // proves that the result was written.
    driver.InvokeHelper(DISPID_VALUE, DISPATCH_METHOD, VT_BOOL, &isLong, params, 10.0, TRUE);
    EXPECT_EQ(isLong, FALSE);
    // Positions that name no member of that map.
    EXPECT_AFX_THROW(driver.GetProperty(2, VT_BSTR, &greeting), COleException);
}

// A handler that keeps what it was given, to see how it was passed.
class CHolderObject : public CCmdTarget {
public:
    CHolderObject() { EnableAutomation(); }
    LPUNKNOWN m_seen = nullptr;
    LONG m_refsSeen = 0;

protected:
    // AddRef returns the raised count, so subtracting one gives the count on entry, and the
    // Release restores it. The pointer is kept without a reference and serves just for comparison.
    void Take(LPUNKNOWN pUnknown) {
        m_seen = pUnknown;
        m_refsSeen = static_cast<LONG>(pUnknown->AddRef()) - 1;
        pUnknown->Release();
    }
    DECLARE_DISPATCH_MAP()
};

BEGIN_DISPATCH_MAP(CHolderObject, CCmdTarget)
DISP_FUNCTION(CHolderObject, "Take", Take, VT_EMPTY, VTS_UNKNOWN)
END_DISPATCH_MAP()

TEST(DispatchMap, ArgumentOfTheDeclaredTypeIsPassedAsItIs) {
    // An interface argument reaches the handler as the caller's pointer,
    // with no reference added for the call.
    CHolderObject holder;
    CResumeObject* pObject = new CResumeObject;
    // GetInterface adds no reference, so the count stays at 1 and the handler should see exactly
    // that. An extra reference held for the call would make it 2.
    LPUNKNOWN pUnknown = pObject->GetInterface(&IID_IUnknown);
    COleDispatchDriver driver(holder.GetIDispatch(FALSE), FALSE);
    static const BYTE params[] = VTS_UNKNOWN;
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, params, pUnknown);
    EXPECT_EQ(holder.m_seen, pUnknown);
    EXPECT_EQ(holder.m_refsSeen, 1);
    EXPECT_EQ(pObject->m_dwRef, 1);
    // Gives up the creator's reference, the last one, which deletes the object.
    pObject->ExternalRelease();
}

// A colour member: its C++ type is an unsigned 32-bit value, its dispatch
// type VT_I4 (as VT_COLOR is), so a palette index (high byte 0xFF), a system
// colour (0x80) and -4096 ("mixed") cross it as their 32 bits.
class CColourObject : public CCmdTarget {
public:
    CColourObject() { EnableAutomation(); }
    DWORD m_colour = 0;
    DWORD GetColour() { return m_colour; }
    void SetColour(DWORD value) { m_colour = value; }
    // Flipping every bit shows that the argument and the result both cross whole: 0x00336699 comes
    // back as 0xFFCC9966.
    DWORD Invert(DWORD value) { return ~value; }
    DECLARE_DISPATCH_MAP()
};

BEGIN_DISPATCH_MAP(CColourObject, CCmdTarget)
DISP_PROPERTY_EX(CColourObject, "Colour", GetColour, SetColour, VT_I4)
DISP_FUNCTION(CColourObject, "Invert", Invert, VT_I4, VTS_COLOR)
END_DISPATCH_MAP()

TEST(DispatchMap, UnsignedMembersOfSignedTypeKeepTheirBits) {
    CColourObject object;
    COleDispatchDriver driver(object.GetIDispatch(FALSE), FALSE);
    static const BYTE params[] = VTS_COLOR;
    // The last three values have the top bit set and are negative as a LONG, so a range check in
    // the conversion would reject them; the first two cover the ordinary case.
    for (DWORD colour : {0x00000000u, 0x00336699u, 0xFF00000Cu, 0x80000005u, 0xFFFFF000u}) {
        SCOPED_TRACE(colour);
        driver.SetProperty(1, VT_I4, static_cast<LONG>(colour));
        EXPECT_EQ(object.m_colour, colour);
        LONG read = 0;
        driver.GetProperty(1, VT_I4, &read);
        EXPECT_EQ(static_cast<DWORD>(read), colour);
        LONG inverted = 0;
        driver.InvokeHelper(2, DISPATCH_METHOD, VT_I4, &inverted, params, static_cast<LONG>(colour));
        EXPECT_EQ(static_cast<DWORD>(inverted), ~colour);
    }
}

TEST(DispatchMap, InvokeErrors) {
    Owned owned;
    DISPID putNamed = DISPID_PROPERTYPUT;
    // VT_ERROR with DISP_E_PARAMNOTFOUND is the Automation convention for an argument left out by
    // the caller.
    VARIANT missing;
    VariantInit(&missing);
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    struct Case {
        const char* what;
        DISPID id;
        WORD flags;
        std::vector<VARIANT> args;  // last first, as rgvarg
        bool namedPut;
        HRESULT expected;
        // Index into args of the argument at fault. 99 means the call must leave the value alone,
        // since the loop presets it to 99.
        UINT argErr;
    };
    // Because arguments are stored last first, index 1 is the first parameter of a two-parameter
    // method and index 0 the second. In "I2 overflow", 70000 is b and exceeds the short limit of
    // 32767, so index 0 is reported. In the by-reference case both arguments are wrong, and the
    // first parameter, index 1, is the one reported.
    std::vector<Case> cases;
    cases.push_back({"too many", 5, DISPATCH_METHOD, {I4(1), I4(2), I4(3)}, false, DISP_E_BADPARAMCOUNT, 99});
    cases.push_back({"too few", 5, DISPATCH_METHOD, {I4(1)}, false, DISP_E_PARAMNOTOPTIONAL, 99});
    cases.push_back({"missing", 5, DISPATCH_METHOD, {I4(1), missing}, false, DISP_E_PARAMNOTOPTIONAL, 1});
    cases.push_back({"text for I2", 5, DISPATCH_METHOD, {BstrVariant(u"two"), I4(1)}, false, DISP_E_TYPEMISMATCH, 0});
    cases.push_back({"I2 overflow", 5, DISPATCH_METHOD, {I4(70000), I4(1)}, false, DISP_E_OVERFLOW, 0});
    cases.push_back({"byref needs a reference", 6, DISPATCH_METHOD, {BstrVariant(u"x"), I4(1)}, false,
                     DISP_E_TYPEMISMATCH, 1});
    cases.push_back({"no member", 77, DISPATCH_METHOD, {}, false, DISP_E_MEMBERNOTFOUND, 99});
    cases.push_back({"put on a method", 5, DISPATCH_PROPERTYPUT, {I4(1)}, true, DISP_E_MEMBERNOTFOUND, 99});
    cases.push_back({"method call of a property", 1, DISPATCH_METHOD, {}, false, DISP_E_MEMBERNOTFOUND, 99});
    // A property put must mark its new value with the name DISPID_PROPERTYPUT. Without that mark
    // the value counts as absent.
    cases.push_back({"put without the named value", 1, DISPATCH_PROPERTYPUT, {I4(1)}, false,
                     DISP_E_PARAMNOTOPTIONAL, 99});
    cases.push_back({"named method arguments", 5, DISPATCH_METHOD, {I4(1), I4(2)}, true, DISP_E_NONAMEDARGS, 99});
    cases.push_back({"void method read as a property", 9, DISPATCH_PROPERTYGET, {I4(1)}, false,
                     DISP_E_MEMBERNOTFOUND, 99});
    for (Case& c : cases) {
        // With namedPut the single name applies to the first element of args, the place of the new
        // value in a put.
        DISPPARAMS params{c.args.empty() ? nullptr : c.args.data(), c.namedPut ? &putNamed : nullptr,
                          static_cast<UINT>(c.args.size()), c.namedPut ? 1u : 0u};
        VARIANT result;
        UINT argErr = 99;
        EXPECT_EQ(owned.disp->Invoke(c.id, IID_NULL, 0, c.flags, &params, &result, nullptr, &argErr), c.expected)
            << c.what;
        EXPECT_EQ(argErr, c.argErr) << c.what;
        // The caller keeps ownership of the arguments even when Invoke fails, so the strings made
        // by BstrVariant are freed here.
        for (VARIANT& v : c.args) VariantClear(&v);
    }
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // The interface identifier parameter of Invoke is reserved and must be IID_NULL, so even
    // IID_IDispatch is refused.
    EXPECT_EQ(owned.disp->Invoke(1, IID_IDispatch, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    // A by-reference variant holding the right type reaches the handler.
    VARIANT counter = I4(5);
    VARIANT text = BstrVariant(u"a");
    // Again last first: element 0 is the text and element 1 the counter. The counter is a
    // reference to a whole variant, and the LONG inside it is what the handler changes.
    VARIANT args[2];
    args[0].vt = VT_BYREF | VT_BSTR;
    args[0].pbstrVal = &text.bstrVal;
    args[1].vt = VT_BYREF | VT_VARIANT;
    args[1].pvarVal = &counter;
    DISPPARAMS params{args, nullptr, 2, 0};
    ASSERT_EQ(owned.disp->Invoke(6, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(counter.lVal, 6);
    EXPECT_EQ(Narrow(text.bstrVal), "a!");
    // Frees the string that Bump put in place of the original. The counter holds a plain number
    // and needs no clearing.
    VariantClear(&text);
}

TEST(DispatchMap, HandlerExceptionsFillExcepInfo) {
    Owned owned;
    VARIANT arg = I4(1);
    // params points at arg, so assigning a new value to arg below changes what the next call
    // passes.
    DISPPARAMS params{&arg, nullptr, 1, 0};
    // The object fills this in when it returns DISP_E_EXCEPTION, and the strings in it then belong
    // to the caller, who must free them.
    EXCEPINFO info;
    EXPECT_EQ(owned.disp->Invoke(9, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &info, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(info.wCode, 1001);
    EXPECT_EQ(info.scode, 0);
    EXPECT_EQ(Narrow(info.bstrDescription), "The letter is empty.");
    // The low word is the 7 given by the handler and the high word is 9, the identifier of Fail.
    EXPECT_EQ(info.dwHelpContext, 0x00090000u + 7);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);

    // Any kind but 1 takes the SCODE path: wCode is zero, scode carries the error, and the
    // description is the system's text for it.
    arg = I4(2);
    EXPECT_EQ(owned.disp->Invoke(9, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &info, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(info.wCode, 0);
    EXPECT_EQ(info.scode, E_ACCESSDENIED);
    EXPECT_EQ(Narrow(info.bstrDescription), "Access is denied.");
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);

    // The driver turns them back into the class library's exceptions.
    COleDispatchDriver driver(owned.disp, FALSE);
    try {
        driver.InvokeHelper(9, DISPATCH_METHOD, VT_EMPTY, nullptr, (const BYTE*)VTS_I2, 1);
        ADD_FAILURE() << "no exception";
    } catch (COleDispatchException* e) {
        EXPECT_EQ(e->m_wCode, 1001);
        EXPECT_EQ(e->m_strDescription, "The letter is empty.");
        // Exceptions of the class library are thrown as pointers, so each handler has to call
        // Delete on what it caught.
        e->Delete();
    }
    try {
        driver.InvokeHelper(9, DISPATCH_METHOD, VT_EMPTY, nullptr, (const BYTE*)VTS_I2, 2);
        ADD_FAILURE() << "no exception";
    } catch (COleDispatchException* e) {
        EXPECT_EQ(e->m_wCode, 0);
        EXPECT_EQ(e->m_scError, E_ACCESSDENIED);
        e->Delete();
    }
    // No handler runs for an unknown identifier. Invoke itself returns the error, so the driver
    // throws a COleException and not a COleDispatchException.
    try {
        driver.InvokeHelper(77, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (COleException* e) {
        EXPECT_EQ(e->m_sc, DISP_E_MEMBERNOTFOUND);
        e->Delete();
    }
    try {
        // Index 9 is outside 0 to 2, so GetLine throws inside the handler and the error comes back
        // as a dispatch exception.
        driver.InvokeHelper(4, DISPATCH_PROPERTYGET, VT_BSTR, nullptr, (const BYTE*)VTS_I2, 9);
        ADD_FAILURE() << "no exception";
    } catch (COleDispatchException* e) {
        EXPECT_EQ(e->m_scError, DISP_E_BADINDEX);
        e->Delete();
    }
}

TEST(DispatchMap, LifetimeAndInterfaces) {
    const int before = CResumeObject::live;
    auto* obj = new CResumeObject;
    EXPECT_FALSE(AfxOleCanExitApp());
    // TRUE adds a reference for the caller, on top of the creator's.
    LPDISPATCH pDisp = obj->GetIDispatch(TRUE);
    EXPECT_EQ(obj->m_dwRef, 2);
    IUnknown* pUnk = nullptr;
    ASSERT_EQ(pDisp->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnk)), S_OK);
    EXPECT_EQ(static_cast<void*>(pUnk), static_cast<void*>(pDisp));
    IDispatch* pCustom = nullptr;
    // The interface map answers this identifier with the dispatch part, so the custom interface is
    // the same pointer as IDispatch.
    ASSERT_EQ(pDisp->QueryInterface(IID_IResumeObject, reinterpret_cast<void**>(&pCustom)), S_OK);
    EXPECT_EQ(pCustom, pDisp);
    // A non-null start value shows that a failed QueryInterface clears the output pointer.
    void* pNone = reinterpret_cast<void*>(1);
    EXPECT_EQ(pDisp->QueryInterface(IID_IStream, &pNone), E_NOINTERFACE);
    EXPECT_EQ(pNone, nullptr);
    // The two queries raised the count from 2 to 4. These three releases bring it back to 1, so
    // the object must still be alive afterwards.
    pCustom->Release();
    pUnk->Release();
    pDisp->Release();
    EXPECT_EQ(CResumeObject::live, before + 1);
    // The creator's reference is the last: OnFinalRelease deletes the object.
    EXPECT_EQ(obj->ExternalRelease(), 0u);
    EXPECT_EQ(CResumeObject::live, before);
    EXPECT_TRUE(AfxOleCanExitApp());
    EXPECT_EQ(AfxDllCanUnloadNow(), S_OK);

    // Without automation there is no IDispatch.
    CCmdTarget plain;
    EXPECT_EQ(plain.GetIDispatch(FALSE), nullptr);
    void* p = nullptr;
    EXPECT_EQ(plain.ExternalQueryInterface(&IID_IDispatch, &p), static_cast<DWORD>(E_NOINTERFACE));
    EXPECT_EQ(CCmdTarget::FromIDispatch(nullptr), nullptr);
}

// Gives each test an empty registry in a temporary directory and a started OLE library. The
// process id in the directory name keeps test programs running at the same time apart.
class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("cvdesk-automation-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ::setenv("CVDESK_REGISTRY_DIR", dir_.c_str(), 1);
        PlatformRegistryReset();
        ASSERT_TRUE(AfxOleInit());
    }
    // OLE is shut down first, while the test registry is still in place, and the directory goes
    // last, after the variable that names it is cleared.
    void TearDown() override {
        AfxOleTerm();
        PlatformRegistryReset();
        ::unsetenv("CVDESK_REGISTRY_DIR");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

// Walks through a server's life in order: registry entries, class objects registered for the
// process, creation, the library entry points, then both registrations undone. The steps build on
// each other, so they cannot be rearranged freely.
TEST_F(FactoryTest, CreatesByProgIdThroughTheRegistry) {
    ASSERT_TRUE(CResumeObject::factory.UpdateRegistry(TRUE));
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(u"CvDeskTest.Resume", &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CResumeObject::guid));
    char server[512] = {};
    LONG size = sizeof server;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "CLSID\\{6C1D2E31-4B5A-4C7D-8E9F-0A1B2C3D4E51}\\LocalServer32", server,
                             &size),
              ERROR_SUCCESS);
    EXPECT_NE(std::string(server).find(" /Automation"), std::string::npos);

    // Not registered for the process yet: the program cannot be launched here.
    COleDispatchDriver driver;
    // Passing an exception object makes CreateDispatch report failure through its return value and
    // m_sc. Being a local, it is not given to Delete.
    COleException error;
    // This ProgID is in the registry but has no running class object, so the failure comes at the
    // launch. The next name is not registered at all and fails earlier, at the lookup.
    EXPECT_FALSE(driver.CreateDispatch("CvDeskTest.Resume", &error));
    EXPECT_EQ(error.m_sc, CO_E_SERVER_EXEC_FAILURE);
    EXPECT_FALSE(driver.CreateDispatch("CvDeskTest.Nothing", &error));
    EXPECT_EQ(error.m_sc, CO_E_CLASSSTRING);

    ASSERT_TRUE(COleObjectFactory::RegisterAll());
    EXPECT_TRUE(CResumeObject::factory.IsRegistered());
    const int before = CResumeObject::live;
    IDispatch* pDisp = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&pDisp)),
              S_OK);
    EXPECT_EQ(CResumeObject::live, before + 1);
    EXPECT_EQ(IdOf(pDisp, u"Title"), 2);
    // The caller holds the sole reference, so Release returns 0 and the object is gone, as the
    // live count confirms.
    EXPECT_EQ(pDisp->Release(), 0u);
    EXPECT_EQ(CResumeObject::live, before);

    ASSERT_TRUE(driver.CreateDispatch("CvDeskTest.Resume", &error));
    static const BYTE addParams[] = VTS_I4 VTS_I2;
    LONG sum = 0;
    driver.InvokeHelper(5, DISPATCH_METHOD, VT_I4, &sum, addParams, 2, 3);
    EXPECT_EQ(sum, 5);
    // Copying and assigning each add a reference. Three drivers share one object here, and it
    // survives until the last of them lets go.
    COleDispatchDriver copy(driver);
    COleDispatchDriver assigned;
    assigned = copy;
    driver.ReleaseDispatch();
    copy.ReleaseDispatch();
    EXPECT_EQ(CResumeObject::live, before + 1);
    assigned.ReleaseDispatch();
    EXPECT_EQ(CResumeObject::live, before);

    // The server entry points of a library.
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(AfxDllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)), S_OK);
    // Any non-null outer object makes this a request for aggregation, so the factory's own pointer
    // will do.
    IUnknown* pOuter = reinterpret_cast<IUnknown*>(pFactory);
    void* pObject = nullptr;
    EXPECT_EQ(pFactory->CreateInstance(pOuter, IID_IUnknown, &pObject), CLASS_E_NOAGGREGATION);
    // A server lock keeps the library loaded even though no object exists, which is why the unload
    // query answers S_FALSE until the lock is undone.
    pFactory->LockServer(TRUE);
    EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE);
    pFactory->LockServer(FALSE);
    EXPECT_EQ(AfxDllCanUnloadNow(), S_OK);
    pFactory->Release();
    // An interface identifier stands in as a class identifier that no factory here has.
    EXPECT_EQ(AfxDllGetClassObject(IID_IResumeObject, IID_IClassFactory, &pObject), CLASS_E_CLASSNOTAVAILABLE);

    // Revoking ends the registration for the process; the registry entries are removed separately
    // by UpdateRegistry(FALSE).
    COleObjectFactory::RevokeAll();
    EXPECT_FALSE(CResumeObject::factory.IsRegistered());
    ASSERT_TRUE(CResumeObject::factory.UpdateRegistry(FALSE));
    EXPECT_NE(CLSIDFromProgID(u"CvDeskTest.Resume", &clsid), S_OK);
}

TEST(OleVariant, ConstructsEachType) {
    // asText is the value expected after conversion to a string, or nullptr to skip that check.
    // The VT_BOOL row shows normalising: the short 3 is stored as VARIANT_TRUE, which is -1.
    struct Case {
        COleVariant value;
        VARTYPE vt;
        const char* asText;
    } cases[] = {
        {COleVariant(static_cast<BYTE>(200)), VT_UI1, "200"},
        {COleVariant(static_cast<short>(-5)), VT_I2, "-5"},
        {COleVariant(static_cast<short>(3), VT_BOOL), VT_BOOL, "-1"},
        {COleVariant(static_cast<LONG>(70000)), VT_I4, "70000"},
        {COleVariant(static_cast<LONG>(E_FAIL), VT_ERROR), VT_ERROR, nullptr},
        {COleVariant(1.5f), VT_R4, "1.5"},
        {COleVariant(2.25), VT_R8, "2.25"},
        {COleVariant("caf\xe9"), VT_BSTR, "caf\xe9"},
        {COleVariant(CString("letter")), VT_BSTR, "letter"},
        {COleVariant(u"wide"), VT_BSTR, "wide"},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.value.vt, c.vt);
        if (c.asText == nullptr) continue;
        // The conversion works on a copy so that the original keeps its type for the comparison
        // below.
        COleVariant text(c.value);
        text.ChangeType(VT_BSTR);
        EXPECT_EQ(CString(text.bstrVal), c.asText);
        EXPECT_TRUE(c.value == COleVariant(c.value));
    }
    // The 8-bit form keeps the bytes.
    COleVariant bytes("abc", VT_BSTRT);
    EXPECT_EQ(bytes.vt, VT_BSTR);
    // Three bytes, not the six that three UTF-16 characters would take, because VT_BSTRT stores
    // the characters unwidened.
    EXPECT_EQ(SysStringByteLen(bytes.bstrVal), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.bstrVal), 3), "abc");
}

TEST(OleVariant, ChangesAttachesAndCompares) {
    COleVariant v(CString("42"));
    v.ChangeType(VT_I4);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 42);
    COleVariant word(CString("forty"));
    try {
        word.ChangeType(VT_I4);
        ADD_FAILURE() << "no exception";
    } catch (COleException* e) {
        EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
        e->Delete();
    }
    EXPECT_EQ(word.vt, VT_BSTR);  // left as it was
    COleVariant target;
    // With a source argument the converted value goes into target and v keeps its LONG.
    target.ChangeType(VT_R8, &v);
    EXPECT_EQ(target.dblVal, 42.0);

    VARIANT raw = I4(9);
    COleVariant held;
    // Attach moves the contents and empties raw, so one variant owns them at a time. Detach does
    // the reverse and leaves held empty.
    held.Attach(raw);
    EXPECT_EQ(raw.vt, VT_EMPTY);
    EXPECT_EQ(held.lVal, 9);
    VARIANT back = held.Detach();
    EXPECT_EQ(held.vt, VT_EMPTY);
    EXPECT_EQ(back.lVal, 9);

    EXPECT_TRUE(COleVariant(CString("a")) == COleVariant("a"));
    EXPECT_FALSE(COleVariant(CString("a")) == COleVariant("b"));
    // Equality compares the type as well as the value, so a short 1 and a LONG 1 differ.
    EXPECT_FALSE(COleVariant(static_cast<short>(1)) == COleVariant(static_cast<LONG>(1)));
    // The assignment inside runs first, so held receives 3.0 and moved is then built from it.
    COleVariant moved(std::move(held = COleVariant(3.0)));
    EXPECT_EQ(moved.dblVal, 3.0);
    moved.Clear();
    EXPECT_EQ(moved.vt, VT_EMPTY);
}
