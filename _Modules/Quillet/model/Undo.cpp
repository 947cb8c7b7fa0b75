// The undo list of a document, the saved-range stack beside it, and the
// data-changed notice that every edit gives the host.
#include "model/Undo.h"
#include "model/Tags.h"

#include "model/Notify.h"
#include "layout/Tabs_fun.h"
#include "model/Hidden.h"
#include "model/Fonts.h"
#include "formats/ExtObj.h"
#include "layout/Chunks.h"
#include "model/FontRec.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <afxcoll.h>

#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

// RecordFormatRange and Replay copy kFontKeySize bytes into and out of savedFormat, so the array
// has to match that size exactly or the copies would overrun it or leave part of it unset.
static_assert(sizeof(UNDOREC::savedFormat) == kFontKeySize, "an undo record keeps a font key part");
static_assert(sizeof(UNDOPOS) == sizeof(TEXTPOS), "undo positions are text positions");

void FreeUndoChain(UNDOREC* rec) {
    // Iterative over both links: a long history holds many groups.
    std::vector<UNDOREC*> pending;
    // Whoever wants to keep the older history must clear olderGroup on the record before passing
    // it in, as EndGroup and DropLatestGroup do; otherwise the walk reaches the older groups and
    // frees them too.
    if (rec) pending.push_back(rec);
    while (!pending.empty()) {
        UNDOREC* r = pending.back();
        pending.pop_back();
        // Both links are read before the record is freed at the end of this pass. Every record is
        // expected to be reachable by one path, since a second visit would free it twice.
        if (r->olderGroup) pending.push_back(r->olderGroup);
        if (r->next) pending.push_back(r->next);
        if (r->savedBlock) r->savedBlock->DeletingDtor(1);
        delete r->tabPositions;
        delete r->tabAligns;
        // Records come from calloc, so they go back through free, while the two tab arrays were
        // made with new and are deleted.
        std::free(r);
    }
}

namespace {

UNDOPOS ToUndoPos(const TEXTPOS& p) { return UNDOPOS{p.par, p.chr, p.chunk}; }
TEXTPOS ToTextPos(const UNDOPOS& p) { return TEXTPOS{p.par, p.chr, static_cast<TEXTCHUNK*>(p.chunk)}; }

// The document of a context while it may record: none while the list is
// suspended or a replay runs.
TEXT* UndoRecordingDoc(TEXTCTX* ctx) {
    if (!ctx || !ctx->text) return nullptr;
    TEXT* doc = ctx->text;
    if (doc->undo.suspended || doc->undoOff) return nullptr;
    return doc;
}

// The zero fill from calloc matters: a kind that sets no block or tab arrays leaves those pointers
// null, which lets FreeUndoChain treat all kinds alike. The cursor is taken at the moment of
// recording, and Replay returns to it for the kinds that restore content or format.
UNDOREC* NewUndoRecord(TEXT* doc, int kind) {
    auto* rec = static_cast<UNDOREC*>(std::calloc(1, sizeof(UNDOREC)));
    if (!rec) return nullptr;
    rec->kind = kind;
    rec->cursor = ToUndoPos(doc->cursor);
    return rec;
}

// Follows next alone, so the answer covers one group and not the older ones. An empty chain counts
// as all markers.
bool UndoChainAllMarkers(const UNDOREC* rec) {
    for (; rec; rec = rec->next)
        if (rec->kind != kUndoGroup) return false;
    return true;
}

const FONTTABLE* UndoFontTable(const TEXT* doc) {
    return doc->fontTable ? doc->fontTable : &g_fontTable;
}

}  // namespace

// ---- the list

UNDOLIST::UNDOLIST() : head(nullptr), nesting(0), suspended(0) {}

// Turning recording on again starts from an empty list, because turning it off has already freed
// the records.
void UNDOLIST::Enable(int enable) {
    suspended = enable ? 0 : 1;
    if (!enable) Clear();
}

int UNDOLIST::CanUndo() const { return head && !suspended ? 1 : 0; }

// The nesting count stays as it is, so EndGroup calls still due for open groups keep their
// balance.
void UNDOLIST::Clear() {
    FreeUndoChain(head);
    head = nullptr;
}

