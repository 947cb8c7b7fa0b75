// Hidden text: folding hidden stretches into blocks and putting them back.
#include "model/Hidden.h"

#include "model/Fonts.h"
#include "formats/ExtObj.h"
#include "layout/Caret.h"
#include "layout/Chunks.h"
#include "model/Addpar.h"
#include "model/FontRec.h"
#include "model/FormatChange.h"
#include "model/ParObjects.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A document without a table of its own falls back on the process-wide one.
const FONTTABLE* HiddenFontTable(const TEXT* doc) {
    return doc && doc->fontTable ? doc->fontTable : &g_fontTable;
}

// An index outside the table gives null, which HiddenLevelTest reads as not hidden.
const FONTREC* HiddenFontRecord(const TEXT* doc, int32_t index) {
    const FONTTABLE* table = HiddenFontTable(doc);
    if (!table->records || index < 0 || index >= table->count) return nullptr;
    return &table->records[index];
}


// The hidden-text group standing at character offset of paragraph p with a
// level of at least level, or null.
LISTELEMENT* GroupAtChar(TEXT* doc, int32_t p, int32_t offset, int32_t level) {
    TEXTPAR* par = ParAt(doc, p);
    if (!par || offset < 0 || offset >= par->charCount) return nullptr;
    LISTELEMENT* found = nullptr;
    // The visitor answers true to stop, so the walk ends at the first object at or past offset; an
    // object standing there counts only if it is a hidden group of sufficient level.
    ForEachParObject(par, [&](int32_t at, TEXTCHUNK*, EXTOBJ* obj) {
        if (at < offset) return false;
        if (at == offset) {
            LISTELEMENT* group = AsHiddenGroup(obj);
            if (group && group->hiddenLevel >= level) found = group;
        }
        return true;
    });
    return found;
}

// A group for a block, linked after prev when there is one.
LISTELEMENT* NewHiddenGroup(TEXTPAR* par, int partial, int toEnd, LISTELEMENT* prev) {
    // The level comes from the global g_hiddenScanLevel as the last FindHiddenRun left it, so the
    // search belongs before the building.
    auto* group = new LISTELEMENT();
    group->paragraph = par;
    group->partial = partial;
    group->toParagraphEnd = toEnd;
    group->hiddenLevel = g_hiddenScanLevel;
    if (prev) group->LinkAfter(prev);
    return group;
}

// The whole paragraph as the record of a group: its layout is discarded
// (the objects of its chunks go back to its object list) and the record is
// copied with everything in it; the objects then belong to the copy, so the
// document's paragraph lets go of them.
TEXTPAR* CopyWholeParagraph(TEXT* doc, int32_t p) {
    TEXTPAR* par = ParAt(doc, p);
    if (!par || !par->text) return nullptr;
    PARITER it{};
    it.Init(doc, p);
    DiscardParLayout(doc, &it);
    auto* copy = static_cast<TEXTPAR*>(std::calloc(1, sizeof(TEXTPAR)));
    if (!copy) return nullptr;
    if (CopyParagraph(copy, par) != 0) {
        std::free(copy);
        return nullptr;
    }
    // The group's paragraph holds its chunks unbuilt, so that the objects
    // listed in it are bound afresh when the text is put back.
    copy->layoutFlags &= ~(kParChunksValid | kParLinesValid);
    DASetCount__(&par->objects, 0, 0);
    return copy;
}

// A piece of no characters with the paragraph's properties and the run
// values in force at offset.
TEXTPAR* EmptyParPiece(TEXT* doc, TEXTPAR* par, int32_t offset) {
    auto* piece = static_cast<TEXTPAR*>(std::calloc(1, sizeof(TEXTPAR)));
    if (!piece) return nullptr;
    CopyParProperties(doc, piece, par, 0);
    piece->text = static_cast<char*>(std::calloc(2, 1));
    const DYNARR* from[] = {&par->fontRuns, &par->colourRuns, &par->hTagRuns, &par->nTagRuns};
    DYNARR* to[] = {&piece->fontRuns, &piece->colourRuns, &piece->hTagRuns, &piece->nTagRuns};
    bool ok = piece->text != nullptr;
    // With from and to both equal to offset, CopyRunsOfRange picks just the one run that covers
    // offset, which gives the empty piece a font, colour and tags.
    for (int k = 0; k < 4 && ok; ++k) ok = CopyRunsOfRange(from[k], to[k], offset, offset) != 0;
    if (!ok) {
        CopyParagraph(piece, nullptr);
        std::free(piece);
        return nullptr;
    }
    return piece;
}

}  // namespace

