// Walking a paragraph's text character by character for the writers: where
// the walk stands in a run array, and the chunk that holds a character.
#pragma once

#include "model/Text.h"

#include <cstdint>

// Where the text walk stands in one run array.
struct TextRunCursor {
    const DYNARR* runs;
    unsigned index;

    bool Empty() const { return !runs || runs->count == 0 || !runs->storage; }
    int32_t Value() const { return Empty() ? 0 : runs->At<TEXTRUN>(index)->value; }
    // Moves to the run that holds character c; true when it changed runs.
    bool MoveTo(int32_t c) {
        if (Empty()) return false;
        bool moved = false;
        while (index + 1 < runs->count && runs->At<TEXTRUN>(index)->end <= c) {
            ++index;
            moved = true;
        }
        return moved;
    }
    // The first character at which MoveTo can change runs.
    int32_t NextChange() const {
        if (Empty() || index + 1 >= runs->count) return INT32_MAX;
        return runs->At<TEXTRUN>(index)->end;
    }
};

// The chunk that holds a character, found by walking the chunks forward
// (a chunk other than text covers one character).
struct TextChunkCursor {
    const TEXTPAR* par;
    unsigned index = 0;
    int32_t start = 0;  // first character of the chunk at index

    const TEXTCHUNK* At(int32_t c) {
        if (!(par->layoutFlags & kParChunksValid) || !par->chunks.storage) return nullptr;
        while (index < par->chunks.count) {
            const TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(index);
            const int32_t n = chunk->Kind() == kChunkText ? chunk->count : 1;
            if (c < start + n) return chunk;
            start += n;
            ++index;
        }
        return nullptr;
    }
};
