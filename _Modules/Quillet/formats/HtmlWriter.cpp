// The HTML writer: the frame, then the paragraphs of the range with font
// and attribute tags, entities and the image files of embedded objects.
//
// A font change closes the open tags in which the new font differs from
// the current one and opens the tags of the new font's differences; font
// record 0 after font record 0 opens a complete new tag set inside the open
// ones.  Every tag still open is closed at the end of the write.
#include "formats/HtmlWriter.h"

#include "formats/ExtObj.h"
#include "formats/HtmlBulletMap.h"
#include "formats/RtfWriter.h"
#include "formats/Stream.h"
#include "formats/TextWalk.h"
#include "layout/Chunks.h"
#include "layout/TextOut.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/Controls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// ---- the tag stack

int16_t HTMLSTATE::RemoveTag(int32_t index) {
    if (index == -1) index = TagCount() - 1;
    if (index < 0 || index >= TagCount()) return 0;
    const int16_t kind = tags[static_cast<size_t>(index)];
    tags.erase(tags.begin() + index);
    return kind;
}

int16_t HTMLSTATE::TagAt(int32_t index) const {
    if (index < 0 || index >= TagCount()) return 0;
    return tags[static_cast<size_t>(index)];
}

namespace {

// ---- characters

// The HTML of every byte outside ready-made HTML; null for a byte written
// as itself.
struct HtmlCharTable {
    const char* text[256] = {};
    char numeric[256][8] = {};

    HtmlCharTable() {
        auto reference = [this](int b) {
            std::snprintf(numeric[b], sizeof numeric[b], "&#%02d;", b);
            text[b] = numeric[b];
        };
        for (int b = 0; b <= 31; ++b) reference(b);
        for (int b = 127; b <= 159; ++b) reference(b);
        // The HTML 4.01 Latin-1 entities, 161 to 255.
        static const char* const latin1[] = {
            "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
            "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",
            "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34",
            "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
            "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve",
            "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",
            "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",
            "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
            "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
            "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
        };
        static_assert(sizeof latin1 / sizeof latin1[0] == 95, "161 to 255");
        static std::string names[95];
        for (int b = 161; b <= 255; ++b) {
            names[b - 161] = std::string("&") + latin1[b - 161] + ";";
            text[b] = names[b - 161].c_str();
        }
        text[34] = "&quot;";
        text[38] = "&amp;";
        text[60] = "&lt;";
        text[62] = "&gt;";
        // The bytes with a meaning of their own in the text.
        text[9] = "<TAB>";
        text[10] = text[12] = text[13] = "";
        text[160] = "&nbsp;";
        text[145] = text[146] = "'";
        text[147] = text[148] = "&quot;";
        text[149] = "*";
        text[150] = text[151] = "-";
    }
};

const HtmlCharTable& HtmlChars() {
    static const HtmlCharTable table;
    return table;
}

// ---- fonts

// The family list put behind a face, by the record's pitch and family.
const char* HtmlFamilyList(int32_t pitchFamily) {
    switch (pitchFamily) {
        case 0x10: return ", Times New Roman, Times";
        case 0x30: return ", Courier New, Courier";
        default: return ", Arial, Helvetica";
    }
}

// The size class 1..7 of a record height.
int HtmlSizeClass(int32_t height) { return HtmlPointSizeClass(FontHeightToPoints(height)); }

// A colour-run value as six hexadecimal digits' worth, red first: a value
// whose top byte is 0xFF names an entry of the control's 16-colour table.
uint32_t HtmlColourValue(const TEXT* doc, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    COLORREF rgb = v & 0xFFFFFFu;
    if ((v >> 24) == 0xFF) rgb = (doc && doc->colourTable ? doc->colourTable : kFixedColourTable)[v & 0xF] & 0xFFFFFFu;
    return static_cast<uint32_t>(GetRValue(rgb)) << 16 | static_cast<uint32_t>(GetGValue(rgb)) << 8 | GetBValue(rgb);
}

// Text for an attribute value between double quotes: the characters that
// would end the value or start markup are written as entities.
std::string HtmlAttributeText(const char* text, size_t length) {
    std::string out;
    for (size_t i = 0; i < length && text[i]; ++i) {
        switch (text[i]) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += text[i];
        }
    }
    return out;
}

void HtmlPutFontTag(QLTSTREAM* stream, const TEXT* doc, const FONTREC& rec, int32_t colour) {
    const std::string face = HtmlAttributeText(rec.face, kFaceSize) + HtmlFamilyList(rec.pitchFamily);
    stream->Printf("<font face=\"%s\" size=\"%d\" color=\"#%06X\">", face.c_str(), HtmlSizeClass(rec.height),
                   static_cast<unsigned>(HtmlColourValue(doc, colour)));
}

// The attributes that have a tag, in the order they are opened.
struct HtmlAttribute {
    int16_t kind;
    const char* open;
    const char* close;
    int32_t FONTREC::*field;
};
const HtmlAttribute kHtmlAttributes[] = {
    {kHtmlTagBold, "<b>", "</b>", &FONTREC::bold},
    {kHtmlTagItalic, "<i>", "</i>", &FONTREC::italic},
    {kHtmlTagUnderline, "<u>", "</u>", &FONTREC::underline},
    {kHtmlTagStrike, "<strike>", "</strike>", &FONTREC::strike},
};

