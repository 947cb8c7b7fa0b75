// Walking the object characters of a paragraph in text order.
#pragma once

#include "formats/ExtObj.h"
#include "model/Text.h"

// Calls visit(offset, chunk or null, object) for every object character of
// the paragraph, in text order, through its chunks when they are built and
// through its object list otherwise; stops when visit answers true.
template <class Visit>
inline bool ForEachParObject(TEXTPAR* par, Visit visit) {
    if (!par || !par->text) return false;
    if ((par->layoutFlags & kParChunksValid) && par->chunks.storage) {
        int32_t offset = 0;
        for (unsigned i = 0; i < par->chunks.count; ++i) {
            TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(i);
            int kind = chunk->Kind();
            if (kind == kChunkObject && visit(offset, chunk, chunk->object)) return true;
            offset += (kind == kChunkText) ? chunk->count : 1;
        }
        return false;
    }
    unsigned next = 0;
    for (int32_t offset = 0; par->text[offset]; ++offset) {
        char ch = par->text[offset];
        if (ch != kChObject && ch != kChObjectAlt) continue;
        EXTOBJ* obj = next < par->objects.count ? *par->objects.At<EXTOBJ*>(next) : nullptr;
        ++next;
        if (visit(offset, nullptr, obj)) return true;
    }
    return false;
}
