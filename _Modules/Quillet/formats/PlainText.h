// Plain text in and out: a document's selection written as 8-bit text with
// CR LF between paragraphs, and text read into a document one paragraph per
// line, through the RTF reader's paragraph machinery so that both readers
// insert text the same way.
#pragma once

#include <windows.h>

struct QLTSTREAM;
struct TEXT;
struct TEXTPOS;
struct RtfReader;
class CQLT32Ctrl;

// Writes the selection; 1 when everything was written, 0 on a failure.
int PutTXT(QLTSTREAM* stream, TEXT* doc);
// n characters of paragraph text: objects as the object-code character,
// line breaks as CR LF in single-line documents.  1, or 0 at a failed put.
int PutTXTChars(TEXT* doc, QLTSTREAM* stream, const char* text, int n);
// Inserts the stream's text at the position; 1, or 0 on failure.
int GetTXT(CQLT32Ctrl* control, HDC dc, TEXT* doc, TEXTPOS* position, QLTSTREAM* stream);
// One step of the read: a line or the next chunk; null when the input is
// exhausted or the read stopped.
char* GetTXTLine(RtfReader* reader);
