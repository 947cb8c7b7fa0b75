// The character-format record of the editor library applied to and read
// from the current format, and the most frequent format of a whole document.
#include "model/CharFormat.h"

#include "layout/Line.h"
#include "layout/TextOut.h"
#include "model/Fonts.h"
#include "model/Tags.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// GetFontCharFormat walks this table in step with its own list of source values, so the order
// bold, italic, underline, strike, all caps must be the same in both places.
constexpr uint32_t kCharFormatEffectBits[] = {kCharFormatBold, kCharFormatItalic, kCharFormatUnderline,
                                              kCharFormatStrike, kCharFormatAllCaps};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The colour of the selection as the colour property reports it: -4096 as
// it stands, a palette index through the control's table, else RGB.
int32_t ReportedColour(const TEXT* doc, int32_t value) {
    // The marker has to pass through before the conversion, which would otherwise turn -4096 into
    // an ordinary colour and lose the mixed state.
    if (value == kNotGiven) return kNotGiven;
    return static_cast<int32_t>(RunColourToRgb(doc, value));
}

// The characters of the document, a paragraph break counting two.
int32_t DocumentTextLength(const TEXT* doc) {
    // Three paragraphs of 5 characters give 15 + 2 * 2 = 19. GetDominantCharFormat uses this as
    // the whole of which an effect must cover more than half.
    int32_t n = 0;
    for (int32_t p = 0; p < doc->parCount; ++p) {
        const TEXTPAR* par = ParAt(doc, p);
        if (par) n += par->charCount;
        if (p > 0) n += 2;
    }
    return n;
}

// Walks a paragraph's runs clipped to its characters: fn(run, length) for
// each run until one ends before 1 or at the paragraph's end.  A font run
// whose index lies outside the table ends the walk too.
template <class Fn>
void WalkClippedRuns(const TEXTPAR* par, const DYNARR& runs, const FONTTABLE* fonts, Fn fn) {
    // Runs store only their end, so each one starts where the one before it ended. With 10
    // characters and runs ending at 4 and 15, fn gets the lengths 4 and 6. Without a font table
    // the values are not checked, which is how colour runs are walked.
    int32_t start = 0;
    for (unsigned i = 0; i < runs.count; ++i) {
        const TEXTRUN* run = runs.At<TEXTRUN>(i);
        if (run->end < 1) break;
        if (fonts && (run->value < 0 || run->value >= fonts->count)) break;
        int32_t end = run->end < par->charCount ? run->end : par->charCount;
        if (end > start) fn(*run, end - start);
        if (end >= par->charCount) break;
        start = end;
    }
}

// Only a strictly greater count replaces the best, and the map iterates in ascending key order, so
// a tie goes to the smallest key. An empty map, or one with zero counts alone, gives none.
template <class Key>
Key MostFrequent(const std::map<Key, int64_t>& counts, Key none) {
    Key best = none;
    int64_t bestCount = 0;
    for (const auto& [key, count] : counts) {
        if (count > bestCount) {
            best = key;
            bestCount = count;
        }
    }
    return best;
}

// The bounded length allows for a face that fills its field without a terminating zero.
std::string FaceOf(const FONTREC& rec) { return std::string(rec.face, strnlen(rec.face, kFaceSize)); }

}  // namespace

// The result is either empty or ends in exactly two characters, ":" and the bullet, as in
// "Wingdings:n". GetDominantCharFormat cuts these off by position, so the form must not change on
// one side alone.
std::string BulletDescription(const TEXT* doc, const TEXTPAR* par) {
    if (!par || !par->text || par->lines.count == 0) return std::string();
    std::string text(par->text, static_cast<size_t>(par->StrLen()));
    // Every paragraph but the last is judged with its line break, so a lone character there is
    // followed by '\r' and fails the tab test.
    if (ParAt(doc, doc->parCount - 1) != par) text += "\r\n";
    bool blank = true;
    for (char c : text) blank = blank && IsBlank(c);
    if (blank || text.size() < 2 || text[1] != '\t') return std::string();
    FONTTABLE* table = DocFontTable(doc);
    int32_t lineStart = par->lines.At<TEXTLINE>(0)->firstChar;
    int32_t index = RunValueAt(&par->fontRuns, lineStart);
    if (index < 0 || index >= table->count) return std::string();
    const FONTREC& font = table->records[index];
    // The high four bits of the pitch and family byte hold the family, and 5 is FF_DECORATIVE: 82
    // >> 4 is 5. In such a font a '\r' in first place counts as a bullet glyph, while other blanks
    // do not.
    bool decorative = (font.pitchFamily >> 4) == 5;
    if (IsBlank(text[0]) && !(text[0] == '\r' && decorative)) return std::string();
    return FaceOf(font) + ":" + text[0];
}

