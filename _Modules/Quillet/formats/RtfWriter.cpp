// The RTF writer: the document header (font table, colour table, header and
// footer texts, comment, page words), then the paragraphs of the range with
// their paragraph words, character words and text.
//
// Control words go out through the stream's formatted put, which never puts
// a line break in front of what it writes: a line break between a word and
// its delimiting blank would turn the blank into text.  Text goes out
// through the plain put, byte by byte, where the stream's line breaks fall
// between characters and are no text to any reader.
#include "formats/RtfWriter.h"

#include "formats/ExtObj.h"
#include "formats/RtfColour.h"
#include "formats/RtfFonts.h"
#include "formats/Stream.h"
#include "formats/TextWalk.h"
#include "layout/Chunks.h"
#include "model/CharFormat.h"
#include "model/Fonts.h"
#include "model/HeadFoot.h"
#include "model/Hidden.h"
#include "model/ParObjects.h"
#include "model/Text.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Output numbers kept in a font record's scratch field while a font table
// is written: not in use, in use but not yet numbered, then the number.
constexpr int32_t kRtfFontUnmarked = -1;
// Both states are negative, so RtfOutputNumber can tell them from a real output number, which
// starts at 0.
constexpr int32_t kRtfFontMarked = -2;
// Heights are negative twips, 20 to the point: 10 points are -200. It matches the \plain \fs20
// that RtfWriteBody puts ahead of the text.
constexpr int32_t kRtfPlainHeight = -200;   // a plain 10-point text

// round(|twips| * 0.05) * 2: a height or width as RTF half-points.
int32_t RtfHalfPoints(int32_t twips) {
    // The sign is dropped here, and the reader puts the minus back for \fs. Whole points are
    // rounded first and then doubled, so the result is even: -215 twips give 10.75, then 11
    // points, then 22. The reader halves its parameter and drops an odd half-point, so an even
    // number loses nothing there.
    const double points = std::fabs(static_cast<double>(twips)) * static_cast<double>(kFontPointsPerTwip);
    return 2 * static_cast<int32_t>(points + 0.5);
}

// The standard underline word of an underline code.
const char* RtfUnderlineWord(int32_t code) {
    int16_t style = 0, isDouble = 0, colour = 0;
    // The colour part is split off but not used: these standard words cannot carry it, and \QLTul
    // takes the whole code instead.
    if (code != 0) SplitUnderlineCode(code, &style, &isDouble, &colour);
    if (code == 0 || style == 0) return "\\ulnone ";
    if (style == 3) return "\\uld ";
    return isDouble ? "\\uldb " : "\\ul ";
}

// A record without a number falls back to 0. That is the entry of record 0, which MarkUsedFonts
// marks whatever the range holds and which the table writer numbers first.
int32_t RtfOutputNumber(const FONTREC& rec) { return rec.newIndex >= 0 ? rec.newIndex : 0; }

// Two records that differ in nothing but the hidden level.
bool RtfSameButHidden(const FONTREC& a, const FONTREC& b) {
    // The whole face array is compared, bytes after the terminator included. Faces that differ
    // there count as different, which costs some repeated format words but loses no format.
    return std::memcmp(a.face, b.face, kFaceSize) == 0 && a.height == b.height && a.width == b.width &&
           a.bold == b.bold && a.italic == b.italic && a.strike == b.strike && a.allCaps == b.allCaps &&
           a.underline == b.underline && a.shadow == b.shadow && a.subSup == b.subSup && a.charset == b.charset &&
           a.pitchFamily == b.pitchFamily;
}

// A face as it stands in a font-table entry: the characters that would end
// the entry or its group early are escaped or left out.
std::string RtfFaceText(const FONTREC& rec) {
    // The loop is bounded by kFaceSize as well as by the terminator, so a face that fills its
    // array is read no further. The semicolon is left out because it ends a table entry: "A;B{"
    // becomes "AB\{".
    std::string out;
    for (int i = 0; i < kFaceSize && rec.face[i]; ++i) {
        const char c = rec.face[i];
        if (c == ';' || static_cast<unsigned char>(c) < 32) continue;
        if (c == '\\' || c == '{' || c == '}') out += '\\';
        out += c;
    }
    return out;
}

// The four run arrays a paragraph's text is written with.
enum RtfRunKind { kRtfRunFont, kRtfRunColour, kRtfRunHTag, kRtfRunNTag, kRtfRunKinds };

