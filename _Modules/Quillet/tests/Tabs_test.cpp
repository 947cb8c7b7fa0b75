/*
 * Checks tab stops on a bare paragraph: which stop the pen reaches next, and how stops are
 * inserted, moved, deleted and copied. Stops are kept in order of position, and a global tolerance
 * decides when two are too near each other, which steers insertion, search and deletion alike.
 * NextTabX returns a position and leaves the alignment of the stop it reached in the global
 * g_tabAlignReached. Most changes are made with a null context; the last test passes a real one
 * and checks the undo records.
 */
#include "layout/Tabs_fun.h"
#include "model/Diagnostics.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/TextCtx.h"
#include "shell/EngineState.h"

#include <afxcoll.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// A paragraph with its own stop array, which the destructor releases. The stops go in through
// InsertTab in its refusing form, so starting stops that lie too near each other fail the test at
// once.
struct TabPar {
    TEXTPAR par{};
    TabPar(std::initializer_list<int> stops = {}, int align = kTabLeft) {
        par.ResetTabs();
        par.leftEdge = 15;
        par.textWidth = 11505;
        for (int p : stops) EXPECT_EQ(InsertTab(nullptr, 0, &par, p, 1, align), 0);
    }
    ~TabPar() { DADestruct__(&par.tabs); }
    // Writes the stops as "position:alignment " in array order, so one string comparison covers
    // count, order and alignment. In these strings 0 is left, 1 is centre and 2 is right.
    std::string Stops() const {
        std::string s;
        for (int i = 0; i < par.TabCount(); ++i)
            s += std::to_string(par.TabPosition(i)) + ":" + std::to_string(par.TabAlignment(i)) + " ";
        return s;
    }
};

// The default grid is step * ((x + step + 8) / step) + left edge. For x 1431 that is 2159 / 720 =
// 2, giving 1440 + 15 = 1455; for 1432 it is 2160 / 720 = 3, giving 2175. A pen within 8 twips of
// a grid point thus goes on to the next one.
TEST(TabsTest, DefaultStopsFromPenX) {
    TEXT doc{};
    TabPar t;
    t.par.tabStep = 720;
    struct { int x, want; } cases[] = {{1000, 1455}, {1431, 1455}, {1432, 2175}, {0, 735}, {15, 735}, {-100, 15}};
    for (auto c : cases) {
        // Cleared before the call, so a value left by an earlier case can't pass for the result of
        // this one.
        g_tabAlignReached = -1;
        EXPECT_EQ(NextTabX(&doc, &t.par, c.x), c.want) << c.x;
        EXPECT_EQ(g_tabAlignReached, kTabLeft);
    }
    // A step below 16 is taken as 16; the origin shift moves the grid, unless the renderer is set.
    t.par.tabStep = 0;
    EXPECT_EQ(NextTabX(&doc, &t.par, 1000), 16 * ((1000 + 16 + 8) / 16) + 15);
    t.par.tabStep = 720;
    doc.autoTabShift = 100;
    // 1828 / 720 = 2, so the stop is 1440 + 15 - 100 = 1355: the shift enters the division and is
    // taken off again at the end.
    EXPECT_EQ(NextTabX(&doc, &t.par, 1000), 720 * ((1000 + 100 + 728) / 720) + 15 - 100);
    doc.renderer = 1;
    EXPECT_EQ(NextTabX(&doc, &t.par, 1000), 1455);
}

