// CCharFormatEx98: the editor library's character-format value over the
// 128-byte record in which the library and the rich-text control exchange
// the character format of a selection.  The record starts with the layout of
// CHARFORMATA and adds the underline words, the mixed effects, the
// symbol-font guards and the dominant bullet of a text.
//
// Every attribute reads and writes as a tri-state value: undefined means
// mixed in the selection when the record was read from the control, and
// "leave unchanged" when the record is applied to it.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include <richedit.h>
#include <uisupport/TriState.h>

#include <cstddef>

#include "TriStateUnderlineType.h"

class CKvCharFormat2;
class CQLT32;

// The record, byte for byte as the control lays it out.
struct tagDatCharFormatEx {
    UINT cbSize;            // always 60, the CHARFORMATA part
    DWORD dwMask;           // attributes carried (apply) or asked for (read)
    DWORD dwEffects;        // effect bits
    LONG yHeight;           // twips, stored as minus the absolute value
    LONG yOffset;           // twips; -4096 not given or mixed
    COLORREF crTextColor;   // -4096 not given or mixed
    BYTE bCharSet;          // the face's character set (2 symbol)
    BYTE bPitchAndFamily;
    char szFaceName[32];    // NUL-terminated, at most 31 characters
    BYTE bReserved1[2];
    DWORD dwUndefinedEffects;  // effect bits that are mixed (read) or left alone (apply)
    WORD wUnderlineStyle;   // 0 none, 1 solid, 2 dash, 3 dot
    WORD wUnderlineDouble;  // 0 single line, 1 double line
    WORD wUnderlineColor;   // colour index; always written as 0
    BYTE bReserved2[2];
    BOOL bDontChangeSymbolBullet;
    BOOL bDontChangeSymbol;
    BOOL bDominatFontIsNotSymbol;
    BOOL bPlainInSymbolFont;
    BOOL bMixedSymbol;
    char szBulletFaceName[32];  // dominant bullet's face, NUL-terminated
    char chBullet;              // dominant bullet's character
    BYTE bReserved3[3];
};

static_assert(sizeof(tagDatCharFormatEx) == 128, "the record is 128 bytes");
static_assert(offsetof(tagDatCharFormatEx, cbSize) == 0);
static_assert(offsetof(tagDatCharFormatEx, dwMask) == 4);
static_assert(offsetof(tagDatCharFormatEx, dwEffects) == 8);
static_assert(offsetof(tagDatCharFormatEx, yHeight) == 12);
static_assert(offsetof(tagDatCharFormatEx, yOffset) == 16);
static_assert(offsetof(tagDatCharFormatEx, crTextColor) == 20);
static_assert(offsetof(tagDatCharFormatEx, bCharSet) == 24);
static_assert(offsetof(tagDatCharFormatEx, bPitchAndFamily) == 25);
static_assert(offsetof(tagDatCharFormatEx, szFaceName) == 26);
static_assert(offsetof(tagDatCharFormatEx, bReserved1) == 58);
static_assert(offsetof(tagDatCharFormatEx, dwUndefinedEffects) == 60);
static_assert(offsetof(tagDatCharFormatEx, wUnderlineStyle) == 64);
static_assert(offsetof(tagDatCharFormatEx, wUnderlineDouble) == 66);
static_assert(offsetof(tagDatCharFormatEx, wUnderlineColor) == 68);
static_assert(offsetof(tagDatCharFormatEx, bReserved2) == 70);
static_assert(offsetof(tagDatCharFormatEx, bDontChangeSymbolBullet) == 72);
static_assert(offsetof(tagDatCharFormatEx, bDontChangeSymbol) == 76);
static_assert(offsetof(tagDatCharFormatEx, bDominatFontIsNotSymbol) == 80);
static_assert(offsetof(tagDatCharFormatEx, bPlainInSymbolFont) == 84);
static_assert(offsetof(tagDatCharFormatEx, bMixedSymbol) == 88);
static_assert(offsetof(tagDatCharFormatEx, szBulletFaceName) == 92);
static_assert(offsetof(tagDatCharFormatEx, chBullet) == 124);
static_assert(offsetof(tagDatCharFormatEx, bReserved3) == 125);
// The first 60 bytes are a CHARFORMATA.
static_assert(sizeof(CHARFORMATA) == 60);
static_assert(offsetof(tagDatCharFormatEx, crTextColor) == offsetof(CHARFORMATA, crTextColor));
static_assert(offsetof(tagDatCharFormatEx, szFaceName) == offsetof(CHARFORMATA, szFaceName));

class AFX_EXT_CLASS CCharFormatEx98 : public CObject {
    DECLARE_DYNAMIC(CCharFormatEx98)
public:
    // The effect index of the public accessors.
    // Of int: any number a caller passes is a value of the type, and one
    // that names no effect is refused.
    enum EFFECT : int {
        EFFECT_BOLD = 0,
        EFFECT_ITALIC = 1,
        EFFECT_ALLCAPS = 2,
    };

