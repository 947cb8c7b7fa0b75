// The RTF reader's font table: the "\fonttbl" destination parsed into the
// reader's two font arrays, the font table text kept for the read, and the
// selection of an RTF font number as the current character format.
#include "formats/RtfFonts.h"

#include "formats/RtfReader.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/EngineState.h"

#include <afxcoll.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

const char* const kRtfFamilyNames[kRtfFamilyCount] = {
    "fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor", "ftech", "", "", "", "", "", "", "", "", "",
};

// One font of the RTF font table, in the order read.
class TMPFONT : public CObject {
public:
    int32_t family = 0;           // index into kRtfFamilyNames
    char face[kRtfFaceSize] = {};
    int32_t charset = 1;
    int32_t pitch = 2;            // the \fprq value, kept but not used
};

// The number map: the TMPFONT that an RTF font number names.
class FontRecod : public CObject {
public:
    int32_t fontIndex = 0;        // index into the TMPFONT array
    int32_t number = 0;           // the RTF number plus the font-number base
};

namespace {

// Element n of an owning array, made when the array is shorter or the slot
// is empty; null when memory runs out.
template <class Element>
Element* GetOrCreateElement(CObArray* array, INT_PTR n) {
    if (n < 0) return nullptr;
    if (n < array->GetSize() && array->GetAt(n)) return static_cast<Element*>(array->GetAt(n));
    auto* element = new (std::nothrow) Element();
    if (!element) return nullptr;
    try {
        array->SetAtGrow(n, element);
    } catch (CException* e) {
        e->Delete();
        delete element;
        return nullptr;
    }
    return element;
}

void DeleteElements(CObArray* array) {
    for (INT_PTR i = 0; i < array->GetSize(); ++i) delete array->GetAt(i);
    array->RemoveAll();
}

}  // namespace

class CTmpFontArray : public CObArray {
public:
    ~CTmpFontArray() override { DeleteElements(this); }
    TMPFONT* GetFont(INT_PTR n) { return GetOrCreateElement<TMPFONT>(this, n); }

    // The raw text of the font table being read: where the text of the
    // entry being read begins in the current chunk (null between entries),
    // and the length of the document's font table text so far.
    char* textFrom = nullptr;
    int32_t textLength = 0;
};

class CFontRecodArray : public CObArray {
public:
    ~CFontRecodArray() override { DeleteElements(this); }
    FontRecod* GetRecod(INT_PTR n) { return GetOrCreateElement<FontRecod>(this, n); }
};

CTmpFontArray* NewTmpFontArray() { return new (std::nothrow) CTmpFontArray(); }
void DeleteTmpFontArray(CTmpFontArray* fonts) { delete fonts; }
CFontRecodArray* NewFontRecodArray() { return new (std::nothrow) CFontRecodArray(); }
void DeleteFontRecodArray(CFontRecodArray* numbers) { delete numbers; }

void FreeRtfFontTableText(TEXT* doc) {
    if (!doc) return;
    std::free(doc->rtfFontTable);
    doc->rtfFontTable = nullptr;
}

