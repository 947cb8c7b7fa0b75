// The control object as an ActiveX control: its class factory, type and
// property pages, its window messages (most of them relayed to the
// engine's control procedure) and the base class's operations it
// overrides.
#include "shell/Controls.h"

#include "model/Text.h"
#include "module/resource.h"
#include "shell/CtlProc.h"
#include "shell/DragDrop.h"
#include "shell/EngineState.h"
#include "shell/QltIds.h"
#include "shell/QltPropPage.h"

#include <shellapi.h>

#include <cstring>
#include <vector>

// Connects the control's window and its container to the engine. Most handlers pack their
// arguments back into wParam and lParam, pass them through ToEngine to MCTRCtlProc and also call
// the COleControl handler, before or after the engine as the message needs. OnCreate records the
// window before it initializes the engine; OnDestroy silences events, lets the engine tear down
// and only then drops the window. Engine calls and events can run container code that destroys the
// control, so OnKeyUp and OnMouseMove compare g_destroyedWindows before going on.
IMPLEMENT_DYNCREATE(CQLT32Ctrl, COleControl)

BEGIN_MESSAGE_MAP(CQLT32Ctrl, COleControl)
ON_WM_ACTIVATE()
ON_WM_CHAR()
ON_WM_CREATE()
ON_WM_DROPFILES()
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOVE()
ON_WM_PALETTECHANGED()
ON_WM_RBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_SETFOCUS()
ON_WM_SIZE()
ON_WM_DEADCHAR()
ON_WM_SYSDEADCHAR()
ON_WM_SYSKEYDOWN()
ON_WM_SYSKEYUP()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_DESTROY()
ON_WM_RBUTTONUP()
ON_WM_SHOWWINDOW()
ON_MESSAGE(QLTM_INSERTOBJECT, &CQLT32Ctrl::OnInsertObjectMessage)
ON_MESSAGE(QLTM_RELEASEOBJECT, &CQLT32Ctrl::OnReleaseObjectMessage)
ON_MESSAGE(QLTM_REFRESH, &CQLT32Ctrl::OnRefreshMessage)
ON_MESSAGE(QLTM_MODALLOOP, &CQLT32Ctrl::OnModalLoopMessage)
ON_MESSAGE(QLTM_DRAGLOOP, &CQLT32Ctrl::OnDragLoopMessage)
ON_MESSAGE(WM_SETTEXT, &CQLT32Ctrl::OnSetTextMessage)
ON_MESSAGE(WM_GETTEXT, &CQLT32Ctrl::OnGetTextMessage)
ON_MESSAGE(WM_GETTEXTLENGTH, &CQLT32Ctrl::OnGetTextLengthMessage)
ON_MESSAGE(WM_CUT, &CQLT32Ctrl::OnCutMessage)
ON_MESSAGE(WM_COPY, &CQLT32Ctrl::OnCopyMessage)
ON_MESSAGE(WM_PASTE, &CQLT32Ctrl::OnPasteMessage)
ON_MESSAGE(WM_CLEAR, &CQLT32Ctrl::OnClearMessage)
ON_MESSAGE(WM_UNDO, &CQLT32Ctrl::OnUndoMessage)
ON_MESSAGE(EM_SETSEL, &CQLT32Ctrl::OnSetSelMessage)
END_MESSAGE_MAP()

// ---- class factory, type library, type and property pages

IMPLEMENT_OLECREATE_EX(CQLT32Ctrl, kQlt32CtrlProgId, 0x36AB2343, 0x0A3A, 0x11CF, 0xBC, 0xEB, 0x02, 0x60, 0x8C,
                       0x0F, 0x60, 0x57)
IMPLEMENT_OLETYPELIB(CQLT32Ctrl, LIBID_QLT32Lib, kQlt32LibMajor, kQlt32LibMinor)

namespace {

// Recompose on resize, cannot link inside, inside-out, activate when
// visible, simple frame and set client site first: 0x30191.
constexpr DWORD kQlt32OleMisc = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                                OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SIMPLEFRAME | OLEMISC_SETCLIENTSITEFIRST;
// The same bits go into the type information and, through UpdateRegistry, into the registry, so a
// flag added or dropped by accident stops the build here.
static_assert(kQlt32OleMisc == 0x30191);

// The wheel deltas not yet turned into scroll lines, shared by every
// control of the process.
int g_wheelAccumulator = 0;

}  // namespace

