// The undo list of a document: groups of records that can be replayed.
#pragma once

#include <oleauto.h>

#include <cstdint>

struct LISTELEMENT;
struct TEXT;
struct TEXTPAR;
struct TEXTCTX;
class CQLT32Ctrl;
class CDWordArray;
class CWordArray;

// Record kinds.
constexpr int kUndoGroup = 0;
constexpr int kUndoDeletion = 3;
constexpr int kUndoInsertion = 4;
constexpr int kUndoTyping = 5;
constexpr int kUndoFont = 6;
constexpr int kUndoColour = 7;
constexpr int kUndoParFormat = 8;
constexpr int kUndoTabs = 10;

struct UNDOPOS {
    int32_t par;
    int32_t chr;
    void* chunk;
};

struct UNDOREC {
    int32_t kind;
    UNDOPOS start;
    UNDOPOS cursor;
    UNDOPOS end;
    LISTELEMENT* savedBlock;     // kind 3: the deleted range, owned
    unsigned char savedFormat[164];  // kind 6: key part of the run's font record
    int32_t savedColour;         // kind 7
    CDWordArray* tabPositions;   // kind 10
    CWordArray* tabAligns;
    int32_t firstIndent, leftIndent, textWidth, align;  // kind 8
    UNDOREC* olderGroup;         // from a group's first record to the previous group
    UNDOREC* next;               // next record of the same group
};

struct UNDOLIST {
    UNDOREC* head;     // the latest record, or none
    int nesting;       // number of open groups
    int suspended;     // when set nothing is recorded and undo is refused

    UNDOLIST();
    // Recording on or off; switching it off also clears the list.
    void Enable(int enable);
    // 1 when there is something to undo and undo is not suspended.
    int CanUndo() const;
    // Frees every record; the head becomes none.
    void Clear();

    // Groups: records made between BeginGroup and the matching EndGroup are
    // undone together.  A joined group is undone together with the group
    // before it.  A group that recorded nothing leaves the list as it was.
    void BeginGroup();
    void BeginJoinedGroup();
    void EndGroup();
    void AddRecord(UNDOREC* rec);

    // Undoes the latest group and removes it.
    void Replay(TEXTCTX* ctx);
    // Frees the latest group without replaying it.
    void DropLatestGroup(TEXTCTX* ctx);

    // Recorders; each does nothing while the list is suspended or the
    // document's undo-off flag is set, and is called before the change.
    void RecordDeletion(TEXTCTX* ctx, int32_t startPar, int32_t endPar, int32_t startChr, int32_t endChr);
    void RecordInsertion(TEXTCTX* ctx, int32_t startPar, int32_t endPar, int32_t startChr, int32_t endChr);
    void RecordTypedChar(TEXTCTX* ctx, int ch);
    void RecordTypedText(TEXTCTX* ctx, const char* text);
    void ShiftTyping(TEXTCTX* ctx, int32_t parDelta, int32_t chrDelta);
    void RecordFormatRange(TEXTCTX* ctx, int32_t startPar, int32_t endPar, int32_t startChr, int32_t endChr,
                           int kind);
    void RecordParFormat(TEXTCTX* ctx, int32_t index, const TEXTPAR* par);
    void RecordTabs(TEXTCTX* ctx, const TEXTPAR* par, int32_t index);

    // Font-table compaction: renumbers the font runs of every saved block.
    void RenumberRuns(TEXT* doc, int32_t* counter);
};

// Frees a record with everything it owns and everything linked after it
// along both links.
void FreeUndoChain(UNDOREC* rec);

// The change kind of an edit of the document's data.
constexpr int32_t kChangeKindData = 16;

// Tells the host that the document changed: with change kind 16 and a
// control, the host's DataChanged property takes the value (-1 true).
// Every other call does nothing.  Returns 0.
int MarkDataChanged(CQLT32Ctrl* control, int32_t kind, int32_t value = -1);
// Stores the string's byte length (0 for none) and returns the string.
BSTR BStrByteLen(BSTR string, uint32_t* length);
// Skips one carriage return, then one line feed, when present.
const char* SkipLineEnd(const char* text);