TEST(TabsTest, ExplicitStopsHangingIndentAndRightEdge) {
    TEXT doc{};
    TabPar t;
    t.par.tabStep = 720;
    EXPECT_EQ(InsertTab(nullptr, 0, &t.par, 2000, 1, kTabRight), 0);
    EXPECT_EQ(InsertTab(nullptr, 0, &t.par, 3000, 1, kTabCentre), 0);
    EXPECT_EQ(InsertTab(nullptr, 0, &t.par, 4000, 1, 3), 0);
    // A stop must lie beyond the pen: from 1999 the stop at 2000 is reached, from 2000 it is the
    // one at 3000. From 4000 no explicit stop is left, and the default grid gives 6 * 720 + 15 =
    // 4335.
    struct { int x, want, align; } cases[] = {
        {100, 2000, kTabRight}, {1999, 2000, kTabRight}, {2000, 3000, kTabCentre},
        {3500, 4000, 3}, {4000, 4335, kTabLeft}};
    for (auto c : cases) {
        EXPECT_EQ(NextTabX(&doc, &t.par, c.x), c.want) << c.x;
        EXPECT_EQ(g_tabAlignReached, c.align) << c.x;
    }
    // A stop past the right edge ends the explicit stops: default stops follow.
    t.par.textWidth = 3500;
    EXPECT_EQ(NextTabX(&doc, &t.par, 3500), 3615);
    // The right edge is where lines end, 15 twips past the text width: a
    // stop there (a right tab at the margin) is still reached.
    t.par.textWidth = 3970;
    EXPECT_EQ(NextTabX(&doc, &t.par, 3500), 4000);
    t.par.textWidth = 3969;
    EXPECT_EQ(NextTabX(&doc, &t.par, 3500), 3615);

    // Hanging indent: the body position comes before a later stop and before default stops.
    TabPar h;
    // The body starts at the left edge minus the negative first indent: 735 + 360 = 1095. It acts
    // as a left-aligned stop although it is not in the array.
    h.par.leftEdge = 735;
    h.par.firstIndent = -360;
    h.par.tabStep = 720;
    EXPECT_EQ(NextTabX(&doc, &h.par, 735), 1095);
    EXPECT_EQ(InsertTab(nullptr, 0, &h.par, 1800, 1, kTabRight), 0);
    EXPECT_EQ(NextTabX(&doc, &h.par, 735), 1095);
    EXPECT_EQ(g_tabAlignReached, kTabLeft);
    EXPECT_EQ(NextTabX(&doc, &h.par, 1090), 1800);  // within 8 twips of the body: the stop
    EXPECT_EQ(g_tabAlignReached, kTabRight);
}

// The argument after the position decides what happens near an existing stop: 1 refuses with
// result 1, 0 moves that stop to the new position. AddTab moves, and the moved stop takes the new
// alignment as well.
TEST(TabsTest, InsertMovesNearStopsOrRefuses) {
    TabPar t({1100});
    EXPECT_EQ(InsertTab(nullptr, 0, &t.par, 1000, 1, kTabRight), 1);
    EXPECT_EQ(t.Stops(), "1100:0 ");
    EXPECT_EQ(t.par.AddTab(nullptr, 0, 1000, kTabRight), 0);
    EXPECT_EQ(t.Stops(), "1000:2 ");
    EXPECT_EQ(t.par.AddTab(nullptr, 0, 3000, kTabCentre), 0);
    EXPECT_EQ(t.par.AddTab(nullptr, 0, 2000, kTabLeft), 0);
    EXPECT_EQ(t.par.AddTab(nullptr, 0, 500, kTabLeft), 0);
    EXPECT_EQ(t.Stops(), "500:0 1000:2 2000:0 3000:1 ");
    // Exactly the tolerance away is far enough; one twip less is near.
    EXPECT_EQ(InsertTab(nullptr, 0, &t.par, 2240, 1, kTabLeft), 0);
    EXPECT_EQ(InsertTab(nullptr, 0, &t.par, 2479, 1, kTabLeft), 1);
    EXPECT_EQ(t.Stops(), "500:0 1000:2 2000:0 2240:0 3000:1 ");
    // Valid positions run from 0 to 16383; the values on either side are refused even in the
    // moving form.
    EXPECT_EQ(InsertTab(nullptr, 0, &t.par, -1, 0, kTabLeft), 1);
    EXPECT_EQ(InsertTab(nullptr, 0, &t.par, 16384, 0, kTabLeft), 1);
    EXPECT_EQ(InsertTab(nullptr, 0, &t.par, 16383, 0, kTabLeft), 0);
    EXPECT_EQ(t.par.TabPosition(5), 16383);

    // While RTF is read the tolerance is 1: stops one twip apart are kept.
    int32_t saved = g_tabTolerance;
    g_tabTolerance = 1;
    TabPar r({1000, 1001, 1002});
    EXPECT_EQ(r.Stops(), "1000:0 1001:0 1002:0 ");
    g_tabTolerance = saved;
}

