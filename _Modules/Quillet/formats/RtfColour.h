// The RTF writer's colour map: the colours of the text written, numbered in
// the order they are met after the sixteen fixed colours, and the colour
// table that lists them.  One map serves one written text, so the numbers
// hold only inside it.
#pragma once

#include <cstdint>

struct QLTSTREAM;
struct TEXT;

struct RTFCOLORSLOT {
    int32_t colour;  // low 24 bits: the RGB value
    int32_t number;  // -1: an empty slot
};

struct RTFCOLORMAP {
    // Set: colours are numbered by their nearest fixed colour and no map
    // is built (the document's LimitFontColors setting).
    int32_t limit = 0;
    RTFCOLORSLOT* entries = nullptr;
    int32_t capacity = 0;
    int32_t nextNumber = 0;

    // 2000 empty slots, numbering from 0; the limit flag is the caller's.
    void Init();
    void Free();
    // 1 when the colour was new and took the next number; 0 when it was
    // there already or found no slot.
    int Add(int32_t colour);
    // The colour's number, 0 when it is not in the map.
    int32_t Lookup(int32_t colour) const;
    // The number a colour-run value is written with: a palette index as
    // itself, with the limit flag the nearest fixed colour, else the map's.
    int32_t NumberFor(int32_t runValue) const;
    // Writes the colour table: the sixteen fixed colours, then (without
    // the limit flag) every further colour of the colour runs of paragraphs
    // first to last.  The result of writing its closing text: 0 success.
    int WriteColorTable(QLTSTREAM* stream, TEXT* doc, int32_t first, int32_t last);
};