// The kind field decides whether the downcast is valid; null and every other kind of object give
// null.
LISTELEMENT* AsHiddenGroup(EXTOBJ* object) {
    return object && object->kind == kExtObjKindHidden ? static_cast<LISTELEMENT*>(object) : nullptr;
}

// ---- copies

int FoldObjectsOfRange(TEXTPAR* par, DYNARR* chunks, DYNARR* objects, int32_t from, int32_t to) {
    // Moves the objects lying wholly inside the range from their chunks into the list, whose
    // earlier content is dropped. Without valid chunks it succeeds with an empty list, so a caller
    // that needs the objects has to lay the paragraph out first.
    DADestruct__(objects);
    DAConstruct__(kPtrElemSize, objects, 4, 0, "Hidden", __LINE__);
    if (!par || !chunks || !(par->layoutFlags & kParChunksValid)) return 1;
    int32_t offset = 0;
    for (unsigned i = 0; i < chunks->count; ++i) {
        TEXTCHUNK* chunk = chunks->At<TEXTCHUNK>(i);
        int kind = chunk->Kind();
        // A chunk that is not text takes up one character position, whatever its count says.
        int32_t n = (kind == kChunkText) ? chunk->count : 1;
        if (kind == kChunkObject && offset >= from && offset + n <= to) {
            EXTOBJ* obj = chunk->object;
            if (!DAReplace__(objects, objects->count, 0, &obj, 1)) {
                DADestruct__(objects);
                return 0;
            }
            if (obj) obj->Hide(par);
            // The list holds the object from here on. The chunk keeps its place in the array,
            // marked as released, so the offsets of later chunks stay right.
            chunk->object = nullptr;
            chunk->kindFlags = (chunk->kindFlags & ~kChunkKindMask) | kChunkReleased;
        }
        offset += n;
    }
    return 1;
}

// Rebases run ends to the start of the piece. For runs ending at 5, 12 and kParEnd and a range of
// 3 to 8, the copies end at 2 and 9, and the last is then stretched to kParEnd.
int CopyRunsOfRange(const DYNARR* source, DYNARR* target, int32_t from, int32_t to) {
    DAConstruct__(sizeof(TEXTRUN), target, 4, 0, "Hidden", __LINE__);
    for (unsigned i = 0; i < source->count; ++i) {
        TEXTRUN run = *source->At<TEXTRUN>(i);
        // A run's end is exclusive, so one that ends at from holds no character of the range.
        if (run.end <= from) continue;
        TEXTRUN piece{run.value, run.end - from};
        if (!DAReplace__(target, target->count, 0, &piece, 1)) {
            DADestruct__(target);
            return 0;
        }
        if (run.end >= to) break;
    }
    // The last run has to reach the paragraph's end whatever the piece's length, as it was cut
    // from a run that may end anywhere.
    if (target->count > 0) target->At<TEXTRUN>(target->count - 1u)->end = kParEnd;
    return 1;
}

// For each of the four run arrays it takes the first run that ends after offset. The font value
// goes into cachedFontIndex, from where BeginCharFormatChange can turn it into the pending format.
// A value stays as it was when no run reaches past offset.
void LoadRunValuesAt(TEXT* doc, const TEXTPAR* par, int32_t offset) {
    if (!doc || !par) return;
    const DYNARR* arrays[] = {&par->fontRuns, &par->colourRuns, &par->hTagRuns, &par->nTagRuns};
    int32_t* values[] = {&doc->cachedFontIndex, &doc->newColour, &doc->newHTag, &doc->newNTag};
    for (int k = 0; k < 4; ++k) {
        for (unsigned i = 0; i < arrays[k]->count; ++i) {
            const TEXTRUN* run = arrays[k]->At<TEXTRUN>(i);
            if (run->end > offset) {
                *values[k] = run->value;
                break;
            }
        }
    }
}

