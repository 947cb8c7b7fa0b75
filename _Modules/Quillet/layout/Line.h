// TEXTLINE, the line record of a paragraph, and the page record.
#pragma once

#include <cstdint>

struct TEXTLINE {
    int32_t widthRef;      // content width without trailing spaces, reference spaces, plus overhang
    int32_t widthDisp;     // the same with display space widths (right and centred alignment)
    int32_t height;
    int32_t intLeading;
    int32_t extLeading;
    int32_t trailSpace;    // reference width of the trailing spaces left out of widthRef
    int32_t ascent;        // line top to baseline
    int32_t firstChar;     // character offset where the line starts
    int32_t chunkCount;    // chunks that end on the line
    int32_t gapCount;      // inter-word gaps after the last tab (at least 1)
    int32_t lastTabChunk;  // index within the line of the last tab chunk, -1 none
    int32_t lastTabAlign;  // alignment of that tab, -1 none
    int32_t fontRun;       // font run current at firstChar
    int32_t attrRun1;      // colour run
    int32_t attrRun2;      // H-tag run
    int32_t attrRun3;      // N-tag run
    int32_t pageBreak;     // 1 when the line holds a page-break chunk
};
static_assert(sizeof(TEXTLINE) == 68, "the line record is 17 words");

// One page of the document's page list or of a printed range's page table.
struct PAGEENTRY {
    int32_t endY;       // document y where the page ends
    int32_t startLine;  // first line of the page within its first paragraph
    int32_t startPar;   // the page's first paragraph
    int32_t skip;       // height of a paragraph dropped at the page's top
};
static_assert(sizeof(PAGEENTRY) == 16, "the page record is 16 bytes");
