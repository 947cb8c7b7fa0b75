// Paragraph reconstruction: replacing a range of a paragraph's text with its
// runs, objects and chunks; cutting text into chunks; new paragraphs.
#include "layout/Reconst.h"

#include "formats/ExtObj.h"
#include "layout/Chunks.h"
#include "layout/Line.h"
#include "layout/RunFonts.h"
#include "model/Fonts.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Each of these characters fills a chunk alone. kChObject marks a place already bound to an
// object, kChObjectAlt one still waiting for its object; BuildChunks turns the second into the
// first when it binds one.
bool IsOwnChunkChar(char c) {
    return c == kChTab || c == kChObject || c == kChObjectAlt || c == kChPageBreak || c == kChLineBreak;
}

// Characters a chunk covers: its count for text, one for every other kind.
int32_t ChunkCharCount(const TEXTCHUNK* chunk) {
    return chunk->Kind() == kChunkText ? chunk->count : 1;
}

// The buffer size kept for a text of n characters: the smallest multiple of
// 32 that holds n + 1, plus 2.
int32_t TextBufferSize(int32_t n) {
    // Lengths 0 to 31 give 34 bytes and length 32 gives 66, so edits that stay within one step of
    // 32 need no reallocation.
    return ((n + 1 + 31) / 32) * 32 + 2;
}

bool IsConstructed(const DYNARR* a) {
    return a->sizeLess1 != 0 || a->growExact != 0;
}

// A run array always holds at least one run, ending at 32000.
bool EnsureRuns(DYNARR* runs) {
    if (!IsConstructed(runs)) DAConstruct__(sizeof(TEXTRUN), runs, 2, 0, "Reconst", __LINE__);
    if (runs->count == 0) {
        TEXTRUN run{0, kParEnd};
        return DAReplace__(runs, 0, 0, &run, 1) != nullptr;
    }
    // The closing run is put back to kParEnd whatever its end was, since BuildChunks walks the
    // runs without a count and relies on that value to stop.
    runs->At<TEXTRUN>(runs->count - 1u)->end = kParEnd;
    return true;
}

// Runs store only their end, so a run starts where the one before it ends; with ends 5 and 32000,
// run 1 starts at 5.
int32_t RunStart(const DYNARR* runs, int i) {
    return i <= 0 ? 0 : runs->At<TEXTRUN>(static_cast<unsigned>(i - 1))->end;
}

// A growable list of run segments.
struct SegList {
    DYNARR a{};
    SegList() { DAConstruct__(sizeof(RUNSEGMENT), &a, 4, 0, "Reconst", __LINE__); }
    ~SegList() { DADestruct__(&a); }
    SegList(const SegList&) = delete;
    SegList& operator=(const SegList&) = delete;
    // A negative length counts as 0, and zero lengths are accepted: SpliceRuns drops them but
    // takes the first segment's value when no run is left.
    bool Add(int32_t value, int32_t length) {
        RUNSEGMENT s{value, std::max(length, 0)};
        return DAReplace__(&a, a.count, 0, &s, 1) != nullptr;
    }
    const RUNSEGMENT* Data() const { return a.At<RUNSEGMENT>(0); }
    int Count() const { return a.count; }
};

// The part of a run array a replacement of [pos, pos + removed) touches.
struct RunSpan {
    int first;       // run holding pos
    int last;        // run holding the last removed character (first when none)
    int32_t base;    // start of the first run
    int32_t before;  // characters of the first run before pos
    int32_t after;   // characters of the last run after the removed range
};

// With runs ending at 5, 12 and 32000, a text of 20 and 8 characters removed from 7, first is 1
// and last is 2, base is 5, before is 2 and after is 20 - 15 = 5. The closing run's end of 32000
// is cut to the text length, or after would count characters that do not exist.
RunSpan SpanOf(const DYNARR* runs, int32_t pos, int32_t removed, int32_t textLength) {
    RunSpan s{};
    s.first = RunIndexAt(runs, pos);
    s.last = removed > 0 ? RunIndexAt(runs, pos + removed - 1) : s.first;
    s.last = std::max(s.last, s.first);
    s.base = std::min(RunStart(runs, s.first), pos);
    s.before = pos - s.base;
    int32_t lastEnd = std::min(runs->At<TEXTRUN>(static_cast<unsigned>(s.last))->end, textLength);
    s.after = std::max(lastEnd - (pos + removed), 0);
    return s;
}

