// TEXTCTX: the engine call context.
//
// The control shell builds one on its stack for each call into the engine
// (a property, a method, a window message, an exported C function), bound to
// the control, its window, its settings block and its document, with a
// device context taken on demand.  Engine operations are its methods or free
// functions that take it; none keeps a context beyond the call.  The
// destructor selects back the GDI objects selected through the context and
// releases a device context that it obtained.
#pragma once

#include <windows.h>
#include <wtypes.h>

#include <cstdint>
#include <string>

struct TEXT;
struct TEXTPAR;
struct TEXTPOS;
struct TEXTRUN;
struct PARITER;
struct CONTROLDATA;
struct FONTREC;
struct FONTTABLE;
struct EXTOBJ;
struct LISTELEMENT;
struct SAVEDRANGE;
struct TEXTRUN;
struct tagDatCharFormatEx;
class CQLT32Ctrl;

// How the context holds its device context.
constexpr int kDCNone = 0;      // none, or borrowed (BindDC)
constexpr int kDCWindow = 1;    // from GetDC
constexpr int kDCPaint = 2;     // from BeginPaint

struct TEXTCTX {
    // Bound to a control and its window; creates the document on first use.
    TEXTCTX(CQLT32Ctrl* control, HWND window);
    // Bound to a document: control, window and settings block come from it.
    explicit TEXTCTX(TEXT* doc);
    // Bound to a control for the C interface (its own window).
    explicit TEXTCTX(CQLT32Ctrl* control);
    // Bound to a document and a device context owned by the caller.
    TEXTCTX(TEXT* doc, HDC dc);
    ~TEXTCTX();
    TEXTCTX(const TEXTCTX&) = delete;
    TEXTCTX& operator=(const TEXTCTX&) = delete;

    int32_t obtainedDCs = 0;
    CONTROLDATA* data = nullptr;
    CQLT32Ctrl* control = nullptr;
    HWND hwnd = nullptr;
    HDC hdc = nullptr;
    HDC savedWindowDC = nullptr;     // set while painting goes to a memory DC
    HGDIOBJ savedObjects[4] = {};    // pen and font to restore, and the ones before them
    int32_t dcKind = kDCNone;
    PAINTSTRUCT paint{};
    TEXT* text = nullptr;
    RECT shellClip{};                // the shell's copy of the clip rectangle (document coordinates)
    RECT clip{};                     // the context's own
    int32_t paintTop = 0, paintLeft = 0, paintHeight = 0, paintWidth = 0;
    RECT update{};                   // line breaking sets top and bottom to the re-laid lines
    int32_t yOffset = 0;             // subtracted from document y for device y
    int32_t xOffset = 0;
    int32_t paintValues[3] = {};
    int32_t errorFlag = 0;           // allocation failure in reconstruction, breaking, insertion
    int32_t result = 0;              // written by LoadParagraphText
    HFONT savedFont = nullptr;       // first font selected through the context

    // ---- device contexts of the paint cycle
    TEXTCTX* AcquireDC();
    TEXTCTX* ReleaseDC();
    TEXTCTX* BindDC(HDC dc);
    void InvalidateAll();

    // ---- fonts (font mapping and device fonts; current character format)

    // Selects a record's display font into the context's device context (and
    // its fonts into the document's reference and display devices); an
    // index outside the table means record 0.  Answers the font replaced.
    HFONT SelectFont(int32_t index);
    // The same with the reference font, for the context's device context.
    HFONT SelectReferenceFont(int32_t index);
    HFONT SelectRunFont(const TEXTRUN* run);
    // The font dialog over the current format: 1 when a font was chosen.
    int ShowChooseFontDialog();

    // The current format into the settings block's current-format fields.
    int LoadCurrentFormat();
    // The face of the current format as a new string.
    BSTR GetFontName();
    // One setter per font property: the field of the pending format, then
    // the change applied to the selection.
    void SetFontIndex(int32_t index);
    void SetFontFamily(int32_t value);
    void SetFontName(const char* value);
    void SetFontSize(int32_t value);
    void SetFontWidth(int32_t value);
    void SetFontBold(int32_t value);
    void SetFontItalic(int32_t value);
    void SetFontAllCaps(int32_t value);
    void SetFontUnder(int32_t value);
    void SetFontStrike(int32_t value);
    void SetFontShadow(int32_t value);
    void SetFontSubSup(int32_t value);
    void SetFontCharSet(int32_t value);