namespace {

// Clearing the whole field first leaves no bytes of an earlier name and guarantees the terminator,
// as at most kFaceSize - 1 characters are copied.
void CopyFaceField(char* dst, const std::string& face) {
    std::memset(dst, 0, kFaceSize);
    std::memcpy(dst, face.data(), face.size() < kFaceSize - 1 ? face.size() : kFaceSize - 1);
}

}  // namespace

// Style 1, double, colour 6 gives 1024 + 256 + 6 = 1286. The colour is or-ed in unmasked, so it
// must lie in 0-255 or it would reach the double bit. Style 0 drops the other two parts as well.
int32_t MakeUnderlineCode(int32_t style, int32_t isDouble, int32_t colour) {
    if ((style & 15) == 0) return 0;
    return ((style & 15) << 10) | (isDouble ? 0x100 : 0) | colour;
}

// Each output pointer may be null. 1286 splits into style 1, double 1, colour 6. For 0xF000 style
// and isDouble are not written, so the caller's values stay in them.
void SplitUnderlineCode(int32_t code, int16_t* style, int16_t* isDouble, int16_t* colour) {
    auto low = static_cast<uint16_t>(code & 0xFFFF);
    if (low == 0xF000) {
        if (colour) *colour = 16;
        return;
    }
    if (low == 0xFFFF) low = 1024;
    if (style) *style = static_cast<int16_t>((low >> 10) & 15);
    if (isDouble) *isDouble = static_cast<int16_t>((low >> 8) & 1);
    if (colour) *colour = static_cast<int16_t>(low & 0xFF);
}

// Only the pending format is filled here; the caller has to run FormatSelection to apply it.
// changed covers the font fields but not the colour, which SetSelectionColour handles on its own.
// The return value is 1 only for an offset beyond 500 either way.
int TEXTCTX::ApplyCharFormatRecord(tagDatCharFormatEx* rec, int* changed) {
    if (changed) *changed = 0;
    if (!text || !rec) return 0;
    // This loads the current table record into the pending format, so fields the record does not
    // ask for keep their present values.
    BeginCharFormatChange(text);
    FONTREC& pending = text->pending;
    int result = 0;
    int touched = 0;
    // An effect marked undefined is left alone even when its mask bit is set, so a record filled
    // from a mixed selection can be written back without flattening the mixture.
    auto asked = [&](uint32_t bit) { return (rec->dwMask & bit) && !(rec->undefinedMask & bit); };
    auto effect = [&](uint32_t bit) { return (rec->dwEffects & bit) ? 1 : 0; };
    if (asked(kCharFormatBold)) pending.bold = effect(kCharFormatBold), touched = 1;
    if (asked(kCharFormatItalic)) pending.italic = effect(kCharFormatItalic), touched = 1;
    if (asked(kCharFormatStrike)) pending.strike = effect(kCharFormatStrike), touched = 1;
    if (asked(kCharFormatUnderline)) {
        // The underline comes from its three part fields, not from dwEffects; style 0 therefore
        // removes it.
        pending.underline = MakeUnderlineCode(rec->underlineStyle, rec->underlineDouble, rec->underlineColour);
        touched = 1;
    }
    if (asked(kCharFormatAllCaps)) pending.allCaps = effect(kCharFormatAllCaps), touched = 1;

    if ((rec->dwMask & kCharFormatColour) && rec->crTextColor != kNotGiven) {
        // The colour property: the colour of new text and of the selection.
        SetSelectionColour(this, text->limitFontColors
                                     ? static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(ColorRefToIndex(
                                                                            static_cast<COLORREF>(rec->crTextColor))))
                                     : rec->crTextColor);
    }
    if (rec->dwMask & kCharFormatFace) {
        // An empty name leaves both face and charset unchanged, because the charset belongs to the
        // face and is taken only together with it.
        char face[kFaceSize] = {};
        std::memcpy(face, rec->szFaceName, strnlen(rec->szFaceName, kFaceSize - 1));
        if (face[0]) {
            std::memcpy(pending.face, face, kFaceSize);
            pending.charset = rec->bCharSet;
            touched = 1;
        }
    }
    if ((rec->dwMask & kCharFormatSize) && rec->yHeight != 0) {
        // Heights are stored negative whatever sign arrives: 240 and -240 both become -240. Zero
        // counts as not given.
        pending.height = -std::abs(rec->yHeight);
        if (data) data->fontSize = pending.height;
        touched = 1;
    }
    if ((rec->dwMask & kCharFormatOffset) && rec->yOffset != kNotGiven) {
        // Integer division rounds the offset towards zero to an even number, 121 to 120 and -121
        // to -120. The limit below is tested on the unrounded value, so 500 gives 0 and 501 gives
        // 1.
        pending.subSup = rec->yOffset / 2 * 2;
        if (data) data->fontSubSup = pending.subSup;
        touched = 1;
        result = (rec->yOffset < -500 || rec->yOffset > 500) ? 1 : 0;
    }
    if (changed) *changed = touched;
    return result;
}

