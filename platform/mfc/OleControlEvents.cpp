// COleControl's events: the event map, firing through the event
// connection point, the stock events and the window messages that fire
// them, and the painting of the control's window.
#include <afxctl.h>

#include <cstdarg>

// Turns window messages into stock events and passes them to the sinks connected to the control. A
// mouse or key handler goes through FireMouseEvent or FireKeyEvent, which ask IsEventInMap first,
// then through a typed Fire method to FireEvent, which all events share. After the event the
// default window handling runs, with a key as the sinks left it. Press and release work as a pair
// through m_bMouseDown and the mouse capture. Painting and printing both end in OnDraw.
BEGIN_MESSAGE_MAP(COleControl, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_PRINTCLIENT, &COleControl::OnPrintClient)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_CHAR()
ON_WM_SYSKEYDOWN()
ON_WM_SYSKEYUP()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

// The root event map: no entries, no base.
const AFX_EVENTMAP* PASCAL COleControl::GetThisEventMap() {
    // The null name ends the entry loop in IsEventInMap, and the null base function in the map
    // ends its walk from class to class.
    static const AFX_EVENTMAP_ENTRY entries[] = {{nullptr, DISPID_UNKNOWN, nullptr}};
    static const AFX_EVENTMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_EVENTMAP* COleControl::GetEventMap() const { return GetThisEventMap(); }

// Searches the control's own map first, then its bases. An entry marked DISPID_UNKNOWN takes its
// 1-based position in its own map as its ID, so such an entry in third place answers to 3. Entries
// with explicit IDs are counted too, so reordering a map changes the implied IDs.
BOOL COleControl::IsEventInMap(DISPID dispid) {
    for (const AFX_EVENTMAP* pMap = GetEventMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        DISPID position = 0;
        for (const AFX_EVENTMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pszName != nullptr; ++pEntry) {
            ++position;
            const DISPID id = pEntry->dispid != DISPID_UNKNOWN ? pEntry->dispid : position;
            if (id == dispid) return TRUE;
        }
    }
    return FALSE;
}

REFIID COleControl::XEventConnPt::GetIID() {
    // A control that has declared no event interface reports IID_NULL.
    return m_pControl->m_piidEvents != nullptr ? *m_pControl->m_piidEvents : IID_NULL;
}

void COleControl::XEventConnPt::OnAdvise(BOOL bAdvise) { m_pControl->OnEventAdvise(bAdvise); }

LPCONNECTIONPOINT COleControl::GetConnectionHook(REFIID iid) {
    if (m_piidEvents != nullptr && IsEqualIID(iid, *m_piidEvents)) return m_xEventConnPt.GetConnectionPoint();
    if (IsEqualIID(iid, IID_IPropertyNotifySink)) return m_xPropConnPt.GetConnectionPoint();
    return nullptr;
}

BOOL COleControl::GetExtraConnectionPoints(CPtrArray* pConnPoints) {
    // The event connection point is offered only if the control has an event interface; property
    // notification is offered regardless.
    if (m_piidEvents != nullptr) pConnPoints->Add(&m_xEventConnPt);
    pConnPoints->Add(&m_xPropConnPt);
    return TRUE;
}

// The types named in pbParams must match the variable arguments in number and order, since nothing
// else describes them. Events fired while frozen are dropped, not queued.
void AFX_CDECL COleControl::FireEvent(DISPID dispid, BYTE* pbParams, ...) {
    if (AreEventsFrozen()) return;
    va_list args;
    va_start(args, pbParams);
    // The control lives through the sinks' calls, even if one lets it go.
    InternalAddRef();
    try {
        m_xEventConnPt.FireEventV(dispid, pbParams, args);
    } catch (...) {
        // An exception from a sink is passed on, but the argument list and the extra reference are
        // given back first.
        va_end(args);
        InternalRelease();
        throw;
    }
    va_end(args);
    InternalRelease();
}

namespace {
// Only the type changes: the VTS strings are literals and must not be written through the result.
BYTE* Params(const char* vts) { return reinterpret_cast<BYTE*>(const_cast<char*>(vts)); }
}  // namespace

void COleControl::FireClick() { FireEvent(DISPID_CLICK, Params(VTS_NONE)); }
void COleControl::FireDblClick() { FireEvent(DISPID_DBLCLICK, Params(VTS_NONE)); }
// The key goes by reference, so a sink can change it for the caller. The shift state is widened to
// int, as a short is when passed through variable arguments.
void COleControl::FireKeyDown(USHORT* pnChar, short nShiftState) {
    FireEvent(DISPID_KEYDOWN, Params(VTS_PI2 VTS_I2), pnChar, static_cast<int>(nShiftState));
}
void COleControl::FireKeyPress(USHORT* pnChar) { FireEvent(DISPID_KEYPRESS, Params(VTS_PI2), pnChar); }
void COleControl::FireKeyUp(USHORT* pnChar, short nShiftState) {
    FireEvent(DISPID_KEYUP, Params(VTS_PI2 VTS_I2), pnChar, static_cast<int>(nShiftState));
}
void COleControl::FireMouseDown(short nButton, short nShiftState, LONG x, LONG y) {
    FireEvent(DISPID_MOUSEDOWN, Params(VTS_I2 VTS_I2 VTS_XPOS_PIXELS VTS_YPOS_PIXELS), static_cast<int>(nButton),
              static_cast<int>(nShiftState), x, y);
}
void COleControl::FireMouseMove(short nButton, short nShiftState, LONG x, LONG y) {
    FireEvent(DISPID_MOUSEMOVE, Params(VTS_I2 VTS_I2 VTS_XPOS_PIXELS VTS_YPOS_PIXELS), static_cast<int>(nButton),
              static_cast<int>(nShiftState), x, y);
}
void COleControl::FireMouseUp(short nButton, short nShiftState, LONG x, LONG y) {
    FireEvent(DISPID_MOUSEUP, Params(VTS_I2 VTS_I2 VTS_XPOS_PIXELS VTS_YPOS_PIXELS), static_cast<int>(nButton),
              static_cast<int>(nShiftState), x, y);
}

void COleControl::FireError(SCODE scode, LPCSTR lpszDescription, UINT nHelpID) {
    CString source;
    if (GetUserTypeNameID() != 0) source.LoadString(GetUserTypeNameID());
    // Passed to the sinks by address, so they may put another string in its place. The message box
    // below shows whatever is there afterwards, and that string is the one freed.
    BSTR description = CString(lpszDescription != nullptr ? lpszDescription : "").AllocSysString();
    BOOL bCancelDisplay = FALSE;
    try {
        // The first argument carries only the low 16 bits of the code: 0x80070057 gives 0x57, or
        // 87. The full code follows in the SCODE argument.
        FireEvent(DISPID_ERROREVENT, Params(VTS_I2 VTS_PBSTR VTS_SCODE VTS_BSTR VTS_BSTR VTS_I4 VTS_PBOOL),
                  static_cast<int>(static_cast<short>(HRESULT_CODE(scode))), &description, scode,
                  static_cast<LPCSTR>(source), "", static_cast<LONG>(nHelpID), &bCancelDisplay);
    } catch (...) {
        SysFreeString(description);
        throw;
    }
    // The message box is the default display, and a sink suppresses it by setting bCancelDisplay.
    if (!bCancelDisplay) AfxMessageBox(CString(description), MB_OK | MB_ICONEXCLAMATION, nHelpID);
    SysFreeString(description);
}

// ---- Stock events from the window's messages ----

short COleControl::ShiftState() {
    short state = 0;
    // GetKeyState sets the high bit of its short result while the key is down, so a held key reads
    // as negative.
    if (::GetKeyState(VK_SHIFT) < 0) state |= SHIFT_MASK;
    if (::GetKeyState(VK_CONTROL) < 0) state |= CTRL_MASK;
    if (::GetKeyState(VK_MENU) < 0) state |= ALT_MASK;
    return state;
}

void COleControl::FireMouseEvent(DISPID dispid, UINT nFlags, CPoint point, short nButton) {
    if (!IsEventInMap(dispid)) return;
    short shift = 0;
    if (nFlags & MK_SHIFT) shift |= SHIFT_MASK;
    if (nFlags & MK_CONTROL) shift |= CTRL_MASK;
    // Shift and Ctrl come with the mouse message, but its flags have no bit for Alt, so that key
    // is asked for separately.
    if (::GetKeyState(VK_MENU) < 0) shift |= ALT_MASK;
    if (dispid == DISPID_MOUSEDOWN) FireMouseDown(nButton, shift, point.x, point.y);
    else if (dispid == DISPID_MOUSEUP) FireMouseUp(nButton, shift, point.x, point.y);
    else FireMouseMove(nButton, shift, point.x, point.y);
}

void COleControl::OnLButtonDown(UINT nFlags, CPoint point) {
    // A click on an in-place active control makes it UI active.
    if (m_bInPlaceActive && !m_bUIActive) OnActivateInPlace(TRUE, nullptr);
    // The flag and the capture belong together: the capture brings the release here even if the
    // mouse has left the control, and OnLButtonUp then decides whether it was a click.
    m_bMouseDown = TRUE;
    ::SetCapture(m_hWnd);
    FireMouseEvent(DISPID_MOUSEDOWN, nFlags, point, LEFT_BUTTON);
    Default();
}

void COleControl::OnLButtonUp(UINT nFlags, CPoint point) {
    // Read before it is reset, so that a release without a press of its own fires MouseUp but no
    // Click.
    const BOOL wasDown = m_bMouseDown;
    m_bMouseDown = FALSE;
    // The capture is released only if this window still has it, so that another window's capture
    // is not taken away.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    FireMouseEvent(DISPID_MOUSEUP, nFlags, point, LEFT_BUTTON);
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    // A click is a press and a release both inside the control.
    if (wasDown && client.PtInRect(point)) OnClick(LEFT_BUTTON);
    Default();
}

// The second press of a double click is a DblClick, not another Click.
void COleControl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // With the flag cleared, the release that follows fires no Click. With the events in the map,
    // a double click gives MouseDown, MouseUp, Click, MouseDown, DblClick, MouseUp.
    m_bMouseDown = FALSE;
    ::SetCapture(m_hWnd);
    FireMouseEvent(DISPID_MOUSEDOWN, nFlags, point, LEFT_BUTTON);
    if (IsEventInMap(DISPID_DBLCLICK)) FireDblClick();
    Default();
}