DYNARR* RtfRunArray(TEXTPAR* par, int kind) {
    switch (kind) {
        case kRtfRunFont: return &par->fontRuns;
        case kRtfRunColour: return &par->colourRuns;
        case kRtfRunHTag: return &par->hTagRuns;
        default: return &par->nTagRuns;
    }
}

int RtfPutRunFormat(RTFCOLORMAP* map, QLTSTREAM* stream, TEXT* doc, int kind, int32_t value, int flags,
                    PARFORMAT* prev) {
    // prev is what the reader is known to have in force. The tag and colour puts compare with it,
    // write on a difference and then update it. Colour gets the whole of prev because it compares
    // table numbers, not the run values.
    switch (kind) {
        case kRtfRunFont: return PutRTFFont(stream, doc, value, &prev->lastFont, flags);
        case kRtfRunColour: return PutRTFColor(map, stream, value, prev, flags);
        case kRtfRunHTag: return PutRTFHTag(stream, value, &prev->lastHTag);
        default: return PutRTFNTag(stream, value, &prev->lastNTag);
    }
}

int RtfPutHiddenGroup(RTFCOLORMAP* map, QLTSTREAM* stream, TEXT* doc, LISTELEMENT* head, int flags,
                      PARFORMAT* prev) {
    // The first held paragraph goes on inside the paragraph being written, so its paragraph words
    // are left out. Later ones begin paragraphs of their own and keep the flag.
    bool first = true;
    for (LISTELEMENT* group = head; group; group = group->next) {
        TEXTPAR* held = group->paragraph;
        if (!held) continue;
        // An end past the text makes PutRTFParagraphRange add \par, while an end equal to
        // charCount leaves the paragraph open.
        const int32_t to = group->toParagraphEnd ? kParEnd : held->charCount;
        const int groupFlags = first ? (flags & ~kRtfPutParFormat) : flags;
        first = false;
        // The result is kept until the layout has been discarded, so that a failed write gives the
        // layout up as well. Held paragraphs may contain groups themselves, in which case this
        // call comes back here through RtfPutObject.
        const int ok = PutRTFParagraphRange(map, stream, doc, held, 0, to, groupFlags, prev);
        // The held paragraph is no paragraph of the document: its layout
        // goes without touching the document's layout bookkeeping.
        PARITER it{doc, kNoParagraph, held};
        DiscardParLayout(doc, &it);
        if (!ok) return 0;
    }
    // Ends the hidden level for standard readers and for the control's own. prev->lastFont still
    // names the group's last, hidden font afterwards; RtfResyncAfterGroup settles that difference.
    stream->Printf("\\v0 \\QLTv0 ");
    return stream->error ? 0 : 1;
}

int RtfPutObject(RTFCOLORMAP* map, QLTSTREAM* stream, TEXT* doc, EXTOBJ* object, int flags, PARFORMAT* prev) {
    if (!object) return 1;
    if (!(flags & kRtfPutObjects)) {
        // Without kRtfPutObjects just the object's number goes out. The reader's handler for this
        // word does nothing, so the object leaves no text behind.
        stream->Printf("\\QLToN%d ", object->GetNumber());
        return stream->error ? 0 : 1;
    }
    // A hidden group is text held in an object, so it is written as paragraphs and not through the
    // object's own Write.
    if (LISTELEMENT* group = AsHiddenGroup(object)) return RtfPutHiddenGroup(map, stream, doc, group, flags, prev);
    // Flushed first so that what has been put so far stands ahead of whatever the object writes.
    stream->Flush();
    // The flags are compared as a whole, not bit by bit: one flag more or less than the foreign
    // set selects "qlt".
    object->Write(stream, flags == kRtfFlagsForeign ? "rtf" : "qlt");
    return 1;
}

// After a hidden group the character state of the reader is the group's
// last text with its hidden level ended; the text that follows takes its
// own formats again where they differ from that.
void RtfResyncAfterGroup(RTFCOLORMAP* map, QLTSTREAM* stream, TEXT* doc, TextRunCursor* cursors, int flags,
                         PARFORMAT* prev) {
    // Example: the group ended in record 5, which is record 2 with a hidden level. If the text
    // goes on in record 2, lastFont is set to 2 and no font words follow, since the group's
    // closing words have already ended the level. The index tests matter because lastFont may be
    // negative.
    FONTTABLE* table = DocFontTable(doc);
    const int32_t font = cursors[kRtfRunFont].Value();
    const int32_t last = prev->lastFont;
    if (table && font >= 0 && font < table->count && last >= 0 && last < table->count &&
        RtfSameButHidden(table->records[font], table->records[last]))
        prev->lastFont = font;
    // The four kinds are put whether or not their cursor moved: the group has changed prev while
    // the cursors stood still.
    for (int kind = 0; kind < kRtfRunKinds; ++kind)
        RtfPutRunFormat(map, stream, doc, kind, cursors[kind].Value(), flags, prev);
}