// A record that changes only the colour leaves changed at 0, and FormatSelection is then skipped
// unless unifontMode is on.
void TEXTCTX::SetFontCharFormatDefault(tagDatCharFormatEx* rec) {
    if (!text) return;
    int changed = 0;
    ApplyCharFormatRecord(rec, &changed);
    if (changed || text->unifontMode) FormatSelection();
}

// Characters are counted per charset, with negative charsets folded onto their absolute value. A
// tie between charset 0 and SYMBOL_CHARSET (2) goes to 0, and the text is then left alone.
void TEXTCTX::EnsureDominantFontNotSymbol(tagDatCharFormatEx* /*rec*/) {
    if (!text) return;
    FONTTABLE* table = DocFontTable(text);
    std::map<int32_t, int64_t> perCharset;
    for (int32_t p = 0; p < text->parCount; ++p) {
        const TEXTPAR* par = ParAt(text, p);
        if (!par) continue;
        WalkClippedRuns(par, par->fontRuns, table, [&](const TEXTRUN& run, int32_t n) {
            perCharset[std::abs(table->records[run.value].charset)] += n;
        });
    }
    if (MostFrequent(perCharset, 0) != SYMBOL_CHARSET) return;

    // The whole text selected, then face "Arial" and charset 0 as the font
    // properties set them.
    TEXTPAR* last = ParAt(text, text->parCount - 1);
    // The two setters below format the selection, so it must span the whole text before they run.
    // It stays that way afterwards, with the cursor at the end.
    text->selStart = TEXTPOS{0, 0, nullptr};
    text->selEnd = TEXTPOS{text->parCount - 1, last ? last->charCount : 0, nullptr};
    text->anchor = text->selStart;
    text->cursor = text->selEnd;
    if (data) std::strcpy(data->fontName, "Arial");
    SetFontName("Arial");
    text->changeFlags |= 4;
    if (data) data->fontCharSet = 0;
    SetFontCharSet(0);
    text->changeFlags |= 4;
}

// dwMask is input and selects which fields are written; the symbol guards in the record steer the
// scan. The return value is the offset when that was asked for, else 0.
int32_t TEXTCTX::GetFontCharFormat(tagDatCharFormatEx* rec) {
    if (!rec || !text) return 0;
    rec->dwEffects = 0;
    rec->undefinedMask = 0;
    RefreshSelectionFormat(text, rec);
    FONTTABLE* table = DocFontTable(text);
    // The format is copied out before BeginCharFormatChange drops the cached index. A valid index
    // means one table record describes the format; otherwise the pending one, with its mixed
    // markers, is reported.
    FONTREC source = text->pending;
    int32_t cached = text->cachedFontIndex;
    if (cached >= 0 && cached < table->count) source = table->records[cached];
    BeginCharFormatChange(text);

    const int32_t values[] = {source.bold, source.italic, source.underline, source.strike, source.allCaps};
    for (size_t i = 0; i < 5; ++i) {
        uint32_t bit = kCharFormatEffectBits[i];
        if (!(rec->dwMask & bit)) continue;
        // A mixed value is -4096, hence not positive: it sets the undefined bit but never the
        // effect bit, so a mixed underline is not split into parts below.
        if (values[i] > 0) rec->dwEffects |= bit;
        if (values[i] == kNotGiven) rec->undefinedMask |= bit;
    }
    if (rec->dwEffects & kCharFormatUnderline)
        SplitUnderlineCode(source.underline, &rec->underlineStyle, &rec->underlineDouble, &rec->underlineColour);
    if (rec->dwMask & kCharFormatColour) rec->crTextColor = ReportedColour(text, text->newColour);
    if (rec->dwMask & kCharFormatFace) {
        std::memcpy(rec->szFaceName, source.face, kFaceSize);
        rec->szFaceName[kFaceSize - 1] = 0;
        rec->bCharSet = static_cast<uint8_t>(source.charset);
        rec->bPitchAndFamily = static_cast<uint8_t>(source.pitchFamily);
    }
    // A mixed height passes through unchanged, as -abs(-4096) is again -4096.
    if (rec->dwMask & kCharFormatSize) rec->yHeight = -std::abs(source.height);
    if (rec->dwMask & kCharFormatOffset) {
        rec->yOffset = source.subSup;
        return source.subSup;
    }
    return 0;
}