int32_t RunValue(const DYNARR* runs, int i) {
    return runs->At<TEXTRUN>(static_cast<unsigned>(i))->value;
}

// The source paragraph's runs over its first n characters.
bool AddSourceSegments(SegList* list, const DYNARR* runs, int32_t n) {
    // The cut at n also serves an insertion shortened by the paragraph's cap. Runs ending at 4 and
    // 32000 with n = 10 give lengths 4 and 6.
    int32_t start = 0;
    for (unsigned j = 0; j < runs->count && start < n; ++j) {
        const TEXTRUN* r = runs->At<TEXTRUN>(j);
        int32_t end = std::min(r->end, n);
        if (end > start && !list->Add(r->value, end - start)) return false;
        start = std::max(start, r->end);
    }
    return true;
}

// One run array to splice and the segments that replace its touched runs.
struct RunSplice {
    DYNARR* runs = nullptr;
    RunSpan span{};
    SegList segments;
};

void ClearOutputs(int32_t* a, int32_t* b, int32_t* c, int32_t* d) {
    if (a) *a = 0;
    if (b) *b = 0;
    if (c) *c = 0;
    if (d) *d = 0;
}

}  // namespace

// ---- chunks

int NextWordLength(const char* text, int32_t pos, int stopAtSpace, int* trailing) {
    // A word takes the spaces after it: from position 0, "ab  cd" gives 4 with trailing 2, or 2
    // with trailing 0 when stopAtSpace is set. Spaces at the start form a piece of their own,
    // since the first other character after a space ends it. A character that has its own chunk
    // gives 1, but 0 with stopAtSpace, so a caller using that flag cannot advance by the result
    // alone.
    int spaces = 0;
    int n = 0;
    if (IsOwnChunkChar(text[pos])) {
        if (trailing) *trailing = 0;
        return stopAtSpace ? 0 : 1;
    }
    for (char c; (c = text[pos + n]) != 0; ++n) {
        if (IsOwnChunkChar(c)) break;
        if (c == ' ') {
            if (stopAtSpace) break;
            ++spaces;
        } else if (spaces > 0) {
            break;
        }
    }
    if (trailing) *trailing = spaces;
    return n;
}