IMPLEMENT_OLECTLTYPE(CQLT32Ctrl, IDS_QLT32, kQlt32OleMisc)

BEGIN_PROPPAGEIDS(CQLT32Ctrl, 1)
PROPPAGEID(CQLT32PropPage::guid)
END_PROPPAGEIDS(CQLT32Ctrl)

// The control class with its name, toolbox picture, miscellaneous status
// and type library; not insertable.
BOOL CQLT32Ctrl::CQLT32CtrlFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
    return AfxOleRegisterControlClass(ControlModuleHandle, m_clsid, m_lpszProgID, IDS_QLT32, IDB_QLT32,
                                      afxRegApartmentThreading, kQlt32OleMisc, LIBID_QLT32Lib, kQlt32LibMajor,
                                      kQlt32LibMinor);
}

// ---- helpers

LRESULT CQLT32Ctrl::ToEngine(UINT message, WPARAM wParam, LPARAM lParam) {
    // m_hWnd is null until the window is created, and loading the properties can send
    // QLTM_SETPROPERTY before that.
    return MCTRCtlProc(this, m_hWnd, message, wParam, lParam);
}

namespace {

// Rebuilds the lParam of a key message: repeat count in the low word, flags in the high word. A
// repeat of 1 with flags 0x1E gives 0x001E0001.
LPARAM KeyParam(UINT repeat, UINT flags) { return static_cast<LPARAM>((repeat & 0xFFFF) | ((flags & 0xFFFF) << 16)); }
// The masks keep a negative x from spilling into y, which happens while the mouse is captured
// outside the window: (-1, 5) gives 0x0005FFFF. The receiver has to read both words as signed.
LPARAM PointParam(CPoint point) {
    return static_cast<LPARAM>((static_cast<UINT>(point.x) & 0xFFFF) | ((static_cast<UINT>(point.y) & 0xFFFF) << 16));
}
HWND HandleOf(CWnd* wnd) { return wnd ? wnd->m_hWnd : nullptr; }

}  // namespace

// 2 is the container's user mode, 1 its design mode. The value is a snapshot, so it is read again
// on creation, on loading, on a reset and on destruction.
void CQLT32Ctrl::ReadRunMode() { m_runMode = AmbientUserMode() ? 2 : 1; }

// The stock colour may be a system colour index rather than an RGB value; TranslateColor resolves
// it.
COLORREF CQLT32Ctrl::GetBackColorRef() { return TranslateColor(GetBackColor()); }

// The pointer returned is borrowed: callers must not release it, and it lasts only while
// m_backPicture holds that picture. Null when no picture is set.
IDispatch* CQLT32Ctrl::GetBackPictureDispatch() {
    if (!m_backPicture.m_pPict) return nullptr;
    IDispatch* picture = m_backPicture.GetPictureDispatch();
    // The holder keeps its own reference.
    if (picture) picture->Release();
    return picture;
}

// Writes the members only and sends nothing to the engine, unlike loading, which goes through the
// setters. OnResetState relies on it, also when a load fails.
void CQLT32Ctrl::ResetPropertyDefaults() {
    m_controlId = 0;
    m_eventMask = 0;
    m_regionPrint = 0;
    m_objectRefreshMethod = 1;
    m_dataChanged = FALSE;
    m_writeProtect = 0;
    m_docWidth = 6000;
    m_backPictureX = m_backPictureY = 0;
    m_dpAlignment = 0;
    m_dpText.clear();
    m_DPtoParP = m_DPtoParF = m_ParToDPP = m_ParToDPF = m_ParToDP = m_DPAdd = 0;
    m_scrollBarV = m_scrollBarH = 0;
    m_F2ON = FALSE;
    m_formatPaste = TRUE;
    m_overtype = FALSE;
    m_backStyle = 1;
    m_fileName.clear();
    m_DPBottomIndent = 0;
    m_DPLineSpacing = m_DPFirstLineIndent = 0;
    m_caretWidth = 1;
    m_tabEnabled = TRUE;
    m_mouseHPointer = 0;
    m_dataType = 0;
    m_oleCode = 64;
    m_changeEventMask = 3;
    m_dropFileMode = 0;
    m_printerDC = FALSE;
    m_oleVerb = 0;
    m_selFType = 4;
    m_F3ON = FALSE;
    m_showHidden = TRUE;
    m_mousePointer = 0;
    m_borderStyle = 0;
}

