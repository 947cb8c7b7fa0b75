/*
 * Measures rich text by laying it out in an editor engine and reading back line counts and line
 * extents. Each measuring method takes an engine of its own, loads the text at a width derived
 * from the document's page format and reads the result before the engine goes out of scope.
 * Nothing is cached, so a changed margin or paper size takes effect at the next call. The document
 * must outlive the measurer, which keeps only a pointer to it.
 */
#include "render/RenderExtent.h"

#include "document/VtDoc.h"
#include "render/FmtPage.h"
#include "render/RenderNoOutput.h"

#include <CharAtt.h>
#include <KvCharFormat2.h>
#include <RTFEngine.h>
#include <RichQlt.h>

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CRenderExtent, CObject)

namespace {

constexpr double kInchTwips = 1440.0;
constexpr double kInchColumns = 12.0;

// Loads the text in the complete exchange type, wraps it at the width and
// formats it.
void LoadAtWidth(CRichQlt& qlt, const char* rtf, int width) {
    qlt.SetSelFType(CRenderNoOutput::FTYPE_COMPLETE);
    // A null text is measured as an empty one.
    qlt.SetFText(rtf ? rtf : "");
    qlt.SetDocWidth(width);
    qlt.SetTextFormatted(-1);
}

}  // namespace

CRenderExtent::CRenderExtent(CVtDoc* pDoc) : m_pDoc(pDoc) {}

CRenderExtent::~CRenderExtent() = default;

// 1440 twips give 12 columns and 1441 give 13, so a text never gets fewer columns than it needs.
int CRenderExtent::TwipsToColumns(int twips) {
    return static_cast<int>(std::ceil(twips / kInchTwips * kInchColumns));
}

int CRenderExtent::ColumnsToTwips(int columns) {
    return static_cast<int>(std::ceil(columns / kInchColumns * kInchTwips));
}

int CRenderExtent::GetPrintableWidth() const { return m_pDoc->GetFmtPage().GetPrintableRect().Width(); }

int CRenderExtent::GetHeadingWidth() const { return m_pDoc->GetFmtPage().GetHeadingWidth(); }

int CRenderExtent::GetTextExtent(const char* rtf, BOOL /*bKeepTwips*/) const {
    const int width = GetPrintableWidth();
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    LoadAtWidth(qlt, rtf, width);
    // A text that wraps counts as filling the page, even if each of its lines ends short of the
    // margin.
    if (qlt.GetLineCount() > 1) return width;
    return static_cast<int>(qlt.GetLineExtent(0));
}

int CRenderExtent::GetMaxLineWidth(const char* rtf, BOOL /*bKeepTwips*/) const {
    const int width = GetPrintableWidth();
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    // The double width lets a line somewhat too long for the page stay whole while it is measured.
    // With 9360 printable twips, a 10000-twip line is measured unwrapped and then cut to 9360
    // below.
    LoadAtWidth(qlt, rtf, 2 * width);
    LONG widest = 0;
    const LONG count = qlt.GetLineCount();
    for (LONG line = 0; line < count; ++line) widest = std::max(widest, qlt.GetLineExtent(line));
    return static_cast<int>(std::min<LONG>(widest, width));
}

int CRenderExtent::GetWrappedWidth(const char* rtf) const {
    if (!rtf || !*rtf) return 0;
    CStringArray lines;
    CRenderNoOutput::RtfSplitLines(rtf, lines, GetPrintableWidth());
    int widest = 0;
    // A piece that still wraps when measured alone counts as the full printable width.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) widest = std::max(widest, GetTextExtent(lines[i]));
    return widest;
}

int CRenderExtent::GetBulletIndent() const {
    // A copy, so removing the underline leaves the document's font table unchanged.
    CCharAtt heading = m_pDoc->GetFontTable()[CXFontTable::FC_HEADING];
    heading.SetUnderlineType(CTriStateUnderlineType::UNDERLINE_NONE);
    CKvCharFormat2 format;
    heading.CopyTo(&format);
    CString rtf;
    {
        // The inner block ends this engine before GetTextExtent takes another; the text has been
        // copied out by then.
        CRTFEngine engine;
        engine.Get().SetASCII("E  ", format);
        rtf = engine.Get().GetRTF();
    }
    return GetTextExtent(rtf);
}

int CRenderExtent::GetBulletWidth() const { return GetTextExtent(m_pDoc->GetBulletStyle().GetBulletAsRTF()); }

int CRenderExtent::GetPlainTextGap(BOOL /*bKeepTwips*/) const { return 0; }

void CRenderExtent::ReflowRtf(CString& rtf) const {
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    qlt.SetDocWidth(GetPrintableWidth());
    qlt.SetSelFType(CRenderNoOutput::FTYPE_COMPLETE);
    qlt.SetFText(rtf);
    qlt.SetTextFormatted(-1);
    // The bullets are fixed up after formatting and before the text is read back, so the returned
    // text includes the change.
    qlt.FixupBlockBullet(0);
    rtf = qlt.GetFText();
}
