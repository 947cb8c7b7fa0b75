// The document of one rich-text control and its paragraph records.
//
// One TEXT per control: a list of paragraph records, each owning its text and
// the arrays that describe it (format runs, tab stops, embedded objects, and
// the layout arrays of chunks and lines), plus the selection, cursor, current
// format, paging, display and undo state.  Records are plain data, allocated
// zero-filled from the C heap and copied bit for bit.  Lengths are twips.
#pragma once

#include "model/DynArr.h"
#include "model/FontRec.h"
#include "model/Undo.h"

#include <windows.h>

// The engine's document record is named TEXT; the platform's TEXT() literal
// macro is not used by the engine and would swallow its constructor.
#undef TEXT

#include <climits>
#include <cstdint>

struct EXTOBJ;
struct TEXTCHUNK;
struct HEADFOOTTEXT;
struct TEXTCTX;
struct PRINTJOB;
class CQLT32Ctrl;
class CDC;
struct IPicture;

// Special values of the engine.
constexpr int32_t kNotGiven = -4096;     // a format value not given, or mixed
constexpr int32_t kParEnd = 32000;       // character offset: end of the paragraph
constexpr int32_t kMaxParChars = 30000;  // characters a paragraph holds at most
constexpr int32_t kTextXOffset = 15;     // text starts 15 twips right of the left edge
constexpr int32_t kNoParagraph = INT_MAX;

// layoutFlags bits.
constexpr int32_t kParLinesValid = 1;
constexpr int32_t kParChunksValid = 2;
constexpr int32_t kParHasPageBreak = 4;

// Characters with a chunk of their own.
constexpr char kChTab = 9;
constexpr char kChObject = 10;
constexpr char kChLineBreak = 11;
constexpr char kChPageBreak = 12;
constexpr char kChObjectAlt = 13;  // taken as an object character, made 10 by chunk building

struct TEXTRUN {
    int32_t value;
    int32_t end;  // the last run of an array ends at 32000
};

// Chunk kinds (bits 0-2 of kindFlags) and flags.
constexpr int32_t kChunkText = 0;
constexpr int32_t kChunkTab = 1;
constexpr int32_t kChunkPageBreak = 2;
constexpr int32_t kChunkLineBreak = 3;
constexpr int32_t kChunkObject = 4;
constexpr int32_t kChunkReleased = 5;  // an object chunk whose object went away; skipped by all
constexpr int32_t kChunkKindMask = 7;
constexpr int32_t kChunkEndsInSpace = 8;

struct TEXTCHUNK {
    union {
        int32_t count;    // characters covered (text chunks)
        EXTOBJ* object;   // the embedded object (object chunks)
    };
    int32_t width;        // twips
    int32_t kindFlags;
    int Kind() const { return kindFlags & kChunkKindMask; }
};

struct TEXTPAR {
    int32_t pageLine;
    int32_t docLine;
    int32_t parTag;
    int32_t layoutFlags;
    char* text;           // zero-terminated; an empty paragraph has a 4-byte zero buffer
    int32_t charCount;
    int32_t textSize;
    int32_t top;
    int32_t height;
    int32_t textWidth;
    int32_t leftEdge;
    int32_t firstIndent;
    int32_t lineSpacing;
    int32_t spaceAfter;
    int32_t borders;
    int32_t bulletGap;
    int32_t pageBreakLine;
    int32_t leftIndent;
    int32_t spaceBefore;  // space before plus 1
    int32_t tabStep;
    int32_t align;        // bits 0-2: 0 left, 1 right, 2 centre, 3 justified
    int32_t reserved;
    DYNARR objects;       // EXTOBJ* in text order, while the chunks are not built
    DYNARR tabs;          // 32-bit tab words
    DYNARR fontRuns;      // TEXTRUN, value = font-table index
    DYNARR colourRuns;    // TEXTRUN, value = colour
    DYNARR hTagRuns;      // TEXTRUN, value = H tag
    DYNARR nTagRuns;      // TEXTRUN, value = N tag
    DYNARR chunks;        // TEXTCHUNK
    DYNARR lines;         // TEXTLINE