    // The 128-byte character-format record of the editor library.
    int ApplyCharFormatRecord(tagDatCharFormatEx* rec, int* changed);
    void SetFontCharFormatDefault(tagDatCharFormatEx* rec);
    void EnsureDominantFontNotSymbol(tagDatCharFormatEx* rec);
    int32_t GetFontCharFormat(tagDatCharFormatEx* rec);
    void GetDominantCharFormat(tagDatCharFormatEx* rec);
    // The bullet test the format scan and the dominant format rely on: a
    // laid-out paragraph whose first character is in a symbol font and whose
    // second is a tab.
    int IsBulletedPar(const TEXTPAR* par);
    int ParIsBulleted(int32_t index);

    // ---- layout (chunks, reconstruction, line breaking, tab stops)

    // 1 when the iterator's paragraph is laid out afterwards, else 0.
    int EnsureLayout(PARITER* it);
    // 1 built, 0 when the chunk array can't grow, -1 without text.
    int ExpandChunks(TEXTPAR* par, EXTOBJ** objects, int count);
    int ExpandParChunks(TEXTPAR* par);
    // Width of text[start, *end) across the font runs from *run; with the
    // limit passed, *end becomes the end of what fits.  *run moves over the
    // runs that end before *end.
    int32_t MeasureRuns(const char* str, int32_t start, int32_t* end, TEXTRUN** run, int16_t* out, int32_t limit);
    // Lays the paragraph out in full.
    void ReflowParagraph(TEXTPAR* par);
    // Re-lays the lines a change of the chunks touched (see layout/Reformat.h).
    void ReformatParagraph(TEXTPAR* par, int32_t firstChunk, int32_t oldChunkCount, int32_t chunkDelta,
                           int32_t charDelta, int32_t* firstChar, int32_t* endChar, int32_t* caretLine,
                           int32_t* height, int32_t caretChar, int32_t* neededWidth);
    // Replaces a character range of the paragraph (see layout/Reconst.h).
    void ReplaceParText(TEXTPAR* par, int32_t pos, const char* str, int32_t removeCount, int32_t flags,
                        int32_t fontIndex, int32_t colour, int32_t hTag, int32_t nTag, int32_t* firstChunk,
                        int32_t* oldChunkCount, int32_t* chunkDelta, int32_t* charDelta, EXTOBJ* object,
                        int32_t bindMode, TEXTPAR* source, EXTOBJ** objectList, int32_t objectCount);
    void SetDocWidth(int32_t width);
    // Appends the print scale and every chunk of the document (characters,
    // stored width, width correction, kind and flags) to "DumpWord.txt" in
    // the current folder (layout/LayoutDump.cpp).  1 written, 0 when there
    // is no document or the file can't be opened.
    int DumpWord();

    // ---- streams, notification and error state

    // Fires QLTChange for every watched state that changed (force: also
    // while the window is hidden).
    void NotifyChanges(int force);

    // ---- editing, undo and hidden text

    // Applies the pending character format to the selection (the whole
    // document in select-all mode); with an empty selection it changes
    // nothing more.
    void FormatSelection();

    // Replaces the selection (or, without one, count characters at the
    // cursor: > 0 after it, < 0 from one before it) by the text; flags as
    // for ReplaceParText (15), object bound to a character 13 of the text.
    void InsertString(const char* str, int32_t flags, int32_t count, EXTOBJ* object, int32_t scroll);
    // Replaces (p1, c1)-(p2, c2), which may span paragraphs, by the text.
    void ReplaceRange(int32_t p1, int32_t c1, int32_t p2, int32_t c2, const char* str, int32_t flags,
                      EXTOBJ* object);
    // Enter at (p, c): 0 done, -1 no text or copy failure, or the error kind.
    int SplitParagraph(int32_t p, int32_t c);
    // The readers' split, without undo: 1 done, -1 failure, 0 not laid out.
    int SplitParagraphAt(int32_t p, int32_t c);
    // Appends paragraph p + 1 to p: 0 done, -1 refused.
    int JoinWithNext(int32_t p);
    // A paragraph built by a reader, added at the position: 0 when the
    // record became a paragraph of the document, 1 when the caller keeps it.
    int AddParagraph(TEXTPOS* pos, TEXTPAR* par, int insert, EXTOBJ** objects, int32_t objectCount,
                     int32_t replaceCount, int keepFormat);
    void PlaceCursorAndScroll(TEXTPOS* pos, int flag);

    // The saved-range stack beside the undo list.
    SAVEDRANGE* PushSavedRange();
    void PopSavedRange();
    void CloseUndoGroups();
    void RecordReplacedRange(int32_t length);
    void RecordShowHiddenToggle(int32_t newValue);
    void SetUndoEntryEnd(const TEXTPOS* position);