// Clears the selection in the other live controls when the control in the given window takes the
// focus. A control without a selection is left as it is, its scroll position included.
void CQLT32Ctrl::DeselectOtherControls(HWND window) {
    // Collect first: the property calls may change the list.
    std::vector<CQLT32Ctrl*> others;
    for (int i = 0; i < LiveControlCount(); ++i) {
        CQLT32Ctrl* other = LiveControlAt(i);
        if (other && other->GetWindow() != window) others.push_back(other);
    }
    for (CQLT32Ctrl* other : others) {
        // The setters called for an earlier control may have destroyed this one, so the pointer is
        // looked up in the live list before it is used.
        if (FindLiveControl(other) < 0) continue;
        TEXT* doc = other->GetControlData()->doc;
        // An armed drag still needs its selection as the source.
        if (doc && doc->dragArmed) continue;
        if (other->GetSelLength() == 0) continue;
        other->SetSelLength(0);
        other->SetScrollVert(0);
        other->SetScrollHorz(0);
    }
}

// ---- base class operations

void CQLT32Ctrl::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) {
    COleControl::OnDraw(pDC, rcBounds, rcInvalid);
    // The engine draws over the base class's output, on the DC the framework passed in; that DC
    // may belong to the container and not to this window.
    ToEngine(WM_PAINT, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), 0);
}

BOOL CQLT32Ctrl::PreCreateWindow(CREATESTRUCTA& cs) {
    cs.style |= WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;
    // Read only while the window is being created, so a later change of the flag has no effect
    // through this path.
    if (m_data.transparent) cs.dwExStyle |= WS_EX_TRANSPARENT;
    return COleControl::PreCreateWindow(cs);
}

void CQLT32Ctrl::OnBorderStyleChanged() {
    // ThrowError does not return, so m_sBorderStyle keeps its old value when the new one is
    // neither 0 nor 1. Loading calls this method too, so a stored value passes the same test.
    if (m_borderStyle != 0 && m_borderStyle != 1) ThrowError(CTL_E_INVALIDPROPERTYVALUE);
    m_sBorderStyle = m_borderStyle;
    SetModifiedFlag();
    COleControl::OnBorderStyleChanged();
}

HRESULT CQLT32Ctrl::OnActivateInPlace(BOOL bUIActivate, LPMSG pMsg) {
    HRESULT hr = COleControl::OnActivateInPlace(bUIActivate, pMsg);
    // UI activation that the base could not do still takes the focus.
    if (FAILED(hr) && bUIActivate && m_hWnd) {
        ::SetFocus(m_hWnd);
        // The container is told that activation succeeded. A failed activation without UI, or
        // without a window, keeps its error.
        hr = S_OK;
    }
    return hr;
}