TEST(TabsTest, SearchDeleteSetAndBadIndexes) {
    TabPar t({1000, 2000});
    int index = -1;
    // When a stop is within the tolerance, the index is that stop's; otherwise it is the place
    // where a new stop would be inserted, which may be one past the last.
    struct { int pos, found, index; } slots[] = {
        {0, 0, 0}, {1500, 0, 1}, {2600, 0, 2}, {1100, 1, 0}, {1900, 1, 1}, {2100, 1, 1}};
    for (auto c : slots) {
        EXPECT_EQ(FindTabSlot(&t.par, c.pos, &index), c.found) << c.pos;
        EXPECT_EQ(index, c.index) << c.pos;
    }
    // NearestTab ignores the tolerance. At 1500, halfway between 1000 and 2000, the later stop
    // wins. It fails only when there are no stops.
    struct { int pos, index; } nearest[] = {{0, 0}, {1499, 0}, {1500, 1}, {5000, 1}};
    for (auto c : nearest) {
        EXPECT_EQ(NearestTab(&t.par, c.pos, &index), 0);
        EXPECT_EQ(index, c.index) << c.pos;
    }
    TabPar empty;
    EXPECT_EQ(NearestTab(&empty.par, 100, &index), 1);
    EXPECT_EQ(empty.par.DeleteTab(nullptr, 100), 1);

    // Deleting needs a stop within the tolerance: 1300 is 300 from the stop at 1000 and fails,
    // while 1200 is 200 away and removes it.
    EXPECT_EQ(t.par.DeleteTab(nullptr, 1300), 1);
    EXPECT_EQ(t.par.DeleteTab(nullptr, -5), 1);
    EXPECT_EQ(t.par.DeleteTab(nullptr, 1200), 0);
    EXPECT_EQ(t.Stops(), "2000:0 ");

    // One stop is left, so -1 and 1 are the indexes just outside the array. The getters answer
    // -381, and SetTab answers 381.
    for (int bad : {-1, 1}) {
        EXPECT_EQ(t.par.TabPosition(bad), -381);
        EXPECT_EQ(t.par.TabWord(bad), -381);
        EXPECT_EQ(t.par.TabAlignment(bad), -381);
        EXPECT_EQ(t.par.SetTab(nullptr, 0, bad, 100, 0), 381);
    }
    // A position or alignment of -1 keeps the current value, so either can be changed alone.
    EXPECT_EQ(t.par.SetTab(nullptr, 0, 0, -1, kTabCentre), 0);
    EXPECT_EQ(t.Stops(), "2000:1 ");
    EXPECT_EQ(t.par.SetTab(nullptr, 0, 0, 4000, -1), 0);
    EXPECT_EQ(t.Stops(), "4000:1 ");
    // A move onto a neighbour fails and puts the old stop back where it was.
    EXPECT_EQ(t.par.AddTab(nullptr, 0, 1000, kTabLeft), 0);
    EXPECT_EQ(t.par.SetTab(nullptr, 0, 1, 1100, kTabRight), 1);
    EXPECT_EQ(t.Stops(), "1000:0 4000:1 ");
    // A target beyond 16383 fails in the same way, with the old stop still in place.
    EXPECT_EQ(t.par.SetTab(nullptr, 0, 1, 20000, kTabRight), 1);
    EXPECT_EQ(t.Stops(), "1000:0 4000:1 ");
}