    // Hidden text.
    int FindHiddenRun(TEXTPOS* pos, int mode, int32_t level);
    LISTELEMENT* FindHiddenGroup(TEXTPOS* pos, int32_t level);
    int ExtendHiddenStart(TEXTPOS* pos, int32_t level);
    int ExtendHiddenEnd(TEXTPOS* pos, int32_t level);
    // A copy of start .. end as a hidden-text block; the document keeps its
    // text (the objects of the copied pieces move into the copy).
    LISTELEMENT* BuildHiddenBlock(const TEXTPOS* start, const TEXTPOS* end);
    int HideTextRange(TEXTPOS* start, TEXTPOS* end, int32_t level);
    void ReplaceRangeWithBlock(TEXTPOS* start, TEXTPOS* end, const char* str, LISTELEMENT* block);
    // Puts a block's text back at the position (first: replacing the
    // block's own character) and destroys the block; end moves with the
    // text.  1, or 0 when the block's paragraph can't be laid out.
    int ExpandHiddenBlock(LISTELEMENT* head, TEXTPOS* position, int first, TEXTPOS* end);
    void SetFontHidden(int32_t value);

    // Format change over the selection.
    int SetSelTabPosition(int32_t n, int32_t position);
    int SetSelTabAlignment(int32_t n, int32_t alignment);
    int AddSelTab(int32_t position, int32_t alignment);
    int DeleteSelTab(int32_t position);
    int ClearSelTabs();
    int SetSelBorders(int32_t bits);
    // The alignment of tab stop n shared by the selected paragraphs, -4096.
    int32_t GetSelTabAlignment(int32_t n);

    // ---- positions, pages, hit testing, cursor and caret

    // Top and bottom, in the page's own y, of the block of paragraphs tagged
    // within [lowTag, highTag] on a page; 1 when a block was found.
    int GetPTagBlockRect(int32_t lowTag, int32_t highTag, int32_t page, int32_t* top, int32_t* bottom);
    // Selects from the first paragraph tagged firstTag through the paragraphs
    // tagged lastTag; 1 when a paragraph with the last tag was met.
    int SelectPTagBlock(int32_t firstTag, int32_t lastTag);

    // The text position under document point (x, y): 1 over a line's
    // chunks, 0 right of a line's last chunk or below the paragraph's last
    // line.  Leaves g_hitChar and g_hitOverText.
    int HitTest(int32_t x, int32_t y, TEXTPOS* pos);
    // The vertical centring offset of single-line mode, twips.
    int32_t GetCenteringOffset();
    // The cursor state at a paragraph and character (a paragraph at or past
    // the count means the last): caret, numbers, values at the cursor.
    void UpdateCursorState(int32_t parIndex, int32_t c, int keepPrecedingFont);
    void UpdateCursorStateAt(const TEXTPOS* pos, int keepPrecedingFont);
    // Places the caret for the position; keeps pending formats when the
    // cursor stays where it was.
    void PlaceCursor(TEXTPOS* pos, int rememberX, int flag);
    // Moves the cursor (mode 0 collapses the selection onto it, others
    // extend it, bit 0x1000 keeps it) and scrolls it into view when asked.
    void SetCursor(int32_t par, int32_t chr, int32_t mode, int32_t rememberX, int32_t scroll);
    void SetCursor(int32_t par, int32_t chr, int32_t mode);
    // A click at document point (x, y).
    void ClickAt(int32_t x, int32_t y, int32_t mode);
    // Moves the active end of the selection to the position and repaints
    // the span whose highlight changed.
    void ExtendSelection(TEXTPOS* pos);
    // Collapses the selection onto the position (none: its start).
    void CollapseSelection(TEXTPOS* pos);
    // Inverts the selection highlight from start to end: 1, or 0 without
    // paragraphs.
    int RedrawRange(const TEXTPOS* start, const TEXTPOS* end);
    // Inverts characters [fromChar, toChar) of a paragraph (32000: through
    // the end of the line's room).
    int InvertSelectionInParagraph(int32_t parIndex, int32_t fromChar, int32_t toChar);
    // Inverts one rectangle: document x, device y.
    void InvertSpan(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t limit, int32_t xOff);
    // Re-inverts the selected part of a paragraph just painted.
    void RepaintSelectionInParagraph(int32_t parIndex);

    // ---- painting

