// CRenderText: rich text as fixed-width plain text.  Paragraph alignment,
// indents, left, right and centred tab stops, bullets and rules are kept as
// far as a monospaced page allows; lengths in twips become columns at ten
// characters per inch.
//
// The work is split into small classes: CParser cuts a text into tokens,
// CTab and CTabList hold tab stops, CRuler holds margins, indents,
// justification, the tab stops and the current column, and CBuffer builds
// one output line and writes it to the stream.
#pragma once
#include <afxwin.h>

#include <iosfwd>
#include <string>
#include <vector>

class CRichQlt;
class CRuler;

// One tab stop.  Copying a tab copies its position and justification, never
// its place in a list.
class AFX_EXT_CLASS CTab {
public:
    enum EJust : int {
        left = 0,
        right = 1,
        centre = 2,
    };

    CTab(LONG position = 0, EJust just = left);
    CTab(const CTab& other);
    CTab& operator=(const CTab& other);

    LONG m_lPosition;
    EJust m_eJust;
    CTab* m_pNext = nullptr;
    CTab* m_pPrev = nullptr;
};

// The explicit tab stops of a ruler, sorted by position.  The list owns its
// tabs; copying a list copies every stop.
class AFX_EXT_CLASS CTabList {
public:
    CTabList();
    CTabList(const CTabList& other);
    CTabList& operator=(const CTabList& other);
    ~CTabList();

    BOOL IsEmpty() const;
    CTab* GetHead() const;
    CTab* GetTail() const;
    void AddHead(CTab* tab);
    void AddTail(CTab* tab);
    void InsertBefore(CTab* where, CTab* tab);
    void InsertAfter(CTab* where, CTab* tab);
    // Unlinks the first tab and gives it to the caller; null when empty.
    CTab* RemoveHead();
    void KillAll();
    // Sorted insert.  A stop at a position already held replaces that one's
    // justification and is freed.
    void AddTab(CTab* tab);
    // The stop the next tab moves to from the ruler's column.
    CTab NextTabLocation(const CRuler& ruler) const;
    // A list of the stops for reading: one line "L 12", "R 40" or "C 30"
    // per stop between lines of five dashes.
    void Display(std::ostream& out) const;

    int m_nDefaultStep = 8;

private:
    CTab* m_pFirst = nullptr;
    CTab* m_pLast = nullptr;
};

// Margins, indents, justification, tab stops and the current column of the
// line being built, all in columns.
class AFX_EXT_CLASS CRuler {
public:
    enum EJust : int {
        left = 0,
        right = 1,
        centre = 2,
        justified = 3,
    };

    CRuler();

    void SetDefaultRuler(EJust just, LONG leftMargin, LONG leftIndent, LONG firstIndent, LONG rightMargin);
    void SetRuler(EJust just, LONG leftMargin, LONG leftIndent, LONG firstIndent, LONG rightMargin);
    // The defaults become the current values; the column goes to the
    // default first indent and every tab stop is removed.
    void DefaultRuler();
    void SetJustification(EJust just);
    void SetLeftMargin(LONG leftMargin);
    void SetLeftIndent(LONG leftIndent);
    void SetFirstIndent(LONG firstIndent);
    void SetRightMargin(LONG rightMargin);
    void SetTab(LONG position, CTab::EJust just);
    // Moves start to every stop, taken in order, that lies after start and
    // before the column: start ends at the last stop before the column.
    void GetTextJustificationStart(int& start) const;

    EJust GetJustification() const { return m_eJust; }
    LONG GetColumn() const { return m_lColumn; }
    LONG GetLeftMargin() const { return m_lLeftMargin; }
    LONG GetRightMargin() const { return m_lRightMargin; }
    LONG GetLeftIndent() const { return m_lLeftIndent; }
    LONG GetFirstIndent() const { return m_lFirstIndent; }
    BOOL IsFirstLine() const { return m_bFirstLine != 0; }
    int GetCharsPerInch() const { return m_nCharsPerInch; }
    const CTabList& GetTabs() const { return m_tabs; }

private:
    friend class CBuffer;

    EJust m_eJust = left;
    CTabList m_tabs;
    int m_bFirstLine = 1;
    int m_nCharsPerInch = 10;
    EJust m_eDefJust = left;
    LONG m_lDefLeftMargin = 0;
    LONG m_lDefRightMargin = 0;
    LONG m_lDefLeftIndent = 0;
    LONG m_lDefFirstIndent = 0;
    LONG m_lColumn = 0;
    LONG m_lLeftMargin = 0;
    LONG m_lRightMargin = 80;
    LONG m_lLeftIndent = 0;
    LONG m_lFirstIndent = 0;
};