// The new chunks for [startChar, endChar) are collected in a separate list and then replace
// oldChunkCount chunks from firstChunk, so the paragraph's chunk array is unchanged until the list
// is complete. The result is the number made; 0 is also the failure value, so a caller has to look
// at the context's errorFlag.
int BuildChunks(TEXTCTX* ctx, TEXTPAR* par, int32_t firstChunk, int32_t oldChunkCount, int32_t startChar,
                int32_t endChar, EXTOBJ** objectList, int32_t objectCount, EXTOBJ* singleObject,
                int32_t bindMode) {
    if (singleObject) {
        objectList = &singleObject;
        objectCount = 1;
    }
    DYNARR fresh{};
    DAConstruct__(sizeof(TEXTCHUNK), &fresh, 2, 0, "Reconst", __LINE__);
    auto fail = [&]() {
        DADestruct__(&fresh);
        par->layoutFlags &= ~kParChunksValid;
        if (ctx) ctx->errorFlag = 1;
        return 0;
    };
    if (!EnsureRuns(&par->fontRuns)) return fail();
    int total = par->chunks.count;
    firstChunk = std::clamp(firstChunk, 0, total);
    oldChunkCount = std::clamp(oldChunkCount, 0, total - firstChunk);

    // The objects of the old object chunks: they stay with their characters.
    DYNARR kept{};
    // The objects are collected in text order and handed out in that order to the kChObject
    // characters met below; nothing else ties an object to its character here.
    DAConstruct__(kPtrElemSize, &kept, 4, 0, "Reconst", __LINE__);
    for (int i = firstChunk; i < firstChunk + oldChunkCount; ++i) {
        TEXTCHUNK* old = par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(i));
        if (old->Kind() != kChunkObject || !old->object) continue;
        if (bindMode == kBindHide) old->object->Hide(par);
        if (!DAReplace__(&kept, kept.count, 0, &old->object, 1)) {
            DADestruct__(&kept);
            return fail();
        }
    }
    unsigned keptUsed = 0;
    int32_t listUsed = 0;

    char* s = par->text;
    TEXTRUN* run = par->fontRuns.At<TEXTRUN>(static_cast<unsigned>(RunIndexAt(&par->fontRuns, startChar)));
    int32_t offset = startChar;
    bool ok = true;
    // The body runs at least once, so an empty range yields one empty text chunk; it is dropped at
    // the end if it is the paragraph's last.
    do {
        int trailing = 0;
        int32_t n = offset < endChar ? NextWordLength(s, offset, 0, &trailing) : 0;
        n = std::min(n, endChar - offset);
        while (run->end <= offset && run->end < kParEnd) ++run;
        TEXTCHUNK chunk{};
        char c = n > 0 ? s[offset] : 0;
        if (c == kChObject && keptUsed < kept.count) {
            chunk.object = *kept.At<EXTOBJ*>(keptUsed++);
            chunk.kindFlags = kChunkObject;
        } else if (c == kChObjectAlt && objectList && listUsed < objectCount) {
            // From now on the character counts as bound: the next rebuild finds the object in this
            // chunk and keeps it for the character.
            s[offset] = kChObject;
            chunk.object = objectList[listUsed++];
            chunk.kindFlags = kChunkObject;
        } else if (c == kChObject || c == kChObjectAlt) {
            // No object left for the character: it becomes an ordinary one.
            s[offset] = c == kChObject ? ' ' : '?';
            int32_t e = offset + 1;
            chunk.count = 1;
            chunk.width = ctx ? ctx->MeasureRuns(s, offset, &e, &run, nullptr, kMeasureUnbounded) : 0;
            chunk.kindFlags = kChunkText | (c == kChObject ? kChunkEndsInSpace : 0);
        } else if (c == kChPageBreak) {
            chunk = TEXTCHUNK{{1}, 10, kChunkPageBreak};
        } else if (c == kChLineBreak) {
            chunk = TEXTCHUNK{{1}, ctx ? MeasureLiteral(ctx, run, "em", 2) : 0, kChunkLineBreak};
        } else if (c == kChTab) {
            chunk = TEXTCHUNK{{1}, 0, kChunkTab};
        } else {
            int32_t e = offset + n;
            chunk.count = n;
            chunk.width = n > 0 && ctx ? ctx->MeasureRuns(s, offset, &e, &run, nullptr, kMeasureUnbounded) : 0;
            chunk.kindFlags = kChunkText | (trailing > 0 ? kChunkEndsInSpace : 0);
        }
        if (!DAReplace__(&fresh, fresh.count, 0, &chunk, 1)) {
            ok = false;
            break;
        }
        offset += n;
    } while (offset < endChar);

    // Objects whose characters went away with the rebuilt text are destroyed.
    for (unsigned k = keptUsed; ok && k < kept.count; ++k) (*kept.At<EXTOBJ*>(k))->DeletingDtor(1);
    DADestruct__(&kept);
    if (!ok) return fail();

    int made = fresh.count;
    if (!DAReplace__(&par->chunks, static_cast<unsigned>(firstChunk), static_cast<unsigned>(oldChunkCount),
                     fresh.storage, fresh.count))
        return fail();
    DADestruct__(&fresh);
    if (par->chunks.count > 0) {
        const TEXTCHUNK* last = par->chunks.At<TEXTCHUNK>(par->chunks.count - 1u);
        if (last->Kind() == kChunkText && last->count == 0) {
            DAReplace__(&par->chunks, par->chunks.count - 1u, 1, nullptr, 0);
            // The count falls only if the dropped chunk was among those just made: firstChunk 2
            // with 1 made and 2 chunks left gives 0.
            if (firstChunk + made > par->chunks.count) --made;
        }
    }
    return made;
}

// ---- runs

