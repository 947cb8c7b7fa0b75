#include "FontSample_RichEditCtrl.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// What the text area keeps clear inside the border.
constexpr int kBorder = 1;
constexpr int kMarginX = 2;
constexpr int kMarginY = 1;

// The attributes a 60-byte record carries; the rest came with the 84-byte
// record.
constexpr DWORD kFirstVersionMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED |
                                    CFM_LINK | CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET;

// The format of new text in an empty control: 10-point Arial in the
// automatic colour, without effects.
CKvCharFormat2 DefaultFormat() {
    CKvCharFormat2 format;
    format.SetFaceName(CTriStateString("Arial"));
    format.SetCharSet(CTriStateInt(ANSI_CHARSET));
    format.SetHeight(CTriStateInt(200));
    format.SetOffset(CTriStateInt(0));
    format.SetTextColor(CTriStateCOLORREF((COLORREF)CKvCharFormatBase::AUTO_COLOR));
    for (int effect = CKvCharFormatBase::EFFECT_BOLD; effect <= CKvCharFormatBase::EFFECT_PROTECTED; ++effect)
        format.SetEffect((CKvCharFormatBase::EFFECT)effect, CTriStateBOOL(FALSE));
    format.SetEffect2(CKvCharFormat2::EFFECT2_ALLCAPS, CTriStateBOOL(FALSE));
    format.SetUnderlineType(CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_NONE));
    return format;
}

bool SameFormat(const CKvCharFormat2& a, const CKvCharFormat2& b) {
    return memcmp(&a.GetCHARFORMAT2(), &b.GetCHARFORMAT2(), sizeof(CHARFORMAT2A)) == 0;
}

int TwipsToPixels(CDC* pDC, int twips) { return ::MulDiv(twips, pDC->GetDeviceCaps(LOGPIXELSY), 1440); }

COLORREF DrawnColor(const CKvCharFormat2& format) {
    const CTriStateCOLORREF color = format.GetTextColor();
    if (!color.IsDefined() || color.GetValue() == (COLORREF)CKvCharFormatBase::AUTO_COLOR)
        return ::GetSysColor(COLOR_WINDOWTEXT);
    return color.GetValue() & 0xFFFFFF;
}

// The underline kind a format draws: the underline type when it is given,
// else a single line for the plain underline effect.
BYTE UnderlineOf(const CKvCharFormat2& format) {
    const CTriStateUnderlineType type = format.GetUnderlineType();
    if (type.IsDefined())
        return (BYTE)type.GetValue();
    return format.GetEffect(CKvCharFormatBase::EFFECT_UNDERLINE).GetValue() ? CFU_UNDERLINE : CFU_UNDERLINENONE;
}

void MakeLogFont(CDC* pDC, const CKvCharFormat2& format, LOGFONTA* pLogFont) {
    memset(pLogFont, 0, sizeof *pLogFont);
    const CTriStateInt height = format.GetHeight();
    pLogFont->lfHeight = -std::max(1, TwipsToPixels(pDC, height.IsDefined() && height.GetValue() > 0 ? height.GetValue() : 200));
    pLogFont->lfWeight = format.GetBold().GetValue() ? FW_BOLD : FW_NORMAL;
    pLogFont->lfItalic = format.GetItalic().GetValue() ? TRUE : FALSE;
    pLogFont->lfCharSet = (BYTE)format.GetCharSet().GetValue();
    pLogFont->lfOutPrecision = OUT_DEFAULT_PRECIS;
    pLogFont->lfClipPrecision = CLIP_DEFAULT_PRECIS;
    pLogFont->lfQuality = DEFAULT_QUALITY;
    pLogFont->lfPitchAndFamily = format.GetPitchAndFamily();
    const CString face = format.GetFaceName().GetString();
    lstrcpynA(pLogFont->lfFaceName, face.IsEmpty() ? "Arial" : (LPCSTR)face, LF_FACESIZE);
}

// The fonts of one layout or painting pass, one per distinct format.
class CFontSet {
public:
    explicit CFontSet(CDC* pDC) : m_pDC(pDC) {}
    CFontSet(const CFontSet&) = delete;
    CFontSet& operator=(const CFontSet&) = delete;