    // Mask and effect bits of the record (all capitals uses the bit that
    // CHARFORMAT calls protected; the character set travels with the face).
    static constexpr DWORD MASK_BOLD = 0x1;
    static constexpr DWORD MASK_ITALIC = 0x2;
    static constexpr DWORD MASK_UNDERLINE = 0x4;
    static constexpr DWORD MASK_STRIKEOUT = 0x8;
    static constexpr DWORD MASK_ALLCAPS = 0x10;
    static constexpr DWORD MASK_OFFSET = 0x10000000;
    static constexpr DWORD MASK_FACE = 0x20000000;
    static constexpr DWORD MASK_COLOR = 0x40000000;
    static constexpr DWORD MASK_SIZE = 0x80000000;
    static constexpr DWORD EFFECT_AUTOCOLOR = 0x40000000;
    // Every attribute bit but strike-out.
    static constexpr DWORD MASK_ALL = 0xF0000017;
    // The value of offset, colour and height fields that were not given or
    // are mixed.
    static constexpr LONG NOT_GIVEN = -4096;

    CCharFormatEx98();
    CCharFormatEx98(const CCharFormatEx98& other);
    CCharFormatEx98& operator=(const CCharFormatEx98& other);
    ~CCharFormatEx98() override;

    // All 128 bytes zero, then cbSize 60.
    void Init();
    void SetAllMasksOn();
    DWORD GetMask() const { return m_cf.dwMask; }
    void SetMask(DWORD dwMask) { m_cf.dwMask = dwMask; }

    CTriStateBOOL GetEffect(EFFECT effect) const;
    void SetEffect(EFFECT effect, const CTriStateBOOL& value);
    CTriStateBOOL GetBold() const { return GetEffect(EFFECT_BOLD); }
    CTriStateBOOL GetItalic() const { return GetEffect(EFFECT_ITALIC); }
    CTriStateBOOL GetAllCaps() const { return GetEffect(EFFECT_ALLCAPS); }
    int IsBold() const;
    int IsItalic() const;
    int IsAllCaps() const;

    CTriStateInt GetHeight() const;
    void SetHeight(const CTriStateInt& value);
    CTriStateInt GetOffset() const;
    void SetOffset(const CTriStateInt& value);
    CTriStateCOLORREF GetTextColor() const;
    void SetTextColor(const CTriStateCOLORREF& value);
    CTriStateString GetFaceName() const;
    void SetFaceName(const CTriStateString& value, BYTE charset);
    CTriStateInt GetCharSet() const;
    CTriStateUnderlineType GetUnderlineType() const;
    void SetUnderlineType(const CTriStateUnderlineType& value);

    void GetLogFont(LOGFONTA* pLogFont) const;
    void SetFromLogFont(const LOGFONTA* pLogFont);

    void CopyFrom(const CKvCharFormat2& other);
    void CopyTo(CKvCharFormat2* pOther) const;
    // Copies the attributes whose mask bits are in dwMask from other.
    void CopySelectedAttributes(const CCharFormatEx98& other, DWORD dwMask);
    // Makes undefined each attribute that other defines differently.
    void MarkConflictsAsUndefined(const CCharFormatEx98& other);

    // The CHARFORMATA part plus the undefined effects.
    int operator==(const CCharFormatEx98& other) const;

    // Through the control: apply the record to the selection, read the
    // selection's format into it, or read the dominant format of the whole
    // text.  Set the mask before reading (normally SetAllMasksOn).  The
    // editor object and the facade derive from CQLT32.
    void SetCharFormatEx(CQLT32* pQlt) const;
    void GetCharFormatEx(CQLT32* pQlt);
    void GetDominantCharFormat(CQLT32* pQlt);
    void GetDominantBulletChar(CString* pFace, char* pChar) const;

    // The guards that decide how the control applies the record.
    void SetDontChangeSymbol(int bullet, int symbol, int plain);
    int HasMixedSymbol() const;

protected:
    CTriStateBOOL _GetEffect(DWORD bit) const;
    void _SetEffect(const CTriStateBOOL& value, DWORD effectBit, DWORD maskBit);

    int operator==(const CHARFORMATA& cf) const;

    void SetDontChangeSymbolBullet(int value) { m_cf.bDontChangeSymbolBullet = value; }
    int GetDontChangeSymbolBullet() const { return m_cf.bDontChangeSymbolBullet; }
    void SetDontChangeSymbol(int value) { m_cf.bDontChangeSymbol = value; }
    int GetDontChangeSymbol() const { return m_cf.bDontChangeSymbol; }
    void SetDominatFontIsNotSymbol(int value) { m_cf.bDominatFontIsNotSymbol = value; }
    int GetDominatFontIsNotSymbol() const { return m_cf.bDominatFontIsNotSymbol; }

    tagDatCharFormatEx m_cf;
};

// A table of formats, for instance one per field class.
class AFX_EXT_CLASS CCharFormatEx98Array : public CObject {
    DECLARE_DYNAMIC(CCharFormatEx98Array)
public:
    // n default formats; a negative n raises the invalid-argument exception.
    explicit CCharFormatEx98Array(int n);
    ~CCharFormatEx98Array() override;

    // An index outside 0 ... size-1 raises the invalid-argument exception.
    CCharFormatEx98& GetAt(int index);
    const CCharFormatEx98& GetAt(int index) const;
    CCharFormatEx98& operator[](int index) { return GetAt(index); }
    void SetAt(int index, const CCharFormatEx98& format);
    int GetSize() const;

protected:
    CArray<CCharFormatEx98, const CCharFormatEx98&> m_array;
};