// The text and runs are copied but the objects are moved, so the source range is left with
// released chunks and is meant to be taken out of the document next. The range is cut to the
// paragraph, which lets kParEnd serve as the end; an empty range gives null.
TEXTPAR* CopyParPiece(TEXT* doc, TEXTPAR* par, int32_t from, int32_t to) {
    if (!par || !par->text) return nullptr;
    to = std::min(to, par->charCount);
    from = std::max(from, 0);
    if (from >= to) return nullptr;
    auto* piece = static_cast<TEXTPAR*>(std::calloc(1, sizeof(TEXTPAR)));
    if (!piece) return nullptr;
    CopyParProperties(doc, piece, par, 0);
    bool ok = CopyRunsOfRange(&par->fontRuns, &piece->fontRuns, from, to) &&
              CopyRunsOfRange(&par->colourRuns, &piece->colourRuns, from, to) &&
              CopyRunsOfRange(&par->hTagRuns, &piece->hTagRuns, from, to) &&
              CopyRunsOfRange(&par->nTagRuns, &piece->nTagRuns, from, to);
    int32_t n = to - from;
    // Rounds up to a multiple of 64 and adds 2 zeroed bytes, so the text is terminated: 70
    // characters take 130 bytes and 64 take 66.
    size_t size = static_cast<size_t>((n + 63) / 64 * 64 + 2);
    if (ok) piece->text = static_cast<char*>(std::calloc(size, 1));
    if (ok && piece->text)
        ok = FoldObjectsOfRange(par, &par->chunks, &piece->objects, from, to) != 0;
    if (!ok || !piece->text) {
        std::free(piece->text);
        piece->text = nullptr;
        DADestruct__(&piece->fontRuns);
        DADestruct__(&piece->colourRuns);
        DADestruct__(&piece->hTagRuns);
        DADestruct__(&piece->nTagRuns);
        DADestruct__(&piece->objects);
        DADestruct__(&piece->tabs);
        std::free(piece);
        return nullptr;
    }
    for (int32_t i = 0; i < n; ++i) {
        char ch = par->text[from + i];
        // An object's character is kept under its alternative code, so the text still has one
        // position for each object in the list.
        piece->text[i] = (ch == kChObject) ? kChObjectAlt : ch;
    }
    piece->charCount = n;
    piece->textSize = n;
    // The piece has an object list but no built chunks or lines; clearing the flags says so.
    piece->layoutFlags = 0;
    return piece;
}

// ---- searching

int HiddenLevelTest(const FONTREC* rec, int mode, int32_t level) {
    // Mode 1 looks for text hidden at level or above, the other mode for text below it. In that
    // other mode each hidden run passed over lowers g_hiddenScanLevel: runs of level 3 and then 2
    // take it from 32000 to 3 and then 2, so the weakest level of the stretch is kept.
    int32_t hidden = rec ? rec->hidden : 0;
    if (mode == 1) return hidden >= level ? 1 : 0;
    if (hidden < level) return 1;
    g_hiddenScanLevel = std::min(g_hiddenScanLevel, hidden);
    return 0;
}

// Walks the font runs from the position to the end of the document, without looking into folded
// blocks. It moves the position to the start of the run found, or leaves it where it is when the
// run already holding it fits.
int TEXTCTX::FindHiddenRun(TEXTPOS* pos, int mode, int32_t level) {
    TEXT* doc = text;
    ClampTextPos(doc, pos);
    // Each call starts the minimum afresh, so a level gathered by an earlier search is lost.
    g_hiddenScanLevel = 32000;
    for (int32_t p = pos->par; p < doc->parCount; ++p) {
        TEXTPAR* par = ParAt(doc, p);
        if (!par) continue;
        int32_t prevEnd = 0;
        bool atPosition = (p == pos->par);  // the run holding the position comes first
        for (unsigned i = 0; i < par->fontRuns.count; ++i) {
            const TEXTRUN* run = par->fontRuns.At<TEXTRUN>(i);
            // Runs ending at or before the position are passed over, though their end is kept as
            // the start of the next run.
            if (p == pos->par && run->end <= pos->chr) {
                prevEnd = run->end;
                continue;
            }
            if (HiddenLevelTest(HiddenFontRecord(doc, run->value), mode, level)) {
                // Found in the run that holds the position: the position
                // stays; otherwise it is where the run starts.
                if (!atPosition) *pos = TEXTPOS{p, prevEnd, nullptr};
                return 1;
            }
            atPosition = false;
            prevEnd = std::max(prevEnd, run->end);
        }
    }
    *pos = TEXTPOS{doc->parCount, kParEnd, nullptr};
    // Not found leaves the position one paragraph past the last; HideTextRange takes that as
    // hidden text reaching the end of the document.
    return 0;
}

