// The control's C interface for hosts: plain functions a host calls directly
// with the control's dispatch pointer (font table, cursor and coordinates,
// tags, case, a few switches) and the helpers that pack and unpack format
// words.
//
// Every function that takes a host resolves the control behind the pointer
// through its QltStruct method (ResolveControlFromDispatch) and works through
// an engine context bound to it; a pointer that resolves to no control gets
// the neutral answer given with each function and changes nothing.  Texts
// cross as BSTRs of single-byte (Windows-1252) characters, as everywhere in
// the C interface.
//
// Also part of the interface, declared elsewhere: QLT_UNREGOLE and
// QLT_QLTOLELOADED (formats/ObjRegistry.h), QLT_SAVECURSOR and
// QLT_RESTORECURSOR (shell/CursorRecord.h).
#pragma once

#include <platform/export.h>

#include <windows.h>
#include <wtypes.h>

#include <cstdint>

struct IUnknown;
class CQLT32Ctrl;

extern "C" {

// ---- texts and switches

// The font table of the RTF being read, as RTF text ("{\fonttbl" ... "}");
// empty when no read is running; null without a control.
PLATFORM_EXPORT BSTR WINAPI QLT_GETLoadedRTFFT(IUnknown* host);
// Sets the document's write-protect level as it stands (caret and scroll
// bars untouched); the previous level, 0 without a control.
PLATFORM_EXPORT int16_t WINAPI QLT_SETWRITEPROTECT(IUnknown* host, int16_t level);
// Always -1.
PLATFORM_EXPORT int32_t WINAPI QLT_TABLESTATUS(IUnknown* host, int32_t value);
// Makes an object of the named kind for the control's window through the
// add-on object module, lets it draw itself at (32, 33) on the device
// context and destroys it.  Nothing without a control or an object.
PLATFORM_EXPORT void WINAPI OLETEST(IUnknown* host, HDC dc, const char* name);
// Fires the control's QLTChange event with the code 0x80000000 and the two
// values.
PLATFORM_EXPORT void WINAPI QLT_USERCHANGE(IUnknown* host, int32_t value1, int32_t value2);
// Returns the previous colour-control mode and sets the new one when its
// low 16 bits are not 0 (bit 0: the off-screen painter realises the
// document's palette in the window's device context); 0 without a control.
PLATFORM_EXPORT int16_t WINAPI QLT_COLOR_CONTROL(IUnknown* host, int32_t mode);

// ---- fonts of the desktop

// The face of font family number index (from 0) on the desktop's device
// context; empty when there are fewer families.
PLATFORM_EXPORT BSTR WINAPI GET_FONTNAME(int32_t index);
// Entry index (from 0) of the face's enumeration: -1 for a TrueType or
// device font (any size), else its character height in points (0 when it
// repeats the previous entry's); 0 for an empty face or no such entry.
PLATFORM_EXPORT int32_t WINAPI GET_FONTSIZE(int32_t index, const char* face);

// ---- case

// Upper- or lower-cases the selected characters in place (system case
// mapping) and repaints; no undo step and no change mark.  1 when a
// character changed, else 0 (also without a control).
PLATFORM_EXPORT int16_t WINAPI QLT_TOUPPER(IUnknown* host);
PLATFORM_EXPORT int16_t WINAPI QLT_TOLOWER(IUnknown* host);

// ---- format words

// Border word: sides in bits 0-3 (1 left, 2 right, 4 top, 8 bottom), style
// in bits 8-10 (0 single, 1 thick, 2 double), shadow in bit 11.
PLATFORM_EXPORT int32_t WINAPI MAKE_BORDER(int16_t sides, int16_t style, int16_t shadow);
PLATFORM_EXPORT void WINAPI GET_BORDER(int32_t border, int16_t* sides, int16_t* style, int16_t* shadow);
// Shadow word: four 4-bit fields from the highest, the first 0-14 and the
// others 0-15; 0 when a field lies outside.  A null out is skipped.
PLATFORM_EXPORT int32_t WINAPI MAKE_SHADOW(int16_t first, int16_t second, int16_t third, int16_t fourth);
PLATFORM_EXPORT void WINAPI GET_SHADOW(int32_t shadow, int16_t* first, int16_t* second, int16_t* third,
                                       int16_t* fourth);
// Underline word: style in bits 10-13 (0 none), double in bit 8, colour
// index in bits 0-7; -1 reads as 1024 and 0xF000 (not given) gives only the
// colour, 16.  A null out is skipped.
PLATFORM_EXPORT int32_t WINAPI MAKE_UNDERLINE(int16_t style, int16_t isDouble, int16_t colour);
PLATFORM_EXPORT void WINAPI GET_UNDERLINE(int32_t underline, int16_t* style, int16_t* isDouble, int16_t* colour);
// The index of the colour in the fixed 16-colour table, 16 when it is not
// one of them.
PLATFORM_EXPORT int32_t WINAPI COLOR_INDEX(COLORREF colour);

// ---- paragraphs and lines

// The paragraph's top and height (twips), first-line indent, line spacing,
// space after (bottom indent) and space before (top indent): 1, or 0 with
// every out -1 for a paragraph outside the document; 0 without a control.
PLATFORM_EXPORT int32_t WINAPI GET_PARDET(IUnknown* host, int32_t par, int32_t* top, int32_t* height,
                                          int32_t* firstIndent, int32_t* lineSpacing, int32_t* bottomIndent,
                                          int32_t* topIndent);
// Lays the paragraph out; the top (document twips) and the height of its
// line: 1, or 0 with both -1 when the paragraph or the line does not exist;
// 0 without a control.
PLATFORM_EXPORT int32_t WINAPI GET_LINETOPHEIGHT(IUnknown* host, int32_t par, int32_t line, int32_t* top,
                                                 int32_t* height);

// ---- tags

// Select the count-th block tagged with the value from the selection
// (forward for count >= 0, backward for a negative count): the number of
// blocks passed, 0x80000000 when none is found, 0 without a control.
PLATFORM_EXPORT int32_t WINAPI FIND_HTAG(IUnknown* host, int32_t tag, int32_t count);
PLATFORM_EXPORT int32_t WINAPI FIND_NTAG(IUnknown* host, int32_t tag, int32_t count);
PLATFORM_EXPORT int32_t WINAPI FIND_PTAG(IUnknown* host, int32_t tag, int32_t count);

// ---- the font table and the current font

// Gives the selection the face (upper-cased, at most 31 characters),
// character set and family (negative: 0); the three arguments get back
// those of the font-table record that the format found or added.
PLATFORM_EXPORT void WINAPI SET_FONT(IUnknown* host, BSTR* face, int16_t* charset, int16_t* family);
// A font record from its values (size in points, underline -1 = 1024 and
// below -1 = 0): an index outside the table finds or adds the record, one
// inside replaces that record and lays the document out again.  The
// record's index, 0 without a control.
PLATFORM_EXPORT int16_t WINAPI FontTablePut(IUnknown* host, int32_t index, int32_t family, int32_t charset,
                                            const char* face, double size, int32_t width, int32_t bold,
                                            int32_t italic, int32_t underline, int32_t strike, int32_t allCaps,
                                            int32_t shadow, int32_t subSup);
// The values of record index (size in whole points; bold, italic and strike
// -1 when set): -1; 0, with the outs left alone, for an index outside the
// table or without a control.  A null out is skipped.
PLATFORM_EXPORT int16_t WINAPI FontTableGet(IUnknown* host, int32_t index, int32_t* family, int32_t* charset,
                                            BSTR* face, int32_t* size, int32_t* width, int32_t* bold,
                                            int32_t* italic, int32_t* underline, int32_t* strike,
                                            int32_t* allCaps, int32_t* shadow, int32_t* subSup);

// ---- cursor and coordinates

// The caret position (document twips) of (paragraph, character) without
// moving the cursor: a negative paragraph counts as 0, a character with
// bit 15 set as 0.  The character there, -1 for none; 0 without a control.
PLATFORM_EXPORT int16_t WINAPI QLT_CURTOXY(IUnknown* host, int32_t par, int32_t chr, int32_t* x, int32_t* y);
// The text position under the document point (twips); the character there,
// -1 for none; 0 without a control.
PLATFORM_EXPORT int16_t WINAPI QLT_XYTOCUR(IUnknown* host, int32_t x, int32_t y, int32_t* par, int32_t* chr);

// ---- the control's 16-colour table

// Entry index (0-15) becomes the colour and the control repaints.
PLATFORM_EXPORT void WINAPI SET_FontColor(IUnknown* host, int32_t index, COLORREF colour);
// Entry index (0-15); 0 for any other index or without a control.
PLATFORM_EXPORT COLORREF WINAPI GET_FontColor(IUnknown* host, int32_t index);

}  // extern "C"

// ---- the entries behind the dispatch methods GetPTagBlockRect and
// SelectPTagBlock (called from inside the control as ::GetPTagBlockRect and
// ::SelectPTagBlock)

// The rectangle of the block of paragraphs on page `page` whose P tags lie
// from firstTag to lastTag: left 0, right the document width, top and
// bottom in the page's own y (on pages after the first shifted by the first
// page's extra height).  1 when the block was found (the rectangle is
// written only then), else 0.
int GetPTagBlockRect(CQLT32Ctrl* control, int32_t firstTag, int32_t lastTag, int32_t page, RECT* rect);
// Selects from the first paragraph tagged firstTag through the paragraphs
// tagged lastTag (the page is not used): 1 when a paragraph with the last
// tag was met.
int SelectPTagBlock(CQLT32Ctrl* control, int32_t firstTag, int32_t lastTag, int32_t page);
