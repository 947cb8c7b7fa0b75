// Inserting and deleting text and paragraphs.
#include "model/Addpar.h"

#include "model/Notify.h"
#include "layout/Reconst.h"
#include "model/Fonts.h"
#include "formats/ExtObj.h"
#include "layout/Caret.h"
#include "layout/Chunks.h"
#include "layout/Offscreen.h"
#include "layout/Paint.h"
#include "model/Paragraph.h"
#include "layout/Units.h"
#include "model/FontRec.h"
#include "model/FormatChange.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The engine's error kind for an edit that would give a paragraph more
// characters than it may hold ("TOO MANY CHARACTERS").
constexpr int32_t kErrorTooManyChars = kErrTooManyCharacters;

// Bit of the host's EventMask that asks for resize requests.
constexpr int32_t kEventMaskResize = 0x40000;

// What one paragraph edit reports back: charDelta comes from ReplaceParText, the rest from
// ReformatParagraph. InsertString uses needed, the width the lines ask for, to decide on a resize
// request.
struct ParEdit {
    int32_t firstChar = 0, endChar = 0, caretLine = 0, height = 0, needed = 0;
    int32_t charDelta = 0;
};

// The zoom is num/den. A value of zero or less counts as 1, so the divisions by either term in the
// window updates cannot fail.
int32_t EditScaleNum(const TEXT* doc) { return doc->editScaleNum > 0 ? doc->editScaleNum : 1; }
int32_t EditScaleDen(const TEXT* doc) { return doc->editScaleDen > 0 ? doc->editScaleDen : 1; }

bool WantsResizeRequests(const TEXTCTX* ctx) {
    return ctx->control && (ctx->control->m_eventMask & kEventMaskResize) != 0;
}

// Lays the paragraph out, replaces [pos, pos + remove) by the text (or the
// source paragraph) and re-breaks its lines, reporting caretChar's line.
// False when the paragraph could not be laid out or the change failed.
bool EditReplaceText(TEXTCTX* ctx, int32_t p, int32_t pos, const char* str, int32_t remove, int32_t flags,
                     int32_t fontIndex, EXTOBJ* object, int32_t bindMode, TEXTPAR* source, EXTOBJ** objects,
                     int32_t objectCount, int32_t caretChar, ParEdit* out) {
    TEXT* doc = ctx->text;
    PARITER it{};
    it.Init(doc, p);
    TEXTPAR* par = it.Par();
    // Layout comes first because the change is described in chunks: ReplaceParText reports which
    // chunks it touched and ReformatParagraph re-breaks lines from there.
    if (!par || !ctx->EnsureLayout(&it)) return false;
    int32_t firstChunk = 0, oldChunks = 0, chunkDelta = 0, charDelta = 0;
    ctx->ReplaceParText(par, pos, str, remove, flags, fontIndex, doc->newColour, doc->newHTag, doc->newNTag,
                        &firstChunk, &oldChunks, &chunkDelta, &charDelta, object, bindMode, source, objects,
                        objectCount);
    // Stops before re-breaking, since the chunk numbers of a failed change describe nothing. The
    // callers see false and skip whatever depends on the edit's results.
    if (ctx->errorFlag) return false;
    ParEdit local;
    ParEdit* e = out ? out : &local;
    e->charDelta = charDelta;
    ctx->ReformatParagraph(par, firstChunk, oldChunks, chunkDelta, charDelta, &e->firstChar, &e->endChar,
                           &e->caretLine, &e->height, caretChar, &e->needed);
    return true;
}

// Object chunks wholly inside [from, to) let go of their objects without
// destroying them: the objects live on in another record.
void DetachObjectsInRange(TEXTPAR* par, int32_t from, int32_t to) {
    // Without valid chunks there are no character offsets to walk, so the call does nothing.
    if (!(par->layoutFlags & kParChunksValid)) return;
    int32_t offset = 0;
    for (unsigned i = 0; i < par->chunks.count; ++i) {
        TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(i);
        int kind = chunk->Kind();
        // A chunk that is not text takes up one character. After a text chunk of 3 characters an
        // object sits at offset 3, so the range [3, 4) detaches it and [0, 3) does not.
        int32_t n = (kind == kChunkText) ? chunk->count : 1;
        if (kind == kChunkObject && offset >= from && offset + n <= to) {
            chunk->object = nullptr;
            chunk->kindFlags = (chunk->kindFlags & ~kChunkKindMask) | kChunkReleased;
        }
        offset += n;
    }
}

// A hanging first line becomes 0 with the body's left edge kept, inside
// an undo group joined to the edit that took the bullet away.
void EditRemoveHangingIndent(TEXTCTX* ctx, int32_t p) {
    TEXT* doc = ctx->text;
    TEXTPAR* par = ParAt(doc, p);
    if (!par || par->firstIndent >= 0) return;
    PARITER it{};
    it.Init(doc, p);
    doc->undo.BeginJoinedGroup();
    ctx->RemoveHangingIndent(&it);
    doc->undo.EndGroup();
    // The indent changes the room on the lines, so the old line breaks are thrown away before the
    // paragraph is laid out again.
    DiscardParLines(doc, &it);
    ctx->EnsureLayout(&it);
    MarkDataChanged(ctx->control, kChangeKindData);
}

