// The undo list of a document: groups of records that can be replayed.
#pragma once

#include <cstdint>

struct LISTELEMENT;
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

    // Frees every record; the head becomes none.
    void Clear();
};

// Frees a record with everything it owns and everything linked after it
// along both links.
void FreeUndoChain(UNDOREC* rec);
