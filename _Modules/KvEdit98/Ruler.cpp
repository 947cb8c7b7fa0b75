// The ruler: painting, the mouse (markers, tab stops, auto-scroll) and the
// link to its Tabs dialog.
#include "Ruler.h"

#include "KvEdit98.h"
#include "RulerTabDialog.h"
#include "TwipsPerPixel.h"
#include "resource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

HICON CRulerControl::m_IconArray[15] = {};
HCURSOR CRulerControl::m_CursorArray[4] = {};
HCURSOR CRulerControl::m_LCursorArray[6] = {};
HCURSOR CRulerControl::m_RCursorArray[6] = {};
DWORD CRulerControl::s_dwLastScroll = 0;

namespace {

constexpr UINT_PTR kSingleClickTimer = 1089;
// The right marker keeps this far right of both left markers.
constexpr LONG kMinTextWidth = 720;

// Icon slots.
enum {
    ICON_LEFT = 0,
    ICON_FIRST = 1,
    ICON_RIGHT = 2,
    ICON_TAB = 3,  // left, right, centre tab follow
    ICON_MIXED = 6,
    ICON_HILITE_TAB = 12,
};
// Cursor slots.
enum { CURSOR_INDENT = 0, CURSOR_TAB = 1, CURSOR_FIRST = 2, CURSOR_ARROW = 3 };

// The icon slot of a tab alignment among the left, right, centre tabs.
int TabIconOffset(LONG alignment) {
    switch (alignment) {
        case CRulerControl::TAB_CENTER: return 2;
        case CRulerControl::TAB_RIGHT: return 1;
        default: return 0;
    }
}

// How far left of a tab's pixel its icon starts.
int TabIconShift(LONG alignment) {
    switch (alignment) {
        case CRulerControl::TAB_CENTER: return 4;
        case CRulerControl::TAB_RIGHT: return 6;
        default: return 1;
    }
}

// The screen's logical pixels per inch.
LONG LogPixelsX() { return std::max<LONG>(1, CKvTwipsPerPixel2::GetTwipsPerPixel().GetLogPixelsX()); }
LONG LogPixelsY() { return std::max<LONG>(1, CKvTwipsPerPixel2::GetTwipsPerPixel().GetLogPixelsY()); }

// The class-wide icons and cursors, destroyed at exit (the system arrow is
// the system's).
struct RulerResources {
    bool loaded = false;
    ~RulerResources() {
        if (!loaded) return;
        for (HICON& icon : CRulerControl::m_IconArray)
            if (icon) ::DestroyIcon(icon);
        for (int i = 0; i < CURSOR_ARROW; ++i)
            if (CRulerControl::m_CursorArray[i]) ::DestroyCursor(CRulerControl::m_CursorArray[i]);
        for (int i = 0; i < 6; ++i) {
            if (CRulerControl::m_LCursorArray[i]) ::DestroyCursor(CRulerControl::m_LCursorArray[i]);
            if (CRulerControl::m_RCursorArray[i]) ::DestroyCursor(CRulerControl::m_RCursorArray[i]);
        }
    }
};

RulerResources resources;

HCURSOR LoadRulerCursor(UINT id) {
    return static_cast<HCURSOR>(
        ::LoadImageA(CKvEdit98::GetInstanceHandle(), MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}

}  // namespace

void CRulerControl::LoadSharedResources() {
    if (resources.loaded) return;
    resources.loaded = true;
    static const UINT icons[15] = {IDI_RULER_LEFT_INDENT,        IDI_RULER_FIRST_INDENT,       IDI_RULER_RIGHT_INDENT,
                                   IDI_RULER_TAB_LEFT,           IDI_RULER_TAB_RIGHT,          IDI_RULER_TAB_CENTER,
                                   IDI_RULER_LEFT_INDENT_MIXED,  IDI_RULER_FIRST_INDENT_MIXED, IDI_RULER_RIGHT_INDENT_MIXED,
                                   IDI_RULER_TAB_LEFT_MIXED,     IDI_RULER_TAB_RIGHT_MIXED,    IDI_RULER_TAB_CENTER_MIXED,
                                   IDI_RULER_TAB_LEFT_HILITE,    IDI_RULER_TAB_RIGHT_HILITE,   IDI_RULER_TAB_CENTER_HILITE};
    for (int i = 0; i < 15; ++i)
        m_IconArray[i] = static_cast<HICON>(
            ::LoadImageA(CKvEdit98::GetInstanceHandle(), MAKEINTRESOURCEA(icons[i]), IMAGE_ICON, 16, 16, 0));
    m_CursorArray[CURSOR_INDENT] = LoadRulerCursor(IDCUR_RULER_MOVE_INDENT);
    m_CursorArray[CURSOR_TAB] = LoadRulerCursor(IDCUR_RULER_MOVE_TAB);
    m_CursorArray[CURSOR_FIRST] = LoadRulerCursor(IDCUR_RULER_MOVE_FIRST);
    m_CursorArray[CURSOR_ARROW] = ::LoadCursorA(nullptr, IDC_ARROW);
    for (int i = 0; i < 6; ++i) {
        m_LCursorArray[i] = LoadRulerCursor(IDCUR_RULER_SCROLL_LEFT_FIRST + i);
        m_RCursorArray[i] = LoadRulerCursor(IDCUR_RULER_SCROLL_RIGHT_FIRST + i);
    }
}

BEGIN_MESSAGE_MAP(CRulerControl, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_MESSAGE(RULER_ADD_TAB, &CRulerControl::OnForwardAddTab)
ON_MESSAGE(RULER_DELETE_TAB, &CRulerControl::OnForwardDeleteTab)
ON_MESSAGE(RULER_UPDATE_TAB_INFO, &CRulerControl::OnUpdateTabInfoMessage)
ON_MESSAGE(RULER_SELECT_TAB, &CRulerControl::OnSelectTabMessage)
END_MESSAGE_MAP()

CRulerControl::CRulerControl()
    : m_dTwipsPerUnit(1440.0),
      m_dTicksPerUnit(16.0),
      m_bInches(TRUE),
      m_pTabDialog(nullptr),
      m_nHighlightTab(-1),
      m_nKeptAlignment(-1),
      m_bButtonDown(FALSE),
      m_bDoubleClick(FALSE),
      m_nAutoScroll(0),
      m_hSavedCursor(nullptr),
      m_lGrabStart(0),
      m_bNewOrMovedTab(FALSE),
      m_nGrabbedTab(-1),
      m_pParentWnd(nullptr),
      m_pNotifyWnd(nullptr),
      m_bDragFirst(FALSE),
      m_bDragLeft(FALSE),
      m_bDragRight(FALSE),
      m_nAnimationFrame(0),
      m_nAnimationKind(0) {
    std::memset(&m_para, 0, sizeof m_para);
    LoadSharedResources();
}

CRulerControl::~CRulerControl() {
    if (m_pTabDialog) {
        if (m_pTabDialog->m_hWnd) m_pTabDialog->DestroyWindow();
        delete m_pTabDialog;
    }
}

BOOL CRulerControl::Create(const RECT& rect, CWnd* pParent, CWnd* pNotify) {
    m_pParentWnd = pParent;
    m_pNotifyWnd = pNotify;
    return CWnd::Create(nullptr, "QltRuler", WS_CHILD | WS_VISIBLE, rect, pParent, 0);
}

int CRulerControl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_pTabDialog) {
        m_pTabDialog = new CRulerTabDialog(m_pParentWnd);
        m_pTabDialog->SetRuler(this);
        if (m_bInches)
            m_pTabDialog->UseInches();
        else
            m_pTabDialog->UseCentimeters();
    }
    return 0;
}

void CRulerControl::SetMeasurements(BOOL bCentimeters) {
    m_bInches = !bCentimeters;
    m_dTwipsPerUnit = bCentimeters ? 566.93 : 1440.0;
    m_dTicksPerUnit = bCentimeters ? 8.0 : 16.0;
    if (m_pTabDialog) {
        if (bCentimeters)
            m_pTabDialog->UseCentimeters();
        else
            m_pTabDialog->UseInches();
    }
    if (m_hWnd) Invalidate(FALSE);
}

// ---- units ---------------------------------------------------------------

namespace {

// The editing scale, 1:1 while the copy holds none.
void Scale(const CRulerControl::PARAGRAPH& para, long long& num, long long& den) {
    num = para.nScaleNum > 0 ? para.nScaleNum : 1;
    den = para.nScaleDen > 0 ? para.nScaleDen : 1;
}

}  // namespace

LONG CRulerControl::TwipsToPixels(LONG twips) const {
    long long num = 1, den = 1;
    Scale(m_para, num, den);
    const long long pixels = static_cast<long long>(twips) * LogPixelsX() / 1440;
    return static_cast<LONG>(pixels * num / den);
}

LONG CRulerControl::PixelsToTwips(LONG pixels) const {
    long long num = 1, den = 1;
    Scale(m_para, num, den);
    const long long twips = static_cast<long long>(pixels) * 1440 / LogPixelsX();
    return static_cast<LONG>(twips * den / num);
}

LONG CRulerControl::SnapTo(LONG twips, double twipsPerUnit, double ticksPerUnit) {
    const double step = twipsPerUnit / ticksPerUnit;
    const double base = std::floor(twips / twipsPerUnit) * twipsPerUnit;
    const double rest = twips - base;
    const double k = std::floor(rest / step);
    double snapped = base + k * step;
    if (rest - k * step > step / 2) snapped += step;
    return static_cast<LONG>(snapped);
}

LONG CRulerControl::Snap(LONG twips) const { return SnapTo(twips, m_dTwipsPerUnit, m_dTicksPerUnit); }

int CRulerControl::OriginX() const { return TwipsToPixels(m_para.lTextLeftMargin) - TwipsToPixels(m_para.lScrollPos); }

LONG CRulerControl::PointerTwips(CPoint point) const { return Snap(PixelsToTwips(point.x - OriginX())); }

LRESULT CRulerControl::Notify(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_pNotifyWnd || !::IsWindow(m_pNotifyWnd->m_hWnd)) return 0;
    return m_pNotifyWnd->SendMessage(message, wParam, lParam);
}

