// The RTF writer: a range of a document written as RTF into a data stream.
//
// The output is meant first for the control's own reader: besides standard
// RTF it carries the private words whose names begin with QLT, and a flags
// word chooses what is written, so that one writer makes a complete RTF
// document for other programs (127), the control's compact private form
// (109, 4) or a bare fragment.  Paragraph formats are written as the
// difference to the paragraph written before (PARFORMAT snapshots), and
// character formats as the difference to the font record written last.
#pragma once

#include <cstdint>

struct QLTSTREAM;
struct TEXT;
struct TEXTPAR;
struct TEXTPOS;
struct RTFCOLORMAP;
struct LISTELEMENT;

// The flags word.
constexpr int kRtfPutFontTable = 0x01;   // font table, font-table numbers and every character word
constexpr int kRtfPutColourTable = 0x02; // colour table
constexpr int kRtfPutParFormat = 0x04;   // paragraph words and the page words of the header
constexpr int kRtfPutObjects = 0x08;     // objects in full through their own Write
constexpr int kRtfPutStandard = 0x10;    // the RTF frame, standard words, escapes of special bytes
constexpr int kRtfPutHeadFoot = 0x20;    // header and footer texts
constexpr int kRtfPutText = 0x40;        // the text; also the alignment words and \line
constexpr int kRtfPutNoBreakWords = 0x80;// no \line and no \page words
constexpr int kRtfPutPaper = 0x100;      // with 0x04: paper size and margins
constexpr int kRtfPutBulletPar = 0x400;  // internal: the range is one bulleted paragraph

// The callers' values: RTF for other programs (clipboard, drag and drop,
// files), and the private file forms.
constexpr int kRtfFlagsForeign = 0x7F;
constexpr int kRtfFlagsPrivate = 0x6D;

// A paragraph format snapshot in RTF terms, and the writer's memory of the
// character state written last.
struct PARFORMAT {
    int32_t align;        // 0 left, 1 right, 2 centre, 3 justified
    int32_t spaceBefore;
    int32_t leftIndent;   // the RTF \li: the body's indent with a hanging first line
    int32_t rightIndent;
    int32_t firstIndent;
    int32_t lineSpacing;
    int32_t spaceAfter;
    int32_t parTag;
    int32_t tabCount;
    int32_t tabRoom;      // tab words the storage holds
    int32_t* tabs;        // heap copy of the tab words, or null
    int32_t tabStep;
    int32_t borders;
    int32_t lastFont;     // font index written last
    int32_t lastColour;   // colour number written last
    int32_t lastHTag;
    int32_t lastNTag;

    // Everything zero, no tab storage.
    void Init();
    // The seven format words from alignment to space after.
    void Clear();
    // The paragraph's format; the character memory becomes zero.  Without
    // room for the tab copy the snapshot holds no tab stops.
    void Take(const TEXT* doc, const TEXTPAR* par);
    void Free();
    // The format words, tab stops and borders into the target; the
    // target's character memory stays.
    void CopyTo(PARFORMAT* target) const;
};

// Writes the paragraph words in which s differs from prev (both tab steps
// are raised to at least 16).  1 unless the stream's error flag is set.
int PutRTFParFormat(QLTSTREAM* stream, PARFORMAT* s, int flags, PARFORMAT* prev);
// The style words of a border: style bits 0x700, shadow bit 0x800.
void PutRTFBorderStyle(QLTSTREAM* stream, int32_t style, int32_t shadow);

// Writes start .. end (the end's character may be 32000) with the flags;
// bullet allows \QLTBulletIndent.  1 when written, 0 on failure (what was
// written stays in the stream).
int PutRTF(QLTSTREAM* stream, TEXT* doc, const TEXTPOS* start, const TEXTPOS* end, int flags, int bullet);

// One paragraph from character from to to (32000: with its break): its
// paragraph words, then its text with the character words.  1, or 0 on
// failure.
int PutRTFParagraph(RTFCOLORMAP* map, QLTSTREAM* stream, TEXT* doc, int32_t index, int32_t from, int32_t to,
                    int flags, PARFORMAT* prev);
int PutRTFParagraphRange(RTFCOLORMAP* map, QLTSTREAM* stream, TEXT* doc, TEXTPAR* par, int32_t from, int32_t to,
                         int flags, PARFORMAT* prev);

// Character words.  Without 0x01 a font change is "\f" with the font
// index; with it the words in which record n differs from record last (last
// < 0: every word).  *last becomes n.  1 unless the stream failed.
int PutRTFFont(QLTSTREAM* stream, TEXT* doc, int32_t n, int32_t* last, int flags);
int PutRTFCharFormat(QLTSTREAM* stream, TEXT* doc, int32_t n, int32_t last, int flags);
// "\cf" when the colour's number differs from the one written last.
int PutRTFColor(RTFCOLORMAP* map, QLTSTREAM* stream, int32_t value, PARFORMAT* prev, int flags);
int PutRTFHTag(QLTSTREAM* stream, int32_t value, int32_t* last);
int PutRTFNTag(QLTSTREAM* stream, int32_t value, int32_t* last);
// One text byte, escaped as the flags ask.  0, or non-zero when the put failed.
int PutRTFChar(QLTSTREAM* stream, unsigned char c, int flags);

// The font table of the fonts the range uses.  1, or 0 when the stream failed.
int PutRTFFontTable(QLTSTREAM* stream, TEXT* doc, int32_t firstPar, int32_t lastPar, int32_t startChar,
                    int32_t endChar);
// Marks the fonts in use (their output numbers are given by the font table).
void MarkUsedFonts(TEXT* doc, int32_t firstPar, int32_t lastPar, int32_t startChar, int32_t endChar);
void MarkRunFonts(TEXT* doc, const TEXTPAR* par, int32_t from, int32_t to);
void MarkObjectFonts(TEXT* doc, TEXTPAR* par);
void MarkHiddenGroupFonts(TEXT* doc, LISTELEMENT* first);

// A font-table entry written earlier: family name, face, output number and
// character set.
struct RTFWRITTENFONT {
    const char* family;
    const char* face;
    int32_t number;
    int32_t charset;
};
// The output number of the entry with the same family name, face and
// character set, or -1: one face in two character sets is two entries, so
// that each text keeps its code page.
int32_t FindWrittenFont(const RTFWRITTENFONT* list, int32_t count, const char* family, const char* face,
                        int32_t charset);

// The header and footer texts, each in its destination.  1.
int PutRTFHeaderFooter(QLTSTREAM* stream, TEXT* doc);