void COleControl::OnRButtonDown(UINT nFlags, CPoint point) {
    // The right and middle buttons take no capture and lead to no Click; only their presses and
    // releases are reported.
    FireMouseEvent(DISPID_MOUSEDOWN, nFlags, point, RIGHT_BUTTON);
    Default();
}
void COleControl::OnRButtonUp(UINT nFlags, CPoint point) {
    FireMouseEvent(DISPID_MOUSEUP, nFlags, point, RIGHT_BUTTON);
    Default();
}
void COleControl::OnMButtonDown(UINT nFlags, CPoint point) {
    FireMouseEvent(DISPID_MOUSEDOWN, nFlags, point, MIDDLE_BUTTON);
    Default();
}
void COleControl::OnMButtonUp(UINT nFlags, CPoint point) {
    FireMouseEvent(DISPID_MOUSEUP, nFlags, point, MIDDLE_BUTTON);
    Default();
}

void COleControl::OnMouseMove(UINT nFlags, CPoint point) {
    // Unlike a press or release, which names one button, a move reports all held buttons together,
    // or 0 if none is down.
    short buttons = 0;
    if (nFlags & MK_LBUTTON) buttons |= LEFT_BUTTON;
    if (nFlags & MK_RBUTTON) buttons |= RIGHT_BUTTON;
    if (nFlags & MK_MBUTTON) buttons |= MIDDLE_BUTTON;
    FireMouseEvent(DISPID_MOUSEMOVE, nFlags, point, buttons);
    Default();
}

