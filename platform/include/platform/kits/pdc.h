// The PDF creation kit: makes a PDF document by handing out one device
// context per page, into which the caller draws with the ordinary GDI
// functions.
//
//   HPDCDOC doc = PdcStartDoc("C:\\out\\resume.pdf", NULL, "Producer", "Title",
//                             NULL, NULL, NULL, NULL, PDC_OVERWRITE);
//   HDC page = PdcStartPage(doc, 12240, 15840);   // Letter, in twips
//   ... draw into page ...
//   PdcEndPage(doc);                               // may take a while
//   PdcEndDoc(doc);                                // the file is complete
//
// Output is vector PDF: shapes stay shapes, fonts are embedded (as
// subsets) and text can be searched and copied.  The file appears under its
// name only when PdcEndDoc succeeds; until then it is written to a hidden
// temporary file in the same folder, which a failed or abandoned document
// leaves nowhere.
//
// Page device contexts: each page's DC is a printer DC of 1440 dots per
// inch (one device unit is one twip) whose whole page is printable, so a
// caller that maps one logical unit to one twip draws in device units.  A
// page DC draws only while its page is open; it stays a valid handle (whose
// drawing does nothing) until PdcEndDoc, which deletes the DCs of all pages.
// The caller must not delete them.
//
// Threads: one document's calls may come from different threads (a page may
// be ended on a worker thread while another thread drew it), provided no two
// of them run at the same time for the same document and nobody draws into
// a page while it is being ended.  The calls on one document are serialised
// by the kit.
//
// Errors: the functions fail with NULL or FALSE and set the last error
// (GetLastError): ERROR_INVALID_HANDLE for a handle that names no open
// document, ERROR_INVALID_PARAMETER for calls out of order or bad sizes,
// ERROR_FILE_EXISTS, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED or
// ERROR_DISK_FULL from the file system.
#pragma once
#include <platform/export.h>
#include <windef.h>
#include <winbase.h>

// An open PDF document.
typedef struct PDCDOC__* HPDCDOC;

// PdcStartDoc option flags.
// Replace a file already at the path; without it PdcStartDoc fails with
// ERROR_FILE_EXISTS when the file exists (and PdcEndDoc fails, leaving the
// file alone, when one appeared meanwhile).
#define PDC_OVERWRITE 0x00000001
// Write PDF 1.4, which the oldest readers take; without it PDF 1.5.
#define PDC_PDF14 0x00000002
#define PDC_VALID_OPTIONS (PDC_OVERWRITE | PDC_PDF14)

extern "C" {
// Opens a document that will be written to `path` (Windows-1252, '\' or
// '/').  The text arguments (Windows-1252) go into the document
// information and may be NULL: `author`, `producer` (the program that makes
// the document), `title`, `subject`, `keywords`.  `created` and `modified`
// are UTC times, or NULL: the creation date is then the time of this call,
// and no modification date is written.  `options` is a combination of the
// PDC_* flags; others fail with ERROR_INVALID_PARAMETER.  Returns NULL when
// the path cannot be written.
PLATFORM_API HPDCDOC WINAPI PdcStartDoc(LPCSTR path, LPCSTR author, LPCSTR producer, LPCSTR title,
                                        LPCSTR subject, LPCSTR keywords, const SYSTEMTIME* created,
                                        const SYSTEMTIME* modified, DWORD options);
// Opens the next page, `width` x `height` twips (1/1440 inch, each at most
// 200 inches), and returns the DC to draw it into; NULL when a page is
// already open or the size is out of range.
PLATFORM_API HDC WINAPI PdcStartPage(HPDCDOC doc, int width, int height);
// Ends the open page and writes it into the document; this is the slow
// step.  FALSE when no page is open or writing failed (the document is then
// damaged: PdcEndDoc will fail).
PLATFORM_API BOOL WINAPI PdcEndPage(HPDCDOC doc);
// Ends an open page, completes the file and puts it at its path.  The
// handle and the page DCs are invalid afterwards, whatever the result;
// FALSE when the file could not be written (nothing is left behind then).
PLATFORM_API BOOL WINAPI PdcEndDoc(HPDCDOC doc);
}