// The whole-paragraph deletion range of paragraph q (with its break).
void RecordParagraphDeletion(TEXTCTX* ctx, int32_t q, int32_t fallbackPar, int32_t fallbackChr) {
    TEXT* doc = ctx->text;
    // The range normally runs from the start of q to the start of q + 1, which takes in q's own
    // break. The last paragraph has no successor, so the break before it is recorded instead:
    // removing empty paragraph 4 after a paragraph 3 of 12 characters records (3, 12) to (4, 0).
    if (q + 1 < doc->parCount || fallbackPar < 0)
        doc->undo.RecordDeletion(ctx, q, q + 1, 0, 0);
    else
        doc->undo.RecordDeletion(ctx, fallbackPar, q, fallbackChr, 0);
}

// Characters a join of (p1 up to c1) + text + (p2 from c2) would hold.
int32_t JoinedLength(TEXT* doc, int32_t p1, int32_t c1, int32_t p2, int32_t c2, const char* str) {
    TEXTPAR* a = ParAt(doc, p1);
    TEXTPAR* b = ParAt(doc, p2);
    // With c1 = 10, the text "abc" and c2 = 5 in a second paragraph of 30 characters, the result
    // is 10 + 3 + 25 = 38. A missing paragraph counts as 0 and offsets past the end are cut to it.
    int32_t head = a ? std::min(c1, a->charCount) : 0;
    int32_t tail = b ? b->charCount - std::min(c2, b->charCount) : 0;
    return head + (str ? static_cast<int32_t>(std::strlen(str)) : 0) + tail;
}

}  // namespace

// ---- window updates

void InvalidateParagraphArea(TEXTCTX* ctx, int32_t index) {
    TEXT* doc = ctx->text;
    TEXTPAR* par = ParAt(doc, index);
    if (!ctx->hwnd || !par) return;
    int32_t a = EditScaleNum(doc), b = EditScaleDen(doc);
    // Document twips become window twips by taking off the scroll. With top 1500, space before 101
    // and scroll 400 the band starts at 1500 - 100 - 400 = 1000.
    int32_t top = par->top - std::max(par->spaceBefore - 1, 0) - doc->vScroll;
    int32_t bottom = par->top + par->height + par->spaceAfter - doc->vScroll;
    RECT client{};
    GetClientRect(ctx->hwnd, &client);
    // The zoom multiplies before it divides to keep precision. The extra pixel at the bottom makes
    // up for the fractions that the integer conversions drop.
    RECT band{client.left, TwipsToPixelsY(top) * a / b, client.right, TwipsToPixelsY(bottom) * a / b + 1};
    SafeInvalidateRect(ctx->hwnd, &band, TRUE);
}

// Moves what lies below y by the height change instead of repainting it. y is a document position
// in twips, a positive change moves the contents down, and vOffset is the scroll position.
void ScrollAfterHeightChange(TEXT* doc, HWND window, int32_t y, int32_t change, int32_t vOffset) {
    if (!window || !doc || change == 0) return;
    // A picture behind the text must not travel with it, and an offscreen state cannot follow a
    // window scroll, so the whole window is redrawn.
    if (doc->offscreenState || HasBitmapBackground(doc)) {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        return;
    }
    int32_t a = EditScaleNum(doc), b = EditScaleDen(doc);
    RECT client{};
    GetClientRect(window, &client);
    int32_t clientBottom = PixelsToTwipsY(client.bottom) * b / a;
    // The limit is stated before zoom: at 2/1 it is 16000 twips, which the zoom below turns into
    // 32000.
    int32_t limit = 32000 * b / a;
    change = std::clamp(change, -limit, limit);
    int32_t top = y - vOffset;
    // A change that starts below the visible part moves nothing on screen.
    if (top > 32000 || top > clientBottom) return;
    // The rectangle is also the clip, so when contents move up it has to include their
    // destination. With an old bottom of 3000 and a change of -300 it starts at 2700, where the
    // text from 3000 lands.
    if (change < 0) top += change;
    if (doc->writeProtect >= 2) return;
    RECT area{client.left, std::max<LONG>(TwipsToPixelsY(top) * a / b, client.top), client.right, client.bottom};
    int dy = TwipsToPixelsY(change) * a / b;
    UINT flags = SW_SCROLLCHILDREN | (change < 0 ? SW_INVALIDATE : 0);
    ScrollWindowEx(window, 0, dy, &area, &area, nullptr, nullptr, flags);
}

void ShiftBelowParagraph(HWND window, TEXT* doc, int32_t index, int32_t y, int32_t change, int32_t vOffset) {
    // Paragraph index keeps its top, so positions are recomputed from the next one. y is the
    // paragraph's bottom before the change, which is why callers save the old top or height before
    // editing.
    RecalcParPositions(doc, index + 1, 0);
    ScrollAfterHeightChange(doc, window, y, change, vOffset);
}

