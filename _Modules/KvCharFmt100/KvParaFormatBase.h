// CKvParaFormatBase: the attributes of a rich-edit paragraph record as
// tri-state values; an attribute is defined exactly when its mask bit is set
// in dwMask.  The base wraps a record it does not own.
#pragma once
#include <afxwin.h>
#include <richedit.h>
#include <uisupport/TriState.h>

class AFX_EXT_CLASS CKvParaFormatBase : public CObject {
public:
    enum NUMBERING1 : int {
        NUMBERING1_NONE = 0,
        NUMBERING1_BULLET = 1,
    };
    typedef CTriState<NUMBERING1, NUMBERING1_NONE> CTriState_NUMBERING1;

    explicit CKvParaFormatBase(PARAFORMAT* pFormat);

    DWORD GetMask() const { return m_pParaFormat->dwMask; }

    // Bulleted or not: wNumbering 1 reads as a bullet, any other value as
    // none; any non-zero value is stored as 1.
    CTriState_NUMBERING1 GetNumbering() const;
    void SetNumbering1(const CTriState_NUMBERING1& value);
    // The start indent travels under PFM_OFFSETINDENT (relative to the
    // current indent), not PFM_STARTINDENT.
    CTriStateInt GetDXStartIndent() const;
    void SetDXStartIndent(const CTriStateInt& value);
    CTriStateInt GetRightIndent() const;
    void SetRightIndent(const CTriStateInt& value);
    CTriStateInt GetOffset() const;
    void SetOffset(const CTriStateInt& value);
    // At most MAX_TAB_STOPS; a larger count is stored as MAX_TAB_STOPS.
    CTriStateInt GetTabCount() const;
    void SetTabCount(const CTriStateInt& value);

    // Tab positions within the defined tab count; outside it GetTab gives 0
    // and SetTab does nothing.  Set the count first, then the positions.
    long GetTab(int index) const;
    void SetTab(int index, long position);

protected:
    void SetMask(DWORD dwMask) { m_pParaFormat->dwMask = dwMask; }
    bool IsTabIndex(int index) const;

    PARAFORMAT* m_pParaFormat;
};
