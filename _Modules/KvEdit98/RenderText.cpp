// The fixed-width plain-text renderer: tokens, tab stops, the ruler and the
// line buffer, and the export of a whole editor.
#include "RenderText.h"

#include "QLT32_Emulator.h"
#include "RichQlt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

namespace {

constexpr unsigned char kBulletByte = 0x95;

bool IsWhite(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

std::string TrimLeft(const std::string& text) {
    size_t first = 0;
    while (first < text.size() && IsWhite(text[first])) ++first;
    return text.substr(first);
}

std::string TrimRight(const std::string& text) {
    size_t last = text.size();
    while (last > 0 && IsWhite(text[last - 1])) --last;
    return text.substr(0, last);
}

LONG Length(const std::string& text) { return static_cast<LONG>(text.size()); }

}  // namespace

// ---- CTab

CTab::CTab(LONG position, EJust just) : m_lPosition(position), m_eJust(just) {}

CTab::CTab(const CTab& other) : m_lPosition(other.m_lPosition), m_eJust(other.m_eJust) {}

CTab& CTab::operator=(const CTab& other) {
    m_lPosition = other.m_lPosition;
    m_eJust = other.m_eJust;
    return *this;
}

// ---- CTabList

CTabList::CTabList() = default;

CTabList::CTabList(const CTabList& other) : m_nDefaultStep(other.m_nDefaultStep) {
    for (const CTab* tab = other.m_pFirst; tab; tab = tab->m_pNext) AddTail(new CTab(*tab));
}

CTabList& CTabList::operator=(const CTabList& other) {
    if (this == &other) return *this;
    KillAll();
    m_nDefaultStep = other.m_nDefaultStep;
    for (const CTab* tab = other.m_pFirst; tab; tab = tab->m_pNext) AddTail(new CTab(*tab));
    return *this;
}

CTabList::~CTabList() { KillAll(); }

BOOL CTabList::IsEmpty() const { return m_pFirst == nullptr; }
CTab* CTabList::GetHead() const { return m_pFirst; }
CTab* CTabList::GetTail() const { return m_pLast; }

void CTabList::AddHead(CTab* tab) {
    tab->m_pPrev = nullptr;
    tab->m_pNext = m_pFirst;
    if (m_pFirst)
        m_pFirst->m_pPrev = tab;
    else
        m_pLast = tab;
    m_pFirst = tab;
}

void CTabList::AddTail(CTab* tab) {
    tab->m_pNext = nullptr;
    tab->m_pPrev = m_pLast;
    if (m_pLast)
        m_pLast->m_pNext = tab;
    else
        m_pFirst = tab;
    m_pLast = tab;
}

void CTabList::InsertBefore(CTab* where, CTab* tab) {
    if (!where || where == m_pFirst) {
        if (!where)
            AddTail(tab);
        else
            AddHead(tab);
        return;
    }
    tab->m_pNext = where;
    tab->m_pPrev = where->m_pPrev;
    where->m_pPrev->m_pNext = tab;
    where->m_pPrev = tab;
}

void CTabList::InsertAfter(CTab* where, CTab* tab) {
    if (!where || where == m_pLast) {
        if (!where)
            AddHead(tab);
        else
            AddTail(tab);
        return;
    }
    tab->m_pPrev = where;
    tab->m_pNext = where->m_pNext;
    where->m_pNext->m_pPrev = tab;
    where->m_pNext = tab;
}

CTab* CTabList::RemoveHead() {
    CTab* head = m_pFirst;
    if (!head) return nullptr;
    m_pFirst = head->m_pNext;
    if (m_pFirst)
        m_pFirst->m_pPrev = nullptr;
    else
        m_pLast = nullptr;
    head->m_pNext = head->m_pPrev = nullptr;
    return head;
}

void CTabList::KillAll() {
    while (CTab* tab = RemoveHead()) delete tab;
}

void CTabList::AddTab(CTab* tab) {
    CTab* at = m_pFirst;
    while (at && at->m_lPosition < tab->m_lPosition) at = at->m_pNext;
    if (at && at->m_lPosition == tab->m_lPosition) {
        at->m_eJust = tab->m_eJust;
        delete tab;
        return;
    }
    InsertBefore(at, tab);
}

CTab CTabList::NextTabLocation(const CRuler& ruler) const {
    const LONG column = ruler.GetColumn();
    const LONG leftIndent = ruler.GetLeftIndent();
    CTab stop;
    const CTab* tab = m_pFirst;
    while (tab && tab->m_lPosition <= column) tab = tab->m_pNext;
    if (tab) {
        stop = *tab;
    } else {
        // The default stops lie one before every multiple of the step.
        const LONG step = m_nDefaultStep > 0 ? m_nDefaultStep : 8;
        LONG position = column + step - (column % step) - 1;
        if (position == column) position = column + step - 1;
        if (column < leftIndent && ruler.IsFirstLine()) position = leftIndent;
        if (position > ruler.GetRightMargin()) position = leftIndent;
        stop = CTab(position, CTab::left);
    }
    if (column < leftIndent && leftIndent < stop.m_lPosition) stop = CTab(leftIndent, CTab::left);
    return stop;
}

void CTabList::Display(std::ostream& out) const {
    out << "-----\n";
    for (const CTab* tab = m_pFirst; tab; tab = tab->m_pNext) {
        const char* kind = tab->m_eJust == CTab::right ? "R " : tab->m_eJust == CTab::centre ? "C " : "L ";
        out << kind << tab->m_lPosition << "\n";
    }
    out << "-----\n";
}

// ---- CRuler

CRuler::CRuler() = default;

void CRuler::SetDefaultRuler(EJust just, LONG leftMargin, LONG leftIndent, LONG firstIndent, LONG rightMargin) {
    m_eDefJust = just;
    m_lDefLeftMargin = leftMargin;
    m_lDefLeftIndent = leftIndent;
    m_lDefFirstIndent = firstIndent;
    m_lDefRightMargin = rightMargin;
}

void CRuler::SetRuler(EJust just, LONG leftMargin, LONG leftIndent, LONG firstIndent, LONG rightMargin) {
    m_eJust = just;
    m_lLeftMargin = leftMargin;
    m_lLeftIndent = leftIndent;
    m_lFirstIndent = firstIndent;
    m_lRightMargin = rightMargin;
}

void CRuler::DefaultRuler() {
    SetRuler(m_eDefJust, m_lDefLeftMargin, m_lDefLeftIndent, m_lDefFirstIndent, m_lDefRightMargin);
    m_lColumn = m_lDefFirstIndent;
    m_tabs.KillAll();
}

void CRuler::SetJustification(EJust just) { m_eJust = just; }
void CRuler::SetLeftMargin(LONG leftMargin) { m_lLeftMargin = leftMargin; }
void CRuler::SetLeftIndent(LONG leftIndent) { m_lLeftIndent = leftIndent; }
void CRuler::SetFirstIndent(LONG firstIndent) { m_lFirstIndent = firstIndent; }
void CRuler::SetRightMargin(LONG rightMargin) { m_lRightMargin = rightMargin; }
void CRuler::SetTab(LONG position, CTab::EJust just) { m_tabs.AddTab(new CTab(position, just)); }

void CRuler::GetTextJustificationStart(int& start) const {
    for (const CTab* tab = m_tabs.GetHead(); tab; tab = tab->m_pNext)
        if (tab->m_lPosition > start && tab->m_lPosition < m_lColumn) start = static_cast<int>(tab->m_lPosition);
}

// ---- CBuffer

CBuffer::CBuffer() : m_line(kLineSize, ' ') {}

std::string CBuffer::Space(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), ' '); }