    // Paints a paragraph into the context's device context, the lines from
    // the paint area's top up to the first line at or past charLimit.
    // flags: bits 0-3 give way to waiting input after each line, 0x10 leaves
    // the selection alone, any of bits 4-7 paints without line backgrounds.
    // 0 when the paragraph lies outside the paint area, else 1.
    int PaintParagraph(int32_t parIndex, int32_t charLimit, int flags);
    // Prints a paragraph into the context's device context with the
    // printer's fonts, the lines inside the paint area up to the first at or
    // past charLimit; *usedY gets the document y where it ended.  1 when the
    // paragraph starts at or below the area bottom or a line did not fit
    // (the page is full), else 0.
    int PrintParagraph(int32_t parIndex, int32_t charLimit, int32_t* usedY);
    // Document coordinates to the device context's and back.
    void DocToDevice(POINT* point) const;
    void DocFromDevice(POINT* point) const;

    // Scrolls the document so that the caret is visible and repaints.
    void ScrollToCursor();
    // Sets the window's scroll-bar ranges and positions.
    void UpdateScrollBars(int force);

    // ---- off-screen painting and painting the visible area

    // The drawing device context's clip box in document coordinates (the
    // vertical scroll position added); empty without a device context.
    void GetClipRectDoc(RECT* out);
    // The paint area from the clip rectangle and the shell's copy of it.
    void ComputePaintArea();
    // Opens the bracket around screen painting (flags: kOffscreen* of
    // layout/Offscreen.h): decides whether to paint into the memory device
    // context, puts the background there (colour, snapshot, bitmap picture)
    // and fixes the paint area and the device offsets.  0 when the
    // snapshot could not be copied (painting then goes to the window's
    // device context directly), else 1.  A bracket already painting
    // off-screen stays in force.
    int BeginOffscreenPaint(int flags);
    // Closes it: the memory image copied to the window, the pen and font
    // put back, the window's device context and offsets in force again, the
    // memory device contexts and the shared bitmap freed.
    void EndOffscreenPaint();
    // Lays out the paragraphs inside the clip rectangle and fixes paragraph
    // positions (and the scroll position when the document above it grew).
    void LayoutVisibleParagraphs();
    // Paints the paragraphs from the scroll position to the paint area's
    // bottom and the space between and around them; flags as for
    // PaintParagraph.
    void PaintVisibleParagraphs(int flags);

    HDC measureBeforePaint = nullptr;  // the document's display measuring DC before the bracket
    int32_t bracketDepth = 0;          // brackets opened and not yet closed

private:
    void Clear();

public:
    // ---- cursor movement (model/CursorMove.cpp)
    //
    // Each move changes the position in place and answers 1 when it moved,
    // 0 when it stays; a paragraph that can't be laid out stops the word,
    // line and page moves with the position unchanged.

    // Left: one character back; from character 0 to the end of the
    // previous paragraph.  Right: one forward; from the end to character 0
    // of the next paragraph.
    int MoveCharLeft(TEXTPOS* pos);
    int MoveCharRight(TEXTPOS* pos);
    // Left: to the start of the chunk; already there, to the start of the
    // previous chunk or of the previous paragraph's last chunk.  Right: to
    // the start of the next chunk; from the last chunk to character 0 of
    // the next paragraph, in the last paragraph to its end.
    int MoveWordLeft(TEXTPOS* pos);
    int MoveWordRight(TEXTPOS* pos);
    // To the line above or below at the caret's x (hit-tested).
    int MoveLineUp(TEXTPOS* pos);
    int MoveLineDown(TEXTPOS* pos);
    // To the line's first character; to its end (on a wrapped line, before
    // the space that ends it).
    int MoveToLineStart(TEXTPOS* pos);
    int MoveToLineEnd(TEXTPOS* pos);
    // To character 0 (already there: of the previous paragraph); to
    // character 0 of the next paragraph (in the last: to its end).
    int MoveToParagraphStart(TEXTPOS* pos);
    int MoveToNextParagraph(TEXTPOS* pos);
    // To the document's first character and to its end; each sets the
    // document's requested scroll position.
    int MoveToDocumentStart(TEXTPOS* pos);
    int MoveToDocumentEnd(TEXTPOS* pos);
    // Up or down by the visible height given (twips).
    int MovePageUp(TEXTPOS* pos, int32_t height);
    int MovePageDown(TEXTPOS* pos, int32_t height);
    // A position at character 1 of a paragraph whose bullet and tab form one
    // unit moves on to 2 (direction > 0) or back to 0 (direction <= 0), so
    // that the cursor never stands between the bullet and its tab.
    void SkipBulletGap(TEXTPOS* pos, int direction);
    // ---- paragraph operations: bullets, trims, colour markers, breaks
    //
    // The selected paragraphs run from the selection start's paragraph to
    // the selection end's; each operation leaves the selection where its
    // last step put it.  A bullet is handed in as RTF (the bullet character
    // in its font, then a tab) and goes in front of the paragraph with a
    // hanging indent of the document's bullet indent.