void COleControl::OnClick(USHORT) {
    if (IsEventInMap(DISPID_CLICK)) FireClick();
}

// The sinks may change the key (or set it to 0 to swallow it); the window
// goes on with the key they left.
void COleControl::FireKeyEvent(DISPID dispid, UINT nChar, UINT nFlags, BOOL bChar) {
    // OnKeyDown and OnSysKeyDown both arrive here with the same dispid, so the current message is
    // needed to tell WM_KEYDOWN from WM_SYSKEYDOWN. Without one, lParam is rebuilt with the flags
    // in its high word: 0x1E becomes 0x001E0000.
    const MSG* pMsg = AfxGetCurrentMessage();
    const UINT message = pMsg != nullptr ? pMsg->message : (bChar ? WM_CHAR : WM_KEYDOWN);
    const LPARAM lParam = pMsg != nullptr ? pMsg->lParam : static_cast<LPARAM>(nFlags) << 16;
    USHORT key = static_cast<USHORT>(nChar);
    if (IsEventInMap(dispid)) {
        const short shift = ShiftState();
        if (dispid == DISPID_KEYPRESS) {
            FireKeyPress(&key);
            // A key set to 0 by a sink reaches neither the overridable handler nor the default
            // handling below.
            if (key != 0) OnKeyPressEvent(key);
        } else if (dispid == DISPID_KEYDOWN) {
            FireKeyDown(&key, shift);
            if (key != 0) OnKeyDownEvent(key, static_cast<USHORT>(shift));
        } else {
            FireKeyUp(&key, shift);
            if (key != 0) OnKeyUpEvent(key, static_cast<USHORT>(shift));
        }
    } else if (dispid == DISPID_KEYPRESS) {
        // A character goes to OnKeyPressEvent even if the map has no KeyPress event; the key down
        // and key up handlers run only with their events in the map.
        OnKeyPressEvent(key);
    }
    // Default() would repeat the original message, so DefWindowProc is called directly to pass on
    // the key the sinks left.
    if (key != 0) DefWindowProc(message, key, lParam);
}

