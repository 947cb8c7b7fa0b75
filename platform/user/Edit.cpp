// The "Edit" window class: its registration, its window procedure and the
// messages that set and query its text, selection, lines and options.
#include "EditControl.h"

#include <platform/user/WindowObject.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace platform::user::edit {
namespace {

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<EditControl*>(GetWindowLongPtrA(hwnd, 0));
    if (msg == WM_NCCREATE) {
        if (!self) {
            self = new EditControl(hwnd);
            SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(self));
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, 0, 0);
        // A parent may destroy the control from inside a notification: the
        // state then lives on until the outermost message returns.
        if (self->depth_ > 0) self->dead_ = true;
        else delete self;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ++self->depth_;
    const LRESULT result = self->Message(msg, wParam, lParam);
    if (--self->depth_ == 0 && self->dead_) delete self;
    return result;
}

// Registers the class when the library is loaded.
const ATOM editRegistered = RegisterControlClass("Edit", EditWndProc, CS_DBLCLKS | CS_GLOBALCLASS, sizeof(void*),
                                                 LoadCursorA(nullptr, IDC_IBEAM));

// The soft breaks of a wrapped text written as "\r\r\n" (EM_FMTLINES).
std::string WithSoftBreaks(const std::string& text, const EditLayout& layout) {
    std::string out;
    out.reserve(text.size() + 3 * static_cast<size_t>(layout.LineCount()));
    for (const EditLine& l : layout.Lines()) {
        out.append(text, l.start, l.next - l.start);
        if (l.soft) out += "\r\r\n";
    }
    return out;
}

}  // namespace

EditControl::EditControl(HWND hwnd) : hwnd_(hwnd) {
    // The classic default limit; EM_SETLIMITTEXT changes it.
    buffer_.SetLimit(30000);
}

EditControl::~EditControl() {
    if (handle_) LocalFree(handle_);
}

DWORD EditControl::Style() const { return static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)); }

void EditControl::Notify(WORD code) {
    HWND parent = GetParent(hwnd_);
    if (!parent) return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), reinterpret_cast<LPARAM>(hwnd_));
}

bool EditControl::Edit(const std::function<bool(EditBuffer&)>& change, bool notifyChange, bool mayRefuse) {
    EditBuffer before = buffer_;
    bool whole;
    try {
        whole = change(buffer_);
    } catch (const std::bad_alloc&) {
        buffer_ = std::move(before);
        Notify(EN_ERRSPACE);
        return false;
    }
    if (buffer_.Text() == before.Text() && buffer_.Length() == before.Length()) {
        // Only the selection moved (or nothing fitted).
        if (!whole) Notify(EN_MAXTEXT);
        ScrollCaretIntoView();
        Invalidate();
        PlaceCaret();
        return whole;
    }
    EditLayout oldLayout = layout_;
    const int oldFirst = firstLine_;
    Relayout();
    if (mayRefuse && buffer_.Length() > before.Length() && !Fits(layout_)) {
        // Without the auto-scroll styles the control refuses what it cannot show.
        buffer_ = std::move(before);
        layout_ = std::move(oldLayout);
        firstLine_ = oldFirst;
        Notify(EN_MAXTEXT);
        return false;
    }
    ScrollCaretIntoView();
    UpdateScrollBars();
    if (handle_) SyncHandle();
    // The window's own copy of its text follows (InternalGetWindowText,
    // finding windows by their text).
    DefWindowProcA(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(buffer_.Text().c_str()));
    if (!whole) Notify(EN_MAXTEXT);
    if (notifyChange) Notify(EN_UPDATE);
    Invalidate();
    UpdateWindow(hwnd_);
    if (notifyChange) Notify(EN_CHANGE);
    PlaceCaret();
    return whole;
}