    // Gives paragraph p the bullet, replacing any old one; without force a
    // paragraph without characters gets none.  1 when the bullet went in.
    int BulletParagraph(const char* bulletRtf, int32_t p, int force);
    // Takes the bullet, its tab and the hanging indent away.
    void RemoveBullet(int32_t p);
    // Every selected paragraph gets the bullet (an empty one: loses its own).
    void BulletSelectedParagraphs(const char* bulletRtf, int force);
    // The same for the selected paragraphs that have a bullet.
    void ReplaceSelectedBullets(const char* bulletRtf, int force);
    // 1 when a selected paragraph has a bullet.
    int AnySelectedBulleted();
    // Widens the hanging indent of each selected bulleted paragraph for
    // plain text.
    void PrepareBulletsForAscii();
    // Enter split a bulleted paragraph: the target gets the source's
    // bullet, or, when the source holds only its bullet, the list ends.
    void CopyBullet(int32_t target, int32_t source);
    // A hanging first line becomes 0; the body's left edge stays.
    void RemoveHangingIndent(PARITER* it);
    // The hanging indent of a bullet without the bullet.
    void AddBulletIndent(int32_t p);
    // Blank characters and blank paragraphs at the document's start (end)
    // removed.
    void TrimLeft();
    void TrimRight();
    // Removes the "<!@AutoColor@!>" markers of paragraph p; the character
    // after each takes the colour of the last text before it.
    void ApplyAutoColorMarkers(int32_t p);
    // The paragraph values (-4096: unchanged) for every selected paragraph.
    int ApplyParPropsToSelection(int32_t align, int32_t left, int32_t right, int32_t spaceBefore, int32_t tabStep,
                                 int32_t spaceAfter, int32_t lineSpacing, int32_t firstIndent);
    // A line break typed at the cursor (Shift+Enter), or a page break
    // (Ctrl+Enter), which away from a paragraph's start splits it behind it.
    void InsertSoftReturn();
    void InsertPageBreak();

    // ---- numbered properties (shell/PropertyEngine.cpp dispatches by
    // number to the two groups).  SetProperty: 0 applied, nonzero refused;
    // GetProperty writes through the result pointer (16-bit, 32-bit, BSTR,
    // INDEXEDVALUE or the 128-byte record by number).
    int32_t SetProperty(int32_t number, LPARAM value);
    int32_t GetProperty(int32_t number, LPARAM result);
    // The selection, text, character-format, tag and switch numbers
    // (shell/PropText*.cpp): 1 when the number is theirs, with the result
    // in *result.
    int SetTextGroupProperty(int32_t number, LPARAM value, int32_t* result);
    int GetTextGroupProperty(int32_t number, LPARAM out, int32_t* result);
    // The character-format, font, colour, picture, object and switch
    // numbers (shell/PropFormat*.cpp).
    int SetFormatGroupProperty(int32_t number, LPARAM value, int32_t* result);
    int GetFormatGroupProperty(int32_t number, LPARAM out, int32_t* result);
    // The paragraph-format, tab, border, staging-paragraph and file numbers
    // (shell/PropPar*.cpp, shell/Staging*.cpp, shell/FileTransfer.cpp).
    int SetParGroupProperty(int32_t number, LPARAM value, int32_t* result);
    int GetParGroupProperty(int32_t number, LPARAM out, int32_t* result);

    // ---- [props-text] numbered properties: selection, text, positions

    // The order of two positions: the paragraph difference when the
    // paragraphs differ, else the character difference (held to 32 bits).
    static int32_t ComparePositions(int32_t p1, int32_t c1, int32_t p2, int32_t c2);
    // The document's selection into the settings block's selection cache:
    // mode 0 without a selection (the end then is the start), else -1.
    void SyncSelectionCache();
    // The cache set to mode 0 at (0, 0).
    void ClearSelectionCache();
    // The selection setters' tail: the cursor to the cached start
    // collapsing, then, in mode -1, to the cached end extending; each move
    // places the caret and scrolls it into view.
    void ApplySelectionCache();
    // Select (25), CurPar (26), CurChar (27), SelToPar (31), SelToChar
    // (32), SelLength (67) and SelStart (74): 0 applied, 1 refused.
    int32_t SetSelectionNumber(int32_t number, int32_t value);
    // PageNumber (128), PageLineNumber (129) and LineNumber (131): the
    // cursor moved to page, page line or document line value.
    int32_t PositionCursorByNumber(int32_t number, int32_t value);
    // SelText (29), SelFText (30), Text (75) and FText (136): the selection
    // (75, 136: the whole document) replaced by the text, read as RTF for 30
    // and 136 when the control's SelFType is nonzero.  0, 1 while the
    // document is busy, 10 when the reader failed.
    int32_t ReplaceTextByNumber(int32_t number, const char* value);
    // The same numbers read: the selection (the whole document) as a new
    // string in *out.  0, or 1 while busy or, for 30, when nothing was
    // written.
    int32_t ReadTextByNumber(int32_t number, BSTR* out);
    // TextFormatted (135): the paragraphs awaiting layout laid out up to
    // (not including) paragraph limit (negative or past the count: all), and
    // their positions recomputed; answers how many were laid out.
    int32_t LayoutPendingParagraphs(int32_t limit);
    // The first paragraph still awaiting layout, -1 when none.
    int32_t FirstPendingParagraph() const;
    // A new wide string of n bytes of the engine's 8-bit text, for the host.
    static BSTR NewTextString(const char* bytes, size_t n);
    // The control's repaint rule: nothing without a window; in run mode the
    // window with its children, else the client area without erasing.
    void RepaintControl();

