// RTF destinations: the process-wide table of the words that open a
// destination group, and the reader's handlers of those groups (headers and
// footers, the document comment, refused groups, embedded objects in
// "\object" groups and the objects of the words that object modules
// register).  The font and colour tables have files of their own.
#include "formats/RtfDestinations.h"

#include "formats/ExtObj.h"
#include "formats/RtfReader.h"
#include "formats/Stream.h"
#include "model/DynArr.h"
#include "model/HeadFoot.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t kCompoundGrowth = 5;
constexpr int kCompoundSearched = kBuiltinCompounds - 1;  // the empty word is never searched
// A header or footer text with its terminator.
constexpr int32_t kRtfCaptureSize = 32767;

int CompoundFontTable(RtfReader* r) { return r->ReadFontTable(); }
int CompoundColourTable(RtfReader* r) { return r->ReadColorTable(); }
int CompoundReject(RtfReader* r) { return r->RejectGroup(); }
int CompoundSkip(RtfReader* r) { return r->SkipGroup(); }
int CompoundObject(RtfReader* r) { return r->ReadObjectGroup(); }
int CompoundObjectData(RtfReader* r) { return r->ReadObjectDataGroup(); }
int CompoundComment(RtfReader* r) { return r->ReadCommentGroup(); }
int CompoundPlainGroup(RtfReader* r) {
    r->ReadPlainGroup();
    return 0;
}

struct BUILTINCOMPOUND {
    const char* word;
    RtfWordHandler handler;
    int32_t captureKind;  // the header or footer text the group becomes, -1 none
};

// The built-in destinations by kind.  Longer words come before the words
// they begin with ("\headerl" before "\header"), since a group matches the
// first word its text begins with.
const BUILTINCOMPOUND kBuiltinCompoundTable[kBuiltinCompounds] = {
    {"\\fonttbl", CompoundFontTable, -1},
    {"\\colortbl", CompoundColourTable, -1},
    {"\\footnote", CompoundReject, -1},
    {"\\stylesheet", CompoundReject, -1},
    {"\\pict", CompoundReject, -1},
    {"\\headerl", CompoundSkip, 1},
    {"\\footerl", CompoundSkip, 11},
    {"\\headerr", CompoundSkip, 2},
    {"\\footerr", CompoundSkip, 12},
    {"\\headerf", CompoundSkip, 3},
    {"\\footerf", CompoundSkip, 13},
    {"\\header", CompoundSkip, 0},
    {"\\footer", CompoundSkip, 10},
    {"\\info", CompoundReject, -1},
    // A field's result is the text it shows (a hyperlink's text, a page
    // reference): the group is read as a plain one, and its instruction
    // group, like every \fldinst group, is passed over.
    {"\\field", CompoundPlainGroup, -1},
    {"\\xe", CompoundReject, -1},
    {"\\tc", CompoundReject, -1},
    {"\\object", CompoundObject, -1},
    {"\\*\\objdata", CompoundObjectData, -1},
    {"\\result", CompoundSkip, -1},
    {"\\*\\QLTComment", CompoundComment, -1},
    {"\\*", CompoundReject, -1},
    {"", CompoundPlainGroup, -1},
};

// Appends a built-in entry whose kind is its place; 1, or 0 when the table
// could not grow.
int AddCompound(const char* word, RtfWordHandler handler) {
    RTFCOMPOUND entry{};
    std::strncpy(entry.word, word, kRtfWordLength - 1);
    entry.handler = handler;
    entry.kind = g_compoundTable.count;
    return DAReplace__(&g_compoundTable, g_compoundTable.count, 0, &entry, 1) ? 1 : 0;
}

// While a destination reads tokens, it counts as an open group, so that its
// closing brace ends it also at the top level of a fragment.
struct RtfDestinationLevel {
    explicit RtfDestinationLevel(RtfReader* reader) : r(reader) { ++r->depth; }
    ~RtfDestinationLevel() { --r->depth; }
    RtfDestinationLevel(const RtfDestinationLevel&) = delete;
    RtfDestinationLevel& operator=(const RtfDestinationLevel&) = delete;
    RtfReader* r;
};