// Takes ownership of the record in every case, so a caller must not free it afterwards, even when
// the list is suspended.
void UNDOLIST::AddRecord(UNDOREC* rec) {
    if (!rec) return;
    if (suspended) {
        FreeUndoChain(rec);
        return;
    }
    // Inside an open group the record goes right after the group's marker.
    // A group whose marker went with a clear has no head: the record then
    // starts a group of its own.
    if (nesting > 0 && head) {
        // Newest goes first: recording A and then B gives marker, B, A. Replay walks the chain in
        // that order and so reverts the later edit before the earlier one, which keeps the stored
        // positions valid.
        rec->next = head->next;
        head->next = rec;
        return;
    }
    rec->olderGroup = head;
    head = rec;
}

// Nested calls share the outermost marker and just raise the count. Suspended calls change nothing
// here or in EndGroup, so a pair must begin and end in the same suspended state to stay balanced.
void UNDOLIST::BeginGroup() {
    if (suspended) return;
    if (nesting == 0) {
        // The zero fill already gives the marker its kind, since kUndoGroup is 0. Replay passes
        // over such a record without doing anything.
        auto* marker = static_cast<UNDOREC*>(std::calloc(1, sizeof(UNDOREC)));
        if (!marker) return;
        marker->olderGroup = head;
        head = marker;
    }
    ++nesting;
}

void UNDOLIST::BeginJoinedGroup() {
    if (suspended) return;
    // With no earlier group to join, this is an ordinary group.
    if (!head) {
        BeginGroup();
        return;
    }
    // Inside an open group no new marker is made; the records simply belong to that group, and the
    // join with the previous one does not take place.
    if (nesting == 0) {
        auto* marker = static_cast<UNDOREC*>(std::calloc(1, sizeof(UNDOREC)));
        if (!marker) return;
        // The previous group's records continue the new group's chain; the
        // groups older than it move over to the new marker, so that undoing
        // or dropping the joined pair leaves the older history in place.
        marker->next = head;
        marker->olderGroup = head->olderGroup;
        head->olderGroup = nullptr;
        head = marker;
    }
    ++nesting;
}

void UNDOLIST::EndGroup() {
    if (suspended || nesting <= 0) return;
    --nesting;
    // Checked when the outermost group closes. A joined group that recorded nothing still has the
    // previous group's records in its chain, so it is kept unless those are markers as well.
    if (nesting == 0 && head && UndoChainAllMarkers(head)) {
        UNDOREC* empty = head;
        head = empty->olderGroup;
        empty->olderGroup = nullptr;
        FreeUndoChain(empty);
    }
}

void UNDOLIST::DropLatestGroup(TEXTCTX* ctx) {
    if (suspended || !head) return;
    TEXT* doc = ctx ? ctx->text : nullptr;
    if (doc) doc->undoOff = 1;
    UNDOREC* latest = head;
    head = latest->olderGroup;
    // Cutting this link first limits the free to the latest group; with it in place, the whole
    // history would go.
    latest->olderGroup = nullptr;
    FreeUndoChain(latest);
    if (doc) doc->undoOff = 0;
}

// ---- recorders

void UNDOLIST::RecordDeletion(TEXTCTX* ctx, int32_t startPar, int32_t endPar, int32_t startChr,
                              int32_t endChr) {
    // A range whose start equals its end gets no record, as there would be nothing to put back.
    TEXT* doc = UndoRecordingDoc(ctx);
    if (!doc || (startPar == endPar && startChr == endChr)) return;
    UNDOREC* rec = NewUndoRecord(doc, kUndoDeletion);
    if (!rec) return;
    rec->start = UNDOPOS{startPar, startChr, nullptr};
    rec->end = UNDOPOS{endPar, endChr, nullptr};
    // A copy of the text about to go; its objects move into the copy.  A
    // range that can't be copied keeps a record without a block.
    TEXTPOS s{startPar, startChr, nullptr}, e{endPar, endChr, nullptr};
    // The block is built from local copies of the positions, so the record's own start and end
    // cannot be altered through the pointers. The record owns the block until Replay hands it over
    // or FreeUndoChain releases it.
    rec->savedBlock = ctx->BuildHiddenBlock(&s, &e);
    AddRecord(rec);
}

void UNDOLIST::RecordInsertion(TEXTCTX* ctx, int32_t startPar, int32_t endPar, int32_t startChr,
                               int32_t endChr) {
    // Just the range is kept: undoing an insertion means removing what lies between the two
    // positions, so no text has to be saved.
    TEXT* doc = UndoRecordingDoc(ctx);
    if (!doc || (startPar == endPar && startChr == endChr)) return;
    UNDOREC* rec = NewUndoRecord(doc, kUndoInsertion);
    if (!rec) return;
    rec->start = UNDOPOS{startPar, startChr, nullptr};
    rec->end = UNDOPOS{endPar, endChr, nullptr};
    AddRecord(rec);
}