void RtfMark(FONTTABLE* table, int32_t index) {
    // Only an unmarked record changes, so marking twice does nothing, and an index outside the
    // table is passed over.
    if (index >= 0 && index < table->count && table->records[index].newIndex == kRtfFontUnmarked)
        table->records[index].newIndex = kRtfFontMarked;
}

}  // namespace

// ---- characters

int PutRTFChar(QLTSTREAM* stream, unsigned char c, int flags) {
    // Returns 0 on success and for a character left out, the reverse of the other put functions
    // here, which return 1 on success. Callers have to test for non-zero.
    char piece[8];
    int n = 0;
    const bool standard = (flags & kRtfPutStandard) != 0;
    const bool noBreaks = (flags & kRtfPutNoBreakWords) != 0;
    const char* word = nullptr;
    switch (c) {
        // Escaped whatever the flags are, since a bare one of these would be read as a word or a
        // group bound.
        case '\\':
        case '{':
        case '}':
            piece[n++] = '\\';
            piece[n++] = static_cast<char>(c);
            break;
        case 10:
        // Bare line ends are no text in RTF, so nothing is written for them.
        case 13:
            return 0;
        // Without kRtfPutText the character drops to the switch below: in standard RTF it becomes
        // \'0b, otherwise it goes out as the raw byte.
        case 11:
            if (flags & kRtfPutText) {
                if (noBreaks) return 0;
                word = "\\line ";
            }
            break;
        default:
            break;
    }
    if (!word && n == 0 && standard) {
        switch (c) {
            case 9: word = "\\tab "; break;
            case 12:
                if (noBreaks) return 0;
                word = "\\page ";
                break;
            case 145: word = "\\lquote "; break;
            case 146: word = "\\rquote "; break;
            case 147: word = "\\ldblquote "; break;
            case 148: word = "\\rdblquote "; break;
            case 149: word = "\\bullet "; break;
            case 150: word = "\\endash "; break;
            case 151: word = "\\emdash "; break;
            // A control symbol takes no delimiting blank; one put here would be read as a space.
            case 160: word = "\\~"; break;
            default:
                // Two lower-case hex digits, high half first: 228 is 0xE4 and gives \'e4. No code
                // page is applied, and the reader's WordHexByte takes the byte back in the same
                // way.
                if (c < 32 || c > 127) {
                    static const char kHex[] = "0123456789abcdef";
                    piece[n++] = '\\';
                    piece[n++] = '\'';
                    piece[n++] = kHex[c >> 4];
                    piece[n++] = kHex[c & 15];
                }
                break;
        }
    }
    // The word and its blank go out in one Put, so that the stream's line breaks cannot come
    // between them.
    if (word) return stream->Put(word, -1);
    if (n == 0) piece[n++] = static_cast<char>(c);
    return stream->Put(piece, n);
}

// ---- character formats

int PutRTFHTag(QLTSTREAM* stream, int32_t value, int32_t* last) {
    // Written on a change only; *last carries the tag from run to run and across paragraphs.
    if (value != *last) {
        stream->Printf("\\QLTht%ld ", value);
        *last = value;
    }
    return stream->error ? 0 : 1;
}

int PutRTFNTag(QLTSTREAM* stream, int32_t value, int32_t* last) {
    if (value != *last) {
        stream->Printf("\\QLTnt%ld ", value);
        *last = value;
    }
    return stream->error ? 0 : 1;
}

int PutRTFColor(RTFCOLORMAP* map, QLTSTREAM* stream, int32_t value, PARFORMAT* prev, int /*flags*/) {
    // Two values that map to the same table entry count as the same colour and write nothing.
    // Without a map the number is 0.
    const int32_t number = map ? map->NumberFor(value) : 0;
    if (number != prev->lastColour) {
        stream->Printf("\\cf%d ", number);
        prev->lastColour = number;
    }
    return stream->error ? 0 : 1;
}