int InsertParagraphAndScroll(TEXT* doc, int32_t index, const TEXTPAR* par, HWND window, int32_t vOffset) {
    int32_t oldHeight = doc->docHeight;
    // An index outside the list means the end. The bottom of the paragraph before it is read ahead
    // of the insertion, because afterwards the indexes and positions have moved.
    int32_t at = (index < 0 || index > doc->parCount) ? doc->parCount : index;
    TEXTPAR* before = ParAt(doc, at - 1);
    int32_t bottom = before ? before->top + before->height + before->spaceAfter : 0;
    int r = InsertParagraph(doc, index, par);
    if (doc->parCount == 1)
        SafeInvalidateRect(window, nullptr, TRUE);
    else if (doc->docHeight != oldHeight)
        ScrollAfterHeightChange(doc, window, bottom, doc->docHeight - oldHeight, vOffset);
    return r;
}

int DeleteParagraphAndScroll(TEXT* doc, int32_t index, TEXTPAR* copyOut, HWND window, int32_t vOffset,
                             int releaseObjects) {
    int32_t oldHeight = doc->docHeight;
    TEXTPAR* par = ParAt(doc, index);
    // The position has to be read now; after DeleteParagraph this index names another paragraph or
    // none.
    int32_t y = par ? par->top - std::max(par->spaceBefore - 1, 0) : 0;
    int r = DeleteParagraph(doc, index, copyOut, releaseObjects);
    if (doc->docHeight != oldHeight) ScrollAfterHeightChange(doc, window, y, doc->docHeight - oldHeight, vOffset);
    SafeInvalidateRect(window, nullptr, TRUE);
    return r;
}

void UpdateUndoGroupEnd(TEXTCTX* ctx) {
    // The entry's end is read from selEnd, so InsertString and ReplaceRange place the caret before
    // calling this.
    if (ctx && ctx->text) ctx->SetUndoEntryEnd(&ctx->text->selEnd);
}

void TEXTCTX::PlaceCursorAndScroll(TEXTPOS* pos, int flag) {
    if (!text || !pos) return;
    SetCursor(pos->par, pos->chr, 0x1000, flag, 1);
}

// ---- typing, deleting and replacing