// The newest record: the head, or inside an open group the record right
// after the group's marker (records of an open group are linked there).
static UNDOREC* UndoLatestRecord(const UNDOLIST& list) {
    UNDOREC* top = list.head;
    if (top && list.nesting > 0 && top->kind == kUndoGroup) top = top->next;
    return top;
}

// Tells whether new typing directly continues a record. Any other kind of record, or a gap in
// position, makes the caller start a new one.
static bool UndoTypingEndsAt(const UNDOREC* rec, int32_t par, int32_t chr) {
    return rec && rec->kind == kUndoTyping && rec->end.par == par && rec->end.chr == chr;
}

// Expects the cursor already behind an ordinary character, but for Enter still in the paragraph
// being split. Consecutive characters grow one typing record, so a run of typing is undone in one
// step.
void UNDOLIST::RecordTypedChar(TEXTCTX* ctx, int ch) {
    TEXT* doc = UndoRecordingDoc(ctx);
    if (!doc) return;
    const TEXTPOS cur = doc->cursor;
    UNDOREC* top = UndoLatestRecord(*this);
    // Enter right after typing extends the typing over the paragraph break.
    if (ch == 13 && UndoTypingEndsAt(top, cur.par, cur.chr)) {
        top->end = UNDOPOS{cur.par + 1, 0, nullptr};
        return;
    }
    // With the cursor at 5 after a character, the character occupies 4 to 5. A typing record
    // ending at 4 is extended to 5; otherwise a new record starts at 4.
    if (!UndoTypingEndsAt(top, cur.par, cur.chr - 1)) {
        UNDOREC* rec = NewUndoRecord(doc, kUndoTyping);
        if (!rec) return;
        rec->start = UNDOPOS{cur.par, cur.chr - 1, nullptr};
        AddRecord(rec);
        top = UndoLatestRecord(*this);
        if (top != rec) return;
    }
    top->end = ToUndoPos(cur);
    // Enter puts no character before the cursor, so the start assumed above moves forward by one.
    // For a new record made at paragraph 2, character 7, the start goes from 6 to 7 and the end
    // becomes paragraph 3, character 0, which covers just the break.
    if (ch == 13) {
        top->start.chr += 1;
        top->end = UNDOPOS{cur.par + 1, 0, nullptr};
    }
}

// The same joining as for single characters, over the length of the text. With 5 characters and
// the cursor at 12, the text began at 7: a typing record ending at 7 is extended to 12, otherwise
// a new one covers 7 to 12.
void UNDOLIST::RecordTypedText(TEXTCTX* ctx, const char* text) {
    TEXT* doc = UndoRecordingDoc(ctx);
    if (!doc || !text) return;
    int32_t n = static_cast<int32_t>(std::strlen(text));
    const TEXTPOS cur = doc->cursor;
    UNDOREC* top = UndoLatestRecord(*this);
    if (!UndoTypingEndsAt(top, cur.par, cur.chr - n)) {
        UNDOREC* rec = NewUndoRecord(doc, kUndoTyping);
        if (!rec) return;
        rec->start = UNDOPOS{cur.par, cur.chr - n, nullptr};
        AddRecord(rec);
        top = UndoLatestRecord(*this);
        if (top != rec) return;
    }
    top->end = ToUndoPos(cur);
}

// Moves the end of the newest record if it is a typing record; its start stays put, so the range
// undone grows or shrinks by the given amounts.
void UNDOLIST::ShiftTyping(TEXTCTX* ctx, int32_t parDelta, int32_t chrDelta) {
    if (!UndoRecordingDoc(ctx)) return;
    UNDOREC* top = UndoLatestRecord(*this);
    if (!top || top->kind != kUndoTyping) return;
    top->end.par += parDelta;
    top->end.chr += chrDelta;
}