HWND RtfReaderWindow(const RtfReader* r) {
    if (r->owner) return r->owner->GetWindow();
    return r->doc ? r->doc->window : nullptr;
}

// After a call out to an object module: false (the read stops) when the
// control went away, else the reader takes the document the control holds
// now.
bool RtfRefreshDocument(RtfReader* r) {
    if (r->ControlGone()) {
        r->status = kRtfStop;
        return false;
    }
    TEXT* doc = nullptr;
    if (r->owner) GetControlTextPtrs(r->owner, &doc, nullptr);
    if (doc) r->doc = doc;
    return true;
}

// Whether the last character the object read from the stream was the
// closing brace of its group.
bool RtfObjectClosedGroup(const QLTSTREAM* s, const char* chunkBefore, int32_t posBefore) {
    if (!s->chunk || s->pos <= 0 || s->pos > s->len) return false;
    if (s->chunk == chunkBefore && s->pos <= posBefore) return false;  // it read nothing
    return s->chunk[s->pos - 1] == '}';
}

// Lets the object (null: none was made) read itself from the stream at the
// cursor.  Whatever is left of the group after it is skipped.  A loaded
// object goes into the paragraph under construction, one object character
// marking its place; an object that failed is released and the status
// becomes 2.
void RtfLoadObject(RtfReader* r, EXTOBJ* object) {
    if (!RtfRefreshDocument(r)) {
        if (object) object->DeletingDtor(1);
        return;
    }
    bool loaded = false;
    if (!object) {
        if (r->SkipGroup()) return;
    } else {
        object->x = kExtObjNotPlaced;
        object->y = kExtObjNotPlaced;
        QLTSTREAM* s = r->stream;
        s->SetCount(r->cur, 0);
        const char* chunkBefore = s->chunk;
        const int32_t posBefore = s->pos;
        loaded = object->Read(s, "rtf") != 0;
        if (!RtfRefreshDocument(r)) {
            object->DeletingDtor(1);
            return;
        }
        const bool closed = RtfObjectClosedGroup(s, chunkBefore, posBefore);
        // Reading goes on where the object stopped.
        r->NextChunk();
        if (r->status == kRtfStop || (!closed && r->SkipGroup())) {
            object->DeletingDtor(1);
            return;
        }
    }
    if (!loaded) {
        if (object) object->DeletingDtor(1);
        r->status = kRtfObjectFailed;
        return;
    }
    r->AppendChar(kChObjectAlt);
    DYNARR* list = &r->par.objects;
    if (list->sizeLess1 == 0) DAConstruct__(kPtrElemSize, list, 4, 0, "RtfDestinations", __LINE__);
    if (r->status == kRtfStop || !DAReplace__(list, list->count, 0, &object, 1)) {
        object->DeletingDtor(1);
        r->status = kRtfStop;
    }
}

}  // namespace

// ---- the table

int RegisterBuiltinCompounds() {
    int added = 0;
    for (const BUILTINCOMPOUND& entry : kBuiltinCompoundTable) added += AddCompound(entry.word, entry.handler);
    g_compoundSearchable = kCompoundSearched;
    return added;
}

int EnsureCompoundTable() {
    if (g_compoundTable.count > 0) return 1;
    if (g_compoundTable.sizeLess1 == 0)
        DAConstruct__(sizeof(RTFCOMPOUND), &g_compoundTable, kCompoundGrowth, 0, "RtfDestinations", __LINE__);
    if (RegisterBuiltinCompounds() == kBuiltinCompounds) return 1;
    FreeCompoundTable();
    return 0;
}

void FreeCompoundTable() {
    if (g_compoundTable.count > 0) DADestruct__(&g_compoundTable);
    g_compoundSearchable = 0;
}

