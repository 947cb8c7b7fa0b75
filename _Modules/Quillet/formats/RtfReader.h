// The RTF reader: reads the control's dialect of RTF from a data stream into
// a document at a text position.
//
// One RtfReader lives for one GetRTF call.  It works in place on the
// stream's zero-terminated chunks: the tokenizer walks a cursor over the
// current chunk, groups push the character state on a stack of 200 slots,
// control words are looked up in a fixed table (through a hash index), text is
// collected into one paragraph record (the paragraph under construction)
// that is handed to the document at every paragraph end, and destination
// groups (font and colour tables, headers and footers, the comment,
// embedded objects, the words object modules register) go to the handlers
// of the process-wide destination table.
//
// Lengths are read as twips without conversion, except font sizes, which
// RTF gives in half-points.
#pragma once

#include "formats/ObjRegistry.h"
#include "model/Paragraph.h"
#include "model/Text.h"

#include <windows.h>

#include <cstdint>

struct QLTSTREAM;
struct TEXTCTX;
class CQLT32Ctrl;
class CTmpFontArray;
class CFontRecodArray;

// Reader status.
constexpr int kRtfReading = 0;      // also after the input ended normally
constexpr int kRtfStop = 1;         // fatal: the read ends and GetRTF answers 0
constexpr int kRtfObjectFailed = 2; // an embedded object failed: its group is skipped
constexpr int kRtfBadNumber = 4;    // the number just read could not be converted

// Reader mode: where text goes.
constexpr int kRtfModeText = 0;     // into the paragraph under construction
constexpr int kRtfModeObject = 1;   // object data: the next text starts an object
constexpr int kRtfModeComment = 2;  // into the document comment

// AppendText flags.
constexpr int kRtfKeepLineEnds = 1;   // CR and LF are kept
constexpr int kRtfFirstFontUnset = 2; // the first run's font is left as it is
// FlushParagraph flag: the paragraph ends here and a new one follows.
constexpr int kRtfNewParagraph = 4;

constexpr int kRtfGroupSlots = 200;     // the depth of the group state stack
constexpr int kRtfMaxOpenGroups = 256;   // plain groups and destinations together
constexpr int kRtfColourSlots = 200;    // colour-table entries kept
constexpr int kRtfWordTableSize = 112;  // 111 words and the unknown-word entry
constexpr int kRtfWordLength = 20;      // a word with its terminator
constexpr int kRtfParseError = 15301;   // the error event of words the reader skips
extern const char kRtfParseErrorText[]; // "QLT PARSE ERROR"

// The longest paragraph the reader builds: the document's own limit.  Text
// beyond it starts a new paragraph.
constexpr int32_t kRtfMaxParChars = kMaxParChars;

// The state a plain group restores when it closes.
struct RTFGROUPSTATE {
    int32_t fontIndex;
    int32_t colour;
    int32_t hTag;
    int32_t baseHeight;
    int32_t subSup;   // 1 superscript, -1 subscript, 0 none
    int32_t nTag;
    int32_t defParTag;
    int32_t ucCount;  // \uc: the fallback characters after each \u
};

struct RtfReader;
// A control-word handler: the reader's cursor stands on the word's
// parameter text, which is zero-terminated for the call.  Non-zero stops
// the read.
using RtfWordHandler = int (*)(RtfReader* reader);

struct RTFWORD {
    char word[kRtfWordLength];  // without the backslash
    RtfWordHandler handler;
    int32_t index;              // the entry's position in the table
};
// The control-word table: entries 0-110 the words, 111 the unknown word.
extern const RTFWORD g_rtfWordTable[kRtfWordTableSize];

struct RtfReader {
    RtfReader();
    ~RtfReader();
    RtfReader(const RtfReader&) = delete;
    RtfReader& operator=(const RtfReader&) = delete;

