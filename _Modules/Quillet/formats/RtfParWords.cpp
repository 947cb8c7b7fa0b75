// Paragraph format snapshots and the paragraph and border words the RTF
// writer puts in front of a paragraph: only the words in which the
// paragraph differs from the one written before, since a reader carries
// paragraph words over until \pard.
#include "formats/RtfWriter.h"

#include "formats/Stream.h"
#include "model/Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A tab word holds the stop's position in its low 14 bits and its alignment in the two bits above
// them.
constexpr int32_t kParWordsTabPosMask = 0x3FFF;
constexpr int32_t kParWordsLeastTabStep = 16;
// One bit per side, from bit 0 up: left, right, top, bottom. Bits 8 to 10 pick the line style and
// bit 11 the shadow.
constexpr int32_t kParWordsAllSides = 15;
constexpr int32_t kParWordsStyleMask = 0x700;
constexpr int32_t kParWordsShadow = 0x800;
// Whether the top and bottom edges are drawn is worked out by layout from
// the neighbouring paragraphs (a run of equal boxes shares one frame); it
// is no part of the format that is written.
constexpr int32_t kParWordsDrawnEdges = 0x30;

int32_t* AllocTabWords(int32_t count) {
    return static_cast<int32_t*>(std::malloc(sizeof(int32_t) * static_cast<size_t>(count + 1)));
}

}  // namespace

void PARFORMAT::Clear() {
    align = spaceBefore = leftIndent = rightIndent = firstIndent = lineSpacing = spaceAfter = 0;
}

// Drops the tab pointer without freeing it, so a snapshot that already holds tab stops must go
// through Free first.
void PARFORMAT::Init() {
    Clear();
    parTag = tabCount = tabRoom = 0;
    tabs = nullptr;
    tabStep = borders = 0;
    lastFont = lastColour = lastHTag = lastNTag = 0;
}

void PARFORMAT::Free() {
    std::free(tabs);
    tabs = nullptr;
    tabCount = tabRoom = 0;
}

// Frees the old tab stops first, so the snapshot must have been through Init before its first use.
// With a null paragraph it stays all zero.
void PARFORMAT::Take(const TEXT* doc, const TEXTPAR* par) {
    Free();
    Init();
    if (!par) return;
    align = par->Align();
    spaceBefore = par->spaceBefore - 1;
    // For a hanging first line the left edge is that of the first line, and the indent is that of
    // the lines below. With an edge 100 past the offset and a first indent of -200, the left
    // indent is 300, and 300 - 200 leads back to 100.
    leftIndent = par->leftEdge - kTextXOffset + (par->firstIndent < 0 ? -par->firstIndent : 0);
    rightIndent = (doc ? doc->docWidth : 0) - par->textWidth - par->leftEdge;
    firstIndent = par->firstIndent;
    lineSpacing = par->lineSpacing;
    spaceAfter = par->spaceAfter;
    parTag = par->parTag;
    const int32_t count = par->TabCount();
    // When memory runs out the snapshot has no tab stops, with count and room still 0, and the
    // other fields are taken as usual.
    if (count > 0 && (tabs = AllocTabWords(count)) != nullptr) {
        tabRoom = count + 1;
        tabCount = count;
        for (int32_t i = 0; i < count; ++i) tabs[i] = par->TabWord(i);
    }
    tabStep = par->tabStep;
    borders = par->borders & ~kParWordsDrawnEdges;
}

// The target must be initialised, because its tab buffer is reused and only ever grown. Its last
// font, colour and tag fields are left as they are.
void PARFORMAT::CopyTo(PARFORMAT* target) const {
    if (!target || target == this) return;
    target->align = align;
    target->spaceBefore = spaceBefore;
    target->leftIndent = leftIndent;
    target->rightIndent = rightIndent;
    target->firstIndent = firstIndent;
    target->lineSpacing = lineSpacing;
    target->spaceAfter = spaceAfter;
    target->parTag = parTag;
    target->tabStep = tabStep;
    target->borders = borders;
    if (tabCount > 0 && target->tabRoom < tabCount + 1) {
        auto* grown =
            static_cast<int32_t*>(std::realloc(target->tabs, sizeof(int32_t) * static_cast<size_t>(tabCount + 1)));
        if (!grown) {
            // The target then holds no tab stops, as a snapshot whose copy
            // could not be had.
            std::free(target->tabs);
            target->tabs = nullptr;
            target->tabRoom = target->tabCount = 0;
            return;
        }
        target->tabs = grown;
        target->tabRoom = tabCount + 1;
    }
    target->tabCount = tabCount;
    if (tabCount > 0) std::memcpy(target->tabs, tabs, sizeof(int32_t) * static_cast<size_t>(tabCount));
}