extern "C" PLATFORM_EXPORT int WINAPI AppendCompoundToTable(const char* word, NewExtObjFn creator) {
    // A word goes in front of a complete table only: registered first, it
    // would keep the built-in destinations out for good.
    if (!word || std::strlen(word) >= static_cast<size_t>(kRtfWordLength) || !EnsureCompoundTable())
        return g_compoundSearchable;
    RTFCOMPOUND entry{};
    std::strcpy(entry.word, word);
    entry.creator = creator;
    entry.kind = g_compoundSearchable + 1;
    if (!DAReplace__(&g_compoundTable, 0, 0, &entry, 1)) return g_compoundSearchable;
    return ++g_compoundSearchable;
}

int TakeModuleCompoundWord(const char* word, NewExtObjFn creator) {
    if (!EnsureCompoundTable()) return 0;
    const int32_t before = g_compoundSearchable;
    return AppendCompoundToTable(word, creator) > before ? 1 : 0;
}

void GetControlTextPtrs(CQLT32Ctrl* control, TEXT** doc, CONTROLDATA** data) {
    CONTROLDATA* block = control ? control->GetControlData() : nullptr;
    if (data) *data = block;
    if (doc) *doc = block ? block->doc : nullptr;
}

// ---- lookup

int RtfReader::TryDestination() {
    if (!SkipSpace()) return 1;  // input ended: the read has stopped
    if (!EnsureCompoundTable()) return 0;
    const char* in = cur;
    const int searched = g_compoundSearchable < g_compoundTable.count ? g_compoundSearchable : g_compoundTable.count;
    for (int i = 0; i < searched; ++i) {
        const RTFCOMPOUND* entry = g_compoundTable.At<RTFCOMPOUND>(static_cast<unsigned>(i));
        const bool registered = entry->kind >= kBuiltinCompounds;
        const char* word = entry->word;
        // A registered "\*" word also matches its text written without the "\*".
        if (registered && word[0] == '\\' && word[1] == '*' && in[1] != '*') word += 2;
        const size_t length = strnlen(word, kRtfWordLength);
        if (length == 0 || std::strncmp(in, word, length) != 0) continue;
        cur += length;
        if (registered) {
            ReadExternalCompound(i);
        } else {
            captureKind = kBuiltinCompoundTable[entry->kind].captureKind;
            if (entry->handler && entry->handler(this)) status = kRtfStop;
        }
        return 1;
    }
    return 0;
}

// ---- groups skipped, captured or refused

int RtfReader::SkipGroup() {
    const int32_t kind = captureKind;
    captureKind = -1;
    char* text = nullptr;
    int32_t length = 0;
    if (kind >= 0) {
        text = static_cast<char*>(std::calloc(kRtfCaptureSize, 1));
        if (!text) {
            status = kRtfStop;
            return 1;
        }
    }
    // The blank that delimits a header or footer word is no part of its
    // text: the writer puts it there, and a text kept with it would grow by
    // one blank on every save and reload.
    bool first = true;
    bool escaped = false;
    int nesting = 1;
    for (;;) {
        if (*cur == 0) {
            if (!NextChunk()) {
                std::free(text);
                status = kRtfStop;
                return 1;
            }
            continue;
        }
        const char c = *cur;
        if (first && text && c == ' ') {
            first = false;
            ++cur;
            continue;
        }
        first = false;
        if (!escaped && c == '{') {
            ++nesting;
        } else if (!escaped && c == '}') {
            if (nesting == 1) break;
            --nesting;
        }
        escaped = !escaped && c == '\\';
        if (text) {
            if (length >= kRtfCaptureSize - 1) {
                std::free(text);
                status = kRtfStop;
                return 1;
            }
            text[length++] = c;
        }
        ++cur;
    }
    if (text) {
        text[length] = 0;
        StoreHeaderFooterText(kind, text);
        std::free(text);
    }
    ++cur;  // the group's closing brace
    return 0;
}

