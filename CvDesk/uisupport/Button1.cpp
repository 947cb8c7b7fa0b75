/*
 * Runs a Windows button whose system control is switched to owner-draw, so that the look and the
 * check state come from this object. PreSubclassWindow first records the style, dialog code and
 * check state of the plain control and then hooks the canvas. Messages that change text, check,
 * focus or hover are answered by updating the object and asking for a repaint. The canvas then
 * calls CanvasDraw, which reads the current state afresh and draws a group box or a face. Clicks
 * come back reflected from the parent, and EmulateClick changes the checks that an owner-draw
 * control leaves alone.
 */
#include "Button1.h"

#include "ContrastColors.h"
#include "FocusVisibilityMgr.h"
#include "HoverWindowTracker.h"
#include "SaveDC.h"
#include "SetNoRedraw.h"
#include "TransparentDIBSection.h"

#include <algorithm>

namespace {

// The message map stores the addresses of these two variables, not their values, so they must stay
// objects of static lifetime.
const UINT kHoverMessage = CHoverWindowTracker::GetHoverMessage();
const UINT kAcceleratorVisibilityMessage = CFocusVisibilityMgr::GetAcceleratorVisibilityMessage();

// Magenta pixels of a button picture are left out when it is drawn.
constexpr COLORREF kImageTransparency = RGB(255, 0, 255);
// Gap between the image and the text of the layouts.
constexpr int kGap = 4;

bool IsButtonClass(HWND hwnd) {
    // The buffer starts empty, so a failed query compares as a different class. A longer class
    // name is cut to 31 characters and cannot match either.
    char className[32] = "";
    ::GetClassNameA(hwnd, className, sizeof className);
    return _stricmp(className, "button") == 0;
}

// WS_GROUP is read from the window itself. That also works for hooked buttons, because subclassing
// replaces only the type bits of the style.
bool HasGroupStyle(HWND hwnd) { return (::GetWindowLongA(hwnd, GWL_STYLE) & WS_GROUP) != 0; }

// The type is asked through GetStyleOf because the window style of a hooked button says
// BS_OWNERDRAW, whatever the button was before.
bool IsAutoRadio(HWND hwnd) {
    return IsButtonClass(hwnd) && (CButton1::GetStyleOf(hwnd) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

void UncheckAndInvalidate(HWND hwnd) {
    ::SendMessageA(hwnd, BM_SETCHECK, BST_UNCHECKED, 0);
    InvalidateWindowRect(CWnd::FromHandle(hwnd), nullptr, TRUE);
}

// Offset of an item of `size` in `extent` for a BS_LEFT/BS_RIGHT/BS_CENTER
// (or BS_TOP/BS_BOTTOM/BS_VCENTER) choice.
enum class Align { Start, End, Centre };

}  // namespace

IMPLEMENT_DYNAMIC(CButton1, CButton)

BEGIN_MESSAGE_MAP(CButton1, CButton)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_SETTEXT, &CButton1::OnSetText)
    ON_WM_ENABLE()
    ON_WM_SHOWWINDOW()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_NCHITTEST()
    ON_WM_GETDLGCODE()
    ON_WM_SETCURSOR()
    ON_WM_NCDESTROY()
    ON_MESSAGE(BM_GETCHECK, &CButton1::OnGetCheck)
    ON_MESSAGE(BM_SETCHECK, &CButton1::OnSetCheck)
    ON_MESSAGE(BM_GETSTATE, &CButton1::OnGetState)
    ON_MESSAGE(BM_SETSTATE, &CButton1::OnSetState)
    ON_MESSAGE(BM_SETSTYLE, &CButton1::OnSetStyle)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CButton1::OnClicked)
    ON_CONTROL_REFLECT_EX(BN_DOUBLECLICKED, &CButton1::OnClicked)
    ON_REGISTERED_MESSAGE(kHoverMessage, &CButton1::OnHover)
    ON_REGISTERED_MESSAGE(kAcceleratorVisibilityMessage, &CButton1::OnAcceleratorVisibility)
END_MESSAGE_MAP()