int PutRTFCharFormat(QLTSTREAM* stream, TEXT* doc, int32_t n, int32_t last, int flags) {
    FONTTABLE* table = DocFontTable(doc);
    if (!stream) return 0;
    // A document without fonts has nothing to write; this is success unless the stream has already
    // failed.
    if (!table || !table->records || table->count <= 0) return stream->error ? 0 : 1;
    // A negative last means that no format is known to be in force, so every attribute is written,
    // zeros included.
    const bool all = last < 0;
    int32_t l = all ? 0 : last;
    // Indices outside the table are drawn to its nearest end, so both references below are valid.
    n = std::clamp(n, 0, table->count - 1);
    l = std::clamp(l, 0, table->count - 1);
    const bool standard = (flags & kRtfPutStandard) != 0;
    const FONTREC& a = table->records[n];
    const FONTREC& b = table->records[l];

    // Reached for last < 0 as well as for last == 0, so this test has to stay ahead of n == l. No
    // \f is written: \deff0 and \plain have already selected entry 0, which is the font of this
    // record. Attributes that are off are left out for the same reason.
    if (n == 0 && l == 0) {
        // Record 0 against a plain 10-point text.
        if (a.height != kRtfPlainHeight) stream->Printf("\\fs%d ", RtfHalfPoints(a.height));
        if (a.width != 0) stream->Printf("\\QLTwd%d ", RtfHalfPoints(a.width));
        if (a.bold) stream->Printf("\\b ");
        if (a.italic) stream->Printf("\\i ");
        if (a.hidden != 0) {
            // The order matters: the reader's \v sets the level to 32000, and the private word
            // after it puts in the exact one, so level 5 survives as 5. Underline and shadow
            // follow the same pattern, where a standard word last would overwrite the exact code.
            if (standard) stream->Printf("\\v ");
            stream->Printf("\\QLTv%d ", a.hidden);
        }
        if (a.allCaps) stream->Printf("\\caps ");
        if (a.underline != 0) {
            if (standard) stream->Printf(RtfUnderlineWord(a.underline));
            stream->Printf("\\QLTul%d ", a.underline);
        }
        if (a.strike) stream->Printf("\\strike ");
        if (a.shadow != 0) {
            if (standard) stream->Printf("\\shad ");
            stream->Printf("\\QLTsh%d ", a.shadow);
        }
        if (a.subSup > 0) stream->Printf("\\up%d ", a.subSup);
        // \dn takes a positive number and the reader negates it: -4 goes out as \dn4 and comes
        // back as -4.
        if (a.subSup < 0) stream->Printf("\\dn%d ", -a.subSup);
        return stream->error ? 0 : 1;
    }
    // A full write is not cut short here: with last < 0, l is 0, and n == 0 has been dealt with
    // above.
    if (n == l) return stream->error ? 0 : 1;

    // Face, family and character set make up one font-table entry, so a difference in any of them
    // takes a new \f.
    if (all || std::memcmp(a.face, b.face, kFaceSize) != 0 || a.pitchFamily != b.pitchFamily || a.charset != b.charset)
        stream->Printf("\\f%d ", RtfOutputNumber(a));
    if (all || a.height != b.height) stream->Printf("\\fs%d ", a.height == 0 ? 0 : RtfHalfPoints(a.height));
    if (all || a.width != b.width) stream->Printf("\\QLTwd%d ", RtfHalfPoints(a.width));
    if (all || a.bold != b.bold) stream->Printf(a.bold ? "\\b " : "\\b0 ");
    if (all || a.italic != b.italic) stream->Printf(a.italic ? "\\i " : "\\i0 ");
    if (all || a.allCaps != b.allCaps) stream->Printf(a.allCaps ? "\\caps " : "\\caps0 ");
    if (all || a.hidden != b.hidden) {
        if (standard) stream->Printf(a.hidden ? "\\v " : "\\v0 ");
        stream->Printf("\\QLTv%d ", a.hidden);
    }
    if (all || a.underline != b.underline) {
        if (standard) stream->Printf(RtfUnderlineWord(a.underline));
        stream->Printf("\\QLTul%d ", a.underline);
    }
    if (all || a.strike != b.strike) stream->Printf(a.strike ? "\\strike " : "\\strike0 ");
    if (all || a.shadow != b.shadow) {
        if (standard) stream->Printf(a.shadow ? "\\shad " : "\\shad0 ");
        stream->Printf("\\QLTsh%d ", a.shadow);
    }
    if (all || a.subSup != b.subSup) {
        if (a.subSup == 0) stream->Printf(b.subSup < 1 ? "\\dn0 " : "\\up0 ");
        else if (a.subSup < 0) stream->Printf("\\dn%d ", -a.subSup);
        else stream->Printf("\\up%d ", a.subSup);
    }
    return stream->error ? 0 : 1;
}