// Takes editing keys before the container can use them for dialog navigation. TRUE means the
// message is used up, so it is not translated into a character either.
BOOL CQLT32Ctrl::PreTranslateMessage(MSG* pMsg) {
    const UINT message = pMsg->message;
    if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP)
        return COleControl::PreTranslateMessage(pMsg);
    // The message may be for a child window of the control; such keys are sent to that window and
    // not to the engine.
    const bool ours = m_hWnd && pMsg->hwnd == m_hWnd;
    UINT key = static_cast<UINT>(pMsg->wParam);
    if (key == VK_RETURN) {
        if (message == WM_KEYDOWN && ours) {
            // The dialog's default button does not take Enter: the next
            // queued message for the parent is removed, and the control
            // gets the character.
            MSG removed = *pMsg;
            // The copy starts out as the key message, so with nothing queued the posted WM_CHAR
            // carries the lParam of the key press itself.
            if (HWND parent = ::GetParent(m_hWnd)) ::PeekMessageA(&removed, parent, 0, 0, PM_REMOVE);
            ::PostMessageA(m_hWnd, WM_CHAR, VK_RETURN, removed.lParam);
            return TRUE;
        }
        // The release of Enter, and Enter in a child window, follow the rules for Tab. Only the
        // branch changes: the message sent on still holds VK_RETURN.
        key = VK_TAB;
    }
    switch (key) {
    case VK_BACK:
        if (ours)
            ToEngine(message, pMsg->wParam, pMsg->lParam);
        else
            ::SendMessageA(pMsg->hwnd, message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    case VK_SHIFT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
        ::SendMessageA(pMsg->hwnd, message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    case VK_TAB: {
        TEXT* doc = m_data.doc;
        // Tab is text only when tabs are enabled, the document is not write-protected and Shift is
        // up; otherwise the base class gets it and it can move the focus. A missing document
        // counts as unprotected.
        if (m_tabEnabled && (!doc || doc->writeProtect < 1) && (::GetKeyState(VK_SHIFT) & 0x8000) == 0) {
            ::SendMessageA(pMsg->hwnd, message, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
        return COleControl::PreTranslateMessage(pMsg);
    }
    default: return COleControl::PreTranslateMessage(pMsg);
    }
}

// ---- window messages

void CQLT32Ctrl::OnActivate(UINT, CWnd*, BOOL) { Default(); }

void CQLT32Ctrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { ToEngine(WM_CHAR, nChar, KeyParam(nRepCnt, nFlags)); }

int CQLT32Ctrl::OnCreate(LPCREATESTRUCTA lpcs) {
    if (COleControl::OnCreate(lpcs) == -1) return -1;
    // The window has to be recorded before the engine is initialized, as the engine may ask for
    // it.
    SetWindow(m_hWnd);
    DragAcceptFiles(TRUE);
    ReadRunMode();
    ToEngine(QLTM_INITIALIZE, 0, 0);
    // A document that exists by now gets this window's handle, so that it does not keep one from
    // an earlier window.
    if (m_data.doc) m_data.doc->window = m_hWnd;
    return 0;
}

void CQLT32Ctrl::OnDropFiles(HDROP drop) {
    std::vector<char> name(256, 0);
    const int16_t count = static_cast<int16_t>(::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0));
    if (count > 0) {
        POINT point{};
        ::DragQueryPoint(drop, &point);
        int32_t x = point.x, y = point.y;
        int16_t limit = count;
        // The container may change the point and the limit. With 5 files dropped and the limit set
        // to 2, only files 0 and 1 are reported; a limit set too high ends when DragQueryFileA
        // returns 0.
        FireDropFileStart(&x, &y, &limit);
        for (int16_t i = 0; i < limit; ++i) {
            if (::DragQueryFileA(drop, static_cast<UINT>(i), name.data(), 255) == 0) break;
            name[255] = 0;
            if (FireDropFile(x, y, name.data(), &limit)) break;  // the control went away
            // The container can also stop between files by setting the limit to 0.
            if (limit <= 0) break;
        }
    }
    ::DragFinish(drop);
}

BOOL CQLT32Ctrl::OnEraseBkgnd(CDC* pDC) {
    ToEngine(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pDC ? pDC->GetSafeHdc() : nullptr), 0);
    return COleControl::OnEraseBkgnd(pDC);
}

void CQLT32Ctrl::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    // Code in the low word, position in the high word, so only 16 bits of the position reach the
    // engine.
    ToEngine(WM_HSCROLL, (code & 0xFFFF) | ((pos & 0xFFFF) << 16), 0);
    COleControl::OnHScroll(code, pos, bar);
}

void CQLT32Ctrl::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    ToEngine(WM_VSCROLL, (code & 0xFFFF) | ((pos & 0xFFFF) << 16), 0);
    COleControl::OnVScroll(code, pos, bar);
}

void CQLT32Ctrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // PreTranslateMessage sends Tab straight to the window, so no WM_CHAR follows from
    // translation; it is made here, VK_TAB being equal to the tab character.
    if (nChar == VK_TAB)
        ToEngine(WM_CHAR, VK_TAB, 0);
    else
        ToEngine(WM_KEYDOWN, nChar, KeyParam(nRepCnt, nFlags));
}