namespace {

constexpr int kRtfFontNumberDigits = 10;
constexpr unsigned char kAcceptedCharsets[] = {0, 2, 128, 161, 162, 177, 178, 179, 180, 181, 186, 204, 238, 254, 255};

// Character sets and their code pages.
struct RTFCHARSETPAGE {
    int32_t charset;
    UINT codePage;
};
constexpr RTFCHARSETPAGE kCharsetPages[] = {
    {0, 1252}, {1, 1252}, {2, CP_SYMBOL}, {161, 1253}, {162, 1254}, {177, 1255},
    {178, 1256}, {186, 1257}, {204, 1251}, {238, 1250},
};

int StopFontTable(RtfReader* r) {
    r->status = kRtfStop;
    return 1;
}

// Appends [from, to) to the document's font table text; 0 when it does not
// fit with a terminator (the read then stops).
int AppendFontTableText(RtfReader* r, const char* from, const char* to) {
    CTmpFontArray* fonts = r->fonts;
    char* text = r->doc ? r->doc->rtfFontTable : nullptr;
    if (!text || !from || to < from) return 0;
    auto n = static_cast<int32_t>(to - from);
    if (n >= kRtfFontTableTextSize - fonts->textLength) return 0;
    std::memcpy(text + fonts->textLength, from, static_cast<size_t>(n));
    fonts->textLength += n;
    return 1;
}

// The character at the cursor; at the end of a chunk the next one is
// fetched, after the text of the entry read so far has gone to the font
// table text.  0 when input ended or the text did not fit: the read stops.
char FontTableChar(RtfReader* r) {
    while (*r->cur == 0) {
        CTmpFontArray* fonts = r->fonts;
        if (fonts->textFrom && !AppendFontTableText(r, fonts->textFrom, r->cur)) {
            StopFontTable(r);
            return 0;
        }
        if (!r->NextChunk()) {
            StopFontTable(r);
            return 0;
        }
        if (fonts->textFrom) fonts->textFrom = r->cur;
    }
    return *r->cur;
}

// Skips white space across chunks: the character after it, or 0 when the
// read stops.
char FontTableSkipSpace(RtfReader* r) {
    for (;;) {
        char c = FontTableChar(r);
        if (c == 0 || !std::isspace(static_cast<unsigned char>(c))) return c;
        ++r->cur;
    }
}

// Reads an optional '-' and digits at the cursor (within the chunk) as a
// number; digits beyond the tenth are passed over.
int32_t ReadFontWordNumber(RtfReader* r) {
    char digits[kRtfFontNumberDigits + 2] = {};
    int n = 0;
    if (*r->cur == '-') digits[n++] = *r->cur++;
    while (std::isdigit(static_cast<unsigned char>(*r->cur))) {
        if (n < kRtfFontNumberDigits) digits[n++] = *r->cur;
        ++r->cur;
    }
    int32_t value = ParseRtfInt(r, digits);
    // A number that does not convert counts as 0 here; it must not make a
    // later word ignore its number.
    if (r->status == kRtfBadNumber) r->status = kRtfReading;
    return value;
}

int32_t AcceptedCharset(int32_t charset) {
    for (unsigned char accepted : kAcceptedCharsets)
        if (charset == accepted) return charset;
    return 1;
}

}  // namespace

UINT RtfCharsetCodePage(int32_t charset) {
    for (const RTFCHARSETPAGE& page : kCharsetPages)
        if (page.charset == charset) return page.codePage;
    return 0;
}

int32_t RtfCodePageCharset(UINT codePage) {
    for (const RTFCHARSETPAGE& page : kCharsetPages)
        if (page.codePage == codePage && page.charset != 1) return page.charset;
    return -1;
}

int RtfReader::ReadFontTable() {
    if (!doc || !fonts || !fontNumbers) return StopFontTable(this);
    FreeRtfFontTableText(doc);
    auto* text = static_cast<char*>(std::calloc(kRtfFontTableTextSize, 1));
    if (!text) return StopFontTable(this);
    // The document holds the text from here on, so that it is freed with
    // the reader whatever happens to the read.
    doc->rtfFontTable = text;
    static const char kOpening[] = "{\\fonttbl";
    std::memcpy(text, kOpening, sizeof(kOpening) - 1);
    fonts->textLength = static_cast<int32_t>(sizeof(kOpening) - 1);
    fonts->textFrom = nullptr;
    fontBase = fontCount;

    for (;;) {
        char c = FontTableSkipSpace(this);
        if (c == 0) return 1;
        if (c == '}') break;
        fonts->textFrom = cur;
        int failed = c == '{' ? ReadBracedFontEntry() : ReadFontEntry();
        if (failed || status == kRtfStop) {
            fonts->textFrom = nullptr;
            return StopFontTable(this);
        }
        int kept = AppendFontTableText(this, fonts->textFrom, cur);
        fonts->textFrom = nullptr;
        if (!kept) return StopFontTable(this);
    }
    static const char kClosing[] = "}";
    if (!AppendFontTableText(this, kClosing, kClosing + 1)) return StopFontTable(this);
    if (ApplyPlain()) return StopFontTable(this);
    ++cur;  // the table's closing brace
    SelectRtfFont(defaultFont);
    return 0;
}