void RtfReader::StoreHeaderFooterText(int kind, const char* text) {
    const bool header = kind >= 0 && kind < kHeadFootSlots;
    const bool footer = kind >= 10 && kind < 10 + kHeadFootSlots;
    if (!doc || (!header && !footer)) return;
    if (!doc->headFoot) doc->headFoot = new (std::nothrow) HEADFOOTTEXT();
    if (!doc->headFoot) return;
    if (header)
        doc->headFoot->SetHeader(kind, text);
    else
        doc->headFoot->SetFooter(kind - 10, text);
}

int RtfReader::RejectGroup() {
    if (ParseError()) {
        status = kRtfStop;
        return 1;
    }
    return SkipGroup();
}

// ---- the document comment

int RtfReader::ReadCommentGroup() {
    if (!SkipSpace()) return 1;
    if (*cur == '}') {
        ++cur;  // an empty comment ends with its own brace
        return 0;
    }
    RtfDestinationLevel level(this);
    const int32_t outer = mode;
    mode = kRtfModeComment;
    for (;;) {
        if (!ReadToken() || status == kRtfStop) return 1;
        if (*cur == '}') {
            ++cur;
            break;
        }
    }
    status = kRtfReading;
    mode = outer;
    return 0;
}

// ---- embedded objects

int RtfReader::ReadObjectGroup() {
    RtfDestinationLevel level(this);
    const int32_t outer = mode;
    for (;;) {
        if (!ReadToken() || status == kRtfStop) return 1;
        if (status == kRtfObjectFailed) {
            // The object was abandoned: the rest of its group goes unread.
            if (SkipGroup()) return 1;
            break;
        }
        if (*cur == '}') {
            ++cur;
            break;
        }
    }
    status = kRtfReading;
    mode = outer;
    return 0;
}

int RtfReader::ReadObjectDataGroup() {
    const int32_t outer = mode;
    mode = kRtfModeObject;
    if (ReadObjectData()) return 1;
    // The group has been read to its closing brace, an object that failed
    // with it; reading goes on normally after it.
    status = kRtfReading;
    mode = outer == kRtfModeObject ? kRtfModeText : outer;
    return 0;
}

int RtfReader::ReadObjectData() {
    if (status == kRtfObjectFailed) {
        mode = kRtfModeText;
        return SkipGroup();
    }
    RtfDestinationLevel level(this);
    while (mode == kRtfModeObject) {
        if (!ReadToken() || status == kRtfStop) return 1;
        if (mode != kRtfModeObject) break;  // an object took the data and its group
        if (status == kRtfObjectFailed) {
            mode = kRtfModeText;
            return SkipGroup();
        }
        if (*cur == '}') {
            // The group ended before any data: object mode ends with it.
            ++cur;
            mode = kRtfModeText;
        }
    }
    return status == kRtfStop ? 1 : 0;
}

void RtfReader::StartObjectFromText() {
    mode = kRtfModeText;
    if (singleLine) {
        // A single-line document holds no objects: the data is passed over.
        SkipGroup();
        return;
    }
    RtfLoadObject(this, CreateExternalObject(RtfReaderWindow(this), ""));
}

int RtfReader::ReadExternalCompound(int entry) {
    if (entry < 0 || entry >= g_compoundTable.count) return SkipGroup();
    const NewExtObjFn creator = g_compoundTable.At<RTFCOMPOUND>(static_cast<unsigned>(entry))->creator;
    const int32_t outer = mode;
    mode = kRtfModeText;  // the object character goes into the paragraph
    RtfLoadObject(this, creator ? creator(RtfReaderWindow(this), nullptr, kNewObjectMode) : nullptr);
    if (status == kRtfStop) return 1;
    // The group is behind the cursor whether its object loaded or not, so a
    // failed object leaves nothing for later words to trip over.
    status = kRtfReading;
    mode = outer;
    return 0;
}