// Looks for blocks whose level is at most the given one, the reverse of GroupAtChar: a search at
// level 1 passes over a block of level 2, while 32000 reaches blocks of all levels up to that.
LISTELEMENT* TEXTCTX::FindHiddenGroup(TEXTPOS* pos, int32_t level) {
    TEXT* doc = text;
    ClampTextPos(doc, pos);
    for (int32_t p = pos->par; p < doc->parCount; ++p) {
        int32_t from = (p == pos->par) ? pos->chr : 0;
        LISTELEMENT* found = nullptr;
        int32_t where = 0;
        ForEachParObject(ParAt(doc, p), [&](int32_t at, TEXTCHUNK*, EXTOBJ* obj) {
            if (at < from) return false;
            LISTELEMENT* group = AsHiddenGroup(obj);
            // Only the first group of a chain sits in the text and carries the level tested here.
            if (!group || group->hiddenLevel > level) return false;
            found = group;
            where = at;
            return true;
        });
        if (found) {
            *pos = TEXTPOS{p, where, nullptr};
            return found;
        }
    }
    *pos = TEXTPOS{doc->parCount, kParEnd, nullptr};
    return nullptr;
}

// Moves the position back over blocks that stand directly before it, so that a new block swallows
// them instead of standing beside them. It crosses a paragraph break only if the previous
// paragraph ends in such a block.
int TEXTCTX::ExtendHiddenStart(TEXTPOS* pos, int32_t level) {
    TEXT* doc = text;
    int moved = 0;
    for (;;) {
        if (pos->chr <= 0) {
            // Continue from the end of the previous paragraph.
            if (pos->par <= 0) break;
            TEXTPAR* prev = ParAt(doc, pos->par - 1);
            if (!prev || prev->charCount == 0 || !GroupAtChar(doc, pos->par - 1, prev->charCount - 1, level)) break;
            *pos = TEXTPOS{pos->par - 1, prev->charCount - 1, nullptr};
            moved = 1;
            continue;
        }
        if (!GroupAtChar(doc, pos->par, pos->chr - 1, level)) break;
        --pos->chr;
        // The remembered chunk belonged to the old offset.
        pos->chunk = nullptr;
        moved = 1;
    }
    return moved;
}

// The forward counterpart: steps over blocks standing at the position, one character each, and on
// into the next paragraph if that begins with one. Answers 1 when the position moved.
int TEXTCTX::ExtendHiddenEnd(TEXTPOS* pos, int32_t level) {
    TEXT* doc = text;
    int moved = 0;
    for (;;) {
        TEXTPAR* par = ParAt(doc, pos->par);
        if (!par) break;
        if (pos->chr >= par->charCount) {
            // Continue from the start of the next paragraph.
            if (!GroupAtChar(doc, pos->par + 1, 0, level)) break;
            *pos = TEXTPOS{pos->par + 1, 1, nullptr};
            moved = 1;
        } else if (GroupAtChar(doc, pos->par, pos->chr, level)) {
            ++pos->chr;
            pos->chunk = nullptr;
            moved = 1;
        } else {
            break;
        }
        TEXTPAR* now = ParAt(doc, pos->par);
        // Moving past the last character of the document gives the same end position as an
        // unsuccessful FindHiddenRun, so the caller has one case to handle.
        if (moved && pos->par == doc->parCount - 1 && now && pos->chr >= now->charCount) {
            *pos = TEXTPOS{doc->parCount, kParEnd, nullptr};
            break;
        }
    }
    return moved;
}