// A style of 0x900 gives \brdrth\brdrw25\brdrsh\brsp20. An unlisted style gets no line word, but
// still its shadow and spacing.
void PutRTFBorderStyle(QLTSTREAM* stream, int32_t style, int32_t shadow) {
    switch (style & kParWordsStyleMask) {
        case 0: stream->Printf("\\brdrs\\brdrw15"); break;
        case 0x100: stream->Printf("\\brdrth\\brdrw25"); break;
        case 0x200: stream->Printf("\\brdrdb\\brdrw15"); break;
        default: break;
    }
    if (shadow & kParWordsShadow) stream->Printf("\\brdrsh");
    stream->Printf("\\brsp20");
}

// Apart from raising small tab steps in both snapshots, this leaves prev alone; making s the new
// prev is up to the caller.
int PutRTFParFormat(QLTSTREAM* stream, PARFORMAT* s, int flags, PARFORMAT* prev) {
    if (!stream || !s || !prev) return 0;
    const bool par = (flags & kRtfPutParFormat) != 0;
    bool written = false;
    bool pard = false;

    if (par) {
        // \tx only adds stops, so a changed set has to start again from \pard. The stops are
        // compared only when the counts match, which keeps the index inside both arrays.
        pard = s->tabCount != prev->tabCount || (s->borders == 0 && prev->borders != 0);
        for (int32_t i = 0; !pard && i < s->tabCount; ++i) pard = s->tabs[i] != prev->tabs[i];
        if (pard) {
            stream->Printf("\\pard");
            for (int32_t i = 0; i < s->tabCount; ++i) {
                // The alignment word must come before the \tx it applies to. A tab word of 0x43E8
                // has alignment 1 and position 1000, giving \tqc and then \tx with 1000 less the
                // text offset.
                const int32_t alignment = (static_cast<uint32_t>(s->tabs[i]) >> 14) & 3;
                if (alignment == 1) stream->Printf("\\tqc");
                if (alignment == 2) stream->Printf("\\tqr");
                stream->Printf("\\tx%d", (s->tabs[i] & kParWordsTabPosMask) - kTextXOffset);
            }
            written = true;
        }
        // Both steps are raised before the comparison, so 0 and 10 count as equal and write
        // nothing.
        s->tabStep = std::max(s->tabStep, kParWordsLeastTabStep);
        prev->tabStep = std::max(prev->tabStep, kParWordsLeastTabStep);
        if (s->tabStep != prev->tabStep || pard) {
            stream->Printf("\\QLTts%d", s->tabStep);
            written = true;
        }
    }

    // \pard puts the reader back to left alignment, so any other alignment is repeated even when
    // it has not changed.
    if ((flags & kRtfPutText) && (s->align != prev->align || (pard && s->align != 0))) {
        static const char* const kAlignWords[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
        if (s->align >= 0 && s->align <= 3) {
            stream->Printf(kAlignWords[s->align]);
            written = true;
        }
    }

    if (par) {
        struct Word {
            const char* format;
            int32_t value, before;
        };
        const Word words[] = {
            {"\\sb%ld", s->spaceBefore, prev->spaceBefore}, {"\\sa%ld", s->spaceAfter, prev->spaceAfter},
            {"\\QLTpt%ld", s->parTag, prev->parTag},        {"\\li%ld", s->leftIndent, prev->leftIndent},
            {"\\ri%ld", s->rightIndent, prev->rightIndent}, {"\\fi%ld", s->firstIndent, prev->firstIndent},
            {"\\sl%ld", s->lineSpacing, prev->lineSpacing},
        };
        for (const Word& w : words) {
            // After \pard an unchanged left indent of 300 is written again, while an unchanged 0
            // is already the reader's default.
            if (w.value != w.before || (pard && w.value != 0)) {
                stream->Printf(w.format, w.value);
                written = true;
            }
        }
        if (s->borders != prev->borders || pard) {
            if (flags & kRtfPutStandard) {
                const int32_t b = s->borders;
                if ((b & kParWordsAllSides) == kParWordsAllSides) {
                    stream->Printf("\\box");
                    PutRTFBorderStyle(stream, b, b);
                } else {
                    static const char* const kSideWords[] = {"\\brdrl", "\\brdrr", "\\brdrt", "\\brdrb"};
                    for (int side = 0; side < 4; ++side) {
                        // Borders of 5 write \brdrl and \brdrt, each followed by its own style
                        // words.
                        if (!(b & (1 << side))) continue;
                        stream->Printf(kSideWords[side]);
                        PutRTFBorderStyle(stream, b, b);
                    }
                }
            }
            // The private word carries the whole border value, and is written with or without the
            // standard words.
            stream->Printf("\\QLTbrdr%ld", s->borders);
            written = true;
        }
    }

    // The blank goes behind the last word in the same formatted put: a line
    // break put in front of it would end the word and make the blank text.
    if (written) stream->Printf(" ");
    // The puts above are not checked one by one; the stream's error field is read once here.
    return stream->error ? 0 : 1;
}