LONG CBuffer::RightMargin(const CRuler& ruler) const {
    return std::clamp(ruler.m_lRightMargin, LONG{0}, GetLineSize() - 1);
}

LONG CBuffer::Clamp(LONG column) const { return std::clamp(column, LONG{0}, GetLineSize() - 1); }

LONG CBuffer::LeftIndent(const CRuler& ruler) const {
    return std::clamp(ruler.m_lLeftIndent, LONG{0}, GetLineSize() - 2);
}

LONG CBuffer::LineStart(const CRuler& ruler) const {
    if (!ruler.m_bFirstLine) return LeftIndent(ruler);
    const LONGLONG start = LONGLONG{ruler.m_lLeftIndent} + ruler.m_lFirstIndent;
    return static_cast<LONG>(std::clamp(start, LONGLONG{0}, LONGLONG{GetLineSize() - 2}));
}

void CBuffer::Fit(const CRuler& ruler) {
    // Room for the widest margin asked for, and its line feed.
    const LONG wanted = std::clamp(ruler.m_lRightMargin, LONG{0}, kMaxColumns) + 1;
    if (wanted > GetLineSize()) m_line.resize(static_cast<size_t>(wanted), ' ');
}

void CBuffer::Fill(LONG from, LONG to, char ch) {
    from = std::max(from, LONG{0});
    to = std::min(to, GetLineSize());
    for (LONG i = from; i < to; ++i) m_line[static_cast<size_t>(i)] = ch;
}