int PutRTFFont(QLTSTREAM* stream, TEXT* doc, int32_t n, int32_t* last, int flags) {
    int ok = 1;
    if (!(flags & kRtfPutFontTable)) {
        // With no font table written, n is the document's own record index, and the record's size
        // and style are not spelled out.
        if (n != *last) stream->Printf("\\f%d ", n);
        ok = stream->error ? 0 : 1;
    } else {
        // *last goes in by value and may still be negative, which asks for the full format.
        ok = PutRTFCharFormat(stream, doc, n, *last, flags);
    }
    *last = n;
    return ok;
}

// ---- the font table

void MarkRunFonts(TEXT* doc, const TEXTPAR* par, int32_t from, int32_t to) {
    FONTTABLE* table = DocFontTable(doc);
    if (!table || !par || !par->fontRuns.storage) return;
    // Run ends are exclusive. With runs ending at 5, 9 and 20 and a range of 5 to 9, the first is
    // skipped, the second marked, and the loop stops there because 9 reaches the end.
    unsigned i = 0;
    while (i < par->fontRuns.count && par->fontRuns.At<TEXTRUN>(i)->end <= from) ++i;
    for (; i < par->fontRuns.count; ++i) {
        const TEXTRUN* run = par->fontRuns.At<TEXTRUN>(i);
        RtfMark(table, run->value);
        if (run->end >= to) break;
    }
}

void MarkHiddenGroupFonts(TEXT* doc, LISTELEMENT* first) {
    for (LISTELEMENT* group = first; group; group = group->next) {
        TEXTPAR* held = group->paragraph;
        if (!held || !held->text || held->charCount == 0) continue;
        // Held paragraphs may hold groups of their own, so this function and MarkObjectFonts call
        // each other until the nesting ends.
        MarkRunFonts(doc, held, 0, kParEnd);
        MarkObjectFonts(doc, held);
    }
}

void MarkObjectFonts(TEXT* doc, TEXTPAR* par) {
    // The objects of the whole paragraph are looked at, not just those in the written range. A
    // group outside the range costs an extra table entry and nothing else.
    ForEachParObject(par, [&](int32_t, TEXTCHUNK*, EXTOBJ* object) {
        if (LISTELEMENT* group = AsHiddenGroup(object)) MarkHiddenGroupFonts(doc, group);
        return false;
    });
}

void MarkUsedFonts(TEXT* doc, int32_t firstPar, int32_t lastPar, int32_t startChar, int32_t endChar) {
    FONTTABLE* table = DocFontTable(doc);
    if (!table || !table->records) return;
    // Clears the numbers that an earlier write left in the records; without it RtfMark would take
    // them for settled and skip them.
    for (int32_t i = 0; i < table->count; ++i) table->records[i].newIndex = kRtfFontUnmarked;
    // Record 0 is in the table whether or not the text uses it. Being first, it becomes number 0,
    // the font that \deff0 names and that RtfOutputNumber falls back on.
    RtfMark(table, 0);
    // An empty range uses no font beyond the default one.
    if (firstPar == lastPar && startChar == endChar) return;
    for (int32_t p = firstPar; p <= lastPar; ++p) {
        TEXTPAR* par = ParAt(doc, p);
        if (!par) continue;
        // The first and last paragraphs count just for their part of the range, those between in
        // full.
        MarkRunFonts(doc, par, p == firstPar ? startChar : 0, p == lastPar ? endChar : kParEnd);
        MarkObjectFonts(doc, par);
    }
}

int32_t FindWrittenFont(const RTFWRITTENFONT* list, int32_t count, const char* family, const char* face,
                        int32_t charset) {
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(list[i].family, family) == 0 && std::strcmp(list[i].face, face) == 0 &&
            list[i].charset == charset)
            return list[i].number;
    return -1;
}