// ---- painting ------------------------------------------------------------

void CRulerControl::OnPaint() {
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        CDC mem;
        CBitmap bitmap;
        if (rc.Width() > 0 && rc.Height() > 0 && mem.CreateCompatibleDC(&dc) &&
            bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height())) {
            CBitmap* old = mem.SelectObject(&bitmap);
            DrawRuler(&mem);
            dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
            mem.SelectObject(old);
        }
        CBrush black(RGB(0, 0, 0));
        dc.FrameRect(&rc, &black);
    }
    if (m_nAutoScroll != 0) AutoScrollStep();
}

void CRulerControl::SetMapping(CDC* pDC) {
    long long num = 1, den = 1;
    Scale(m_para, num, den);
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(static_cast<int>(1440 * den / num), -1440);
    pDC->SetViewportExt(LogPixelsX(), LogPixelsY());
    pDC->SetViewportOrg(OriginX(), 0);
}

void CRulerControl::DrawRuler(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    const int w = rc.Width();
    const int h = rc.Height();
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const int x0 = OriginX();
    const int x1 = x0 + TwipsToPixels(m_para.lDocWidth);

    // 1. the bands and the white page between the document's edges
    pDC->FillSolidRect(0, 0, w, 3, face);
    pDC->FillSolidRect(0, h - 4, w, 4, face);
    pDC->FillSolidRect(0, 3, w, std::max(0, h - 7), face);
    if (x1 > x0) pDC->FillSolidRect(x0, 3, x1 - x0, std::max(0, h - 7), RGB(255, 255, 255));
    if (x0 > 0 && x0 <= w) pDC->FillSolidRect(x0 - 1, 3, 1, std::max(0, h - 7), ::GetSysColor(COLOR_3DDKSHADOW));
    if (x1 >= 0 && x1 < w) pDC->FillSolidRect(x1, 3, 1, std::max(0, h - 7), ::GetSysColor(COLOR_3DHILIGHT));
    // 2. the lines along the page
    pDC->FillSolidRect(0, 2, w, 1, RGB(0x60, 0x60, 0x60));
    pDC->FillSolidRect(0, h - 5, w, 1, RGB(0x60, 0x60, 0x60));
    pDC->FillSolidRect(0, h - 4, w, 1, ::GetSysColor(COLOR_3DHILIGHT));

    // 3. the scale
    DrawScale(pDC, rc);

    // 4. the tab stops
    for (int i = 0; i < m_para.nTabCount && i < MAX_TABS; ++i) {
        const TABSTOP& tab = m_para.tabs[i];
        int icon = ICON_TAB + TabIconOffset(tab.nAlignment);
        if (m_para.bTabsMixed)
            icon += ICON_MIXED;
        else if (i == m_nHighlightTab)
            icon = ICON_HILITE_TAB + TabIconOffset(tab.nAlignment);
        ::DrawIconEx(pDC->m_hDC, TwipsToPixels(tab.lPosition) + x0 - TabIconShift(tab.nAlignment), h - 15,
                     m_IconArray[icon], 16, 16, 0, nullptr, DI_NORMAL);
    }
    // 5. the indent markers
    auto marker = [&](int icon, BOOL mixed, LONG position, int y) {
        ::DrawIconEx(pDC->m_hDC, TwipsToPixels(position) + x0 - 4, y, m_IconArray[icon + (mixed ? ICON_MIXED : 0)],
                     16, 16, 0, nullptr, DI_NORMAL);
    };
    marker(ICON_RIGHT, m_para.bRightMixed, m_para.lDocWidth - m_para.lRightIndent, h - 10);
    marker(ICON_FIRST, m_para.bFirstLineMixed, m_para.lLeftIndent + m_para.lFirstLineIndent, 0);
    marker(ICON_LEFT, m_para.bLeftMixed, m_para.lLeftIndent, h - 16);
}