int SpliceRuns(const RUNSEGMENT* segments, int segmentCount, int32_t baseOffset, DYNARR* runs, int index,
               int replaceCount, int32_t charDelta, int32_t textLength) {
    // The segments are laid end to end from baseOffset, equal neighbours merged, and put in place
    // of replaceCount runs from index; the later ends then move by charDelta. Segments (7, 3), (7,
    // 2) and (9, 4) from base 5 become a run of value 7 ending at 10 and one of value 9 ending at
    // 14. A result of -1 means no memory.
    DYNARR merged{};
    DAConstruct__(sizeof(TEXTRUN), &merged, 4, 0, "Reconst", __LINE__);
    int32_t end = baseOffset;
    for (int i = 0; i < segmentCount; ++i) {
        if (segments[i].length <= 0) continue;
        end += segments[i].length;
        if (merged.count > 0 && merged.At<TEXTRUN>(merged.count - 1u)->value == segments[i].value) {
            merged.At<TEXTRUN>(merged.count - 1u)->end = end;
            continue;
        }
        TEXTRUN r{segments[i].value, end};
        if (!DAReplace__(&merged, merged.count, 0, &r, 1)) {
            DADestruct__(&merged);
            return -1;
        }
    }
    index = std::clamp(index, 0, static_cast<int>(runs->count));
    replaceCount = std::clamp(replaceCount, 0, static_cast<int>(runs->count) - index);
    int inserted = merged.count;
    if (!DAReserve__(runs, static_cast<unsigned>(index), static_cast<unsigned>(replaceCount), merged.count)) {
        DADestruct__(&merged);
        return -1;
    }
    DAReplaceInPlace__(runs, static_cast<unsigned>(index), static_cast<unsigned>(replaceCount), merged.storage,
                       merged.count);
    DADestruct__(&merged);
    for (unsigned i = static_cast<unsigned>(index + inserted); i < runs->count; ++i)
        runs->At<TEXTRUN>(i)->end += charDelta;
    // The first run that reaches the end of the text becomes the last one. Runs behind it cover no
    // characters, and cutting them keeps a single closing run.
    for (unsigned i = 0; i < runs->count; ++i) {
        if (runs->At<TEXTRUN>(i)->end >= textLength) {
            if (i + 1 < runs->count) DAReplaceInPlace__(runs, i + 1, runs->count - i - 1, nullptr, 0);
            break;
        }
    }
    if (runs->count == 0) {
        // Everything went: the array keeps one run, with the value the text had.
        TEXTRUN r{segmentCount > 0 ? segments[0].value : 0, kParEnd};
        if (!DAReplace__(runs, 0, 0, &r, 1)) return -1;
    }
    runs->At<TEXTRUN>(runs->count - 1u)->end = kParEnd;
    return inserted;
}

// This prepares a paragraph for insertion into another one and changes the source itself. Its runs
// are rebuilt from the start, with equal neighbours merged and runs past the text dropped. Its
// object markers become kChObjectAlt, so that BuildChunks binds them from the object list passed
// in and not from the objects kept from the destination's old chunks.
void NormaliseSourceRuns(TEXTPAR* par) {
    if (!par) return;
    int32_t len = par->StrLen();
    for (DYNARR* runs : {&par->fontRuns, &par->colourRuns, &par->hTagRuns, &par->nTagRuns}) {
        if (!EnsureRuns(runs)) continue;
        SegList segs;
        if (!AddSourceSegments(&segs, runs, len)) continue;
        if (segs.Count() == 0 && !segs.Add(RunValue(runs, 0), 0)) continue;
        SpliceRuns(segs.Data(), segs.Count(), 0, runs, 0, runs->count, 0, len);
    }
    for (int32_t i = 0; i < len; ++i)
        if (par->text[i] == kChObject) par->text[i] = kChObjectAlt;
}

// ---- replacing text