// Whatever is put on the line is written by the next Flush: every wrapped
// line of a paragraph and every line feed, even of an empty paragraph.
void CBuffer::Put(CRuler& ruler, char ch) {
    m_bHasContent = 1;
    ruler.m_lColumn = Clamp(ruler.m_lColumn);
    m_line[static_cast<size_t>(ruler.m_lColumn++)] = ch;
}

void CBuffer::Append(const std::string& word, CRuler& ruler, std::ostream& out) {
    for (char ch : word) {
        // The last place of the line is kept for its line feed: a word that
        // reaches it goes on on the next line.
        if (ruler.m_lColumn >= GetLineSize() - 1) WrapLine(ruler, out);
        Put(ruler, ch);
    }
}

void CBuffer::AddText(const std::string& text, CRuler& ruler, std::ostream& out) {
    Fit(ruler);
    m_bHasContent = 1;
    CParser parser(text);
    for (CParser::EToken token = parser.Scan(0); token != CParser::tokenEnd; token = parser.Scan(0)) {
        if (m_bInTab) {
            switch (token) {
            case CParser::tokenTab:
            case CParser::tokenLineEnd: {
                m_bInTab = 0;
                std::string pending = m_pending;
                TabOut(pending, ruler, out);
                pending += token == CParser::tokenTab ? '\t' : '\n';
                AddText(pending, ruler, out);
                break;
            }
            case CParser::tokenBullet:
                m_pending += '*';
                break;
            default:
                m_pending += parser.GetText();
                break;
            }
            continue;
        }
        switch (token) {
        case CParser::tokenTab:
            if (ruler.m_tabs.NextTabLocation(ruler).m_eJust != CTab::left) {
                m_bInTab = 1;
                AddWord(" ", ruler, out);
                m_pending.clear();
            } else {
                AddWord(" ", ruler, out);
                TabOut(std::string(), ruler, out);
            }
            break;
        case CParser::tokenLineEnd:
            NewLine(ruler, out);
            break;
        case CParser::tokenBullet:
            AddWord("*", ruler, out);
            break;
        default:
            AddWord(parser.GetText(), ruler, out);
            break;
        }
    }
}

void CBuffer::AddWord(const std::string& word, CRuler& ruler, std::ostream& out) {
    const LONG start = LineStart(ruler);
    const LONG column = ruler.m_lColumn;
    if (ruler.m_bFirstLine && column < start) {
        PadLeftMargin(ruler);
        Append(word, ruler, out);
    } else if (ruler.m_bFirstLine || column >= ruler.m_lLeftIndent) {
        if (column + Length(word) > RightMargin(ruler)) {
            const std::string trimmed = TrimLeft(word);
            if (trimmed.empty()) return;
            // A word on a line that holds nothing but its indent stays there
            // rather than leave an empty line behind.
            if (column > start) WrapLine(ruler, out);
            Append(trimmed, ruler, out);
        } else {
            Append(word, ruler, out);
        }
    } else {
        PadLeftMargin(ruler);
        Append(word, ruler, out);
    }
}

