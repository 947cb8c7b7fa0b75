// The RTF font table: the family names shared by the reader and the writer,
// the size of the font table text a read keeps, and the life of the
// reader's two font arrays.
//
// The reader turns every entry of an RTF font table into a TMPFONT (family,
// face, character set, pitch, in the order read) and a FontRecod that maps
// the entry's RTF font number to it; both arrays belong to the reader and
// live for one read.  While the read runs, the document holds the raw text
// of the last font table read ("{\fonttbl" ... "}").
#pragma once

#include <windows.h>

#include <cstdint>

struct TEXT;
class CTmpFontArray;
class CFontRecodArray;

// The family words of RTF font entries by family index (the pitch and family
// bits of a font record shifted right by 4); entries 7-15 are empty.
constexpr int kRtfFamilyCount = 16;
extern const char* const kRtfFamilyNames[kRtfFamilyCount];

// The buffer of the font table text, its terminator included.
constexpr int32_t kRtfFontTableTextSize = 32000;
// A face as the reader keeps it, its terminator included: a face of 32
// characters keeps its first 31, a longer one stops the read.
constexpr int kRtfFaceSize = 32;

// The reader's arrays: new and empty, or null when memory runs out; the
// deleting forms destroy every element first (null is allowed).
CTmpFontArray* NewTmpFontArray();
void DeleteTmpFontArray(CTmpFontArray* fonts);
CFontRecodArray* NewFontRecodArray();
void DeleteFontRecodArray(CFontRecodArray* numbers);

// The code page of a font's character set: EASTEUROPE 1250, RUSSIAN 1251,
// GREEK 1253, TURKISH 1254, HEBREW 1255, ARABIC 1256, BALTIC 1257, ANSI and
// DEFAULT 1252, SYMBOL the symbol code page; 0 for a set without one.
UINT RtfCharsetCodePage(int32_t charset);
// The character set of a code page (1250 EASTEUROPE ...); -1 for none.
int32_t RtfCodePageCharset(UINT codePage);

// Frees the document's font table text (null document or text allowed).
void FreeRtfFontTableText(TEXT* doc);
