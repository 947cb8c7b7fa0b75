// Object parameters and object access: the parameter walker and its
// operations, the exported entry points over them, inserting an object from
// a description, the object under the caret and an object's place.
#include "formats/ObjParams.h"

#include "formats/ExtObj.h"
#include "formats/ObjRegistry.h"
#include "layout/Caret.h"
#include "layout/Chunks.h"
#include "layout/Units.h"
#include "model/Notify.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// ---- the list of names

PARMLIST::~PARMLIST() {
    // The list owns its strings and frees them with free, so a string handed to Add must come from
    // the malloc family.
    for (int32_t i = 0; i < count; ++i) std::free(items[i]);
    std::free(items);
}

// Takes ownership of the string only when it answers 0. On 1 (null, a name already listed in any
// letter case, or no memory) the string still belongs to the caller; "WIDTH" is refused after
// "Width".
int PARMLIST::Add(char* string) {
    if (!string) return 1;
    for (int32_t i = 0; i < count; ++i)
        if (strcasecmp(items[i], string) == 0) return 1;
    // The result goes to a separate pointer so that a failed realloc leaves the old array and its
    // count intact.
    char** grown = static_cast<char**>(std::realloc(items, sizeof(char*) * static_cast<size_t>(count + 1)));
    if (!grown) return 1;
    items = grown;
    items[count++] = string;
    return 0;
}

// The text need not be terminated, as ListNames passes just the front part of a name; the extra
// zeroed byte ends the copy. The copy is freed again when Add refuses it.
int PARMLIST::AddCopy(const char* text, size_t length) {
    char* copy = static_cast<char*>(std::calloc(length + 1, 1));
    if (!copy) return 1;
    std::memcpy(copy, text, length);
    if (Add(copy) == 0) return 0;
    std::free(copy);
    return 1;
}

// Joins the names without separators, each behind a count that is the name's length plus one:
// "Width" and "Top" give "006=Width004=Top". An empty list gives an empty string, and null means
// no memory. The caller frees the result with free.
char* PARMLIST::ToText() const {
    size_t total = 1;
    // Sixteen spare bytes a name hold the count, even at ten digits, and the equals sign.
    for (int32_t i = 0; i < count; ++i) total += std::strlen(items[i]) + 16;
    char* out = static_cast<char*>(std::calloc(total, 1));
    if (!out) return nullptr;
    char* at = out;
    for (int32_t i = 0; i < count; ++i) {
        const size_t length = std::strlen(items[i]);
        at += std::snprintf(at, total - static_cast<size_t>(at - out), "%03d=%s", static_cast<int>(length + 1),
                            items[i]);
    }
    return out;
}

// ---- the walker

int PARAMWORD::VisitChunk(TEXTCTX*, TEXTPAR*, TEXTCHUNK*) { return 1; }

// Moves the mark of one paragraph into the walk-wide redraw flag and clears it, so that the next
// paragraph starts unmarked. RunParamWalk discards a layout on the answer, and SetObjParam looks
// at redraw once at the end.
int PARAMWORD::TakeChanged() {
    const int was = changed;
    if (was) redraw = 1;
    changed = 0;
    return was;
}

namespace {

// A BSTR of single-byte characters as a text and its length.
size_t ParamBstrLength(BSTR text) { return text ? SysStringByteLen(text) : 0; }
const char* ParamBstrText(BSTR text) { return text ? reinterpret_cast<const char*>(text) : ""; }

// A leading blank is refused here just as ListNames leaves such names out of its list.
bool ParamNameUsable(const char* name) { return name && name[0] && name[0] != ' '; }

void ParamRectTwips(EXTOBJ* object, RECT* out) {
    RECT pixels{0, 0, 0, 0};
    object->GetRect(&pixels);
    out->left = PixelsToTwipsX(pixels.left);
    out->top = PixelsToTwipsY(pixels.top);
    out->right = PixelsToTwipsX(pixels.right);
    out->bottom = PixelsToTwipsY(pixels.bottom);
}

}  // namespace

// A value still held here was not handed on; GetObjParam clears the field when its caller takes
// the string.
PARAMWORD3::~PARAMWORD3() { SysFreeString(readValue); }