int PutRTFFontTable(QLTSTREAM* stream, TEXT* doc, int32_t firstPar, int32_t lastPar, int32_t startChar,
                    int32_t endChar) {
    // Has to come first: the loop below writes marked records and no others.
    MarkUsedFonts(doc, firstPar, lastPar, startChar, endChar);
    stream->Printf("{\\fonttbl\r\n");
    FONTTABLE* table = DocFontTable(doc);
    std::vector<std::string> faces;
    std::vector<RTFWRITTENFONT> written;
    if (table && table->records) {
        // The entries in written keep pointers into these strings. One string at most is added per
        // record, so the table's count is enough and the vector does not grow under them.
        faces.reserve(static_cast<size_t>(table->count));
        int32_t next = 0;
        for (int32_t i = 0; i < table->count; ++i) {
            FONTREC& rec = table->records[i];
            if (rec.newIndex != kRtfFontMarked) continue;
            // The family is the high half of the byte: 34 is 0x22 and gives 2. Values outside 0 to
            // 95 take name 0, which keeps the index within 0 to 5.
            const int family = rec.pitchFamily >= 0 && rec.pitchFamily <= 95 ? rec.pitchFamily >> 4 : 0;
            const char* name = kRtfFamilyNames[family];
            faces.push_back(RtfFaceText(rec));
            const std::string& face = faces.back();
            const int32_t same =
                written.empty() ? -1
                                : FindWrittenFont(written.data(), static_cast<int32_t>(written.size()), name,
                                                  face.c_str(), rec.charset);
            // Records that differ in size or style alone share one entry. If records 0 and 3 have
            // the same face and record 5 another, their numbers are 0, 0 and 1.
            if (same >= 0) {
                rec.newIndex = same;
                continue;
            }
            rec.newIndex = next++;
            stream->Printf("{\\f%d\\%s\\fcharset%d %s;}\r\n", rec.newIndex, name, rec.charset, face.c_str());
            if (stream->error) return 0;
            // The face strings do not move: the vector was reserved in full.
            written.push_back(RTFWRITTENFONT{name, face.c_str(), rec.newIndex, rec.charset});
        }
    }
    stream->Printf("}\r\n");
    return stream->error ? 0 : 1;
}

// ---- header and footer texts

int PutRTFHeaderFooter(QLTSTREAM* stream, TEXT* doc) {
    const HEADFOOTTEXT* texts = doc ? doc->headFoot : nullptr;
    if (!texts) return 1;
    static const char* const kHeaderWords[] = {"\\header ", "\\headerl ", "\\headerr ", "\\headerf ", nullptr};
    static const char* const kFooterWords[] = {"\\footer ", "\\footerl ", "\\footerr ", "\\footerf ", nullptr};
    for (int kind = 0; kind < 2; ++kind) {
        for (int i = 0; i < kHeadFootSlots; ++i) {
            const char* text = kind == 0 ? texts->Header(i) : texts->Footer(i);
            if (!text || !text[0]) continue;
            const char* word = kind == 0 ? kHeaderWords[i] : kFooterWords[i];
            // A slot without a word puts its text bare, with no group around it.
            if (!word) {
                stream->Put(text, -1);
                continue;
            }
            // One piece, so that no line break comes between the word and
            // the text that the reader keeps as it stands.
            std::string group = std::string("{") + word + text + "}";
            stream->Put(group.data(), static_cast<int>(group.size()));
        }
    }
    return 1;
}

// ---- paragraphs

