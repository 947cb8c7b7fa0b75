// Tab stops: the sorted list of tab words of a paragraph, insertion with a
// nearness tolerance, and the next stop for line breaking.
#include "layout/Tabs_fun.h"

#include <afxcoll.h>

#include "model/Diagnostics.h"
#include "model/Notify.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <cstdlib>

namespace {

// What the query methods answer for an index outside the list; SetTab answers kBadTabIndex itself.
constexpr int32_t kTabBadIndexValue = -kBadTabIndex;
constexpr uint16_t kTabElemSize = 4;
constexpr uint16_t kTabGrowth = 2;

int32_t TabWordAt(const TEXTPAR* par, int i) {
    return *par->tabs.At<int32_t>(static_cast<unsigned>(i));
}

// A tab word holds the position in its low bits and the two alignment bits from kTabAlignShift up,
// so comparisons of positions must mask it.
int32_t TabPosAt(const TEXTPAR* par, int i) {
    return TabWordAt(par, i) & kTabPosMask;
}

bool TabListEmpty(const TEXTPAR* par) {
    return par->tabs.count == 0 || par->tabs.storage == nullptr;
}

// A list that was never constructed becomes an empty one of tab words.
void EnsureTabList(TEXTPAR* par) {
    if (par->tabs.sizeLess1 == 0 && par->tabs.growExact == 0)
        DAConstruct__(kTabElemSize, &par->tabs, kTabGrowth, 0, "Tabs_fun", __LINE__);
}

// A change of the stops is a change of the paragraph's format: the indent
// notification is forced so that the host refreshes its ruler.
void NoteTabFormatChange(TEXTCTX* ctx) {
    if (!ctx || !ctx->text || !ctx->text->lastNotified) return;
    ctx->text->lastNotified[kNotifyIndentForce] = 1;
}

// The stops as they are before a change go to the undo list, and the change
// is noted; the caller then changes them without a context so that the list
// is recorded once, before anything moved.
void RecordTabChange(TEXTCTX* ctx, int32_t parIndex, const TEXTPAR* par) {
    if (!ctx || !ctx->text) return;
    ctx->text->undo.RecordTabs(ctx, par, parIndex);
    NoteTabFormatChange(ctx);
}

// C++ division truncates toward zero, which would round negative positions up: -72 / 720 is 0, but
// the floor is -1.
int32_t FloorDiv(int32_t a, int32_t b) {
    int32_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

// ---- the paragraph's list

int TEXTPAR::TabCount() const {
    return tabs.count;
}

int TEXTPAR::TabWord(int index) const {
    if (index < 0 || index >= tabs.count) return kTabBadIndexValue;
    return TabWordAt(this, index);
}

int TEXTPAR::TabPosition(int index) const {
    if (index < 0 || index >= tabs.count) return kTabBadIndexValue;
    return TabPosAt(this, index);
}

int TEXTPAR::TabAlignment(int index) const {
    if (index < 0 || index >= tabs.count) return kTabBadIndexValue;
    return (TabWordAt(this, index) >> kTabAlignShift) & 3;
}

int TEXTPAR::AddTab(TEXTCTX* ctx, int32_t parIndex, int32_t position, int32_t alignment) {
    return InsertTab(ctx, parIndex, this, position, 0, alignment);
}

// Answers 0 when a stop was removed and 1 otherwise. The nearest stop goes if it is at most
// g_tabTolerance away, a distance equal to the tolerance included.
int TEXTPAR::DeleteTab(TEXTCTX* ctx, int32_t position) {
    if (position < 0 || TabListEmpty(this)) return 1;
    NoteTabFormatChange(ctx);
    int index = 0;
    NearestTab(this, position, &index);
    if (std::abs(TabPosAt(this, index) - position) > g_tabTolerance) return 1;
    DAReplace__(&tabs, static_cast<unsigned>(index), 1, nullptr, 0);
    return 0;
}

// The list is constructed again at once, so it stays usable for insertion. A null context skips
// the notification.
int TEXTPAR::ClearTabs(TEXTCTX* ctx) {
    NoteTabFormatChange(ctx);
    DADestruct__(&tabs);
    DAConstruct__(kTabElemSize, &tabs, kTabGrowth, 0, "Tabs_fun", __LINE__);
    return 0;
}

// A negative position changes only the alignment, and a negative alignment keeps the old one.
int TEXTPAR::SetTab(TEXTCTX* ctx, int32_t parIndex, int index, int32_t position, int32_t alignment) {
    if (index < 0 || index >= tabs.count) return kBadTabIndex;
    int32_t old = TabWordAt(this, index);
    RecordTabChange(ctx, parIndex, this);
    if (position < 0) {
        *tabs.At<int32_t>(static_cast<unsigned>(index)) = (old & ~(3 << kTabAlignShift)) | ((alignment & 3) << kTabAlignShift);
        return 0;
    }
    if (alignment < 0) alignment = (old >> kTabAlignShift) & 3;
    // The stop leaves the list first, or its own old position would block a short move: with
    // tolerance 80, moving 1000 to 1030 would collide with itself. The insertion runs with noMove
    // set, so it refuses a position near another stop and can't call back here.
    DAReplace__(&tabs, static_cast<unsigned>(index), 1, nullptr, 0);
    int result = InsertTab(nullptr, parIndex, this, position, 1, alignment);
    // A refused insertion left the list as it was, so the old word fits back at the same index and
    // the order holds.
    if (result != 0) DAReplace__(&tabs, static_cast<unsigned>(index), 0, &old, 1);
    return result;
}

void TEXTPAR::ResetTabs() {
    DAConstruct__(kTabElemSize, &tabs, kTabGrowth, 0, "Tabs_fun", __LINE__);
}

int32_t TEXTPAR::LineIndentExtra(int n) const {
    bool first = n == 0 || ((layoutFlags & kParHasPageBreak) && n == pageBreakLine + 1);
    if (firstIndent >= 0) return first ? firstIndent : 0;
    return first ? 0 : -firstIndent;
}

// ---- insertion and lookup

int InsertTab(TEXTCTX* ctx, int32_t parIndex, TEXTPAR* par, int32_t position, int noMove, int32_t alignment) {
    // A position beyond the 14 bits of a tab word can't be stored: refused
    // rather than folded onto another position.
    if (!par || position < 0 || position > kTabPosMask) return 1;
    RecordTabChange(ctx, parIndex, par);
    EnsureTabList(par);
    int32_t word = MakeTabWord(position, alignment);
    if (TabListEmpty(par)) return DAReplace__(&par->tabs, 0, 0, &word, 1) ? 0 : 1;
    int index = 0;
    // The slot is taken by a stop within the tolerance. Unless noMove forbids it, that stop moves
    // to the new position; the null context avoids a second undo record.
    if (FindTabSlot(par, position, &index)) {
        if (noMove) return 1;
        return par->SetTab(nullptr, parIndex, index, position, alignment);
    }
    if (index > par->tabs.count) index = par->tabs.count;
    return DAReplace__(&par->tabs, static_cast<unsigned>(index), 0, &word, 1) ? 0 : 1;
}

// Answers 0 with the index that keeps the list ascending, or 1 with the index of a stop that is
// too near. With tolerance 80 and stops 720 and 1440, position 1000 gives 0 and index 1, while
// 1400 gives 1 and index 1.
int FindTabSlot(const TEXTPAR* par, int32_t position, int* index) {
    int n = TabListEmpty(par) ? 0 : par->tabs.count;
    for (int i = 0; i < n; ++i) {
        int32_t p = TabPosAt(par, i);
        if (p <= position) continue;
        bool clearAfter = p - position >= g_tabTolerance;
        bool clearBefore = i == 0 || position - TabPosAt(par, i - 1) >= g_tabTolerance;
        if (clearAfter && clearBefore) {
            *index = i;
            return 0;
        }
        NearestTab(par, position, index);
        return 1;
    }
    // No stop lies beyond the position, so only the last one can be too near; this also catches an
    // exact match with it.
    if (n > 0 && position - TabPosAt(par, n - 1) < g_tabTolerance) {
        *index = n - 1;
        return 1;
    }
    *index = n;
    return 0;
}

// A tie goes to the later stop: between 720 and 1440, position 1080 yields index 1. Past the last
// stop the last one is nearest. An empty list answers 1 with index 0, which then names no stop.
int NearestTab(const TEXTPAR* par, int32_t position, int* index) {
    if (TabListEmpty(par)) {
        *index = 0;
        return 1;
    }
    int n = par->tabs.count;
    for (int i = 0; i < n; ++i) {
        int32_t p = TabPosAt(par, i);
        if (p <= position) continue;
        if (i == 0) {
            *index = 0;
        } else {
            int32_t before = position - TabPosAt(par, i - 1);
            *index = before < p - position ? i - 1 : i;
        }
        return 0;
    }
    *index = n - 1;
    return 0;
}

int CopyTabs(TEXTPAR* par, const TEXTPAR* other) {
    // Copying a paragraph onto itself must stop here, as the next step would destroy the source
    // list.
    if (!par || par == other) return 0;
    DADestruct__(&par->tabs);
    if (other && !TabListEmpty(other)) {
        DACopy__(&par->tabs, &other->tabs, "Tabs_fun", __LINE__);
    } else {
        DAConstruct__(kTabElemSize, &par->tabs, kTabGrowth, 0, "Tabs_fun", __LINE__);
    }
    return 0;
}

int GetTabs(const TEXTPAR* par, CDWordArray* positions, CWordArray* alignments) {
    if (positions) positions->RemoveAll();
    if (alignments) alignments->RemoveAll();
    if (!par) return 0;
    int n = par->TabCount();
    for (int i = 0; i < n; ++i) {
        if (positions) positions->Add(static_cast<DWORD>(par->TabPosition(i)));
        if (alignments) alignments->Add(static_cast<WORD>(par->TabAlignment(i)));
    }
    return n;
}

// The old stops are recorded before the list is cleared, and the inner calls get no context, so
// undo sees one change. Missing positions leave the list empty.
int SetTabs(TEXTCTX* ctx, int32_t parIndex, TEXTPAR* par, const CDWordArray* positions,
            const CWordArray* alignments) {
    if (!par) return 0;
    RecordTabChange(ctx, parIndex, par);
    par->ClearTabs(nullptr);
    int n = positions ? static_cast<int>(positions->GetSize()) : 0;
    int alignCount = alignments ? static_cast<int>(alignments->GetSize()) : 0;
    for (int i = 0; i < n; ++i) {
        int32_t align = i < alignCount ? static_cast<int32_t>(alignments->GetAt(i)) : kTabLeft;
        // With noMove set, a position too near an accepted one is dropped, so the earlier one
        // wins. The answer still counts the positions passed in: with tolerance 80, 720, 750 and
        // 1440 store two stops and return 3.
        InsertTab(nullptr, parIndex, par, static_cast<int32_t>(positions->GetAt(i)), 1, align);
    }
    return n;
}

// Tries the paragraph's own stops, then the hanging indent, then the automatic stops. Every path
// sets g_tabAlignReached, which the next call overwrites.
int32_t NextTabX(const TEXT* doc, const TEXTPAR* par, int32_t x) {
    int32_t body = par->leftEdge - par->firstIndent;  // where a hanging indent's other lines start
    bool hanging = par->firstIndent < 0;
    int n = TabListEmpty(par) ? 0 : par->tabs.count;
    // The list ascends, so the last stop alone tells whether any lies ahead. A stop exactly at x
    // doesn't count, since the tab has to move the pen.
    if (n > 0 && TabPosAt(par, n - 1) >= x + 1) {
        bool found = false;
        for (int i = 0; i < n; ++i) {
            int32_t p = TabPosAt(par, i);
            if (p < x + 1) continue;
            found = true;
            // The hanging indent acts as a left stop if it comes before the next own stop and is
            // more than 8 away. With body 1360 and a stop at 2000, x 1000 goes to 1360, but x 1355
            // goes to 2000.
            if (hanging && x + 8 < body && body < p) {
                g_tabAlignReached = kTabLeft;
                return body;
            }
            // Lines run to the text width plus the text offset (line
            // breaking's room), so a stop at the margin is inside.
            if (p > par->leftEdge + par->textWidth + kTextXOffset) break;
            g_tabAlignReached = (TabWordAt(par, i) >> kTabAlignShift) & 3;
            return p;
        }
        if (!found) DiagnosticTrace("Error in get_tab_x function.");
    }
    if (hanging && x + 1 < body) {
        g_tabAlignReached = kTabLeft;
        return body;
    }
    // The minimum also keeps a zero step out of the division.
    int32_t step = par->tabStep < 16 ? 16 : par->tabStep;
    int32_t shift = (!doc || doc->renderer) ? 0 : doc->autoTabShift;
    g_tabAlignReached = kTabLeft;
    // The added 8 skips a stop that is too close: with step 720 and no shift, x 711 gives 720 plus
    // kTextXOffset, while x 712 gives 1440 plus it.
    return step * FloorDiv(x + shift + step + 8, step) + kTextXOffset - shift;
}