int RtfReader::ReadBracedFontEntry() {
    ++cur;  // the entry's opening brace
    return ReadFontEntry(true);
}

int RtfReader::ReadFontEntry(bool braced) {
    int32_t number = -1, charset = 1, pitch = 2;
    char family[kRtfWordLength] = {};
    char face[kRtfFaceSize] = {};
    if (ParseFontEntry(&number, &charset, &pitch, family, sizeof(family), face, braced)) return 1;
    // An entry without a font number names no font.
    if (number < 0) return 0;
    return RecordFont(number + fontBase, charset, pitch, family, face);
}

int RtfReader::ParseFontEntry(int32_t* number, int32_t* charset, int32_t* pitch, char* family, int familySize,
                              char* face, bool braced) {
    // The entry's words in any order: \f with the font number, a family
    // word, \fcharset and \fprq; every other word and every group (an
    // alternative face, a panose number) is passed over.  The face is the
    // text up to the ';', with \'hh bytes and escaped characters; a
    // closing brace ends an entry whose ';' is missing.  The cursor stands
    // on the opening character of the entry (after its brace for a braced
    // one) and ends after the entry (after its brace for a braced one, on
    // the table's brace for the last entry of an unbraced table).
    *charset = 1;
    *pitch = 2;
    if (familySize > 0) std::strncpy(family, kRtfFamilyNames[0], static_cast<size_t>(familySize - 1));
    int n = 0;
    bool faceDone = false;
    auto faceChar = [&](char c) {
        if (faceDone) return;
        // A face longer than the record holds keeps what fits.
        if (n < kRtfFaceSize - 1) face[n++] = c;
    };
    for (;;) {
        char c = FontTableChar(this);
        if (c == 0) return 1;
        if (c == '}') {
            if (braced) ++cur;
            break;
        }
        if (c == ';') {
            ++cur;
            faceDone = true;
            if (!braced) break;
            continue;
        }
        if (c == '{') {
            if (SkipFontEntryGroup()) return 1;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++cur;
            continue;
        }
        if (c != '\\') {
            faceChar(c);
            ++cur;
            continue;
        }
        const char next = cur[1];
        if (next == '\\' || next == '{' || next == '}' || next == ';') {
            faceChar(next);
            cur += 2;
            continue;
        }
        if (next == '\'') {
            int value = 0;
            if (cur[2] && cur[3] && HexDigitsToInt(cur + 2, 2, &value)) {
                if (value >= 32) faceChar(static_cast<char>(value));
                cur += 4;
            } else {
                cur += 2;
            }
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(next))) {
            cur += next ? 2 : 1;  // a control symbol
            continue;
        }
        const char* word = ++cur;
        while (std::isalpha(static_cast<unsigned char>(*cur))) ++cur;
        const auto length = static_cast<size_t>(cur - word);
        const bool hasNumber = *cur == '-' || std::isdigit(static_cast<unsigned char>(*cur));
        int32_t value = hasNumber ? ReadFontWordNumber(this) : 0;
        if (*cur == ' ') ++cur;  // the delimiter
        if (length == 1 && word[0] == 'f') {
            if (*number < 0) *number = value < 0 ? 0 : value;
        } else if (length == 8 && std::strncmp(word, "fcharset", 8) == 0) {
            *charset = AcceptedCharset(value);
        } else if (length == 4 && std::strncmp(word, "fprq", 4) == 0) {
            *pitch = value;
        } else if (!hasNumber) {
            for (int i = 0; i < kRtfFamilyCount && familySize > 0; ++i) {
                const char* name = kRtfFamilyNames[i];
                if (name[0] && std::strlen(name) == length && std::strncmp(word, name, length) == 0) {
                    std::strncpy(family, name, static_cast<size_t>(familySize - 1));
                    family[familySize - 1] = 0;
                    break;
                }
            }
        }
    }
    // Blanks around the face are no part of it.
    int from = 0;
    while (from < n && face[from] == ' ') ++from;
    while (n > from && face[n - 1] == ' ') --n;
    std::memmove(face, face + from, static_cast<size_t>(n - from));
    face[n - from] = 0;
    return 0;
}