void TEXTCTX::ReplaceParText(TEXTPAR* par, int32_t pos, const char* str, int32_t removeCount, int32_t flags,
                             int32_t fontIndex, int32_t colour, int32_t hTag, int32_t nTag, int32_t* firstChunk,
                             int32_t* oldChunkCount, int32_t* chunkDelta, int32_t* charDelta, EXTOBJ* object,
                             int32_t bindMode, TEXTPAR* source, EXTOBJ** objectList, int32_t objectCount) {
    // The order of the steps matters: clamp the range, find the affected chunks, build the run
    // segments and reserve their room, then change the text, the runs and at last the chunks. A
    // failure before the text step leaves the paragraph's characters as they were. The four
    // outputs tell the caller which chunks were replaced and by how much chunks and characters
    // grew or shrank.
    errorFlag = 0;
    auto fail = [&]() {
        ClearOutputs(firstChunk, oldChunkCount, chunkDelta, charDelta);
        if (par) par->layoutFlags &= ~kParChunksValid;
        errorFlag = 1;
    };
    if (!par || !par->text) return fail();
    if (hTag < 0) hTag = 0;
    if (nTag < 0) nTag = 0;
    const char* insertText = source ? source->text : str;
    bool reformat = (flags & kReplaceReformat) && !source;
    // Without the text flag the range keeps its characters and only takes
    // the new run values (a restyle of the removed-count characters).
    bool replaceText = !reformat && ((flags & kReplaceText) || source);
    int32_t insertLen = insertText ? static_cast<int32_t>(std::strlen(insertText)) : 0;
    if (!replaceText) {
        insertText = nullptr;
        insertLen = removeCount;
    }
    // Chunks that are not valid cannot tell which words an edit touches, so both arrays are thrown
    // away and the edit is refused with errorFlag set.
    if (!(par->layoutFlags & kParChunksValid)) {
        DADestruct__(&par->chunks);
        DADestruct__(&par->lines);
        par->layoutFlags &= ~kParLinesValid;
        return fail();
    }
    if (insertLen == 0 && removeCount == 0) return ClearOutputs(firstChunk, oldChunkCount, chunkDelta, charDelta);

    int32_t len = par->StrLen();
    pos = std::clamp(pos, 0, len);
    removeCount = std::clamp(removeCount, 0, len - pos);
    // removeCount may just have been clamped; the two lengths must match again, or a restyle would
    // end up with a nonzero delta.
    if (!replaceText) insertLen = removeCount;
    if (reformat) bindMode = kBindReformat;
    // The cap: what would take the paragraph past kMaxParChars is not
    // inserted; when nothing of the insertion fits, the edit is refused.
    int32_t room = kMaxParChars - (len - removeCount);
    if (replaceText && insertLen > room) {
        if (room <= 0) {
            ClearOutputs(firstChunk, oldChunkCount, chunkDelta, charDelta);
            errorFlag = 1;
            return;
        }
        // Only the first room characters go in, and AddSourceSegments cuts the source's runs to
        // the same length.
        insertLen = room;
    }
    int32_t delta = insertLen - removeCount;

    // Clamping can leave nothing to do, for example for a restyle at the end of the text. An empty
    // paragraph still takes a reformat in its one run, so that characters which later inherit
    // their font value get the new one.
    if (insertLen == 0 && removeCount == 0) {
        ClearOutputs(firstChunk, oldChunkCount, chunkDelta, charDelta);
        if (reformat) {
            if (len == 0 && EnsureRuns(&par->fontRuns)) {
                TEXTRUN* r = par->fontRuns.At<TEXTRUN>(0);
                r->value = MergeCharFormatChange(text, r->value);
            }
            if (oldChunkCount) *oldChunkCount = 1;
        }
        return;
    }

    MarkDataChanged(control, 16, -1);
    par->layoutFlags |= kParChunksValid;
    AcquireDC();

    int total = par->chunks.count;
    if (object && !source) {
        int32_t at = 0;
        for (int i = 0; i < total; ++i) {
            const TEXTCHUNK* c = par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(i));
            if (c->Kind() == kChunkObject && c->object && c->object->IsSame(object)) {
                if (removeCount == 0) {
                    ClearOutputs(firstChunk, oldChunkCount, chunkDelta, charDelta);
                    if (firstChunk) *firstChunk = i;
                    if (oldChunkCount) *oldChunkCount = 1;
                    return;
                }
                // The operation becomes the removal of that object's character.
                pos = at;
                removeCount = 1;
                insertText = nullptr;
                insertLen = 0;
                delta = -1;
                object = nullptr;
                break;
            }
            at += ChunkCharCount(c);
        }
    }

    // The affected chunks: from the one holding pos (or a word ending at it)
    // to the one holding the end of the removed range.
    int first = total;
    int32_t firstStart = len;
    int32_t at = 0;
    for (int i = 0; i < total; ++i) {
        const TEXTCHUNK* c = par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(i));
        int32_t end = at + ChunkCharCount(c);
        // A text chunk that ends at pos counts too, as the new characters may extend its word: "c"
        // inserted after "ab" has to give one chunk "abc". If no chunk fits, as at the end of a
        // text that closes with a tab, first stays at total and the new chunks are appended.
        if ((at <= pos && pos < end) || (c->Kind() == kChunkText && end == pos)) {
            first = i;
            firstStart = at;
            break;
        }
        at = end;
    }
    int last = first;
    int32_t affectedEnd = firstStart;
    if (first < total) {
        affectedEnd = firstStart + ChunkCharCount(par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(first)));
        int32_t removedEnd = pos + removeCount;
        // Take chunks "ab ", "cd " and "ef" with 3 characters removed from 3: first is 0 and the
        // affected end grows from 3 to 6 and then to 8, because a removal that ends at a border
        // may join the words on both sides. All three chunks are rebuilt, now over "ab ef".
        while (last + 1 < total && removedEnd >= affectedEnd) {
            const TEXTCHUNK* next = par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(last + 1));
            // An object that starts right at the end of the removal cannot join a word, so its
            // chunk stays as it is.
            if (removedEnd == affectedEnd && next->Kind() == kChunkObject) break;
            ++last;
            affectedEnd += ChunkCharCount(next);
        }
    }
    int affectedCount = first < total ? last - first + 1 : 0;

    // This has to precede both the reading of the source's runs and the copying of its text, which
    // must carry the changed object markers.
    if (source) NormaliseSourceRuns(source);

    // Run arrays concerned and their segments, room reserved before the text changes.
    RunSplice splices[4];
    DYNARR* arrays[4] = {&par->fontRuns, &par->colourRuns, &par->hTagRuns, &par->nTagRuns};
    DYNARR* sourceArrays[4] = {};
    if (source) {
        sourceArrays[0] = &source->fontRuns;
        sourceArrays[1] = &source->colourRuns;
        sourceArrays[2] = &source->hTagRuns;
        sourceArrays[3] = &source->nTagRuns;
    }
    int32_t values[4] = {fontIndex, colour, hTag, nTag};
    bool concerned[4] = {source || reformat || (flags & kReplaceFont), source || (flags & kReplaceColour),
                         source || (flags & kReplaceTags), source || (flags & kReplaceTags)};
    if (reformat) concerned[1] = concerned[2] = concerned[3] = false;
    int32_t newLen = len + delta;
    for (int k = 0; k < 4; ++k) {
        // An array whose values are not given still follows the text: the new
        // characters take the value of the character before them.
        bool inherit = !concerned[k] && replaceText;
        if (!concerned[k] && !inherit) continue;
        RunSplice& sp = splices[k];
        sp.runs = arrays[k];
        if (!EnsureRuns(sp.runs)) return fail();
        sp.span = SpanOf(sp.runs, pos, removeCount, len);
        // SpliceRuns replaces the touched runs whole, so the part of the first run before pos and
        // the part of the last run after the removal go back in as segments. With the numbers
        // given at SpanOf and 3 new characters, the lengths 2, 3 and 5 from base 5 give ends 7, 10
        // and 15, and 15 is the new length 20 - 8 + 3.
        bool added = sp.segments.Add(RunValue(sp.runs, sp.span.first), sp.span.before);
        if (reformat) {
            for (int j = sp.span.first; added && j <= sp.span.last; ++j) {
                int32_t a = std::max(RunStart(sp.runs, j), pos);
                int32_t b = std::min(sp.runs->At<TEXTRUN>(static_cast<unsigned>(j))->end, pos + removeCount);
                if (b > a) added = sp.segments.Add(MergeCharFormatChange(text, RunValue(sp.runs, j)), b - a);
            }
        } else if (inherit) {
            // At pos 0 there is no character before, so the value of the first one is used. The
            // runs are still the old ones here, so this works even if that character is being
            // removed.
            added = added && sp.segments.Add(RunValueAt(sp.runs, std::max(pos - 1, 0)), insertLen);
        } else if (source) {
            added = added && EnsureRuns(sourceArrays[k]) && AddSourceSegments(&sp.segments, sourceArrays[k], insertLen);
        } else {
            added = added && sp.segments.Add(values[k], insertLen);
        }
        added = added && sp.segments.Add(RunValue(sp.runs, sp.span.last), sp.span.after);
        int replaced = sp.span.last - sp.span.first + 1;
        // Reserving the room for the arrays in this loop makes a lack of memory show up while the
        // text is still whole.
        if (!added || !DAReserve__(sp.runs, static_cast<unsigned>(sp.span.first), static_cast<unsigned>(replaced),
                                   static_cast<unsigned>(sp.segments.Count())))
            return fail();
    }

    if (replaceText) {
        int32_t needed = TextBufferSize(newLen);
        if (needed > par->textSize) {
            char* grown = static_cast<char*>(std::realloc(par->text, static_cast<size_t>(needed)));
            if (!grown) return fail();
            par->text = grown;
            par->textSize = needed;
        }
        // This has to run before the text moves, while pos to pos + removeCount still means the
        // removed characters.
        if (removeCount > 0) ReleaseObjectsInRange(par, pos, pos + removeCount);
        // The extra 1 carries the terminating zero along. Source and target can overlap, which
        // rules out memcpy.
        std::memmove(par->text + pos + insertLen, par->text + pos + removeCount,
                     static_cast<size_t>(len - pos - removeCount + 1));
        if (insertLen > 0) std::memcpy(par->text + pos, insertText, static_cast<size_t>(insertLen));
        if (needed < par->textSize) {
            char* shrunk = static_cast<char*>(std::realloc(par->text, static_cast<size_t>(needed)));
            if (shrunk) {
                par->text = shrunk;
                par->textSize = needed;
            }
        }
        par->charCount = newLen;
    }

    for (int k = 0; k < 4; ++k) {
        RunSplice& sp = splices[k];
        if (!sp.runs) continue;
        int replaced = sp.span.last - sp.span.first + 1;
        if (SpliceRuns(sp.segments.Data(), sp.segments.Count(), sp.span.base, sp.runs, sp.span.first, replaced,
                       delta, newLen) < 0)
            return fail();
    }

    if (source && !objectList) {
        objectList = source->objects.At<EXTOBJ*>(0);
        objectCount = source->objects.count;
    }
    // The end of the affected range moves with the text: in the "ab ef" example 8 - 3 = 5 is the
    // new end, and the 2 chunks made in place of 3 give a chunkDelta of -1.
    int made = BuildChunks(this, par, first, affectedCount, firstStart, affectedEnd + delta, objectList, objectCount,
                           source ? nullptr : object, bindMode);
    // BuildChunks may also return 0 when the text has become empty, so a failure is read from
    // errorFlag and not from the count.
    if (errorFlag) return fail();
    if (firstChunk) *firstChunk = first;
    if (oldChunkCount) *oldChunkCount = affectedCount;
    if (chunkDelta) *chunkDelta = made - affectedCount;
    if (charDelta) *charDelta = delta;
}