void UNDOLIST::RecordFormatRange(TEXTCTX* ctx, int32_t startPar, int32_t endPar, int32_t startChr,
                                 int32_t endChr, int kind) {
    TEXT* doc = UndoRecordingDoc(ctx);
    if (!doc || (startPar == endPar && startChr == endChr) || doc->parCount <= 0) return;
    // Opened after the early returns, so that each path from here reaches the matching EndGroup.
    // All the runs saved below are then undone in one step.
    BeginGroup();
    auto clampPar = [doc](int32_t p) { return p < 0 ? 0 : (p >= doc->parCount ? doc->parCount - 1 : p); };
    startPar = clampPar(startPar);
    endPar = clampPar(endPar);
    const FONTTABLE* table = UndoFontTable(doc);
    for (int32_t p = startPar; p <= endPar; ++p) {
        TEXTPAR* par = ParAt(doc, p);
        if (!par) continue;
        int32_t len = par->charCount;
        // The first and last paragraphs are cut to the requested characters and those between are
        // taken whole. An offset beyond the paragraph's end is pulled back to its length.
        int32_t from = (p == startPar) ? std::min(std::max(startChr, 0), len) : 0;
        int32_t to = (p == endPar) ? std::min(std::max(endChr, 0), len) : len;
        const DYNARR* runs = (kind == kUndoFont) ? &par->fontRuns : &par->colourRuns;
        int32_t runStart = 0;
        for (unsigned i = 0; i < runs->count && runStart < to; ++i) {
            const TEXTRUN* run = runs->At<TEXTRUN>(i);
            int32_t runEnd = std::min(run->end, len);
            // A run starts where the one before it ended. With runs ending at 4 and 10 and a
            // request for 2 to 7, this yields records for 2 to 4 and 4 to 7, each holding its own
            // old value.
            int32_t b = std::max(runStart, from), d = std::min(runEnd, to);
            // Advanced before the test below, so that a run lying outside the range still sets
            // where the next one begins.
            runStart = run->end;
            if (b >= d) continue;
            UNDOREC* rec = NewUndoRecord(doc, kind);
            if (!rec) break;
            rec->start = UNDOPOS{p, b, nullptr};
            rec->end = UNDOPOS{p, d, nullptr};
            if (kind == kUndoFont) {
                // The key's contents are saved instead of the table index, so a later renumbering
                // of the font table does not touch this record.
                if (run->value >= 0 && run->value < table->count)
                    std::memcpy(rec->savedFormat, &table->records[run->value], kFontKeySize);
            } else {
                rec->savedColour = run->value;
            }
            AddRecord(rec);
        }
    }
    EndGroup();
}

void UNDOLIST::RecordParFormat(TEXTCTX* ctx, int32_t index, const TEXTPAR* par) {
    TEXT* doc = UndoRecordingDoc(ctx);
    if (!doc || !par) return;
    UNDOREC* rec = NewUndoRecord(doc, kUndoParFormat);
    if (!rec) return;
    // Paragraph-wide records use just the paragraph number; the character stays 0 and the cursor
    // position is kept separately.
    rec->start = UNDOPOS{index, 0, nullptr};
    rec->end = UNDOPOS{index, 0, nullptr};
    rec->firstIndent = par->firstIndent;
    rec->leftIndent = par->leftEdge;
    rec->textWidth = par->textWidth;
    rec->align = par->Align();
    AddRecord(rec);
}

void UNDOLIST::RecordTabs(TEXTCTX* ctx, const TEXTPAR* par, int32_t index) {
    TEXT* doc = UndoRecordingDoc(ctx);
    if (!doc || !par) return;
    UNDOREC* rec = NewUndoRecord(doc, kUndoTabs);
    if (!rec) return;
    rec->start = UNDOPOS{index, 0, nullptr};
    rec->end = UNDOPOS{index, 0, nullptr};
    // The record owns both arrays, and FreeUndoChain deletes them with it.
    rec->tabPositions = new CDWordArray();
    rec->tabAligns = new CWordArray();
    GetTabs(par, rec->tabPositions, rec->tabAligns);
    AddRecord(rec);
}

void UNDOLIST::RenumberRuns(TEXT* doc, int32_t* counter) {
    if (suspended || !doc) return;
    FONTTABLE* table = doc->fontTable ? doc->fontTable : &g_fontTable;
    std::unordered_set<const UNDOREC*> seen;
    std::vector<UNDOREC*> pending;
    if (head) pending.push_back(head);
    while (!pending.empty()) {
        UNDOREC* r = pending.back();
        pending.pop_back();
        // A record already visited is skipped, so its block is not renumbered twice.
        if (!seen.insert(r).second) continue;
        if (r->olderGroup) pending.push_back(r->olderGroup);
        if (r->next) pending.push_back(r->next);
        // The same counter is passed on to every block, and records without a block hold no font
        // index that would need changing.
        if (r->savedBlock) RenumberBlockRuns(r->savedBlock, table, counter);
    }
}

// ---- replay

