// The string conversions with which the control's events and the engine's
// string properties wrap their strings (BSTRs on the automation side, ANSI
// text in the engine).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

// A BSTR of the ANSI text converted to UTF-16; a null text gives an empty
// BSTR; a negative length means up to the terminating zero.
BSTR QltAnsiToBstr(const char* text, int length);
// A BSTR that holds the ANSI bytes unchanged (byte length = the text's); a
// negative length or a null text takes the length of the text (0 for null).
BSTR QltAnsiToByteBstr(const char* text, int length);
// The UTF-16 text of a BSTR converted to ANSI and returned as a byte BSTR;
// the BSTR given stays the caller's.
BSTR QltBstrToByteBstr(BSTR text);
// Frees the BSTR held at *slot and stores a new byte BSTR of the text there.
void QltReplaceByteBstr(BSTR* slot, const char* text, int length);
// Frees a BSTR (null allowed).
void QltFreeBstr(BSTR text);
// The UTF-16 text of a BSTR as ANSI (empty for null).
std::string QltBstrToAnsi(BSTR text);

class CQLT32Ctrl;
class IQltEvents;
// The event sink a control installs at construction: each engine event is
// fired through the control's FireEvent with its by-reference arguments,
// and the host's changes come back.
IQltEvents* CreateContainerEvents(CQLT32Ctrl* control);