    int32_t pntextDepth = -1;         // group depth of the last \pntext, -1 none
    CQLT32Ctrl* owner = nullptr;
    HDC dc = nullptr;
    TEXT* doc = nullptr;
    TEXTPOS* pos = nullptr;           // the reader's own copy of the insertion position
    QLTSTREAM* stream = nullptr;
    int32_t singleLine = 0;
    int32_t fontCount = 0;            // font-table entries read
    // The runs of the paragraph under construction that new text extends
    // (indexes into its font, colour, H-tag and N-tag run arrays).
    int32_t curRun[4] = {};
    int32_t colours[kRtfColourSlots] = {};
    int32_t colourCount = 0;
    RTFGROUPSTATE groups[kRtfGroupSlots] = {};
    int32_t groupSlots = 0;
    TEXTPAR par{};                    // the paragraph under construction
    int32_t status = kRtfReading;
    int32_t mode = kRtfModeText;
    int32_t docWasEmpty = 0;
    int32_t foreign = 1;              // no numbered private word read yet
    int32_t rtfSeen = 0;
    int32_t ownSignature = 0;
    int32_t depth = 0;                // open plain groups
    int32_t openGroups = 0;           // open groups of every kind
    char* chunkStart = nullptr;
    char* cur = nullptr;              // the read cursor
    int32_t width = 0;                // twips: the document width being built
    int32_t widthSettled = 0;
    int32_t leftIndent = 0, rightIndent = 0;
    int32_t pardCount = 0;
    int32_t bulletIndent = 0;
    int32_t defaultFont = 0;          // \deff
    int32_t tabAlign = 0;             // 0 left, 1 centre, 2 right: for the next \tx
    int32_t fontBase = 0;             // font count when the current font table began
    int32_t baseHeight = 0;           // the height before \super or \sub
    int32_t subSup = 0;               // 1 superscript, -1 subscript, 0 none
    int32_t captureKind = -1;         // header 0-4, footer 10-14, -1 none
    int32_t afterCR = 0;              // plain text: a CR ended the last chunk
    // Unicode characters: the fallback characters written after each \u
    // (\uc, default 1), those still to pass over after the last \u, and
    // the code page of \ansicpg (0: none given, 1252).
    int32_t ucCount = 1;
    int32_t ucSkip = 0;
    int32_t ansiCodePage = 0;
    // The end of the document: the group depth at which \rtf was read (-1
    // none yet), set once the group that holds it (or a stray closing
    // brace at the top level) has ended; and the input ending normally
    // (not through a failure), which keeps what was read.
    int32_t rtfDepth = -1;
    int32_t documentEnded = 0;
    int32_t inputEnded = 0;
    // Font indexes the read looked up, by a hash of the format's key: the
    // key as asked for (realisation may have stored the record under
    // another), the index plus one (0 none) and the table's generation then.
    static constexpr int kRtfFontCacheSlots = 64;
    struct RtfFontCacheEntry {
        unsigned char key[kFontKeySize];
        int32_t index;
        uint32_t generation;
    };
    RtfFontCacheEntry fontCache[kRtfFontCacheSlots] = {};
    // The face of the font last selected and its upper-cased form.
    char lastFace[32] = {};
    char lastFaceUpper[kFaceSize] = {};
    int32_t lastFaceKept = 0;
    CTmpFontArray* fonts = nullptr;
    CFontRecodArray* fontNumbers = nullptr;

    // What the reader needs to tell that its control went away during a
    // call out (an event, a stream's host event, an object reading itself):
    // the destroyed-window counter when the read began.
    uint32_t destroyedAtStart = 0;
    int32_t ownerWasLive = 0;
    int32_t gone = 0;                 // the control and its document went away
    // The tab-stop merge tolerance in force before the read.
    int32_t savedTabTolerance = 0;

    // ---- input
    // 1 when the cursor stands on a character (a new chunk fetched when it
    // stood on the terminator); 0 with status 1 when input ended, the
    // stream failed or the control went away.
    int EnsureInput();
    // Fetches the next chunk: 1, or 0 when there is none (status 1 on a
    // stream error or when the control went away; else unchanged).
    int NextChunk();
    // Skips white space across chunks: 1 on a character, 0 when input ended
    // (status 1).
    int SkipSpace();
    // 1 (and gone set) when the control went away since the read began.
    int ControlGone();
    // Fires the error event 15301 "QLT PARSE ERROR"; 1 when the control
    // went away meanwhile (the read then stops).
    int ParseError();

    // ---- tokens and groups
    // The tokenizer's own input check: a normal end of input is no error
    // at the top of a token.
    int HaveInput();
    // One token; the cursor after it, null when nothing was read (input
    // ended or the read stopped).
    char* ReadToken();
    void ReadUntilEnd();
    // Reads tokens until the cursor stands on ch, the read stops or input
    // ends (then status 1).
    void ReadUntilChar(char ch);
    void StartGroup();
    void StartGroupContents();
    void ReadPlainGroup();
    int ReadControlWord();
    // The table entry of a word (hashed, exact and case-sensitive); the
    // unknown-word entry when it is none of the table's words.
    static int LookupControlWord(const char* word, int length);

    // ---- text and paragraphs
    void AppendText(const char* end, int flags);
    void AppendTextStripped(const char* end) { AppendText(end, 0); }
    // The one character after a backslash, as text.
    void AppendEscaped();
    void AppendChar(int code);
    // \u: the character in the code page of the current font's character
    // set, else in the first other character set whose code page has it
    // (the current format then takes that set); false when none has it and
    // the fallback text is to be read instead.
    bool AppendUnicode(int32_t code);
    // Passes over one item of the fallback text after a \u (a character, a
    // \'hh or a control word): true; false when a brace ends the fallback
    // (the cursor stays on it).
    bool SkipUnicodeFallback();
    // The code page of a character set; 0 for the symbol set, and for the
    // default set (1) the code page of \ansicpg.
    UINT CharsetCodePage(int32_t charset) const;
    // The character set that default-set fonts take from \ansicpg (1 when
    // none is given or it is the ANSI code page).
    int32_t AnsiCharset() const;
    // Appends to the document comment, CR and LF removed.
    void AppendComment(const char* text, int32_t n);
    int FlushParagraph(int flags);
    // The reader's left and right indents as the paragraph's left edge and
    // text width.
    void ApplyIndents();
    // Hands the paragraph under construction over and starts a new record,
    // so that no paragraph outgrows the document's limit.
    int SplitLongParagraph();