const char* HtmlClosingTag(int16_t kind) {
    switch (kind) {
        case kHtmlTagFont: return "</font>";
        case kHtmlTagSup: return "</sup>";
        case kHtmlTagSub: return "</sub>";
        default:
            for (const HtmlAttribute& a : kHtmlAttributes)
                if (a.kind == kind) return a.close;
            return "";
    }
}

const FONTREC& HtmlRecord(const TEXT* doc, int32_t* index) {
    static const FONTREC kNone{};
    const FONTTABLE* table = DocFontTable(doc);
    if (!table || !table->records || table->count <= 0) {
        *index = 0;
        return kNone;
    }
    *index = std::clamp(*index, 0, table->count - 1);
    return table->records[*index];
}

bool HtmlHas(const FONTREC& rec, int32_t FONTREC::*field) { return rec.*field != 0; }

// The attribute tags of a record and its sup or sub tag, opened where the
// attribute differs from the old record (every one for a fresh set).
void HtmlOpenAttributes(HTMLSTATE* state, QLTSTREAM* stream, const FONTREC& rec, const FONTREC* old) {
    for (const HtmlAttribute& a : kHtmlAttributes) {
        if (!HtmlHas(rec, a.field) || (old && HtmlHas(*old, a.field))) continue;
        stream->PutString(a.open);
        state->PushTag(a.kind);
    }
    if (rec.subSup == 0 || (old && old->subSup == rec.subSup)) return;
    stream->PutString(rec.subSup > 0 ? "<sup>" : "<sub>");
    state->PushTag(rec.subSup > 0 ? kHtmlTagSup : kHtmlTagSub);
}

}  // namespace

// ---- characters

int PutHTMLChar(HTMLSTATE* state, QLTSTREAM* stream, unsigned char byte, int flags) {
    if (byte == kHtmlRawStart || byte == kHtmlRawEnd) {
        state->raw = byte == kHtmlRawStart ? 1 : 0;
        return 0;
    }
    if (state->raw) return stream->PutByte(byte);
    if (byte == kChLineBreak) return (flags & kHtmlPutNoBreakTags) ? 0 : stream->PutString("<br>");
    const char* text = HtmlChars().text[byte];
    if (!text) return stream->PutByte(byte);
    return *text ? stream->PutString(text) : 0;
}

// ---- fonts

int PutHTMLFontChange(HTMLSTATE* state, QLTSTREAM* stream, TEXT* doc, int32_t newIndex, int32_t colour,
                      PARFORMAT* current) {
    int32_t n = newIndex, c = current->lastFont;
    const FONTREC& rec = HtmlRecord(doc, &n);
    const FONTREC& old = HtmlRecord(doc, &c);
    if (n == 0 && c == 0) {
        // A fresh set inside whatever is open.
        HtmlPutFontTag(stream, doc, rec, colour);
        state->PushTag(kHtmlTagFont);
        HtmlOpenAttributes(state, stream, rec, nullptr);
        current->lastColour = colour;
        current->lastFont = 0;
        return stream->error ? 0 : 1;
    }
    if (n == c && colour == current->lastColour) return 1;

    const bool fontDiffers = std::memcmp(rec.face, old.face, kFaceSize) != 0 || rec.height != old.height ||
                             colour != current->lastColour;
    const bool offsetEnds = rec.subSup != old.subSup && rec.subSup == 0;
    for (int32_t i = state->TagCount() - 1; i >= 0; --i) {
        const int16_t kind = state->TagAt(i);
        bool close = false;
        if (kind == kHtmlTagFont) close = fontDiffers;
        else if (kind == kHtmlTagSup || kind == kHtmlTagSub) close = offsetEnds;
        else
            for (const HtmlAttribute& a : kHtmlAttributes)
                if (a.kind == kind) close = HtmlHas(rec, a.field) != HtmlHas(old, a.field);
        if (!close) continue;
        // A sup or sub tag is closed by its own name.
        stream->PutString(HtmlClosingTag(kind));
        state->RemoveTag(i);
    }
    if (fontDiffers) {
        HtmlPutFontTag(stream, doc, rec, colour);
        state->PushTag(kHtmlTagFont);
    }
    HtmlOpenAttributes(state, stream, rec, &old);
    current->lastColour = colour;
    return stream->error ? 0 : 1;
}

// ---- paragraphs

namespace {

// The font change to the walk's font and colour; the font becomes current.
int HtmlChangeTo(HTMLSTATE* state, QLTSTREAM* stream, TEXT* doc, int32_t font, int32_t colour, PARFORMAT* current) {
    const int ok = PutHTMLFontChange(state, stream, doc, font, colour, current);
    current->lastFont = font;
    return ok;
}

// The object's image file: a path reserved from the control's export
// state, handed to the object behind "html:".  Without a control there is
// no export state and no file to name.
void HtmlPutObject(QLTSTREAM* stream, TEXT* doc, EXTOBJ* object) {
    if (!object) return;
    stream->Flush();
    CHtmlExportState* files = doc && doc->control ? doc->control->GetHtmlExportState() : nullptr;
    if (!files) return;
    const std::string format = "html:" + files->ReserveObjectImage(".jpg");
    object->Write(stream, format.c_str());
}

}  // namespace

