// The dispatch properties that forward a value: each getter asks the engine
// for a numbered property through the control procedure (GET, message
// 4099) and each setter hands the engine the new value (SET, message 4101).
// Cached properties keep the control's own copy, which the engine reads
// into, so the copy mirrors the engine; run properties can't be read in
// design mode.  A value that the engine refuses leaves no trace: setters
// ignore the engine's answer.
#include "shell/Controls.h"

#include "model/Text.h"
#include "shell/CtlProc.h"

#include <platform/text.h>

#include <string>

// A RunMode other than 2 counts as design mode. ThrowError leaves by an exception, so a getter
// that calls this first stops before the engine is asked; the setters make no such check and go
// through in either mode.
void CQLT32Ctrl::ThrowIfDesignMode() {
    if (RunMode() != 2) ThrowError(kDesignTimeReadError);
}

// Calls the control procedure directly instead of sending a window message, and passes on whatever
// GetWindow returns. The slot must be as wide as what the engine writes for that number, since
// nothing here checks it. The getters ignore the result, so a slot the engine leaves alone keeps
// the value it was preset to.
int32_t CQLT32Ctrl::EngineGet(int32_t number, void* slot) {
    return MCTRCtlProc(this, GetWindow(), QLTM_GETPROPERTY, static_cast<WPARAM>(number),
                       reinterpret_cast<LPARAM>(slot));
}

// The value is either a plain number or a pointer, depending on the property. Callers such as
// SetEngineString pass pointers to locals that die when they return, so a pointer passed here may
// be used only during the call.
int32_t CQLT32Ctrl::EngineSet(int32_t number, LPARAM value) {
    return MCTRCtlProc(this, GetWindow(), QLTM_SETPROPERTY, static_cast<WPARAM>(number), value);
}

int32_t CQLT32Ctrl::GetEngineLong(int32_t number, int mode) {
    if (mode == kRun) ThrowIfDesignMode();
    // Preset to 0, so a property the engine does not write reads as 0 and not as stack contents.
    int32_t slot = 0;
    EngineGet(number, &slot);
    return slot;
}

short CQLT32Ctrl::GetEngineShort(int32_t number, int mode) {
    if (mode == kRun) ThrowIfDesignMode();
    // The engine writes 16 bits of the 32-bit slot.
    int32_t slot = 0;
    // The zero preset above also defines the upper half, which a 16-bit write leaves untouched.
    EngineGet(number, &slot);
    // Takes the low half and restores its sign: if the engine writes 0xFFFE, the slot holds 65534
    // and the result is -2.
    return static_cast<short>(slot & 0xFFFF);
}

// Returns a new BSTR that the caller must free with SysFreeString. The length is explicit, so the
// text needs no terminator.
BSTR CQLT32Ctrl::AnsiBstr(const char* text, size_t length) {
    // A null text counts as length 0 whatever length was passed, so the view does not span a null
    // pointer.
    const std::u16string wide = platform::AnsiToUtf16(std::string_view(text ? text : "", text ? length : 0));
    // The size is in UTF-16 units, not bytes, and may differ from the ANSI length where a
    // character takes two bytes. The cast relies on OLECHAR being 16 bits wide, as it is on
    // Windows.
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
}

// The BSTR that the engine puts in the slot is returned as it is, without a copy, so ownership
// passes to the caller, who frees it.
BSTR CQLT32Ctrl::GetEngineString(int32_t number, int mode) {
    if (mode == kRun) ThrowIfDesignMode();
    BSTR slot = nullptr;
    EngineGet(number, &slot);
    // An empty slot becomes an allocated empty string, so a caller gets a BSTR of its own to free
    // in both cases.
    return slot ? slot : AnsiBstr("", 0);
}

// A null value is sent as an empty string. The engine gets the address of a local copy that is
// destroyed on return, so it must not be kept beyond the call.
void CQLT32Ctrl::SetEngineString(int32_t number, LPCSTR value) {
    std::string copy = value ? value : "";
    EngineSet(number, reinterpret_cast<LPARAM>(copy.c_str()));
}

// Shared by the indexed reads and writes; the message chooses the direction. The value goes in and
// comes out through the same pointer: for SET it carries the new value, for GET it is the preset
// that remains if the engine writes nothing.
int32_t CQLT32Ctrl::EngineIndexed(UINT message, int32_t number, short index, LPARAM* value) {
    // Zero-initialised, so fields other than the value and the index do not carry stack contents
    // to the engine.
    INDEXEDVALUE record{};
    record.value = *value;
    record.index = index;
    const int32_t result = MCTRCtlProc(this, GetWindow(), message, static_cast<WPARAM>(number),
                                       reinterpret_cast<LPARAM>(&record));
    *value = record.value;
    return result;
}

// Kept in the control alone: neither accessor calls the engine, so reading works in design mode
// too, and an assignment does not mark the control modified. SelFType and F3ON below work the same
// way.
short CQLT32Ctrl::GetOleVerb() { return m_oleVerb; }
void CQLT32Ctrl::SetOleVerb(short newValue) { m_oleVerb = newValue; }

