// The control wrapper's methods: one call of the control's DISPID each, with
// the arguments as the control takes them.
#include "QLT32.h"

#include "QLT32Invoke.h"

using qlt32::CallMethod;

CString CQLT32::About() { return CallMethod<CString>(*this, 113, VT_BSTR, VTS_NONE); }
short CQLT32::ClearAll() { return CallMethod<short>(*this, 114, VT_I2, VTS_NONE); }
void CQLT32::ClipboardAction(short action) { CallMethod<void>(*this, 115, VT_EMPTY, VTS_I2, action); }
LONG CQLT32::DocHeight() { return CallMethod<LONG>(*this, 116, VT_I4, VTS_NONE); }
BOOL CQLT32::IsHidden() { return CallMethod<BOOL>(*this, 117, VT_BOOL, VTS_NONE); }
LONG CQLT32::NewHTag() { return CallMethod<LONG>(*this, 118, VT_I4, VTS_NONE); }
LONG CQLT32::NewNTag() { return CallMethod<LONG>(*this, 119, VT_I4, VTS_NONE); }
LONG CQLT32::TextLength() { return CallMethod<LONG>(*this, 120, VT_I4, VTS_NONE); }
void CQLT32::delPar(LONG parnum) { CallMethod<void>(*this, 121, VT_EMPTY, VTS_I4, parnum); }
LONG CQLT32::numParagraphs() { return CallMethod<LONG>(*this, 122, VT_I4, VTS_NONE); }
LONG CQLT32::QltStruct() { return CallMethod<LONG>(*this, 123, VT_I4, VTS_NONE); }
void CQLT32::RequestResize() { CallMethod<void>(*this, 124, VT_EMPTY, VTS_NONE); }
LONG CQLT32::GetLineExtent(LONG line) { return CallMethod<LONG>(*this, 125, VT_I4, VTS_I4, line); }
LONG CQLT32::GetLineCount() { return CallMethod<LONG>(*this, 126, VT_I4, VTS_NONE); }
void CQLT32::SetFormatDC(LONG hDC) { CallMethod<void>(*this, 127, VT_EMPTY, VTS_I4, hDC); }
LONG CQLT32::GetFormatDC() { return CallMethod<LONG>(*this, 128, VT_I4, VTS_NONE); }
void CQLT32::RequestPendingResize() { CallMethod<void>(*this, 129, VT_EMPTY, VTS_NONE); }
LONG CQLT32::FindPhraseEx(LPUNKNOWN unknown, LPCSTR searchText, short dir, LPCSTR fontName, short hi, LONG tag,
                          LONG* begin, LONG* end) {
    return CallMethod<LONG>(*this, 130, VT_I4, VTS_UNKNOWN VTS_BSTR VTS_I2 VTS_BSTR VTS_I2 VTS_I4 VTS_PI4 VTS_PI4,
                            unknown, searchText, dir, fontName, hi, tag, begin, end);
}
short CQLT32::CursorToXY(LPUNKNOWN unknown, LONG paragraph, short character, LONG* xPos, LONG* yPos) {
    return CallMethod<short>(*this, 131, VT_I2, VTS_UNKNOWN VTS_I4 VTS_I2 VTS_PI4 VTS_PI4, unknown, paragraph,
                             character, xPos, yPos);
}
BOOL CQLT32::SelectPTagBlock(LONG tagBegin, LONG tagEnd, short page) {
    return CallMethod<BOOL>(*this, 132, VT_BOOL, VTS_I4 VTS_I4 VTS_I2, tagBegin, tagEnd, page);
}
BOOL CQLT32::GetPTagBlockRect(LONG tagBegin, LONG tagEnd, short page, LONG rect) {
    return CallMethod<BOOL>(*this, 133, VT_BOOL, VTS_I4 VTS_I4 VTS_I2 VTS_I4, tagBegin, tagEnd, page, rect);
}
LONG CQLT32::ScaledFormatRange(LONG formatRange, LONG scaleX, LONG scaleY, short pageFrom, short pageTo, BOOL display,
                               LONG param) {
    return CallMethod<LONG>(*this, 134, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I2 VTS_I2 VTS_BOOL VTS_I4, formatRange, scaleX,
                            scaleY, pageFrom, pageTo, display, param);
}
LONG CQLT32::GetPageCount() { return CallMethod<LONG>(*this, 135, VT_I4, VTS_NONE); }
void CQLT32::SetScaledFormatDC(LONG hDC, LONG scaleX, LONG scaleY) {
    CallMethod<void>(*this, 136, VT_EMPTY, VTS_I4 VTS_I4 VTS_I4, hDC, scaleX, scaleY);
}
BOOL CQLT32::SubclassEdit(LONG hEdit) { return CallMethod<BOOL>(*this, 137, VT_BOOL, VTS_I4, hEdit); }
CString CQLT32::GetSelAllFText(short selFType) { return CallMethod<CString>(*this, 138, VT_BSTR, VTS_I2, selFType); }
void CQLT32::SetSelAllFText(LPCSTR newValue, short selFType) {
    CallMethod<void>(*this, 139, VT_EMPTY, VTS_BSTR VTS_I2, newValue, selFType);
}
void CQLT32::SetTextEditMode(short textEditMode) { CallMethod<void>(*this, 140, VT_EMPTY, VTS_I2, textEditMode); }
BOOL CQLT32::IsSelAll() { return CallMethod<BOOL>(*this, 141, VT_BOOL, VTS_NONE); }
CString CQLT32::GetSelQuillet() { return CallMethod<CString>(*this, 142, VT_BSTR, VTS_NONE); }
void CQLT32::SetSelQuillet(LPCSTR newValue) { CallMethod<void>(*this, 143, VT_EMPTY, VTS_BSTR, newValue); }
short CQLT32::MakeUnderline(short lineStyle, short doubleFlag, short colorIndex) {
    return CallMethod<short>(*this, 144, VT_I2, VTS_I2 VTS_I2 VTS_I2, lineStyle, doubleFlag, colorIndex);
}
void CQLT32::GetUnderline(short underline, short* style, short* doubleFlag, short* colorIndex) {
    CallMethod<void>(*this, 145, VT_EMPTY, VTS_I2 VTS_PI2 VTS_PI2 VTS_PI2, underline, style, doubleFlag, colorIndex);
}
void CQLT32::IndentRuler(LONG indent, BOOL hasTextToLeft) {
    CallMethod<void>(*this, 146, VT_EMPTY, VTS_I4 VTS_BOOL, indent, hasTextToLeft);
}
BOOL CQLT32::IsBullet() { return CallMethod<BOOL>(*this, 147, VT_BOOL, VTS_NONE); }
short CQLT32::GetTextEditMode() { return CallMethod<short>(*this, 148, VT_I2, VTS_NONE); }
void CQLT32::FixupPTagBlockBullet(LONG tagBegin, LONG tagEnd) {
    CallMethod<void>(*this, 149, VT_EMPTY, VTS_I4 VTS_I4, tagBegin, tagEnd);
}
short CQLT32::SetFontCharFormat(LONG charFormat) { return CallMethod<short>(*this, 150, VT_I2, VTS_I4, charFormat); }
void CQLT32::GetFontCharFormat(LONG charFormat) { CallMethod<void>(*this, 151, VT_EMPTY, VTS_I4, charFormat); }
short CQLT32::SelectLine(LONG line) { return CallMethod<short>(*this, 152, VT_I2, VTS_I4, line); }
LONG CQLT32::BalanceText() { return CallMethod<LONG>(*this, 153, VT_I4, VTS_NONE); }
void CQLT32::SetSingleLineEdit(BOOL singleLineEdit) {
    CallMethod<void>(*this, 154, VT_EMPTY, VTS_BOOL, singleLineEdit);
}
short CQLT32::FixupBlockBullet(LONG parNum) { return CallMethod<short>(*this, 155, VT_I2, VTS_I4, parNum); }
void CQLT32::SetMargin(LONG leftMargin, LONG rightMargin, LONG topMargin, LONG bottomMargin, LONG pageWidth,
                       LONG pageHeight) {
    CallMethod<void>(*this, 156, VT_EMPTY, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, leftMargin, rightMargin,
                     topMargin, bottomMargin, pageWidth, pageHeight);
}
void CQLT32::PrepareFontForAsciiExport() { CallMethod<void>(*this, 157, VT_EMPTY, VTS_NONE); }
void CQLT32::PrepareBulletForAsciiExport() { CallMethod<void>(*this, 158, VT_EMPTY, VTS_NONE); }
void CQLT32::PrepareTextForHtmlExport() { CallMethod<void>(*this, 159, VT_EMPTY, VTS_NONE); }
void CQLT32::AddToBulletMap(short index, LPCSTR bullet) {
    CallMethod<void>(*this, 160, VT_EMPTY, VTS_I2 VTS_BSTR, index, bullet);
}
void CQLT32::ResetBulletMapUsedFlag() { CallMethod<void>(*this, 161, VT_EMPTY, VTS_NONE); }
void CQLT32::ClearBulletMap() { CallMethod<void>(*this, 162, VT_EMPTY, VTS_NONE); }
CString CQLT32::GetHtmlParBullet(LONG parNum) { return CallMethod<CString>(*this, 163, VT_BSTR, VTS_I4, parNum); }
BOOL CQLT32::IsBulletUsed(short index) { return CallMethod<BOOL>(*this, 164, VT_BOOL, VTS_I2, index); }
void CQLT32::DoSetFocus() { CallMethod<void>(*this, 165, VT_EMPTY, VTS_NONE); }
BOOL CQLT32::GetSingleLineEdit() { return CallMethod<BOOL>(*this, 166, VT_BOOL, VTS_NONE); }
BOOL CQLT32::DoPreTranslateMessage(LONG message) { return CallMethod<BOOL>(*this, 167, VT_BOOL, VTS_I4, message); }
void CQLT32::TrimLeft() { CallMethod<void>(*this, 168, VT_EMPTY, VTS_NONE); }
void CQLT32::TrimRight() { CallMethod<void>(*this, 169, VT_EMPTY, VTS_NONE); }
LONG CQLT32::GetTextLeftMargin() { return CallMethod<LONG>(*this, 170, VT_I4, VTS_NONE); }
void CQLT32::SetFText(LONG text) { CallMethod<void>(*this, 171, VT_EMPTY, VTS_I4, text); }
CString CQLT32::GetFText() { return CallMethod<CString>(*this, 172, VT_BSTR, VTS_NONE); }
CString CQLT32::GetSelFText() { return CallMethod<CString>(*this, 173, VT_BSTR, VTS_NONE); }
void CQLT32::SetSelFText(LONG text) { CallMethod<void>(*this, 174, VT_EMPTY, VTS_I4, text); }
void CQLT32::SetHtmlUserDir(LPCSTR dir) { CallMethod<void>(*this, 175, VT_EMPTY, VTS_BSTR, dir); }
void CQLT32::ResetHtmlFileNameCounter() { CallMethod<void>(*this, 176, VT_EMPTY, VTS_NONE); }
void CQLT32::GetDominantCharFormat(LONG charFormat) { CallMethod<void>(*this, 177, VT_EMPTY, VTS_I4, charFormat); }
void CQLT32::SetFormatFlag(short formatFlag) { CallMethod<void>(*this, 178, VT_EMPTY, VTS_I2, formatFlag); }
short CQLT32::GetFormatFlag() { return CallMethod<short>(*this, 179, VT_I2, VTS_NONE); }
void CQLT32::PrepareTextForRtfExport() { CallMethod<void>(*this, 180, VT_EMPTY, VTS_NONE); }
short CQLT32::GetTextAlignment() { return CallMethod<short>(*this, 181, VT_I2, VTS_NONE); }
BOOL CQLT32::BulletParagraph(LPCSTR bullet, LONG parNum, BOOL forceBullet) {
    return CallMethod<BOOL>(*this, 182, VT_BOOL, VTS_BSTR VTS_I4 VTS_BOOL, bullet, parNum, forceBullet);
}
BOOL CQLT32::BulletSelectedParagraph(LPCSTR bullet, BOOL forceBullet) {
    return CallMethod<BOOL>(*this, 183, VT_BOOL, VTS_BSTR VTS_BOOL, bullet, forceBullet);
}
BOOL CQLT32::ReplaceSelectedParagraphBullet(LPCSTR bullet, BOOL forceBullet) {
    return CallMethod<BOOL>(*this, 184, VT_BOOL, VTS_BSTR VTS_BOOL, bullet, forceBullet);
}
void CQLT32::PrepareFontForSpellCheckExport() { CallMethod<void>(*this, 185, VT_EMPTY, VTS_NONE); }
void CQLT32::InsertSymbol(LPCSTR symbol, LPCSTR fontName, short charSet) {
    CallMethod<void>(*this, 186, VT_EMPTY, VTS_BSTR VTS_BSTR VTS_I2, symbol, fontName, charSet);
}
void CQLT32::InsertPageBreak() { CallMethod<void>(*this, 187, VT_EMPTY, VTS_NONE); }
void CQLT32::InsertSoftReturn() { CallMethod<void>(*this, 188, VT_EMPTY, VTS_NONE); }
LONG CQLT32::GetMinimalDocHeight() { return CallMethod<LONG>(*this, 189, VT_I4, VTS_NONE); }
void CQLT32::SetUnifontMode(BOOL unifont) { CallMethod<void>(*this, 190, VT_EMPTY, VTS_BOOL, unifont); }
BOOL CQLT32::GetUnifontMode() { return CallMethod<BOOL>(*this, 191, VT_BOOL, VTS_NONE); }
void CQLT32::SetEditingScale(short scaleX, short scaleY) {
    CallMethod<void>(*this, 192, VT_EMPTY, VTS_I2 VTS_I2, scaleX, scaleY);
}
void CQLT32::GetEditingScale(short* scaleX, short* scaleY) {
    CallMethod<void>(*this, 193, VT_EMPTY, VTS_PI2 VTS_PI2, scaleX, scaleY);
}
void CQLT32::EnableUndo(BOOL enabled) { CallMethod<void>(*this, 194, VT_EMPTY, VTS_BOOL, enabled); }
void CQLT32::SetUseMSWordCompatibleHeight(BOOL compatible) {
    CallMethod<void>(*this, 195, VT_EMPTY, VTS_BOOL, compatible);
}
BOOL CQLT32::GetUseMSWordCompatibleHeight() { return CallMethod<BOOL>(*this, 196, VT_BOOL, VTS_NONE); }
void CQLT32::SetFontSizeDisplayLimit(short fontSizePoint) {
    CallMethod<void>(*this, 197, VT_EMPTY, VTS_I2, fontSizePoint);
}
short CQLT32::GetFontSizeDisplayLimit() { return CallMethod<short>(*this, 198, VT_I2, VTS_NONE); }
short CQLT32::InsertPicture(LPCSTR pictureFile) { return CallMethod<short>(*this, 199, VT_I2, VTS_BSTR, pictureFile); }
void CQLT32::SetBackgroundTile(LPCSTR tileFile) { CallMethod<void>(*this, 201, VT_EMPTY, VTS_BSTR, tileFile); }
void CQLT32::SetHtmlFilePrefix(LPCSTR prefix) { CallMethod<void>(*this, 202, VT_EMPTY, VTS_BSTR, prefix); }
void CQLT32::SetStealthSelLength(LONG selLength) { CallMethod<void>(*this, 203, VT_EMPTY, VTS_I4, selLength); }
LONG CQLT32::SetHilightColor(LONG color) { return CallMethod<LONG>(*this, 204, VT_I4, VTS_I4, color); }
CString CQLT32::GetGeneratedAuxFileList() { return CallMethod<CString>(*this, 205, VT_BSTR, VTS_NONE); }
LONG CQLT32::SetAutoTabShift(LONG autoTabShift) { return CallMethod<LONG>(*this, 206, VT_I4, VTS_I4, autoTabShift); }
void CQLT32::SetRenderer(BOOL renderer) { CallMethod<void>(*this, 207, VT_EMPTY, VTS_BOOL, renderer); }
void CQLT32::AboutBox() { CallMethod<void>(*this, DISPID_ABOUTBOX, VT_EMPTY, VTS_NONE); }

// The flag travels as the interface's VARIANT_BOOL; the dispatch driver
// takes a BOOL* for VTS_PBOOL and converts both ways, so a local BOOL
// stands in for a null flag.
LONG CQLT32::GetDibEnhMetaFileBits(LONG size, LONG buffer, LONG* width, LONG* height, BOOL* isDib) {
    BOOL flag = isDib && *isDib ? TRUE : FALSE;
    const LONG result = CallMethod<LONG>(*this, 200, VT_I4, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4 VTS_PBOOL, size, buffer,
                                         width, height, &flag);
    if (isDib) *isDib = flag;
    return result;
}