int PutHTMLParagraph(HTMLSTATE* state, QLTSTREAM* stream, TEXT* doc, int32_t index, int32_t from, int32_t to,
                     int flags, PARFORMAT* current) {
    if (from == to) return 1;
    if (from > to || !state || !stream || !current) return 0;
    TEXTPAR* par = ParAt(doc, index);
    if (!par) return 0;
    TextRunCursor fonts{&par->fontRuns, 0};
    TextRunCursor colours{&par->colourRuns, 0};
    const int32_t count = par->text ? par->charCount : 0;
    if (count <= 0) {
        HtmlChangeTo(state, stream, doc, fonts.Value(), colours.Value(), current);
        if (to > 0) stream->PutString("<br>");
        return stream->error ? 0 : 1;
    }
    if (from > count) return 0;
    // Without chunks every character is written as text.
    EnsureParLayout(doc, par);
    if (to > count) to = count + 1;

    TextRunCursor hTags{&par->hTagRuns, 0};
    TextRunCursor nTags{&par->nTagRuns, 0};
    TextChunkCursor chunks{par};
    const int32_t end = std::min(to, count);
    for (int32_t c = from; c < end; ++c) {
        if (c == from) {
            fonts.MoveTo(c);
            colours.MoveTo(c);
            HtmlChangeTo(state, stream, doc, fonts.Value(), colours.Value(), current);
        } else {
            // A font or colour run ends here: one change to the runs that
            // hold this character.
            const bool fontMoved = fonts.MoveTo(c);
            const bool colourMoved = colours.MoveTo(c);
            if (fontMoved || colourMoved) HtmlChangeTo(state, stream, doc, fonts.Value(), colours.Value(), current);
        }
        // The tag runs are walked along and write nothing.
        hTags.MoveTo(c);
        nTags.MoveTo(c);
        const TEXTCHUNK* chunk = chunks.At(c);
        if (chunk && chunk->Kind() == kChunkObject) {
            HtmlPutObject(stream, doc, chunk->object);
            continue;
        }
        if (stream->error) return 0;
        PutHTMLChar(state, stream, static_cast<unsigned char>(par->text[c]), flags);
    }
    if (to > count) stream->PutString("<br>");
    return stream->error ? 0 : 1;
}

// ---- the whole write

namespace {

int HtmlWriteBody(HTMLSTATE* state, QLTSTREAM* stream, TEXT* doc, TEXTPOS start, TEXTPOS end, int flags) {
    if (flags & kHtmlPutFrame) {
        stream->PutString("<HTML>\n<HEAD>\n<TITLE>Quillet generated document</TITLE>\n</HEAD>\n<BODY>");
        if (stream->error) return 0;
    }
    PARFORMAT current;
    current.Init();
    if ((flags & kHtmlPutText) && doc->parCount > 0) {
        if (start.par == end.par) {
            if (!PutHTMLParagraph(state, stream, doc, start.par, start.chr, end.chr, flags, &current)) return 0;
        } else {
            if (!PutHTMLParagraph(state, stream, doc, start.par, start.chr, kParEnd, flags, &current)) return 0;
            for (int32_t p = start.par + 1; p < end.par; ++p)
                if (!PutHTMLParagraph(state, stream, doc, p, 0, kParEnd, flags, &current)) return 0;
            if (!PutHTMLParagraph(state, stream, doc, end.par, 0, end.chr, flags, &current)) return 0;
        }
    }
    while (state->TagCount() > 0) stream->PutString(HtmlClosingTag(state->RemoveTag(-1)));
    if (flags & kHtmlPutFrame) stream->PutString("</BODY>\n</HTML>");
    return stream->Flush() == 0 && !stream->error ? 1 : 0;
}

}  // namespace

int PutHTML(HTMLSTATE* state, QLTSTREAM* stream, TEXT* doc, const TEXTPOS* start, const TEXTPOS* end, int flags) {
    if (!state || !stream || !doc || !start || !end) return 0;
    stream->raw = 1;
    doc->streamBusy = 1;
    const int32_t lastPar = std::max(doc->parCount - 1, 0);
    TEXTPOS from{std::clamp(start->par, 0, lastPar), start->chr, nullptr};
    TEXTPOS to{std::clamp(end->par, 0, lastPar), end->chr, nullptr};
    // A range that ends before it starts is no range.
    const int ok = from.par <= to.par ? HtmlWriteBody(state, stream, doc, from, to, flags) : 0;
    doc->streamBusy = 0;
    return ok;
}

int HtmlPointSizeClass(int32_t points) {
    static const int32_t limits[] = {10, 12, 14, 18, 24, 36};
    int size = 1;
    for (int32_t limit : limits) {
        if (points < limit) return size;
        ++size;
    }
    return size;
}