CButton1::CButton1(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {
    // NoColor means that a part is not drawn. After this loop only the text gets colours: black
    // for the states numbered below StateDisabled and a pale brown for the disabled one.
    for (auto& part : m_colors) std::fill(std::begin(part), std::end(part), NoColor);
    for (int state = 0; state < StateDisabled; ++state) m_colors[PartText][state] = PALETTERGB(0, 0, 0);
    m_colors[PartText][StateDisabled] = PALETTERGB(212, 191, 170);
}

CButton1::~CButton1() = default;

// ---------------------------------------------------------------------------
// Properties.

COLORREF CButton1::SetStateColor(int nPart, int nState, COLORREF colour) {
    // NoColor is returned both for a bad index and for a colour that was not set, so a caller
    // cannot tell the two apart.
    if (nPart < 0 || nPart >= PartCount || nState < 0 || nState >= StateCount) return NoColor;
    const COLORREF previous = m_colors[nPart][nState];
    m_colors[nPart][nState] = colour;
    if (::IsWindow(m_hWnd) && IsWindowVisible()) Invalidate(TRUE);
    return previous;
}

COLORREF CButton1::SetColor(int nPart, COLORREF colour) {
    // Only the old colour of StateNormal is returned. A caller that wants to restore differing
    // state colours must read them with GetStateColor beforehand.
    const COLORREF previous = GetStateColor(nPart, StateNormal);
    for (int state = 0; state < StateCount; ++state) SetStateColor(nPart, state, colour);
    return previous;
}

COLORREF CButton1::GetStateColor(int nPart, int nState) const {
    if (nPart < 0 || nPart >= PartCount || nState < 0 || nState >= StateCount) return NoColor;
    return m_colors[nPart][nState];
}

DWORD CButton1::SetFlags(DWORD dwFlags) {
    const DWORD previous = m_dwFlags;
    // The new value replaces the whole set of flags. To add one flag, combine it with the flags
    // already in use.
    m_dwFlags = dwFlags;
    UpdateLayout();
    return previous;
}

// List 0 holds the picture beside the text, list 1 the background drawn over the whole client
// area. Only the pointer is kept, so the list must live as long as the button uses it. Set lists
// after the window is attached, since PreSubclassWindow clears both pointers.
CImageList* CButton1::SetImageList(int nIndex, CImageList* pImageList) {
    if (nIndex < 0 || nIndex > 1) return nullptr;
    CImageList* previous = m_pImageList[nIndex];
    m_pImageList[nIndex] = pImageList;
    UpdateLayout();
    return previous;
}

CImageList* CButton1::GetImageList(int nIndex) const {
    return nIndex >= 0 && nIndex <= 1 ? m_pImageList[nIndex] : nullptr;
}

// The rectangles are in client coordinates and count only while FlagFixedLayout is set. No repaint
// is requested here.
void CButton1::SetLayoutRects(const RECT& image, const RECT& text) {
    m_layoutRects[0] = image;
    m_layoutRects[1] = text;
}

HCURSOR CButton1::SetCursor(HCURSOR hCursor) {
    HCURSOR previous = m_hCursor;
    m_hCursor = hCursor;
    return previous;
}

CString CButton1::SetToolTipText(LPCSTR lpszText) {
    CString previous = m_strToolTip;
    if (::IsWindow(m_hWnd)) EnableToolTips(TRUE);
    // A null text is stored as an empty one, and with an empty text OnToolHitTest reports no tool,
    // so either of them turns the tip off.
    m_strToolTip = lpszText ? lpszText : "";
    return previous;
}

CString CButton1::SetToolTipText(UINT nIDText) {
    CString text;
    if (!text.LoadString(nIDText)) text.Empty();
    return SetToolTipText(static_cast<LPCSTR>(text));
}

void CButton1::UpdateLayout() {
    // Without a window there is nothing to measure or repaint, so the setters that end here may be
    // called before the window exists.
    if (!::IsWindow(m_hWnd)) return;
    if (m_dwFlags & FlagSizeToContent) SizeToContent();
    Invalidate(TRUE);
}

void CButton1::InvalidateRect(CRect* rect, BOOL bErase) {
    if (IsHooked()) CCanvasHook::InvalidateRect(rect, bErase);
}

// ---------------------------------------------------------------------------
// State.

BOOL CButton1::IsCheckable() const {
    const int type = GetButtonType();
    // BS_CHECKBOX to BS_AUTO3STATE are the values 2 to 6 and include BS_RADIOBUTTON (4).
    // BS_AUTORADIOBUTTON is 9, beyond the group box, and needs its own test.
    return (type >= BS_CHECKBOX && type <= BS_AUTO3STATE) || type == BS_AUTORADIOBUTTON;
}

BOOL CButton1::IsHovered() const {
    return m_hWnd != nullptr && CHoverWindowTracker::GetHoverWindow() == m_hWnd;
}

// Disabled wins over hover and check. The pushed state has no colours of its own and shows only in
// the choice of the image.
int CButton1::GetDrawState() {
    if (!IsWindowEnabled()) return StateDisabled;
    const BOOL checked = (GetState() & BST_CHECKED) != 0;
    if (IsHovered()) return checked ? StateHoverChecked : StateHover;
    return checked ? StateChecked : StateNormal;
}

CButton1* CButton1::FromHandle(HWND hwnd) {
    if (!::IsWindow(hwnd)) return nullptr;
    // The cast gives null for a canvas hook of another class, so callers must expect null even for
    // a valid window.
    return dynamic_cast<CButton1*>(FindCanvasHook(hwnd));
}

// Gives the remembered style of a button of this class and the plain window style of other
// windows. Code that compares button types must come through here, or hooked buttons would all
// look owner-drawn.
DWORD CButton1::GetStyleOf(HWND hwnd) {
    if (CButton1* pButton = FromHandle(hwnd)) return pButton->GetButtonStyle();
    return static_cast<DWORD>(::GetWindowLongA(hwnd, GWL_STYLE));
}

BOOL CButton1::IsPushLikeButton(HWND hwnd) {
    if (!::IsWindow(hwnd) || !IsButtonClass(hwnd)) return FALSE;
    const DWORD style = GetStyleOf(hwnd);
    const DWORD type = style & BS_TYPEMASK;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) return TRUE;
    const bool checkable = (type >= BS_CHECKBOX && type <= BS_AUTO3STATE) || type == BS_AUTORADIOBUTTON;
    return checkable && (style & BS_PUSHLIKE) != 0;
}

