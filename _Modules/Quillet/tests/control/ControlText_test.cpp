// The edit-control messages of the control's window, read back through the
// dispatch properties: the window text and the selection by character
// positions.
#include "tests/control/ControlTestSupport.h"

#include <cstring>

using namespace qlt_control_test;

namespace {

constexpr DISPID kDispSelStart = 80;

// The start value matches no number these tests expect, so a read that leaves it untouched fails
// the comparison instead of passing by chance.
LONG Property(CWnd& ctl, DISPID id) {
    LONG value = -12345;
    ctl.GetProperty(id, VT_I4, &value);
    return value;
}

}  // namespace

using ControlTextTest = QuilletControlTest;

TEST_F(ControlTextTest, SetTextReplacesEverythingAndGetTextCopiesWhatFits) {
    CHostDialog& host = Host();
    HWND ctl = host.m_ctl1.m_hWnd;
    ::SendMessageA(ctl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("first text"));
    ::SendMessageA(ctl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("hello world"));
    // 11 is the length of "hello world" alone; had the second text been appended to the first, the
    // length would be 21.
    EXPECT_EQ(::SendMessageA(ctl, WM_GETTEXTLENGTH, 0, 0), 11);
    EXPECT_EQ(Property(host.m_ctl1, kDispSelLength), 0) << "nothing stays selected";

    char buffer[64];
    // The fill makes every byte that the next copy leaves alone recognisable.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(::SendMessageA(ctl, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 11);
    EXPECT_STREQ(buffer, "hello world");

    std::memset(buffer, 'x', sizeof buffer);
    // The count includes the ending zero: 6 leaves room for the five characters of "hello" and a
    // zero at index 5, so index 6 is the first byte outside the count.
    EXPECT_EQ(::SendMessageA(ctl, WM_GETTEXT, 6, reinterpret_cast<LPARAM>(buffer)), 5);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(buffer[6], 'x') << "nothing written past the buffer";

    // With a count of zero there is no room even for the ending zero, so nothing is copied and the
    // answer is 0; a null buffer gives the same answer.
    EXPECT_EQ(::SendMessageA(ctl, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(::SendMessageA(ctl, WM_GETTEXT, 10, 0), 0);
}

TEST_F(ControlTextTest, SetSelOrdersClampsAndStandsNegativeEndsForTheEnd) {
    CHostDialog& host = Host();
    HWND ctl = host.m_ctl1.m_hWnd;
    ::SendMessageA(ctl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0123456789"));
    ASSERT_EQ(::SendMessageA(ctl, WM_GETTEXTLENGTH, 0, 0), 10);
    struct Case {
        int start, end;
        LONG selStart, selLength;
    };
    // With ten characters, {5, 2} is swapped to start 2, length 3, and {2, 50} ends at 10, giving
    // length 8. An end of -1 means the end of the text, but a start of -1 selects nothing and
    // reads back as 0, 0.
    const Case cases[] = {{2, 5, 2, 3}, {5, 2, 2, 3}, {2, -1, 2, 8}, {2, 50, 2, 8}, {-1, 4, 0, 0}, {0, -1, 0, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(::SendMessageA(ctl, EM_SETSEL, static_cast<WPARAM>(c.start), static_cast<LPARAM>(c.end)), 0);
        EXPECT_EQ(Property(host.m_ctl1, kDispSelStart), c.selStart) << c.start << ", " << c.end;
        EXPECT_EQ(Property(host.m_ctl1, kDispSelLength), c.selLength) << c.start << ", " << c.end;
    }
}

// Made through COM with no container and no window: the engine's document
// exists from construction on, so properties and methods work.
TEST_F(ControlTextTest, AControlWithoutAWindowAnswersItsProperties) {
    IDispatch* disp = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_QLT32Ctrl, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&disp)),
              S_OK);
    // TRUE hands the reference to the driver, which releases it when it is destroyed; the test
    // must not release disp itself.
    COleDispatchDriver driver(disp, TRUE);
    driver.SetProperty(DISPID_TEXT, VT_BSTR, "no window yet");
    CString text;
    driver.GetProperty(DISPID_TEXT, VT_BSTR, &text);
    EXPECT_EQ(text, "no window yet");
    constexpr DISPID kDispTextLength = 120;
    LONG length = 0;
    // The length is fetched as a method call, not as a property read; "no window yet" has 13
    // characters.
    driver.InvokeHelper(kDispTextLength, DISPATCH_METHOD, VT_I4, &length, reinterpret_cast<const BYTE*>(VTS_NONE));
    EXPECT_EQ(length, 13);
}
