// The control wrapper's indexed properties: the index is the first
// argument of the read and of the write.
#include "QLT32.h"

#include "QLT32Invoke.h"

using qlt32::ReadIndexed;
using qlt32::WriteIndexed;

CString CQLT32::GetFooterFText(short index) { return ReadIndexed<CString>(*this, 208, VT_BSTR, index); }
void CQLT32::SetFooterFText(short index, LPCSTR value) { WriteIndexed(*this, 208, VTS_I2 VTS_BSTR, index, value); }
CString CQLT32::GetHeaderFText(short index) { return ReadIndexed<CString>(*this, 209, VT_BSTR, index); }
void CQLT32::SetHeaderFText(short index, LPCSTR value) { WriteIndexed(*this, 209, VTS_I2 VTS_BSTR, index, value); }
short CQLT32::GetTabAlignment(short index) { return ReadIndexed<short>(*this, 210, VT_I2, index); }
void CQLT32::SetTabAlignment(short index, short value) { WriteIndexed(*this, 210, VTS_I2 VTS_I2, index, value); }
LONG CQLT32::GetTabLocations(short index) { return ReadIndexed<LONG>(*this, 211, VT_I4, index); }
void CQLT32::SetTabLocations(short index, LONG value) { WriteIndexed(*this, 211, VTS_I2 VTS_I4, index, value); }
short CQLT32::GetDpTabAlignment(short index) { return ReadIndexed<short>(*this, 212, VT_I2, index); }
void CQLT32::SetDpTabAlignment(short index, short value) { WriteIndexed(*this, 212, VTS_I2 VTS_I2, index, value); }
LONG CQLT32::GetDpTabLocations(short index) { return ReadIndexed<LONG>(*this, 213, VT_I4, index); }
void CQLT32::SetDpTabLocations(short index, LONG value) { WriteIndexed(*this, 213, VTS_I2 VTS_I4, index, value); }
