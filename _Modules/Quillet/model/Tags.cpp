// Tags: range setters over the run arrays, the free-tag search and the
// finders that select tagged stretches and P-tag blocks.
#include "model/Tags.h"

#include "layout/Chunks.h"
#include "layout/Line.h"
#include "model/DynArr.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <new>
#include <vector>

// Rebuilds the run list with the range spliced in, then normalises it and replaces the whole
// array. Each run stores only its end, its start being the end of the run before. Setting 7 on [3,
// 6) in a run of value 0 ending at 10 gives ends 3 (value 0), 6 (value 7) and 10 (value 0).
void SetRunRange(DYNARR* runs, int32_t charCount, int32_t from, int32_t to, int32_t value) {
    // An element size of 0 marks an array that was never constructed, so a paragraph gets its run
    // storage on first use.
    if (runs->sizeLess1 == 0) DAConstruct__(sizeof(TEXTRUN), runs, 4, 0, "Tags", __LINE__);
    if (to <= 0) {
        // Only an empty paragraph changes: its one run takes the value.
        if (charCount > 0) return;
        const TEXTRUN only{value, kParEnd};
        DAReplace__(runs, 0, runs->count, &only, 1);
        return;
    }
    // The runs before the range, the range, the runs after it; a paragraph
    // without runs is one run of value 0.
    std::vector<TEXTRUN> spliced;
    spliced.reserve(runs->count + 2);
    std::vector<TEXTRUN> old(runs->At<TEXTRUN>(0), runs->At<TEXTRUN>(0) + runs->count);
    if (old.empty()) old.push_back(TEXTRUN{0, kParEnd});
    bool placed = false;
    int32_t start = 0;
    for (const TEXTRUN& r : old) {
        if (r.end <= from || start >= to) {
            // An empty range that falls on a run boundary gets here with its run not yet placed.
            // It is inserted all the same, and normalising drops it because it doesn't reach past
            // its predecessor.
            if (start >= to && !placed) spliced.push_back(TEXTRUN{value, to}), placed = true;
            spliced.push_back(r);
        } else {
            // A run that overlaps the range keeps its part before from; its part after to survives
            // as the unchanged run, whose start is now implied by the new run's end.
            if (start < from) spliced.push_back(TEXTRUN{r.value, from});
            if (!placed) spliced.push_back(TEXTRUN{value, to}), placed = true;
            if (r.end > to) spliced.push_back(r);
        }
        start = std::max(start, r.end);
    }
    // Reached when the old runs all end at or before from.
    if (!placed) spliced.push_back(TEXTRUN{value, to});

    // Normalise: equal neighbours merge, runs that don't reach past the one
    // before go, and the array ends with the run that reaches the text's end.
    std::vector<TEXTRUN> kept;
    kept.reserve(spliced.size());
    for (const TEXTRUN& r : spliced) {
        // This must come before the merge test: a run that ends no further than the last kept one
        // would otherwise pull that run's end back.
        if (!kept.empty() && r.end <= kept.back().end) continue;
        if (!kept.empty() && r.value == kept.back().value) kept.back().end = r.end;
        else kept.push_back(r);
        if (kept.back().end >= charCount) break;
    }
    // The splice yields at least one run, so back() exists. Ending the last one at kParEnd means
    // that text added at the end still falls into a run.
    kept.back().end = kParEnd;
    DAReplace__(runs, 0, runs->count, kept.data(), static_cast<unsigned>(kept.size()));
}

