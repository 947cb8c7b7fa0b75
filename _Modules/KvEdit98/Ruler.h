// CRulerControl: the strip above a multi-line editor with an inch or
// centimetre scale, the indent markers and the tab stops of the paragraph
// under the caret.  It keeps a copy of that paragraph's data, which its
// notification window (the editor container) fills, and it never touches
// the control: every change the user makes with the mouse goes to the
// notification window as one of the ruler messages below, and the
// notification window applies it and refreshes the copy.
//
// Positions and indents are twips from the left edge of the text; the
// first-line indent is relative to the left indent and the right indent is
// the distance from the document width.
#pragma once
#include <afxwin.h>
#include <uisupport/SharedFontMgr.h>

class CRulerTabDialog;

// The messages between the ruler, its notification window and its Tabs
// dialog.
enum : UINT {
    RULER_SET_FIRST_INDENT = 0x500,  // lParam: first-line indent
    RULER_SET_LEFT_INDENT = 0x501,   // lParam: left indent
    RULER_SET_RIGHT_INDENT = 0x502,  // lParam: right indent
    RULER_ADD_TAB = 0x503,           // wParam: alignment, lParam: position
    RULER_DELETE_TAB = 0x504,        // wParam: 0 refresh the ruler afterwards, 1 not; lParam: position
    RULER_SET_TAB_ALIGNMENT = 0x505, // wParam: alignment, lParam: tab index
    RULER_SCROLL = 0x506,            // lParam: signed step in twips; 0 repaints only
    RULER_UPDATE_TAB_INFO = 0x507,   // wParam: refill the dialog's list, lParam: tab index
    RULER_SELECT_TAB = 0x508,        // lParam: tab index or -1
    RULER_DRAGGING = 0x509,          // lParam: position of the marker being dragged
};

class AFX_EXT_CLASS CRulerControl : public CWnd {
public:
    enum { MAX_TABS = 100 };
    enum TAB_ALIGNMENT { TAB_LEFT = 0, TAB_CENTER = 1, TAB_RIGHT = 2 };
    // The height of the ruler in pixels.
    static constexpr int kHeight = 25;
    // The control's value of an attribute that differs across the selection.
    static constexpr LONG kMixed = -32000;

    struct TABSTOP {
        LONG lPosition;
        LONG nAlignment;
    };

    // The copy of the paragraph under the caret.
    struct PARAGRAPH {
        LONG lScrollPos;       // horizontal scroll position of the control
        LONG lFirstLineIndent; // relative to the left indent
        LONG lLeftIndent;
        LONG lRightIndent;     // distance from the document width
        BOOL bFirstLineMixed;
        BOOL bLeftMixed;
        BOOL bRightMixed;
        BOOL bTabsMixed;
        LONG lTextLeftMargin;
        LONG lDocWidth;
        TABSTOP tabs[MAX_TABS];
        int nTabCount;
        short nScaleNum;
        short nScaleDen;
    };

    CRulerControl();
    ~CRulerControl() override;

    // Stores the parent and the notification window and makes the ruler's
    // window ("QltRuler", a visible child with id 0).
    virtual BOOL Create(const RECT& rect, CWnd* pParent, CWnd* pNotify);
    using CWnd::Create;

    // TRUE: centimetres (566.93 twips and 8 ticks a unit); FALSE: inches
    // (1440 twips, 16 ticks).  The Tabs dialog follows.
    void SetMeasurements(BOOL bCentimeters);
    // Opens the Tabs dialog for the grabbed tab stop.
    void CreateRulerTabDialog();

    PARAGRAPH& GetParagraph() { return m_para; }
    const PARAGRAPH& GetParagraph() const { return m_para; }
    CRulerTabDialog* GetTabDialog() const { return m_pTabDialog; }
    CWnd* GetNotifyWnd() const { return m_pNotifyWnd; }
    double GetTwipsPerUnit() const { return m_dTwipsPerUnit; }
    BOOL IsInches() const { return m_bInches; }
    int GetHighlightedTab() const { return m_nHighlightTab; }

    // Conversions at the screen's resolution and the editing scale.
    LONG TwipsToPixels(LONG twips) const;
    LONG PixelsToTwips(LONG pixels) const;
    // A position snapped to the nearest tick of the measurement system.
    LONG Snap(LONG twips) const;
    static LONG SnapTo(LONG twips, double twipsPerUnit, double ticksPerUnit);

    // The 15 marker icons: left indent, first-line, right indent, left,
    // right and centre tab; the same six mixed; the highlighted left, right
    // and centre tab.
    static HICON m_IconArray[15];
    // Over the right or the lower left marker, over the upper left marker
    // or a tab stop, over the first-line marker, and the arrow.
    static HCURSOR m_CursorArray[4];
    static HCURSOR m_LCursorArray[6];
    static HCURSOR m_RCursorArray[6];

protected:
    void DrawRuler(CDC* pDC);
    // Logical twips at the editing scale, position 0 at the text's left edge.
    void SetMapping(CDC* pDC);
    // Deletes the tab stop under the point.
    void DeleteTab(CPoint point);

    // Refreshes the Tabs dialog: with refill its list is built anew; then it
    // shows the tab at the index.
    void OnUpdateTabInfo(BOOL bRefill, int nIndex);
    void OnSelectTab(int nIndex);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // The Tabs dialog's changes go on to the notification window.
    afx_msg LRESULT OnForwardAddTab(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnForwardDeleteTab(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUpdateTabInfoMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSelectTabMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    enum ZONE { ZONE_NONE, ZONE_RIGHT, ZONE_FIRST, ZONE_LEFT_LOWER, ZONE_LEFT_UPPER, ZONE_TAB };
    enum ANIMATION { ANIMATE_LEFT = 1, ANIMATE_RIGHT = 2 };

    LRESULT Notify(UINT message, WPARAM wParam, LPARAM lParam);
    // Where the point lies; for ZONE_TAB the tab's index.  The indent
    // markers are skipped while a dragged-off tab's alignment is kept.
    ZONE HitTest(CPoint point, int* pTab) const;
    BOOL InTabStrip(CPoint point) const;
    int FindTab(CPoint point) const;
    int FindTabAt(LONG position) const;
    // The pixel of position 0 in the window.
    int OriginX() const;
    LONG PointerTwips(CPoint point) const;
    void ButtonDown(CPoint point);
    void StopAutoScroll();
    void AutoScrollStep();
    void DrawScale(CDC* pDC, const CRect& rc);
    static void LoadSharedResources();

    CSharedFontMgr m_fontMgr;
    PARAGRAPH m_para;
    double m_dTwipsPerUnit;
    double m_dTicksPerUnit;
    BOOL m_bInches;
    CRulerTabDialog* m_pTabDialog;
    int m_nHighlightTab;
    LONG m_nKeptAlignment;

    BOOL m_bButtonDown;
    BOOL m_bDoubleClick;
    int m_nAutoScroll;
    HCURSOR m_hSavedCursor;
    LONG m_lGrabStart;
    BOOL m_bNewOrMovedTab;
    int m_nGrabbedTab;
    CWnd* m_pParentWnd;
    CWnd* m_pNotifyWnd;
    BOOL m_bDragFirst;
    BOOL m_bDragLeft;
    BOOL m_bDragRight;
    int m_nAnimationFrame;
    int m_nAnimationKind;

    // The time of the last auto-scroll step, shared by every ruler.
    static DWORD s_dwLastScroll;
};
