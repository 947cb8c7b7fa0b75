// CTriStateUnderlineType: one of the seven underline kinds, or undefined
// (leave unchanged, or mixed within a selection), and the description table
// of the kinds: sample text, the rich-text control's line style and double
// flag, the RTF control word and the control's underline token.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include <uisupport/TriState.h>

class AFX_EXT_CLASS CTriStateUnderlineType : public CObject {
    DECLARE_DYNAMIC(CTriStateUnderlineType)
public:
    // The values of the character record's bUnderlineType byte; the double
    // dotted and double dashed kinds add bit 0x80 to dotted and dashed.
    enum UNDERLINE_TYPE {
        UNDERLINE_NONE = 0,
        UNDERLINE_SINGLE = 1,
        UNDERLINE_DOUBLE = 3,
        UNDERLINE_DOTTED = 4,
        UNDERLINE_DASH = 5,
        UNDERLINE_DOUBLE_DOTTED = 0x84,
        UNDERLINE_DOUBLE_DASH = 0x85,
    };

    struct TYPE_DESC {
        UNDERLINE_TYPE type;
        LPCSTR sample;      // what a picker shows; empty for none
        WORD wLineStyle;    // 0 none, 1 solid, 2 dashed, 3 dotted
        WORD wDouble;       // 1 for the double kinds
        LPCSTR rtfWord;     // RTF underline control word
        LPCSTR controlToken;
    };

    CTriStateUnderlineType() : type(UNDERLINE_NONE) {}
    CTriStateUnderlineType(UNDERLINE_TYPE value) : type(UNDERLINE_NONE) { SetValue(value); }
    CTriStateUnderlineType(const CTriStateUnderlineType& other)
        : CObject(), underlined(other.underlined), type(other.type) {}
    CTriStateUnderlineType& operator=(const CTriStateUnderlineType& other) {
        underlined = other.underlined;
        type = other.type;
        return *this;
    }

    BOOL IsDefined() const { return underlined.IsDefined(); }
    void SetUndefined() { underlined.SetUndefined(); }
    UNDERLINE_TYPE GetValue() const { return IsDefined() ? type : UNDERLINE_NONE; }
    void SetValue(UNDERLINE_TYPE value) {
        type = value;
        underlined.SetValue(value != UNDERLINE_NONE);
    }

    // Undefined values are neither equal nor unequal to anything.
    BOOL operator==(const CTriStateUnderlineType& other) const {
        return IsDefined() && other.IsDefined() && underlined.GetValue() == other.underlined.GetValue() &&
               type == other.type;
    }
    BOOL operator!=(const CTriStateUnderlineType& other) const {
        return IsDefined() && other.IsDefined() && !(*this == other);
    }

    // Empties `types`, then appends the seven rows of the table in order.
    static void GetUnderlineTypes(CArray<const TYPE_DESC*, const TYPE_DESC*>* types);

    void AssertValid() const override {}

protected:
    CTriStateBOOL underlined;
    UNDERLINE_TYPE type;

    static const TYPE_DESC m_lookup[7];
};