void CBuffer::PadLeftMargin(CRuler& ruler) {
    const LONG n = LineStart(ruler);
    Fill(0, n, ' ');
    ruler.m_lColumn = n;
}

void CBuffer::WrapLine(CRuler& ruler, std::ostream& out) {
    if (ruler.m_eJust == CRuler::justified) JustifyText(ruler);
    Put(ruler, '\n');
    Flush(ruler, out);
    const LONG indent = LeftIndent(ruler);
    Fill(0, indent, ' ');
    ruler.m_lColumn = indent;
    ruler.m_bFirstLine = 0;
}

void CBuffer::NewLine(CRuler& ruler, std::ostream& out) {
    Put(ruler, '\n');
    Flush(ruler, out);
    Fill(0, RightMargin(ruler), ' ');
    ruler.m_bFirstLine = 1;
    ruler.m_lColumn = LineStart(ruler);
    ConfigureNewLine(ruler);
}

void CBuffer::ConfigureNewLine(CRuler& ruler) {
    ruler.m_lColumn = 0;
    ruler.m_bFirstLine = 1;
    const CTab stop = ruler.m_tabs.NextTabLocation(ruler);
    ruler.m_lColumn = std::clamp(std::min(stop.m_lPosition, LineStart(ruler)), LONG{0}, GetLineSize() - 2);
}

void CBuffer::TabOut(const std::string& text, CRuler& ruler, std::ostream& out) {
    const CTab stop = ruler.m_tabs.NextTabLocation(ruler);
    const LONG column = ruler.m_lColumn;
    const LONG position = stop.m_lPosition;
    switch (stop.m_eJust) {
    case CTab::left:
        if (column < position) {
            Fill(column, position, ' ');
            ruler.m_lColumn = Clamp(position);
        } else if (column > position) {
            NewLine(ruler, out);
            Fill(0, position, ' ');
            ruler.m_lColumn = Clamp(position);
        }
        break;
    case CTab::right: {
        // The text ends just before the stop.
        const LONG start = position - Length(TrimRight(text));
        if (column < start) {
            Fill(column, position, ' ');
            ruler.m_lColumn = Clamp(start);
        } else if (column > position && ruler.m_lLeftMargin < start) {
            NewLine(ruler, out);
            Fill(0, position - Length(text), ' ');
            ruler.m_lColumn = Clamp(start);
        }
        break;
    }
    case CTab::centre: {
        const LONG start = position - Length(text) / 2;
        if (column < start && start < RightMargin(ruler)) {
            Fill(column, position, ' ');
            ruler.m_lColumn = Clamp(start);
        }
        break;
    }
    }
}

void CBuffer::JustifyText(CRuler& ruler) {
    const LONG column = Clamp(ruler.m_lColumn);
    auto at = [this](int i) { return m_line[static_cast<size_t>(i)]; };
    // The spreading starts after a leading bullet and after the last tab
    // stop before the column.
    int start = 0;
    while (start < column && (at(start) == ' ' || at(start) == '*')) ++start;
    ruler.GetTextJustificationStart(start);
    while (start < column && at(start) == ' ') ++start;
    if (start >= column) return;

    const std::string text = TrimLeft(TrimRight(std::string(&m_line[static_cast<size_t>(start)],
                                                            static_cast<size_t>(column - start))));
    const LONG extra = RightMargin(ruler) - Length(text) - start;
    const LONG gaps = static_cast<LONG>(std::count_if(text.begin(), text.end(), IsWhite));
    if (gaps == 0) return;

    const LONG each = std::max(extra, LONG{0}) / gaps;
    LONG more = std::max(extra, LONG{0}) % gaps;
    std::string spread = text;
    // From the rightmost gap to the leftmost; the rightmost take the rest.
    for (size_t i = spread.size(); i-- > 0;) {
        if (!IsWhite(spread[i])) continue;
        LONG insert = each;
        if (more > 0) {
            ++insert;
            --more;
        }
        spread.insert(i, static_cast<size_t>(insert), ' ');
    }
    const LONG end = std::min(start + Length(spread), GetLineSize() - 1);
    std::memcpy(&m_line[static_cast<size_t>(start)], spread.data(), static_cast<size_t>(end - start));
    ruler.m_lColumn = end;
}

