// Tab stops of a paragraph and the lookup that line breaking uses.
//
// Each paragraph keeps its stops as a sorted list of 32-bit tab words:
// position (document x, text offset included) in bits 0-13, alignment in
// bits 14-15.  Stops are found by position within a tolerance
// (g_tabTolerance); a tab chunk ends at the next explicit stop, at the body
// position of a hanging indent, or at the next default stop.
#pragma once

#include <cstdint>

struct TEXT;
struct TEXTPAR;
struct TEXTCTX;
class CDWordArray;
class CWordArray;

constexpr int32_t kTabLeft = 0;
constexpr int32_t kTabCentre = 1;
constexpr int32_t kTabRight = 2;
constexpr int32_t kTabPosMask = 0x3FFF;
constexpr int kTabAlignShift = 14;
constexpr int32_t kBadTabIndex = 381;  // SetTab answers it, the getters its negative
// The tolerance within which a stop is found by position: 16 pixels at the
// 15 twips a pixel the module assumes when it loads, fixed at 240 twips
// whatever the screen turns out to be.
constexpr int32_t kTabTolerance = 240;

inline int32_t MakeTabWord(int32_t position, int32_t alignment) {
    return (position & kTabPosMask) | ((alignment & 3) << kTabAlignShift);
}

// 0 when inserted, non-zero when not.  A stop within the tolerance is moved
// to the new position unless noMove is set (then the call fails).
int InsertTab(TEXTCTX* ctx, int32_t parIndex, TEXTPAR* par, int32_t position, int noMove, int32_t alignment);
// 0 and the insertion index when no stop lies within the tolerance; 1 and the
// nearest stop's index when one does.
int FindTabSlot(const TEXTPAR* par, int32_t position, int* index);
// 1 and index 0 for an empty list; else 0 and the index of the nearer neighbour.
int NearestTab(const TEXTPAR* par, int32_t position, int* index);
// Copies the other paragraph's stops; 0.
int CopyTabs(TEXTPAR* par, const TEXTPAR* other);
// Empties both arrays and appends every stop's position and alignment; the count.
int GetTabs(const TEXTPAR* par, CDWordArray* positions, CWordArray* alignments);
// Clears the stops and inserts the pairs in order (a pair too near an
// earlier stop is skipped); the number of pairs.
int SetTabs(TEXTCTX* ctx, int32_t parIndex, TEXTPAR* par, const CDWordArray* positions,
            const CWordArray* alignments);
// x of the next stop after pen x; leaves the stop's alignment in g_tabAlignReached.
int32_t NextTabX(const TEXT* doc, const TEXTPAR* par, int32_t x);