// ---- new paragraphs and objects

void InitParagraph(TEXT* doc, TEXTPAR* par, int withLayout) {
    // The runs start with the document's current font, colour and tags, or with 0 without a
    // document. If withLayout is 0, chunks and lines are marked invalid and only a provisional
    // height is set; ReplaceParText refuses the paragraph until its chunks are valid.
    if (!par) return;
    int32_t font = doc ? GetCurrentFontIndex(doc) : 0;
    const FONTREC* rec = FontRecordOf(doc, font);
    DAConstruct__(kPtrElemSize, &par->objects, 4, 0, "Reconst", __LINE__);
    int32_t values[4] = {font, doc ? doc->newColour : 0, doc ? doc->newHTag : 0, doc ? doc->newNTag : 0};
    DYNARR* arrays[4] = {&par->fontRuns, &par->colourRuns, &par->hTagRuns, &par->nTagRuns};
    for (int k = 0; k < 4; ++k) {
        // Built with its one run in place; without memory it stays empty.
        DAConstruct__(sizeof(TEXTRUN), arrays[k], 2, 1, "Reconst", __LINE__);
        if (arrays[k]->count) *arrays[k]->At<TEXTRUN>(0) = TEXTRUN{values[k], kParEnd};
    }
    std::free(par->text);
    par->text = static_cast<char*>(std::calloc(4, 1));
    // The size is given as 0 although 4 bytes are there. The first text edit needs at least 34
    // bytes and so reallocates to a buffer of the usual steps.
    par->textSize = 0;
    par->charCount = 0;
    DAConstruct__(4, &par->tabs, 2, 0, "Reconst", __LINE__);
    int32_t dispHeight = rec ? rec->displayHeight : 0;
    if (!withLayout) {
        par->chunks = DYNARR{};
        par->lines = DYNARR{};
        par->layoutFlags &= ~(kParLinesValid | kParChunksValid);
        par->height = par->lineSpacing + dispHeight;
        return;
    }
    DAConstruct__(sizeof(TEXTCHUNK), &par->chunks, 2, 0, "Reconst", __LINE__);
    DAConstruct__(sizeof(TEXTLINE), &par->lines, 2, 0, "Reconst", __LINE__);
    TEXTLINE line{};
    line.widthDisp = 10;
    line.chunkCount = 1;
    line.ascent = par->lineSpacing + (rec ? rec->displayAscent + rec->displayExtLeading : 0);
    line.height = par->lineSpacing + dispHeight;
    line.intLeading = rec ? rec->displayIntLeading : 0;
    line.extLeading = rec ? rec->displayExtLeading : 0;
    // A line spacing of -300 with a display height of 240 first gives a height of -60; as 300 is
    // more, the ascent grows by 360 and the height becomes 300. With a spacing of 100 the height
    // is 340 and stays so, the spacing being counted in already.
    int32_t spacing = std::abs(par->lineSpacing);
    if (spacing > line.height) {
        line.ascent += spacing - line.height;
        line.height = spacing;
    }
    DAReplace__(&par->lines, 0, 0, &line, 1);
    par->textWidth = (doc ? doc->docWidth : 0) - kTextXOffset;
    par->leftEdge = kTextXOffset;
    par->leftIndent = kTextXOffset;
    par->spaceBefore = 1;
    par->height = line.height;
    par->bulletGap = 0;
    par->layoutFlags |= kParLinesValid | kParChunksValid;
}

