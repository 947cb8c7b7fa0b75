// CKvCharFormat2: the character format of the whole system, over its own
// 84-byte CHARFORMAT2A record.  The editor reads a selection's format into
// it and applies it back; the font dialogs edit it; archives store it.
#pragma once
#include "KvCharFormatBase.h"
#include "TriStateUnderlineType.h"

class AFX_EXT_CLASS CKvCharFormat2 : public CKvCharFormatBase {
    DECLARE_DYNAMIC(CKvCharFormat2)
public:
    // Of int, so that any number a caller passes is a value of the type and
    // reaches the effect calls, which answer "not defined" for a number that
    // names no effect.
    enum EFFECT2 : int {
        EFFECT2_NONE = 0,
        EFFECT2_ALLCAPS,
        EFFECT2_EMBOSS,
        EFFECT2_HIDDEN,
        EFFECT2_IMPRINT,
        EFFECT2_LINK,
        EFFECT2_OUTLINE,
        EFFECT2_REVISED,
        EFFECT2_SHADOW,
        EFFECT2_SMALLCAPS,
        EFFECT2_SUBSCRIPT,
        EFFECT2_SUPERSCRIPT,
    };
    typedef LOOKUP LOOKUP2;

    CKvCharFormat2();
    CKvCharFormat2(const CKvCharFormat2& other);
    CKvCharFormat2(const CHARFORMAT2A& cf);
    // Zero all 84 bytes, then copy the smaller of the source's cbSize and 84
    // bytes, cbSize included: a shorter source keeps its shorter cbSize.
    void operator=(const CHARFORMAT2A& cf);
    void operator=(const CKvCharFormat2& other);

    void Clear();
    const CHARFORMAT2A& GetCHARFORMAT2() const { return m_cf2; }
    // Zero the caller's 84 bytes and copy the smaller of cbSize and 84 bytes.
    void GetCHARFORMAT2(CHARFORMAT2A* pCF) const;
    void CopyTo(CHARFORMAT2A* pCF) const { GetCHARFORMAT2(pCF); }
    DWORD GetMask() const { return m_cf2.dwMask; }

    CTriStateInt GetWeight() const;
    void SetWeight(const CTriStateInt& value);
    CTriStateInt GetSpacing() const;
    void SetSpacing(const CTriStateInt& value);
    CTriStateCOLORREF GetBackColor() const;
    void SetBackColor(const CTriStateCOLORREF& value);
    CTriStateInt GetLCID() const;
    void SetLCID(const CTriStateInt& value);
    CTriStateInt GetStyle() const;
    void SetStyle(const CTriStateInt& value);
    CTriStateInt GetKerning() const;
    void SetKerning(const CTriStateInt& value);
    CTriStateUnderlineType GetUnderlineType() const;
    void SetUnderlineType(const CTriStateUnderlineType& value);
    CTriStateInt GetAnimation() const;
    void SetAnimation(const CTriStateInt& value);
    CTriStateInt GetRevAuthor() const;
    void SetRevAuthor(const CTriStateInt& value);

    virtual CTriStateBOOL GetEffect2(EFFECT2 effect) const;
    virtual void SetEffect2(EFFECT2 effect, const CTriStateBOOL& value);
    CTriStateBOOL GetAllCaps() const { return GetEffect2(EFFECT2_ALLCAPS); }
    CString GetEffect2Name(EFFECT2 effect) const;

    void CopySelectedAttributes(const CKvCharFormat2& src, DWORD dwMask);
    void MarkConflictsAsUndefined(const CKvCharFormat2& other);
    void ReplaceUndefinedWithDefault(const CKvCharFormat2& def);

    // The version integer 1, then the 84-byte record as it lies in memory.
    void Serialize(CArchive& ar) override;

protected:
    void AssertValid() override { CKvCharFormatBase::AssertValid(); }
    const LOOKUP2* Lookup2(EFFECT2 effect) const;

    static const LOOKUP2 m_lookup2[12];

    CHARFORMAT2A m_cf2;
};