void CRulerControl::DrawScale(CDC* pDC, const CRect& rc) {
    const int h = rc.Height();
    const LONG lpy = LogPixelsY();
    long long num = 1, den = 1;
    Scale(m_para, num, den);
    const int saved = pDC->SaveDC();
    SetMapping(pDC);
    // Logical units of a pixel across and of a fraction of the height down.
    auto x = [&](double twips) {
        const long long pixels = TwipsToPixels(static_cast<LONG>(std::lround(twips)));
        return static_cast<int>(pixels * 1440 * den / (num * LogPixelsX()));
    };
    auto y = [&](double fraction) { return -static_cast<int>(h * fraction * 1440 / lpy); };

    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    LOGFONT lf = {};
    lf.lfHeight = -static_cast<LONG>(h * 7 / 16.0 * 1440 / lpy);
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont* font = m_fontMgr.GetFont(&lf);
    CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetTextAlign(TA_CENTER | TA_TOP);

    const int units = m_bInches ? 10 : 26;
    const int minors = static_cast<int>(m_dTicksPerUnit / 2);
    for (int n = -units; n <= units; ++n) {
        const double at = n * m_dTwipsPerUnit;
        const int lx = x(at);
        char label[16];
        std::snprintf(label, sizeof label, "%d", n);
        pDC->TextOut(lx, y(0.45 - 7 / 32.0), label, static_cast<int>(std::strlen(label)));
        pDC->MoveTo(lx, y(0.10));
        pDC->LineTo(lx, y(0.20));
        pDC->MoveTo(lx, y(0.70));
        pDC->LineTo(lx, y(0.80));
        if (n == units) break;
        for (int k = 1; k < minors; ++k) {
            const int tx = x(at + k * m_dTwipsPerUnit / minors);
            const bool half = 2 * k == minors;
            pDC->MoveTo(tx, y(half ? 0.30 : 0.40));
            pDC->LineTo(tx, y(half ? 0.70 : 0.60));
        }
    }
    if (oldFont) pDC->SelectObject(oldFont);
    pDC->SelectObject(oldPen);
    pDC->RestoreDC(saved);
}