void TEXTCTX::InsertString(const char* str, int32_t flags, int32_t count, EXTOBJ* object, int32_t scroll) {
    // One edit at the selection or caret. Without a selection, count says how many characters to
    // remove: negative before the caret, positive after it. The cases are tried in order: an
    // object that changed size, Backspace at a paragraph start, Delete at a paragraph end, a
    // change inside one paragraph, and a selection across paragraphs, which goes to ReplaceRange.
    TEXT* doc = text;
    if (!doc || doc->parCount <= 0) return;
    const int32_t oldCount = doc->parCount;
    MarkDataChanged(control, kChangeKindData);
    doc->lastEditTick = GetTickCount();

    int objPar = 0, objChunk = 0, objChar = 0;
    if (object && FindExtObj(doc, object, &objPar, &objChunk, &objChar)) {
        // An object already in the text changed its size: re-break its lines.
        HideCaretCounted();
        PARITER it{};
        it.Init(doc, objPar);
        TEXTPAR* par = it.Par();
        if (par && EnsureLayout(&it)) {
            int32_t oldHeight = par->height;
            ParEdit e;
            // The object keeps its one chunk and its one character, so one old chunk is re-broken
            // with both deltas 0.
            ReformatParagraph(par, objChunk, 1, 0, 0, &e.firstChar, &e.endChar, &e.caretLine, &e.height, -1,
                              nullptr);
            if (par->height != oldHeight)
                ShiftBelowParagraph(hwnd, doc, objPar, par->top + oldHeight, par->height - oldHeight, doc->vScroll);
            InvalidateParagraphArea(this, objPar);
        }
        ShowCaretAt(doc, &doc->caret, data ? data->hOrigin : 0, doc->vScroll);
        return;
    }

    bool hasSel = !TextPosEqual(doc->selStart, doc->selEnd);
    if (!hasSel) {
        ClampTextPos(doc, &doc->cursor);
        // Collapsing the selection onto the clamped caret lets the code below read its range from
        // selStart and selEnd in both cases.
        doc->selStart = doc->selEnd = doc->anchor = doc->cursor;
    }
    int32_t p1 = doc->selStart.par, c1 = doc->selStart.chr;
    int32_t p2 = doc->selEnd.par, c2 = doc->selEnd.chr;
    TEXTPAR* par1 = ParAt(doc, p1);
    if (!par1) return;
    const bool undoOn = !doc->undo.suspended && !doc->undoOff;
    // Taken before the edit, while par1 still describes the old state. If the bullet is gone
    // afterwards, its hanging indent is removed too, joined to the same undo step.
    const bool bulletWatch = undoOn && par1->bulletGap && (p1 == p2 || c2 > 0);
    const bool noText = !str || !*str;
    if (!hasSel && noText && count == 0) return;

    bool insideParagraph = false;
    if (p1 == p2 && !hasSel && c1 == 0 && count < 0) {
        // Backspace at a paragraph start.
        if (p1 == 0) return;
        TEXTPAR* prev = ParAt(doc, p1 - 1);
        if (prev->charCount > 0) {
            // The range from the end of the previous paragraph to the start of this one holds just
            // the break, so replacing it joins the two.
            ReplaceRange(p1 - 1, prev->charCount, p1, 0, str, flags, nullptr);
        } else {
            // An empty previous paragraph is deleted whole instead of joined, so the current
            // paragraph's record stays as it is and moves up to p1 - 1.
            RecordParagraphDeletion(this, p1 - 1, -1, 0);
            doc->lastCaretPos.par = -1;
            DeleteParagraphAndScroll(doc, p1 - 1, nullptr, hwnd, doc->vScroll, 1);
            SetCursor(p1 - 1, 0, 0, 1, 1);
        }
    } else if (p1 == p2 && !hasSel && c1 == par1->charCount && count >= 1 && noText) {
        // Delete at a paragraph end.
        if (p1 >= doc->parCount - 1) return;
        TEXTPAR* next = ParAt(doc, p1 + 1);
        if (next->charCount > 0) {
            ReplaceRange(p1, c1, p1 + 1, 0, nullptr, flags, nullptr);
        } else {
            // The next paragraph is empty here. If the caret's paragraph is empty too (c1 is 0 at
            // its end), that one goes and the next takes its index; otherwise the next one goes.
            // In both cases the caret stays at (p1, c1).
            int32_t victim = (c1 == 0) ? p1 : p1 + 1;
            RecordParagraphDeletion(this, victim, victim == p1 ? -1 : p1, c1);
            doc->lastCaretPos.par = -1;
            DeleteParagraphAndScroll(doc, victim, nullptr, hwnd, doc->vScroll, 1);
            SetCursor(p1, c1, 0, 1, 1);
        }
    } else if (p1 == p2) {
        insideParagraph = true;
        TEXTPAR* par = par1;
        // The bullet and its tab are characters 0 and 1. Backspace from position 2 is turned into
        // a selection of [0, 2), so the code below removes two characters whatever the count was.
        if (par->bulletGap && (count == 1 || count == -1) && !hasSel && (c1 == 0 || c1 == 2) &&
            par->charCount >= 2) {
            // The bullet and its tab go together.
            doc->selStart = TEXTPOS{p1, 0, nullptr};
            doc->selEnd = TEXTPOS{p1, 2, nullptr};
            hasSel = true;
            c1 = 0;
            c2 = 2;
            count = 2;
            InvalidateParagraphArea(this, p1);
        }
        HideCaretCounted();
        doc->selEnd = doc->anchor = doc->cursor = doc->selStart;
        // Keeps the caret's own offset, because c1 becomes the start of the removal. Backspace at
        // 5 gives c1 = 4 and remove = 1, and the caret ends at 5 - 1 = 4.
        const int32_t cursorChr = c1;
        int32_t remove = hasSel ? c2 - c1 : (count < 0 ? -count : count);
        if (!hasSel && count < 0) c1 = std::max(c1 - 1, 0);
        // Cut at the paragraph's end, so this path does not touch the break or the next paragraph.
        remove = std::min(remove, par->charCount - c1);
        // Recorded while the characters are still in the paragraph, since the edit below discards
        // them.
        if (remove > 0) doc->undo.RecordDeletion(this, p1, p1, c1, c1 + remove);
        const int32_t oldHeight = par->height, oldTop = par->top;
        ParEdit e;
        bool changed = EditReplaceText(this, p1, c1, str, remove, flags, GetCurrentFontIndex(doc), object, 1,
                                       nullptr, nullptr, 0, c1, &e);
        par = ParAt(doc, p1);
        if (changed && bulletWatch && !par->bulletGap) EditRemoveHangingIndent(this, p1);
        if (WantsResizeRequests(this)) {
            // A line wider than the text width or a taller paragraph asks for a new width;
            // otherwise a request goes out only when the document height differs from the one last
            // reported.
            if ((changed && e.needed > par->textWidth) || par->height > oldHeight)
                RequestResizeWidth(control, e.needed > 0 ? e.needed : doc->docWidth);
            else if (doc->docHeight != doc->reportedHeight)
                RequestResize(control);
        }
        doc->pendingRepaint = clip;
        if (par->height != oldHeight)
            ShiftBelowParagraph(hwnd, doc, p1, oldTop + oldHeight, par->height - oldHeight, doc->vScroll);
        // Repainted in place where a device context can be had; otherwise the
        // window repaints the band later.
        if (doc->writeProtect != 2 && !RepaintEditedParagraph(this, p1, 1, TypingBracketFlags(doc)))
            InvalidateParagraphArea(this, p1);
        doc->lastEditWindow = hwnd;
        // charDelta is the net change, so adding the removed count gives the characters inserted:
        // replacing 3 characters by 5 gives 2 + 3 = 5, and the caret goes to c1 + 5.
        int32_t inserted = changed ? std::max(e.charDelta + remove, 0) : 0;
        int32_t newChr = (noText && count < 0 && !hasSel) ? std::max(cursorChr + count, 0) : c1 + inserted;
        doc->lastCaretPos.par = -1;
        SetCursor(p1, newChr, 0, 1, scroll);
        if (doc->addedFonts > 20) CompactFontTable(doc, 0);
        UpdateUndoGroupEnd(this);
    } else {
        ReplaceRange(p1, c1, p2, c2, str, flags, object);
    }

    // The change inside a paragraph has done both steps already. On the other paths p1 may have
    // been deleted or joined, so the bullet check looks at the caret's paragraph instead.
    if (!insideParagraph) {
        if (WantsResizeRequests(this) &&
            (doc->docHeight != doc->reportedHeight || doc->parCount != oldCount))
            RequestResize(control);
        TEXTPAR* cur = ParAt(doc, doc->cursor.par);
        if (bulletWatch && cur && !cur->bulletGap) EditRemoveHangingIndent(this, doc->cursor.par);
    }
}