// Paragraphs are searched in order. Where the chunks are valid, the object chunks decide;
// otherwise only the first entry of the objects array is looked at, and chunkIndex becomes -1
// because there is no chunk to name. If nothing is found, parIndex and chunkIndex keep what they
// held.
EXTOBJ* FindFirstObject(TEXT* doc, int32_t* parIndex, int32_t* chunkIndex, int32_t* flag) {
    if (flag) *flag = 0;
    for (int32_t p = 0; doc && p < doc->parCount; ++p) {
        TEXTPAR* par = ParAt(doc, p);
        if (!par) continue;
        if (par->layoutFlags & kParChunksValid) {
            for (unsigned i = 0; i < par->chunks.count; ++i) {
                TEXTCHUNK* c = par->chunks.At<TEXTCHUNK>(i);
                if (c->Kind() != kChunkObject || !c->object) continue;
                if (parIndex) *parIndex = p;
                if (chunkIndex) *chunkIndex = static_cast<int32_t>(i);
                return c->object;
            }
        } else if (par->objects.count > 0 && *par->objects.At<EXTOBJ*>(0)) {
            if (parIndex) *parIndex = p;
            if (chunkIndex) *chunkIndex = -1;
            return *par->objects.At<EXTOBJ*>(0);
        }
    }
    return nullptr;
}