int PutRTFParagraphRange(RTFCOLORMAP* map, QLTSTREAM* stream, TEXT* doc, TEXTPAR* par, int32_t from, int32_t to,
                         int flags, PARFORMAT* prev) {
    // A range that ends before it starts is refused, while one with equal ends is allowed and
    // still writes the formats.
    if (!stream || !par || !prev || to < from) return 0;
    PARFORMAT snapshot;
    snapshot.Init();
    snapshot.Take(doc, par);
    // Has to see prev as the previous paragraph left it, so it comes before CopyTo replaces those
    // values.
    PutRTFParFormat(stream, &snapshot, flags, prev);
    snapshot.CopyTo(prev);
    snapshot.Free();

    TextRunCursor cursors[kRtfRunKinds];
    for (int kind = 0; kind < kRtfRunKinds; ++kind) cursors[kind] = TextRunCursor{RtfRunArray(par, kind), 0};
    const int32_t count = par->text ? par->charCount : 0;
    if (count > 0) {
        // from may equal count: then no characters are written, just the formats and, if to lies
        // beyond the text, the \par.
        if (from > count) return 0;
        // The loop asks the layout's chunks what each character is, so the layout has to be there
        // first.
        EnsureParLayout(doc, par);
        const int32_t end = std::min(to, count);
        for (int kind = 0; kind < kRtfRunKinds; ++kind) {
            cursors[kind].MoveTo(from);
            RtfPutRunFormat(map, stream, doc, kind, cursors[kind].Value(), flags, prev);
        }
        TextChunkCursor chunks{par};
        bool resync = false;
        // The runs are looked at again where one of them ends.
        auto nextChange = [&cursors]() {
            // With a font change at 4 and a colour change at 7 the loop stops at 4, moves the font
            // cursor alone, and then waits for 7.
            int32_t at = INT32_MAX;
            for (const TextRunCursor& cursor : cursors) at = std::min(at, cursor.NextChange());
            return at;
        };
        int32_t change = nextChange();
        for (int32_t c = from; c < end; ++c) {
            // Put off until a further character comes, so a group at the end of the range is
            // followed by no needless format words. The cursors move first because this branch
            // replaces the ordinary run check for the character.
            if (resync) {
                for (int kind = 0; kind < kRtfRunKinds; ++kind) cursors[kind].MoveTo(c);
                RtfResyncAfterGroup(map, stream, doc, cursors, flags, prev);
                resync = false;
                change = nextChange();
            } else if (c > from && c >= change) {
                for (int kind = 0; kind < kRtfRunKinds; ++kind)
                    if (cursors[kind].MoveTo(c))
                        RtfPutRunFormat(map, stream, doc, kind, cursors[kind].Value(), flags, prev);
                change = nextChange();
            }
            const TEXTCHUNK* chunk = chunks.At(c);
            // A character without a chunk is written as text.
            const int kind = chunk ? chunk->Kind() : kChunkText;
            if (kind == kChunkObject) {
                // The object is written in place of its character in the text, which does not go
                // out itself.
                if (!RtfPutObject(map, stream, doc, chunk->object, flags, prev)) return 0;
                // Just a group that was really written has changed prev; without kRtfPutObjects a
                // bare number went out and the formats still hold.
                resync = AsHiddenGroup(chunk->object) != nullptr && (flags & kRtfPutObjects);
                continue;
            }
            if (kind == kChunkReleased) continue;
            if (PutRTFChar(stream, static_cast<unsigned char>(par->text[c]), flags) != 0 || stream->error) return 0;
        }
    } else {
        // The formats of an empty paragraph: its last font run, its first
        // colour and tag runs.
        const DYNARR& fonts = par->fontRuns;
        const int32_t font = fonts.storage && fonts.count > 0 ? fonts.At<TEXTRUN>(fonts.count - 1)->value : 0;
        RtfPutRunFormat(map, stream, doc, kRtfRunFont, font, flags, prev);
        for (int kind = kRtfRunColour; kind < kRtfRunKinds; ++kind)
            RtfPutRunFormat(map, stream, doc, kind, cursors[kind].Value(), flags, prev);
    }
    // For a text of 5 characters, to = 5 leaves the paragraph open and kParEnd closes it.
    if (to > count) stream->Printf("\\par\r\n");
    return stream->error ? 0 : 1;
}

int PutRTFParagraph(RTFCOLORMAP* map, QLTSTREAM* stream, TEXT* doc, int32_t index, int32_t from, int32_t to,
                    int flags, PARFORMAT* prev) {
    TEXTPAR* par = ParAt(doc, index);
    // No paragraph break follows the document's last paragraph, and a
    // reader would make the text after a last \par a paragraph of its own.
    if (par && index == doc->parCount - 1 && to > par->charCount && from <= par->charCount)
        to = std::max(par->charCount, 0);
    // A null paragraph passes the test above and is refused in this call, which makes the whole
    // write return 0.
    return PutRTFParagraphRange(map, stream, doc, par, from, to, flags, prev);
}

// ---- the whole write

