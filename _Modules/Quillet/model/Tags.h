// Tags: invisible integer labels on text.  H and N tags are character
// attributes kept in run arrays like the colour; a P tag is one value per
// paragraph, and a run of consecutive paragraphs with the same P tag is a
// block.  The host finds, selects and rewrites parts of a document by them.
#pragma once

#include <windows.h>

#include <climits>
#include <cstdint>

struct DYNARR;
struct TEXT;
struct TEXTPAR;
struct TEXTCTX;
class CQLT32Ctrl;

// What the finders answer when nothing is found; refused as a tag value.
constexpr int32_t kNoTag = INT32_MIN;

// Value over characters [from, to) of a run array of a paragraph of
// charCount characters: the runs are split, replaced and merged so that
// equal neighbours are one run, no run lies past the text and the last ends
// at the paragraph end.  from and to are taken as given (no clamping).
// An empty range of a non-empty paragraph changes nothing; to 0 on an empty
// paragraph makes its one run the value.
void SetRunRange(DYNARR* runs, int32_t charCount, int32_t from, int32_t to, int32_t value);

// Range setters over characters [from, to) of paragraph p: a negative from
// counts as 0, a to below from means the paragraph end.  0, or -1 when p lies
// outside the document or the value is kNoTag.  The H-tag and colour setters
// lay the paragraph out when it is not; the colour setter records the old
// colours for undo through the context.
int SetNTagRange(TEXT* doc, int32_t p, int32_t from, int32_t to, int32_t value);
int SetHTagRange(TEXT* doc, int32_t p, int32_t from, int32_t to, int32_t value);
int SetColourRange(TEXTCTX* ctx, TEXT* doc, int32_t p, int32_t from, int32_t to, int32_t value);

// A set of tag values for finding a free one: 16 members in the low bits of
// each word; value v lives in word (v div 16) mod the word count, bit v mod
// 16, values taken as unsigned.
struct TAGSET {
    uint32_t* words;
    uint32_t count;
};
constexpr uint32_t kTagSetMaxWords = 1048512;
// Null when the storage can't be had.  The word count is rounded up to a
// multiple of 16 and held to kTagSetMaxWords.
TAGSET* CreateTagSet(uint32_t words);
void FreeTagSet(TAGSET* set);
void TagSetAdd(TAGSET* set, int32_t value);
bool TagSetHas(const TAGSET* set, int32_t value);
// The smallest value not in the set, -1 when every place is taken.
int32_t TagSetFirstFree(const TAGSET* set);

// The smallest H (N) tag no run of the document carries, 0 always counting
// as used; -1 when none is free or the set could not be had.
int32_t FindFreeHTag(TEXT* doc);
int32_t FindFreeNTag(TEXT* doc);

// Run scans.  Mode 1 finds a run whose value equals *value, mode 0 one whose
// value differs from it, mode 2 any run.  Forward: from the run holding
// character *pos of paragraph *par onwards; on a find *value, *par, *pos (the
// run's start) and *runEnd are written.  Backward: from the run that ends at
// or holds *pos (the one before it when *pos is a run start) backwards; on a
// find *value, *par, *runStart and *pos (the run's end) are written.  1 when
// found, 0 when not.
int NextHTagRun(TEXT* doc, int mode, int32_t* value, int32_t* par, int32_t* pos, int32_t* runEnd);
int NextNTagRun(TEXT* doc, int mode, int32_t* value, int32_t* par, int32_t* pos, int32_t* runEnd);
int PrevHTagRun(TEXT* doc, int mode, int32_t* value, int32_t* par, int32_t* runStart, int32_t* pos);
int PrevNTagRun(TEXT* doc, int mode, int32_t* value, int32_t* par, int32_t* runStart, int32_t* pos);

// Selects the count-th stretch tagged with value (any non-zero tag when the
// value is 0) from the selection: forward from its start for count >= 0,
// backward from its end for a negative count.  The stretch at the cursor is
// step 0.  Returns the steps taken (0 or negative backwards), or kNoTag
// when there is none; with countOnly (forward only) the selection stays
// collapsed and only the count is answered.
int32_t FindHTag(CQLT32Ctrl* control, HWND window, int32_t value, int32_t count, int countOnly);
int32_t FindNTag(CQLT32Ctrl* control, HWND window, int32_t value, int32_t count, int countOnly);
// The same for blocks of paragraphs by their P tag; the block found is
// selected whole.
int32_t FindPTag(CQLT32Ctrl* control, HWND window, int32_t value, int32_t count);

// The control's HTag, NTag and colour setters: the value becomes the one of
// new text (and, for the tags, the tag at the cursor) and is given to every
// selected character: the first paragraph from the selection start, the
// last up to the selection end, those between whole.  The colour is a
// colour-run value (an RGB value or a palette index with the top byte set).
void SetSelectionHTag(TEXTCTX* ctx, int32_t value);
void SetSelectionNTag(TEXTCTX* ctx, int32_t value);
void SetSelectionColour(TEXTCTX* ctx, int32_t value);