CWnd* CButton1::GetDefaultButton() {
    CWnd* pParent = ::IsWindow(m_hWnd) ? GetParent() : nullptr;
    if (!pParent) return nullptr;
    // The answer carries DC_HASDEFID in its high word and the control id in its low word. A parent
    // that has no default button, or is no dialog, fails the test below.
    const LRESULT defId = pParent->SendMessage(DM_GETDEFID);
    if (HIWORD(defId) != DC_HASDEFID) return nullptr;
    return pParent->GetDlgItem(LOWORD(defId));
}

BOOL CButton1::IsDefaultButton() {
    CWnd* pDefault = GetDefaultButton();
    if (!pDefault || pDefault->m_hWnd != m_hWnd) return FALSE;
    HWND focus = ::GetFocus();
    // The default button gives up its look while another push-like button has the focus. With the
    // focus in an edit field OK stays bold; with the focus on Cancel it does not.
    return focus == nullptr || focus == m_hWnd || !IsPushLikeButton(focus);
}

BOOL CButton1::IsTextBold() {
    if (!(m_dwFlags & FlagNoDefaultBold) && IsPushLikeButton(m_hWnd) &&
        (IsDefaultButton() || ::GetFocus() == m_hWnd))
        return TRUE;
    if ((m_dwFlags & FlagBoldHover) && IsHovered()) return TRUE;
    if ((m_dwFlags & FlagBoldChecked) && (GetState() & BST_CHECKED)) return TRUE;
    return FALSE;
}

CFont* CButton1::GetStateFont(BOOL bBold) {
    LOGFONT logFont{};
    // Walks up from the button through its parents until a window names a font that can be read.
    // The structure is cleared after a failed try, so no half-filled description is passed on.
    for (HWND hwnd = m_hWnd; hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
        auto hFont = reinterpret_cast<HFONT>(::SendMessageA(hwnd, WM_GETFONT, 0, 0));
        if (hFont && ::GetObjectA(hFont, sizeof logFont, &logFont) == sizeof logFont) break;
        logFont = LOGFONT{};
    }
    // The weight grows by 1.57 but is at least FW_BOLD (700). A weight of 400 gives 628 and is
    // raised to 700, while 500 gives 785.
    if (bBold || IsTextBold()) logFont.lfWeight = std::max<LONG>(static_cast<LONG>(logFont.lfWeight * 1.57), FW_BOLD);
    logFont.lfQuality |= ANTIALIASED_QUALITY;
    return m_fontMgr.GetFont(&logFont);
}

UINT CButton1::GetTextFormat() const {
    UINT format = DT_SINGLELINE;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask, and a style with
    // neither bit falls to the default, centred. BS_VCENTER works the same way for top and bottom.
    switch (m_dwButtonStyle & BS_CENTER) {
        case BS_LEFT: format |= DT_LEFT; break;
        case BS_RIGHT: format |= DT_RIGHT; break;
        default: format |= DT_CENTER; break;
    }
    switch (m_dwButtonStyle & BS_VCENTER) {
        case BS_TOP: break;
        case BS_BOTTOM: format |= DT_BOTTOM; break;
        default: format |= DT_VCENTER; break;
    }
    return format;
}

// ---------------------------------------------------------------------------
// Measuring and layout.

CSize CButton1::CalcTextRect(CDC* pDC, BOOL bBold, const RECT* bounds, RECT* placed) {
    // Measures the caption on one line and, if `placed` is given, also aligns it in `bounds` or,
    // without bounds, in the client area. The size is zero under FlagNoText.
    CSize size(0, 0);
    if (!(m_dwFlags & FlagNoText) && ::IsWindow(m_hWnd)) {
        CString text;
        // A caption whose normal colour is NoColor is not drawn, so it is measured as an empty
        // text.
        if (m_colors[PartText][StateNormal] != NoColor) GetWindowText(text);
        CClientDC ownDC(pDC ? nullptr : this);
        CDC* dc = pDC ? pDC : &ownDC;
        kvuilib100::CSaveDC saved(dc);
        if (CFont* pFont = GetStateFont(bBold); pFont && pFont->GetSafeHandle()) dc->SelectObject(pFont);
        CRect measured(0, 0, 0, 0);
        dc->DrawText(text, &measured, DT_CALCRECT | DT_SINGLELINE);
        size = measured.Size();
    }
    if (placed) {
        CRect area;
        if (bounds)
            area = *bounds;
        else if (::IsWindow(m_hWnd))
            GetClientRect(&area);
        // DT_LEFT and DT_TOP are zero and cannot be tested, so they are recognised by the absence
        // of the other flags. In an area 100 wide, a text 40 wide starts at 30 when centred, at 60
        // when right-aligned and at 0 otherwise.
        const UINT format = GetTextFormat();
        int x = area.left + (area.Width() - size.cx) / 2;
        if (format & DT_RIGHT)
            x = area.right - size.cx;
        else if (!(format & DT_CENTER))
            x = area.left;
        int y = area.top + (area.Height() - size.cy) / 2;
        if (format & DT_BOTTOM)
            y = area.bottom - size.cy;
        else if (!(format & DT_VCENTER))
            y = area.top;
        *placed = CRect(CPoint(x, y), size);
    }
    return size;
}

CSize CButton1::GetImageSize(int nIndex) {
    CImageList* pList = GetImageList(nIndex);
    IMAGEINFO info{};
    // Images of one list share one size, so the first stands for all. A missing or empty list
    // counts as size zero and takes no room in the layouts.
    if (!pList || !pList->GetSafeHandle() || !pList->GetImageInfo(0, &info)) return CSize(0, 0);
    return CRect(info.rcImage).Size();
}