namespace {

int RtfWriteBody(RTFCOLORMAP* map, QLTSTREAM* stream, TEXT* doc, TEXTPOS start, TEXTPOS end, int flags, int bullet,
                 PARFORMAT* prev) {
    if (flags & kRtfPutStandard) {
        // Opens the group that the last lines close under the same flag.
        stream->Printf("{\\rtf1\\ansi\\deff0\\deflang1033 ");
        if (stream->error) return 0;
    }
    // Before any text, because the \f words take their numbers from the records that this call
    // numbers.
    if ((flags & kRtfPutFontTable) && !PutRTFFontTable(stream, doc, start.par, end.par, start.chr, end.chr)) return 0;
    if (flags & kRtfPutColourTable) map->WriteColorTable(stream, doc, start.par, end.par);
    if (flags & kRtfPutHeadFoot) PutRTFHeaderFooter(stream, doc);
    if (doc->comment && doc->comment[0]) {
        // The \* lets a reader that does not know the word skip the group. Flags of 0 escape
        // backslashes and braces, drop line ends and put other bytes raw.
        stream->Printf("{\\*\\QLTComment ");
        // Escaped as text is, so that a brace in it cannot end the group.
        for (const char* c = doc->comment; *c; ++c) PutRTFChar(stream, static_cast<unsigned char>(*c), 0);
        stream->Printf("}");
        if (stream->error) return 0;
    }
    if (flags & kRtfPutParFormat) {
        auto pageHeightWord = [&]() {
            // The reader accepts page heights above 0 only, so this 0 leaves its own setting as it
            // is.
            if (doc->pageHeight < 1 || doc->pageHeight == INT_MAX) stream->Printf("\\QLTph0 ");
            else stream->Printf("\\QLTph%ld ", doc->pageHeight);
        };
        if (flags & kRtfPutPaper) {
            // The paper width goes first, because the reader takes each side margin off the width
            // it has: 12240 less 1440 twice leaves 9360. A margin ahead of it would be taken off
            // the reader's default width.
            stream->Printf("\\paperw%ld ", doc->margins[4]);
            stream->Printf("\\paperh%ld ", doc->margins[5]);
            stream->Printf("\\margl%ld\\margr%ld\\margt%ld\\margb%ld", doc->margins[0], doc->margins[1],
                           doc->margins[2], doc->margins[3]);
            stream->Printf("\\QLTAutoTabShift%ld", doc->autoTabShift);
            pageHeightWord();
        } else if (flags & ~kRtfPutParFormat) {
            // The text width stands as the paper width with zero side margins, so the reader,
            // which subtracts margins from paper, ends up with docWidth itself.
            stream->Printf("\\paperw%ld ", doc->docWidth);
            stream->Printf("\\QLTAutoTabShift%ld", doc->autoTabShift);
            stream->Printf("\\margr0\\margl0");
            pageHeightWord();
        }
        // Sets the state that PutRTFCharFormat assumes for record 0. The size is spelled out
        // because \plain alone may mean 12 points, as it does in this reader for RTF without the
        // control's own signature.
        stream->Printf("\\plain \\fs20 ");
    }
    if ((flags & kRtfPutText) && doc->parCount > 0) {
        if (start.par == end.par) {
            // The bullet test reads the paragraph's first line.
            TEXTPAR* par = ParAt(doc, start.par);
            bool bulleted = false;
            // Tested just when the range touches the paragraph's start, where a bullet would
            // stand.
            if (bullet && (start.chr == 0 || end.chr == 0) && par && EnsureParLayout(doc, par)) {
                TEXTCTX ctx(doc);
                bulleted = ctx.IsBulletedPar(par) != 0;
            }
            if (!PutRTFParagraph(map, stream, doc, start.par, start.chr, end.chr,
                                 bulleted ? flags | kRtfPutBulletPar : flags, prev))
                return 0;
            if (bulleted) stream->Printf("\\QLTBulletIndent");
        } else {
            if (!PutRTFParagraph(map, stream, doc, start.par, start.chr, kParEnd, flags, prev)) return 0;
            for (int32_t p = start.par + 1; p < end.par; ++p)
                if (!PutRTFParagraph(map, stream, doc, p, 0, kParEnd, flags, prev)) return 0;
            if (!PutRTFParagraph(map, stream, doc, end.par, 0, end.chr, flags, prev)) return 0;
        }
    }
    if (flags & kRtfPutStandard) stream->Printf("}");
    // Flush returns 0 on success, so a failure in writing out the last buffered bytes still turns
    // the result to 0.
    return stream->Flush() == 0 ? 1 : 0;
}

}  // namespace

int PutRTF(QLTSTREAM* stream, TEXT* doc, const TEXTPOS* start, const TEXTPOS* end, int flags, int bullet) {
    if (!stream || !doc || !start || !end) return 0;
    PARFORMAT prev;
    prev.Init();
    RTFCOLORMAP map;
    map.limit = doc->limitFontColors;
    map.Init();
    // Set for the length of the write. The body's early returns all come back to the single exit
    // below, which clears it and frees prev and map on failure too.
    doc->streamBusy = 1;

    const int32_t lastPar = std::max(doc->parCount - 1, 0);
    // Only the paragraph numbers are drawn into the document; the character positions are checked
    // against the text in PutRTFParagraphRange.
    TEXTPOS from{std::clamp(start->par, 0, lastPar), start->chr, nullptr};
    TEXTPOS to{std::clamp(end->par, 0, lastPar), end->chr, nullptr};
    // A range that ends before it starts is no range.
    const int ok = from.par <= to.par ? RtfWriteBody(&map, stream, doc, from, to, flags, bullet, &prev) : 0;

    doc->streamBusy = 0;
    prev.Free();
    map.Free();
    return ok;
}