// Fonts and colours are weighted by characters, bullets by paragraphs. The selection plays no
// part, and only the fields named in dwMask are reported.
void TEXTCTX::GetDominantCharFormat(tagDatCharFormatEx* rec) {
    if (!rec || !text) return;
    rec->dwEffects = 0;
    rec->undefinedMask = 0;
    int32_t n = DocumentTextLength(text);
    FONTTABLE* table = DocFontTable(text);

    std::map<std::string, int64_t> faces, bullets;
    std::map<int32_t, int64_t> heights, underlines, colours;
    int64_t bold = 0, italic = 0, caps = 0;
    for (int32_t p = 0; p < text->parCount; ++p) {
        const TEXTPAR* par = ParAt(text, p);
        if (!par) continue;
        std::string bullet = BulletDescription(text, par);
        if (!bullet.empty()) ++bullets[bullet];
        WalkClippedRuns(par, par->fontRuns, table, [&](const TEXTRUN& run, int32_t len) {
            const FONTREC& font = table->records[run.value];
            faces[FaceOf(font)] += len;
            heights[std::abs(font.height)] += len;
            // Cutting to 16 bits with sign keeps -4096 as -4096, which the comparison with
            // kNotGiven below depends on.
            underlines[static_cast<int16_t>(font.underline & 0xFFFF)] += len;
            if (font.bold > 0) bold += len;
            if (font.italic > 0) italic += len;
            if (font.allCaps > 0) caps += len;
        });
        // Colours are counted by stored value and only the winner is converted, so a palette index
        // and an equal RGB value count apart.
        WalkClippedRuns(par, par->colourRuns, nullptr,
                        [&](const TEXTRUN& run, int32_t len) { colours[run.value] += len; });
    }

    // Paragraph breaks enlarge n but never the counts. Two paragraphs of 5 characters give n = 12,
    // so an effect needs 7 of the 10 characters.
    auto more = [&](int64_t count) { return count > n / 2; };
    if ((rec->dwMask & kCharFormatBold) && more(bold)) rec->dwEffects |= kCharFormatBold;
    if ((rec->dwMask & kCharFormatItalic) && more(italic)) rec->dwEffects |= kCharFormatItalic;
    if ((rec->dwMask & kCharFormatAllCaps) && more(caps)) rec->dwEffects |= kCharFormatAllCaps;
    if (rec->dwMask & kCharFormatUnderline) {
        int32_t code = MostFrequent(underlines, 0);
        if (code > 0) {
            rec->dwEffects |= kCharFormatUnderline;
            SplitUnderlineCode(code, &rec->underlineStyle, &rec->underlineDouble, &rec->underlineColour);
        }
        if (code == kNotGiven) rec->undefinedMask |= kCharFormatUnderline;
    }
    if (rec->dwMask & kCharFormatColour) rec->crTextColor = ReportedColour(text, MostFrequent(colours, 0));
    if (rec->dwMask & kCharFormatFace) {
        std::string face = MostFrequent(faces, std::string());
        CopyFaceField(rec->szFaceName, face);
        std::string bullet = MostFrequent(bullets, std::string());
        // Dropping the last two characters turns "Wingdings:n" into "Wingdings"; the bullet
        // character itself is the last one.
        CopyFaceField(rec->dominantBulletFont, bullet.size() >= 2 ? bullet.substr(0, bullet.size() - 2) : "");
        rec->dominantBulletChar = bullet.empty() ? 0 : bullet.back();
        for (int32_t p = 0; p < text->parCount; ++p) {
            const TEXTPAR* par = ParAt(text, p);
            if (!par) continue;
            bool found = false;
            WalkClippedRuns(par, par->fontRuns, table, [&](const TEXTRUN& run, int32_t) {
                const FONTREC& font = table->records[run.value];
                if (found || FaceOf(font) != face) return;
                found = true;
                rec->bCharSet = static_cast<uint8_t>(font.charset);
                rec->bPitchAndFamily = static_cast<uint8_t>(font.pitchFamily);
            });
        }
    }
    // The keys are absolute heights, so runs of 240 and -240 add up; a document without text gives
    // 0.
    if (rec->dwMask & kCharFormatSize) rec->yHeight = -std::abs(MostFrequent(heights, 0));
}