// ---- building and replacing

LISTELEMENT* TEXTCTX::BuildHiddenBlock(const TEXTPOS* startPos, const TEXTPOS* endPos) {
    // Makes one linked group per paragraph of the range. From (3,4) to (5,2) these are the rest of
    // paragraph 3 (partial, with its break), the whole of paragraph 4, and the first two
    // characters of paragraph 5 (partial, no break). The document keeps its text until
    // ReplaceRangeWithBlock removes it, but its objects have already moved into the groups.
    TEXT* doc = text;
    if (!doc || doc->parCount <= 0 || !startPos || !endPos) return nullptr;
    int32_t a = std::clamp(startPos->par, 0, doc->parCount - 1);
    int32_t b = std::clamp(endPos->par, 0, doc->parCount - 1);
    int32_t s = startPos->chr, e = endPos->chr;
    // An empty or reversed range makes no block.
    if (a == b && s == e) return nullptr;
    if (b < a || (a == b && e < s)) return nullptr;
    // Pieces are cut from laid-out paragraphs, so that their objects are
    // found through the chunks and move into the copies.
    auto ensureChunks = [this, doc](int32_t p) {
        PARITER it{};
        it.Init(doc, p);
        if (it.Par() && !(it.Par()->layoutFlags & kParChunksValid)) EnsureLayout(&it);
    };
    if (a == b) {
        ensureChunks(a);
        return NewHiddenGroup(CopyParPiece(doc, ParAt(doc, a), s, e), 1, 0, nullptr);
    }
    if (b == a + 1 && e == 0) {
        // Only the rest of a paragraph and its break go.  From character 0
        // that is the whole paragraph, kept as a paragraph of its own; from
        // its end only the break goes, kept as an empty piece, so that the
        // break comes back when the block is put back.
        TEXTPAR* par = ParAt(doc, a);
        if (s <= 0) return NewHiddenGroup(CopyWholeParagraph(doc, a), 0, 1, nullptr);
        if (s >= par->charCount) return NewHiddenGroup(EmptyParPiece(doc, par, s), 1, 1, nullptr);
        ensureChunks(a);
        return NewHiddenGroup(CopyParPiece(doc, par, s, kParEnd), 1, 1, nullptr);
    }
    LISTELEMENT* head;
    if (s > 0) {
        ensureChunks(a);
        head = NewHiddenGroup(CopyParPiece(doc, ParAt(doc, a), s, kParEnd), 1, 1, nullptr);
    } else {
        head = NewHiddenGroup(CopyWholeParagraph(doc, a), 0, 1, nullptr);
    }
    LISTELEMENT* last = head;
    // Each new group is linked behind the last, so the chain keeps the order of the paragraphs,
    // which ExpandHiddenBlock relies on when it puts them back.
    for (int32_t p = a + 1; p < b; ++p) last = NewHiddenGroup(CopyWholeParagraph(doc, p), 0, 1, last);
    // An end at character 0 adds no group, since the break before it already belongs to the
    // previous one.
    if (e > 0) {
        ensureChunks(b);
        NewHiddenGroup(CopyParPiece(doc, ParAt(doc, b), 0, e), 1, 0, last);
    }
    return head;
}