void CBuffer::Border(char ch, CRuler& ruler, std::ostream& out) {
    Fit(ruler);
    // The rule goes on a line of its own, never over text.
    EndLine(ruler, out);
    const LONG margin = RightMargin(ruler);
    Fill(0, margin, ch);
    m_line[static_cast<size_t>(margin)] = '\n';
    ruler.m_lColumn = margin + 1;
    m_bHasContent = 1;
    Flush(ruler, out);
    Fill(0, LeftIndent(ruler), ' ');
    ruler.m_lColumn = LineStart(ruler);
}

void CBuffer::Flush(CRuler& ruler, std::ostream& out) {
    if (m_bHasContent) {
        const LONG start = LineStart(ruler);
        const LONG column = std::clamp(ruler.m_lColumn, LONG{0}, GetLineSize());
        if (column < start) {
            out.write(m_line.data(), column);
        } else {
            const LONG margin = RightMargin(ruler);
            // Right and centred lines are placed by their width with the
            // line feed; a line the text ended without one is placed as if
            // it had it.
            const LONG width = column > 0 && m_line[static_cast<size_t>(column - 1)] == '\n' ? column : column + 1;
            LONG lead = start;
            if (ruler.m_eJust == CRuler::centre)
                lead = start + static_cast<LONG>(std::lround((margin - width) / 2.0));
            else if (ruler.m_eJust == CRuler::right)
                lead = start + margin - width + 1;
            out << Space(static_cast<int>(lead));
            out.write(m_line.data() + start, column - start);
        }
    }
    out.flush();
    ruler.m_lColumn = 0;
    std::fill(m_line.begin(), m_line.end(), ' ');
    m_bHasContent = 0;
}

void CBuffer::PlacePending(CRuler& ruler, std::ostream& out) {
    if (!m_bInTab) return;
    m_bInTab = 0;
    const std::string pending = m_pending;
    m_pending.clear();
    TabOut(pending, ruler, out);
    AddText(pending, ruler, out);
}

BOOL CBuffer::HoldsText(const CRuler& ruler) const {
    const auto end = m_line.begin() + Clamp(ruler.m_lColumn);
    return std::any_of(m_line.begin(), end, [](char c) { return c != ' '; });
}

void CBuffer::EndLine(CRuler& ruler, std::ostream& out) {
    PlacePending(ruler, out);
    if (m_bHasContent && HoldsText(ruler)) NewLine(ruler, out);
}

// ---- CParser

CParser::CParser(const std::string& text) : m_buffer(text.begin(), text.end()) { m_buffer.resize(text.size() + 5, 0); }

CParser::EToken CParser::Scan(int keepSpaces) {
    m_text.clear();
    char ch = m_buffer[m_nPos];
    while (ch == '\r') ch = m_buffer[++m_nPos];
    switch (static_cast<unsigned char>(ch)) {
    case 0:
        return m_eType = tokenEnd;
    case '\t':
        ++m_nPos;
        return m_eType = tokenTab;
    case '\n':
        ++m_nPos;
        return m_eType = tokenLineEnd;
    case kBulletByte:
        ++m_nPos;
        m_text = "*";
        return m_eType = tokenBullet;
    case ' ':
        if (!keepSpaces) {
            ++m_nPos;
            m_text = " ";
            return m_eType = tokenSpace;
        }
        break;
    default:
        break;
    }
    // A word: its first character, then up to the next stop.
    m_text += ch;
    ++m_nPos;
    for (;;) {
        const char next = m_buffer[m_nPos];
        const unsigned char code = static_cast<unsigned char>(next);
        if (code == 0 || next == '\t' || next == '\n' || next == '\r' || code == kBulletByte) break;
        if (next == ' ' && keepSpaces != 1) break;
        m_text += next;
        ++m_nPos;
    }
    return m_eType = tokenWord;
}