// ---- auto-scroll ---------------------------------------------------------

void CRulerControl::AutoScrollStep() {
    const DWORD now = ::GetTickCount();
    if (now - s_dwLastScroll >= static_cast<DWORD>(std::abs(m_nAutoScroll))) {
        long long num = 1, den = 1;
        Scale(m_para, num, den);
        const LONG step = static_cast<LONG>((46080 / LogPixelsX()) * den / num);
        Notify(RULER_SCROLL, 0, m_nAutoScroll < 1 ? -step : step);
        m_nAnimationFrame = (m_nAnimationFrame + 1) % 6;
        ::SetCursor(m_nAnimationKind == ANIMATE_LEFT ? m_LCursorArray[m_nAnimationFrame]
                                                     : m_RCursorArray[m_nAnimationFrame]);
        s_dwLastScroll = now;
    } else {
        Notify(RULER_SCROLL, 0, 0);
    }
}

void CRulerControl::StopAutoScroll() {
    if (m_nAutoScroll == 0) return;
    m_nAutoScroll = 0;
    ::SetCursor(m_hSavedCursor ? m_hSavedCursor : m_CursorArray[CURSOR_ARROW]);
    m_hSavedCursor = nullptr;
}

// ---- hit zones -----------------------------------------------------------

BOOL CRulerControl::InTabStrip(CPoint point) const {
    CRect rc;
    GetClientRect(&rc);
    const int h = rc.Height();
    return point.y >= h - 15 && point.y <= h - 6;
}