void CQLT32Ctrl::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const uint32_t before = g_destroyedWindows;
    ToEngine(WM_KEYUP, nChar, KeyParam(nRepCnt, nFlags));
    // The counter may have moved for another control's window, so this handle is tested as well.
    // If it is gone, the base class must not be called.
    if (g_destroyedWindows != before && !::IsWindow(m_hWnd)) return;
    COleControl::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CQLT32Ctrl::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { COleControl::OnSysKeyDown(nChar, nRepCnt, nFlags); }

void CQLT32Ctrl::OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { COleControl::OnSysKeyUp(nChar, nRepCnt, nFlags); }

void CQLT32Ctrl::OnDeadChar(UINT, UINT, UINT) { Default(); }

void CQLT32Ctrl::OnSysDeadChar(UINT, UINT, UINT) { Default(); }

void CQLT32Ctrl::OnSetFocus(CWnd* oldWnd) {
    // Runs before this control's own focus handling, so the other selections are gone when the
    // engine and the container hear of the focus.
    DeselectOtherControls(m_hWnd);
    COleControl::OnSetFocus(oldWnd);
    const HWND old = HandleOf(oldWnd);
    ToEngine(WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    // The event goes out last, after the engine has its focus state. The second argument tells
    // whether the focus came from another of these controls.
    FireFocusChanged(TRUE, old && FindControlByWindow(old) != nullptr, old, m_controlId);
}

void CQLT32Ctrl::OnKillFocus(CWnd* newWnd) {
    COleControl::OnKillFocus(newWnd);
    const HWND next = HandleOf(newWnd);
    ToEngine(WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
    FireFocusChanged(FALSE, next && FindControlByWindow(next) != nullptr, next, m_controlId);
}

void CQLT32Ctrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    ToEngine(WM_LBUTTONDBLCLK, nFlags, PointParam(point));
    COleControl::OnLButtonDblClk(nFlags, point);
}

void CQLT32Ctrl::OnLButtonDown(UINT nFlags, CPoint point) {
    COleControl::OnLButtonDown(nFlags, point);
    // A press inside the selection of editable text, without Shift, may
    // start a drag once the mouse moves on.
    ArmDragOnPress(this, point, (nFlags & MK_SHIFT) != 0);
    ::SetCapture(m_hWnd);
    // Must follow ArmDragOnPress: the engine looks at the armed drag to decide against starting a
    // selection drag.
    ToEngine(WM_LBUTTONDOWN, nFlags, PointParam(point));
}

void CQLT32Ctrl::OnLButtonUp(UINT nFlags, CPoint point) {
    ToEngine(WM_LBUTTONUP, nFlags, PointParam(point));
    // The capture may have passed to another window during the engine call; only our own is
    // released.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    COleControl::OnLButtonUp(nFlags, point);
}

void CQLT32Ctrl::OnMouseMove(UINT nFlags, CPoint point) {
    // A press inside the selection left the document's drag pending (the
    // engine then keeps the drag's source context and runs no selection
    // drag); a move of more than 5 pixels from the press starts the drag.
    TEXT* doc = m_data.doc;
    bool dragged = false;
    if (doc && doc->dragArmed) {
        const uint32_t before = g_destroyedWindows;
        dragged = StartDragOnMove(this, point) != 0;
        if (dragged) {
            // A drag can run container code that destroys the control; after that no member may be
            // touched.
            if (ControlGoneSince(this, before)) return;
            // The drag replaces any selection by mouse, and this move is not passed to the engine.
            m_data.mouseDrag = 0;
        }
    }
    if (!dragged) ToEngine(WM_MOUSEMOVE, nFlags, PointParam(point));
    COleControl::OnMouseMove(nFlags, point);
}

void CQLT32Ctrl::OnMove(int x, int y) {
    COleControl::OnMove(x, y);
    ToEngine(WM_MOVE, 0, PointParam(CPoint(x, y)));
}

void CQLT32Ctrl::OnPaletteChanged(CWnd* focusWnd) {
    Default();
    // Another window's palette change always repaints everything.
    if (HandleOf(focusWnd) != m_hWnd) InvalidateWithChildren(m_hWnd);
}

void CQLT32Ctrl::OnRButtonDown(UINT nFlags, CPoint point) {
    ToEngine(WM_RBUTTONDOWN, nFlags, PointParam(point));
    COleControl::OnRButtonDown(nFlags, point);
}

void CQLT32Ctrl::OnRButtonUp(UINT nFlags, CPoint point) {
    ToEngine(WM_RBUTTONUP, nFlags, PointParam(point));
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    COleControl::OnLButtonUp(nFlags, point);
    COleControl::OnRButtonUp(nFlags, point);
}

BOOL CQLT32Ctrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // Over the client area in user mode the engine sets the cursor, and TRUE keeps the default
    // handling from replacing it. Borders, scroll bars and design mode go to the base class.
    if (m_runMode == 2 && hitTest == HTCLIENT) {
        ToEngine(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), (hitTest & 0xFFFF) | ((message & 0xFFFF) << 16));
        return TRUE;
    }
    return COleControl::OnSetCursor(wnd, hitTest, message);
}