// Replaces a range that may span paragraphs. From (1, 4) to (3, 2), paragraph 1 is cut to 4
// characters and given the text, paragraph 2 is deleted, the old paragraph 3, now at index 2,
// loses its first 2 characters, and JoinWithNext appends it to paragraph 1.
void TEXTCTX::ReplaceRange(int32_t p1, int32_t c1, int32_t p2, int32_t c2, const char* str, int32_t flags,
                           EXTOBJ* object) {
    TEXT* doc = text;
    if (!doc || doc->parCount <= 0) return;
    p1 = std::clamp(p1, 0, doc->parCount - 1);
    p2 = std::clamp(p2, 0, doc->parCount - 1);
    // The ends may come in either order. They are sorted before the character offsets are clamped,
    // as each offset is limited by its own paragraph.
    if (p2 < p1 || (p1 == p2 && c2 < c1)) {
        std::swap(p1, p2);
        std::swap(c1, c2);
    }
    c1 = std::clamp(c1, 0, ParAt(doc, p1)->charCount);
    c2 = std::clamp(c2, 0, ParAt(doc, p2)->charCount);
    // An empty range changes nothing, even with text given; plain insertion at the caret is done
    // by InsertString.
    if (p1 == p2 && c1 == c2) return;
    // Checked before undo, the caret or any text is touched, because the steps below cannot be
    // taken back halfway.
    if (p1 != p2 && JoinedLength(doc, p1, c1, p2, c2, str) > kMaxParChars) {
        // The joined paragraph could not hold the text: nothing changes.
        g_errorKind = kErrorTooManyChars;
        errorFlag = 1;
        return;
    }
    MarkDataChanged(control, kChangeKindData);
    TEXTPAR* par1 = ParAt(doc, p1);
    if (p1 == p2 && par1->bulletGap) {
        // Removing just the bullet or just its tab would leave half a pair, so either one is
        // widened to both.
        int32_t lo = std::min(c1, c2), hi = std::max(c1, c2);
        if ((lo == 0 && hi == 1) || (lo == 1 && hi == 2)) {
            c1 = 0;
            c2 = 2;
        }
    }
    SetCursor(p1, c1, 0, 0, 1);
    const bool noText = !str || !*str;
    // When the range starts at character 0 and brings no text, nothing of p1 remains. It is
    // deleted whole and no join follows, so the last paragraph keeps its own format: from (1, 0)
    // to (3, 2), the old paragraph 3 ends up at index 1 without its first 2 characters.
    const bool wholeFirst = (c1 == 0 && noText && p1 != p2);
    doc->undo.RecordDeletion(this, p1, p2, c1, c2);
    if (p1 == p2) {
        EditReplaceText(this, p1, c1, str, c2 - c1, flags, GetCurrentFontIndex(doc), object, 1, nullptr, nullptr,
                        0, c1, nullptr);
        RecalcParPositions(doc, p1, 0);
    } else {
        if (wholeFirst) {
            DeleteParagraphs(doc, p1, 1, 1);
        } else {
            EditReplaceText(this, p1, c1, str, kParEnd, flags, GetCurrentFontIndex(doc), object, 1, nullptr,
                            nullptr, 0, c1, nullptr);
        }
        int32_t between = p2 - p1 - 1;
        // If p1 itself was deleted, the paragraphs between have moved up by one and now start at
        // p1.
        if (between > 0) DeleteParagraphs(doc, wholeFirst ? p1 : p1 + 1, between, 1);
        if (doc->parCount == 0) {
            // With no paragraphs left index 0 is out of range, so SplitParagraph appends a fresh
            // one and the caret has a place to stand.
            SplitParagraph(0, 0);
            SetCursor(0, 0, 0, 1, 1);
            return;
        }
        int32_t last = wholeFirst ? p1 : p1 + 1;
        if (c2 > 0)
            EditReplaceText(this, last, 0, nullptr, c2, 15, GetCurrentFontIndex(doc), nullptr, 1, nullptr,
                            nullptr, 0, 0, nullptr);
        if (wholeFirst)
            RecalcParPositions(doc, p1, 0);
        else
            JoinWithNext(p1);
        if (doc->parCount == 0) {
            SplitParagraph(0, 0);
            SetCursor(0, 0, 0, 1, 1);
            return;
        }
    }
    doc->lastEditWindow = hwnd;
    // The caret goes to the start of the range, or behind the new text. Both offsets are limited
    // to what the paragraph holds now, since joins and deletions have changed it.
    TEXTPOS cur{p1, c1, nullptr};
    ClampTextPos(doc, &cur);
    if (!noText) {
        TEXTPAR* par = ParAt(doc, cur.par);
        cur.chr = std::min(cur.chr + static_cast<int32_t>(std::strlen(str)), par ? par->charCount : 0);
    }
    doc->lastCaretPos.par = -1;
    SetCursor(cur.par, cur.chr, 0, 1, 1);
    UpdateUndoGroupEnd(this);
    SafeInvalidateRect(hwnd, nullptr, TRUE);
}