// The part of the object's name before the first blank is its kind, and the first object of a kind
// answers for all of them: after "Chart Sales", an object named "Chart Costs" is skipped. Objects
// without such a part are passed over.
int PARAMWORD3::ListNames(EXTOBJ* object) {
    const char* name = object->GetName();
    if (!name || !name[0]) return 0;
    const char* blank = std::strchr(name, ' ');
    if (!blank || blank == name) return 0;
    if (kinds.AddCopy(name, static_cast<size_t>(blank - name)) != 0) return 0;  // listed already
    // The limit ends the loop even for an object that never reports the end of its list. An abort
    // stops the whole walk, while a negative answer or an empty name ends just this object's list.
    for (int i = 0; i < kParamIndexLimit; ++i) {
        BSTR found = nullptr;
        const int answer = object->GetParamName(kindFilter, i, &found);
        const size_t length = ParamBstrLength(found);
        if (answer == kParamAbort) {
            SysFreeString(found);
            return kParamAbort;
        }
        if (answer < 0 || length == 0) {
            SysFreeString(found);
            break;
        }
        const char* text = ParamBstrText(found);
        if (text[0] == ' ') {
            // Not a name for the host.
        } else if (length >= kParamNameLimit) {
            TraceError("Too large Parameter Name", text, nullptr);
        } else {
            names.AddCopy(text, length);
        }
        SysFreeString(found);
    }
    return 0;
}

// Asks the object for the parameter's type record just to learn its index. Answers 0 with *index
// set, 1 when the object does not offer the parameter, or kParamAbort; the info string that may
// come with the record is freed here.
int PARAMWORD3::FindIndex(EXTOBJ* object, int32_t* index) {
    QLT_PARAMTYPE scratch{0, 0, nullptr};
    const int answer = object->GetParamType(kindFilter, paramName, &scratch);
    SysFreeString(scratch.info);
    if (answer == kParamAbort) return kParamAbort;
    if (answer != 0 || scratch.index < 0) return 1;
    *index = scratch.index;
    return 0;
}

// Performs the operation on one object. A 0 lets the walk go on to the next chunk and anything
// else ends it, so a read stops at the first object that delivers, while a write goes on through
// the whole range.
int PARAMWORD3::VisitChunk(TEXTCTX*, TEXTPAR*, TEXTCHUNK* chunk) {
    if (!chunk || chunk->Kind() != kChunkObject || !chunk->object) return 0;
    EXTOBJ* object = chunk->object;
    switch (operation) {
    case kParamOpNames:
        return ListNames(object);
    case kParamOpRead: {
        if (readValue) return 1;
        int32_t index = 0;
        const int found = FindIndex(object, &index);
        if (found) return found == kParamAbort ? kParamAbort : 0;
        BSTR read = nullptr;
        const int answer = object->GetParam(kindFilter, index, &read, valueKind);
        if (answer == 0) {
            readValue = read;
            return 1;
        }
        // A refused read may still have left a string behind, and the next object is then tried.
        SysFreeString(read);
        return answer == kParamAbort ? kParamAbort : 0;
    }
    case kParamOpWrite: {
        int32_t index = 0;
        const int found = FindIndex(object, &index);
        if (found) return found == kParamAbort ? kParamAbort : 0;
        const int32_t descentBefore = object->baselineDescent;
        RECT before{};
        ParamRectTwips(object, &before);
        const int answer = object->SetParam(kindFilter, index, value, valueKind);
        // A negative answer ends the walk, but objects written before this one keep their new
        // value.
        if (answer < 0) return answer;
        modified = 1;
        RECT after{};
        ParamRectTwips(object, &after);
        // Only a moved right or bottom edge or a new descent calls for a new layout; a right edge
        // going from 1440 to 2880 twips does, a new value at the same size does not.
        if (object->baselineDescent != descentBefore || after.bottom != before.bottom || after.right != before.right)
            changed = 1;
        return 0;
    }
    case kParamOpType: {
        if (!typeRecord) return 1;
        const int answer = object->GetParamType(kindFilter, paramName, typeRecord);
        if (answer == kParamAbort) return kParamAbort;
        return answer == 0 ? 1 : 0;
    }
    case kParamOpHiddenGroup:
        if (object->kind != kExtObjKindHidden) return 0;
        // The switched operation is the result itself: SelectionHasHiddenGroup sees that it is no
        // longer kParamOpHiddenGroup.
        operation = kParamOpNames;
        return 1;
    default:
        return 0;
    }
}

