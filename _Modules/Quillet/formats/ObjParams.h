// Object parameters and object access.
//
// An embedded object may publish named parameters.  The host lists, reads
// and writes the parameters of the objects in the selection by object kind
// and parameter name, through the exported entry points below and through
// the control's properties.  All of them run one walker over the object
// chunks of the selection (PARAMWORD3).  The same file holds the other ways
// a host reaches objects: inserting one from a description, the object
// under the caret and an object's place in the document.
#pragma once

#include <platform/export.h>
#include <windows.h>
#include <oleauto.h>

#include <cstdint>

struct TEXTCTX;
struct TEXTPAR;
struct TEXTCHUNK;
struct EXTOBJ;
class CQLT32Ctrl;

// Value kinds of a parameter.
constexpr int32_t kParamText = 1;
constexpr int32_t kParamNumber = 2;
constexpr int32_t kParamChoice = 5;    // the value is the choice's index
constexpr int32_t kParamPicture = 13;  // a picture object's dispatch pointer as a decimal number
constexpr int32_t kParamAnyKind = 0;

// The answer with which an object asks a walk to stop at once.
constexpr int kParamAbort = -3;
// Parameter names are shorter than this; indices asked run below the other.
constexpr size_t kParamNameLimit = 100;
constexpr int kParamIndexLimit = 100;

// A parameter's type, shared with hosts (12 bytes in the exchanged form).
struct QLT_PARAMTYPE {
    int32_t valueKind;  // kParam*
    int32_t index;      // the index GetParam and SetParam take
    BSTR info;          // single-byte text: a choice's list (PARMLIST::ToText) or a hint; may be empty
};

// A list of owned heap strings, in the order they were added.
struct PARMLIST {
    char** items = nullptr;
    int32_t count = 0;

    PARMLIST() = default;
    PARMLIST(const PARMLIST&) = delete;
    PARMLIST& operator=(const PARMLIST&) = delete;
    ~PARMLIST();
    // 1 when an equal string (ignoring case) is present: the list keeps its
    // strings and the caller keeps this one.  Otherwise the list takes the
    // string over (malloc'd) and answers 0.
    int Add(char* string);
    // Adds a heap copy of the text (the copy is freed when refused).
    int AddCopy(const char* text, size_t length);
    // For every string, its length plus 1 as three decimal digits, "=" and
    // the string; a new zero-terminated heap text the caller frees.
    char* ToText() const;
};

// The walker's base: the visit of one chunk and the hand-over of the
// paragraph's layout change.
struct PARAMWORD {
    virtual ~PARAMWORD() = default;
    // Nonzero ends the whole walk with that answer.
    virtual int VisitChunk(TEXTCTX* ctx, TEXTPAR* par, TEXTCHUNK* chunk);
    // The changed flag; sets redraw when it was set, and clears it.
    virtual int TakeChanged();

    int32_t changed = 0;  // an object's size or descent changed in the current paragraph
    int32_t redraw = 0;   // some paragraph changed: the window must be repainted
};

// Operations of PARAMWORD3.
constexpr int32_t kParamOpNames = 0;
constexpr int32_t kParamOpRead = 1;
constexpr int32_t kParamOpWrite = 2;
constexpr int32_t kParamOpType = 3;
constexpr int32_t kParamOpHiddenGroup = 4;

struct PARAMWORD3 : PARAMWORD {
    ~PARAMWORD3() override;
    int VisitChunk(TEXTCTX* ctx, TEXTPAR* par, TEXTCHUNK* chunk) override;

    int32_t modified = 0;              // some parameter was set
    const char* kindFilter = nullptr;  // null or empty: every kind
    PARMLIST kinds;                    // kinds already enumerated (names)
    PARMLIST names;                    // parameter names found (names)
    int32_t operation = kParamOpNames;
    const char* paramName = nullptr;   // read, write and type
    BSTR readValue = nullptr;          // the value read (owned)
    const char* value = nullptr;       // the value to write (borrowed)
    QLT_PARAMTYPE* typeRecord = nullptr;
    int32_t valueKind = kParamAnyKind;

private:
    int ListNames(EXTOBJ* object);
    // The parameter's index through GetParamType: 0 with *index, -3 to
    // abort, else 1.
    int FindIndex(EXTOBJ* object, int32_t* index);
};

// Runs the walker over the selection's object chunks: the answer that
// ended it, or 0 when it ran to the end.
int RunParamWalk(TEXTCTX* ctx, PARAMWORD* word);

// The control's properties and methods over the selected objects.  Each
// answers 1 for a null, empty or blank-led name, else 0.
int GetObjParam(CQLT32Ctrl* control, const char* kindFilter, const char* name, BSTR* out, int32_t valueKind);
int SetObjParam(CQLT32Ctrl* control, const char* kindFilter, const char* name, const char* value,
                int32_t valueKind);
// -1 when a hidden-text group lies in the selection, else 0.
int SelectionHasHiddenGroup(CQLT32Ctrl* control);
// Makes an object from the description through the current module and has
// it insert itself; one undo step covers what it inserted.  1 when nothing
// was inserted, else 0.
int InsertPictureFile(TEXTCTX* ctx, const char* description);

extern "C" {
// host is the host's pointer to the control's dispatch interface; an
// unresolved host makes every entry answer 1 (QLT_GETEXTOBJPTR: null).
// The ToText form of the selected objects' parameter names; 0.
PLATFORM_EXPORT int16_t QLT_GETOBJ_NAMES(IUnknown* host, const char* kindFilter, BSTR* out);
PLATFORM_EXPORT int16_t QLT_GETOBJ_PARAM(IUnknown* host, const char* kindFilter, const char* name, BSTR* out);
PLATFORM_EXPORT int16_t QLT_SETOBJ_PARAM(IUnknown* host, const char* kindFilter, const char* name,
                                         const char* value);
// The record of the first selected object that knows the name.
PLATFORM_EXPORT int16_t QLT_GETOBJ_PARAMTYPE(IUnknown* host, const char* kindFilter, const char* name,
                                             QLT_PARAMTYPE* out);
// Copies kind and index and a fresh copy of the info text (the target's old
// one freed); 0, or 1 when a record is missing.
PLATFORM_EXPORT int16_t COPY_QLT_PARAMTYPE(const QLT_PARAMTYPE* from, QLT_PARAMTYPE* to);
// The object right at the caret, or null.
PLATFORM_EXPORT EXTOBJ* QLT_GETEXTOBJPTR(IUnknown* host);
// 0 with the object's paragraph index and character offset, else 1.
PLATFORM_EXPORT int16_t GETOBJ_LOCATION(IUnknown* host, EXTOBJ* object, int32_t* parIndex, int32_t* charOffset);
}