namespace {

enum class RunKind { Colour, HTag, NTag };

DYNARR* RunsOf(TEXTPAR* par, RunKind kind) {
    switch (kind) {
        case RunKind::Colour: return &par->colourRuns;
        case RunKind::HTag: return &par->hTagRuns;
        case RunKind::NTag: return &par->nTagRuns;
    }
    return nullptr;
}

// Each line keeps the index of the run current at its first character; the
// index is the one line breaking gives, so a refreshed line paints as a
// freshly laid one.
void RefreshLineRuns(TEXTPAR* par, RunKind kind) {
    const DYNARR* runs = RunsOf(par, kind);
    for (unsigned i = 0; i < par->lines.count; ++i) {
        TEXTLINE* line = par->lines.At<TEXTLINE>(i);
        // A negative index is stored as 0, the index under which an array without runs reads as
        // its one run of value 0.
        int32_t index = std::max(RunIndexAt(runs, line->firstChar), 0);
        switch (kind) {
            case RunKind::Colour: line->attrRun1 = index; break;
            case RunKind::HTag: line->attrRun2 = index; break;
            case RunKind::NTag: line->attrRun3 = index; break;
        }
    }
}

// The common path of the three setters. It refuses kNoTag, which the finders return for nothing
// found, and answers -1 for that or for a missing paragraph.
int SetRange(TEXTCTX* ctx, TEXT* doc, int32_t p, int32_t from, int32_t to, int32_t value, RunKind kind) {
    TEXTPAR* par = doc ? ParAt(doc, p) : nullptr;
    if (!par || value == kNoTag) return -1;
    if (from < 0) from = 0;
    // An end before the start means the rest of the paragraph; ApplyToSelection passes -1 for
    // this.
    if (to < from) to = kParEnd;
    // Here to is 0 only when from is 0 too. SetRunRange then leaves a paragraph with text as it
    // is, so no change is announced.
    if (to > 0) {
        MarkDataChanged(doc->control, kChangeKindData);
        // The undo record is made before SetRunRange overwrites the runs it has to bring back.
        if (kind == RunKind::Colour && ctx) doc->undo.RecordFormatRange(ctx, p, p, from, to, kUndoColour);
    }
    SetRunRange(RunsOf(par, kind), par->charCount, from, to, value);
    // Splicing can add or remove runs, which shifts the indices the lines hold, so they are looked
    // up again before any layout work.
    RefreshLineRuns(par, kind);
    if (kind != RunKind::NTag) EnsureParLayout(doc, par);
    return 0;
}

}  // namespace

int SetNTagRange(TEXT* doc, int32_t p, int32_t from, int32_t to, int32_t value) {
    return SetRange(nullptr, doc, p, from, to, value, RunKind::NTag);
}

int SetHTagRange(TEXT* doc, int32_t p, int32_t from, int32_t to, int32_t value) {
    return SetRange(nullptr, doc, p, from, to, value, RunKind::HTag);
}

int SetColourRange(TEXTCTX* ctx, TEXT* doc, int32_t p, int32_t from, int32_t to, int32_t value) {
    return SetRange(ctx, doc, p, from, to, value, RunKind::Colour);
}

// ---- the free-tag search

TAGSET* CreateTagSet(uint32_t words) {
    // Rounds up to a multiple of 16 words, so 20 becomes 32, and then applies the limit. Zero
    // stays 0 here and is raised to 16 below, because the set's methods divide by the count.
    words = std::min((words + 15u) / 16u * 16u, kTagSetMaxWords);
    if (words == 0) words = 16;
    TAGSET* set = new (std::nothrow) TAGSET{nullptr, words};
    if (!set) return nullptr;
    set->words = new (std::nothrow) uint32_t[words]();
    if (!set->words) {
        delete set;
        return nullptr;
    }
    return set;
}

void FreeTagSet(TAGSET* set) {
    if (!set) return;
    delete[] set->words;
    delete set;
}

void TagSetAdd(TAGSET* set, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    // Only the low 16 bits of each word are used: value 35 goes to word 2, bit 3. The word index
    // wraps at the count, so in a set of 32 words 517 shares its bit with 5.
    set->words[(v / 16u) % set->count] |= 1u << (v % 16u);
}

bool TagSetHas(const TAGSET* set, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    return (set->words[(v / 16u) % set->count] >> (v % 16u)) & 1u;
}

int32_t TagSetFirstFree(const TAGSET* set) {
    for (uint32_t w = 0; w < set->count; ++w) {
        // Undoes the mapping of TagSetAdd: the first clear bit, say bit 3 of word 2, gives 2 * 16
        // + 3 = 35. The answer is -1 when every usable bit is set.
        const uint32_t bits = set->words[w] & 0xFFFFu;
        if (bits == 0xFFFFu) continue;
        int32_t bit = 0;
        while ((bits >> bit) & 1u) ++bit;
        return static_cast<int32_t>(w * 16u) + bit;
    }
    return -1;
}

namespace {

constexpr uint32_t kFreeTagWords = 64000;

// Collects the tags in use and takes the lowest value whose bit is clear. Values that wrap onto
// the same bit can only make a free tag look used, not the reverse. Without a document the answer
// is 1.
int32_t FindFreeTag(TEXT* doc, RunKind kind) {
    TAGSET* set = CreateTagSet(kFreeTagWords);
    if (!set) return -1;
    for (int32_t p = 0; doc && p < doc->parCount; ++p) {
        TEXTPAR* par = ParAt(doc, p);
        const DYNARR* runs = par ? RunsOf(par, kind) : nullptr;
        for (unsigned i = 0; runs && i < runs->count; ++i) TagSetAdd(set, runs->At<TEXTRUN>(i)->value);
    }
    // Text without a tag reads as value 0, so 0 must not be handed out as a free tag.
    TagSetAdd(set, 0);
    int32_t free = TagSetFirstFree(set);
    FreeTagSet(set);
    return free;
}

}  // namespace