void COleControl::OnKeyDown(UINT nChar, UINT, UINT nFlags) { FireKeyEvent(DISPID_KEYDOWN, nChar, nFlags, FALSE); }
void COleControl::OnKeyUp(UINT nChar, UINT, UINT nFlags) { FireKeyEvent(DISPID_KEYUP, nChar, nFlags, FALSE); }
void COleControl::OnChar(UINT nChar, UINT, UINT nFlags) { FireKeyEvent(DISPID_KEYPRESS, nChar, nFlags, TRUE); }
void COleControl::OnSysKeyDown(UINT nChar, UINT, UINT nFlags) { FireKeyEvent(DISPID_KEYDOWN, nChar, nFlags, FALSE); }
void COleControl::OnSysKeyUp(UINT nChar, UINT, UINT nFlags) { FireKeyEvent(DISPID_KEYUP, nChar, nFlags, FALSE); }

void COleControl::OnKeyPressEvent(USHORT) {}
void COleControl::OnKeyDownEvent(USHORT, USHORT) {}
void COleControl::OnKeyUpEvent(USHORT, USHORT) {}

void COleControl::OnSetFocus(CWnd*) {
    // The site hears of the focus before UI activation starts. A control that is already UI active
    // is not activated again.
    if (m_pControlSite != nullptr) m_pControlSite->OnFocus(TRUE);
    if (m_bInPlaceActive && !m_bUIActive) OnActivateInPlace(TRUE, nullptr);
    Default();
}

void COleControl::OnKillFocus(CWnd*) {
    if (m_pControlSite != nullptr) m_pControlSite->OnFocus(FALSE);
    Default();
}

void COleControl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    // OnDraw gets the whole client area as its bounds and the update rectangle as the part that
    // needs painting.
    OnDraw(&dc, client, CRect(dc.m_ps.rcPaint));
}

LRESULT COleControl::OnPrintClient(WPARAM wParam, LPARAM) {
    HDC hdc = reinterpret_cast<HDC>(wParam);
    if (hdc == nullptr) return 0;
    CDC dc;
    if (!dc.Attach(hdc)) return 0;
    // The device context is the caller's, so what OnDraw selects or changes in it is undone
    // afterwards. SaveDC returns 0 on failure, and then there is nothing to restore.
    const int saved = dc.SaveDC();
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    OnDraw(&dc, client, client);
    if (saved != 0) dc.RestoreDC(saved);
    // Without this the CDC destructor would delete the caller's device context.
    dc.Detach();
    return 0;
}