void CQLT32Ctrl::OnSize(UINT type, int cx, int cy) {
    COleControl::OnSize(type, cx, cy);
    // The message carries no size, so the engine has to find the new one itself.
    ToEngine(WM_SIZE, 0, 0);
}

BOOL CQLT32Ctrl::OnMouseWheel(UINT, short delta, CPoint) {
    UINT lines = 0;
    // Zero lines means wheel scrolling is switched off; FALSE reports the message as not handled.
    if (!::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0) || lines == 0) return FALSE;
    // A page-wise setting gives a step below one line's share: each unit of
    // delta is then one line, which keeps the loops below finite.
    int step = lines > 120 ? 1 : static_cast<int>(120 / lines);
    // Sending the scroll messages may destroy the control, so the loops work with a copy of the
    // handle and test it each time.
    const HWND window = m_hWnd;
    // With 3 lines per notch the step is 120 / 3 = 40. A delta of 30 scrolls nothing yet; another
    // 30 makes 60, which sends one line and keeps 20 for later.
    g_wheelAccumulator += delta;
    while (g_wheelAccumulator >= step) {
        // Subtracted before the message is sent, so a nested wheel message finds the remainder
        // already right.
        g_wheelAccumulator -= step;
        if (!::IsWindow(window)) break;
        ::SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);
    }
    while (g_wheelAccumulator <= -step) {
        g_wheelAccumulator += step;
        if (!::IsWindow(window)) break;
        ::SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
    }
    return TRUE;
}

void CQLT32Ctrl::OnDestroy() {
    // No notification goes out during the teardown.
    SetEventMask(0);
    COleControl::OnDestroy();
    ReadRunMode();
    // m_hWnd is still valid here, as MFC detaches it only at WM_NCDESTROY, so the engine can
    // release what depends on the window.
    ToEngine(WM_DESTROY, 0, 0);
    // Lets handlers further up the stack, such as OnKeyUp, notice that a window went away during
    // their engine call.
    NoteWindowDestroyed();
    SetWindow(nullptr);
}

void CQLT32Ctrl::OnShowWindow(BOOL show, UINT status) {
    COleControl::OnShowWindow(show, status);
    // Only showing needs a refresh; hiding sends the engine nothing.
    if (show) ToEngine(QLTM_REFRESH, 0, 0);
}

LRESULT CQLT32Ctrl::OnInsertObjectMessage(WPARAM wParam, LPARAM lParam) {
    // The engine's result is dropped: the sender gets 0 whatever happened, here and for the
    // release.
    ToEngine(QLTM_INSERTOBJECT, wParam, lParam);
    return 0;
}

LRESULT CQLT32Ctrl::OnReleaseObjectMessage(WPARAM wParam, LPARAM lParam) {
    ToEngine(QLTM_RELEASEOBJECT, wParam, lParam);
    return 0;
}

LRESULT CQLT32Ctrl::OnRefreshMessage(WPARAM wParam, LPARAM lParam) {
    // Refresh, modal loop and drag loop all answer 1 whatever the engine returns, so a sender
    // cannot read success from it.
    ToEngine(QLTM_REFRESH, wParam, lParam);
    return 1;
}

LRESULT CQLT32Ctrl::OnModalLoopMessage(WPARAM wParam, LPARAM lParam) {
    ToEngine(QLTM_MODALLOOP, wParam, lParam);
    return 1;
}

LRESULT CQLT32Ctrl::OnDragLoopMessage(WPARAM wParam, LPARAM lParam) {
    ToEngine(QLTM_DRAGLOOP, wParam, lParam);
    return 1;
}