short CQLT32Ctrl::GetSelFType() { return m_selFType; }
void CQLT32Ctrl::SetSelFType(short newValue) { m_selFType = newValue; }

BOOL CQLT32Ctrl::GetF3ON() { return m_F3ON; }
void CQLT32Ctrl::SetF3ON(BOOL newValue) { m_F3ON = newValue; }

short CQLT32Ctrl::GetMousePointer() { return m_mousePointer; }
void CQLT32Ctrl::SetMousePointer(short newValue) {
    m_mousePointer = newValue;
    // Unlike the control-only properties above, this one marks the control modified, which tells
    // the container that there is a state to save.
    SetModifiedFlag();
}

// The engine reads into the member whose address is passed, so a read can change the control's
// copy. Code that needs the value in force should call the getter and not use the member.
LONG CQLT32Ctrl::GetBackPictureX() { return GetEngineCached(23, &m_backPictureX, kAnyMode); }
void CQLT32Ctrl::SetBackPictureX(LONG newValue) {
    // The copy is written before the engine hears of the value, and the next read writes the
    // engine's value over it. The other cached setters keep the same order.
    m_backPictureX = newValue;
    EngineSet(23, EngineValue(newValue));
}

LONG CQLT32Ctrl::GetBackPictureY() { return GetEngineCached(24, &m_backPictureY, kAnyMode); }
void CQLT32Ctrl::SetBackPictureY(LONG newValue) {
    m_backPictureY = newValue;
    EngineSet(24, EngineValue(newValue));
}

short CQLT32Ctrl::GetBackStyle() { return GetEngineCached(72, &m_backStyle, kAnyMode); }
void CQLT32Ctrl::SetBackStyle(short newValue) {
    m_backStyle = newValue;
    EngineSet(72, EngineValue(newValue));
}

