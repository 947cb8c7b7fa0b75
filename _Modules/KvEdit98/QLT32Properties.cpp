// The control wrapper's properties: one read and one write for each, with
// the control's DISPID and the wrapper's VARTYPE.  GetText is with the
// wrapper's creation, since it asks the length first.
#include "QLT32.h"

#include "QLT32Invoke.h"

using qlt32::ReadProperty;

short CQLT32::GetOleVerb() { return ReadProperty<short>(*this, 1, VT_I2); }
void CQLT32::SetOleVerb(short value) { SetProperty(1, VT_I2, value); }
short CQLT32::GetSelFType() { return ReadProperty<short>(*this, 2, VT_I2); }
void CQLT32::SetSelFType(short value) { SetProperty(2, VT_I2, value); }
BOOL CQLT32::GetF3on() { return ReadProperty<BOOL>(*this, 3, VT_BOOL); }
void CQLT32::SetF3on(BOOL value) { SetProperty(3, VT_BOOL, value); }
BOOL CQLT32::GetShowHidden() { return ReadProperty<BOOL>(*this, 4, VT_BOOL); }
void CQLT32::SetShowHidden(BOOL value) { SetProperty(4, VT_BOOL, value); }
LONG CQLT32::GetMousePointer() { return ReadProperty<LONG>(*this, 5, VT_I4); }
void CQLT32::SetMousePointer(LONG value) { SetProperty(5, VT_I4, value); }
BOOL CQLT32::GetBackPictureRefresh() {
  return ReadProperty<BOOL>(*this, 6, VT_BOOL);
}
void CQLT32::SetBackPictureRefresh(BOOL value) {
  SetProperty(6, VT_BOOL, value);
}
LONG CQLT32::GetBackPictureX() { return ReadProperty<LONG>(*this, 7, VT_I4); }
void CQLT32::SetBackPictureX(LONG value) { SetProperty(7, VT_I4, value); }
LONG CQLT32::GetBackPictureY() { return ReadProperty<LONG>(*this, 8, VT_I4); }
void CQLT32::SetBackPictureY(LONG value) { SetProperty(8, VT_I4, value); }
LONG CQLT32::GetBackStyle() { return ReadProperty<LONG>(*this, 9, VT_I4); }
void CQLT32::SetBackStyle(LONG value) { SetProperty(9, VT_I4, value); }
LONG CQLT32::GetBorder() { return ReadProperty<LONG>(*this, 10, VT_I4); }
void CQLT32::SetBorder(LONG value) { SetProperty(10, VT_I4, value); }
LONG CQLT32::GetBottomIndent() { return ReadProperty<LONG>(*this, 11, VT_I4); }
void CQLT32::SetBottomIndent(LONG value) { SetProperty(11, VT_I4, value); }
short CQLT32::GetCaretWidth() { return ReadProperty<short>(*this, 12, VT_I2); }
void CQLT32::SetCaretWidth(short value) { SetProperty(12, VT_I2, value); }
LONG CQLT32::GetChangeEventMask() {
  return ReadProperty<LONG>(*this, 13, VT_I4);
}
void CQLT32::SetChangeEventMask(LONG value) { SetProperty(13, VT_I4, value); }
short CQLT32::GetCurChar() { return ReadProperty<short>(*this, 14, VT_I2); }
void CQLT32::SetCurChar(short value) { SetProperty(14, VT_I2, value); }
LONG CQLT32::GetCurPar() { return ReadProperty<LONG>(*this, 15, VT_I4); }
void CQLT32::SetCurPar(LONG value) { SetProperty(15, VT_I4, value); }
LONG CQLT32::GetDPAdd() { return ReadProperty<LONG>(*this, 16, VT_I4); }
void CQLT32::SetDPAdd(LONG value) { SetProperty(16, VT_I4, value); }
LONG CQLT32::GetDPBottomIndent() {
  return ReadProperty<LONG>(*this, 17, VT_I4);
}
void CQLT32::SetDPBottomIndent(LONG value) { SetProperty(17, VT_I4, value); }
short CQLT32::GetDPFirstLineIndent() {
  return ReadProperty<short>(*this, 18, VT_I2);
}
void CQLT32::SetDPFirstLineIndent(short value) {
  SetProperty(18, VT_I2, value);
}
LONG CQLT32::GetDPLeftIndent() { return ReadProperty<LONG>(*this, 19, VT_I4); }
void CQLT32::SetDPLeftIndent(LONG value) { SetProperty(19, VT_I4, value); }
short CQLT32::GetDPLineSpacing() {
  return ReadProperty<short>(*this, 20, VT_I2);
}
void CQLT32::SetDPLineSpacing(short value) { SetProperty(20, VT_I2, value); }
LONG CQLT32::GetDPRightIndent() { return ReadProperty<LONG>(*this, 21, VT_I4); }
void CQLT32::SetDPRightIndent(LONG value) { SetProperty(21, VT_I4, value); }
LONG CQLT32::GetDPtoParF() { return ReadProperty<LONG>(*this, 22, VT_I4); }
void CQLT32::SetDPtoParF(LONG value) { SetProperty(22, VT_I4, value); }
LONG CQLT32::GetDPtoParP() { return ReadProperty<LONG>(*this, 23, VT_I4); }
void CQLT32::SetDPtoParP(LONG value) { SetProperty(23, VT_I4, value); }
LONG CQLT32::GetDataType() { return ReadProperty<LONG>(*this, 24, VT_I4); }
void CQLT32::SetDataType(LONG value) { SetProperty(24, VT_I4, value); }
BOOL CQLT32::GetDirectScreenOut() {
  return ReadProperty<BOOL>(*this, 25, VT_BOOL);
}
void CQLT32::SetDirectScreenOut(BOOL value) { SetProperty(25, VT_BOOL, value); }
LONG CQLT32::GetDocWidth() { return ReadProperty<LONG>(*this, 26, VT_I4); }
void CQLT32::SetDocWidth(LONG value) { SetProperty(26, VT_I4, value); }
short CQLT32::GetDropFileMode() {
  return ReadProperty<short>(*this, 27, VT_I2);
}
void CQLT32::SetDropFileMode(short value) { SetProperty(27, VT_I2, value); }
short CQLT32::GetExtDataType() { return ReadProperty<short>(*this, 28, VT_I2); }
void CQLT32::SetExtDataType(short value) { SetProperty(28, VT_I2, value); }
CString CQLT32::GetExtObjParam() {
  return ReadProperty<CString>(*this, 29, VT_BSTR);
}
void CQLT32::SetExtObjParam(LPCSTR value) { SetProperty(29, VT_BSTR, value); }
LPDISPATCH CQLT32::GetExtObjPicture() {
  return ReadProperty<LPDISPATCH>(*this, 30, VT_DISPATCH);
}
void CQLT32::SetExtObjPicture(LPDISPATCH value) {
  SetProperty(30, VT_DISPATCH, value);
}
CString CQLT32::GetExtObjValue() {
  return ReadProperty<CString>(*this, 31, VT_BSTR);
}
void CQLT32::SetExtObjValue(LPCSTR value) { SetProperty(31, VT_BSTR, value); }
BOOL CQLT32::GetF2on() { return ReadProperty<BOOL>(*this, 32, VT_BOOL); }
void CQLT32::SetF2on(BOOL value) { SetProperty(32, VT_BOOL, value); }
short CQLT32::GetFileLoad() { return ReadProperty<short>(*this, 33, VT_I2); }
void CQLT32::SetFileLoad(short value) { SetProperty(33, VT_I2, value); }
CString CQLT32::GetFileName() {
  return ReadProperty<CString>(*this, 34, VT_BSTR);
}
void CQLT32::SetFileName(LPCSTR value) { SetProperty(34, VT_BSTR, value); }
short CQLT32::GetFileSave() { return ReadProperty<short>(*this, 35, VT_I2); }
void CQLT32::SetFileSave(short value) { SetProperty(35, VT_I2, value); }
short CQLT32::GetFirstLineIndent() {
  return ReadProperty<short>(*this, 36, VT_I2);
}
void CQLT32::SetFirstLineIndent(short value) { SetProperty(36, VT_I2, value); }
short CQLT32::GetFontBold() { return ReadProperty<short>(*this, 37, VT_I2); }
void CQLT32::SetFontBold(short value) { SetProperty(37, VT_I2, value); }
short CQLT32::GetFontCharSet() { return ReadProperty<short>(*this, 38, VT_I2); }
void CQLT32::SetFontCharSet(short value) { SetProperty(38, VT_I2, value); }
LONG CQLT32::GetFontColor() { return ReadProperty<LONG>(*this, 39, VT_I4); }
void CQLT32::SetFontColor(LONG value) { SetProperty(39, VT_I4, value); }
LONG CQLT32::GetFontFamily() { return ReadProperty<LONG>(*this, 40, VT_I4); }
void CQLT32::SetFontFamily(LONG value) { SetProperty(40, VT_I4, value); }
short CQLT32::GetFontHidden() { return ReadProperty<short>(*this, 41, VT_I2); }
void CQLT32::SetFontHidden(short value) { SetProperty(41, VT_I2, value); }
short CQLT32::GetFontIndex() { return ReadProperty<short>(*this, 42, VT_I2); }
void CQLT32::SetFontIndex(short value) { SetProperty(42, VT_I2, value); }
short CQLT32::GetFontItalic() { return ReadProperty<short>(*this, 43, VT_I2); }
void CQLT32::SetFontItalic(short value) { SetProperty(43, VT_I2, value); }
CString CQLT32::GetFontName() {
  return ReadProperty<CString>(*this, 44, VT_BSTR);
}
void CQLT32::SetFontName(LPCSTR value) { SetProperty(44, VT_BSTR, value); }
short CQLT32::GetFontShadow() { return ReadProperty<short>(*this, 45, VT_I2); }
void CQLT32::SetFontShadow(short value) { SetProperty(45, VT_I2, value); }
short CQLT32::GetFontSize() { return ReadProperty<short>(*this, 46, VT_I2); }
void CQLT32::SetFontSize(short value) { SetProperty(46, VT_I2, value); }
short CQLT32::GetFontStrike() { return ReadProperty<short>(*this, 47, VT_I2); }
void CQLT32::SetFontStrike(short value) { SetProperty(47, VT_I2, value); }
short CQLT32::GetFontSubSup() { return ReadProperty<short>(*this, 48, VT_I2); }
void CQLT32::SetFontSubSup(short value) { SetProperty(48, VT_I2, value); }
short CQLT32::GetFontTableSize() {
  return ReadProperty<short>(*this, 49, VT_I2);
}
void CQLT32::SetFontTableSize(short value) { SetProperty(49, VT_I2, value); }
short CQLT32::GetFontUnder() { return ReadProperty<short>(*this, 50, VT_I2); }
void CQLT32::SetFontUnder(short value) { SetProperty(50, VT_I2, value); }
short CQLT32::GetFontWidth() { return ReadProperty<short>(*this, 51, VT_I2); }
void CQLT32::SetFontWidth(short value) { SetProperty(51, VT_I2, value); }
BOOL CQLT32::GetFormatPaste() { return ReadProperty<BOOL>(*this, 52, VT_BOOL); }
void CQLT32::SetFormatPaste(BOOL value) { SetProperty(52, VT_BOOL, value); }
LONG CQLT32::GetHTag() { return ReadProperty<LONG>(*this, 53, VT_I4); }
void CQLT32::SetHTag(LONG value) { SetProperty(53, VT_I4, value); }
LONG CQLT32::GetHTagL() { return ReadProperty<LONG>(*this, 54, VT_I4); }
void CQLT32::SetHTagL(LONG value) { SetProperty(54, VT_I4, value); }
CString CQLT32::GetInternalBound() {
  return ReadProperty<CString>(*this, 55, VT_BSTR);
}
void CQLT32::SetInternalBound(LPCSTR value) { SetProperty(55, VT_BSTR, value); }
LONG CQLT32::GetLeftIndent() { return ReadProperty<LONG>(*this, 56, VT_I4); }
void CQLT32::SetLeftIndent(LONG value) { SetProperty(56, VT_I4, value); }
LONG CQLT32::GetLineNumber() { return ReadProperty<LONG>(*this, 57, VT_I4); }
void CQLT32::SetLineNumber(LONG value) { SetProperty(57, VT_I4, value); }
short CQLT32::GetLineSpacing() { return ReadProperty<short>(*this, 58, VT_I2); }
void CQLT32::SetLineSpacing(short value) { SetProperty(58, VT_I2, value); }
LONG CQLT32::GetMouseHPointer() { return ReadProperty<LONG>(*this, 59, VT_I4); }
void CQLT32::SetMouseHPointer(LONG value) { SetProperty(59, VT_I4, value); }
LONG CQLT32::GetNTag() { return ReadProperty<LONG>(*this, 60, VT_I4); }
void CQLT32::SetNTag(LONG value) { SetProperty(60, VT_I4, value); }
LONG CQLT32::GetNTagL() { return ReadProperty<LONG>(*this, 61, VT_I4); }
void CQLT32::SetNTagL(LONG value) { SetProperty(61, VT_I4, value); }
short CQLT32::GetOleCode() { return ReadProperty<short>(*this, 62, VT_I2); }
void CQLT32::SetOleCode(short value) { SetProperty(62, VT_I2, value); }
CString CQLT32::GetOleObject() {
  return ReadProperty<CString>(*this, 63, VT_BSTR);
}
void CQLT32::SetOleObject(LPCSTR value) { SetProperty(63, VT_BSTR, value); }
BOOL CQLT32::GetOvertype() { return ReadProperty<BOOL>(*this, 64, VT_BOOL); }
void CQLT32::SetOvertype(BOOL value) { SetProperty(64, VT_BOOL, value); }
LONG CQLT32::GetPTag() { return ReadProperty<LONG>(*this, 65, VT_I4); }
void CQLT32::SetPTag(LONG value) { SetProperty(65, VT_I4, value); }
LONG CQLT32::GetPageHeight() { return ReadProperty<LONG>(*this, 66, VT_I4); }
void CQLT32::SetPageHeight(LONG value) { SetProperty(66, VT_I4, value); }
LONG CQLT32::GetPageLineNumber() {
  return ReadProperty<LONG>(*this, 67, VT_I4);
}
void CQLT32::SetPageLineNumber(LONG value) { SetProperty(67, VT_I4, value); }
short CQLT32::GetPageNumber() { return ReadProperty<short>(*this, 68, VT_I2); }
void CQLT32::SetPageNumber(short value) { SetProperty(68, VT_I2, value); }
LONG CQLT32::GetParToDP() { return ReadProperty<LONG>(*this, 69, VT_I4); }
void CQLT32::SetParToDP(LONG value) { SetProperty(69, VT_I4, value); }
LONG CQLT32::GetParToDPF() { return ReadProperty<LONG>(*this, 70, VT_I4); }
void CQLT32::SetParToDPF(LONG value) { SetProperty(70, VT_I4, value); }
LONG CQLT32::GetParToDPP() { return ReadProperty<LONG>(*this, 71, VT_I4); }
void CQLT32::SetParToDPP(LONG value) { SetProperty(71, VT_I4, value); }
LPDISPATCH CQLT32::GetBackPicture() {
  return ReadProperty<LPDISPATCH>(*this, 72, VT_DISPATCH);
}
void CQLT32::SetBackPicture(LPDISPATCH value) {
  SetProperty(72, VT_DISPATCH, value);
}
BOOL CQLT32::GetPrinterDC() { return ReadProperty<BOOL>(*this, 73, VT_BOOL); }
void CQLT32::SetPrinterDC(BOOL value) { SetProperty(73, VT_BOOL, value); }
LONG CQLT32::GetRightIndent() { return ReadProperty<LONG>(*this, 74, VT_I4); }
void CQLT32::SetRightIndent(LONG value) { SetProperty(74, VT_I4, value); }
LONG CQLT32::GetScrollBarH() { return ReadProperty<LONG>(*this, 75, VT_I4); }
void CQLT32::SetScrollBarH(LONG value) { SetProperty(75, VT_I4, value); }
LONG CQLT32::GetScrollBarV() { return ReadProperty<LONG>(*this, 76, VT_I4); }
void CQLT32::SetScrollBarV(LONG value) { SetProperty(76, VT_I4, value); }
LONG CQLT32::GetScrollHorz() { return ReadProperty<LONG>(*this, 77, VT_I4); }
void CQLT32::SetScrollHorz(LONG value) { SetProperty(77, VT_I4, value); }
LONG CQLT32::GetScrollVert() { return ReadProperty<LONG>(*this, 78, VT_I4); }
void CQLT32::SetScrollVert(LONG value) { SetProperty(78, VT_I4, value); }
LONG CQLT32::GetSelLength() { return ReadProperty<LONG>(*this, 79, VT_I4); }
void CQLT32::SetSelLength(LONG value) { SetProperty(79, VT_I4, value); }
LONG CQLT32::GetSelStart() { return ReadProperty<LONG>(*this, 80, VT_I4); }
void CQLT32::SetSelStart(LONG value) { SetProperty(80, VT_I4, value); }
CString CQLT32::GetSelText() {
  return ReadProperty<CString>(*this, 81, VT_BSTR);
}
void CQLT32::SetSelText(LPCSTR value) { SetProperty(81, VT_BSTR, value); }
short CQLT32::GetSelToChar() { return ReadProperty<short>(*this, 82, VT_I2); }
void CQLT32::SetSelToChar(short value) { SetProperty(82, VT_I2, value); }
LONG CQLT32::GetSelToPar() { return ReadProperty<LONG>(*this, 83, VT_I4); }
void CQLT32::SetSelToPar(LONG value) { SetProperty(83, VT_I4, value); }
short CQLT32::GetSelect() { return ReadProperty<short>(*this, 84, VT_I2); }
void CQLT32::SetSelect(short value) { SetProperty(84, VT_I2, value); }
LONG CQLT32::GetTabAdd() { return ReadProperty<LONG>(*this, 85, VT_I4); }
void CQLT32::SetTabAdd(LONG value) { SetProperty(85, VT_I4, value); }
short CQLT32::GetTabCount() { return ReadProperty<short>(*this, 86, VT_I2); }
void CQLT32::SetTabCount(short value) { SetProperty(86, VT_I2, value); }
LONG CQLT32::GetTabDel() { return ReadProperty<LONG>(*this, 87, VT_I4); }
void CQLT32::SetTabDel(LONG value) { SetProperty(87, VT_I4, value); }
BOOL CQLT32::GetTabEnabled() { return ReadProperty<BOOL>(*this, 88, VT_BOOL); }
void CQLT32::SetTabEnabled(BOOL value) { SetProperty(88, VT_BOOL, value); }
short CQLT32::GetTabStep() { return ReadProperty<short>(*this, 89, VT_I2); }
void CQLT32::SetTabStep(short value) { SetProperty(89, VT_I2, value); }
LONG CQLT32::GetTextFormatted() { return ReadProperty<LONG>(*this, 90, VT_I4); }
void CQLT32::SetTextFormatted(LONG value) { SetProperty(90, VT_I4, value); }
LONG CQLT32::GetTopIndent() { return ReadProperty<LONG>(*this, 91, VT_I4); }
void CQLT32::SetTopIndent(LONG value) { SetProperty(91, VT_I4, value); }
short CQLT32::GetUnDoAction() { return ReadProperty<short>(*this, 92, VT_I2); }
void CQLT32::SetUnDoAction(short value) { SetProperty(92, VT_I2, value); }
short CQLT32::GetWriteProtect() {
  return ReadProperty<short>(*this, 93, VT_I2);
}
void CQLT32::SetWriteProtect(short value) { SetProperty(93, VT_I2, value); }
LONG CQLT32::GetDpAlignment() { return ReadProperty<LONG>(*this, 94, VT_I4); }
void CQLT32::SetDpAlignment(LONG value) { SetProperty(94, VT_I4, value); }
LONG CQLT32::GetDpBorder() { return ReadProperty<LONG>(*this, 95, VT_I4); }
void CQLT32::SetDpBorder(LONG value) { SetProperty(95, VT_I4, value); }
LONG CQLT32::GetDpTabAdd() { return ReadProperty<LONG>(*this, 96, VT_I4); }
void CQLT32::SetDpTabAdd(LONG value) { SetProperty(96, VT_I4, value); }
short CQLT32::GetDpTabCount() { return ReadProperty<short>(*this, 97, VT_I2); }
void CQLT32::SetDpTabCount(short value) { SetProperty(97, VT_I2, value); }
LONG CQLT32::GetDpTabDel() { return ReadProperty<LONG>(*this, 98, VT_I4); }
void CQLT32::SetDpTabDel(LONG value) { SetProperty(98, VT_I4, value); }
short CQLT32::GetDpTabStep() { return ReadProperty<short>(*this, 99, VT_I2); }
void CQLT32::SetDpTabStep(short value) { SetProperty(99, VT_I2, value); }
CString CQLT32::GetDpText() {
  return ReadProperty<CString>(*this, 100, VT_BSTR);
}
void CQLT32::SetDpText(LPCSTR value) { SetProperty(100, VT_BSTR, value); }
LONG CQLT32::GetDpTopIndent() { return ReadProperty<LONG>(*this, 101, VT_I4); }
void CQLT32::SetDpTopIndent(LONG value) { SetProperty(101, VT_I4, value); }
short CQLT32::GetAlignment() { return ReadProperty<short>(*this, 102, VT_I2); }
void CQLT32::SetAlignment(short value) { SetProperty(102, VT_I2, value); }
LPDISPATCH CQLT32::GetPalette() {
  return ReadProperty<LPDISPATCH>(*this, 103, VT_DISPATCH);
}
void CQLT32::SetPalette(LPDISPATCH value) {
  SetProperty(103, VT_DISPATCH, value);
}
short CQLT32::GetObjectRefreshMethod() {
  return ReadProperty<short>(*this, 104, VT_I2);
}
void CQLT32::SetObjectRefreshMethod(short value) {
  SetProperty(104, VT_I2, value);
}
BOOL CQLT32::GetDataChanged() {
  return ReadProperty<BOOL>(*this, 105, VT_BOOL);
}
void CQLT32::SetDataChanged(BOOL value) { SetProperty(105, VT_BOOL, value); }
short CQLT32::GetLimitFontColors() {
  return ReadProperty<short>(*this, 106, VT_I2);
}
void CQLT32::SetLimitFontColors(short value) { SetProperty(106, VT_I2, value); }
short CQLT32::GetTagReadSelect() {
  return ReadProperty<short>(*this, 107, VT_I2);
}
void CQLT32::SetTagReadSelect(short value) { SetProperty(107, VT_I2, value); }
LONG CQLT32::GetEventMask() { return ReadProperty<LONG>(*this, 108, VT_I4); }
void CQLT32::SetEventMask(LONG value) { SetProperty(108, VT_I4, value); }
LONG CQLT32::GetId() { return ReadProperty<LONG>(*this, 109, VT_I4); }
void CQLT32::SetId(LONG value) { SetProperty(109, VT_I4, value); }
LONG CQLT32::GetHeaderHeight() { return ReadProperty<LONG>(*this, 110, VT_I4); }
void CQLT32::SetHeaderHeight(LONG value) { SetProperty(110, VT_I4, value); }
LONG CQLT32::GetBulletIndent() { return ReadProperty<LONG>(*this, 111, VT_I4); }
void CQLT32::SetBulletIndent(LONG value) { SetProperty(111, VT_I4, value); }
short CQLT32::GetFontAllCaps() {
  return ReadProperty<short>(*this, 112, VT_I2);
}
void CQLT32::SetFontAllCaps(short value) { SetProperty(112, VT_I2, value); }
void CQLT32::SetText(LPCSTR value) { SetProperty(DISPID_TEXT, VT_BSTR, value); }
LONG CQLT32::GetHWnd() { return ReadProperty<LONG>(*this, DISPID_HWND, VT_I4); }
void CQLT32::SetHWnd(LONG value) { SetProperty(DISPID_HWND, VT_I4, value); }
BOOL CQLT32::GetEnabled() {
  return ReadProperty<BOOL>(*this, DISPID_ENABLED, VT_BOOL);
}
void CQLT32::SetEnabled(BOOL value) {
  SetProperty(DISPID_ENABLED, VT_BOOL, value);
}
short CQLT32::GetBorderStyle() {
  return ReadProperty<short>(*this, DISPID_BORDERSTYLE, VT_I2);
}
void CQLT32::SetBorderStyle(short value) {
  SetProperty(DISPID_BORDERSTYLE, VT_I2, value);
}
LONG CQLT32::GetBackColor() {
  return ReadProperty<LONG>(*this, DISPID_BACKCOLOR, VT_I4);
}
void CQLT32::SetBackColor(LONG value) {
  SetProperty(DISPID_BACKCOLOR, VT_I4, value);
}
