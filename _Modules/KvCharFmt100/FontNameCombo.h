// CFontNameCombo: the typeface picker.  It lists the faces a device context
// offers, each marked by a small glyph when it is a TrueType or a device
// (printer) font, and exchanges the face and its character set as tri-state
// values: an empty field is a mixed face.
#pragma once
#include <uisupport/TransparentDIBSection.h>
#include <uisupport/TriState.h>

#include "EnumFonts.h"
#include "FontComboBase.h"

class AFX_EXT_CLASS CFontNameCombo : public CFontComboBase {
    DECLARE_DYNAMIC(CFontNameCombo)
public:
    CFontNameCombo();
    ~CFontNameCombo() override;

    // Refills the list with the faces of the character sets, sorted, and
    // selects the first.
    void Populate(CDC* pDC, const CArray<BYTE, BYTE>& charSets);
    // The selected face and its character set; a typed face that is not in
    // the list comes with an undefined character set; an empty field gives
    // an undefined face.
    void Get(CTriStateString* pFace, CTriStateInt* pCharSet) const;
    // Shows a face (matched without regard to case, in the given character
    // set when that is defined); an undefined face empties the field.
    void Set(const CTriStateString& face, const CTriStateInt& charSet);

    int GetDesiredWidth() const override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    // A picker created in code is owner-drawn from the start: a combo box
    // takes its drawing kind when its window is made.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void Configure() override;
    // The size of one glyph frame: half the glyph bitmap's width, its height.
    CSize GetBitmapFrameSize() const;
    const CEnumFonts_FontDesc* GetItemFont(int item) const;

    CEnumFonts_Faces m_faces;
    CTransparentDIBSection m_glyphs;
};