int CRulerControl::FindTab(CPoint point) const {
    if (!InTabStrip(point)) return -1;
    const int x = point.x - OriginX();
    for (int i = 0; i < m_para.nTabCount && i < MAX_TABS; ++i) {
        const int px = TwipsToPixels(m_para.tabs[i].lPosition);
        int from = px - 2, to = px + 8;
        if (m_para.tabs[i].nAlignment == TAB_CENTER) from = px - 5, to = px + 5;
        if (m_para.tabs[i].nAlignment == TAB_RIGHT) from = px - 7, to = px + 3;
        if (x >= from && x <= to) return i;
    }
    return -1;
}

int CRulerControl::FindTabAt(LONG position) const {
    for (int i = 0; i < m_para.nTabCount && i < MAX_TABS; ++i)
        if (m_para.tabs[i].lPosition == position) return i;
    return -1;
}

CRulerControl::ZONE CRulerControl::HitTest(CPoint point, int* pTab) const {
    CRect rc;
    GetClientRect(&rc);
    const int h = rc.Height();
    const int x = point.x - OriginX();
    const int y = point.y;
    auto within = [&](LONG position) { return std::abs(x - TwipsToPixels(position)) <= 4; };
    if (m_nKeptAlignment == -1) {
        if (within(m_para.lDocWidth - m_para.lRightIndent) && y >= h - 10 && y <= h - 2) return ZONE_RIGHT;
        if (within(m_para.lLeftIndent + m_para.lFirstLineIndent) && y > 0 && y <= 8) return ZONE_FIRST;
        if (within(m_para.lLeftIndent) && y >= h - 17 && y <= h - 1)
            return y >= h - 10 && y <= h - 2 ? ZONE_LEFT_LOWER : ZONE_LEFT_UPPER;
    }
    const int tab = FindTab(point);
    if (tab >= 0) {
        if (pTab) *pTab = tab;
        return ZONE_TAB;
    }
    return ZONE_NONE;
}

// ---- mouse ---------------------------------------------------------------

void CRulerControl::OnLButtonDown(UINT, CPoint point) {
    SetCapture();
    m_bButtonDown = TRUE;
    m_bDoubleClick = FALSE;
    m_nGrabbedTab = -1;
    ButtonDown(point);
}