// Visits the chunks that start inside the selection, in document order, and answers the first
// non-zero result of VisitChunk, or 0 after the last chunk. The document's own selEnd is clamped,
// whereas selStart is clamped and swapped only as a copy.
int RunParamWalk(TEXTCTX* ctx, PARAMWORD* word) {
    TEXT* doc = ctx ? ctx->text : nullptr;
    if (!doc || !word || doc->parCount <= 0) return 0;
    ClampTextPos(doc, &doc->selEnd);
    TEXTPOS start = doc->selStart;
    TEXTPOS end = doc->selEnd;
    ClampTextPos(doc, &start);
    if (TextPosLess(end, start)) std::swap(start, end);
    const bool collapsed = TextPosEqual(start, end);

    PARITER it{};
    it.Init(doc, start.par);
    for (; it.Par() && it.IsAtOrBefore(end.par); it.Next()) {
        TEXTPAR* par = it.Par();
        const int32_t from = it.IsAt(start.par) ? start.chr : 0;
        const int32_t to = it.IsAt(end.par) ? end.chr : kParEnd;
        // Chunks come from the layout, so a paragraph that cannot be laid out is skipped.
        if (par->charCount <= 0 || EnsureParLayout(doc, par) != 1) continue;
        int32_t chars = 0;
        for (unsigned i = 0; i < par->chunks.count; ++i) {
            TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(i);
            const int32_t first = chars;
            // A text chunk counts its characters, any other chunk counts as one. With five
            // characters before an object, the object starts at 5: the selection 2 to 6 reaches
            // it, 2 to 5 does not, and a bare caret matches only at 5.
            chars += chunk->Kind() == kChunkText ? chunk->count : 1;
            const bool inRange = collapsed ? first == from : (first >= from && first < to);
            if (!inRange) continue;
            const int answer = word->VisitChunk(ctx, par, chunk);
            if (answer) return answer;
        }
        // The layout is dropped only after the loop over its chunks has ended.
        if (word->TakeChanged()) DiscardParLayout(doc, &it);
    }
    return 0;
}

// ---- the control's operations

int GetObjParam(CQLT32Ctrl* control, const char* kindFilter, const char* name, BSTR* out, int32_t valueKind) {
    if (!ParamNameUsable(name)) return 1;
    TEXTCTX ctx(control);
    PARAMWORD3 word;
    word.operation = kParamOpRead;
    word.kindFilter = kindFilter;
    word.paramName = name;
    word.valueKind = valueKind;
    RunParamWalk(&ctx, &word);
    // When no object delivered a value the caller gets an empty string and still 0, so the answer
    // does not tell a missing parameter from an empty one.
    BSTR answer = word.readValue ? word.readValue : SysAllocStringByteLen("", 0);
    // The string now belongs to the caller; without this the destructor of word would free it as
    // well.
    word.readValue = nullptr;
    if (out) *out = answer;
    else SysFreeString(answer);
    return 0;
}

int SetObjParam(CQLT32Ctrl* control, const char* kindFilter, const char* name, const char* value,
                int32_t valueKind) {
    if (!ParamNameUsable(name)) return 1;
    TEXTCTX ctx(control);
    PARAMWORD3 word;
    word.operation = kParamOpWrite;
    word.kindFilter = kindFilter;
    word.paramName = name;
    word.value = value ? value : "";
    word.valueKind = valueKind;
    RunParamWalk(&ctx, &word);
    // The two flags are separate: a write that leaves the object's size alone reports changed data
    // without invalidating the window here.
    if (word.redraw) InvalidateWithChildren(ctx.hwnd);
    if (word.modified) MarkDataChanged(control, 16);
    return 0;
}

int SelectionHasHiddenGroup(CQLT32Ctrl* control) {
    TEXTCTX ctx(control);
    PARAMWORD3 word;
    word.operation = kParamOpHiddenGroup;
    RunParamWalk(&ctx, &word);
    return word.operation == kParamOpHiddenGroup ? 0 : -1;
}