    DYNARR* Chunks() { return &chunks; }
    DYNARR* Lines() { return &lines; }
    int StrLen() const;
    int CharCount() const { return charCount; }
    // The alignment as the signed 3-bit field.
    int Align() const { return static_cast<int32_t>(static_cast<uint32_t>(align) << 29) >> 29; }

    // ---- tab stops (layout/Tabs_fun.cpp)
    int TabCount() const;
    int TabPosition(int index) const;   // -381 for a bad index
    int TabWord(int index) const;
    int TabAlignment(int index) const;
    int AddTab(TEXTCTX* ctx, int32_t parIndex, int32_t position, int32_t alignment);
    int DeleteTab(TEXTCTX* ctx, int32_t position);
    int ClearTabs(TEXTCTX* ctx);
    int SetTab(TEXTCTX* ctx, int32_t parIndex, int index, int32_t position, int32_t alignment);
    void ResetTabs();
    // The indent that line n adds to the paragraph's left edge.
    int32_t LineIndentExtra(int n) const;
};

struct TEXTPOS {
    int32_t par;
    int32_t chr;
    TEXTCHUNK* chunk;  // cache of the chunk holding the position
};

void CopyTextPos(TEXTPOS* dst, const TEXTPOS* src);
bool TextPosLess(const TEXTPOS& a, const TEXTPOS& b);
bool TextPosLessEqual(const TEXTPOS& a, const TEXTPOS& b);
bool TextPosEqual(const TEXTPOS& a, const TEXTPOS& b);

struct TEXT;

struct PARITER {
    TEXT* doc;
    int32_t index;
    TEXTPAR* par;  // null whenever index lies outside 0 .. count - 1

    PARITER* Init(TEXT* document, int32_t start = 0);
    TEXTPAR* Next();
    TEXTPAR* Prev();
    TEXTPAR* Seek(int32_t i);
    TEXTPAR* Par() const { return par; }
    bool IsBefore(int32_t n) const { return index < n; }
    bool IsAtOrBefore(int32_t n) const { return index <= n; }
    bool IsAt(int32_t n) const { return index == n; }
};

// The caret record filled by the cursor state and read by caret placement.
struct CARETREC {
    int32_t height;     // pixels
    int32_t width;      // pixels
    int32_t x;          // document twips of the insertion point
    int32_t rememberX;  // x kept for vertical moves
    int32_t y;          // top of the caret's line
    HWND window;
};

// The current-format values kept with the caret record (CopyCursorState).
struct CURSORFORMAT {
    int32_t fontIndex;
    int32_t colour, colourPrev;
    int32_t hTag, hTagPrev;
    int32_t nTag, nTagPrev;
    int32_t parTag;
};

// One entry of the saved-range stack.
struct SAVEDRANGE {
    TEXTPOS start;
    TEXTPOS cursor;
    TEXTPOS end;
    struct LISTELEMENT* block;  // saved hidden-text block (its head group) or none
    int32_t kind;               // 0 replaced range, 1 ShowHidden cleared, 2 ShowHidden set
};

constexpr int kSavedRangeCount = 100;

struct TEXT {
    TEXT();
    // Destroys the undo list and, with bit 0 of flags, frees the record.
    void DeletingDtor(unsigned flags);
    static TEXT* Init(TEXT* doc, int32_t width, int32_t height);

    // --- paragraphs
    int32_t parCount = 0;
    DYNARR parList{};               // TEXTPAR*, growth step 2
    int32_t docWidth = 0;
    int32_t docHeight = 0;          // bottom of the last paragraph
    int32_t reportedHeight = 0;     // height last reported through the resize request
    int32_t pageHeight = 0;

    // --- layout bookkeeping
    int32_t firstDirtyTop = 0;      // first paragraph whose top must be recomputed; INT_MAX none
    int32_t backgroundLayoutPar = 0;// first paragraph to lay out in the background; INT_MAX none
    int32_t backgroundCursor = 0;
    int32_t pendingRepaintPar = 0;  // -1 none
    RECT pendingRepaint{};          // area of the paragraph still to repaint

