// The host dialog's sink map: focus events of both controls, the file-drop,
// change, notification, error, stream and key-press events of the first.
#include "tests/control/ControlTestSupport.h"

namespace qlt_control_test {

BEGIN_EVENTSINK_MAP(CHostDialog, CDialog)
ON_EVENT(CHostDialog, IDC_QLT1, kEvFireFocusChanged, OnFocus1, VTS_BOOL VTS_BOOL VTS_I8 VTS_I4)
ON_EVENT(CHostDialog, IDC_QLT2, kEvFireFocusChanged, OnFocus2, VTS_BOOL VTS_BOOL VTS_I8 VTS_I4)
ON_EVENT(CHostDialog, IDC_QLT1, kEvDropFileStart, OnDropFileStart, VTS_PI4 VTS_PI4 VTS_PI2)
ON_EVENT(CHostDialog, IDC_QLT1, kEvDropFile, OnDropFile, VTS_PI4 VTS_PI4 VTS_PBSTR VTS_PI2)
ON_EVENT(CHostDialog, IDC_QLT1, kEvQLTChange, OnChange, VTS_PI4 VTS_PI4 VTS_PI4)
ON_EVENT(CHostDialog, IDC_QLT1, kEvNotifyEvent, OnNotify, VTS_I2 VTS_I8 VTS_PI4)
ON_EVENT(CHostDialog, IDC_QLT1, kEvQLTError, OnError, VTS_PI2 VTS_PBSTR)
ON_EVENT(CHostDialog, IDC_QLT1, kEvQLTGet, OnGet, VTS_PI2 VTS_PBSTR)
ON_EVENT(CHostDialog, IDC_QLT1, kEvQLTPut, OnPut, VTS_PI2 VTS_PBSTR)
ON_EVENT(CHostDialog, IDC_QLT1, DISPID_KEYPRESS, OnKeyPress, VTS_PI2)
END_EVENTSINK_MAP()

}  // namespace qlt_control_test