// Puts the block's character in place of the range in paragraph a, removes the paragraphs between,
// and joins what is left of the last one on to a. The positions are only read, and neither
// repainting nor new paragraph positions are seen to here.
void TEXTCTX::ReplaceRangeWithBlock(TEXTPOS* startPos, TEXTPOS* endPos, const char* str, LISTELEMENT* block) {
    TEXT* doc = text;
    int32_t a = startPos->par, s = startPos->chr, b = endPos->par, e = endPos->chr;
    PARITER it{};
    it.Init(doc, a);
    TEXTPAR* parA = it.Par();
    if (!parA || !EnsureLayout(&it)) return;
    // Must come before BeginCharFormatChange, which takes the cached record as the pending format
    // and then clears the index.
    LoadRunValuesAt(doc, parA, s);
    BeginCharFormatChange(doc);
    // The block's character must not be hidden itself, or the next FindHiddenRun would find it and
    // fold it again.
    doc->pending.hidden = 0;
    int32_t fc = 0, oc = 0, cd = 0, chd = 0;
    // If the range goes on into later paragraphs, all the rest of this one goes; otherwise just e
    // - s characters.
    ReplaceParText(parA, s, str, b > a ? kParEnd : e - s, 15, GetCurrentFontIndex(doc), doc->newColour,
                   doc->newHTag, doc->newNTag, &fc, &oc, &cd, &chd, block, 0, nullptr, nullptr, 0);
    parA->layoutFlags &= ~kParLinesValid;
    if (b <= a) return;
    // Afterwards the last paragraph stands at a + 1: with a = 2 and b = 5, paragraphs 3 and 4 go
    // and 5 becomes 3.
    DeleteParagraphs(doc, a + 1, b - a - 1, 0);
    TEXTPAR* parB = ParAt(doc, a + 1);
    if (!parB) return;
    // If text remains after e, the first e characters are cut and the rest joins paragraph a;
    // otherwise nothing of the paragraph is left and it is deleted whole.
    if (e < parB->StrLen()) {
        PARITER itB{};
        itB.Init(doc, a + 1);
        if (EnsureLayout(&itB)) {
            ReplaceParText(parB, 0, nullptr, e, 15, 0, 0, 0, 0, &fc, &oc, &cd, &chd, nullptr, 0, nullptr, nullptr, 0);
            parB->layoutFlags &= ~kParLinesValid;
        }
        JoinWithNext(a);
    } else {
        DeleteParagraphs(doc, a + 1, 1, 0);
    }
}

// Repeats three steps: find the next hidden run, widen it over neighbouring blocks and hidden
// text, and swap it for one block character. The end only limits where a block may start; a hidden
// stretch begun before it is folded to its own end. The caller's positions are not changed.
int TEXTCTX::HideTextRange(TEXTPOS* startPos, TEXTPOS* endPos, int32_t level) {
    TEXT* doc = text;
    if (!doc || doc->parCount <= 0) return 1;
    AcquireDC();
    TEXTPOS start = *startPos, end = *endPos;
    ClampTextPos(doc, &start);
    ClampTextPos(doc, &end);
    SetCursor(start.par, start.chr, 0, 1, 0);
    int32_t firstChanged = -1;
    TEXTPOS c = start;
    for (;;) {
        TEXTPOS p = c;
        // Mode 1 finds where hidden text begins; mode 0 further down finds where it stops.
        if (!FindHiddenRun(&p, 1, level)) break;
        ExtendHiddenStart(&p, level);
        c = p;
        if (TextPosLess(end, p)) break;
        if (firstChanged < 0 || p.par < firstChanged) firstChanged = p.par;
        for (;;) {
            // Besides moving p to the first visible run, this gathers the lowest hidden level
            // passed on the way into g_hiddenScanLevel.
            FindHiddenRun(&p, 0, level);
            if (!ExtendHiddenEnd(&p, level)) break;
            // Past the groups the block goes on only over hidden text that
            // starts right there; visible text after them ends it.
            TEXTPOS q = p;
            ClampTextPos(doc, &p);
            if (!FindHiddenRun(&q, 1, level) || !TextPosEqual(q, p)) break;
        }
        // Turns the past-the-end position back into the end of the last paragraph.
        if (p.par >= doc->parCount) p = TEXTPOS{doc->parCount - 1, kParEnd, nullptr};
        // An end at the start of a paragraph is drawn back, so that the break before it stays in
        // the document: (2,4) to (3,0) becomes (2,4) to the end of paragraph 2.
        if (p.chr == 0 && p.par > 0) p = TEXTPOS{p.par - 1, kParEnd, nullptr};
        if (LISTELEMENT* block = BuildHiddenBlock(&c, &p)) {
            static const char kBlockChar[] = {kChObjectAlt, 0};
            ReplaceRangeWithBlock(&c, &p, kBlockChar, block);
        }
        // A block takes up one character, so the search goes on right behind it.
        ++c.chr;
        c.chunk = nullptr;
    }
    if (firstChanged >= 0) {
        // Positions are recalculated once for all blocks, from the topmost paragraph touched.
        RecalcParPositions(doc, firstChanged, 0);
        SetCursor(start.par, start.chr, 0, 1, 1);
        SafeInvalidateRect(hwnd, nullptr, TRUE);
    }
    return 1;
}