// Computes where image and text go, for drawing in the present client area or, with bSizing, for
// finding the size the window needs. Either output pointer may be null.
void CButton1::CalcLayout(CDC* pDC, RECT* image, RECT* text, BOOL bSizing) {
    // bSizing also asks for the bold font, so a window sized to its content has room for the bold
    // caption and keeps its size when focus or hover changes the weight.
    const CSize ts = CalcTextRect(pDC, bSizing, nullptr, nullptr);
    const CSize is = GetImageSize(0);
    const int tw = ts.cx, th = ts.cy, iw = is.cx, ih = is.cy;
    const DWORD style = m_dwButtonStyle;
    const BOOL leftText = (style & BS_LEFTTEXT) != 0;

    // This choice holds only if the style names no horizontal alignment: push-like buttons centre
    // their content, check boxes and radio buttons start at the left.
    Align horizontal = IsPushLikeButton(m_hWnd) ? Align::Centre : Align::Start;
    switch (style & BS_CENTER) {
        case BS_LEFT: horizontal = Align::Start; break;
        case BS_RIGHT: horizontal = Align::End; break;
        case BS_CENTER: horizontal = Align::Centre; break;
        default: break;
    }
    Align vertical = Align::Centre;
    switch (style & BS_VCENTER) {
        case BS_TOP: vertical = Align::Start; break;
        case BS_BOTTOM: vertical = Align::End; break;
        default: break;
    }

    CRect client;
    if (::IsWindow(m_hWnd)) GetClientRect(&client);
    // The area laid out in: the client rectangle, or the content's own size
    // when the window is being sized to its content.
    auto area = [&](int w, int h) { return bSizing ? CRect(0, 0, w, h) : client; };
    CRect imageRect, textRect;

    if (m_dwFlags & FlagFixedLayout) {
        imageRect = m_layoutRects[0];
        textRect = m_layoutRects[1];
    } else if (m_dwFlags & FlagVertical) {
        const CRect a = area(std::max(tw, iw), th + ih);
        const int W = a.Width(), H = a.Height();
        auto left = [&](int width) {
            return horizontal == Align::Start ? kGap : horizontal == Align::End ? W - width - kGap : (W - width) / 2;
        };
        // The image keeps to the bottom edge, or to the top edge with BS_LEFTTEXT, and the text is
        // aligned in the height left over. With a height of 60, an image of 32 and a text of 13,
        // the image starts at 28 and a centred text at 7; with BS_LEFTTEXT they start at 0 and 39.
        const int imageTop = leftText ? 0 : H - ih;
        int textTop;
        if (vertical == Align::Start)
            textTop = leftText ? imageTop + ih + kGap : 0;
        else if (vertical == Align::End)
            textTop = leftText ? H - th : imageTop - th - kGap;
        else
            textTop = leftText ? imageTop + ih + (H - ih - th) / 2 : (H - ih - th) / 2;
        imageRect = CRect(CPoint(left(iw), imageTop), is);
        textRect = CRect(CPoint(left(tw), textTop), ts);
    } else if (m_dwFlags & FlagOverlaid) {
        const CRect a = area(std::max(tw, iw), std::max(th, ih));
        // Image and text share one centre here, and the alignment bits of the style have no
        // effect.
        imageRect = CRect(CPoint((a.Width() - iw) / 2, (a.Height() - ih) / 2), is);
        textRect = CRect(CPoint((a.Width() - tw) / 2, (a.Height() - th) / 2), ts);
    } else if (m_dwFlags & (FlagGroupTextFirst | FlagGroupImageFirst)) {
        // The pair with its gap is centred as one block. A text of 40 by 13 and an image of 16 by
        // 16 form a group of 60 by 16, which starts at (20, 7) in a client area of 100 by 30. With
        // the text first, the text spans 20 to 60 and the image 64 to 80.
        const CSize group(tw + iw + kGap, std::max(th, ih));
        const CPoint at = bSizing ? CPoint(0, 0)
                                  : CPoint((client.Width() - group.cx) / 2, (client.Height() - group.cy) / 2);
        const bool textFirst = (m_dwFlags & FlagGroupTextFirst) != 0;
        const CSize first = textFirst ? ts : is;
        const CSize second = textFirst ? is : ts;
        const CRect firstRect(at, first);
        const CRect secondRect(CPoint(firstRect.right + kGap, at.y), second);
        textRect = textFirst ? firstRect : secondRect;
        imageRect = textFirst ? secondRect : firstRect;
    } else {
        const CRect a = area(tw + iw, std::max(th, ih));
        const int W = a.Width(), H = a.Height();
        int imageX, textX;
        // The image keeps to the left edge, or to the right edge with BS_LEFTTEXT, and the text is
        // aligned beside it. For a width of 100, an image of 16 and a text of 40, the text starts
        // at 20, 38 or 58 for left, centre and right; with BS_LEFTTEXT at 2, 22 or 40.
        if (!leftText) {
            imageX = 0;
            textX = horizontal == Align::Start ? iw + kGap
                    : horizontal == Align::End ? W - tw - 2
                                               : iw + (W - iw - tw) / 2;
        } else {
            imageX = W - iw;
            textX = horizontal == Align::Start ? 2 : horizontal == Align::End ? W - iw - tw - kGap : (W - iw - tw) / 2;
        }
        auto top = [&](int height) {
            // Both halves are rounded separately, so image and text are centred on the same line H
            // / 2 even when their heights differ by an odd number.
            return vertical == Align::Start ? 0 : vertical == Align::End ? H - height : H / 2 - height / 2;
        };
        imageRect = CRect(CPoint(imageX, top(ih)), is);
        textRect = CRect(CPoint(textX, top(th)), ts);
    }
    if (image) *image = imageRect;
    if (text) *text = textRect;
}