// ---- joining and splitting

int TEXTCTX::JoinWithNext(int32_t p) {
    // Appends the text of p + 1 to p and deletes p + 1. Answers 0 when p is the last paragraph, -1
    // when the join is refused or fails, and otherwise the result of DeleteParagraph.
    TEXT* doc = text;
    if (!doc || p < 0 || p >= doc->parCount) return -1;
    if (p == doc->parCount - 1) return 0;
    TEXTPAR* par = ParAt(doc, p);
    TEXTPAR* next = ParAt(doc, p + 1);
    if (!par->text || !next->text) return -1;
    if (par->charCount + next->charCount > kMaxParChars) {
        // The joined paragraph could not hold both texts: refused.
        g_errorKind = kErrorTooManyChars;
        return -1;
    }
    PARITER it{};
    it.Init(doc, p + 1);
    // The next paragraph needs its chunks before the loop below can collect its objects; then the
    // iterator moves back to p, which receives them.
    if (!EnsureLayout(&it)) return -1;
    it.Seek(p);
    if (!EnsureLayout(&it)) return -1;
    std::vector<EXTOBJ*> objects;
    for (unsigned i = 0; i < next->chunks.count; ++i) {
        TEXTCHUNK* chunk = next->chunks.At<TEXTCHUNK>(i);
        if (chunk->Kind() == kChunkObject && chunk->object) objects.push_back(chunk->object);
    }
    // Nothing is removed and the text goes in at the end of p. The objects are passed in text
    // order, and the deletion that follows is told not to release them, because p holds them now.
    if (!EditReplaceText(this, p, kParEnd, nullptr, 0, 15, 0, nullptr, 0, next, objects.data(),
                         static_cast<int32_t>(objects.size()), -1, nullptr))
        return -1;
    // The objects now belong to paragraph p.
    return DeleteParagraph(doc, p + 1, nullptr, 0);
}