    // ---- [props-format] numbered properties: formats, fonts, switches

    // The character-format numbers (shell/PropFormat.cpp): the font
    // setters and readers, the colour, the font index and table, and the
    // 128-byte record.  1 when the number is theirs.  Of the group's
    // readers, 127 (the format DC) and 133 (the picture's dispatch pointer)
    // write a pointer-sized value whole; the others 16 or 32 bits or a BSTR.
    int SetCharFormatProperty(int32_t number, LPARAM value, int32_t* result);
    int GetCharFormatProperty(int32_t number, LPARAM out, int32_t* result);
    // The record applied with the bullets of the selected paragraphs left
    // alone: the colour reaches the whole selection, the rest is applied
    // paragraph by paragraph (symbol-font runs kept when the record asks),
    // and the selection is put back and repainted.  A selection in a symbol
    // font with the record's symbol-selection flag takes the plain way.
    void SetFontCharFormatKeepBullet(tagDatCharFormatEx* rec);
    // The background picture, the back style and the palette
    // (shell/PropFormatPicture.cpp).
    int SetPictureProperty(int32_t number, LPARAM value, int32_t* result);
    int GetPictureProperty(int32_t number, LPARAM out, int32_t* result);
    // The device the document is formatted for, the page height and the
    // caret (shell/PropFormatDevice.cpp).
    int SetDeviceProperty(int32_t number, LPARAM value, int32_t* result);
    int GetDeviceProperty(int32_t number, LPARAM out, int32_t* result);
    // The dc becomes the document's format (measuring) device context; null
    // stands for the control's own memory device context compatible with
    // the screen.  A new device lowers the page height to what it can print
    // (unless a scaled rendering runs); the fonts are made again for it and
    // the whole document is laid out afresh.
    void SetFormatDevice(HDC dc);
    // The switches, the hover cursor, the embedded-object numbers, hidden
    // text and the about text (shell/PropFormatSwitch.cpp).
    int SetSwitchProperty(int32_t number, LPARAM value, int32_t* result);
    int GetSwitchProperty(int32_t number, LPARAM out, int32_t* result);
    // The opening of each part's entries: 0 when the number is not among
    // the part's numbers; else 1, with *result 0 when the number can be
    // served (usable) and a document is bound, or 1 (refused).
    int ClaimFormatNumber(int32_t number, const int32_t* numbers, int count, bool usable, int32_t* result);
    template <int N>
    int ClaimFormatNumber(int32_t number, const int32_t (&numbers)[N], bool usable, int32_t* result) {
        return ClaimFormatNumber(number, numbers, N, usable, result);
    }
    // Repaints the control: the whole window, with its child windows in
    // run mode.
    void RepaintFormatGroup();
    // Marks a change of the current format for the next notification pass.
    void MarkFormatChangePending();
    // The results of the readers, written through the caller's pointer.
    static void PutProp16(LPARAM out, int32_t value);
    static void PutProp32(LPARAM out, int32_t value);
    // A new string of the 8-bit text (null: empty) through the pointer.
    static void PutPropText(LPARAM out, const char* text);

    // ---- [props-par] numbered properties: paragraphs, staging, files