// ---- CRenderText

CRenderText::CRenderText(std::ostream& out) : m_pOut(&out) {}

CRenderText::CRenderText(const CRenderText& other) = default;
CRenderText& CRenderText::operator=(const CRenderText& other) = default;

CRenderText::~CRenderText() {
    m_buffer.PlacePending(m_ruler, *m_pOut);
    m_buffer.Flush(m_ruler, *m_pOut);
    // The ruler's tabs go with its list.
}

void CRenderText::AddText(const std::string& text) { m_buffer.AddText(text, m_ruler, *m_pOut); }
void CRenderText::Border() { m_buffer.Border('_', m_ruler, *m_pOut); }
void CRenderText::BorderMid() { m_buffer.Border('-', m_ruler, *m_pOut); }
void CRenderText::BorderTilde() { m_buffer.Border('~', m_ruler, *m_pOut); }

void CRenderText::DefaultRuler() {
    // An unfinished line is ended under the ruler it was written with.
    m_buffer.EndLine(m_ruler, *m_pOut);
    m_ruler.DefaultRuler();
    m_buffer.Flush(m_ruler, *m_pOut);
}

void CRenderText::DisplayTabs() {}

LONG CRenderText::GetTextExtent(const char* text) const {
    return text ? static_cast<LONG>(std::strlen(text)) : 0;
}

LONG CRenderText::ConvertToRenderCoord(LONG twips) const {
    return static_cast<LONG>(LONGLONG{twips} * m_ruler.GetCharsPerInch() / 1440);
}

LONG CRenderText::RenderCoordToTwips(LONG columns) const {
    return static_cast<LONG>(LONGLONG{columns} * 1440 / m_ruler.GetCharsPerInch());
}

void CRenderText::ExportFormatedAscii(CRichQlt& editor) {
    CQLT32_Emulator& control = editor;
    const LONG width = control.GetDocWidth();
    const LONG columns = ConvertToRenderCoord(width);
    m_ruler.SetDefaultRuler(CRuler::left, 0, 0, 0, columns);
    DefaultRuler();

    const LONG count = control.numParagraphs();
    for (LONG i = 0; i < count; ++i) {
        control.SetSelect(0);
        control.SetCurPar(i);
        control.SetCurChar(0);
        control.SetSelToPar(i);
        control.SetSelToChar(32000);

        DefaultRuler();
        const short alignment = control.GetAlignment();
        if (alignment >= CRuler::left && alignment <= CRuler::justified)
            m_ruler.SetJustification(static_cast<CRuler::EJust>(alignment));
        m_ruler.SetLeftIndent(ConvertToRenderCoord(control.GetLeftIndent()));
        m_ruler.SetFirstIndent(ConvertToRenderCoord(control.GetFirstLineIndent()));
        m_ruler.SetRightMargin(ConvertToRenderCoord(width - control.GetRightIndent()));

        const short tabs = control.GetTabCount();
        for (short j = 0; j < tabs; ++j) {
            LONG position = ConvertToRenderCoord(control.GetTabLocations(j));
            // Stops just short of the right edge are taken as on it.
            if (position < columns && position >= columns - 4) position = columns;
            const short kind = control.GetTabAlignment(j);
            m_ruler.SetTab(position, kind == 1 ? CTab::centre : kind == 2 ? CTab::right : CTab::left);
        }
        // The border is read while the paragraph stands alone in the
        // selection: the selection below reaches into the next one.
        const BOOL border = control.GetBorder() != 0;

        control.SetSelect(0);
        control.SetCurPar(i);
        control.SetCurChar(0);
        if (i + 1 < count) {
            control.SetSelToPar(i + 1);
            control.SetSelToChar(0);
        } else {
            control.SetSelToPar(i);
            control.SetSelToChar(32000);
        }
        control.PrepareFontForAsciiExport();
        AddText(std::string(control.GetSelText()));
        if (border) BorderMid();
    }
}
