// The HTML writer: a range of a document written as simple HTML.
//
// Fonts, sizes and colours become font tags, the character attributes b, i,
// u, strike, sup and sub tags; every paragraph ends with "<br>" and
// characters are written as HTML entities.  Paragraph formats are not
// written.  Every embedded object is handed the path of a JPEG side file,
// reserved from the control's HTML export state, and writes an image tag of
// its own.  Text between the marker bytes 152 and 153 is ready-made HTML
// (put there by the export preparation) and is copied byte for byte.
#pragma once

#include <cstdint>
#include <vector>

struct QLTSTREAM;
struct TEXT;
struct TEXTPOS;
struct PARFORMAT;

// The flags word: the control's text-format word.
constexpr int kHtmlPutFrame = 0x10;        // the HTML, HEAD, TITLE and BODY frame
constexpr int kHtmlPutText = 0x40;         // the text
constexpr int kHtmlPutNoBreakTags = 0x80;  // no "<br>" for line-break characters

// The marker bytes around ready-made HTML in the text.
constexpr unsigned char kHtmlRawStart = 152;
constexpr unsigned char kHtmlRawEnd = 153;

// Kinds of the open tags (6 is not used).
constexpr int16_t kHtmlTagBold = 1;
constexpr int16_t kHtmlTagItalic = 2;
constexpr int16_t kHtmlTagUnderline = 3;
constexpr int16_t kHtmlTagStrike = 4;
constexpr int16_t kHtmlTagFont = 5;
constexpr int16_t kHtmlTagSub = 7;
constexpr int16_t kHtmlTagSup = 8;

// The HTML size class 1..7 of a point size: 1 under 10 points, then 12,
// 14, 18, 24 and 36 points start the next classes.
int HtmlPointSizeClass(int32_t points);

// The writer's state for one PutHTML call.
struct HTMLSTATE {
    int32_t raw = 0;              // inside ready-made HTML: bytes go out unchanged
    std::vector<int16_t> tags;    // the open tags, the innermost last

    void PushTag(int16_t kind) { tags.push_back(kind); }
    // Removes the tag at index (-1: the last); its kind, or 0 when there is
    // no such tag.
    int16_t RemoveTag(int32_t index);
    // The kind at index; 0 when there is none.
    int16_t TagAt(int32_t index) const;
    int32_t TagCount() const { return static_cast<int32_t>(tags.size()); }
};

// Writes start .. end (paragraph, character; the end's character may be
// 32000) with the flags.  The document is stream-busy meanwhile.  1 when
// written, 0 on a failure (what was written stays in the stream).
int PutHTML(HTMLSTATE* state, QLTSTREAM* stream, TEXT* doc, const TEXTPOS* start, const TEXTPOS* end, int flags);

// Characters from .. to - 1 of paragraph index (to may be 32000: with the
// paragraph's "<br>").  current holds the font index (lastFont) and colour
// (lastColour) written last.  1, or 0 on failure.
int PutHTMLParagraph(HTMLSTATE* state, QLTSTREAM* stream, TEXT* doc, int32_t index, int32_t from, int32_t to,
                     int flags, PARFORMAT* current);

// The tags that take the output from the current font and colour to font
// record newIndex in the colour; the colour becomes current (the caller
// makes the font current).  1 unless the stream failed.
int PutHTMLFontChange(HTMLSTATE* state, QLTSTREAM* stream, TEXT* doc, int32_t newIndex, int32_t colour,
                      PARFORMAT* current);

// One text byte as HTML.  0, or non-zero when the put failed.
int PutHTMLChar(HTMLSTATE* state, QLTSTREAM* stream, unsigned char byte, int flags);