void CRulerControl::ButtonDown(CPoint point) {
    int tab = -1;
    switch (HitTest(point, &tab)) {
        case ZONE_RIGHT:
            m_bDragRight = TRUE;
            Notify(RULER_DRAGGING, 0, m_para.lDocWidth - m_para.lRightIndent);
            return;
        case ZONE_FIRST:
            m_bDragFirst = TRUE;
            Notify(RULER_DRAGGING, 0, m_para.lLeftIndent + m_para.lFirstLineIndent);
            return;
        case ZONE_LEFT_LOWER:
            m_bDragFirst = TRUE;
            [[fallthrough]];
        case ZONE_LEFT_UPPER:
            m_bDragLeft = TRUE;
            Notify(RULER_DRAGGING, 0, m_para.lLeftIndent);
            return;
        case ZONE_TAB:
            m_nGrabbedTab = tab;
            m_lGrabStart = m_para.tabs[tab].lPosition;
            return;
        case ZONE_NONE: break;
    }
    if (!InTabStrip(point)) return;
    // A click on the empty strip adds a tab stop there.
    CRect spot;
    GetClientRect(&spot);
    spot.left = point.x - 8;
    spot.right = point.x + 9;
    InvalidateRect(&spot, FALSE);
    ::SetCursor(m_CursorArray[CURSOR_TAB]);
    const LONG position = PointerTwips(point);
    Notify(RULER_ADD_TAB, m_nKeptAlignment != -1 ? m_nKeptAlignment : TAB_LEFT, position);
    m_nGrabbedTab = FindTab(point);
    if (m_nGrabbedTab < 0) m_nGrabbedTab = FindTabAt(position);
    m_bNewOrMovedTab = TRUE;
    m_lGrabStart = m_nGrabbedTab >= 0 ? m_para.tabs[m_nGrabbedTab].lPosition : position;
    OnUpdateTabInfo(TRUE, m_nGrabbedTab);
    Notify(RULER_DRAGGING, 0, m_lGrabStart);
}

void CRulerControl::OnMouseMove(UINT, CPoint point) {
    CRect rc;
    GetClientRect(&rc);
    const int w = rc.Width();
    const int h = rc.Height();
    if (!m_bButtonDown) {
        // Show what lies under the pointer; while over a marker the ruler
        // keeps the mouse so that it sees the pointer leave.
        int tab = -1;
        HCURSOR cursor = nullptr;
        switch (HitTest(point, &tab)) {
            case ZONE_RIGHT:
            case ZONE_LEFT_LOWER: cursor = m_CursorArray[CURSOR_INDENT]; break;
            case ZONE_LEFT_UPPER: cursor = m_CursorArray[CURSOR_TAB]; break;
            case ZONE_TAB:
                cursor = m_CursorArray[CURSOR_TAB];
                OnUpdateTabInfo(FALSE, tab);
                break;
            case ZONE_FIRST: cursor = m_CursorArray[CURSOR_FIRST]; break;
            case ZONE_NONE: break;
        }
        if (cursor) {
            ::SetCursor(cursor);
            if (GetCapture() != this) SetCapture();
        } else {
            if (GetCapture() == this) ::ReleaseCapture();
            ::SetCursor(m_CursorArray[CURSOR_ARROW]);
        }
        return;
    }

    // Beyond the ends: scroll, the faster the farther.
    if (point.x >= w || point.x < 0) {
        const int d = point.x >= w ? point.x - w + 1 : -point.x;
        const double speed = (1.0 - std::min(d, 300) / 300.0) * 200;
        if (m_nAutoScroll == 0) m_hSavedCursor = ::GetCursor();
        m_nAutoScroll = point.x >= w ? static_cast<int>(speed) : -static_cast<int>(speed);
        m_nAnimationKind = point.x >= w ? ANIMATE_RIGHT : ANIMATE_LEFT;
        Notify(RULER_SCROLL, 0, m_nAutoScroll);
        return;
    }
    StopAutoScroll();

    const LONG p = PointerTwips(point);
    PARAGRAPH& para = m_para;
    if (m_bDragRight) {
        LONG right = std::max<LONG>(0, para.lDocWidth - p);
        right = std::min(right, para.lDocWidth);
        right = std::min(right, para.lDocWidth - (para.lLeftIndent + para.lFirstLineIndent) - kMinTextWidth);
        right = std::min(right, para.lDocWidth - para.lLeftIndent - kMinTextWidth);
        para.lRightIndent = right;
        Invalidate(FALSE);
        Notify(RULER_DRAGGING, 0, para.lDocWidth - para.lRightIndent);
    } else if (m_bDragLeft) {
        const LONG oldFirst = para.lLeftIndent + para.lFirstLineIndent;
        LONG left = std::max<LONG>(0, p);
        left = std::min(left, para.lDocWidth - para.lRightIndent - kMinTextWidth);
        if (m_bDragFirst) {
            left = std::min(left, para.lDocWidth - para.lFirstLineIndent - para.lRightIndent - kMinTextWidth);
            para.lLeftIndent = left;
        } else {
            para.lLeftIndent = left;
            para.lFirstLineIndent = std::max(oldFirst - left, -left);
        }
        Invalidate(FALSE);
        Notify(RULER_DRAGGING, 0, para.lLeftIndent);
    } else if (m_bDragFirst) {
        LONG first = p - para.lLeftIndent;
        first = std::min(first, para.lDocWidth - para.lLeftIndent - para.lRightIndent - kMinTextWidth);
        // The first line starts no further left than position 0.
        para.lFirstLineIndent = std::max(first, -para.lLeftIndent);
        Invalidate(FALSE);
        Notify(RULER_DRAGGING, 0, para.lLeftIndent + para.lFirstLineIndent);
    } else if (m_nGrabbedTab >= 0 && m_nGrabbedTab < para.nTabCount) {
        TABSTOP& tab = para.tabs[m_nGrabbedTab];
        const bool off = point.y < 0 || point.y > h;
        if (TwipsToPixels(tab.lPosition) != point.x - OriginX() || off) {
            tab.lPosition = std::max<LONG>(0, p);
            Invalidate(FALSE);
            const LONG position = tab.lPosition;
            if (off) {
                // Dragged off the ruler: the tab goes at once; its alignment
                // is kept in case the pointer comes back.
                m_nKeptAlignment = tab.nAlignment;
                Notify(RULER_DELETE_TAB, 0, m_lGrabStart);
                m_nGrabbedTab = -1;
                OnUpdateTabInfo(TRUE, -1);
            } else {
                m_bNewOrMovedTab = TRUE;
            }
            Notify(RULER_DRAGGING, 0, position);
        }
    } else {
        m_nGrabbedTab = -1;
        ButtonDown(point);
    }
}