TEST(TabsTest, CopyGetSetClearAndLineIndent) {
    TabPar a({1000, 3000}, kTabRight);
    TabPar b({500});
    EXPECT_EQ(CopyTabs(&b.par, &a.par), 0);
    EXPECT_EQ(b.Stops(), "1000:2 3000:2 ");
    // Copying a paragraph's stops onto itself must not empty the array before it is read.
    EXPECT_EQ(CopyTabs(&b.par, &b.par), 0);
    EXPECT_EQ(b.Stops(), "1000:2 3000:2 ");
    TabPar none;
    EXPECT_EQ(CopyTabs(&b.par, &none.par), 0);
    EXPECT_EQ(b.par.TabCount(), 0);

    CDWordArray positions;
    CWordArray aligns;
    EXPECT_EQ(GetTabs(&a.par, &positions, &aligns), 2);
    ASSERT_EQ(positions.GetSize(), 2);
    EXPECT_EQ(positions[1], 3000u);
    EXPECT_EQ(aligns[0], 2);
    positions.Add(3100);  // too near 3000: skipped by the no-move insertion
    aligns.Add(1);
    // The result is the number of entries given, 3, not the number of stops that were kept, 2.
    EXPECT_EQ(SetTabs(nullptr, 0, &none.par, &positions, &aligns), 3);
    EXPECT_EQ(none.Stops(), "1000:2 3000:2 ");
    EXPECT_EQ(none.par.ClearTabs(nullptr), 0);
    EXPECT_EQ(none.par.TabCount(), 0);

    TEXTPAR p{};
    struct { int first, flags, breakLine, line, want; } cases[] = {
        {200, 0, 0, 0, 200}, {200, 0, 0, 1, 0}, {-360, 0, 0, 0, 0}, {-360, 0, 0, 1, 360},
        {200, kParHasPageBreak, 2, 3, 200}, {-360, kParHasPageBreak, 2, 3, 0}, {-360, 0, 2, 3, 360}};
    for (auto c : cases) {
        p.firstIndent = c.first;
        p.layoutFlags = c.flags;
        p.pageBreakLine = c.breakLine;
        EXPECT_EQ(p.LineIndentExtra(c.line), c.want) << c.first << " " << c.line;
    }
}

// Every change made with a context is recorded once, with the stops as they
// were before anything moved.
TEST(TabsTest, ChangesWithAContextAreRecordedForUndoBeforeTheyHappen) {
    TEXT* doc = new TEXT();
    TEXT::Init(doc, 11520, 70);
    TEXTCTX ctx(doc);
    TabPar a({1000, 3000}, kTabRight);
    // The rows build on each other: each starts from the stops the previous one left, so their
    // order matters.
    struct { const char* what; int (*change)(TEXTCTX*, TEXTPAR*); const char* after; } cases[] = {
        {"move", [](TEXTCTX* c, TEXTPAR* p) { return p->SetTab(c, 0, 0, 2000, -1); }, "2000:2 3000:2 "},
        {"align", [](TEXTCTX* c, TEXTPAR* p) { return p->SetTab(c, 0, 1, -1, kTabCentre); }, "2000:2 3000:1 "},
        {"near", [](TEXTCTX* c, TEXTPAR* p) { return InsertTab(c, 0, p, 3100, 0, kTabLeft); }, "2000:2 3100:0 "},
        {"add", [](TEXTCTX* c, TEXTPAR* p) { return p->AddTab(c, 0, 500, kTabLeft); }, "500:0 2000:2 3100:0 "},
    };
    for (auto c : cases) {
        CDWordArray before;
        CWordArray beforeAligns;
        GetTabs(&a.par, &before, &beforeAligns);
        // The new head must link straight to this old one; a second record made by the same change
        // would stand between them.
        UNDOREC* older = doc->undo.head;
        EXPECT_EQ(c.change(&ctx, &a.par), 0) << c.what;
        EXPECT_EQ(a.Stops(), c.after) << c.what;
        UNDOREC* rec = doc->undo.head;
        ASSERT_NE(rec, nullptr) << c.what;
        EXPECT_EQ(rec->olderGroup, older) << c.what;  // one record
        EXPECT_EQ(rec->kind, kUndoTabs);
        ASSERT_EQ(rec->tabPositions->GetSize(), before.GetSize()) << c.what;
        for (INT_PTR i = 0; i < before.GetSize(); ++i) {
            EXPECT_EQ(rec->tabPositions->GetAt(i), before[i]) << c.what;
            EXPECT_EQ(rec->tabAligns->GetAt(i), beforeAligns[i]) << c.what;
        }
    }
    CDWordArray positions;
    CWordArray aligns;
    positions.Add(800);
    aligns.Add(0);
    UNDOREC* older = doc->undo.head;
    // Replacing the whole set clears three stops and inserts one, yet it must leave a single
    // record that holds the three old stops.
    EXPECT_EQ(SetTabs(&ctx, 0, &a.par, &positions, &aligns), 1);
    EXPECT_EQ(a.Stops(), "800:0 ");
    EXPECT_EQ(doc->undo.head->olderGroup, older);
    EXPECT_EQ(doc->undo.head->tabPositions->GetSize(), 3);
    doc->DeletingDtor(1);
}

}  // namespace
