// CFontSubSup: the baseline offset control of the font dialog.  A framed
// field shows the offset in points and the arrows of a small vertical
// scroll bar raise or lower it by one point.  The offset is exchanged in
// twips as a tri-state value: an empty field is a mixed offset.  Each step
// reaches the parent as the pickers' commit notification.
#pragma once
#include <uisupport/Static2.h>
#include <uisupport/TriState.h>

class AFX_EXT_CLASS CFontSubSup : public CStatic2 {
    DECLARE_DYNAMIC(CFontSubSup)
public:
    // Child ids and the range of the offset.
    enum { IDC_ARROWS = 100, IDC_TEXT = 101 };
    static constexpr int MIN_OFFSET = -1000;
    static constexpr int MAX_OFFSET = 1000;
    static constexpr int STEP = 20;

    struct LAYOUT {
        RECT text;
        RECT arrows;
    };

    CFontSubSup();
    ~CFontSubSup() override;

    CTriStateInt Get() const { return m_value; }
    // Stores the offset and shows it: empty when undefined, "(none)" for 0,
    // else whole points.
    void Set(const CTriStateInt& value);

    void CanvasDraw(CDC* pDC, const CRect& rect) override;

protected:
    void PreSubclassWindow() override;
    void NotifyParent();
    void GetLayout(LAYOUT* pLayout) const;
    BOOL CreateChildren();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

    CStatic2 m_text;
    CScrollBar m_arrows;
    CTriStateInt m_value;
};