void CButton1::SizeToContent() {
    if (!::IsWindow(m_hWnd)) return;
    CClientDC dc(this);
    CRect image, text;
    CalcLayout(&dc, &image, &text, TRUE);
    CRect content;
    // The layout may place text beyond the nominal area because of the gap, so the size comes from
    // the union. A left-aligned text of 40 beside an image of 16 ends at 60, and the window
    // becomes 66 wide. An empty rectangle does not count in the union.
    content.UnionRect(&image, &text);
    const CSize wanted(content.Width() + 6, content.Height() + 4);
    CRect window;
    GetWindowRect(&window);
    // UpdateLayout comes here on many state changes, so the window is resized only if its size
    // really differs. Its top left corner stays where it is.
    if (window.Size() != wanted) SetWindowPos(nullptr, 0, 0, wanted.cx, wanted.cy, SWP_NOZORDER | SWP_NOMOVE);
}

// ---------------------------------------------------------------------------
// Drawing.

// The control itself paints nothing: the canvas does.  The system control
// announces a change of its pushed state only by asking its owner to draw
// the selection, so that request repaints the canvas, which then shows the
// image of the pushed state.
void CButton1::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct && (lpDrawItemStruct->itemAction & ODA_SELECT) && IsHooked()) Invalidate(TRUE);
}

void CButton1::CanvasDraw(CDC* pDC, const CRect& rect) { Draw(pDC, rect); }

void CButton1::Draw(CDC* pDC, const CRect&) {
    if (!pDC || !IsWindowVisible()) return;
    kvuilib100::CSaveDC saved(pDC);
    // The types up to BS_AUTO3STATE (6) include both push buttons. User buttons and buttons that
    // were owner-drawn from the start match neither branch, so nothing is drawn for them.
    const int type = GetButtonType();
    if (type == BS_GROUPBOX)
        DrawGroupBox(pDC);
    else if (type <= BS_AUTO3STATE || type == BS_AUTORADIOBUTTON)
        DrawFace(pDC);
}

void CButton1::DrawImage(CDC* pDC, int nIndex, const CRect& rect) {
    CImageList* pList = GetImageList(nIndex);
    if (!pList || !pList->GetSafeHandle()) return;
    const int count = pList->GetImageCount();
    if (count <= 0) return;

    const BOOL checkable = IsCheckable();
    const UINT state = GetState();
    const bool disabled = !IsWindowEnabled();
    const bool hovered = IsHovered() != FALSE;
    const bool pushed = (state & BST_PUSHED) != 0;
    const bool indeterminate = (state & BST_INDETERMINATE) != 0;
    // The third state is kept apart from checked, so that the choices below can give it its own
    // image or a ghosted one.
    const bool checked = (state & BST_CHECKED) != 0 && !indeterminate;

    int index = 0;
    bool ghost = false;
    // The number of images in the list decides what each one means. Where no image stands for the
    // disabled state, the chosen image is drawn ghosted instead.
    switch (count) {
        case 1:
            ghost = disabled;
            break;
        case 2:
            // The second image means checked for check boxes and radio buttons, and pressed for
            // the others.
            index = !disabled && (checkable ? checked : pushed) ? 1 : 0;
            ghost = disabled;
            break;
        case 3:
            // Check boxes use the order unchecked, checked, indeterminate; push buttons use
            // normal, hovered, pushed.
            if (checkable)
                index = indeterminate ? 2 : checked ? 1 : 0;
            else
                index = disabled ? 0 : pushed ? 2 : hovered ? 1 : 0;
            ghost = disabled;
            break;
        case 4:
            if (checkable) {
                index = disabled ? 3 : checked ? 2 : hovered ? 1 : 0;
                // Four images leave none for the indeterminate state, so it borrows the normal or
                // hover image and shows it ghosted.
                ghost = disabled || indeterminate;
            } else {
                index = disabled ? 3 : pushed ? 2 : hovered ? 1 : 0;
            }
            break;
        case 5:
            // The order is normal, hover, on, on and hovered, disabled, where on means checked or
            // pushed. A checked box under the mouse takes image 3, and image 2 once the mouse has
            // left.
            if (checkable)
                index = disabled ? 4 : checked ? (hovered ? 3 : 2) : hovered ? 1 : 0;
            else
                index = disabled ? 4 : hovered ? (pushed ? 3 : 1) : pushed ? 2 : 0;
            break;
        // With more than five images the first is used in all states, without ghosting.
        default:
            break;
    }

    CTransparentDIBSection picture;
    picture.LoadFromImageList(pDC, pList, index);
    if (picture.IsEmpty()) return;
    picture.SetTransparentColor(kImageTransparency);
    if (nIndex == 1)
        picture.DrawNineGrid(pDC, rect, ghost);
    else
        picture.Draw(pDC, rect, ghost);
}