// ---- showing

int TEXTCTX::ExpandHiddenBlock(LISTELEMENT* head, TEXTPOS* position, int first, TEXTPOS* end) {
    TEXT* doc = text;
    if (!doc || !head || !position) return 0;
    const TEXTPOS blockPos = *position;
    // How many characters the block itself gives up, used below to correct the end.
    const int consumed = first ? 1 : 0;
    if (first) {
        // The block's character is replaced by the first group's text; its
        // chunk lets go of the block first, so that the replacement does
        // not destroy the chain being put back.
        PARITER it{};
        it.Init(doc, blockPos.par);
        if (!it.Par() || !EnsureLayout(&it)) return 0;
        ForEachParObject(it.Par(), [&](int32_t at, TEXTCHUNK* chunk, EXTOBJ* obj) {
            if (at != blockPos.chr || obj != head || !chunk) return at >= blockPos.chr;
            chunk->object = nullptr;
            chunk->kindFlags = (chunk->kindFlags & ~kChunkKindMask) | kChunkReleased;
            return true;
        });
    }
    TEXTPOS pos = blockPos;
    LISTELEMENT* group = head;
    while (group) {
        // Read before the group is destroyed at the foot of the loop.
        LISTELEMENT* next = group->next;
        if (TEXTPAR* par = group->paragraph) {
            // AddParagraph reports through afterLastAdded where its text ends, and the next group
            // goes in there.
            doc->afterLastAdded = pos;
            int r = AddParagraph(&pos, par, group->toParagraphEnd, par->objects.At<EXTOBJ*>(0),
                                 par->objects.count, first ? 1 : 0, 0);
            // An answer of 0 means the document has taken over the record's contents; any other
            // answer still counts as inserted while errorFlag is clear, and the record then stays
            // with the group.
            bool inserted = (r == 0) || errorFlag == 0;
            if (r == 0) {
                // The document took the record over.
                std::free(par);
                group->paragraph = nullptr;
            } else if (inserted) {
                // The objects went into the document with the text.
                DASetCount__(&par->objects, 0, 0);
                par->layoutFlags &= ~kParChunksValid;
            }
            if (inserted) {
                // Cleared only once text has gone in, so that after a failed group the next one
                // still replaces the block's character.
                first = 0;
                pos = doc->afterLastAdded;
            }
        }
        // Taken out of the chain first, so that deleting this group does not reach the ones still
        // to be put back.
        group->Unlink();
        group->DeletingDtor(1);
        group = next;
    }
    if (first) {
        // No group put text in its place: the block's character goes alone.
        PARITER it{};
        it.Init(doc, blockPos.par);
        if (it.Par() && EnsureLayout(&it)) {
            int32_t fc = 0, oc = 0, cd = 0, chd = 0;
            ReplaceParText(it.Par(), blockPos.chr, nullptr, 1, 15, 0, 0, 0, 0, &fc, &oc, &cd, &chd, nullptr, 0,
                           nullptr, nullptr, 0);
            it.Par()->layoutFlags &= ~kParLinesValid;
        }
        pos = blockPos;
    }
    if (end) {
        // The end keeps its place in the text: what stood after the block
        // in its paragraph now follows the inserted text.
        if (end->par == blockPos.par && end->chr > blockPos.chr) {
            // The characters between the block and the end: for a block at 5 and an end at 9, 9 -
            // 5 - 1 = 3, so the end lands 3 characters after the inserted text.
            int32_t tail = end->chr - blockPos.chr - consumed;
            *end = TEXTPOS{pos.par, pos.chr + std::max(tail, 0), nullptr};
        } else if (end->par > blockPos.par) {
            // An end in a later paragraph moves down by the number of paragraphs the block brought
            // in and keeps its character offset.
            end->par += pos.par - blockPos.par;
            end->chunk = nullptr;
        }
    }
    *position = pos;
    // The whole chain has been destroyed by now, so head must not be used after an answer of 1; an
    // answer of 0 leaves it in the document.
    return 1;
}