bool EditControl::SyncHandle() {
    // The block holds the text as WM_GETTEXT gives it, NUL-terminated; it
    // is rewritten after every change, so that what the caller reads
    // through it is the control's text.
    const std::string text = TextForGetText();
    HLOCAL h = handle_ ? LocalReAlloc(handle_, text.size() + 1, LMEM_MOVEABLE)
                       : LocalAlloc(LMEM_MOVEABLE, text.size() + 1);
    if (!h) return false;
    handle_ = h;
    char* p = static_cast<char*>(LocalLock(h));
    if (!p) return false;
    std::memcpy(p, text.c_str(), text.size() + 1);
    LocalUnlock(h);
    return true;
}

std::string EditControl::TextForGetText() const {
    if (Multiline() && fmtLines_) return WithSoftBreaks(buffer_.Text(), layout_);
    return buffer_.Text();
}

LRESULT EditControl::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        UpdateMetrics();
        ResetFormatRect();
        buffer_.SetText(cs && cs->lpszName ? std::string(cs->lpszName) : std::string());
        Relayout();
        UpdateScrollBars();
        return 0;
    }
    case WM_SETTEXT: {
        const char* s = reinterpret_cast<const char*>(lParam);
        const std::string text = s ? std::string(s) : std::string();
        // The text limit does not apply to WM_SETTEXT; EN_CHANGE is not sent
        // for it by a multi-line control (documented).
        Edit([&](EditBuffer& b) { b.SetText(text); return true; }, !Multiline(), false);
        firstLine_ = 0;
        xOffset_ = 0;
        ScrollCaretIntoView();
        UpdateScrollBars();
        Invalidate();
        return TRUE;
    }
    case WM_GETTEXT: {
        if (wParam == 0 || lParam == 0) return 0;
        const std::string text = TextForGetText();
        const size_t n = std::min<size_t>(text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(TextForGetText().size());

    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        UpdateMetrics();
        SetMargins(EC_LEFTMARGIN | EC_RIGHTMARGIN, EC_USEFONTINFO, EC_USEFONTINFO);
        Relayout();
        ScrollCaretIntoView();
        UpdateScrollBars();
        if (focused_) {
            DestroyCaret();
            CreateCaret(hwnd_, nullptr, 1, metrics_.lineHeight);
            PlaceCaret();
            ShowCaret(hwnd_);
        }
        if (LOWORD(lParam)) Invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);

    case WM_SIZE:
        ResetFormatRect();
        Relayout();
        ScrollCaretIntoView();
        UpdateScrollBars();
        Invalidate();
        return 0;
    case WM_STYLECHANGED:
        Relayout();
        UpdateScrollBars();
        Invalidate();
        return 0;

    case WM_ERASEBKGND:
        // WM_PAINT fills the background with the control-colour brush.
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        if (msg == WM_PRINTCLIENT || wParam) {
            RECT rc;
            GetClientRect(hwnd_, &rc);
            Paint(reinterpret_cast<HDC>(wParam), rc);
            return 0;
        }
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd_, &ps);
        if (hdc) Paint(hdc, ps.rcPaint);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_ENABLE:
        Invalidate();
        return 0;

    case WM_SETFOCUS:
        focused_ = true;
        CreateCaret(hwnd_, nullptr, 1, metrics_.lineHeight);
        PlaceCaret();
        ShowCaret(hwnd_);
        if (!(Style() & ES_NOHIDESEL)) Invalidate();
        Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        HideCaret(hwnd_);
        DestroyCaret();
        if (!(Style() & ES_NOHIDESEL)) Invalidate();
        Notify(EN_KILLFOCUS);
        return 0;

    case WM_CHAR:
        OnChar(static_cast<char>(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Backspace undoes, as Ctrl+Z does.
        if (wParam == VK_BACK && (lParam & (1 << 29))) {
            SendMessageA(hwnd_, WM_UNDO, 0, 0);
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        return DlgCode(reinterpret_cast<const MSG*>(lParam));

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnMouseDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_SHIFT) != 0,
                    msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        OnMouseUp();
        return 0;
    case WM_CAPTURECHANGED:
        if (tracking_) {
            tracking_ = false;
            if (timerOn_) KillTimer(hwnd_, 1);
            timerOn_ = false;
        }
        return 0;
    case WM_TIMER:
        if (wParam == 1) OnTimer();
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
            return TRUE;
        }
        break;
    case WM_CONTEXTMENU:
        OnContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;

    case WM_CUT:
        Cut();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        if (!buffer_.CanUndo()) return FALSE;
        Edit([](EditBuffer& b) { return b.Undo(); });
        return TRUE;
    case EM_CANUNDO:
        return buffer_.CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        buffer_.EmptyUndo();
        return 0;

    case WM_HSCROLL:
    case WM_VSCROLL: {
        const bool vert = msg == WM_VSCROLL;
        const int code = LOWORD(wParam);
        int line = firstLine_;
        int x = xOffset_;
        const int page = VisibleLines();
        const int width = std::max<int>(1, format_.right - format_.left);
        int& v = vert ? line : x;
        const int step = vert ? 1 : std::max(1, metrics_.aveCharWidth);
        const int pageStep = vert ? std::max(1, page - 1) : std::max(1, width * 2 / 3);
        switch (code) {
        case SB_LINEUP: v -= step; break;
        case SB_LINEDOWN: v += step; break;
        case SB_PAGEUP: v -= pageStep; break;
        case SB_PAGEDOWN: v += pageStep; break;
        case SB_TOP: v = 0; break;
        case SB_BOTTOM: v = vert ? layout_.LineCount() : layout_.MaxWidth(); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_TRACKPOS | SIF_POS;
            if (GetScrollInfo(hwnd_, vert ? SB_VERT : SB_HORZ, &si)) {
                v = code == SB_THUMBTRACK ? si.nTrackPos : static_cast<int>(HIWORD(wParam));
            } else {
                v = static_cast<int>(HIWORD(wParam));
            }
            break;
        }
        default: return 0;
        }
        Notify(vert ? EN_VSCROLL : EN_HSCROLL);
        ScrollTo(line, x);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        if (!Multiline()) return 0;
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        UINT lines = 3;
        SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        const int n = -delta * static_cast<int>(lines) / WHEEL_DELTA;
        if (n != 0 && ScrollTo(firstLine_ + n, xOffset_)) Notify(EN_VSCROLL);
        return 0;
    }

    // --- Text and selection
    case EM_GETSEL: {
        const DWORD s = buffer_.SelStart();
        const DWORD e = buffer_.SelEnd();
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = s;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = e;
        // The result holds both as WORDs: -1 when either does not fit.
        if (s > 0xFFFF || e > 0xFFFF) return -1;
        return MAKELRESULT(s, e);
    }
    case EM_SETSEL:
        buffer_.SetSel(static_cast<INT>(wParam), static_cast<INT>(lParam));
        ScrollCaretIntoView();
        Invalidate();
        PlaceCaret();
        return 0;
    case EM_REPLACESEL: {
        const char* s = reinterpret_cast<const char*>(lParam);
        std::string text = s ? std::string(s) : std::string();
        const auto kind = wParam ? EditBuffer::Edit::Replace : EditBuffer::Edit::NoUndo;
        Edit([&](EditBuffer& b) { return b.ReplaceSelection(text, kind); });
        return 0;
    }
    case EM_GETMODIFY:
        return buffer_.Modified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        buffer_.SetModified(wParam != 0);
        return 0;
    case EM_LIMITTEXT: {
        UINT limit = static_cast<UINT>(wParam);
        if (limit == 0) limit = Multiline() ? 0xFFFFFFFFu : 0x7FFFFFFEu;
        buffer_.SetLimit(limit);
        return 0;
    }
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(buffer_.Limit());

    // --- Lines
    case EM_GETLINECOUNT:
        return Multiline() ? layout_.LineCount() : 1;
    case EM_LINEINDEX: {
        if (!Multiline()) return static_cast<INT>(wParam) > 0 ? -1 : 0;
        int line = static_cast<INT>(wParam);
        if (line < 0) line = layout_.LineFromChar(buffer_.Caret());
        if (line >= layout_.LineCount()) return -1;
        return static_cast<LRESULT>(layout_.Line(line).start);
    }
    case EM_LINELENGTH: {
        const INT pos = static_cast<INT>(wParam);
        if (!Multiline()) return static_cast<LRESULT>(buffer_.Length());
        if (pos < 0) {
            // The unselected characters on the lines the selection touches.
            const int first = layout_.LineFromChar(buffer_.SelStart());
            const int last = layout_.LineFromChar(buffer_.SelEnd());
            const EditLine& a = layout_.Line(first);
            const EditLine& z = layout_.Line(last);
            const DWORD before = buffer_.SelStart() - a.start;
            const DWORD lineEnd = z.start + z.length;
            const DWORD after = lineEnd > buffer_.SelEnd() ? lineEnd - buffer_.SelEnd() : 0;
            return static_cast<LRESULT>(before + after);
        }
        if (static_cast<DWORD>(pos) > buffer_.Length()) return 0;
        return static_cast<LRESULT>(layout_.Line(layout_.LineFromChar(static_cast<DWORD>(pos))).length);
    }
    case EM_LINEFROMCHAR: {
        if (!Multiline()) return 0;
        const INT pos = static_cast<INT>(wParam);
        const DWORD p = pos < 0 ? buffer_.SelStart() : static_cast<DWORD>(pos);
        return layout_.LineFromChar(p);
    }
    case EM_GETLINE: {
        char* out = reinterpret_cast<char*>(lParam);
        if (!out) return 0;
        WORD size;
        std::memcpy(&size, out, sizeof size);
        int line = Multiline() ? static_cast<INT>(wParam) : 0;
        if (line < 0 || line >= layout_.LineCount()) return 0;
        const EditLine& l = layout_.Line(line);
        const DWORD n = std::min<DWORD>(l.length, size);
        // The copied line is not NUL-terminated (documented).
        std::memcpy(out, buffer_.Text().data() + l.start, n);
        return static_cast<LRESULT>(n);
    }
    case EM_POSFROMCHAR: {
        const DWORD pos = static_cast<DWORD>(wParam);
        // Past the last character there is no position (documented).
        if (pos >= buffer_.Length()) return -1;
        const POINT pt = PosOfChar(pos);
        return MAKELRESULT(static_cast<WORD>(static_cast<SHORT>(pt.x)), static_cast<WORD>(static_cast<SHORT>(pt.y)));
    }
    case EM_CHARFROMPOS: {
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const DWORD pos = CharAtPoint(pt);
        const int line = Multiline() ? layout_.LineFromChar(pos) : 0;
        return MAKELRESULT(static_cast<WORD>(std::min<DWORD>(pos, 0xFFFF)), static_cast<WORD>(line));
    }

    // --- Scrolling
    case EM_GETFIRSTVISIBLELINE:
        if (Multiline()) return firstLine_;
        return static_cast<LRESULT>(layout_.CharAtX(0, xOffset_));
    case EM_LINESCROLL:
        if (!Multiline()) return FALSE;
        ScrollTo(firstLine_ + static_cast<INT>(lParam),
                 xOffset_ + static_cast<INT>(wParam) * std::max(1, metrics_.aveCharWidth));
        return TRUE;
    case EM_SCROLL: {
        if (!Multiline()) return FALSE;
        int n;
        switch (wParam) {
        case SB_LINEUP: n = -1; break;
        case SB_LINEDOWN: n = 1; break;
        case SB_PAGEUP: n = -std::max(1, VisibleLines()); break;
        case SB_PAGEDOWN: n = std::max(1, VisibleLines()); break;
        default: return FALSE;
        }
        const int before = firstLine_;
        ScrollTo(firstLine_ + n, xOffset_);
        return MAKELRESULT(static_cast<WORD>(static_cast<SHORT>(firstLine_ - before)), TRUE);
    }
    case EM_SCROLLCARET:
        ScrollCaretIntoView();
        PlaceCaret();
        return TRUE;
    case EM_GETTHUMB:
        return Multiline() ? firstLine_ : 0;

    // --- Formatting rectangle and margins
    case EM_GETRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = format_;
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP: {
        if (!Multiline()) return 0;
        const RECT* r = reinterpret_cast<const RECT*>(lParam);
        if (!r) {
            formatSet_ = false;
            ResetFormatRect();
        } else if (wParam == 1) {
            // Relative: the values adjust the current rectangle.
            format_.left += r->left;
            format_.top += r->top;
            format_.right += r->right;
            format_.bottom += r->bottom;
            formatSet_ = true;
        } else {
            format_ = *r;
            formatSet_ = true;
        }
        Relayout();
        ScrollCaretIntoView();
        UpdateScrollBars();
        if (msg == EM_SETRECT) Invalidate();
        return 0;
    }
    case EM_SETMARGINS:
        SetMargins(static_cast<UINT>(wParam), static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        Relayout();
        ScrollCaretIntoView();
        UpdateScrollBars();
        Invalidate();
        return 0;
    case EM_GETMARGINS:
        return MAKELRESULT(static_cast<WORD>(leftMargin_), static_cast<WORD>(rightMargin_));

    // --- Options
    case EM_SETREADONLY: {
        const DWORD s = Style();
        SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(wParam ? (s | ES_READONLY) : (s & ~ES_READONLY)));
        Invalidate();
        return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
        if (Multiline()) return 0;
        passwordChar_ = static_cast<char>(wParam);
        const DWORD s = Style();
        SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(wParam ? (s | ES_PASSWORD) : (s & ~ES_PASSWORD)));
        Relayout();
        ScrollCaretIntoView();
        Invalidate();
        PlaceCaret();
        return 0;
    }
    case EM_GETPASSWORDCHAR:
        return (Style() & ES_PASSWORD) ? static_cast<LRESULT>(static_cast<unsigned char>(passwordChar_)) : 0;
    case EM_FMTLINES:
        if (!Multiline()) return FALSE;
        fmtLines_ = wParam != 0;
        return fmtLines_ ? TRUE : FALSE;
    case EM_SETTABSTOPS: {
        if (!Multiline()) return FALSE;
        const int n = static_cast<INT>(wParam);
        const int* stops = reinterpret_cast<const int*>(lParam);
        if (n < 0 || (n > 0 && !stops)) return FALSE;
        tabStopsDU_.assign(stops, stops + n);
        UpdateMetrics();
        Relayout();
        Invalidate();
        return TRUE;
    }
    case EM_SETWORDBREAKPROC:
        wordBreak_ = reinterpret_cast<EDITWORDBREAKPROCA>(lParam);
        Relayout();
        Invalidate();
        return 0;
    case EM_GETWORDBREAKPROC:
        return reinterpret_cast<LRESULT>(wordBreak_);

    // --- The text as a local memory block
    case EM_GETHANDLE:
        if (!Multiline()) return 0;
        if (!SyncHandle()) {
            Notify(EN_ERRSPACE);
            return 0;
        }
        return reinterpret_cast<LRESULT>(handle_);
    case EM_SETHANDLE: {
        if (!Multiline()) return 0;
        HLOCAL h = reinterpret_cast<HLOCAL>(wParam);
        if (!h) return 0;
        const char* p = static_cast<const char*>(LocalLock(h));
        if (!p) return 0;
        const size_t size = LocalSize(h);
        const std::string text(p, strnlen(p, size));
        LocalUnlock(h);
        // The control now keeps this block (the caller frees the old one).
        handle_ = h;
        buffer_.SetText(text);
        firstLine_ = 0;
        xOffset_ = 0;
        Relayout();
        UpdateScrollBars();
        Invalidate();
        PlaceCaret();
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

}  // namespace platform::user::edit
