// One character style of a document's font table: a LOGFONT (its height in
// twips, negative), the capitals flag, the text colour and the underline
// kind, with its saved form and its conversions to and from the editor's
// and the format library's character formats.
#pragma once
#include <afxwin.h>

#include "TriStateUnderlineType.h"

class CCharFormatEx98;
class CKvCharFormat2;

class AFX_EXT_CLASS CCharAtt : public CObject {
    DECLARE_SERIAL(CCharAtt)
public:
    typedef CTriStateUnderlineType::UNDERLINE_TYPE UNDERLINE_TYPE;

    CCharAtt();
    CCharAtt(const CCharAtt& other);
    CCharAtt& operator=(const CCharAtt& other);
    ~CCharAtt() override;
    // The 60-byte font record byte for byte, capitals, colour and kind.
    int operator==(const CCharAtt& other) const;

    // A property bag (version 2, colour, capitals, underline code), then
    // the WORD 50 and the 50-byte font image.
    void Serialize(CArchive& ar) override;
    void AssertValid() const override {}
    void Dump(CDumpContext&) const override {}

    void CopyTo(CCharFormatEx98* out) const;
    void CopyFrom(const CCharFormatEx98* format);
    void CopyTo(CKvCharFormat2* out) const;
    void CopyFrom(const CKvCharFormat2* format);

    void GetLogfont(LOGFONTA* out) const;
    int IsCapitalized() const { return m_bCapitalize; }
    void SetCapitalize(int on) { m_bCapitalize = on; }
    // The colour as documents show it: black while coloured text is
    // switched off (feature 10), though the stored colour is kept and saved.
    COLORREF GetColorForeground() const;
    void SetColorForeground(COLORREF colour) { m_crForeground = colour; }
    // The colour held and saved, whether or not it is shown.
    COLORREF GetStoredColorForeground() const { return m_crForeground; }

    void SetUnderlineType(UNDERLINE_TYPE kind);
    UNDERLINE_TYPE GetUnderlineType() const;
    // Stores minus h as the font height.
    void SetHeightTwips(int h) { m_font.lfHeight = -h; }
    void SetItalic(int on) { m_font.lfItalic = (BYTE)(on ? 1 : 0); }
    void SetStrikeout(int on) { m_font.lfStrikeOut = (BYTE)(on ? 1 : 0); }
    void SetFontWeight(long weight) { m_font.lfWeight = (LONG)weight; }
    void SetPitchAndFamily(BYTE pitchAndFamily) { m_font.lfPitchAndFamily = pitchAndFamily; }
    // At most 31 characters of the face, always terminated.
    void SetTypeface(const char* face, BYTE charset);

    // Whether documents show their text colours (feature 10).
    static BOOL AreColorsShown();

protected:
    friend class CXFontTable;

    void Clear();
    // Underline kind to saved code (toCode) or saved code to kind.
    static int Translate(int value, BOOL toCode);
    static void ReadLogFont(CArchive& ar, LOGFONTA* font);
    static void WriteLogFont(CArchive& ar, const LOGFONTA* font);
    // Replaces the old screen faces; nonzero when it replaced one.
    static int SubstituteFlexFont(LOGFONTA* font);

    LOGFONTA m_font;
    int m_bCapitalize;
    COLORREF m_crForeground;
    UNDERLINE_TYPE m_underline;
};
