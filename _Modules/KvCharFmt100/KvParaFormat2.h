// CKvParaFormat2: the paragraph format that the editor, the rich-text front
// end and the document model exchange, over its own 188-byte PARAFORMAT2.
#pragma once
#include "KvParaFormatBase.h"

class AFX_EXT_CLASS CKvParaFormat2 : public CKvParaFormatBase {
public:
    enum ALIGNMENT2 : int {
        ALIGNMENT2_LEFT = PFA_LEFT,
        ALIGNMENT2_RIGHT = PFA_RIGHT,
        ALIGNMENT2_CENTER = PFA_CENTER,
        ALIGNMENT2_JUSTIFY = PFA_JUSTIFY,
    };
    typedef CTriState<ALIGNMENT2, ALIGNMENT2_LEFT> CTriState_ALIGNMENT2;

    // The record's wNumbering as stored; further values are the platform's.
    enum NUMBERING2 : int {
        NUMBERING2_NONE = 0,
        NUMBERING2_BULLET = PFN_BULLET,
    };
    typedef CTriState<NUMBERING2, NUMBERING2_NONE> CTriState_NUMBERING2;

    // Of int, as the character format's effects are: any number is a value
    // of the type, and one that names no effect is refused.
    enum EFFECT2 : int {
        EFFECT2_NONE = 0,
        EFFECT2_DONOTHYPHEN,
        EFFECT2_KEEP,
        EFFECT2_KEEPNEXT,
        EFFECT2_NOLINENUMBER,
        EFFECT2_NOWIDOWCONTROL,
        EFFECT2_PAGEBREAKBEFORE,
        EFFECT2_RTLPARA,
        EFFECT2_SIDEBYSIDE,
        EFFECT2_TABLE,
    };

    struct EFFECT_RECORD {
        int key;
        DWORD dwMask;
        DWORD wEffect;
    };
    static const EFFECT_RECORD m_effectLookup[10];

    CKvParaFormat2();
    CKvParaFormat2(const PARAFORMAT2& pf);
    CKvParaFormat2(const CKvParaFormat2& other);
    // Clear, then copy the smaller of the source's cbSize and the own cbSize
    // from the start of the source, cbSize included.
    CKvParaFormat2& operator=(const PARAFORMAT2& pf);
    CKvParaFormat2& operator=(const CKvParaFormat2& other);
    // A version-1 record: its 156 bytes, the rest of the record zero.
    CKvParaFormat2& operator=(const PARAFORMAT& pf);

    void Clear();
    const PARAFORMAT2& GetPARAFORMAT2() const { return m_pf2; }

    CTriState_ALIGNMENT2 GetAlignment2() const;
    void SetAlignment2(const CTriState_ALIGNMENT2& value);
    CTriState_NUMBERING2 GetNumbering() const;
    void SetNumbering2(const CTriState_NUMBERING2& value);
    CTriStateInt GetDYSpaceBefore() const;
    void SetDYSpaceBefore(const CTriStateInt& value);
    CTriStateInt GetDYSpaceAfter() const;
    void SetDYSpaceAfter(const CTriStateInt& value);
    CTriStateInt GetDYLineSpacing() const;
    void SetDYLineSpacing(const CTriStateInt& value);
    CTriStateInt GetStyle() const;
    void SetStyle(const CTriStateInt& value);
    CTriStateInt GetShadingWeight() const;
    void SetShadingWeight(const CTriStateInt& value);
    CTriStateInt GetNumberingStart() const;
    void SetNumberingStart(const CTriStateInt& value);
    CTriStateInt GetNumberingStyle() const;
    void SetNumberingStyle(const CTriStateInt& value);
    CTriStateInt GetNumberingTab() const;
    void SetNumberingTab(const CTriStateInt& value);
    CTriStateInt GetBorderSpace() const;
    void SetBorderSpace(const CTriStateInt& value);

    // Plain fields outside the mask.
    int GetLineSpacingRule() const { return m_pf2.bLineSpacingRule; }
    void SetLineSpacingRule(int value) { m_pf2.bLineSpacingRule = (BYTE)value; }
    int GetShadingStyle() const { return m_pf2.wShadingStyle; }
    void SetShadingStyle(int value) { m_pf2.wShadingStyle = (WORD)value; }
    int GetBorderWidth() const { return m_pf2.wBorderWidth; }
    void SetBorderWidth(int value) { m_pf2.wBorderWidth = (WORD)value; }
    int GetBorders() const { return m_pf2.wBorders; }
    void SetBorders(int value) { m_pf2.wBorders = (WORD)value; }

    CTriStateBOOL GetEffect(EFFECT2 effect) const;
    void SetEffect(EFFECT2 effect, const CTriStateBOOL& value);

protected:
    void _Construct() { Clear(); }
    static const EFFECT_RECORD* LookupEffect(EFFECT2 effect);

    PARAFORMAT2 m_pf2;
};

typedef CKvParaFormat2::CTriState_ALIGNMENT2 CTriState_ALIGNMENT2;
typedef CKvParaFormat2::CTriState_NUMBERING2 CTriState_NUMBERING2;