int InsertPictureFile(TEXTCTX* ctx, const char* description) {
    if (!description || !ctx || !ctx->text) return 1;
    EXTOBJ* object = CreateExternalObject(ctx->hwnd, description);
    if (!object) return 1;
    TEXT* doc = ctx->text;
    // Taken before Insert, which moves the selection. The undo record then spans from this
    // position to the selection end that Insert leaves, for example characters 4 to 5 for a single
    // object.
    const TEXTPOS before = doc->selStart;
    if (object->Insert(description) == 0) {
        // Nothing took the object: it goes, rather than being lost.
        object->DeletingDtor(1);
        return 1;
    }
    doc->undo.RecordInsertion(ctx, before.par, doc->selEnd.par, before.chr, doc->selEnd.chr);
    return 0;
}

// ---- exported entry points

int16_t QLT_GETOBJ_NAMES(IUnknown* host, const char* kindFilter, BSTR* out) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return 1;
    TEXTCTX ctx(control);
    PARAMWORD3 word;
    word.operation = kParamOpNames;
    word.kindFilter = kindFilter;
    RunParamWalk(&ctx, &word);
    char* text = word.names.ToText();
    // The BSTR is a copy of single-byte text, so the list text can be freed right after; if that
    // text could not be made, the host gets an empty string.
    BSTR answer = SysAllocStringByteLen(text ? text : "", text ? static_cast<UINT>(std::strlen(text)) : 0);
    std::free(text);
    if (out) *out = answer;
    else SysFreeString(answer);
    return 0;
}

int16_t QLT_GETOBJ_PARAM(IUnknown* host, const char* kindFilter, const char* name, BSTR* out) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return 1;
    return static_cast<int16_t>(GetObjParam(control, kindFilter, name, out, kParamAnyKind));
}

int16_t QLT_SETOBJ_PARAM(IUnknown* host, const char* kindFilter, const char* name, const char* value) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return 1;
    return static_cast<int16_t>(SetObjParam(control, kindFilter, name, value, kParamAnyKind));
}

int16_t QLT_GETOBJ_PARAMTYPE(IUnknown* host, const char* kindFilter, const char* name, QLT_PARAMTYPE* out) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control || !ParamNameUsable(name)) return 1;
    TEXTCTX ctx(control);
    PARAMWORD3 word;
    word.operation = kParamOpType;
    word.kindFilter = kindFilter;
    word.paramName = name;
    word.typeRecord = out;
    RunParamWalk(&ctx, &word);
    // 0 says that the request was valid, not that an object offered the parameter.
    return 0;
}

int16_t COPY_QLT_PARAMTYPE(const QLT_PARAMTYPE* from, QLT_PARAMTYPE* to) {
    if (!from || !to) return 1;
    to->valueKind = from->valueKind;
    to->index = from->index;
    // The new string is made before the old one is freed, so copying a record onto itself works.
    // The target's info must be null or a valid BSTR beforehand, since it is freed.
    BSTR fresh = from->info ? SysAllocStringByteLen(ParamBstrText(from->info),
                                                    static_cast<UINT>(ParamBstrLength(from->info)))
                            : nullptr;
    SysFreeString(to->info);
    to->info = fresh;
    return 0;
}

EXTOBJ* QLT_GETEXTOBJPTR(IUnknown* host) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return nullptr;
    TEXTCTX ctx(control);
    TEXT* doc = ctx.text;
    if (!doc || doc->parCount <= 0) return nullptr;
    // The hit test asks one unit below the caret's y and leaves its result in the document's own
    // cursor, which this call therefore changes.
    ctx.HitTest(doc->caret.x, doc->caret.y + 1, &doc->cursor);
    const TEXTCHUNK* chunk = doc->cursor.chunk;
    return chunk && chunk->Kind() == kChunkObject ? chunk->object : nullptr;
}

// Answers 1 and leaves both outputs untouched when the object is not found in the document; either
// output pointer may be null.
int16_t GETOBJ_LOCATION(IUnknown* host, EXTOBJ* object, int32_t* parIndex, int32_t* charOffset) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return 1;
    TEXTCTX ctx(control);
    int par = 0, chunk = 0, offset = 0;
    if (!ctx.text || !object || FindExtObj(ctx.text, object, &par, &chunk, &offset) != 1) return 1;
    if (parIndex) *parIndex = par;
    if (charOffset) *charOffset = offset;
    return 0;
}