void CButton1::DrawFace(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    const int state = GetDrawState();
    // The drawing order matters: background picture, face colour, image, text and last the focus
    // mark, each over the ones before.
    DrawImage(pDC, 1, client);

    CRect image, text;
    CalcLayout(pDC, &image, &text, FALSE);
    // Rectangle fills the whole client area, so a face colour covers the background picture. Leave
    // it at NoColor to let the picture show.
    if (m_colors[PartFace][state] != NoColor) {
        CBrush brush(m_colors[PartFace][state]);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        pDC->Rectangle(client);
        // The brush must leave the device context before its destructor deletes it.
        pDC->SelectObject(pOldBrush);
    }
    DrawImage(pDC, 0, image);
    DrawButtonText(pDC, text, GetTextFormat(), state);

    if (::GetFocus() == m_hWnd && CFocusVisibilityMgr::AreFocusCuesVisible()) {
        // The mark surrounds the text by one pixel. Without text it lies three pixels inside the
        // image; an image of 6 pixels or less would shrink to nothing, so its full rectangle is
        // taken, and without an image the client area.
        CRect mark = text;
        if (mark.IsRectEmpty()) {
            mark = image;
            mark.DeflateRect(3, 3);
        } else {
            mark.InflateRect(1, 1);
        }
        if (mark.IsRectEmpty()) mark = image;
        if (mark.IsRectEmpty()) mark = client;
        // A button without text has no text colour: the mark then takes
        // the window-text colour.
        const COLORREF colour = m_colors[PartText][StateNormal];
        DrawFocusDots(pDC, &mark, colour != NoColor ? colour : GetContrastTextColor());
    }
}

void CButton1::DrawGroupBox(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    // A group box knows only these two states; hover and check do not change its colours.
    const int state = IsWindowEnabled() ? StateNormal : StateDisabled;
    const CSize ts = CalcTextRect(pDC, FALSE, nullptr, nullptr);
    // Two pixels of room on either side keep the frame off the caption, and a long caption is cut
    // to the width of the box.
    const int width = std::min<int>(ts.cx + 4, client.Width());
    int left = client.left + 8;
    switch (m_dwButtonStyle & BS_CENTER) {
        case BS_RIGHT: left = client.right - 8 - width; break;
        case BS_CENTER: left = client.left + (client.Width() - width) / 2; break;
        default: break;
    }
    const CRect text(left, client.top, left + width, client.top + ts.cy);

    const COLORREF frameColour = m_colors[PartText][state];
    if (frameColour != NoColor) {
        // The clipping must end with this block. The caption area is excluded so that the frame
        // line breaks there, and the caption drawn afterwards would be clipped away too.
        kvuilib100::CSaveDC clipped(pDC);
        CRect frame = client;
        // The top line runs through the middle of the caption: for a text height of 13 it lies 7
        // pixels down.
        frame.top += ts.cy / 2 + 1;
        CPen pen(PS_SOLID, 0, frameColour);
        pDC->SelectObject(&pen);
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->ExcludeClipRect(text);
        pDC->Rectangle(frame);
    }
    DrawButtonText(pDC, text, DT_SINGLELINE | DT_CENTER, state);
}

void CButton1::DrawButtonText(CDC* pDC, const CRect& rect, UINT format, int nState) {
    // The normal text colour is the switch for the whole caption. If it is NoColor, no state draws
    // text, even one that has a colour of its own.
    if ((m_dwFlags & FlagNoText) || m_colors[PartText][StateNormal] == NoColor) return;
    CString text;
    GetWindowText(text);
    if (text.IsEmpty()) return;
    kvuilib100::CSaveDC saved(pDC);
    if (CFont* pFont = GetStateFont(FALSE); pFont && pFont->GetSafeHandle()) pDC->SelectObject(pFont);
    const COLORREF back = m_colors[PartTextBack][nState];
    if (back == NoColor) {
        pDC->SetBkMode(TRANSPARENT);
    } else {
        pDC->SetBkMode(OPAQUE);
        pDC->SetBkColor(back);
    }
    // DT_HIDEPREFIX drops only the underline; the ampersand is still taken as a prefix and not
    // shown as a character.
    if (!(IsWindowEnabled() && IsWindowVisible() && CFocusVisibilityMgr::AreAcceleratorCuesVisible()))
        format |= DT_HIDEPREFIX;
    CRect area = rect;
    // The shadow lies one pixel to the right and below and is drawn first, so the text covers it
    // where they overlap.
    if (const COLORREF shadow = m_colors[PartTextShadow][nState]; shadow != NoColor) {
        CRect shifted = area;
        shifted.OffsetRect(1, 1);
        pDC->SetTextColor(shadow);
        pDC->DrawText(text, &shifted, format);
    }
    const COLORREF colour = m_colors[PartText][nState];
    if (colour == NoColor) return;
    pDC->SetTextColor(colour);
    pDC->DrawText(text, &area, format);
}

// ---------------------------------------------------------------------------
// Behaviour.

void CButton1::RefreshDefaultLook() {
    // A focus change on a push-like button can make the dialog's default button gain or lose its
    // bold text, so that button is repainted as well as this one.
    if (IsPushLikeButton(m_hWnd)) {
        CWnd* pDefault = GetDefaultButton();
        if (pDefault && pDefault->IsWindowEnabled()) InvalidateWindowRect(pDefault, nullptr, TRUE);
    }
    UpdateLayout();
}