    // Paragraph values (-4096: unchanged) given to every selected paragraph,
    // each laid out again; the data marked changed and the control repainted
    // when the document has paragraphs.  0.
    int ApplyParagraphFormat(int32_t align, int32_t left, int32_t right, int32_t top, int32_t tabStep,
                             int32_t bottom, int32_t spacing, int32_t firstLine);
    // The staging values of the settings block into a paragraph record
    // (alignment, indents, hanging first line, space before, tab step, and
    // the staging paragraph's tabs and border), and a paragraph's format
    // back into the staging values.
    void LoadStagingParagraph(TEXTPAR* record);
    void StoreStagingParagraph(const TEXTPAR* record);
    // A new paragraph at index (0 .. count; the count appends) made by
    // splitting, with the record's properties and the text read into it
    // (RTF reader; nothing for an empty text).  0; -1 when the paragraph
    // could not be made; 1 when the control went away while the text was
    // read (nothing of it may be touched then).
    int AddParagraphWithText(int32_t index, const char* str, const TEXTPAR* record);
    // The staging-paragraph numbers and the file numbers: 1 when the number
    // is theirs, with the result in *result.
    int SetStagingProperty(int32_t number, LPARAM value, int32_t* result);
    int GetStagingProperty(int32_t number, LPARAM out, int32_t* result);
    int SetFileProperty(int32_t number, LPARAM value, int32_t* result);
    int GetFileProperty(int32_t number, LPARAM out, int32_t* result);
    // FileLoad and FileSave with mode 1-3 (0 nothing): 0, or 1 refused.
    int32_t LoadFile(int32_t mode);
    int32_t SaveFile(int32_t mode);
    // The whole control repainted: nothing without a window, the client
    // area invalidated in design mode, scrolled with its children in run
    // mode.
    void RepaintWhole();
    // Results of the reading side: 16 and 32 bits through the pointer (a
    // null pointer takes nothing); a paragraph value that differs across
    // the selection (-4096) is reported as -32000.
    static void PutResult16(LPARAM out, int32_t value);
    static void PutResult32(LPARAM out, int32_t value);
    static int32_t ReportedParValue(int32_t value) { return value == -4096 ? -32000 : value; }
    // Texts between the engine's 8-bit characters and BSTRs (a new string
    // the caller frees; null makes an empty text).
    static BSTR NewBStrFromAnsi(const char* bytes, size_t length);
    static std::string AnsiFromBStr(BSTR text);

    // ---- [wndproc] window procedure, input and scrolling (shell/WindowProc*.cpp,
    // shell/Keyboard.cpp, shell/Mouse.cpp, shell/Scrolling.cpp)

    // The engine's window procedure (private messages 4096, 4099, 4101, ...).
    int32_t WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Its message groups (shell/WindowProc*.cpp).  Keys and characters:
    // through the host's message filter, KeyPress and the keyboard handler,
    // then the error event.  Mouse buttons and moves, the cursor shape over
    // the client area, the scroll bars and help requests.
    int32_t OnKeyMessage(UINT message, WPARAM wParam, LPARAM lParam);
    int32_t OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnSetCursorMessage(LPARAM lParam);
    void OnScrollMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnHelpRequest(WPARAM request);
    // The help call for a request: low byte 1 gives context 1000 and 2
    // context 2000 plus the high byte; anything else the contents.
    static void HelpTopic(WPARAM request, UINT* command, ULONG_PTR* context);
    // 1324: the scroll bars shown as recorded and updated; startTimer also
    // starts the live-control timer when none runs.
    void OnRefresh(WPARAM startTimer);
    // 1325 and 1326: the local message loop until the focus leaves, and the
    // mouse-selection drag loop.
    void RunModalLoop();
    void RunDragLoop();
    // 1361: the object inserted at the cursor as one object character.
    void InsertObjectAtCursor(EXTOBJ* object);
    // WM_CREATE, 4096 and WM_DESTROY: the engine state of the window.
    void OnCreateWindow();
    void InitializeWindow();
    void OnDestroyWindow();
    void OnSetFocusMessage();
    void OnKillFocusMessage();
    // WM_ERASEBKGND and WM_PAINT on the DC given.
    void OnEraseBackground(HDC dc);
    void OnPaintMessage(HDC dc);
    // The bitmap that keeps what lies under a transparent control: made at
    // client size, dropped when forced or when the size changed by the
    // cache rule.  With an opaque background there is none.
    void ValidateBackground(int force);
    // The document reset (ClearAll and window initialisation): undo and the
    // header and footer table emptied, the editing scale 3/4, the staging
    // values and scroll positions back to their start, one empty paragraph
    // on the process-wide font table (with its default record when asked).
    void ResetDocument(int createDefaultFont);
    // The scroll handler: message WM_HSCROLL or WM_VSCROLL, scroll code,
    // position (pixels), direct thumb request.
    void Scroll(UINT message, int32_t code, int32_t position, int direct);

    // ---- [input] keyboard, mouse and scrolling (shell/Keyboard.cpp,
    // shell/Mouse.cpp, shell/Scrolling.cpp)