int32_t FindFreeHTag(TEXT* doc) { return FindFreeTag(doc, RunKind::HTag); }
int32_t FindFreeNTag(TEXT* doc) { return FindFreeTag(doc, RunKind::NTag); }

// ---- run scans

namespace {

// Mode 1 wants the value itself, mode 0 a different one, and other modes accept any run.
bool RunMatches(int mode, int32_t wanted, int32_t value) {
    if (mode == 1) return value == wanted;
    if (mode == 0) return value != wanted;
    return true;
}

// The runs of a paragraph as the scans see them: a paragraph without runs is
// one run of value 0; a run holding no character (but the one run of an
// empty paragraph) is no stretch of text and is passed over, so that every
// step of a search moves on.
struct ParRuns {
    // Points into the paragraph's array or at this object's own member none. It goes stale when
    // the runs are replaced, and a copy of the object could still point at the original's none.
    const TEXTRUN* runs;
    int32_t count;
    int32_t charCount;
    TEXTRUN none{0, kParEnd};

    ParRuns(TEXTPAR* par, RunKind kind) : charCount(par->charCount) {
        const DYNARR* array = RunsOf(par, kind);
        runs = array->count ? array->At<TEXTRUN>(0) : &none;
        count = array->count ? static_cast<int32_t>(array->count) : 1;
    }
    int32_t Start(int32_t i) const { return i == 0 ? 0 : runs[i - 1].end; }
    bool Empty(int32_t i) const {
        return Start(i) >= runs[i].end || (charCount > 0 && Start(i) >= charCount);
    }
};

// On entry *value is the value to test against, on success the value found; when nothing matches
// the arguments stay untouched. The run holding the position is tested first, so *pos can come
// back smaller than it went in.
int NextRun(TEXT* doc, RunKind kind, int mode, int32_t* value, int32_t* par, int32_t* pos, int32_t* runEnd) {
    if (!doc || *par < 0) return 0;
    for (int32_t p = *par; p < doc->parCount; ++p) {
        TEXTPAR* para = ParAt(doc, p);
        if (!para) continue;
        ParRuns runs(para, kind);
        int32_t first = 0;
        if (p == *par) {
            // The run holding the position.
            while (first < runs.count - 1 && runs.runs[first].end <= *pos) ++first;
        }
        for (int32_t i = first; i < runs.count; ++i) {
            if (runs.Empty(i) || !RunMatches(mode, *value, runs.runs[i].value)) continue;
            *value = runs.runs[i].value;
            *par = p;
            *pos = runs.Start(i);
            *runEnd = runs.runs[i].end;
            return 1;
        }
    }
    return 0;
}

int PrevRun(TEXT* doc, RunKind kind, int mode, int32_t* value, int32_t* par, int32_t* runStart, int32_t* pos) {
    if (!doc) return 0;
    // A paragraph number beyond the document starts the scan at the last run of the last
    // paragraph, since p then never equals *par.
    for (int32_t p = std::min(*par, doc->parCount - 1); p >= 0; --p) {
        TEXTPAR* para = ParAt(doc, p);
        if (!para) continue;
        ParRuns runs(para, kind);
        int32_t last = runs.count - 1;
        if (p == *par) {
            // The run that ends at or holds the position: a position at a
            // run's start belongs to the run before it.
            last = 0;
            while (last < runs.count - 1 && runs.runs[last].end < *pos) ++last;
        }
        // With runs ending at 4 and 9, position 4 starts at the first run here, whereas NextRun
        // would start at the second. FindTag can therefore pass a run's start to step to the one
        // before it.
        for (int32_t i = last; i >= 0; --i) {
            if (runs.Empty(i) || !RunMatches(mode, *value, runs.runs[i].value)) continue;
            *value = runs.runs[i].value;
            *par = p;
            *runStart = runs.Start(i);
            *pos = runs.runs[i].end;
            return 1;
        }
    }
    return 0;
}

}  // namespace

int NextHTagRun(TEXT* doc, int mode, int32_t* value, int32_t* par, int32_t* pos, int32_t* runEnd) {
    return NextRun(doc, RunKind::HTag, mode, value, par, pos, runEnd);
}
int NextNTagRun(TEXT* doc, int mode, int32_t* value, int32_t* par, int32_t* pos, int32_t* runEnd) {
    return NextRun(doc, RunKind::NTag, mode, value, par, pos, runEnd);
}
int PrevHTagRun(TEXT* doc, int mode, int32_t* value, int32_t* par, int32_t* runStart, int32_t* pos) {
    return PrevRun(doc, RunKind::HTag, mode, value, par, runStart, pos);
}
int PrevNTagRun(TEXT* doc, int mode, int32_t* value, int32_t* par, int32_t* runStart, int32_t* pos) {
    return PrevRun(doc, RunKind::NTag, mode, value, par, runStart, pos);
}