// Opens the blocks between start and end one after another. ExpandHiddenBlock moves the end as
// text comes in, so the limit keeps its place in the text, and the caller gets the moved end back.
int ShowHiddenText(TEXTCTX* ctx, TEXTPOS* start, TEXTPOS* end, int32_t level, int repaint) {
    TEXT* doc = ctx->text;
    if (!doc || doc->parCount <= 0) return 1;
    ctx->AcquireDC();
    ClampTextPos(doc, start);
    ctx->SetCursor(start->par, start->chr, 0, 1, 0);
    int32_t firstChanged = -1;
    TEXTPOS c = *start;
    for (;;) {
        LISTELEMENT* group = ctx->FindHiddenGroup(&c, level);
        if (!group || TextPosLess(*end, c)) break;
        if (firstChanged < 0 || c.par < firstChanged) firstChanged = c.par;
        // A copy is passed because ExpandHiddenBlock advances its position past the inserted text,
        // while the search has to resume at c.
        TEXTPOS at = c;
        // The search goes on where the block stood, since text put back may
        // hold blocks of its own; a block that stays is passed over.
        if (!ctx->ExpandHiddenBlock(group, &at, 1, end)) ++c.chr;
    }
    // With repaint 0 the paragraph positions are not recalculated either, so that is left to the
    // caller.
    if (firstChanged >= 0 && repaint) {
        RecalcParPositions(doc, firstChanged, 0);
        ctx->SetCursor(start->par, start->chr, 0, 1, 1);
        SafeInvalidateRect(ctx->hwnd, nullptr, TRUE);
    }
    return 1;
}

void TEXTCTX::SetFontHidden(int32_t value) {
    TEXT* doc = text;
    if (!doc) return;
    // Without a selection only the pending format changes, and no text is touched.
    if (TextPosEqual(doc->selStart, doc->selEnd)) {
        BeginCharFormatChange(doc);
        doc->pending.hidden = value;
        return;
    }
    TEXTPOS start = doc->selStart, end = doc->selEnd;
    // Blocks in the selection are opened first, since the text folded inside them could not take
    // the new value otherwise; end moves along with the text put back.
    ShowHiddenText(this, &start, &end, 32000, 1);
    // ShowHiddenText has set the cursor to the start, so the selection is extended again to the
    // end as it now stands.
    SetCursor(end.par, end.chr, 1, 1, 0);
    BeginCharFormatChange(doc);
    doc->pending.hidden = value;
    FormatSelection();
    // When hidden text is not to be seen, the whole document is folded again from level 1, which
    // covers both the newly hidden text and hidden text opened above.
    if (data && !data->showHidden) {
        TEXTPOS from{0, 0, nullptr}, to{kParEnd, kParEnd, nullptr};
        HideTextRange(&from, &to, 1);
    }
}

// ---- font-table compaction

void RenumberBlockRuns(LISTELEMENT* head, FONTTABLE* table, int32_t* counter) {
    // Numbers the font records used inside folded blocks, in the order they are met. With the
    // counter at 4, runs of 7, 2 and 7 become 4, 5 and 4. Each block may be visited only once per
    // compaction, because a rewritten value would be read as an old index the second time.
    for (LISTELEMENT* group = head; group; group = group->next) {
        TEXTPAR* par = group->paragraph;
        if (!par) continue;
        for (unsigned i = 0; i < par->fontRuns.count; ++i) {
            TEXTRUN* run = par->fontRuns.At<TEXTRUN>(i);
            if (run->value < 0 || run->value >= table->count) continue;
            FONTREC& rec = table->records[run->value];
            // A newIndex of -1 marks a record not met so far; a record already numbered keeps its
            // number and the counter stands still.
            if (rec.newIndex == -1) rec.newIndex = (*counter)++;
            run->value = rec.newIndex;
        }
        // Blocks folded into this text keep theirs in the paragraph's objects.
        ForEachParObject(par, [&](int32_t, TEXTCHUNK*, EXTOBJ* obj) {
            // Blocks can be nested to any depth, so the same table and counter are carried down
            // into them.
            if (LISTELEMENT* inner = AsHiddenGroup(obj)) RenumberBlockRuns(inner, table, counter);
            return false;
        });
    }
}
