// The control's error, stream and key events as a container's sink map
// receives them: an RTF word the reader does not know reported with its
// code and text, a text loaded portion by portion from QLTGet and saved
// through QLTPut, and a key that the container's KeyPress turns into
// another.
#include "tests/control/ControlTestSupport.h"

using namespace qlt_control_test;
using platform::testing::PumpUntilIdle;

namespace {

constexpr DISPID kEvtDataType = 24;
constexpr DISPID kEvtFileLoad = 33;
constexpr DISPID kEvtFileSave = 35;
constexpr DISPID kEvtInternalBound = 55;
constexpr DISPID kEvtSelStart = 80;
constexpr DISPID kEvtTextLength = 120;

std::string ControlText(CWnd& control) {
    CString value;
    control.GetProperty(DISPID_TEXT, VT_BSTR, &value);
    return std::string(static_cast<LPCSTR>(value));
}

}  // namespace

using ContainerEventsTest = QuilletControlTest;

TEST_F(ContainerEventsTest, AnRtfWordTheReaderDoesNotKnowReachesTheSinkAsAParseError) {
    CHostDialog& host = Host();
    host.m_ctl1.SetProperty(kEvtDataType, VT_I2, 3);
    host.m_ctl1.SetProperty(kEvtInternalBound, VT_BSTR, "{\\rtf1\\ansi \\qltnosuchword kept}");
    ASSERT_FALSE(host.m_errors.empty());
    EXPECT_EQ(host.m_errors[0].first, 15301);
    EXPECT_EQ(host.m_errors[0].second, "QLT PARSE ERROR");
    EXPECT_EQ(ControlText(host.m_ctl1), "kept") << "the reader goes on after the report";
}

TEST_F(ContainerEventsTest, QltGetDeliversTheTextPortionByPortionAndQltPutTakesItBack) {
    CHostDialog& host = Host();
    host.m_ctl1.SetProperty(kEvtDataType, VT_I2, 0);
    host.m_getPortions = {"Dear ", "Ms M\xfcller"};
    host.m_ctl1.SetProperty(kEvtFileLoad, VT_I2, 3);
    EXPECT_EQ(host.m_getNext, 2u);
    EXPECT_EQ(ControlText(host.m_ctl1), "Dear Ms M\xfcller");
    short loaded = 1;
    host.m_ctl1.GetProperty(kEvtFileLoad, VT_I2, &loaded);
    EXPECT_EQ(loaded, 0) << "the load succeeded";

    // Saving writes the selection: everything.
    long length = 0;
    host.m_ctl1.InvokeHelper(kEvtTextLength, DISPATCH_METHOD, VT_I4, &length,
                             reinterpret_cast<const BYTE*>(VTS_NONE));
    host.m_ctl1.SetProperty(kEvtSelStart, VT_I4, 0L);
    host.m_ctl1.SetProperty(kDispSelLength, VT_I4, length);
    host.m_ctl1.SetProperty(kEvtFileSave, VT_I2, 3);
    std::string saved;
    for (const std::string& portion : host.m_puts) saved += portion;
    EXPECT_EQ(saved, "Dear Ms M\xfcller");
}

TEST_F(ContainerEventsTest, TheContainersKeyPressDecidesWhichCharacterIsTyped) {
    CHostDialog& host = Host();
    host.m_ctl1.SetFocus();
    PumpUntilIdle(200);
    host.m_keyMap['a'] = 'b';
    host.m_ctl1.SendMessage(WM_CHAR, 'a', 1);
    host.m_ctl1.SendMessage(WM_CHAR, 'c', 1);
    PumpUntilIdle(200);
    EXPECT_EQ(host.m_keys, (std::vector<short>{'a', 'c'}));
    EXPECT_EQ(ControlText(host.m_ctl1), "bc");
}