void CButton1::EmulateClick() {
    const int type = GetButtonType();
    switch (type) {
        case BS_AUTOCHECKBOX:
        case BS_AUTO3STATE:
            // Only a checked box becomes unchecked; the unchecked and the indeterminate state both
            // go to checked. OnSetCheck stores the result in m_nCheck.
            SendMessage(BM_SETCHECK, m_nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            Invalidate(TRUE);
            break;
        case BS_AUTORADIOBUTTON: {
            // The group: from the nearest window at or before this one with
            // WS_GROUP up to the next one after it with WS_GROUP.
            HWND first = m_hWnd;
            while (!HasGroupStyle(first)) {
                HWND previous = ::GetWindow(first, GW_HWNDPREV);
                // Without any WS_GROUP before this button, the group starts at the first sibling.
                if (!previous) break;
                first = previous;
            }
            for (HWND w = first; w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
                // The first window may carry WS_GROUP itself, so only a later one ends the group.
                if (w != first && HasGroupStyle(w)) break;
                CButton1* pOther = FromHandle(w);
                if (pOther && pOther != this && pOther->GetButtonType() == BS_AUTORADIOBUTTON &&
                    pOther->m_nCheck == BST_CHECKED)
                    pOther->SendMessage(BM_SETCHECK, BST_UNCHECKED);
            }
            if (m_nCheck != BST_CHECKED) {
                SendMessage(BM_SETCHECK, BST_CHECKED);
                Invalidate(TRUE);
            }
            break;
        }
        // These types have no click behaviour of their own; the parent still gets the
        // notification.
        case BS_GROUPBOX:
        case BS_USERBUTTON:
        case BS_OWNERDRAW:
            return;
        default:
            break;
    }
    UpdateLayout();

    // The loop above reached only hooked buttons. Those met again below are already unchecked, and
    // OnSetCheck returns early for them.
    if (type != BS_AUTORADIOBUTTON || m_nCheck != BST_CHECKED) return;
    // Auto radio buttons next to this one that are not engine windows
    // learn of the new choice too: forward up to the next group, and
    // backward up to and including this group's first button.  A button
    // that starts its group has no neighbours before it.
    for (HWND w = ::GetWindow(m_hWnd, GW_HWNDNEXT); w && IsAutoRadio(w) && !HasGroupStyle(w);
         w = ::GetWindow(w, GW_HWNDNEXT))
        UncheckAndInvalidate(w);
    if (HasGroupStyle(m_hWnd)) return;
    for (HWND w = ::GetWindow(m_hWnd, GW_HWNDPREV); w && IsAutoRadio(w); w = ::GetWindow(w, GW_HWNDPREV)) {
        UncheckAndInvalidate(w);
        if (HasGroupStyle(w)) break;
    }
}

LRESULT CButton1::DefaultWithoutRedraw() {
    const BOOL visible = IsWindowVisible();
    // Keeps the system control from painting itself over the canvas while it handles the message.
    // This is done only for a visible window, because WM_SETREDRAW with TRUE would make a hidden
    // one visible. Default passes on the message being handled, so call this only from a message
    // handler.
    if (visible) SendMessage(WM_SETREDRAW, FALSE);
    const LRESULT result = CWnd::Default();
    if (visible) SendMessage(WM_SETREDRAW, TRUE);
    return result;
}

INT_PTR CButton1::OnToolHitTest(CPoint, TOOLINFO* pTI) const {
    // MFC takes -1 as no tool at this point; any other value identifies the tool, here by the
    // window handle.
    if (m_strToolTip.IsEmpty() || !m_hWnd) return -1;
    if (pTI) {
        pTI->uFlags |= TTF_IDISHWND;
        pTI->hwnd = ::GetParent(m_hWnd);
        pTI->uId = reinterpret_cast<UINT_PTR>(m_hWnd);
        // The tool-tip control copies the text when it takes the tool, so
        // the object's own copy serves and nothing is left to free.
        pTI->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_strToolTip));
    }
    return reinterpret_cast<INT_PTR>(m_hWnd);
}

BOOL CButton1::PreTranslateMessage(MSG* pMsg) { return CButton::PreTranslateMessage(pMsg); }

void CButton1::PreSubclassWindow() {
    m_pImageList[0] = m_pImageList[1] = nullptr;
    // Style, dialog code and check state must be read before the type bits are replaced below,
    // since an owner-draw control no longer reports them. The window procedure is not yet
    // exchanged at this point, so the system control itself answers.
    m_dwButtonStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    m_nDialogCode = static_cast<UINT>(::SendMessageA(m_hWnd, WM_GETDLGCODE, 0, 0));
    m_nCheck = static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)) & 3;
    ::SetWindowLongA(m_hWnd, GWL_STYLE,
                     static_cast<LONG>((m_dwButtonStyle & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW));
    CButton::PreSubclassWindow();
    CCanvasHook::HookWindow(this);
    // Hooked last, the palette hook sees the messages before the canvas.
    m_paletteHook.HookWindow(this);
}

int CButton1::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return CButton::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

// The CPaintDC only validates the update region. Without it Windows would keep sending WM_PAINT.
void CButton1::OnPaint() { CPaintDC dc(this); }

// Claims the background as erased, so the system does not fill it before the canvas draws.
BOOL CButton1::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CButton1::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)); }