    CFont* Get(const CKvCharFormat2& format, TEXTMETRICA* pMetrics) {
        for (Entry& entry : m_entries)
            if (SameFormat(entry.format, format)) {
                *pMetrics = entry.metrics;
                return entry.font.get();
            }
        Entry entry{format, std::make_unique<CFont>(), TEXTMETRICA{}};
        LOGFONTA lf;
        MakeLogFont(m_pDC, format, &lf);
        entry.font->CreateFontIndirect(&lf);
        CFont* old = m_pDC->SelectObject(entry.font.get());
        ::GetTextMetricsA(m_pDC->GetSafeHdc(), &entry.metrics);
        m_pDC->SelectObject(old);
        *pMetrics = entry.metrics;
        m_entries.push_back(std::move(entry));
        return m_entries.back().font.get();
    }

private:
    struct Entry {
        CKvCharFormat2 format;
        std::unique_ptr<CFont> font;
        TEXTMETRICA metrics;
    };
    CDC* m_pDC;
    std::vector<Entry> m_entries;
};

}  // namespace

IMPLEMENT_DYNAMIC(CFontSample_RichEditCtrl, CFontSample_Base)

BEGIN_MESSAGE_MAP(CFontSample_RichEditCtrl, CFontSample_Base)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_PRINTCLIENT, &CFontSample_RichEditCtrl::OnPrintClient)
END_MESSAGE_MAP()

CFontSample_RichEditCtrl::CFontSample_RichEditCtrl()
    : m_newTextFormat(DefaultFormat()), m_nSelStart(0), m_nSelEnd(0), m_bTextArea(FALSE) {}

CFontSample_RichEditCtrl::~CFontSample_RichEditCtrl() = default;

// ---------------------------------------------------------------------------
// The text and its formats.

void CFontSample_RichEditCtrl::SetWindowTextA(const char* lpszText) {
    const CKvCharFormat2 format = m_formats.empty() ? m_newTextFormat : m_formats.front();
    m_strText = lpszText != nullptr ? lpszText : "";
    m_formats.assign((size_t)m_strText.GetLength(), format);
    m_nSelStart = m_nSelEnd = 0;
    if (::IsWindow(m_hWnd))
        Invalidate(TRUE);
}

void CFontSample_RichEditCtrl::SetSel(LONG nStart, LONG nEnd) {
    const LONG length = m_strText.GetLength();
    if (nStart < 0) {
        m_nSelStart = m_nSelEnd = length;
        return;
    }
    if (nEnd < 0 || nEnd > length)
        nEnd = length;
    nStart = std::min(nStart, length);
    m_nSelStart = std::min(nStart, nEnd);
    m_nSelEnd = std::max(nStart, nEnd);
}

BOOL CFontSample_RichEditCtrl::SetSelectionCharFormat(const CHARFORMAT2A& cf) {
    if (cf.cbSize < sizeof(CHARFORMATA))
        return FALSE;
    const CKvCharFormat2 record(cf);  // cbSize bytes, at most 84
    DWORD mask = record.GetMask();
    if (cf.cbSize < sizeof(CHARFORMAT2A))
        mask &= kFirstVersionMask;
    if (m_nSelStart == m_nSelEnd) {
        m_newTextFormat.CopySelectedAttributes(record, mask);
        return TRUE;
    }
    for (LONG i = m_nSelStart; i < m_nSelEnd; ++i)
        m_formats[(size_t)i].CopySelectedAttributes(record, mask);
    if (::IsWindow(m_hWnd))
        Invalidate(TRUE);
    return TRUE;
}

CString CFontSample_RichEditCtrl::GetDrawnText() const {
    CString drawn = m_strText;
    for (int i = 0; i < drawn.GetLength(); ++i) {
        if (!m_formats[(size_t)i].GetAllCaps().GetValue())
            continue;
        char c = drawn[i];
        ::CharUpperBuffA(&c, 1);
        drawn.SetAt(i, c);
    }
    return drawn;
}

