// Process-wide state of the rich-text engine, declared in one place.
//
// Everything here is shared by every control instance of the process and is
// used only on the user-interface thread that owns the controls' windows;
// nothing is locked.  Each entry says who writes it.
#pragma once

#include "model/DynArr.h"
#include "model/Diagnostics.h"
#include "model/FontRec.h"
#include "formats/ObjRegistry.h"
#include "formats/PictureModule.h"
#include "formats/PictureObject.h"

#include <windows.h>

#include <cstdint>
#include <string>

class COleDocument;
class CQLT32Ctrl;

// Module start-up (CQLT32App::InitInstance): the module's instance handle,
// the null pen, the control palette built from "BITMAP_1", and the clipboard
// format registered as "Rich Text Format".
extern HINSTANCE ControlModuleHandle;
extern HPEN g_nullPen;
extern HPALETTE g_controlPalette;
extern uint16_t g_rtfClipboardFormat;

// Units (InitPixelFactors and module start-up): screen dots per inch and the
// factors derived from them.  Both twips-per-pixel factors hold 15 until
// start-up reads the screen.
extern int32_t g_screenDpiX;
extern int32_t g_screenDpiY;
extern float g_twipsPerPixelX;
extern float g_twipsPerPixelY;
extern float g_pointsPerPixelX;
extern float g_pointsPerPixelY;
extern float g_pointsPerTwipX;
extern float g_pointsPerTwipY;

// Tab stops: the tolerance within which a tab stop is found by position,
// kTabTolerance (240 twips) from module start-up; the RTF reader narrows it
// to 1 while it reads.
extern int32_t g_tabTolerance;
// Tab stops: the alignment of the stop the last NextTabX reached; line
// breaking reads it right after the call.
extern int32_t g_tabAlignReached;

// The engine's error kind: set by allocation checks and GDI failures, read
// and cleared by the control's window procedure, which reports it.
extern int32_t g_errorKind;

// The font table shared by every document (font table code).
extern FONTTABLE g_fontTable;
// The LOGFONT of every font realisation and of the font dialog (font
// mapping); every field is set before each use.
extern LOGFONTA g_sharedLogFont;

// The live-control list (control shell): the controls alive in run mode,
// the counter of destroyed control windows that the guarded event firers
// compare, the one-second background timer and its rotation index.
extern DYNARR g_liveControls;
extern uint32_t g_destroyedWindows;
extern UINT_PTR g_liveTimer;
extern int32_t g_liveRotation;

// The control procedure: set while a control's local message loop (1325)
// runs, so that only one runs; cleared by focus loss and window
// destruction.  The client size that the off-screen bitmaps were last
// validated for (transparent-background validation frees them when a
// window grows past it or shrinks well below it).
extern int32_t g_modalLoopRunning;
extern int32_t g_backgroundCacheWidth;
extern int32_t g_backgroundCacheHeight;

// The shared printer device context of print layout (device contexts).
struct SHAREDPRINTERDC {
    HDC dc;
    int32_t useCount;
    int32_t heightLimit;      // twips, from VERTSIZE when the DC is made
    int32_t heightLimitCopy;
};
extern SHAREDPRINTERDC g_sharedPrinter;

// The shared caret (caret and selection display).
struct SHAREDCARET {
    HWND window;
    int32_t created;
    int32_t hideCount;
    int32_t height, width;  // pixels
    int32_t lastX, lastY;   // document twips where it was last placed
};
extern SHAREDCARET g_caret;

// Off-screen painting: the bitmap every control's memory device context
// paints into, sized for the largest live control; created by the first
// off-screen bracket that needs it (GetOffscreenBitmap) and deleted when the
// bracket ends or the shell frees it (FreeOffscreenBitmaps).  Null between.
extern HBITMAP g_offscreenBitmap;

// The character at the cursor (cursor state): its byte value, or -1.
extern int32_t g_cursorChar;

// The last hit test (hit testing): the character under the point (-1 past
// a line's end or in an empty paragraph) and whether the point lay over
// the line's text.
extern int32_t g_hitChar;
extern int32_t g_hitOverText;

// Change notification: set while any control of the process notifies its
// host, so that a notification started by one control suppresses the
// notifications of every control until it ends.
extern int32_t g_notifying;

// Borders: 1 while the print painter draws into a printer device context
// (it shortens the frame's line ends by one unit), else 0.
extern int32_t g_printCorrection;

