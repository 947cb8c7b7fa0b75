// The "tooltips_class32" window class: tools by window and by rectangle,
// their texts (string, string resource, or asked of the owner with
// TTN_GETDISPINFO), the timers that show a tip once the mouse rests on a
// tool and hide it after the auto-pop time, tracking tips, and the TTM_
// messages.  The mouse reaches the control through TTM_RELAYEVENT, which
// the owner sends or the TTF_SUBCLASS hook (ToolTipSubclass.cpp) sends for
// it.  Painting and layout are in ToolTipPaint.cpp.
#include "ToolTipState.h"

#include <platform/user/WindowObject.h>

#include <algorithm>
#include <cstring>

namespace platform::comctl::tooltip {

ToolTipState* StateOf(HWND tip) { return comctl::StateOf<ToolTipState>(tip); }

int InitialDelay(const ToolTipState& s) {
    return s.initialDelay >= 0 ? s.initialDelay : static_cast<int>(GetDoubleClickTime());
}
int AutopopDelay(const ToolTipState& s) {
    return s.autopopDelay >= 0 ? s.autopopDelay : static_cast<int>(GetDoubleClickTime()) * 10;
}
int ReshowDelay(const ToolTipState& s) {
    return s.reshowDelay >= 0 ? s.reshowDelay : static_cast<int>(GetDoubleClickTime()) / 5;
}

namespace {

// The tip sits this far below the pointer's hot spot, under the arrow.
constexpr int kBelowCursor = 20;
// How often the control looks whether the pointer has left the tool.
constexpr UINT kLeaveCheckMs = 100;
// The text buffer TTM_GETTOOLINFO and TTM_GETTEXT assume when the caller
// gives no size (the size of NMTTDISPINFOA::szText).
constexpr size_t kDefaultTextBuffer = 80;

bool ValidSize(const TTTOOLINFOA* ti) { return ti && ti->cbSize >= TTTOOLINFOA_V1_SIZE; }

int FindTool(const ToolTipState& s, HWND hwnd, UINT_PTR id) {
    for (size_t i = 0; i < s.tools.size(); ++i)
        if (s.tools[i].hwnd == hwnd && s.tools[i].id == id) return static_cast<int>(i);
    return -1;
}
int FindTool(const ToolTipState& s, const TTTOOLINFOA* ti) { return ValidSize(ti) ? FindTool(s, ti->hwnd, ti->uId) : -1; }

void ReadText(const TTTOOLINFOA* ti, Tool& tool) {
    if (ti->lpszText == LPSTR_TEXTCALLBACKA) {
        tool.source = TextSource::Callback;
        tool.text.clear();
    } else if (ti->lpszText && IS_INTRESOURCE(ti->lpszText)) {
        tool.source = TextSource::Resource;
        tool.resourceId = LOWORD(reinterpret_cast<ULONG_PTR>(ti->lpszText));
        tool.text.clear();
    } else {
        tool.source = TextSource::String;
        tool.text = ti->lpszText ? ti->lpszText : "";
    }
}

void ReadTool(const TTTOOLINFOA* ti, Tool& tool) {
    tool.flags = ti->uFlags;
    tool.hwnd = ti->hwnd;
    tool.id = ti->uId;
    tool.rect = ti->rect;
    tool.hinst = ti->hinst;
    ReadText(ti, tool);
    tool.lParam = ti->cbSize >= TTTOOLINFOA_V2_SIZE ? ti->lParam : 0;
}

void CopyText(const std::string& text, LPSTR buffer, size_t size) {
    if (!buffer || size == 0) return;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

void WriteTool(const Tool& tool, TTTOOLINFOA* ti) {
    ti->uFlags = tool.flags;
    ti->hwnd = tool.hwnd;
    ti->uId = tool.id;
    ti->rect = tool.rect;
    ti->hinst = tool.hinst;
    switch (tool.source) {
    case TextSource::Callback: ti->lpszText = LPSTR_TEXTCALLBACKA; break;
    case TextSource::Resource: ti->lpszText = MAKEINTRESOURCEA(tool.resourceId); break;
    case TextSource::String:
        if (ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACKA && !IS_INTRESOURCE(ti->lpszText))
            CopyText(tool.text, ti->lpszText, kDefaultTextBuffer);
        break;
    }
    if (ti->cbSize >= TTTOOLINFOA_V2_SIZE) ti->lParam = tool.lParam;
}

std::string LoadText(HINSTANCE hinst, UINT id) {
    char buffer[1024];
    const int n = LoadStringA(hinst, id, buffer, sizeof(buffer));
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// The tool's rectangle on the screen.
RECT ScreenRectOf(const Tool& tool) {
    RECT r{};
    if (tool.flags & TTF_IDISHWND) {
        GetWindowRect(tool.MouseWindow(), &r);
    } else {
        r = tool.rect;
        MapWindowPoints(tool.hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

// The tool at a point of `window`'s client area, -1 when none.
int HitTool(const ToolTipState& s, HWND window, POINT client) {
    for (size_t i = 0; i < s.tools.size(); ++i) {
        const Tool& t = s.tools[i];
        if (t.flags & TTF_IDISHWND) {
            if (t.MouseWindow() != window) continue;
            RECT rc{};
            GetClientRect(window, &rc);
            if (PtInRect(&rc, client)) return static_cast<int>(i);
        } else if (t.hwnd == window && PtInRect(&t.rect, client)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Without TTS_ALWAYSTIP the tips show only while the tool's top-level
// window is the active one.
bool MayShow(HWND tip, const Tool& tool) {
    if (GetWindowLongA(tip, GWL_STYLE) & TTS_ALWAYSTIP) return true;
    HWND root = GetAncestor(tool.MouseWindow(), GA_ROOT);
    return root && root == GetActiveWindow();
}

LRESULT NotifyOwner(HWND tip, const Tool& tool, UINT code, NMHDR* hdr) {
    if (!IsWindow(tool.hwnd)) return 0;
    hdr->hwndFrom = tip;
    hdr->idFrom = tool.id;
    hdr->code = code;
    return SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(hdr));
}

RECT WorkArea() {
    RECT work{};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) || IsRectEmpty(&work))
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return work;
}

// Where a tip of `size` goes: under the pointer (or centred under the tool
// with TTF_CENTERTIP, or at the tracking point), moved to stay on the work
// area; above the pointer when there is no room below.
POINT PlaceTip(const ToolTipState& s, const Tool& tool, SIZE size, bool tracking) {
    POINT at{};
    POINT cursor{};
    GetCursorPos(&cursor);
    int above = cursor.y - size.cy;
    if (tracking) {
        at = s.trackPoint;
        if (tool.flags & TTF_ABSOLUTE) return at;
        above = at.y - size.cy;
    } else if (tool.flags & TTF_CENTERTIP) {
        const RECT r = ScreenRectOf(tool);
        at = {(r.left + r.right) / 2 - size.cx / 2, r.bottom};
        above = r.top - size.cy;
    } else {
        at = {cursor.x, cursor.y + kBelowCursor};
    }
    const RECT work = WorkArea();
    if (at.x + size.cx > work.right) at.x = work.right - size.cx;
    if (at.x < work.left) at.x = work.left;
    if (at.y + size.cy > work.bottom) at.y = above;
    if (at.y < work.top) at.y = work.top;
    return at;
}

void Hide(HWND tip, ToolTipState* s) {
    KillTimer(tip, kPopTimer);
    if (s->shown < 0) return;
    const Tool tool = s->tools[static_cast<size_t>(s->shown)];
    s->shown = -1;
    SetWindowPos(tip, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    NMHDR hdr{};
    NotifyOwner(tip, tool, TTN_POP, &hdr);
}

// Sizes and places the showing tip for its current text.
void Layout(HWND tip, ToolTipState* s, bool move) {
    if (s->shown < 0) return;
    const Tool& tool = s->tools[static_cast<size_t>(s->shown)];
    const SIZE size = BubbleSize(tip, *s, s->shownText);
    UINT flags = SWP_NOACTIVATE;
    POINT at{};
    if (move) at = PlaceTip(*s, tool, size, s->tracking == s->shown);
    else flags |= SWP_NOMOVE;
    SetWindowPos(tip, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, flags);
    InvalidateRect(tip, nullptr, TRUE);
}

void Show(HWND tip, int index) {
    ToolTipState* s = StateOf(tip);
    if (!s || index < 0 || index >= static_cast<int>(s->tools.size())) return;
    if (s->shown >= 0 && s->shown != index) {
        Hide(tip, s);
        if (!(s = StateOf(tip)) || index >= static_cast<int>(s->tools.size())) return;
    }
    const HWND owner = s->tools[static_cast<size_t>(index)].hwnd;
    const UINT_PTR id = s->tools[static_cast<size_t>(index)].id;
    std::string text = ResolveText(tip, *s, index);
    s = StateOf(tip);  // the owner may have done anything while it answered
    if (!s) return;
    index = FindTool(*s, owner, id);
    if (index < 0 || text.empty()) return;
    s->shown = index;
    s->shownText = std::move(text);
    Layout(tip, s, true);
    const Tool tool = s->tools[static_cast<size_t>(index)];
    NMHDR hdr{};
    NotifyOwner(tip, tool, TTN_SHOW, &hdr);  // TRUE: the owner placed the tip itself
    s = StateOf(tip);
    if (!s || s->shown < 0) return;
    SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateWindow(tip);
    s = StateOf(tip);
    if (s && s->shown >= 0 && s->tracking != s->shown) SetTimer(tip, kPopTimer, static_cast<UINT>(AutopopDelay(*s)), nullptr);
}

// The pointer moved from one tool to another (or off the tools).
void Enter(HWND tip, ToolTipState* s, int hit) {
    const bool wasShowing = s->shown >= 0;
    Hide(tip, s);
    if (StateOf(tip) != s) return;  // the owner destroyed the tooltip on TTN_POP
    s->hover = hit;
    s->suppressed = -1;
    KillTimer(tip, kShowTimer);
    if (hit >= 0) {
        SetTimer(tip, kShowTimer, static_cast<UINT>(wasShowing ? ReshowDelay(*s) : InitialDelay(*s)), nullptr);
        SetTimer(tip, kLeaveTimer, kLeaveCheckMs, nullptr);
    } else {
        KillTimer(tip, kLeaveTimer);
    }
}

void Relay(HWND tip, ToolTipState* s, const MSG* msg) {
    if (!msg || !s->active || s->tracking >= 0) return;
    switch (msg->message) {
    case WM_MOUSEMOVE: break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        // A click puts the tip away until the pointer leaves the tool.
        KillTimer(tip, kShowTimer);
        Hide(tip, s);
        s->suppressed = s->hover;
        return;
    default: return;
    }
    POINT client{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    POINT screen = client;
    ClientToScreen(msg->hwnd, &screen);
    GetCursorPos(&s->cursorAtRelay);
    int hit = HitTool(*s, msg->hwnd, client);
    if (hit >= 0 && !MayShow(tip, s->tools[static_cast<size_t>(hit)])) hit = -1;
    const bool moved = screen.x != s->lastPoint.x || screen.y != s->lastPoint.y;
    s->lastPoint = screen;
    if (hit != s->hover) {
        Enter(tip, s, hit);
    } else if (hit >= 0 && moved && s->shown < 0 && hit != s->suppressed) {
        // The pointer must rest for the initial delay: each move starts it again.
        SetTimer(tip, kShowTimer, static_cast<UINT>(InitialDelay(*s)), nullptr);
    }
}

void OnTimer(HWND tip, ToolTipState* s, UINT_PTR id) {
    switch (id) {
    case kShowTimer:
        KillTimer(tip, kShowTimer);
        if (s->active && s->tracking < 0 && s->hover >= 0 && s->hover != s->suppressed) Show(tip, s->hover);
        break;
    case kPopTimer:
        KillTimer(tip, kPopTimer);
        if (s->tracking >= 0 && s->tracking == s->shown) break;
        s->suppressed = s->hover;
        Hide(tip, s);
        break;
    case kLeaveTimer: {
        if (s->hover < 0) {
            KillTimer(tip, kLeaveTimer);
            break;
        }
        POINT now{};
        GetCursorPos(&now);
        const POINT then = s->cursorAtRelay;
        if (now.x == then.x && now.y == then.y) break;
        const Tool& tool = s->tools[static_cast<size_t>(s->hover)];
        const RECT r = ScreenRectOf(tool);
        HWND under = WindowFromPoint(now);
        if (!PtInRect(&r, now) || (under != tool.MouseWindow() && under != tip)) Enter(tip, s, -1);
        break;
    }
    default: break;
    }
}

// A tool leaves the list: the indices after it move down by one.
void EraseTool(HWND tip, ToolTipState* s, int index) {
    if (s->shown == index) {
        Hide(tip, s);
        if (StateOf(tip) != s) return;
    }
    auto fix = [index](int& i) {
        if (i == index) i = -1;
        else if (i > index) --i;
    };
    if (s->hover == index) {
        KillTimer(tip, kShowTimer);
        KillTimer(tip, kLeaveTimer);
    }
    fix(s->hover);
    fix(s->shown);
    fix(s->suppressed);
    fix(s->tracking);
    const Tool tool = s->tools[static_cast<size_t>(index)];
    s->tools.erase(s->tools.begin() + index);
    if (tool.hooked) {
        const HWND window = tool.MouseWindow();
        const bool stillUsed = std::any_of(s->tools.begin(), s->tools.end(),
                                           [&](const Tool& t) { return t.hooked && t.MouseWindow() == window; });
        if (!stillUsed) Unhook(tip, window);
    }
}

void SetHook(HWND tip, Tool& tool) {
    if ((tool.flags & TTF_SUBCLASS) && !tool.hooked) {
        Hook(tip, tool.MouseWindow());
        tool.hooked = true;
    }
}

// The tip of the showing tool again, after its text or look changed.
void Refresh(HWND tip, ToolTipState* s) {
    if (s->shown < 0) return;
    const Tool tool = s->tools[static_cast<size_t>(s->shown)];
    std::string text = ResolveText(tip, *s, s->shown);
    s = StateOf(tip);
    if (!s || s->shown < 0) return;
    if (text.empty()) {
        Hide(tip, s);
        return;
    }
    s->shownText = std::move(text);
    Layout(tip, s, false);
}

LRESULT Create(HWND tip) {
    auto* s = AttachState(tip, new ToolTipState);
    s->background = GetSysColor(COLOR_INFOBK);
    s->textColor = GetSysColor(COLOR_INFOTEXT);
    // A tip is a top-level pop-up over everything that never takes the
    // activation; the frame is its own painting.
    LONG style = GetWindowLongA(tip, GWL_STYLE);
    style = (style | WS_POPUP) & ~(WS_CHILD | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_VISIBLE);
    SetWindowLongA(tip, GWL_STYLE, style);
    SetWindowLongA(tip, GWL_EXSTYLE, GetWindowLongA(tip, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    return TRUE;
}

LRESULT CALLBACK ToolTipProc(HWND tip, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        Create(tip);
        return DefWindowProcA(tip, msg, wParam, lParam);
    }
    ToolTipState* s = StateOf(tip);
    if (!s) return DefWindowProcA(tip, msg, wParam, lParam);
    auto* ti = reinterpret_cast<TTTOOLINFOA*>(lParam);

    switch (msg) {
    case WM_NCDESTROY:
        UnhookAll(tip);
        DeleteState<ToolTipState>(tip);
        return DefWindowProcA(tip, msg, wParam, lParam);
    case WM_DESTROY:
        UnhookAll(tip);
        for (Tool& t : s->tools) t.hooked = false;
        KillTimer(tip, kShowTimer);
        KillTimer(tip, kPopTimer);
        KillTimer(tip, kLeaveTimer);
        return 0;

    case TTM_ADDTOOLA: {
        if (!ValidSize(ti)) return FALSE;
        Tool tool;
        ReadTool(ti, tool);
        SetHook(tip, tool);
        s->tools.push_back(std::move(tool));
        return TRUE;
    }
    case TTM_DELTOOLA: {
        const int i = FindTool(*s, ti);
        if (i >= 0) EraseTool(tip, s, i);
        return 0;
    }
    case TTM_NEWTOOLRECTA: {
        const int i = FindTool(*s, ti);
        if (i >= 0) s->tools[static_cast<size_t>(i)].rect = ti->rect;
        return 0;
    }
    case TTM_GETTOOLINFOA: {
        const int i = FindTool(*s, ti);
        if (i < 0) return FALSE;
        WriteTool(s->tools[static_cast<size_t>(i)], ti);
        return TRUE;
    }
    case TTM_SETTOOLINFOA: {
        const int i = FindTool(*s, ti);
        if (i < 0) return 0;
        Tool& tool = s->tools[static_cast<size_t>(i)];
        const bool hooked = tool.hooked;
        const HWND window = tool.MouseWindow();
        ReadTool(ti, tool);
        tool.hooked = hooked;
        if (hooked && (!(tool.flags & TTF_SUBCLASS) || tool.MouseWindow() != window)) {
            Unhook(tip, window);
            tool.hooked = false;
        }
        SetHook(tip, tool);
        if (s->shown == i) Refresh(tip, s);
        return 0;
    }
    case TTM_UPDATETIPTEXTA: {
        const int i = FindTool(*s, ti);
        if (i < 0) return 0;
        Tool& tool = s->tools[static_cast<size_t>(i)];
        ReadText(ti, tool);
        if (ti->hinst) tool.hinst = ti->hinst;
        if (s->shown == i) Refresh(tip, s);
        return 0;
    }
    case TTM_GETTEXTA: {
        const int i = FindTool(*s, ti);
        if (i < 0 || !ti->lpszText) return 0;
        LPSTR buffer = ti->lpszText;
        const size_t size = wParam ? static_cast<size_t>(wParam) : kDefaultTextBuffer;
        const std::string text = ResolveText(tip, *s, i);
        CopyText(text, buffer, size);
        return 0;
    }
    case TTM_HITTESTA: {
        auto* hit = reinterpret_cast<TTHITTESTINFOA*>(lParam);
        if (!hit) return FALSE;
        const int i = HitTool(*s, hit->hwnd, hit->pt);
        if (i < 0) return FALSE;
        if (hit->ti.cbSize < TTTOOLINFOA_V2_SIZE) hit->ti.cbSize = TTTOOLINFOA_V2_SIZE;
        WriteTool(s->tools[static_cast<size_t>(i)], &hit->ti);
        return TRUE;
    }
    case TTM_ENUMTOOLSA: {
        if (wParam >= s->tools.size() || !ValidSize(ti)) return FALSE;
        WriteTool(s->tools[wParam], ti);
        return TRUE;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s->tools.size());
    case TTM_GETCURRENTTOOLA: {
        if (s->shown < 0) return FALSE;
        if (ti) {
            if (!ValidSize(ti)) return FALSE;
            WriteTool(s->tools[static_cast<size_t>(s->shown)], ti);
        }
        return TRUE;
    }
    case TTM_ACTIVATE:
        s->active = wParam != 0;
        if (!s->active) {
            KillTimer(tip, kShowTimer);
            KillTimer(tip, kLeaveTimer);
            if (s->tracking < 0) Hide(tip, s);
            s->hover = -1;
        }
        return 0;
    case TTM_RELAYEVENT: Relay(tip, s, reinterpret_cast<const MSG*>(lParam)); return 0;
    case TTM_SETDELAYTIME: {
        const int value = static_cast<short>(LOWORD(lParam));
        const int delay = value < 0 ? -1 : value;
        switch (wParam) {
        case TTDT_AUTOMATIC:
            s->initialDelay = delay;
            s->autopopDelay = delay < 0 ? -1 : delay * 10;
            s->reshowDelay = delay < 0 ? -1 : delay / 5;
            break;
        case TTDT_INITIAL: s->initialDelay = delay; break;
        case TTDT_AUTOPOP: s->autopopDelay = delay; break;
        case TTDT_RESHOW: s->reshowDelay = delay; break;
        default: break;
        }
        return 0;
    }
    case TTM_GETDELAYTIME:
        switch (wParam) {
        case TTDT_INITIAL: return InitialDelay(*s);
        case TTDT_AUTOPOP: return AutopopDelay(*s);
        case TTDT_RESHOW: return ReshowDelay(*s);
        default: return 0;
        }
    case TTM_SETMAXTIPWIDTH: {
        const int previous = s->maxWidth;
        s->maxWidth = static_cast<int>(lParam) < 0 ? -1 : static_cast<int>(lParam);
        Refresh(tip, s);
        return previous;
    }
    case TTM_GETMAXTIPWIDTH: return s->maxWidth;
    case TTM_SETTIPBKCOLOR:
        s->background = static_cast<COLORREF>(wParam);
        InvalidateRect(tip, nullptr, TRUE);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        s->textColor = static_cast<COLORREF>(wParam);
        InvalidateRect(tip, nullptr, TRUE);
        return 0;
    case TTM_GETTIPBKCOLOR: return s->background;
    case TTM_GETTIPTEXTCOLOR: return s->textColor;
    case TTM_SETMARGIN:
        if (lParam) s->margin = *reinterpret_cast<const RECT*>(lParam);
        Refresh(tip, s);
        return 0;
    case TTM_GETMARGIN:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = s->margin;
        return 0;
    case TTM_POP:
        KillTimer(tip, kShowTimer);
        if (s->shown >= 0 && s->shown != s->tracking) {
            s->suppressed = s->hover;
            Hide(tip, s);
        }
        return 0;
    case TTM_POPUP: {
        // The tip of the tool under the pointer, now, without the delay.
        POINT cursor{};
        GetCursorPos(&cursor);
        HWND under = WindowFromPoint(cursor);
        int hit = -1;
        if (under) {
            POINT client = cursor;
            ScreenToClient(under, &client);
            hit = HitTool(*s, under, client);
        }
        if (hit < 0) hit = s->hover;
        if (hit >= 0 && s->active) {
            KillTimer(tip, kShowTimer);
            s->hover = hit;
            Show(tip, hit);
        }
        return 0;
    }
    case TTM_UPDATE: Refresh(tip, s); return 0;
    case TTM_WINDOWFROMPOINT:
        return lParam ? reinterpret_cast<LRESULT>(WindowFromPoint(*reinterpret_cast<const POINT*>(lParam))) : 0;
    case TTM_TRACKACTIVATE: {
        if (wParam) {
            const int i = FindTool(*s, ti);
            if (i < 0) return 0;
            KillTimer(tip, kShowTimer);
            Hide(tip, s);
            s->tracking = i;
            Show(tip, i);
        } else if (s->tracking >= 0) {
            const int i = s->tracking;
            s->tracking = -1;
            if (s->shown == i) Hide(tip, s);
        }
        return 0;
    }
    case TTM_TRACKPOSITION:
        s->trackPoint = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (s->tracking >= 0 && s->shown == s->tracking) Layout(tip, s, true);
        return 0;
    case TTM_GETBUBBLESIZE: {
        const int i = FindTool(*s, ti);
        if (i < 0) return 0;
        const std::string text = ResolveText(tip, *s, i);
        s = StateOf(tip);
        if (!s) return 0;
        const SIZE size = BubbleSize(tip, *s, text);
        return MAKELONG(size.cx, size.cy);
    }
    case TTM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return FALSE;
        AdjustRect(*s, wParam != 0, *r);
        return TRUE;
    }
    case kToolWindowGone: {
        const HWND gone = reinterpret_cast<HWND>(wParam);
        for (Tool& t : s->tools)
            if (t.MouseWindow() == gone) t.hooked = false;  // the hook went with the window
        for (int i = static_cast<int>(s->tools.size()) - 1; i >= 0; --i) {
            const Tool& t = s->tools[static_cast<size_t>(i)];
            if (t.hwnd == gone || t.MouseWindow() == gone) EraseTool(tip, s, i);
        }
        return 0;
    }

    case WM_TIMER: OnTimer(tip, s, wParam); return 0;
    case WM_NCHITTEST:
        if (s->shown >= 0 && (s->tools[static_cast<size_t>(s->shown)].flags & TTF_TRANSPARENT)) return HTTRANSPARENT;
        return DefWindowProcA(tip, msg, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // The pointer on the tip itself: the tip gets out of the way.
        if (s->shown >= 0 && s->shown != s->tracking) {
            s->suppressed = s->hover;
            Hide(tip, s);
        }
        return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) Refresh(tip, s);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(tip, &ps);
        PaintTip(tip, dc);
        EndPaint(tip, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: PaintTip(tip, reinterpret_cast<HDC>(wParam)); return 0;
    default: break;
    }
    return DefWindowProcA(tip, msg, wParam, lParam);
}

const ATOM registered = platform::user::RegisterControlClass(TOOLTIPS_CLASSA, ToolTipProc, CS_DBLCLKS | CS_SAVEBITS);

}  // namespace

std::string ResolveText(HWND tip, ToolTipState& s, int index) {
    if (index < 0 || index >= static_cast<int>(s.tools.size())) return {};
    const Tool tool = s.tools[static_cast<size_t>(index)];
    switch (tool.source) {
    case TextSource::String: return tool.text;
    case TextSource::Resource: return LoadText(tool.hinst, tool.resourceId);
    case TextSource::Callback: break;
    }
    NMTTDISPINFOA di{};
    di.uFlags = tool.flags;
    di.lParam = tool.lParam;
    di.hinst = nullptr;
    NotifyOwner(tip, tool, TTN_GETDISPINFOA, &di.hdr);
    std::string text;
    di.szText[sizeof(di.szText) - 1] = '\0';
    if (!di.lpszText || di.lpszText == di.szText) text = di.szText;
    else if (di.lpszText == LPSTR_TEXTCALLBACKA) text.clear();
    else if (IS_INTRESOURCE(di.lpszText))
        text = LoadText(di.hinst ? di.hinst : tool.hinst, LOWORD(reinterpret_cast<ULONG_PTR>(di.lpszText)));
    else text = di.lpszText;
    if (di.uFlags & TTF_DI_SETITEM) {
        ToolTipState* now = StateOf(tip);
        const int i = now ? FindTool(*now, tool.hwnd, tool.id) : -1;
        if (i >= 0) {
            Tool& kept = now->tools[static_cast<size_t>(i)];
            kept.source = TextSource::String;
            kept.text = text;
        }
    }
    return text;
}

}  // namespace platform::comctl::tooltip
