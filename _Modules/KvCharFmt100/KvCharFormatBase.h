// CKvCharFormatBase: every attribute of a rich-edit character record as a
// tri-state value.  An attribute is defined exactly when its mask bit is set
// in the record's dwMask; an undefined one means "leave unchanged" when the
// format is applied and "mixed" when it was read from a selection.
//
// The base wraps a record it does not own, so a base built on a caller's
// CHARFORMATA edits the caller's record.
#pragma once
#include <afxwin.h>
#include <richedit.h>
#include <uisupport/TriState.h>

#include "KvMaskedField.h"

class AFX_EXT_CLASS CKvCharFormatBase : public CObject {
public:
    // The colour value that means automatic: the window-text colour for
    // text, the window colour for the background.
    static const int AUTO_COLOR;

    // Of int: any number a caller passes is a value of the type, and one
    // that names no effect is refused.
    enum EFFECT : int {
        EFFECT_NONE = 0,
        EFFECT_BOLD,
        EFFECT_DISABLED,
        EFFECT_ITALIC,
        EFFECT_STRIKEOUT,
        EFFECT_UNDERLINE,
        EFFECT_PROTECTED,
    };

    struct LOOKUP {
        int key;
        DWORD dwMask;
        DWORD dwEffect;
    };

    explicit CKvCharFormatBase(CHARFORMATA* pFormat);

    CTriStateInt GetHeight() const;
    void SetHeight(const CTriStateInt& value);
    CTriStateInt GetOffset() const;
    void SetOffset(const CTriStateInt& value);
    CTriStateCOLORREF GetTextColor() const;
    void SetTextColor(const CTriStateCOLORREF& value);
    CTriStateInt GetCharSet() const;
    void SetCharSet(const CTriStateInt& value);
    CTriStateString GetFaceName() const;
    void SetFaceName(const CTriStateString& value);

    BYTE GetPitchAndFamily() const;
    void SetPitchAndFamily(BYTE value);

    virtual CTriStateBOOL GetEffect(EFFECT effect) const;
    virtual void SetEffect(EFFECT effect, const CTriStateBOOL& value);
    CTriStateBOOL GetBold() const { return GetEffect(EFFECT_BOLD); }
    CTriStateBOOL GetItalic() const { return GetEffect(EFFECT_ITALIC); }
    CString GetEffectName(EFFECT effect) const;

    // Copies the attributes whose CFM_ bits are in dwMask from src.
    void CopySelectedAttributes(const CKvCharFormatBase& src, DWORD dwMask);
    // Makes undefined every attribute that other defines differently.
    void MarkConflictsAsUndefined(const CKvCharFormatBase& other);
    // Gives every undefined attribute the default format's tri-state.
    void ReplaceUndefinedWithDefault(const CKvCharFormatBase& def);

protected:
    virtual void AssertValid() {}
    static const LOOKUP* Lookup(EFFECT effect);

    // Helpers shared with CKvCharFormat2, which keeps the same mask and
    // effect rules over the record's longer tail.
    static CTriStateBOOL GetEffectOf(const CHARFORMATA& cf, const LOOKUP& row);
    static void SetEffectOf(CHARFORMATA& cf, const LOOKUP& row, const CTriStateBOOL& value);
    static CTriStateCOLORREF GetColorOf(const CHARFORMATA& cf, COLORREF color, DWORD dwMask, DWORD dwAutoEffect);
    static void SetColorOf(CHARFORMATA& cf, COLORREF& color, DWORD dwMask, DWORD dwAutoEffect, int nSysColor,
                           const CTriStateCOLORREF& value);

    static const LOOKUP m_lookup[7];

    CHARFORMATA* m_pCharFormat;
};

// The conflict rule of one attribute when formats are merged: both define
// it and the values differ.  (An attribute this format leaves undefined
// stays undefined whatever the other holds.)
template <class TriState>
bool KvConflicts(const TriState& mine, const TriState& other) {
    return mine.IsDefined() && other.IsDefined() && !(mine == other);
}