// Page tables: the screen measuring device context of the document being
// laid out for print, kept while the printer measures it (owned by the
// page table that gave the document the shared printer device context).
extern HDC g_printScreenDC;

// Printing (print jobs): the first error recorded since the job opened,
// the progress dialog, the page being printed, whether print events are
// fired (0 while the control prints on its own on the default printer),
// and the page selection of whole-document printing.
extern int32_t g_printError;
extern HWND g_printDialog;
extern int32_t g_printPage;
extern int32_t g_printEvents;
extern int32_t g_printSelecting;
extern std::string g_printSelection;

// Hidden text: the lowest hidden level met by the last search for the end
// of a hidden stretch, which the block built next takes as its level
// (hidden-text code).
extern int32_t g_hiddenScanLevel;

// The object registry (object-module registration): the current module and
// the one before it, and whether objects are enabled.  Written by module
// registration and unregistration only; all start null or 0.
extern OBJREGISTRY g_objRegistry;
// Set by the first control of the process once it has registered the
// built-in object modules.
extern int32_t g_builtinModulesRegistered;
// The entry points of the built-in OLE and picture modules, filled in by
// those modules; while a slot is empty its module refuses registration and
// makes no object.
extern OBJMODULEENTRIES g_oleModuleEntries;
extern OBJMODULEENTRIES g_pictureModuleEntries;
// The built-in picture module (picture module): what its registration
// looked up and the module registered before it; all null until then.
extern PICMODULESTATE g_picModule;
// Pictures (picture object): the defaults every new picture starts with
// (frame 0, descent 4, 30 x 30 pixels), the registry of live pictures and
// their numbers (freed at process exit), and whether an external action of
// a picture runs (PictureExternAction), during which pictures write nothing.
extern PICTUREDEFAULTS g_pictureDefaults;
extern APIC_REGISTRY g_pictureRegistry;
extern int32_t g_pictureActionRunning;
// OLE objects (the OLE object code): the serial counter of the objects
// made (the last number given, from 1), the buffer every object's name is
// written into, and the process-wide container document of their items
// (made by module start-up, destroyed at shutdown; null between).
extern int32_t g_oleObjectCounter;
extern char g_oleNameBuffer[32];
extern COleDocument* g_oleContainer;
// The built-in OLE module (the OLE module code): the control's services it
// looked up at registration (null when missing) and the previous module's
// handle it was given (null at first).
extern FARPROC g_oleModuleExternAction;
extern FARPROC g_oleModuleObjLocation;
extern CQLT32Ctrl*(WINAPI* g_oleModuleGetControl)(HWND window);
extern HINSTANCE g_oleModulePrevHandle;
// The RTF destination table's intake of the words object modules register
// (TakeModuleCompoundWord of the RTF destination table from the start; null
// only when a test takes it away, and a module word then finds no table).
extern CompoundWordIntake g_compoundWordIntake;

// The RTF reader: set by every read once it has taken the document width
// it starts from, so that only the first read into an empty document after
// a reset settles the width from the document's margins; cleared by the
// control shell before loading an RTF file and before a paste.
extern int32_t g_rtfWidthSettled;
// The RTF destination table (RTF destinations): RTFCOMPOUND entries, the
// words object modules registered first (newest first), then the built-in
// destinations; built on first use, with the number of entries searched.
extern DYNARR g_compoundTable;
extern int32_t g_compoundSearchable;

// Drag and drop: the number of drag contexts the documents hold (each made
// when a drag enters a control and released when it drops or leaves).
extern int32_t g_dragContexts;

// Keyboard, mouse and scrolling: the last mouse point of a selection drag
// (client pixels, x in the low word, y in the high word), written by the
// left-button press and by the drag loop of the control procedure, read by
// TEXTCTX::DragStep; the scroll-suppression flag, set by a left-button
// press while it places the cursor and cleared by the next mouse move, so
// that TEXTCTX::ScrollToCursor leaves the view where the click was; and the
// count of thumb-track steps, written by TEXTCTX::Scroll, which updates the
// window at once every third step.
extern LPARAM g_lastDragPoint;
extern int32_t g_scrollSuppressed;
extern int32_t g_thumbSteps;

// The diagnostic trace's observer (tests only).
extern DiagnosticObserver g_diagnosticObserver;

// RTF pictures (formats/RtfPicture.cpp, ReadRtfPicture): the picture word
// table, whose values one picture group leaves for the next and from which
// the picture object takes its size, frame, descent and user strings.
struct RTFPICTWORD;
extern RTFPICTWORD g_rtfPictWords[];