    // The font-table index of the current format (GetCurrentFontIndex with
    // the formats this read met before remembered).
    int32_t CurrentFontIndex();

    // ---- character state shared by the words and the tables
    // \nosupersub: ends a superscript or subscript.
    void EndSuperSub();
    // Applies superscript (1) or subscript (-1) on the current height.
    void ApplySuperSub(int state);
    // \plain: colour 0, the default font, the default size, no attributes.
    int ApplyPlain();
    // The \cf underline rule: while no numbered private word was read, an
    // active underline takes the current colour's fixed-colour index.
    void RecolourUnderline();

    // ---- font table (the RTF font numbers and their faces)
    int ReadFontTable();
    // An entry of the table: braced, up to its closing brace; else up to
    // its ';' or the table's brace.
    int ReadFontEntry(bool braced = false);
    int ReadBracedFontEntry();
    // Passes over a group inside a font entry, the cursor on its brace.
    int SkipFontEntryGroup();
    int ParseFontEntry(int32_t* number, int32_t* charset, int32_t* pitch, char* family, int familySize,
                       char* face, bool braced);
    int RecordFont(int32_t number, int32_t charset, int32_t pitch, const char* family, const char* face);
    void SelectRtfFont(int32_t number);

    // ---- colour table
    int ReadColorTable();
    int ReadColorEntry();
    int ParseColorEntry(int32_t* red, int32_t* green, int32_t* blue);
    void AddColor(int32_t red, int32_t green, int32_t blue);
    // \cf N: the current colour from the table read (or the fixed colours),
    // then the underline rule.
    void SetColor(int32_t number);

    // ---- destinations
    // Looks the group just opened up in the destination table: 1 when it
    // was a destination (handled, whatever the status), 0 for a plain group
    // (cursor unchanged).
    int TryDestination();
    // Mode 1: the text at the cursor starts an embedded object.
    void StartObjectFromText();
    int SkipGroup();
    void StoreHeaderFooterText(int kind, const char* text);
    int RejectGroup();
    int ReadCommentGroup();
    int ReadObjectGroup();
    int ReadObjectDataGroup();
    int ReadObjectData();
    int ReadExternalCompound(int entry);
};

// Numbers of parameters: empty or all zeros is 0; a number that converts to
// 0 otherwise sets status 4.
int32_t ParseRtfInt(RtfReader* reader, const char* text);
long ParseRtfLong(RtfReader* reader, const char* text);
// Two hex digits; 20 with status 4 when they are not hex or give 0.
int ParseRtfHexByte(RtfReader* reader, const char* text);
int HexDigitsToInt(const char* text, int count, int* value);

// Reads RTF from the stream into the document at the position (which is not
// changed: the reader works on a copy).  wholeParagraphs makes the last RTF
// paragraph a paragraph of its own.  1 when the RTF was read, 0 when the
// read failed (paragraphs handed over before a failure stay).
int GetRTF(CQLT32Ctrl* owner, HDC dc, TEXT* doc, TEXTPOS* position, QLTSTREAM* stream, int wholeParagraphs);

// After a read: the selection start and end, anchor and cursor clamped to
// the document, the cursor's cached chunk cleared.
void ClampSelectionAfterRead(TEXT* doc);
// After a read: the cursor state at the cursor, and the cursor placed from
// a hit test one twip right of and below the caret point, so that its
// chunk is known.
void PlaceCursorAfterRead(TEXTCTX* ctx, TEXT* doc);

// ---- the destination table (process-wide)

// One destination: a built-in one has its reader handler, a registered one
// the object module's creation function.
struct RTFCOMPOUND {
    char word[kRtfWordLength];  // with the backslash: \fonttbl, \*\objdata
    RtfWordHandler handler;     // built-in destinations
    NewExtObjFn creator;        // registered destinations
    int32_t kind;               // 0-22 built in, 23 and above registered
};
constexpr int kBuiltinCompounds = 23;

// Builds the table with its 23 built-in destinations on first use; 1 when
// it is there.
int EnsureCompoundTable();
int RegisterBuiltinCompounds();
void FreeCompoundTable();
// The document and engine data block the control holds now (a call out to
// an object module may have replaced the document).
struct CONTROLDATA;
void GetControlTextPtrs(CQLT32Ctrl* control, TEXT** doc, CONTROLDATA** data);
// Registers an object module's destination word in front of the table;
// answers the new number of searchable entries.
extern "C" PLATFORM_EXPORT int WINAPI AppendCompoundToTable(const char* word, NewExtObjFn creator);