namespace {

// Steps shared by Enter and the readers' split: a deep copy of p becomes
// the first half (characters before c) and is inserted before p, which
// keeps the rest.  fontIndex is what the copy's removal gives new text;
// restoreRuns the number of first runs (font, colour, H tag, N tag) that
// take p's values back when the first half is empty.  1 done, -1 missing
// text or copy failure, 0 when p can't be laid out.
int SplitIntoCopy(TEXTCTX* ctx, int32_t p, int32_t c, int32_t fontIndex, int restoreRuns, bool listInsert) {
    TEXT* doc = ctx->text;
    PARITER it{};
    it.Init(doc, p);
    TEXTPAR* par = it.Par();
    if (!par || !par->text) return -1;
    c = std::clamp(c, 0, par->charCount);
    if (!ctx->EnsureLayout(&it)) return 0;
    TEXTPAR copy{};
    if (CopyParagraph(&copy, par) != 0) return -1;
    // Each half keeps the objects of its own characters.
    DetachObjectsInRange(&copy, c, par->charCount);
    // After the copy both records refer to the same objects. With c = 5 the copy lets go of those
    // from 5 on and p of those before 5. This has to precede the removals below, which would
    // otherwise take out objects the other half still shows.
    DetachObjectsInRange(par, 0, c);
    int32_t len = par->charCount;
    int32_t fc = 0, oc = 0, cd = 0, chd = 0;
    ParEdit e;
    // A split at the end leaves the copy complete as it is, and a split at 0 leaves p complete, so
    // that half needs no removal or re-breaking.
    if (c != len) {
        ctx->ReplaceParText(&copy, c, nullptr, kParEnd, 15, fontIndex, doc->newColour, doc->newHTag, doc->newNTag,
                            &fc, &oc, &cd, &chd, nullptr, 1, nullptr, nullptr, 0);
        if (c == 0) {
            // An empty first half keeps the format p had at character 0.
            DYNARR* from[] = {&par->fontRuns, &par->colourRuns, &par->hTagRuns, &par->nTagRuns};
            DYNARR* to[] = {&copy.fontRuns, &copy.colourRuns, &copy.hTagRuns, &copy.nTagRuns};
            for (int k = 0; k < restoreRuns; ++k)
                if (from[k]->count > 0 && to[k]->count > 0)
                    to[k]->At<TEXTRUN>(0)->value = from[k]->At<TEXTRUN>(0)->value;
        }
        ctx->ReformatParagraph(&copy, fc, oc, cd, chd, &e.firstChar, &e.endChar, &e.caretLine, &e.height, -1,
                               nullptr);
    }
    if (c != 0) {
        ctx->ReplaceParText(par, 0, nullptr, c, 15, fontIndex, doc->newColour, doc->newHTag, doc->newNTag, &fc,
                            &oc, &cd, &chd, nullptr, 1, nullptr, nullptr, 0);
        ctx->ReformatParagraph(par, fc, oc, cd, chd, &e.firstChar, &e.endChar, &e.caretLine, &e.height, -1,
                               nullptr);
    }
    if (listInsert) {
        // The list takes the copy's contents over.
        if (!ParListInsert(doc, p, &copy)) {
            CopyParagraph(&copy, nullptr);
            return -1;
        }
        // ParListInsert leaves the paragraph count to its caller. This path also returns without
        // emptying the copy, as its contents are in the list now.
        ++doc->parCount;
        return 1;
    }
    int r = InsertParagraph(doc, p, &copy);
    CopyParagraph(&copy, nullptr);
    // InsertParagraph's 0 for success becomes 1 here, the value both callers of this function test
    // for.
    return r == 0 ? 1 : -1;
}

}  // namespace

// Enter at (p, c): the characters before c become a new paragraph at p, and the old record keeps
// the rest at p + 1. Answers 0 when the split is done, unlike SplitParagraphAt, which answers 1.
// The document's cursor is put back as it was, so callers move the caret themselves.
int TEXTCTX::SplitParagraph(int32_t p, int32_t c) {
    TEXT* doc = text;
    if (!doc) return -1;
    if (p < 0 || p >= doc->parCount) {
        // Out of range: a new paragraph in the current format at the end.
        TEXTPAR fresh{};
        InitParagraph(doc, &fresh, 1);
        ParEdit e;
        ReformatParagraph(&fresh, 0, 0, 0, 0, &e.firstChar, &e.endChar, &e.caretLine, &e.height, -1, nullptr);
        int r = InsertParagraphAt(doc, doc->parCount, &fresh, 1);
        CopyParagraph(&fresh, nullptr);
        return r;
    }
    // An error still pending refuses the split and is answered as it stands. The append above
    // comes before this test, so an emptied document can still get its paragraph.
    if (g_errorKind) return g_errorKind;
    TEXTPAR* par = ParAt(doc, p);
    if (!par->text) return -1;
    // The split is recorded as Enter typed at (p, c).
    TEXTPOS savedCursor = doc->cursor;
    if (par->charCount == 0) {
        // An empty paragraph takes the current character format and gets
        // a copy of itself before it.
        TEXTPAR fresh{};
        InitParagraph(doc, &fresh, 1);
        CopyParProperties(doc, &fresh, par, 0);
        ParEdit e;
        ReformatParagraph(&fresh, 0, 0, 0, 0, &e.firstChar, &e.endChar, &e.caretLine, &e.height, -1, nullptr);
        // The fresh record replaces p's contents first and is then inserted before it, so both
        // paragraphs share the current character format and p's paragraph properties.
        if (CopyParagraph(par, &fresh) != 0) {
            CopyParagraph(&fresh, nullptr);
            return -1;
        }
        int r = InsertParagraph(doc, p, &fresh);
        CopyParagraph(&fresh, nullptr);
        if (r != 0) return r;
        doc->cursor = TEXTPOS{p, 0, nullptr};
        doc->undo.RecordTypedChar(this, 13);
        doc->cursor = savedCursor;
        return 0;
    }
    c = std::clamp(c, 0, par->charCount);
    // With 2 runs to restore, an empty first half gets back p's font and colour but not its H and
    // N tags.
    int r = SplitIntoCopy(this, p, c, GetCurrentFontIndex(doc), 2, false);
    if (r != 1) return -1;
    // RecordTypedChar is given no position, so the cursor stands at the split point for that call
    // and is restored at the end.
    doc->cursor = TEXTPOS{p, c, nullptr};
    doc->undo.RecordTypedChar(this, 13);
    // A bullet goes on to the half without one; Enter on a line holding
    // only its bullet ends the list instead.
    const int firstBulleted = ParIsBulleted(p), secondBulleted = ParIsBulleted(p + 1);
    if (firstBulleted != secondBulleted) {
        // The selection is saved around CopyBullet and put back afterwards, so carrying the bullet
        // over does not show in the caller's selection.
        const TEXTPOS selStart = doc->selStart, selEnd = doc->selEnd, anchor = doc->anchor;
        doc->undo.BeginGroup();
        if (firstBulleted) CopyBullet(p + 1, p);
        else CopyBullet(p, p + 1);
        doc->undo.EndGroup();
        if (firstBulleted) doc->undo.DropLatestGroup(this);
        UpdateUndoGroupEnd(this);
        doc->selStart = selStart;
        doc->selEnd = selEnd;
        doc->anchor = anchor;
    }
    doc->cursor = savedCursor;
    return 0;
}