// ---- finders

namespace {

void SelectStretch(TEXTCTX& ctx, int32_t startPar, int32_t startChr, int32_t endPar, int32_t endChr) {
    ctx.SetCursor(startPar, startChr, 0);
    ctx.SetCursor(endPar, endChr, 1);
}

// Steps through matching runs, forward from the selection start for a count of 0 or more, backward
// from its end for a negative one. A value of 0 looks for any tag other than 0. If the runs give
// out early, the last one reached stands and the steps actually taken are returned.
int32_t FindTag(CQLT32Ctrl* control, HWND window, int32_t value, int32_t count, int countOnly, RunKind kind) {
    TEXTCTX ctx(control, window);
    TEXT* doc = ctx.text;
    if (!doc || doc->parCount <= 0) return kNoTag;
    const int mode = value != 0 ? 1 : 0;
    if (count >= 0) {
        const TEXTPOS start = doc->selStart;
        ctx.SetCursor(start.par, start.chr, 0);
        int32_t p = doc->cursor.par, c = doc->cursor.chr;
        int32_t v = value, runEnd = 0;
        if (!NextRun(doc, kind, mode, &v, &p, &c, &runEnd)) return kNoTag;
        int32_t steps = 0;
        // A run that starts beyond the cursor already counts as the first step. With tagged runs
        // [2, 4) and [8, 9), a cursor at 3 is inside the first, at 0 steps; a cursor at 5 finds
        // the second at step 1, so a count of 0 fails there.
        if (p > doc->cursor.par || c > doc->cursor.chr) {
            if (count == 0) return kNoTag;
            steps = 1;
        }
        int32_t foundPar = p, foundStart = c, foundEnd = runEnd;
        while (steps < count) {
            int32_t np = foundPar, nc = foundEnd;
            // A run that ends at kParEnd fills its paragraph to the end, so the search goes on at
            // the start of the next one.
            if (foundEnd >= kParEnd) ++np, nc = 0;
            // NextRun has overwritten v with the value it found. Without the reset, a search for
            // any tag would go on looking for values that differ from the last one found instead
            // of from 0.
            v = value;
            if (!NextRun(doc, kind, mode, &v, &np, &nc, &runEnd)) break;
            foundPar = np, foundStart = nc, foundEnd = runEnd;
            ++steps;
        }
        if (!countOnly) SelectStretch(ctx, foundPar, foundStart, foundPar, foundEnd);
        return steps;
    }

    const TEXTPOS end = doc->selEnd;
    ctx.SetCursor(end.par, end.chr, 0);
    int32_t p = doc->cursor.par, c = doc->cursor.chr;
    int32_t v = value, runStart = 0;
    if (!PrevRun(doc, kind, mode, &v, &p, &runStart, &c)) return kNoTag;
    int32_t steps = 0;
    // After PrevRun c is the end of the found run; if that lies before the cursor, the run doesn't
    // hold the cursor and reaching it costs one step.
    if (p < doc->cursor.par || c < doc->cursor.chr) steps = -1;
    int32_t foundPar = p, foundStart = runStart, foundEnd = c;
    while (steps > count) {
        int32_t np = foundPar, nc = foundStart;
        // A run that starts its paragraph has nothing before it there. The search moves to the
        // paragraph above, where kParEnd selects the last run as the starting point.
        if (foundStart <= 0) {
            if (--np < 0) break;
            nc = kParEnd;
        }
        v = value;
        if (!PrevRun(doc, kind, mode, &v, &np, &runStart, &nc)) break;
        foundPar = np, foundStart = runStart, foundEnd = nc;
        --steps;
    }
    SelectStretch(ctx, foundPar, foundStart, foundPar, foundEnd);
    return steps;
}

}  // namespace

int32_t FindHTag(CQLT32Ctrl* control, HWND window, int32_t value, int32_t count, int countOnly) {
    return FindTag(control, window, value, count, countOnly, RunKind::HTag);
}

int32_t FindNTag(CQLT32Ctrl* control, HWND window, int32_t value, int32_t count, int countOnly) {
    return FindTag(control, window, value, count, countOnly, RunKind::NTag);
}