void CButton1::OnSettingChange(UINT uFlags, LPCSTR lpszSection) { CButton::OnSettingChange(uFlags, lpszSection); }

LRESULT CButton1::OnSetText(WPARAM, LPARAM) {
    // The new text must be stored first, because UpdateLayout measures it for the window size.
    const LRESULT result = CWnd::Default();
    UpdateLayout();
    return result;
}

void CButton1::OnEnable(BOOL) {
    DefaultWithoutRedraw();
    Invalidate(TRUE);
}

void CButton1::OnShowWindow(BOOL bShow, UINT) {
    // WM_SHOWWINDOW arrives before the window's visibility changes, so this still gives the old
    // state, and a repaint is asked for only on a real change.
    const BOOL wasVisible = IsWindowVisible();
    CWnd::Default();
    if ((bShow != FALSE) != (wasVisible != FALSE)) Invalidate(TRUE);
}

void CButton1::OnSetFocus(CWnd* pOldWnd) {
    CButton::OnSetFocus(pOldWnd);
    if (IsWindowEnabled()) {
        RefreshDefaultLook();
        return;
    }
    CWnd* pParent = GetParent();
    CWnd* pNext = pParent ? pParent->GetNextDlgTabItem(this) : nullptr;
    // A disabled button hands the focus on. GetNextDlgTabItem can return this same button if no
    // other qualifies, and the comparison keeps it from setting the focus to itself again.
    if (pNext && pNext->m_hWnd != m_hWnd) pNext->SetFocus();
}

void CButton1::OnKillFocus(CWnd* pNewWnd) {
    CButton::OnKillFocus(pNewWnd);
    if (IsWindowEnabled()) RefreshDefaultLook();
}

LRESULT CButton1::OnNcHitTest(CPoint point) {
    // Mouse messages fall through a group box to the windows beneath it in the same thread, such
    // as the controls it frames.
    if (GetButtonType() == BS_GROUPBOX) return HTTRANSPARENT;
    return CButton::OnNcHitTest(point);
}

UINT CButton1::OnGetDlgCode() {
    // The code recorded from the original control is preferred; the style decides only if that
    // control answered zero.
    if (m_nDialogCode != 0) return m_nDialogCode;
    switch (GetButtonType()) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        case BS_PUSHBUTTON:
        case BS_USERBUTTON:
        case 10: case 11: case 12: case 13: case 14: case 15:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        default: return DLGC_BUTTON;
    }
}

BOOL CButton1::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (m_hCursor) {
        ::SetCursor(m_hCursor);
        return TRUE;
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}

void CButton1::OnNcDestroy() {
    // The base class detaches the window handle here, so it must run first. After the deletion no
    // member may be touched, and an object made with bAutoDelete must come from new.
    CButton::OnNcDestroy();
    if (m_bAutoDelete) delete this;
}

LRESULT CButton1::OnGetCheck(WPARAM, LPARAM) { return m_nCheck; }

LRESULT CButton1::OnSetCheck(WPARAM wParam, LPARAM) {
    const int check = static_cast<int>(wParam & 3);
    // An unchanged state ends here without a repaint, so repeated requests cost nothing.
    if (check == m_nCheck) return 0;
    m_nCheck = check;
    DefaultWithoutRedraw();
    UpdateLayout();
    return 0;
}

LRESULT CButton1::OnGetState(WPARAM, LPARAM) {
    // Pushed and focus bits come from the system control, the check from m_nCheck, because an
    // owner-draw control keeps none. The bits do not collide: checked and pushed together give 1 |
    // 4 = 5.
    return (CWnd::Default() & (BST_PUSHED | BST_FOCUS)) | static_cast<LRESULT>(m_nCheck);
}

LRESULT CButton1::OnSetState(WPARAM wParam, LPARAM) {
    const bool pushed = (SendMessage(BM_GETSTATE) & BST_PUSHED) != 0;
    // Any nonzero wParam means pushed, so both sides are compared as truth values.
    if (pushed == (wParam != 0)) return 0;
    const LRESULT result = DefaultWithoutRedraw();
    UpdateLayout();
    return result;
}

LRESULT CButton1::OnSetStyle(WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    {
        CSetNoRedraw noRedraw(this);
        const WPARAM type = GetStyle() & BS_TYPEMASK;
        // The type bits of the request are replaced by the window's present ones. Dialogs send
        // BM_SETSTYLE to move the default button, and taking over their type would end
        // owner-drawing. The changed wParam is why DefWindowProc is called and not Default.
        result = CWnd::DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | type, lParam);
    }
    Invalidate(TRUE);
    return result;
}

BOOL CButton1::OnClicked() {
    // Owner-draw buttons report the second of two quick clicks as BN_DOUBLECLICKED, which the
    // message map also sends here, so a check box toggles twice.
    if (IsWindowEnabled()) EmulateClick();
    // The parent hears of the click as well.
    return FALSE;
}

LRESULT CButton1::OnHover(WPARAM, LPARAM) {
    if (IsWindowEnabled() && GetButtonType() != BS_GROUPBOX) UpdateLayout();
    return 0;
}

LRESULT CButton1::OnAcceleratorVisibility(WPARAM, LPARAM) {
    // Only the underlines of the accelerators change, not the size of the text, so a repaint is
    // enough.
    Invalidate(TRUE);
    return 0;
}