void CRulerControl::OnLButtonUp(UINT, CPoint) {
    if (GetCapture() != this) return;
    ::ReleaseCapture();
    m_bButtonDown = FALSE;
    m_nKeptAlignment = -1;
    StopAutoScroll();
    if (m_bDragLeft) {
        Notify(RULER_SET_LEFT_INDENT, 0, m_para.lLeftIndent);
        // The left indent moved alone: the first line keeps its place, so
        // its indent relative to the new left indent goes too.
        if (!m_bDragFirst) Notify(RULER_SET_FIRST_INDENT, 0, m_para.lFirstLineIndent);
    } else if (m_bDragFirst) {
        Notify(RULER_SET_FIRST_INDENT, 0, m_para.lFirstLineIndent);
    }
    if (m_bDragRight) Notify(RULER_SET_RIGHT_INDENT, 0, m_para.lRightIndent);
    m_bDragFirst = m_bDragLeft = m_bDragRight = FALSE;

    if (m_nGrabbedTab >= 0 && m_nGrabbedTab < m_para.nTabCount) {
        if (m_bNewOrMovedTab) {
            const TABSTOP tab = m_para.tabs[m_nGrabbedTab];
            int index = m_nGrabbedTab;
            if (tab.lPosition != m_lGrabStart) {
                Notify(RULER_DELETE_TAB, 1, m_lGrabStart);
                Notify(RULER_ADD_TAB, static_cast<WPARAM>(tab.nAlignment), tab.lPosition);
                index = FindTabAt(tab.lPosition);
            }
            OnUpdateTabInfo(TRUE, index);
            m_nGrabbedTab = -1;
        } else if (!m_bDoubleClick) {
            SetTimer(kSingleClickTimer, ::GetDoubleClickTime(), nullptr);
        }
    } else {
        m_nGrabbedTab = -1;
    }
    m_bNewOrMovedTab = FALSE;
}

