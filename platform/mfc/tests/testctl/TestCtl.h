// What clients of the test control library know of it: the control's
// class, ProgID and interfaces, the dispatch identifiers of its members and
// events, and its property page's class.
//
//   CvTest.TestCtrl.1: stock BackColor, ForeColor, Font, Text, Enabled;
//   Counter (VT_I4, notifies); Add(a, b) -> a + b (VT_I4, CTL_E_OVERFLOW
//   when the sum does not fit); FireTick() fires Tick(long* value) with
//   Counter and answers the value the sinks left; stock Click and KeyPress
//   events (a key pressed in the control is added to Text, as the sinks
//   left it).  It takes the container's ambient BackColor when told the
//   ambient changed.
#pragma once
#include <guiddef.h>

// {6A3C1E20-5B7D-4F21-9C3A-7E1D2B4C5A01}
inline constexpr CLSID CLSID_TestCtrl = {0x6A3C1E20, 0x5B7D, 0x4F21, {0x9C, 0x3A, 0x7E, 0x1D, 0x2B, 0x4C, 0x5A, 0x01}};
// {6A3C1E21-5B7D-4F21-9C3A-7E1D2B4C5A01}
inline constexpr IID IID_DTestCtrl = {0x6A3C1E21, 0x5B7D, 0x4F21, {0x9C, 0x3A, 0x7E, 0x1D, 0x2B, 0x4C, 0x5A, 0x01}};
// {6A3C1E22-5B7D-4F21-9C3A-7E1D2B4C5A01}
inline constexpr IID DIID_DTestCtrlEvents = {0x6A3C1E22, 0x5B7D, 0x4F21,
                                             {0x9C, 0x3A, 0x7E, 0x1D, 0x2B, 0x4C, 0x5A, 0x01}};
// {6A3C1E23-5B7D-4F21-9C3A-7E1D2B4C5A01}
inline constexpr CLSID CLSID_TestCtrlPropPage = {0x6A3C1E23, 0x5B7D, 0x4F21,
                                                 {0x9C, 0x3A, 0x7E, 0x1D, 0x2B, 0x4C, 0x5A, 0x01}};
// {6A3C1E24-5B7D-4F21-9C3A-7E1D2B4C5A01}
inline constexpr GUID LIBID_TestCtl = {0x6A3C1E24, 0x5B7D, 0x4F21, {0x9C, 0x3A, 0x7E, 0x1D, 0x2B, 0x4C, 0x5A, 0x01}};

inline constexpr char kTestCtrlProgId[] = "CvTest.TestCtrl.1";
inline constexpr char kTestCtrlPropPageProgId[] = "CvTest.TestCtrlPropPage.1";

// The control's own members.
inline constexpr long kDispidCounter = 1;
inline constexpr long kDispidAdd = 2;
inline constexpr long kDispidFireTick = 3;
// Its custom event.
inline constexpr long kDispidTick = 1;