int RtfReader::SkipFontEntryGroup() {
    int nesting = 0;
    for (;;) {
        char c = FontTableChar(this);
        if (c == 0) return 1;
        ++cur;
        if (c == '\\') {
            if (FontTableChar(this) == 0) return 1;
            ++cur;  // an escaped character, or the first letter of a word
        } else if (c == '{') {
            ++nesting;
        } else if (c == '}' && --nesting == 0) {
            return 0;
        }
    }
}

int RtfReader::RecordFont(int32_t number, int32_t charset, int32_t pitch, const char* family, const char* face) {
    if (!fonts || !fontNumbers) return StopFontTable(this);
    FontRecod* recod = fontNumbers->GetRecod(fontCount);
    TMPFONT* font = fonts->GetFont(fontCount);
    if (!recod || !font) return StopFontTable(this);
    recod->number = number;
    recod->fontIndex = fontCount;
    font->charset = charset;
    font->pitch = pitch;
    std::memset(font->face, 0, sizeof(font->face));
    std::strncpy(font->face, face ? face : "", sizeof(font->face) - 1);
    font->family = 0;
    for (int i = 0; family && i < kRtfFamilyCount; ++i) {
        if (kRtfFamilyNames[i][0] && std::strcmp(family, kRtfFamilyNames[i]) == 0) {
            font->family = i;
            break;
        }
    }
    ++fontCount;
    return 0;
}

void RtfReader::SelectRtfFont(int32_t number) {
    if (!doc) return;
    if (fontCount == 0) {
        // No font table read: the number is an index of the process-wide
        // font table.
        const FONTTABLE* table = doc->fontTable ? doc->fontTable : &g_fontTable;
        doc->cachedFontIndex = number >= 0 && number < table->count ? number : 0;
        return;
    }
    int32_t index = number;
    for (INT_PTR i = 0; fontNumbers && i < fontNumbers->GetSize(); ++i) {
        const auto* recod = static_cast<const FontRecod*>(fontNumbers->GetAt(i));
        if (recod && recod->number == number) {
            index = recod->fontIndex;
            break;
        }
    }
    if (index < 0 || index >= fontCount) index = 0;
    TMPFONT* font = fonts ? fonts->GetFont(index) : nullptr;
    if (!font) return;

    int state = subSup;
    if (state != 0) EndSuperSub();
    BeginCharFormatChange(doc);
    doc->pending.pitchFamily = font->family * 16;
    // A font of the default set is in the document's code page.
    doc->pending.charset = font->charset == 1 ? AnsiCharset() : font->charset;
    // The face upper-cased; the last one is kept, since a document selects
    // the same few faces again and again.
    static_assert(sizeof(font->face) == sizeof(lastFace), "faces as the reader keeps them");
    if (std::memcmp(font->face, lastFace, sizeof(lastFace)) != 0 || !lastFaceKept) {
        std::memcpy(lastFace, font->face, sizeof(lastFace));
        std::memset(lastFaceUpper, 0, sizeof(lastFaceUpper));
        for (int i = 0; i < kFaceSize - 1 && font->face[i]; ++i)
            lastFaceUpper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(font->face[i])));
        lastFaceKept = 1;
    }
    std::memcpy(doc->pending.face, lastFaceUpper, sizeof(doc->pending.face));
    if (state != 0) ApplySuperSub(state);
}
