// CFontSizeCombo: the point-size picker.  It lists the sizes of one face in
// points and exchanges the size in twips (20 per point) as a tri-state
// value: an empty field is a mixed size.
#pragma once
#include <uisupport/TriState.h>

#include "FontComboBase.h"

class AFX_EXT_CLASS CFontSizeCombo : public CFontComboBase {
    DECLARE_DYNAMIC(CFontSizeCombo)
public:
    CFontSizeCombo();
    ~CFontSizeCombo() override;

    // The smallest and largest point sizes offered; the middle value is
    // kept but not used.
    void SetMinMax(int nMin, int nUnused, int nMax);
    // Fills the list with the sizes of the face that lie in range; nothing
    // happens for the device context and face (in any case) of the last
    // fill.  With bRestore the size shown before is shown again.
    void EnumFontSizes(CDC* pDC, LPCSTR lpszFaceName, BOOL bRestore);
    void SetSizeTwips(const CTriStateInt& twips);
    CTriStateInt GetSizeTwips() const;

    int GetDesiredWidth() const override;

protected:
    // Twips as points, rounded to the nearest half point: "12", "10.5".
    CString TwipsToString(int twips) const;
    // Points as twips, truncated; 0 for an empty text or one with no number.
    int StringToTwips(LPCSTR lpszText) const;
    // The absolute value, limited to the range offered.
    int ForceRange(int twips) const;

    int m_nMinSize;
    int m_nUnused;
    int m_nMaxSize;
    CDC* m_pDC;
    CString m_strFaceName;
};
