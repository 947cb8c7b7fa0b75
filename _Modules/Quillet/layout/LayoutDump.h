// Layout diagnostics: light objects over a control's layout records that
// describe a paragraph, its lines, its chunks ("words") and its fonts as
// text, for inspecting layout results.  They read the layout exactly as
// painting uses it and change nothing: a paragraph is not laid out for
// them, so one that isn't describes only the chunks and lines it holds.
//
// A switch selects the metrics: set, the reference metrics (line widths
// with reference space widths, widths measured on the reference device
// context); clear, the display metrics.
//
// This header brings in the class library; engine headers don't include it.
#pragma once

#include <afx.h>

#include <cstdint>

struct TEXT;
struct TEXTPAR;
struct TEXTLINE;
struct TEXTCHUNK;
struct FONTREC;
class CQLT32Ctrl;

// The control's layout as a whole.
class CDebugProperties : public CObject {
public:
    explicit CDebugProperties(CQLT32Ctrl* control) : m_control(control) {}
    ~CDebugProperties() override;

    // The description of paragraph n with every x moved by x and every y
    // by y, in the reference metrics; empty for no such paragraph.
    CString Describe(int32_t n, int32_t x, int32_t y) const;
    // The same as an automation string (the caller frees it).
    BSTR DescribeAsBstr(int32_t n, int32_t x, int32_t y) const;
    // The paragraph that holds document line number line (the numbers the
    // page layout writes), or -1 when no laid-out paragraph holds it.
    int32_t ParagraphOfDocLine(int32_t line) const;

private:
    CQLT32Ctrl* m_control;
};

// One paragraph, by index.
class CParagraph : public CObject {
public:
    CParagraph(CQLT32Ctrl* control, int32_t index) : m_control(control), m_index(index) {}
    ~CParagraph() override;

    CQLT32Ctrl* Control() const { return m_control; }
    int32_t Index() const { return m_index; }
    TEXT* Document() const;
    TEXTPAR* Par() const;  // null when the index lies outside the document

    // Left edge, top, left edge + text width, top + height.
    RECT Rect() const;

    int32_t RunCount() const;
    // Run i starts where run i - 1 ends (both capped at the character
    // count), so its length is never negative; -1 for a bad index.
    int32_t RunStart(int32_t i) const;
    int32_t RunLength(int32_t i) const;
    int32_t RunFont(int32_t i) const;

    int32_t ChunkCount() const;
    int32_t ChunkStart(int32_t i) const;  // character offset; -1 for a bad index
    int32_t ChunkChars(int32_t i) const;  // -1 for a bad index

    int32_t LineCount() const;
    int32_t LineFirstChar(int32_t i) const;  // -1 for a bad index
    // Up to the next line's first character (the last line: to the end).
    int32_t LineChars(int32_t i) const;

    // Header, tabs, lines with their words, fonts.
    CString Describe(int32_t x, int32_t y, bool reference) const;

private:
    CQLT32Ctrl* m_control;
    int32_t m_index;
};

// One line of a paragraph.
class CLine : public CObject {
public:
    CLine(const CParagraph& par, int32_t index) : m_par(par), m_index(index) {}
    ~CLine() override;

    const CParagraph& Paragraph() const { return m_par; }
    int32_t Index() const { return m_index; }
    const TEXTLINE* Record() const;  // null when the line does not exist

    int32_t ChunkCount() const;
    // Paragraph top + the heights of the earlier lines.
    int32_t Top() const;
    // The aligned start painting uses; 0 when bit 2 of the alignment is set.
    int32_t Left() const;
    // widthRef with the switch, else widthDisp.
    int32_t Width(bool reference) const;
    int32_t Height() const;
    int32_t FirstChunk() const;
    // Left, top, left + width, top + height.
    RECT Rect(bool reference) const;

    // "empty" when the line does not exist.
    CString Describe(int32_t x, int32_t y, bool reference) const;

private:
    const CParagraph& m_par;
    int32_t m_index;
};

// One chunk of a paragraph.
class CWord : public CObject {
public:
    CWord(const CParagraph& par, int32_t index) : m_par(par), m_index(index) {}
    ~CWord() override;

    const CParagraph& Paragraph() const { return m_par; }
    int32_t Index() const { return m_index; }
    const TEXTCHUNK* Chunk() const;  // null when the chunk does not exist

    // The chunk's characters; empty for a released object.
    CString Text() const;
    // "", "TAB", "PageBreak", "SoftBreak", "Ole", "Delete" or "Other".
    const char* KindName() const;
    // The signed correction kept in bits 6-15 of the chunk's flags.
    int32_t WidthCorrection() const;
    // The stored width, with the switch plus the correction (not for a tab).
    int32_t Width(bool reference) const;
    // The line the chunk ends on, or -1.
    int32_t Line() const;
    // The line's left + the widths of the earlier chunks of the line.
    int32_t Left(bool reference) const;
    // The chunk's characters measured run by run in the runs' fonts.
    int32_t MeasuredWidth(bool reference) const;

    CString Describe(int32_t x, bool reference) const;

private:
    const CParagraph& m_par;
    int32_t m_index;
};

// One record of the font table.
class CQltFont : public CObject {
public:
    CQltFont(CQLT32Ctrl* control, int32_t index) : m_control(control), m_index(index) {}
    ~CQltFont() override;

    const FONTREC* Record() const;  // null outside the table

    // Empty outside the table.
    CString Describe(bool reference) const;
    // Width of count characters in the font: the reference font on the
    // reference device context when the switch is set and the document has
    // one, else the display font on the display measuring context;
    // upper-cased for an all-caps font.
    int32_t TextWidth(const char* text, int count, bool reference) const;

private:
    CQLT32Ctrl* m_control;
    int32_t m_index;
};