    // --- selection and cursor
    TEXTPOS selStart{}, selEnd{}, anchor{}, cursor{};
    TEXTPOS afterLastAdded{};       // position after the last paragraph a reader added
    TEXTPOS lastCaretPos{};         // its paragraph -1 forces an update
    HWND lastEditWindow = nullptr;
    DWORD lastEditTick = 0;

    // --- cursor state
    CARETREC caret{};
    int32_t cursorPage = 0, cursorLine = 0, cursorPageLine = 0;
    int32_t rememberY = 0;
    int32_t cursorHTag = 0, cursorNTag = 0;
    int32_t shownHTag = 0, shownNTag = 0;
    CURSORFORMAT cursorFormat{};

    // --- current format
    FONTREC pending{};              // pending character format (key part used)
    int32_t cachedFontIndex = 0;    // -1 none
    int32_t newColour = 0, newHTag = 0, newNTag = 0;
    int32_t savedHTag = 0, savedNTag = 0;   // the H and N tags a selection scan ended with
    int32_t defaultParTag = 0;
    FONTTABLE* fontTable = nullptr;
    int32_t addedFonts = 0;         // records added since the last compaction

    // --- undo
    int32_t undoOff = 0;
    SAVEDRANGE savedRanges[kSavedRangeCount + 1] = {};
    uint8_t savedDepth = 0;
    UNDOLIST undo{};

    // --- pages and printing
    DYNARR pageList{};              // 16-byte page entries, growth step 10
    int32_t margins[6] = {};
    int32_t autoTabShift = 0;
    PRINTJOB* printJob = nullptr;   // the open print job, or null
    int32_t printScaleNum = 0, printScaleDen = 0;
    HDC printerDrawDC = nullptr;
    int32_t printerDrawFlag = 0;
    int32_t headerHeight = 0;

    // --- display
    int32_t editScaleNum = 0, editScaleDen = 0;   // a and b of SetEditingScale
    HDC screenDC = nullptr;         // display measuring device context
    HDC refDC = nullptr;            // reference (format) device context
    CDC* measureDevice = nullptr;   // the caller's device object during a scaled range
    int32_t measureDeviceFlag = 0;
    int16_t textEditMode = 0;
    int16_t fontSizeDisplayLimit = 0;
    int16_t formatFlag = 0;
    int32_t wordCompatibleHeight = 0;
    int32_t unifontMode = 0;
    int32_t renderer = 0;
    int32_t singleLineEdit = 0;
    int32_t bulletIndent = 360;    // the hanging width of bullets
    int32_t vScroll = 0, hScroll = 0;
    int32_t requestedScroll = 0;    // vertical scroll position a cursor move asks the view for
    int32_t textXOffset = 0;
    // The control's picture property shown behind the text (the control
    // owns it), its document position and its width and height (in the
    // drawing device context's units, as positions are).
    IPicture* backgroundPicture = nullptr;
    int32_t backgroundX = 0, backgroundY = 0, backgroundWidth = 0, backgroundHeight = 0;
    int32_t offscreenState = 0;
    // Off-screen painting: the memory device context of a bracket in force
    // and the bitmap it held before the shared off-screen bitmap.
    HDC memDC = nullptr;
    HGDIOBJ memPrevBitmap = nullptr;
    // Painting the visible area: the paragraph at the scroll position, and
    // the scroll position the last layout pass of the visible area saw.
    int32_t topPar = 0;
    int32_t layoutPassScroll = 0;
    int32_t writeProtect = 0;       // 0 editable, 1 protected, 2 protected and frozen
    COLORREF* colourTable = nullptr;// the document's 16-entry colour table
    HPALETTE palette = nullptr;
    int32_t paletteBackground = 0;
    int32_t limitFontColors = 0;
    int32_t colourControl = 0;
    COLORREF backColour = 0;
    int32_t fontSelectionSwitch = 0;
    int32_t noBuffering = 0;       // set: painting never goes off-screen
    // What lies under a transparent control, kept by the shell; its width
    // and height are in the drawing device context's units, as positions are.
    HBITMAP backgroundSnapshot = nullptr;
    int32_t snapshotWidth = 0, snapshotHeight = 0, snapshotRefresh = 0;
    int32_t clientWidth = 0, clientHeight = 0;
    int32_t redrawSuppressed = 0;   // no selection highlight is inverted while set
    COLORREF selectionColour = 0;   // the highlight's colour
    int32_t lastInvertLeft = 0, lastInvertRight = 0;  // document x of the last inverted span