// ---------------------------------------------------------------------------
// The window.

void CFontSample_RichEditCtrl::CreateTextArea() {
    CRect client;
    GetClientRect(&client);
    m_rcFormat = client;
    m_rcFormat.DeflateRect(kBorder + kMarginX, kBorder + kMarginY);
    m_bTextArea = TRUE;
}

void CFontSample_RichEditCtrl::PreSubclassWindow() {
    CFontSample_Base::PreSubclassWindow();
    if (!m_bTextArea)
        CreateTextArea();
}

int CFontSample_RichEditCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFontSample_Base::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_bTextArea)
        CreateTextArea();
    return 0;
}

void CFontSample_RichEditCtrl::OnSize(UINT nType, int cx, int cy) {
    CFontSample_Base::OnSize(nType, cx, cy);
    CreateTextArea();
    Invalidate(TRUE);
}

BOOL CFontSample_RichEditCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

// ---------------------------------------------------------------------------
// Layout and painting.

void CFontSample_RichEditCtrl::Layout(CDC* pDC, std::vector<PIECE>* pPieces, std::vector<int>* pLeft,
                                      std::vector<int>* pWidth) const {
    pPieces->clear();
    const CString drawn = GetDrawnText();
    const int length = drawn.GetLength();
    CFontSet fonts(pDC);
    std::vector<int> width((size_t)length, 0), left((size_t)length, 0);
    std::vector<TEXTMETRICA> metrics((size_t)length);
    for (int i = 0; i < length; ++i) {
        CFont* old = pDC->SelectObject(fonts.Get(m_formats[(size_t)i], &metrics[(size_t)i]));
        const char c = drawn[i];
        SIZE size{};
        if (c != '\r' && c != '\n')
            ::GetTextExtentPoint32A(pDC->GetSafeHdc(), &c, 1, &size);
        width[(size_t)i] = size.cx;
        pDC->SelectObject(old);
    }

    // Lines: words wrap at the right edge of the text area; a word wider
    // than the area breaks between characters; CR, LF or CR LF ends a line.
    const int areaWidth = std::max(1, m_rcFormat.Width());
    int top = m_rcFormat.top;
    int start = 0;
    while (start < length) {
        int end = start;  // one past the last character on the line
        int x = 0;
        int lastBreak = -1;  // one past the last blank on the line
        bool lineBreak = false;
        for (; end < length; ++end) {
            const char c = drawn[end];
            if (c == '\r' || c == '\n') {
                lineBreak = true;
                break;
            }
            // Blanks hang past the edge; the first character always fits.
            if (c != ' ' && end > start && x + width[(size_t)end] > areaWidth) {
                if (lastBreak > start)
                    end = lastBreak;
                break;
            }
            x += width[(size_t)end];
            if (c == ' ')
                lastBreak = end + 1;
        }
        int next = end;  // the first character of the next line
        if (lineBreak) {
            next = end + 1;
            if (drawn[end] == '\r' && next < length && drawn[next] == '\n')
                ++next;
        }

        int ascent = 0, descent = 0;
        for (int i = start; i < end; ++i) {
            const int offset = TwipsToPixels(pDC, m_formats[(size_t)i].GetOffset().GetValue());
            ascent = std::max(ascent, (int)metrics[(size_t)i].tmAscent + offset);
            descent = std::max(descent, (int)metrics[(size_t)i].tmDescent - offset);
        }
        if (start == end && start < length)
            ascent = metrics[(size_t)start].tmAscent, descent = metrics[(size_t)start].tmDescent;
        const int baseline = top + ascent;

        x = m_rcFormat.left;
        for (int i = start; i < end;) {
            int j = i + 1;
            while (j < end && SameFormat(m_formats[(size_t)j], m_formats[(size_t)i]))
                ++j;
            PIECE piece;
            piece.nFirst = i;
            piece.nCount = j - i;
            piece.nBaseline = baseline - TwipsToPixels(pDC, m_formats[(size_t)i].GetOffset().GetValue());
            int right = x;
            for (int k = i; k < j; ++k) {
                left[(size_t)k] = right;
                right += width[(size_t)k];
            }
            const TEXTMETRICA& tm = metrics[(size_t)i];
            piece.rect.SetRect(x, piece.nBaseline - tm.tmAscent, right, piece.nBaseline + tm.tmDescent);
            pPieces->push_back(piece);
            x = right;
            i = j;
        }
        top = baseline + descent;
        start = next;
    }
    if (pLeft != nullptr)
        *pLeft = std::move(left);
    if (pWidth != nullptr)
        *pWidth = std::move(width);
}

