// Colours through the control's dispatch interface: a colour travels as a
// 32-bit VT_I4, so a palette index (high byte 0xFF) goes in and comes back
// like an RGB value.
#include "tests/control/ControlTestSupport.h"

using namespace qlt_control_test;

namespace {

constexpr DISPID kDispFontColor = 39;
constexpr DISPID kDispColourSelStart = 80;
constexpr DISPID kDispSetHilightColor = 204;

using ControlColoursTest = QuilletControlTest;

// The text's first `length` characters selected.
void SelectFirst(CWnd& control, LONG length) {
    control.SetProperty(kDispColourSelStart, VT_I4, 0L);
    control.SetProperty(kDispSelLength, VT_I4, length);
}

// The FontColor the control answers; 0x12345678 when it refused.
DWORD AnsweredFontColor(CWnd& control) {
    LONG value = 0x12345678;
    try {
        control.GetProperty(kDispFontColor, VT_I4, &value);
    } catch (COleDispatchException* e) {
        ADD_FAILURE() << "GET: " << static_cast<LPCSTR>(e->m_strDescription);
        e->Delete();
    }
    return static_cast<DWORD>(value);
}

TEST_F(ControlColoursTest, FontColorTakesPaletteIndexesAndAnswersMixedColours) {
    CHostDialog& host = Host();
    host.m_ctl1.SetProperty(DISPID_TEXT, VT_BSTR, "coloured");
    // LimitFontColors is on in a new control: a colour is kept as the index
    // of its nearest table colour, which GET answers as that table colour.
    struct Case {
        DWORD set, get;
    };
    for (const Case& c : {Case{0xFF00000C, RGB(0, 0, 255)}, Case{RGB(250, 0, 0), RGB(255, 0, 0)}, Case{0, 0}}) {
        SelectFirst(host.m_ctl1, 3);
        try {
            host.m_ctl1.SetProperty(kDispFontColor, VT_I4, static_cast<LONG>(c.set));
        } catch (COleDispatchException* e) {
            ADD_FAILURE() << std::hex << c.set << ": " << static_cast<LPCSTR>(e->m_strDescription);
            e->Delete();
        }
        EXPECT_EQ(AnsweredFontColor(host.m_ctl1), c.get) << std::hex << c.set;
    }
    // Two colours in the selection: -4096, "mixed".
    SelectFirst(host.m_ctl1, 3);
    host.m_ctl1.SetProperty(kDispFontColor, VT_I4, static_cast<LONG>(RGB(255, 0, 0)));
    SelectFirst(host.m_ctl1, 8);
    EXPECT_EQ(static_cast<LONG>(AnsweredFontColor(host.m_ctl1)), -4096);
}

TEST_F(ControlColoursTest, SetHilightColorAnswersThePreviousColourWhateverItsHighByte) {
    CHostDialog& host = Host();
    LONG previous = 0;
    for (DWORD colour : {0xFF000003u, 0x00C0C0C0u, 0x80000005u}) {
        try {
            host.m_ctl1.InvokeHelper(kDispSetHilightColor, DISPATCH_METHOD, VT_I4, &previous,
                                     reinterpret_cast<const BYTE*>(VTS_I4), static_cast<LONG>(colour));
        } catch (COleDispatchException* e) {
            ADD_FAILURE() << std::hex << colour << ": " << static_cast<LPCSTR>(e->m_strDescription);
            e->Delete();
        }
    }
    EXPECT_EQ(static_cast<DWORD>(previous), 0x00C0C0C0u);
    host.m_ctl1.InvokeHelper(kDispSetHilightColor, DISPATCH_METHOD, VT_I4, &previous,
                             reinterpret_cast<const BYTE*>(VTS_I4), 0L);
    EXPECT_EQ(static_cast<DWORD>(previous), 0x80000005u);
}

}  // namespace
