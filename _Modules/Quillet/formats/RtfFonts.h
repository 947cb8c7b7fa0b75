// The RTF reader's font table: the fonts an RTF text defines and the map
// from its font numbers to them.
#pragma once

struct TEXT;
class CTmpFontArray;
class CFontRecodArray;

CTmpFontArray* NewTmpFontArray();
void DeleteTmpFontArray(CTmpFontArray* fonts);
CFontRecodArray* NewFontRecodArray();
void DeleteFontRecodArray(CFontRecodArray* numbers);
// Frees the text of the font table the read met last.
void FreeRtfFontTableText(TEXT* doc);