// No copy is kept here, so there is nothing to keep in step with the engine. Reading throws in
// design mode, while assigning does not.
LONG CQLT32Ctrl::GetBorder() { return static_cast<LONG>(GetEngineLong(103, kRun)); }
void CQLT32Ctrl::SetBorder(LONG newValue) { EngineSet(103, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetBottomIndent() { return static_cast<LONG>(GetEngineLong(87, kRun)); }
void CQLT32Ctrl::SetBottomIndent(LONG newValue) { EngineSet(87, EngineValue(newValue)); }

short CQLT32Ctrl::GetCaretWidth() { return GetEngineCached(90, &m_caretWidth, kAnyMode); }
void CQLT32Ctrl::SetCaretWidth(short newValue) {
    m_caretWidth = newValue;
    EngineSet(90, EngineValue(newValue));
}

// A different mask from EventMask: this one is passed to the engine as a property, whereas
// CSilentEvents and ScaledFormatRange clear m_eventMask and leave this one alone.
LONG CQLT32Ctrl::GetChangeEventMask() { return GetEngineCached(124, &m_changeEventMask, kAnyMode); }
void CQLT32Ctrl::SetChangeEventMask(LONG newValue) {
    m_changeEventMask = newValue;
    EngineSet(124, EngineValue(newValue));
}

short CQLT32Ctrl::GetCurChar() { return GetEngineShort(27, kRun); }
// SelectLine passes an index counted from the start of the paragraph, not of the document, and
// assigns the paragraph through SetCurPar first.
void CQLT32Ctrl::SetCurChar(short newValue) { EngineSet(27, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetCurPar() { return static_cast<LONG>(GetEngineLong(26, kRun)); }
// Paragraphs count from 0: SelectLine passes the index that FindLine found, where the first
// paragraph is 0.
void CQLT32Ctrl::SetCurPar(LONG newValue) { EngineSet(26, EngineValue(newValue)); }

// Cached, yet readable at run time only: the mode argument is independent of whether the control
// keeps a copy.
LONG CQLT32Ctrl::GetDPAdd() { return GetEngineCached(59, &m_DPAdd, kRun); }
void CQLT32Ctrl::SetDPAdd(LONG newValue) {
    m_DPAdd = newValue;
    EngineSet(59, EngineValue(newValue));
}

LONG CQLT32Ctrl::GetDPBottomIndent() { return GetEngineCached(79, &m_DPBottomIndent, kRun); }
void CQLT32Ctrl::SetDPBottomIndent(LONG newValue) {
    m_DPBottomIndent = newValue;
    EngineSet(79, EngineValue(newValue));
}

short CQLT32Ctrl::GetDPFirstLineIndent() { return GetEngineCached(81, &m_DPFirstLineIndent, kRun); }
void CQLT32Ctrl::SetDPFirstLineIndent(short newValue) {
    m_DPFirstLineIndent = newValue;
    EngineSet(81, EngineValue(newValue));
}

LONG CQLT32Ctrl::GetDPLeftIndent() { return static_cast<LONG>(GetEngineLong(50, kRun)); }
void CQLT32Ctrl::SetDPLeftIndent(LONG newValue) { EngineSet(50, EngineValue(newValue)); }

short CQLT32Ctrl::GetDPLineSpacing() { return GetEngineCached(80, &m_DPLineSpacing, kRun); }
void CQLT32Ctrl::SetDPLineSpacing(short newValue) {
    m_DPLineSpacing = newValue;
    EngineSet(80, EngineValue(newValue));
}

LONG CQLT32Ctrl::GetDPRightIndent() { return static_cast<LONG>(GetEngineLong(51, kRun)); }
void CQLT32Ctrl::SetDPRightIndent(LONG newValue) { EngineSet(51, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetDPtoParF() { return GetEngineCached(55, &m_DPtoParF, kRun); }
void CQLT32Ctrl::SetDPtoParF(LONG newValue) {
    m_DPtoParF = newValue;
    EngineSet(55, EngineValue(newValue));
}

LONG CQLT32Ctrl::GetDPtoParP() { return GetEngineCached(54, &m_DPtoParP, kRun); }
void CQLT32Ctrl::SetDPtoParP(LONG newValue) {
    m_DPtoParP = newValue;
    EngineSet(54, EngineValue(newValue));
}

short CQLT32Ctrl::GetDataType() { return GetEngineCached(111, &m_dataType, kAnyMode); }
void CQLT32Ctrl::SetDataType(short newValue) {
    m_dataType = newValue;
    EngineSet(111, EngineValue(newValue));
}

// InsertPicture reads number 138, sets it to 0 for the insertion and then puts the old value back,
// going straight to the engine. A cached copy would not follow those changes until the next read.
BOOL CQLT32Ctrl::GetDirectScreenOut() { return static_cast<BOOL>(GetEngineLong(138, kAnyMode)); }
void CQLT32Ctrl::SetDirectScreenOut(BOOL newValue) { EngineSet(138, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetDocWidth() { return GetEngineCached(16, &m_docWidth, kAnyMode); }
void CQLT32Ctrl::SetDocWidth(LONG newValue) {
    m_docWidth = newValue;
    EngineSet(16, EngineValue(newValue));
}

short CQLT32Ctrl::GetDropFileMode() { return GetEngineCached(125, &m_dropFileMode, kAnyMode); }
void CQLT32Ctrl::SetDropFileMode(short newValue) {
    m_dropFileMode = newValue;
    EngineSet(125, EngineValue(newValue));
}

short CQLT32Ctrl::GetExtDataType() { return GetEngineShort(123, kRun); }
void CQLT32Ctrl::SetExtDataType(short newValue) { EngineSet(123, EngineValue(newValue)); }

BSTR CQLT32Ctrl::GetExtObjParam() { return GetEngineString(132, kRun); }
void CQLT32Ctrl::SetExtObjParam(LPCSTR lpszNewValue) { SetEngineString(132, lpszNewValue); }

BSTR CQLT32Ctrl::GetExtObjValue() { return GetEngineString(134, kRun); }
void CQLT32Ctrl::SetExtObjValue(LPCSTR lpszNewValue) { SetEngineString(134, lpszNewValue); }

BOOL CQLT32Ctrl::GetF2ON() { return GetEngineCached(64, &m_F2ON, kAnyMode); }
void CQLT32Ctrl::SetF2ON(BOOL newValue) {
    m_F2ON = newValue;
    EngineSet(64, EngineValue(newValue));
}

short CQLT32Ctrl::GetFileLoad() { return GetEngineShort(76, kRun); }
void CQLT32Ctrl::SetFileLoad(short newValue) { EngineSet(76, EngineValue(newValue)); }

short CQLT32Ctrl::GetFileSave() { return GetEngineShort(77, kRun); }
void CQLT32Ctrl::SetFileSave(short newValue) { EngineSet(77, EngineValue(newValue)); }

short CQLT32Ctrl::GetFirstLineIndent() { return GetEngineShort(89, kRun); }
void CQLT32Ctrl::SetFirstLineIndent(short newValue) { EngineSet(89, EngineValue(newValue)); }

short CQLT32Ctrl::GetFontBold() { return GetEngineShort(37, kRun); }
void CQLT32Ctrl::SetFontBold(short newValue) { EngineSet(37, EngineValue(newValue)); }

short CQLT32Ctrl::GetFontCharSet() { return GetEngineShort(113, kRun); }
void CQLT32Ctrl::SetFontCharSet(short newValue) { EngineSet(113, EngineValue(newValue)); }

// The cast keeps the bits: a colour with the top bit set, such as 0x80000008, passes through
// GetEngineLong as -2147483640 and comes out as 0x80000008 again.
OLE_COLOR CQLT32Ctrl::GetFontColor() { return static_cast<OLE_COLOR>(GetEngineLong(28, kRun)); }
void CQLT32Ctrl::SetFontColor(OLE_COLOR newValue) { EngineSet(28, EngineValue(newValue)); }

short CQLT32Ctrl::GetFontFamily() { return GetEngineShort(33, kRun); }
void CQLT32Ctrl::SetFontFamily(short newValue) { EngineSet(33, EngineValue(newValue)); }

// Readable in design mode, unlike the font getters around it, and its setter marks the control
// modified, which theirs do not.
short CQLT32Ctrl::GetFontHidden() { return GetEngineShort(143, kAnyMode); }
void CQLT32Ctrl::SetFontHidden(short newValue) {
    EngineSet(143, EngineValue(newValue));
    SetModifiedFlag();
}

short CQLT32Ctrl::GetFontIndex() { return GetEngineShort(47, kRun); }
void CQLT32Ctrl::SetFontIndex(short newValue) { EngineSet(47, EngineValue(newValue)); }

short CQLT32Ctrl::GetFontItalic() { return GetEngineShort(40, kRun); }
void CQLT32Ctrl::SetFontItalic(short newValue) { EngineSet(40, EngineValue(newValue)); }

BSTR CQLT32Ctrl::GetFontName() { return GetEngineString(34, kRun); }
void CQLT32Ctrl::SetFontName(LPCSTR lpszNewValue) { SetEngineString(34, lpszNewValue); }

short CQLT32Ctrl::GetFontShadow() { return GetEngineShort(44, kRun); }
void CQLT32Ctrl::SetFontShadow(short newValue) { EngineSet(44, EngineValue(newValue)); }

short CQLT32Ctrl::GetFontSize() { return GetEngineShort(35, kRun); }
void CQLT32Ctrl::SetFontSize(short newValue) { EngineSet(35, EngineValue(newValue)); }

short CQLT32Ctrl::GetFontStrike() { return GetEngineShort(43, kRun); }
void CQLT32Ctrl::SetFontStrike(short newValue) { EngineSet(43, EngineValue(newValue)); }

short CQLT32Ctrl::GetFontSubSup() { return GetEngineShort(71, kRun); }
void CQLT32Ctrl::SetFontSubSup(short newValue) { EngineSet(71, EngineValue(newValue)); }

short CQLT32Ctrl::GetFontTableSize() { return GetEngineShort(48, kRun); }
void CQLT32Ctrl::SetFontTableSize(short newValue) { EngineSet(48, EngineValue(newValue)); }

short CQLT32Ctrl::GetFontUnder() { return GetEngineShort(42, kRun); }
void CQLT32Ctrl::SetFontUnder(short newValue) { EngineSet(42, EngineValue(newValue)); }

short CQLT32Ctrl::GetFontWidth() { return GetEngineShort(36, kRun); }
void CQLT32Ctrl::SetFontWidth(short newValue) { EngineSet(36, EngineValue(newValue)); }

BOOL CQLT32Ctrl::GetFormatPaste() { return GetEngineCached(65, &m_formatPaste, kAnyMode); }
void CQLT32Ctrl::SetFormatPaste(BOOL newValue) {
    m_formatPaste = newValue;
    EngineSet(65, EngineValue(newValue));
}

LONG CQLT32Ctrl::GetHTag() { return static_cast<LONG>(GetEngineLong(104, kRun)); }
void CQLT32Ctrl::SetHTag(LONG newValue) { EngineSet(104, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetHTagL() { return static_cast<LONG>(GetEngineLong(120, kRun)); }
void CQLT32Ctrl::SetHTagL(LONG newValue) { EngineSet(120, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetLeftIndent() { return static_cast<LONG>(GetEngineLong(83, kRun)); }
void CQLT32Ctrl::SetLeftIndent(LONG newValue) { EngineSet(83, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetLineNumber() { return static_cast<LONG>(GetEngineLong(131, kRun)); }
void CQLT32Ctrl::SetLineNumber(LONG newValue) { EngineSet(131, EngineValue(newValue)); }

short CQLT32Ctrl::GetLineSpacing() { return GetEngineShort(88, kRun); }
void CQLT32Ctrl::SetLineSpacing(short newValue) { EngineSet(88, EngineValue(newValue)); }

// Goes to the engine and keeps a copy, whereas MousePointer stays in the control; assigning one
// does not touch the other.
short CQLT32Ctrl::GetMouseHPointer() { return GetEngineCached(106, &m_mouseHPointer, kAnyMode); }
void CQLT32Ctrl::SetMouseHPointer(short newValue) {
    m_mouseHPointer = newValue;
    EngineSet(106, EngineValue(newValue));
}

LONG CQLT32Ctrl::GetNTag() { return static_cast<LONG>(GetEngineLong(118, kRun)); }
void CQLT32Ctrl::SetNTag(LONG newValue) { EngineSet(118, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetNTagL() { return static_cast<LONG>(GetEngineLong(121, kRun)); }
void CQLT32Ctrl::SetNTagL(LONG newValue) { EngineSet(121, EngineValue(newValue)); }

short CQLT32Ctrl::GetOleCode() { return GetEngineCached(116, &m_oleCode, kAnyMode); }
void CQLT32Ctrl::SetOleCode(short newValue) {
    m_oleCode = newValue;
    EngineSet(116, EngineValue(newValue));
}

BSTR CQLT32Ctrl::GetOleObject() { return GetEngineString(107, kRun); }
void CQLT32Ctrl::SetOleObject(LPCSTR lpszNewValue) { SetEngineString(107, lpszNewValue); }

BOOL CQLT32Ctrl::GetOvertype() { return GetEngineCached(69, &m_overtype, kAnyMode); }
void CQLT32Ctrl::SetOvertype(BOOL newValue) {
    m_overtype = newValue;
    EngineSet(69, EngineValue(newValue));
}

LONG CQLT32Ctrl::GetPTag() { return static_cast<LONG>(GetEngineLong(117, kRun)); }
void CQLT32Ctrl::SetPTag(LONG newValue) { EngineSet(117, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetPageHeight() { return static_cast<LONG>(GetEngineLong(130, kRun)); }
void CQLT32Ctrl::SetPageHeight(LONG newValue) { EngineSet(130, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetPageLineNumber() { return static_cast<LONG>(GetEngineLong(129, kRun)); }
void CQLT32Ctrl::SetPageLineNumber(LONG newValue) { EngineSet(129, EngineValue(newValue)); }

short CQLT32Ctrl::GetPageNumber() { return GetEngineShort(128, kRun); }
void CQLT32Ctrl::SetPageNumber(short newValue) { EngineSet(128, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetParToDP() { return GetEngineCached(58, &m_ParToDP, kRun); }
void CQLT32Ctrl::SetParToDP(LONG newValue) {
    m_ParToDP = newValue;
    EngineSet(58, EngineValue(newValue));
}

LONG CQLT32Ctrl::GetParToDPF() { return GetEngineCached(57, &m_ParToDPF, kRun); }
void CQLT32Ctrl::SetParToDPF(LONG newValue) {
    m_ParToDPF = newValue;
    EngineSet(57, EngineValue(newValue));
}

LONG CQLT32Ctrl::GetParToDPP() { return GetEngineCached(56, &m_ParToDPP, kRun); }
void CQLT32Ctrl::SetParToDPP(LONG newValue) {
    m_ParToDPP = newValue;
    EngineSet(56, EngineValue(newValue));
}

BOOL CQLT32Ctrl::GetPrinterDC() { return GetEngineCached(126, &m_printerDC, kAnyMode); }
void CQLT32Ctrl::SetPrinterDC(BOOL newValue) {
    m_printerDC = newValue;
    EngineSet(126, EngineValue(newValue));
}

LONG CQLT32Ctrl::GetRightIndent() { return static_cast<LONG>(GetEngineLong(84, kRun)); }
void CQLT32Ctrl::SetRightIndent(LONG newValue) { EngineSet(84, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetScrollHorz() { return static_cast<LONG>(GetEngineLong(20, kRun)); }
void CQLT32Ctrl::SetScrollHorz(LONG newValue) { EngineSet(20, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetScrollVert() { return static_cast<LONG>(GetEngineLong(21, kRun)); }
void CQLT32Ctrl::SetScrollVert(LONG newValue) { EngineSet(21, EngineValue(newValue)); }

// IsSelAll compares this with TextLength. Because this read is limited to run mode, IsSelAll
// throws in design mode as well, although TextLength alone would not.
LONG CQLT32Ctrl::GetSelLength() { return static_cast<LONG>(GetEngineLong(67, kRun)); }
void CQLT32Ctrl::SetSelLength(LONG newValue) { EngineSet(67, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetSelStart() { return static_cast<LONG>(GetEngineLong(74, kRun)); }
void CQLT32Ctrl::SetSelStart(LONG newValue) { EngineSet(74, EngineValue(newValue)); }

BSTR CQLT32Ctrl::GetSelText() { return GetEngineString(29, kRun); }
void CQLT32Ctrl::SetSelText(LPCSTR lpszNewValue) { SetEngineString(29, lpszNewValue); }

short CQLT32Ctrl::GetSelToChar() { return GetEngineShort(32, kRun); }
// Counted within the paragraph given to SetSelToPar. SelectLine passes the first character of the
// next line, or the paragraph's charCount for its last line, so the end lies just behind the last
// selected character.
void CQLT32Ctrl::SetSelToChar(short newValue) { EngineSet(32, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetSelToPar() { return static_cast<LONG>(GetEngineLong(31, kRun)); }
void CQLT32Ctrl::SetSelToPar(LONG newValue) { EngineSet(31, EngineValue(newValue)); }

short CQLT32Ctrl::GetSelect() { return GetEngineShort(25, kRun); }
// SelectLine assigns 0 here before it places the start and then the end of the new selection.
void CQLT32Ctrl::SetSelect(short newValue) { EngineSet(25, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetTabAdd() { return static_cast<LONG>(GetEngineLong(99, kRun)); }
void CQLT32Ctrl::SetTabAdd(LONG newValue) { EngineSet(99, EngineValue(newValue)); }

short CQLT32Ctrl::GetTabCount() { return GetEngineShort(98, kRun); }
void CQLT32Ctrl::SetTabCount(short newValue) { EngineSet(98, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetTabDel() { return static_cast<LONG>(GetEngineLong(100, kRun)); }
void CQLT32Ctrl::SetTabDel(LONG newValue) { EngineSet(100, EngineValue(newValue)); }

BOOL CQLT32Ctrl::GetTabEnabled() { return GetEngineCached(91, &m_tabEnabled, kAnyMode); }
void CQLT32Ctrl::SetTabEnabled(BOOL newValue) {
    m_tabEnabled = newValue;
    EngineSet(91, EngineValue(newValue));
}

short CQLT32Ctrl::GetTabStep() { return GetEngineShort(86, kRun); }
void CQLT32Ctrl::SetTabStep(short newValue) { EngineSet(86, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetTextFormatted() { return static_cast<LONG>(GetEngineLong(135, kRun)); }
// ReformatForResize and GetDominantCharFormat assign -1 before they rely on the layout.
// ReformatForResize clears bit 0x40000 of the event mask around the call; a direct assignment
// leaves the mask as it is.
void CQLT32Ctrl::SetTextFormatted(LONG newValue) { EngineSet(135, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetTopIndent() { return static_cast<LONG>(GetEngineLong(85, kRun)); }
void CQLT32Ctrl::SetTopIndent(LONG newValue) { EngineSet(85, EngineValue(newValue)); }

short CQLT32Ctrl::GetUnDoAction() { return GetEngineShort(140, kRun); }
void CQLT32Ctrl::SetUnDoAction(short newValue) {
    // The engine gets the value first, then the control is marked modified, whether or not the
    // value differs from the previous one.
    EngineSet(140, EngineValue(newValue));
    SetModifiedFlag();
}

short CQLT32Ctrl::GetWriteProtect() { return GetEngineCached(15, &m_writeProtect, kAnyMode); }
void CQLT32Ctrl::SetWriteProtect(short newValue) {
    m_writeProtect = newValue;
    EngineSet(15, EngineValue(newValue));
}

short CQLT32Ctrl::GetdpAlignment() { return GetEngineCached(49, &m_dpAlignment, kRun); }
void CQLT32Ctrl::SetdpAlignment(short newValue) {
    m_dpAlignment = newValue;
    EngineSet(49, EngineValue(newValue));
}

LONG CQLT32Ctrl::GetdpBorder() { return static_cast<LONG>(GetEngineLong(102, kRun)); }
void CQLT32Ctrl::SetdpBorder(LONG newValue) { EngineSet(102, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetdpTabAdd() { return static_cast<LONG>(GetEngineLong(94, kRun)); }
void CQLT32Ctrl::SetdpTabAdd(LONG newValue) { EngineSet(94, EngineValue(newValue)); }

short CQLT32Ctrl::GetdpTabCount() { return GetEngineShort(93, kRun); }
void CQLT32Ctrl::SetdpTabCount(short newValue) { EngineSet(93, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetdpTabDel() { return static_cast<LONG>(GetEngineLong(95, kRun)); }
void CQLT32Ctrl::SetdpTabDel(LONG newValue) { EngineSet(95, EngineValue(newValue)); }

short CQLT32Ctrl::GetdpTabStep() { return GetEngineShort(86, kRun); }
void CQLT32Ctrl::SetdpTabStep(short newValue) { EngineSet(86, EngineValue(newValue)); }

LONG CQLT32Ctrl::GetdpTopIndent() { return static_cast<LONG>(GetEngineLong(52, kRun)); }
void CQLT32Ctrl::SetdpTopIndent(LONG newValue) { EngineSet(52, EngineValue(newValue)); }

short CQLT32Ctrl::GetAlignment() { return GetEngineShort(82, kRun); }
void CQLT32Ctrl::SetAlignment(short newValue) { EngineSet(82, EngineValue(newValue)); }

short CQLT32Ctrl::GetLimitFontColors() { return GetEngineShort(148, kRun); }
void CQLT32Ctrl::SetLimitFontColors(short newValue) {
    EngineSet(148, EngineValue(newValue));
    SetModifiedFlag();
}

short CQLT32Ctrl::GetTagReadSelect() { return GetEngineShort(149, kRun); }
void CQLT32Ctrl::SetTagReadSelect(short newValue) {
    EngineSet(149, EngineValue(newValue));
    SetModifiedFlag();
}

// Reads the live mask, so during a CSilentEvents guard or a ScaledFormatRange drawing it returns
// the reduced value.
LONG CQLT32Ctrl::GetEventMask() { return m_eventMask; }
void CQLT32Ctrl::SetEventMask(LONG newValue) {
    // The guards put back the mask they saved when they began, so a value assigned while one is
    // active is lost when it ends.
    m_eventMask = newValue;
    SetModifiedFlag();
}

LONG CQLT32Ctrl::GetID() { return m_controlId; }
// Held by the control alone; the engine is not told of the number.
void CQLT32Ctrl::SetID(LONG newValue) {
    m_controlId = newValue;
    SetModifiedFlag();
}

short CQLT32Ctrl::GetFontAllCaps() { return GetEngineShort(41, kRun); }
void CQLT32Ctrl::SetFontAllCaps(short newValue) { EngineSet(41, EngineValue(newValue)); }

// ---- properties that do more than forward a value

BOOL CQLT32Ctrl::GetShowHidden() { return m_showHidden; }
void CQLT32Ctrl::SetShowHidden(BOOL newValue) {
    // GetShowHidden answers from this member without asking the engine, so this line is what makes
    // the new value readable. A change of number 144 that bypasses this setter would not show in
    // the getter.
    m_showHidden = newValue;
    EngineSet(144, EngineValue(newValue));
    SetModifiedFlag();
}

// Returns what the engine holds under number 66, not what was last assigned, because the setter
// drops its argument.
BOOL CQLT32Ctrl::GetBackPictureRefresh() { return GetEngineLong(66, kRun); }
// Any assignment refreshes: the engine always receives 0.
void CQLT32Ctrl::SetBackPictureRefresh(BOOL) { EngineSet(66, 0); }

// Values outside the scroll-bar styles (0 auto, 1 invisible, 2 visible)
// change nothing.
short CQLT32Ctrl::GetScrollBarH() { return GetEngineCached(63, &m_scrollBarH, kAnyMode); }
void CQLT32Ctrl::SetScrollBarH(short newValue) {
    // The check comes before both writes, so for -1 or 3 the copy and the engine still agree on
    // the old style; 0, 1 and 2 pass.
    if (newValue < 0 || newValue > 2) return;
    m_scrollBarH = newValue;
    EngineSet(63, EngineValue(newValue));
}

short CQLT32Ctrl::GetScrollBarV() { return GetEngineCached(62, &m_scrollBarV, kAnyMode); }
void CQLT32Ctrl::SetScrollBarV(short newValue) {
    // The same range as for the horizontal bar, again tested before the copy changes.
    if (newValue < 0 || newValue > 2) return;
    m_scrollBarV = newValue;
    EngineSet(62, EngineValue(newValue));
}

short CQLT32Ctrl::GetObjectRefreshMethod() { return GetEngineShort(147, kAnyMode); }
void CQLT32Ctrl::SetObjectRefreshMethod(short newValue) {
    // The getter reads the engine into a local slot and not into this member, so the member keeps
    // the last assigned value and is not refreshed by a read.
    m_objectRefreshMethod = newValue;
    EngineSet(147, EngineValue(newValue));
    SetModifiedFlag();
}

// Answers from the base class's modified flag and not from m_dataChanged, so a setter in this file
// that calls SetModifiedFlag also turns DataChanged to TRUE.
BOOL CQLT32Ctrl::GetDataChanged() { return IsModified() ? TRUE : FALSE; }
// The container learns that the bound property (InternalBound) changed,
// whatever value was assigned.
void CQLT32Ctrl::SetDataChanged(BOOL newValue) {
    m_dataChanged = newValue;
    // Assigning FALSE clears the modified flag, and with it the mark left by earlier property
    // changes.
    SetModifiedFlag(newValue);
    // 55 is a dispatch id here, unrelated to the engine number 55 that DPtoParF uses.
    BoundPropertyChanged(55);
}

// Read from and written to the document directly, without an engine number, so it works in design
// mode too. ScaledFormatRange starts that much above the target rectangle: with rc.top 1000 and a
// header height of 300, drawing starts at y = 700.
LONG CQLT32Ctrl::GetHeaderHeight() { return EnsureControlDocument(this)->headerHeight; }
void CQLT32Ctrl::SetHeaderHeight(LONG newValue) {
    EnsureControlDocument(this)->headerHeight = newValue;
    SetModifiedFlag();
}

LONG CQLT32Ctrl::GetBulletIndent() { return EnsureControlDocument(this)->bulletIndent; }
void CQLT32Ctrl::SetBulletIndent(LONG newValue) {
    // Only stores the number and marks the control modified; no layout is requested here.
    EnsureControlDocument(this)->bulletIndent = newValue;
    SetModifiedFlag();
}

short CQLT32Ctrl::GetBorderStyle() { return m_borderStyle; }
void CQLT32Ctrl::SetBorderStyle(short newValue) {
    m_borderStyle = newValue;
    // The qualifier is needed: the plain name would call this method again and recurse without
    // end.
    COleControl::SetBorderStyle(newValue);
    SetModifiedFlag();
}

// ---- pictures: the control holds them; the engine fetches the background
// picture from the control and gets the palette holder's address (its first
// member is the picture's interface).

LPPICTUREDISP CQLT32Ctrl::GetBackPicture() { return m_backPicture.GetPictureDispatch(); }
void CQLT32Ctrl::SetBackPicture(LPDISPATCH newValue) {
    // Null, or an object that is not a picture, empties the holder.
    HoldPicture(m_backPicture, newValue);
    SetModifiedFlag();
    // Sent last, because the engine fetches the picture from the control; sent before HoldPicture,
    // it would find the previous one. The 0 carries no picture.
    EngineSet(22, 0);
}

// GetPictureDispatch adds a reference to what it returns, so the caller releases it; the result is
// null when no picture is held.
LPPICTUREDISP CQLT32Ctrl::GetPalette() { return m_palette.GetPictureDispatch(); }
void CQLT32Ctrl::SetPalette(LPDISPATCH newValue) {
    HoldPicture(m_palette, newValue);
    SetModifiedFlag();
    // The engine reads the held picture through its interface (the
    // holder keeps it alive meanwhile).
    LPPICTUREDISP picture = m_palette.GetPictureDispatch();
    // Converted to IDispatch* before the cast to LPARAM, so the number is the address of that
    // interface. It is 0 when the holder is empty.
    EngineSet(146, reinterpret_cast<LPARAM>(static_cast<IDispatch*>(picture)));
    // Gives back the reference that GetPictureDispatch added; the holder still has its own.
    if (picture) picture->Release();
}

// The engine takes the picture last assigned to ExtObjPicture when SET 133
// hands it to the embedded object; the holder is empty afterwards.
IDispatch* CQLT32Ctrl::TakeExtObjPicture() {
    // The flag allows one take per assignment: a second call returns null until SetExtObjPicture
    // sets it again.
    if (!m_extObjPicturePending) return nullptr;
    m_extObjPicturePending = false;
    LPPICTUREDISP picture = m_extObjPicture.GetPictureDispatch();
    // Emptying the holder drops its reference, but the one added by GetPictureDispatch just before
    // remains and passes to the caller. In the reverse order there would be nothing left to
    // return.
    m_extObjPicture.SetPictureDispatch(nullptr);
    return picture;
}

LPPICTUREDISP CQLT32Ctrl::GetExtObjPicture() {
    ThrowIfDesignMode();
    // The engine answers the object's picture without a reference of ours;
    // the caller gets a counted one.
    LPDISPATCH slot = nullptr;
    // The slot is pointer-sized, unlike the 32-bit slots of the numeric getters.
    EngineGet(133, &slot);
    LPPICTUREDISP picture = nullptr;
    // QueryInterface adds the reference that the caller will release; the slot itself is not
    // released. No object, or one without IPictureDisp, gives null.
    if (slot && FAILED(slot->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(&picture)))) picture = nullptr;
    return picture;
}
void CQLT32Ctrl::SetExtObjPicture(LPDISPATCH newValue) {
    HoldPicture(m_extObjPicture, newValue);
    // Holder and flag are set before SET 133, since the engine calls TakeExtObjPicture while
    // handling it and would otherwise get null. The flag is set for a null assignment too; the
    // take then returns the empty holder's null.
    m_extObjPicturePending = true;
    EngineSet(133, reinterpret_cast<LPARAM>(newValue));
}

void CQLT32Ctrl::HoldPicture(CPictureHolder& holder, LPDISPATCH object) {
    // A reference of our own while the holder lets go of what it held,
    // which may be the same picture.
    LPPICTUREDISP picture = AsPictureDisp(object);
    // AsPictureDisp returns an uncounted pointer, so this count is taken before the holder
    // changes.
    if (picture) picture->AddRef();
    holder.SetPictureDispatch(picture);
    // Balances the AddRef above once the holder has a reference of its own, leaving the caller's
    // count unchanged.
    if (picture) picture->Release();
}

// Returns a borrowed pointer: valid only while the caller keeps its reference to the object, and
// not to be released. Null covers both no object and an object without IPictureDisp.
LPPICTUREDISP CQLT32Ctrl::AsPictureDisp(LPDISPATCH object) {
    LPPICTUREDISP picture = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(&picture))))
        return nullptr;
    // The caller's reference keeps the picture alive.
    picture->Release();
    return picture;
}

// ---- indexed properties: the value and the index in an INDEXEDVALUE record

short CQLT32Ctrl::GetTabAlignment(short index) { return IndexedShort(101, index); }
// The index is passed on unchecked, here and in the accessors below, so its range is for the
// engine to judge. The setters work in design mode, while the getters throw there.
void CQLT32Ctrl::SetTabAlignment(short index, short newValue) { IndexedSet(101, index, newValue); }
LONG CQLT32Ctrl::GetTabLocations(short index) { return IndexedLong(97, index); }
void CQLT32Ctrl::SetTabLocations(short index, LONG newValue) { IndexedSet(97, index, newValue); }
short CQLT32Ctrl::GetdpTabAlignment(short index) { return IndexedShort(96, index); }
void CQLT32Ctrl::SetdpTabAlignment(short index, short newValue) { IndexedSet(96, index, newValue); }
LONG CQLT32Ctrl::GetdpTabLocations(short index) { return IndexedLong(92, index); }
void CQLT32Ctrl::SetdpTabLocations(short index, LONG newValue) { IndexedSet(92, index, newValue); }

LONG CQLT32Ctrl::IndexedLong(int32_t number, short index) {
    ThrowIfDesignMode();
    LPARAM value = 0;
    EngineIndexed(QLTM_GETPROPERTY, number, index, &value);
    // Keeps the low 32 bits, as LPARAM is 64 bits wide in a 64-bit build; 0xFFFFFFFF comes back as
    // -1.
    return static_cast<LONG>(value & 0xFFFFFFFF);
}

short CQLT32Ctrl::IndexedShort(int32_t number, short index) {
    ThrowIfDesignMode();
    LPARAM value = 0;
    EngineIndexed(QLTM_GETPROPERTY, number, index, &value);
    // Drops anything above the low 16 bits: 0x12345 gives 0x2345, and 0xFFFF gives -1.
    return static_cast<short>(value & 0xFFFF);
}

void CQLT32Ctrl::IndexedSet(int32_t number, short index, int32_t newValue) {
    // Widening keeps the sign, so -1 stays -1 in the record. What EngineIndexed copies back into
    // this local is discarded.
    LPARAM value = newValue;
    EngineIndexed(QLTM_SETPROPERTY, number, index, &value);
}