// One output line under construction.  Positions are columns; positions not
// yet written hold spaces.  The line holds at least 1024 characters and
// grows to the widest right margin it is asked to fill (up to kMaxColumns
// columns), never per character; nothing is ever written past its end: a
// word that would run past it is broken onto the next line, and margins,
// indents and stops beyond it are taken at its last column.
class AFX_EXT_CLASS CBuffer {
public:
    static constexpr LONG kLineSize = 1024;
    static constexpr LONG kMaxColumns = 32768;

    CBuffer();

    void AddText(const std::string& text, CRuler& ruler, std::ostream& out);
    void AddWord(const std::string& word, CRuler& ruler, std::ostream& out);
    void TabOut(const std::string& text, CRuler& ruler, std::ostream& out);
    void NewLine(CRuler& ruler, std::ostream& out);
    void ConfigureNewLine(CRuler& ruler);
    void PadLeftMargin(CRuler& ruler);
    void WrapLine(CRuler& ruler, std::ostream& out);
    void JustifyText(CRuler& ruler);
    void Border(char ch, CRuler& ruler, std::ostream& out);
    void Flush(CRuler& ruler, std::ostream& out);
    // Text still collected after a right or centre tab, placed at its stop
    // as if the text had ended there, so that it is never lost.
    void PlacePending(CRuler& ruler, std::ostream& out);
    // Ends a line that holds text, with what is collected after a tab.
    void EndLine(CRuler& ruler, std::ostream& out);
    static std::string Space(int n);

    // The number of characters the line holds.
    LONG GetLineSize() const { return static_cast<LONG>(m_line.size()); }

private:
    // The line's last usable column plus one: the right margin, at most the
    // line's size less the room for the line feed.
    LONG RightMargin(const CRuler& ruler) const;
    // A column kept inside the line.
    LONG Clamp(LONG column) const;
    // Start column of the line being built: left indent plus first indent
    // on a first line, else the left indent; never negative.
    LONG LineStart(const CRuler& ruler) const;
    LONG LeftIndent(const CRuler& ruler) const;
    void Fit(const CRuler& ruler);
    BOOL HoldsText(const CRuler& ruler) const;
    void Fill(LONG from, LONG to, char ch);
    void Put(CRuler& ruler, char ch);
    void Append(const std::string& word, CRuler& ruler, std::ostream& out);

    std::vector<char> m_line;
    std::string m_pending;
    int m_bInTab = 0;
    int m_bHasContent = 0;
};

// Cuts a text into tokens.  It reads a copy of its own, so the text may be
// changed or fed again while it is being read.
class AFX_EXT_CLASS CParser {
public:
    enum EToken : int {
        tokenTab = 1,
        tokenSpace = 2,
        tokenWord = 3,
        tokenLineEnd = 4,
        tokenBullet = 5,
        tokenEnd = 6,
    };

    explicit CParser(const std::string& text);

    // Reads the next token.  With keepSpaces 1 a word takes in spaces; with
    // another nonzero value a word may start with a space but stops at the
    // next one.
    EToken Scan(int keepSpaces);
    EToken GetType() const { return m_eType; }
    const std::string& GetText() const { return m_text; }

private:
    std::vector<char> m_buffer;
    size_t m_nPos = 0;
    EToken m_eType = tokenEnd;
    std::string m_text;
};

class AFX_EXT_CLASS CRenderText {
public:
    // The stream stays the caller's and must outlive the renderer.
    explicit CRenderText(std::ostream& out);
    CRenderText(const CRenderText& other);
    CRenderText& operator=(const CRenderText& other);
    // Writes what is left of the line.
    virtual ~CRenderText();

    void AddText(const std::string& text);
    void Border();
    void BorderMid();
    void BorderTilde();
    void DefaultRuler();
    void DisplayTabs();
    LONG GetTextExtent(const char* text) const;
    LONG ConvertToRenderCoord(LONG twips) const;
    LONG RenderCoordToTwips(LONG columns) const;
    // Writes every paragraph of the editor.
    void ExportFormatedAscii(CRichQlt& editor);

    // The ruler the text is fed under: its defaults, current values and
    // tab stops.
    CRuler& GetRuler() { return m_ruler; }

private:
    std::ostream* m_pOut;
    CBuffer m_buffer;
    CRuler m_ruler;
};
