#include "FontSizeCombo.h"

#include <uisupport/SetNoRedraw.h>

#include <cstdlib>
#include <locale>
#include <sstream>

#include "EnumFonts.h"

IMPLEMENT_DYNAMIC(CFontSizeCombo, CFontComboBase)

namespace {
constexpr int kTwipsPerPoint = 20;
constexpr int kMaxSizeLength = 4;
}  // namespace

CFontSizeCombo::CFontSizeCombo() : m_nMinSize(4), m_nUnused(11), m_nMaxSize(72), m_pDC(nullptr) {}

CFontSizeCombo::~CFontSizeCombo() = default;

void CFontSizeCombo::SetMinMax(int nMin, int nUnused, int nMax) {
    m_nMinSize = nMin;
    m_nUnused = nUnused;
    m_nMaxSize = nMax;
}

int CFontSizeCombo::GetDesiredWidth() const { return GetTextSize("12").cx + GetButtonWidth(); }

CString CFontSizeCombo::TwipsToString(int twips) const {
    int halfPoints = (2 * twips + 10) / 20;
    CString text;
    if (halfPoints % 2 != 0)
        text.Format("%.1f", halfPoints / 2.0);
    else
        text.Format("%ld", (long)(halfPoints / 2));
    return text;
}

int CFontSizeCombo::StringToTwips(LPCSTR lpszText) const {
    CString text(lpszText ? lpszText : "");
    text.Trim();
    if (text.IsEmpty())
        return 0;
    // Read the way "%f" reads, in the C locale whatever the user's is.
    std::istringstream in{std::string((LPCSTR)text)};
    in.imbue(std::locale::classic());
    float points = 0;
    if (!(in >> points))
        return 0;
    float twips = points * kTwipsPerPoint;
    // Beyond int there is no size to keep: the range limit takes over.
    if (twips >= 2147483520.0f)
        return 2147483647;
    if (twips <= -2147483520.0f)
        return -2147483647;
    return (int)twips;
}

int CFontSizeCombo::ForceRange(int twips) const {
    int size = twips < 0 ? -twips : twips;
    if (size < m_nMinSize * kTwipsPerPoint)
        size = m_nMinSize * kTwipsPerPoint;
    if (size > m_nMaxSize * kTwipsPerPoint)
        size = m_nMaxSize * kTwipsPerPoint;
    return size;
}

CTriStateInt CFontSizeCombo::GetSizeTwips() const {
    CString text;
    int item = GetCurSel();
    if (item >= 0)
        GetLBText(item, text);
    else
        GetWindowText(text);
    text.Trim();
    if (text.IsEmpty())
        return CTriStateInt();
    return CTriStateInt(ForceRange(StringToTwips(text)));
}

void CFontSizeCombo::SetSizeTwips(const CTriStateInt& twips) {
    if (!twips.IsDefined()) {
        SetCurSel(-1);
        SetWindowText("");
        return;
    }
    CString text = TwipsToString(ForceRange(twips.GetValue()));
    int item = FindStringExact(-1, text);
    if (item >= 0) {
        SetCurSel(item);
    } else {
        SetCurSel(-1);
        SetWindowText(text);
    }
}

void CFontSizeCombo::EnumFontSizes(CDC* pDC, LPCSTR lpszFaceName, BOOL bRestore) {
    CString face(lpszFaceName ? lpszFaceName : "");
    if (pDC == m_pDC && face.CompareNoCase(m_strFaceName) == 0)
        return;
    m_pDC = pDC;
    m_strFaceName = face;
    {
        CSetNoRedraw noRedraw(this);
        LimitText(kMaxSizeLength);
        CTriStateInt current = GetSizeTwips();
        ResetContent();

        CArray<int, int> sizes;
        CEnumFonts_Sizes collector;
        collector.EnumSizes(pDC, face, &sizes, ANSI_CHARSET);
        for (INT_PTR i = 0; i < sizes.GetSize(); ++i) {
            int size = sizes[i];
            if (size >= m_nMinSize * kTwipsPerPoint && size <= m_nMaxSize * kTwipsPerPoint)
                AddString(TwipsToString(size));
        }
        if (GetCount() > 0 && bRestore)
            SetSizeTwips(current);
    }
    Invalidate(TRUE);
}
