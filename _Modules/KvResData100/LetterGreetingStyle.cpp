// The letter greeting style and its RTF form.
#include "LetterGreetingStyle.h"

#include <RTFEngine.h>

#include <cstdio>

#include "ModelStrings.h"
#include "resource.h"

namespace {

constexpr int kGreetingHeightTwips = 220;

}  // namespace

CLetterGreetingStyle::CLetterGreetingStyle() : m_style(GREETING_TITLE_LAST) { Clear(); }

CLetterGreetingStyle::CLetterGreetingStyle(const CLetterGreetingStyle& other)
    : CObject(), m_style(other.m_style), m_cf(other.m_cf) {}

CLetterGreetingStyle& CLetterGreetingStyle::operator=(const CLetterGreetingStyle& other) {
    m_style = other.m_style;
    m_cf = other.m_cf;
    return *this;
}

CLetterGreetingStyle::~CLetterGreetingStyle() = default;

void CLetterGreetingStyle::Clear() {
    m_style = GREETING_TITLE_LAST;
    m_cf.Clear();
    m_cf.SetFaceName(CTriStateString(CString("Arial")));
    m_cf.SetHeight(CTriStateInt(kGreetingHeightTwips));
}

void CLetterGreetingStyle::GetStyleDepictions(CStringArray* depictions) {
    depictions->RemoveAll();
    const CString patterns = LoadModelString(IDS_GREETING_STYLES);
    CString piece;
    for (int i = 0; AfxExtractSubString(piece, patterns, i, '\n'); ++i) depictions->Add(piece);
}

CString CLetterGreetingStyle::GetAsRTF() const {
    CString number;
    number.Format("%d", (int)m_style);
    CRTFEngine engine(IRichTextEditor::FLAGS_NONE);
    engine.Get().SetASCII(number, m_cf, CCharRange::rangeAll);
    return engine.Get().GetRTF(CCharRange::rangeAll);
}

void CLetterGreetingStyle::SetFromRTF(const char* rtf) {
    Clear();
    if (!rtf || !*rtf) return;
    CRTFEngine engine(IRichTextEditor::FLAGS_NONE);
    IRichTextEditor& editor = engine.Get();
    editor.SetRTF(rtf, CCharRange::rangeAll);
    editor.GetCharFormat(&m_cf, CCharRangeSL(0, 1));
    const CString text = editor.GetASCII(CCharRange::rangeAll);
    int number = 0;
    // A number that names no pattern is taken as the first pattern, so that
    // the greeting list is never asked for a pattern it does not have.
    if (std::sscanf(text, "%d", &number) == 1 && number >= 0 && number < GREETING_COUNT)
        m_style = (GREETING_STYLE)number;
}