    // --- notification
    int32_t* lastNotified = nullptr;// last-notified-state record (35 words)
    int32_t streamBusy = 0;
    char typing[24] = {};
    int32_t typingCount = 0;
    int32_t changeFlags = 0;        // change-notification flags of the document

    // --- control settings
    CQLT32Ctrl* control = nullptr;
    HWND window = nullptr;
    HEADFOOTTEXT* headFoot = nullptr;
    char* comment = nullptr;
    char* rtfFontTable = nullptr;
    int32_t objectCode = 0;         // byte plain text gets for an object (OleCode), 0 none   // text of the font table the running RTF read met last
    char* extObjParam = nullptr;
    int32_t tagReadSelect = 0;
    int32_t settings[8] = {};

    // --- drag and drop
    // The context of a drag over this control, from its entry to the drop
    // or the leave; its window device context stays acquired meanwhile.
    TEXTCTX* dragCtx = nullptr;
    TEXTPOS dropPos{};              // where the last drop was hit-tested
    TEXTPOS dragStart{}, dragEnd{}; // the selection when the drop came
    HWND dragFocusWindow = nullptr; // the focus holder when the drag entered
    // Armed by a press inside the selection: the press point (client
    // pixels) that a move must leave by more than 5 pixels to start a drag.
    int32_t dragArmed = 0;
    int32_t dragPressX = 0, dragPressY = 0;
};

// Frees the paragraphs, the page list, the saved ranges, the undo list and
// the comment; the record itself stays.
void FreeText(TEXT* doc);
// 1: no paragraph; 2: one paragraph without characters; 0 otherwise.
int IsDocEmpty(const TEXT* doc);

// The paragraph list.
DYNARR* ParListInit(DYNARR* list, uint16_t count);
int ParListInsert(TEXT* doc, int32_t index, const TEXTPAR* record);
void ParListRemove(TEXT* doc, int32_t first, int32_t n);
void ParListFree(DYNARR* list);
TEXTPAR* ParAt(const TEXT* doc, int32_t index);  // null outside the list

// Run arrays: value of the run covering character c, and the index of that run.
int32_t RunIndexAt(const DYNARR* runs, int32_t c);
int32_t RunValueAt(const DYNARR* runs, int32_t c);

// ---- paragraph list operations of editing

// Inserts a deep copy of par at index (out of range: appended), then, when
// asked, recomputes positions from there.  0; -1 for a paragraph of negative
// height or when the list can't grow; the engine's error kind when set.
int InsertParagraphAt(TEXT* doc, int32_t index, const TEXTPAR* par, int recompute);
int InsertParagraph(TEXT* doc, int32_t index, const TEXTPAR* par);
// Paragraph index becomes a deep copy of par (deep) or takes its shape.
int ReplaceParagraphAt(TEXT* doc, int32_t index, const TEXTPAR* par, int deep);
// Frees count paragraphs from first, their objects destroyed when asked.
// Positions are not recomputed.  0, or -1 for a bad index.
int DeleteParagraphs(TEXT* doc, int32_t first, int32_t count, int releaseObjects);
// Frees one paragraph; a receiving paragraph gets a deep copy that takes
// over its objects.  Positions are recomputed.  0, or -1 for a bad index.
int DeleteParagraph(TEXT* doc, int32_t index, TEXTPAR* copyOut, int releaseObjects);
// Copies height, space before, first-line indent, line spacing, space after
// and borders.  0, or -1 when either is missing.
int CopyParShape(TEXTPAR* dst, const TEXTPAR* src);