// The split used by AddParagraph: no undo entry, no bullet handling and no window update. New text
// gets font index 0, an empty first half gets all four runs back, and the answer is 1 when done.
int TEXTCTX::SplitParagraphAt(int32_t p, int32_t c) {
    TEXT* doc = text;
    if (!doc || p < 0 || p >= doc->parCount) return -1;
    return SplitIntoCopy(this, p, c, 0, 4, true);
}

// ---- paragraphs from readers

int TEXTCTX::AddParagraph(TEXTPOS* pos, TEXTPAR* r, int insert, EXTOBJ** objects, int32_t objectCount,
                          int32_t replaceCount, int keepFormat) {
    // Puts a reader's paragraph into the document, either as a record of its own or by merging its
    // text at pos. The answer 0 means the list has taken r's contents over; with 1 the record is
    // still the caller's. Failure is told by errorFlag and not by the answer, since a successful
    // merge answers 1 as well.
    TEXT* doc = text;
    errorFlag = 0;
    if (!doc || !pos || !r) return 1;
    ClampTextPos(doc, pos);
    if (r->charCount == 0 && !insert) return 1;
    // InvalidateParagraphArea and DeleteParagraphAndScroll reckon the space above a paragraph as
    // spaceBefore - 1, so 1 stands for none.
    if (r->spaceBefore < 1) r->spaceBefore = 1;
    if ((pos->chr == 0 && insert && replaceCount == 0) || doc->parCount == 0) {
        // The reader's record becomes a paragraph of the document, laid out
        // later.
        DADestruct__(&r->chunks);
        DADestruct__(&r->lines);
        r->layoutFlags &= ~(kParLinesValid | kParChunksValid);
        // A provisional height until the lines are broken: 100 characters give 100 / 20 * 8 + 8 =
        // 48.
        r->height = (r->charCount / 20) * 8 + 8;
        int32_t at = doc->parCount == 0 ? 0 : pos->par;
        if (!ParListInsert(doc, at, r)) {
            errorFlag = 1;
            return 1;
        }
        ++doc->parCount;
        // Background layout must not start after the new paragraph, which has no lines yet; an
        // earlier start is kept.
        doc->backgroundLayoutPar = std::min(doc->backgroundLayoutPar, at);
        doc->afterLastAdded = TEXTPOS{at + 1, 0, nullptr};
        MarkDataChanged(control, kChangeKindData);
        return 0;
    }
    TEXTPAR* target = ParAt(doc, pos->par);
    // What the paragraph keeps beside the new text. Merging at 10 into 100 characters with 20
    // replaced keeps 80. With insert the split takes the rest away, so just the characters before
    // pos count.
    int32_t kept = insert ? pos->chr : target->charCount - std::min(replaceCount, target->charCount - pos->chr);
    if (kept + r->charCount > kMaxParChars) {
        // The paragraph could not hold the text: refused, the record stays
        // the reader's.
        g_errorKind = kErrorTooManyChars;
        errorFlag = 1;
        return 1;
    }
    if (insert) {
        // Splitting behind the replaced characters leaves them in the first half, where the edit
        // below removes them: position 4 with 3 replaced splits at 7, then characters 4 to 6 give
        // way to the text.
        if (SplitParagraphAt(pos->par, pos->chr + replaceCount) != 1) {
            errorFlag = 1;
            return 1;
        }
        CopyParProperties(doc, ParAt(doc, pos->par), r, 0);
        doc->afterLastAdded = TEXTPOS{pos->par + 1, 0, nullptr};
    } else {
        // The reader's paragraph properties are taken only when its text goes in at the very
        // start; further in, the paragraph keeps its own.
        if (keepFormat && pos->chr == 0) CopyParProperties(doc, target, r, 1);
        doc->afterLastAdded = TEXTPOS{pos->par, pos->chr + r->charCount, nullptr};
    }
    if (!EditReplaceText(this, pos->par, pos->chr, nullptr, replaceCount, 15, 0, nullptr, 0, r, objects,
                         objectCount, -1, nullptr)) {
        errorFlag = 1;
        return 1;
    }
    // The merge worked, but r was not taken into the list, so its release stays with the caller.
    return 1;
}