void UNDOLIST::Replay(TEXTCTX* ctx) {
    if (suspended || !head || !ctx || !ctx->text) return;
    TEXT* doc = ctx->text;
    // This flag also stops the saved-range recorders, which look at it and not at the list's
    // suspended state.
    doc->undoOff = 1;
    // Operations replayed below may open and close undo groups of their
    // own; the list stays suspended meanwhile so that none of them can take
    // the place of the group being undone.
    suspended = 1;
    // Walks the latest group alone, newest record first; older groups hang on olderGroup and are
    // not touched.
    for (UNDOREC* rec = head; rec; rec = rec->next) {
        TEXTPOS start = ToTextPos(rec->start), end = ToTextPos(rec->end);
        switch (rec->kind) {
        case kUndoDeletion: {
            ctx->AcquireDC();
            ctx->SetCursor(start.par, start.chr, 0, 1, 0);
            doc->selStart = start;
            doc->selEnd = end;
            if (rec->savedBlock) {
                LISTELEMENT* block = rec->savedBlock;
                // The record gives up the block before it is expanded, so dropping the group
                // afterwards does not free it a second time.
                rec->savedBlock = nullptr;
                TEXTPOS at = start, stop = end;
                ctx->ExpandHiddenBlock(block, &at, 0, &stop);
                MarkDataChanged(ctx->control, kChangeKindData, -1);
                RecalcParPositions(doc, start.par, 0);
            }
            ctx->SetCursor(rec->cursor.par, rec->cursor.chr, 0x1000, 1, 0);
            break;
        }
        // Typing and insertion records both describe text that was added, so one path serves them:
        // the recorded range becomes the selection and is replaced.
        case kUndoInsertion:
        case kUndoTyping:
            ctx->AcquireDC();
            ctx->SetCursor(start.par, start.chr, 0, 1, 0);
            doc->selStart = start;
            doc->selEnd = end;
            doc->anchor = start;
            ctx->InsertString("", 15, 0, nullptr, 0);
            break;
        case kUndoFont:
            doc->selStart = start;
            doc->selEnd = end;
            BeginCharFormatChange(doc);
            // Overwrites the key part of the pending format after the change has been begun;
            // whatever follows the first kFontKeySize bytes stays as BeginCharFormatChange left
            // it.
            std::memcpy(&doc->pending, rec->savedFormat, kFontKeySize);
            ctx->FormatSelection();
            ctx->SetCursor(rec->cursor.par, rec->cursor.chr, 0x1000, 1, 0);
            break;
        case kUndoColour: {
            doc->selStart = start;
            doc->selEnd = end;
            TEXTPAR* par = ParAt(doc, start.par);
            if (par) {
                MarkDataChanged(ctx->control, kChangeKindData, -1);
                SetRunRange(&par->colourRuns, par->charCount, start.chr, end.chr, rec->savedColour);
                PARITER it{};
                it.Init(doc, start.par);
                // The paragraph's lines were laid out with the old state, so they are discarded
                // and laid out again after the runs change.
                DiscardParLines(doc, &it);
                ctx->EnsureLayout(&it);
            }
            ctx->SetCursor(rec->cursor.par, rec->cursor.chr, 0x1000, 1, 0);
            break;
        }
        case kUndoParFormat:
        case kUndoTabs: {
            TEXTPAR* par = ParAt(doc, start.par);
            if (!par) break;
            if (rec->kind == kUndoParFormat) {
                par->firstIndent = rec->firstIndent;
                par->leftEdge = rec->leftIndent;
                par->leftIndent = rec->leftIndent;
                par->textWidth = rec->textWidth;
                // The low three bits hold the alignment and the rest of the field is preserved.
                // For example, 0x1A with a saved value of 1 becomes 0x18 | 1 = 0x19.
                par->align = (par->align & ~7) | (rec->align & 7);
            } else if (rec->tabPositions && rec->tabAligns) {
                SetTabs(nullptr, start.par, par, rec->tabPositions, rec->tabAligns);
            }
            ctx->SetCursor(rec->cursor.par, rec->cursor.chr, 0, 1, 0);
            PARITER it{};
            it.Init(doc, start.par);
            DiscardParLines(doc, &it);
            ctx->EnsureLayout(&it);
            MarkDataChanged(ctx->control, kChangeKindData, -1);
            break;
        }
        default:
            break;
        }
    }
    // Has to come before the drop, because DropLatestGroup returns at once on a suspended list and
    // the group just undone would stay at the head.
    suspended = 0;
    DropLatestGroup(ctx);
    ctx->NotifyChanges(0);
    SafeInvalidateRect(ctx->hwnd, nullptr, FALSE);
    doc->undoOff = 0;
}