void CRulerControl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kSingleClickTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kSingleClickTimer);
    if (m_bDoubleClick || m_nGrabbedTab < 0 || m_nGrabbedTab >= m_para.nTabCount) return;
    // A single click on a tab stop: left, centre, right, left again.
    TABSTOP& tab = m_para.tabs[m_nGrabbedTab];
    tab.nAlignment = tab.nAlignment == TAB_LEFT ? TAB_CENTER : tab.nAlignment == TAB_CENTER ? TAB_RIGHT : TAB_LEFT;
    Invalidate(FALSE);
    const int index = m_nGrabbedTab;
    OnUpdateTabInfo(TRUE, index);
    Notify(RULER_SET_TAB_ALIGNMENT, static_cast<WPARAM>(tab.nAlignment), index);
    m_nGrabbedTab = -1;
}

void CRulerControl::OnLButtonDblClk(UINT, CPoint point) {
    m_bDoubleClick = TRUE;
    KillTimer(kSingleClickTimer);
    if (m_nGrabbedTab < 0) m_nGrabbedTab = FindTab(point);
    if (m_nGrabbedTab >= 0 && !(m_pTabDialog && m_pTabDialog->m_hWnd)) CreateRulerTabDialog();
}

void CRulerControl::DeleteTab(CPoint point) {
    const int tab = m_nGrabbedTab >= 0 ? m_nGrabbedTab : FindTab(point);
    if (tab < 0 || tab >= m_para.nTabCount) return;
    Notify(RULER_DELETE_TAB, 0, m_para.tabs[tab].lPosition);
    OnUpdateTabInfo(TRUE, -1);
    Invalidate(FALSE);
    ::SetCursor(m_CursorArray[CURSOR_ARROW]);
}

// ---- the Tabs dialog -----------------------------------------------------

void CRulerControl::CreateRulerTabDialog() {
    if (!m_pTabDialog) return;
    if (!m_pTabDialog->m_hWnd &&
        !m_pTabDialog->Create(IDD_RULER_TABS, m_pParentWnd, CKvEdit98::GetInstanceHandle()))
        return;
    OnUpdateTabInfo(TRUE, m_nGrabbedTab);
    m_pTabDialog->SetFocus();
    m_pTabDialog->CenterWindow();
    m_pTabDialog->ShowWindow(SW_SHOW);
}

void CRulerControl::OnUpdateTabInfo(BOOL bRefill, int nIndex) {
    if (!m_pTabDialog || !m_pTabDialog->m_hWnd) return;
    if (nIndex == m_nHighlightTab && !bRefill) return;
    if (bRefill) {
        m_pTabDialog->ClearTabList();
        for (int i = 0; i < m_para.nTabCount && i < MAX_TABS; ++i) m_pTabDialog->AddTabToList(m_para.tabs[i].lPosition);
    }
    if (nIndex >= 0 && nIndex < m_para.nTabCount && nIndex < MAX_TABS)
        m_pTabDialog->SetCurrentTab(m_para.tabs[nIndex].nAlignment, m_para.tabs[nIndex].lPosition);
    else
        m_pTabDialog->SetCurrentTab(TAB_LEFT, CRulerTabDialog::kNoPosition);
    OnSelectTab(m_pTabDialog->IsWindowVisible() ? nIndex : -1);
}

void CRulerControl::OnSelectTab(int nIndex) {
    if (nIndex == m_nHighlightTab) return;
    m_nHighlightTab = nIndex;
    if (m_hWnd) Invalidate(FALSE);
}

LRESULT CRulerControl::OnForwardAddTab(WPARAM wParam, LPARAM lParam) {
    Notify(RULER_ADD_TAB, wParam, lParam);
    return 1;
}

LRESULT CRulerControl::OnForwardDeleteTab(WPARAM wParam, LPARAM lParam) {
    Notify(RULER_DELETE_TAB, wParam, lParam);
    return 1;
}

LRESULT CRulerControl::OnUpdateTabInfoMessage(WPARAM wParam, LPARAM lParam) {
    OnUpdateTabInfo(static_cast<BOOL>(wParam), static_cast<int>(lParam));
    return 1;
}

LRESULT CRulerControl::OnSelectTabMessage(WPARAM, LPARAM lParam) {
    OnSelectTab(static_cast<int>(lParam));
    return 1;
}
