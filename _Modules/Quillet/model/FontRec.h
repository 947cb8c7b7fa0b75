// FONTREC and FONTTABLE: the records of the process-wide font table.
//
// A font run's value is an index into the one FONTTABLE of the process.  A
// record holds the font as the document asks for it, the request sent to the
// device after display substitution, the realised metrics and the two GDI
// fonts made from it.  The key part (logical font and device request) is
// compared byte for byte, so every field of it is a 32-bit integer or a
// zero-filled 32-character face, and the layout below has no padding.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

constexpr int kFaceSize = 32;

struct FONTREC {
    // Logical font: what the document asks for.
    char face[kFaceSize];     // zero-filled after the terminator; empty = not given
    int32_t height;           // negative twips (20 per point)
    int32_t width;            // average width in twips, 0 = default
    int32_t bold;             // 0 or 1
    int32_t italic;
    int32_t strike;
    int32_t allCaps;
    int32_t underline;        // bits 10-13 style, bit 8 double, bits 0-7 colour
    int32_t shadow;           // four 4-bit values
    int32_t subSup;           // baseline offset in twips, positive raises
    int32_t hidden;           // 0 visible, positive: hidden level
    int32_t charset;          // LOGFONT character set; 2 = symbol
    int32_t pitchFamily;      // family bits (high nibble) only

    // Device request: the logical font after display substitution.
    char devFace[kFaceSize];
    int32_t devHeight;
    int32_t devWidth;
    int32_t devBold;
    int32_t devItalic;
    int32_t devStrike;
    int32_t devAllCaps;
    int32_t formatFlag;       // the document's 16-bit format flag, sign-extended
    int32_t devUnderline;
    int32_t devShadow;
    int32_t devSubSup;
    int32_t devHidden;
    int32_t devCharset;
    int32_t devPitchFamily;

    // Realised part, written when the record's GDI fonts are made.
    int32_t realCharset;
    int32_t realPitchFamily;
    char realFace[kFaceSize];
    uint8_t realExtra[12];    // bytes 8 and 9: low bytes of device underline and strike
    int32_t newIndex;         // compaction scratch: index in the compacted table, -1 dropped
    HFONT displayFont;
    int32_t displayHeight;    // display ascent + descent
    int32_t displaySpaceWidth;
    int32_t displayAscent;
    int32_t displayDescent;
    int32_t displayOverhang;
    int32_t spaceAbove;       // shadow bits 8-11
    int32_t trueType;
    int32_t refAscent;
    int32_t refDescent;
    int32_t refSpaceWidth;
    int32_t refOverhang;
    int32_t refHeight;
    int32_t displayExtLeading;
    int32_t refExtLeading;
    int32_t displayIntLeading;
    int32_t refIntLeading;
    HFONT refFont;
    int32_t baseIndex;        // -1 owns its fonts, else the record it borrows from
    int32_t flags;            // bit 0: the two fonts are one object; bits 1-8: 8-bit count
};

// Byte ranges of the keys inside a record.
constexpr size_t kFontKeySize = offsetof(FONTREC, realCharset);         // key part
constexpr size_t kFontPrimaryKeySize = offsetof(FONTREC, devPitchFamily); // without device pitch/family
constexpr size_t kFontShareKeySize = offsetof(FONTREC, devHidden);      // without device hidden and charset
static_assert(offsetof(FONTREC, devFace) == kFaceSize + 12 * 4, "logical font is packed");
static_assert(kFontKeySize == 2 * kFaceSize + 25 * 4, "key part is packed");

constexpr int kFontIndexSize = 4096;

// A format asked for under a key that realisation rewrote, and the record
// that holds it (font table code).
struct FONTALIAS;

struct FONTTABLE {
    FONTREC* records;       // index 0 first; grown by reallocation
    int32_t count;
    int32_t* primaryIndex;  // open-addressing slots holding record indexes
    int32_t* shareIndex;
    int32_t primarySize;    // 4096
    int32_t shareSize;      // 4096
    FONTALIAS* aliases;     // keys as asked for, of records that hold another key
    int32_t aliasCount;
    int32_t aliasCapacity;
    int32_t* aliasIndex;    // open-addressing slots (4096) holding alias indexes
    // Raised whenever records may move or lose their keys (the indexes
    // cleared for a compaction, a rebuild, a reindex or a free, an append
    // taken back): what a lookup answered stays the answer while it holds.
    uint32_t generation;
};