// ---- the saved-range stack

SAVEDRANGE* TEXTCTX::PushSavedRange() {
    TEXT* doc = text;
    // Entries occupy slots 1 up to kSavedRangeCount - 1, and a depth of 0 means empty. The caller
    // must have checked that there is a document.
    if (doc->savedDepth < kSavedRangeCount - 1) {
        ++doc->savedDepth;
    } else {
        // Full: the oldest entry goes, with its block.
        if (doc->savedRanges[1].block) doc->savedRanges[1].block->DeletingDtor(1);
        // Moves slots 2 and up down by one. Were the count 5, the three entries in slots 2 to 4
        // would land in 1 to 3, and the depth would stay at 4.
        std::memmove(&doc->savedRanges[1], &doc->savedRanges[2],
                     sizeof(SAVEDRANGE) * (kSavedRangeCount - 2));
    }
    // After a shift this slot still holds a copy of the entry now one below, block pointer
    // included. It is blanked without freeing, since the block belongs to the lower slot.
    SAVEDRANGE* entry = &doc->savedRanges[doc->savedDepth];
    *entry = SAVEDRANGE{};
    return entry;
}

void TEXTCTX::PopSavedRange() {
    TEXT* doc = text;
    if (!doc || doc->savedDepth == 0) return;
    SAVEDRANGE& entry = doc->savedRanges[doc->savedDepth];
    // The entry owns its block, so it is released before the slot is blanked.
    if (entry.block) entry.block->DeletingDtor(1);
    entry = SAVEDRANGE{};
    --doc->savedDepth;
}

// Despite the name, this empties the saved-range stack and leaves the undo list and its nesting
// alone.
void TEXTCTX::CloseUndoGroups() {
    if (!text) return;
    while (text->savedDepth > 0) PopSavedRange();
}

void TEXTCTX::RecordReplacedRange(int32_t length) {
    TEXT* doc = text;
    if (!doc || doc->undoOff) return;
    SAVEDRANGE* entry = PushSavedRange();
    entry->kind = 0;
    entry->start = doc->selStart;
    // A length of -1 takes the whole selection. Any other length counts characters from the
    // selection's start within the same paragraph: from character 3, a length of 4 ends at 7.
    if (length == -1) {
        entry->end = doc->selEnd;
    } else {
        entry->end = doc->selStart;
        entry->end.chr += length;
    }
    entry->cursor = doc->cursor;
    TEXTPOS s = entry->start, e = entry->end;
    entry->block = BuildHiddenBlock(&s, &e);
}

void TEXTCTX::RecordShowHiddenToggle(int32_t newValue) {
    TEXT* doc = text;
    if (!doc || doc->undoOff) return;
    SAVEDRANGE* entry = PushSavedRange();
    // The shift by one keeps the values 0 and 1 apart from kind 0, which marks a replaced range:
    // they are stored as 1 and 2.
    entry->kind = newValue + 1;
    entry->start = doc->cursor;
    entry->end = doc->cursor;
    entry->cursor = doc->cursor;
}

// Replaces just the end of the newest entry; its start, cursor and block remain as they were
// recorded.
void TEXTCTX::SetUndoEntryEnd(const TEXTPOS* position) {
    if (!text || text->undoOff || !position) return;
    SAVEDRANGE& entry = text->savedRanges[text->savedDepth];
    entry.end = *position;
}

// ---- utilities

int MarkDataChanged(CQLT32Ctrl* control, int32_t kind, int32_t value) {
    // Any nonzero value counts as true, so 1 and -1 have the same effect, and 0 reports the
    // document as unchanged.
    if (kind == kChangeKindData && control)
        SetDataChangedOfControl(control, value ? VARIANT_TRUE : VARIANT_FALSE);
    return 0;
}

// The length is in bytes and leaves out the terminator, so a two-character wide string gives 4. A
// null length pointer is allowed.
BSTR BStrByteLen(BSTR string, uint32_t* length) {
    if (length) *length = string ? SysStringByteLen(string) : 0;
    return string;
}

// Skips at most one line end: "\r\n" is passed whole, but of "\n\r" just the first character is.
// The terminating zero matches neither test, so the pointer does not run past the string.
const char* SkipLineEnd(const char* text) {
    if (!text) return text;
    if (*text == '\r') ++text;
    if (*text == '\n') ++text;
    return text;
}