    // Paints the rest of the paragraph marked for immediate repaint (the
    // part painting left when input was waiting) through the off-screen
    // buffer and shows the caret again; nothing without a mark.
    void PaintPendingParagraph();

    // Key and character messages (WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP,
    // WM_CHAR): 0, or the engine error kind when a memory probe fails.
    // With overrideModifiers the Shift, Ctrl and Alt given stand for the
    // keyboard's.
    int32_t OnKey(UINT message, WPARAM key, LPARAM keyData, int overrideModifiers, int shift, int ctrl, int alt);
    // Button and move messages (WM_MOUSEMOVE .. WM_RBUTTONUP), point in
    // client pixels: 0.
    int32_t OnMouse(UINT message, WPARAM keys, POINT point);
    // The H tag under the point (client pixels; useCursorPos: the mouse's
    // current position instead), kept as the document's mouse H tag; the
    // hover cursor shown or not.
    int32_t HoverCheck(POINT point, int useCursorPos);
    // The H tag at document point (x, y) in twips, the cursor state kept.
    int32_t TagAtPoint(int32_t x, int32_t y);
    // One pass of the mouse-selection drag loop at the last mouse point.
    void DragStep();

    // ---- [cexports] C interface helpers

    // Bound to nothing: every reference empty.
    TEXTCTX();

    // ---- clipboard, drag and drop (shell/Clipboard.cpp)

    // Puts the selection on the clipboard: CF_TEXT, and "Rich Text Format"
    // as well when the control's FormatPaste setting is on.  An empty
    // selection leaves the clipboard as it was.
    void CopyToClipboard();
    // Replaces the selection by the clipboard's text: its RTF when
    // FormatPaste is on and RTF is there, else its CF_TEXT.  0 (also when
    // there was nothing to paste), or -1 when the control went away while
    // the RTF was read.
    int PasteFromClipboard();

    // ---- export preparation
    //
    // Before the host saves text for use outside the program, the selected
    // text is rewritten so that nothing in it depends on the symbol fonts or
    // on the all-caps attribute.  Each step walks a paragraph range font run
    // by font run; ranges are clamped to the paragraph.

    // Kind 0 (plain text, spell checking), 2 (HTML) or 3 (RTF) over the
    // selection; an empty selection changes nothing.  The selection is put
    // back afterwards.
    void PrepareSelectionForExport(int kind);
    // Kind 0: every character of a symbol font that is not white space
    // becomes the replacement byte, and all-caps text is upper-cased.
    void ReplaceSymbolChars(char replacement, int32_t p, int32_t from, int32_t to);
    // Kind 3: a bullet written in the bullet typeface becomes character 149
    // in the font of the text that follows it (a run that starts with a
    // blank right after the bullet does not count as that text).
    void PrepareParBulletsForRtf(int32_t p, int32_t from, int32_t to);
    // Kind 2: all-caps text is upper-cased (in the same font without all
    // caps) and every symbol character that is not white space is replaced
    // by its HTML between the marker bytes 152 and 153, in Arial.
    void PrepareParForHtml(int32_t p, int32_t from, int32_t to);
    // The HTML for one symbol character in a line of the height and ascent
    // given (twips): the image file or character reference the control's
    // bullet-image map names for it (the entry marked used), else an image
    // of the character drawn for this export.  Empty without the map and
    // the export state.
    std::string BulletCharToHtml(int32_t lineHeight, int32_t lineAscent, int32_t fontIndex, FONTTABLE* fonts,
                                 COLORREF colour, unsigned char ch);
    // The HTML for the bullet of paragraph p (laid out first), or an empty
    // text for a paragraph without one.  Leaves the bullet selected.
    std::string GetHtmlParBullet(int32_t p);
    // Applies the document's pending character format to characters
    // [from, to) of paragraph n (par), leaving a leading bullet and its tab
    // alone, and every symbol-font run when keepSymbolRuns is set.  The
    // selection is put back and its range repainted; the repaint's result.
    int ApplyFormatKeepBullet(int32_t n, TEXTPAR* par, int32_t from, int32_t to, int keepSymbolRuns);
};

// The settings block of a control (null for none).
CONTROLDATA* GetControlData(CQLT32Ctrl* control);

// Safe forms of the GDI and window calls: each does nothing and answers 0
// when its handle is null.
BOOL SafeInvalidateRect(HWND window, const RECT* rect, BOOL erase);
HGDIOBJ SafeSelectObject(HDC dc, HGDIOBJ object);
BOOL SafeDeleteObject(HGDIOBJ object);

// The shared printer device context of print layout.
HDC AcquireSharedPrinterDC();
void ReleaseSharedPrinterDC(int n);
