// HTML entity escaping of 8-bit (Windows-1252) text.
#pragma once
#include <afxwin.h>

// The text with every character outside the safe set (letters, digits,
// the blank and - = [ ] \ ; ' , . / ? : { } ! @ ~ # $ % ^ * ( ) _ +)
// replaced by its entity.  A null text gives an empty string.
CString EscapeHtmlEntities(const char* text);
// The entity of one character: "&name;" from the module's entity table, or
// the numeric "&#n;" for a character without a name.
CString EncodeHtmlChar(char c);
