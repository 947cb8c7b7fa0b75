// Change notification, the engine's error state and the engine's ways to
// the host.
//
// The engine tells its host what changed through the QLTChange event (the
// call context's NotifyChanges compares every watched state with the value
// last reported), through the container's DataChanged property, and through
// the process-wide error kind that the window procedure turns into the
// QLTError event with the code and text of the error table.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <objbase.h>

#include <cstdint>

class CQLT32Ctrl;

// ---- the error table

// Error kinds (indexes of the error table).
constexpr int32_t kErrNone = 0;
constexpr int32_t kErrUserDefined = 1;
constexpr int32_t kErrNoMemory = 2;
constexpr int32_t kErrNoGdiMemory = 3;
constexpr int32_t kErrNoDeviceContext = 4;
constexpr int32_t kErrTooManyParagraphs = 5;
constexpr int32_t kErrTooManyCharacters = 6;
constexpr int32_t kErrTooManyLines = 7;
constexpr int32_t kErrTooManyWords = 8;
constexpr int32_t kErrTooManyFonts = 9;
constexpr int32_t kErrTooLargeFont = 10;
constexpr int32_t kErrParse = 11;
constexpr int32_t kErrUnsupportedRtf = 12;
constexpr int32_t kErrFileName = 13;
constexpr int32_t kErrorKinds = 14;

struct QLTERRORENTRY {
    int32_t code;
    const char* text;
};

// The table row of an error kind; kinds outside the table give row 0.
const QLTERRORENTRY& ErrorTableEntry(int32_t kind);

// 1 when p is not null; else sets the error kind to 3 (no GDI memory) and
// answers 0.
int CheckAlloc(const void* p);

// The window procedure's error protocol: ClearErrorKind before a message
// for the engine; ReportErrorKind after it fires QLTError with the code and
// text of a set kind and passes them to the error-report hook.  Answers 1
// when the control went away during the event.
void ClearErrorKind();
int ReportErrorKind(CQLT32Ctrl* control, HWND window);
// The error-report hook: does nothing, answers 0.
int NullHostCallback(CQLT32Ctrl* control, int32_t code, const char* text);

// ---- diagnostic traces: compose their texts and show nothing

// Joins the texts (each may be null), each preceded by CR LF.
void TraceError(const char* a, const char* b, const char* c);
// The text followed by the two numbers.
void TraceErrorNumbers(const char* text, long a, long b);

// ---- guarded event firers: 1 when the control was destroyed during the
// event, else 0

int FireQLTChangeGuarded(CQLT32Ctrl* control, HWND window, int32_t kind, int32_t newValue, int32_t oldValue);
int FireQLTHScrollClickGuarded(CQLT32Ctrl* control, int32_t value);
int FireQLTVScrollClickGuarded(CQLT32Ctrl* control, int32_t value);

// ---- the host's DataChanged property

// Read through the control's extended control; 0 when there is none or the
// call fails.
int GetDataChangedOfControl(CQLT32Ctrl* control);
// Sends a pending resize request first, then puts DataChanged; 1 when the
// host accepted the value.
int SetDataChangedOfControl(CQLT32Ctrl* control, VARIANT_BOOL value);
// DataChanged on a dispatch interface, looked up by name.  The getter
// answers 0 when the property can't be read.
int GetHostDataChanged(IDispatch* host);
int SetHostDataChanged(IDispatch* host, VARIANT_BOOL value);

// ---- host access

// The control behind a host's dispatch pointer (its QltStruct method), or
// null.
CQLT32Ctrl* ResolveControlFromDispatch(IUnknown* host);
// The 32-bit number that the control's QltStruct method answers for it
// (0 for none): ResolveControlFromDispatch finds the control that has it
// while the control exists.
int32_t ControlStructValue(const CQLT32Ctrl* control);
// The class name registered for a file extension (without the dot), as a
// new heap string the caller frees; empty when none is registered.
char* GetClassFromExtension(const char* extension);
BSTR GetClassFromExtensionBSTR(const char* extension);
// Follows the parents up to the window without parent.
HWND GetTopLevelWindow(HWND window);

// ---- the last-notified-state record (35 words)

constexpr int kNotifyRecordWords = 35;
// Word indexes (0-based) of the record.
enum : int {
    kNotifyCounter = 0,
    kNotifyForced = 1,
    kNotifyHTag = 2,
    kNotifyNTag = 3,
    kNotifyFontIndex = 6,
    kNotifyColour = 7,
    kNotifySelStart = 8,       // paragraph, character, chunk
    kNotifySelNotEmpty = 11,
    kNotifySelEnd = 12,        // paragraph, character, chunk
    kNotifyWindowLeft = 15,
    kNotifyWindowTop = 16,
    kNotifySelStartPar = 17,
    kNotifySelEndPar = 20,
    kNotifyAlignment = 23,
    kNotifyLeftIndent = 24,
    kNotifyRightIndent = 25,
    kNotifyFirstIndent = 26,
    kNotifyIndentForce = 27,
    kNotifyHOrigin = 28,
    kNotifyVOffset = 29,
    kNotifyPage = 30,
    kNotifyLine = 31,
    kNotifyPageLine = 32,
    kNotifyFirstToLayout = 33,
    kNotifyModified = 34,
};

// The window procedure's record of a document: allocated zero-filled when
// the window is created, freed with the window.
int32_t* AllocNotifyRecord();
void FreeNotifyRecord(int32_t* record);
// Sets all forced bits, so that the next notification reports every
// watched state (ChangeEventMask set).
void ForceAllNotifications(int32_t* record);
