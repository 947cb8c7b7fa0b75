// Hidden text: stretches whose font has a hidden level are folded into
// hidden-text blocks (chains of LISTELEMENT groups, each holding its text as
// a paragraph record of its own) that stand in the document as one object
// character, and are put back when hidden text is shown.  The undo list
// keeps deleted text the same way.
#pragma once

#include <cstdint>

struct TEXT;
struct TEXTPAR;
struct TEXTPOS;
struct TEXTCTX;
struct DYNARR;
struct FONTREC;
struct FONTTABLE;
struct LISTELEMENT;
struct EXTOBJ;

// The object list is rebuilt from the object chunks wholly inside
// [from, to), in chunk order; each object is told it leaves the visible text
// and its chunk becomes a released-object chunk.  1, or 0 when the list
// can't grow (it is freed).
int FoldObjectsOfRange(TEXTPAR* par, DYNARR* chunks, DYNARR* objects, int32_t from, int32_t to);
// Copies the runs of [from, to) into target, ends made relative to from and
// the last end 32000.  1, or 0 when the target can't grow (it is freed).
int CopyRunsOfRange(const DYNARR* source, DYNARR* target, int32_t from, int32_t to);
// The run values in force at offset become the values new text receives:
// the cached font index, colour, H tag and N tag of the document.
void LoadRunValuesAt(TEXT* doc, const TEXTPAR* par, int32_t offset);
// A new paragraph record holding characters [from, to) of the paragraph,
// its properties, runs and the objects of the range (moved into the copy);
// null for an empty range or when anything fails.
TEXTPAR* CopyParPiece(TEXT* doc, TEXTPAR* par, int32_t from, int32_t to);

// Mode 1: the record's hidden level is at least level.  Mode 0: the level
// is below level; otherwise the scan's lowest level takes the record's.
int HiddenLevelTest(const FONTREC* rec, int mode, int32_t level);

// Shows every hidden-text block of level <= level between start and end;
// end moves with the text put back.  Returns 1.
int ShowHiddenText(TEXTCTX* ctx, TEXTPOS* start, TEXTPOS* end, int32_t level, int repaint);

// Font-table compaction: the font runs of the paragraphs a block holds
// take their records' new indexes; records met only here get the next
// free index from counter.
void RenumberBlockRuns(LISTELEMENT* head, FONTTABLE* table, int32_t* counter);

// The hidden-text group that object stands for, or null.
LISTELEMENT* AsHiddenGroup(EXTOBJ* object);
