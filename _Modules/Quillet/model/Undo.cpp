#include "model/Undo.h"

#include "formats/ExtObj.h"
#include "model/FontRec.h"

#include <afxcoll.h>

#include <cstdlib>
#include <vector>

static_assert(sizeof(UNDOREC::savedFormat) == kFontKeySize, "an undo record keeps a font key part");

void FreeUndoChain(UNDOREC* rec) {
    // Iterative over both links: a long history holds many groups.
    std::vector<UNDOREC*> pending;
    if (rec) pending.push_back(rec);
    while (!pending.empty()) {
        UNDOREC* r = pending.back();
        pending.pop_back();
        if (r->olderGroup) pending.push_back(r->olderGroup);
        if (r->next) pending.push_back(r->next);
        if (r->savedBlock) r->savedBlock->DeletingDtor(1);
        delete r->tabPositions;
        delete r->tabAligns;
        std::free(r);
    }
}

void UNDOLIST::Clear() {
    FreeUndoChain(head);
    head = nullptr;
}
