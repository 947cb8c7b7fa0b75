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
constexpr unsigned char kAcceptedCharsets[] = {0, 2, 128, 161, 162, 177, 178, 179, 180, 181, 204, 238, 254, 255};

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

bool IsFontWordEnd(char c) { return c == 0 || c == '\\' || c == '{' || c == '}' || std::isspace(static_cast<unsigned char>(c)); }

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

bool StartsWithWord(const char* at, const char* word) { return std::strncmp(at, word, std::strlen(word)) == 0; }

}  // namespace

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
    if (FontTableSkipSpace(this) == 0) return 1;
    if (ReadFontEntry()) return 1;
    char c = FontTableSkipSpace(this);
    if (c != '}') return c == 0 ? 1 : StopFontTable(this);
    ++cur;
    return 0;
}

int RtfReader::ReadFontEntry() {
    if (FontTableSkipSpace(this) == 0) return 1;
    if (cur[0] != '\\' || cur[1] != 'f') return StopFontTable(this);
    cur += 2;
    int32_t number = 0, charset = 1, pitch = 2;
    char family[kRtfWordLength] = {};
    char face[kRtfFaceSize] = {};
    if (ParseFontEntry(&number, &charset, &pitch, family, sizeof(family), face)) return 1;
    return RecordFont(number + fontBase, charset, pitch, family, face);
}

int RtfReader::ParseFontEntry(int32_t* number, int32_t* charset, int32_t* pitch, char* family, int familySize,
                              char* face) {
    *charset = 1;
    *pitch = 2;
    *number = ReadFontWordNumber(this);

    // The family word.  An entry without one (foreign RTF writes "{\f0
    // Arial;}") takes the family "fnil" and is read on; the words of the
    // next step are no family words.
    char c = FontTableSkipSpace(this);
    if (c == 0) return 1;
    if (familySize > 0) family[0] = 0;
    if (c == '\\' && cur[1] == 'f' && !StartsWithWord(cur + 1, "fcharset") && !StartsWithWord(cur + 1, "fprq")) {
        ++cur;
        int n = 0;
        while (!IsFontWordEnd(*cur)) {
            if (n < familySize - 1) family[n++] = *cur;
            ++cur;
        }
        if (familySize > 0) family[n] = 0;
    } else if (familySize > 0) {
        std::strncpy(family, kRtfFamilyNames[0], static_cast<size_t>(familySize - 1));
        family[familySize - 1] = 0;
    }

    // \fcharset and \fprq; any other word ends this step with the cursor on
    // its first letter, so that it becomes part of the face.
    for (;;) {
        c = FontTableSkipSpace(this);
        if (c == 0) return 1;
        if (c != '\\') break;
        if (StartsWithWord(cur + 1, "fcharset")) {
            cur += 1 + std::strlen("fcharset");
            *charset = AcceptedCharset(ReadFontWordNumber(this));
        } else if (StartsWithWord(cur + 1, "fprq")) {
            cur += 1 + std::strlen("fprq");
            *pitch = ReadFontWordNumber(this);
        } else {
            ++cur;
            break;
        }
    }

    // The face: the text up to the entry's ';'.  Groups inside it (such as
    // an alternative face or a panose number) are left out, line ends are
    // dropped, and a closing brace of the entry ends a face whose ';' is
    // missing.
    int n = 0, nesting = 0;
    bool escaped = false;  // the character follows a backslash that escapes it
    for (;;) {
        c = FontTableChar(this);
        if (c == 0) return 1;
        if (!escaped && nesting == 0 && (c == ';' || c == '}')) break;
        ++cur;
        bool brace = !escaped && (c == '{' || c == '}');
        escaped = !escaped && c == '\\';
        if (brace) {
            nesting += c == '{' ? 1 : -1;
        } else if (nesting == 0 && c != '\r' && c != '\n') {
            if (n >= kRtfFaceSize) return StopFontTable(this);  // longer than 32 characters
            // The 32nd character has no room beside the terminator.
            if (n < kRtfFaceSize - 1) face[n] = c;
            ++n;
        }
    }
    face[n < kRtfFaceSize ? n : kRtfFaceSize - 1] = 0;
    if (c == ';') ++cur;
    return 0;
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
    doc->pending.charset = font->charset;
    std::memset(doc->pending.face, 0, sizeof(doc->pending.face));
    for (int i = 0; i < kFaceSize - 1 && font->face[i]; ++i)
        doc->pending.face[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(font->face[i])));
    if (state != 0) ApplySuperSub(state);
}