void CFontSample_RichEditCtrl::DrawLines(CDC* pDC, const PIECE& piece, const std::vector<int>& left,
                                         const std::vector<int>& width, const TEXTMETRICA& tm) const {
    const CKvCharFormat2& format = m_formats[(size_t)piece.nFirst];
    const COLORREF color = DrawnColor(format);
    const int thick = std::max(1, (int)(tm.tmAscent + tm.tmDescent) / 16);
    if (format.GetEffect(CKvCharFormatBase::EFFECT_STRIKEOUT).GetValue())
        pDC->FillSolidRect(piece.rect.left, piece.nBaseline - (int)tm.tmAscent / 3, piece.rect.Width(), thick, color);

    const BYTE kind = UnderlineOf(format);
    if (kind == CFU_UNDERLINENONE)
        return;
    const BYTE style = kind & 0x7F;
    const bool twoLines = kind == CFU_UNDERLINEDOUBLE || (kind & 0x80) != 0;
    const int y = piece.nBaseline + std::max(1, (int)tm.tmDescent / 3);
    // The stretches to underline: the whole piece, or only its words.
    std::vector<std::pair<int, int>> spans;
    if (kind == CFU_UNDERLINEWORD) {
        for (int i = piece.nFirst; i < piece.nFirst + piece.nCount; ++i)
            if (m_strText[i] != ' ')
                spans.emplace_back(left[(size_t)i], left[(size_t)i] + width[(size_t)i]);
    } else {
        spans.emplace_back(piece.rect.left, piece.rect.right);
    }
    for (int line = 0; line < (twoLines ? 2 : 1); ++line) {
        const int ly = y + line * thick * 2;
        for (const auto& span : spans) {
            if (style == CFU_UNDERLINEDOTTED || style == CFU_UNDERLINEDASH) {
                const int on = style == CFU_UNDERLINEDOTTED ? thick : thick * 4;
                const int step = on + (style == CFU_UNDERLINEDOTTED ? thick : thick * 2);
                for (int x = span.first; x < span.second; x += step)
                    pDC->FillSolidRect(x, ly, std::min(on, span.second - x), thick, color);
            } else {
                pDC->FillSolidRect(span.first, ly, span.second - span.first, thick, color);
            }
        }
    }
}

void CFontSample_RichEditCtrl::OnPaint() {
    CPaintDC dc(this);
    Paint(&dc);
}

LRESULT CFontSample_RichEditCtrl::OnPrintClient(WPARAM wParam, LPARAM) {
    Paint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 0;
}

void CFontSample_RichEditCtrl::Paint(CDC* pDC) {
    CDC& dc = *pDC;
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    CBrush frame(::GetSysColor(COLOR_WINDOWFRAME));
    dc.FrameRect(&client, &frame);

    std::vector<PIECE> pieces;
    std::vector<int> left, width;
    Layout(&dc, &pieces, &left, &width);
    const CString drawn = GetDrawnText();
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&m_rcFormat);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    CFontSet fonts(&dc);
    for (const PIECE& piece : pieces) {
        const CKvCharFormat2& format = m_formats[(size_t)piece.nFirst];
        TEXTMETRICA tm;
        CFont* old = dc.SelectObject(fonts.Get(format, &tm));
        dc.SetTextColor(DrawnColor(format));
        const CString text = drawn.Mid(piece.nFirst, piece.nCount);
        dc.TextOut(piece.rect.left, piece.rect.top, text);
        DrawLines(&dc, piece, left, width, tm);
        dc.SelectObject(old);
    }
    dc.RestoreDC(saved);
}