// Treats neighbouring paragraphs with equal tags as one block and steps over blocks by count. With
// tags 0, 7, 7, 0, 5, the cursor in the first paragraph, value 0 and count 2, it passes the block
// of 7s and selects the paragraph tagged 5.
int32_t FindPTag(CQLT32Ctrl* control, HWND window, int32_t value, int32_t count) {
    TEXTCTX ctx(control, window);
    TEXT* doc = ctx.text;
    if (!doc || doc->parCount <= 0) return kNoTag;
    const TEXTPOS start = doc->selStart;
    ctx.SetCursor(start.par, start.chr, 0);
    const int32_t n = doc->parCount;
    auto tag = [doc](int32_t p) { return ParAt(doc, p)->parTag; };
    auto matches = [&](int32_t p) { return value != 0 ? tag(p) == value : tag(p) != 0; };
    auto blockFirst = [&](int32_t p) {
        while (p > 0 && tag(p - 1) == tag(p)) --p;
        return p;
    };
    auto blockLast = [&](int32_t p) {
        while (p < n - 1 && tag(p + 1) == tag(p)) ++p;
        return p;
    };

    const int32_t p = std::clamp(doc->cursor.par, 0, n - 1);
    int32_t first = -1, last = -1;
    // The block around the cursor is the answer for a count of 0 and the fallback when no further
    // block is found, in which case 0 steps are returned.
    if (matches(p)) first = blockFirst(p), last = blockLast(p);
    int32_t steps = 0;
    if (count > 0) {
        // The search starts beyond the cursor's whole block, so a cursor in the middle of a
        // matching block doesn't find that block again as its first step.
        int32_t q = blockLast(p) + 1;
        while (steps < count) {
            while (q < n && !matches(q)) ++q;
            if (q >= n) break;
            first = q, last = blockLast(q);
            q = last + 1;
            ++steps;
        }
    } else if (count < 0) {
        int32_t q = blockFirst(p) - 1;
        while (steps > count) {
            while (q >= 0 && !matches(q)) --q;
            if (q < 0) break;
            last = q, first = blockFirst(q);
            q = first - 1;
            --steps;
        }
    }
    if (first < 0) return kNoTag;
    SelectStretch(ctx, first, 0, last, kParEnd);
    return steps;
}

// ---- the control's setters over the selection

namespace {

template <class Setter>
void ApplyToSelection(TEXT* doc, Setter set) {
    // An empty selection changes no text; the callers have set the document's new value by then.
    if (!doc || doc->parCount <= 0 || TextPosEqual(doc->selStart, doc->selEnd)) return;
    const int32_t first = std::clamp(doc->selStart.par, 0, doc->parCount - 1);
    const int32_t last = std::clamp(doc->selEnd.par, 0, doc->parCount - 1);
    for (int32_t p = first; p <= last; ++p) {
        const int32_t from = p == first ? doc->selStart.chr : 0;
        // The -1 stands for the rest of the paragraph. A selection that ends at offset 0 of its
        // last paragraph passes 0 there, which leaves that paragraph alone unless it is empty.
        const int32_t to = p == last ? doc->selEnd.chr : -1;
        set(p, from, to);
    }
}

void SetSelectionTag(TEXTCTX* ctx, int32_t value, RunKind kind) {
    TEXT* doc = ctx ? ctx->text : nullptr;
    if (!doc || value == kNoTag) return;
    const bool h = kind == RunKind::HTag;
    (h ? doc->newHTag : doc->newNTag) = value;
    (h ? doc->cursorHTag : doc->cursorNTag) = value;
    // The context passed on is null, and SetRange records undo only for colours, so tag changes
    // leave no undo step.
    ApplyToSelection(doc, [&](int32_t p, int32_t from, int32_t to) { SetRange(nullptr, doc, p, from, to, value, kind); });
}

}  // namespace

void SetSelectionHTag(TEXTCTX* ctx, int32_t value) { SetSelectionTag(ctx, value, RunKind::HTag); }
void SetSelectionNTag(TEXTCTX* ctx, int32_t value) { SetSelectionTag(ctx, value, RunKind::NTag); }

void SetSelectionColour(TEXTCTX* ctx, int32_t value) {
    TEXT* doc = ctx ? ctx->text : nullptr;
    if (!doc || value == kNoTag) return;
    doc->newColour = value;
    // One undo step gives every paragraph its colours back.
    doc->undo.BeginGroup();
    // This returns normally for an empty selection too, so the group opened above is closed in
    // that case as well.
    ApplyToSelection(doc, [&](int32_t p, int32_t from, int32_t to) {
        SetColourRange(ctx, doc, p, from, to, value);
    });
    doc->undo.EndGroup();
}
