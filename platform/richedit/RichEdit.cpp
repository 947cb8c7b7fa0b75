// The "RichEdit20A" window class: its registration, its window procedure
// and the messages that set and query its text, selection, formats, lines,
// options and notifications.
#include "RichEditControl.h"
#include "TextDocument.h"

#include <platform/user/WindowObject.h>

#include <algorithm>
#include <cstring>

namespace platform::richedit {
namespace {

// The text object model's calls from other threads arrive as this message.
const UINT kObjectCall = RegisterWindowMessageA("RichEdit20A object call");

LRESULT CALLBACK RichEditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<RichEditControl*>(GetWindowLongPtrA(hwnd, 0));
    if (msg == WM_NCCREATE) {
        if (!self) {
            self = new RichEditControl(hwnd);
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

const ATOM registered = platform::user::RegisterControlClass(RICHEDIT_CLASSA, RichEditWndProc,
                                                             CS_DBLCLKS | CS_GLOBALCLASS, sizeof(void*),
                                                             LoadCursorA(nullptr, IDC_IBEAM));

// The ECO_ options that are window styles of the same value.
constexpr DWORD kStyleOptions = ECO_AUTOVSCROLL | ECO_AUTOHSCROLL | ECO_NOHIDESEL | ECO_READONLY | ECO_WANTRETURN;
constexpr DWORD kOtherOptions = ECO_AUTOWORDSELECTION | ECO_SAVESEL | ECO_SELECTIONBAR | ECO_VERTICAL;

bool IsPointer(WPARAM w) { return w >= 0x10000; }

}  // namespace

RichEditControl* ControlOf(HWND hwnd) {
    char name[32] = {};
    if (!IsWindow(hwnd) || !GetClassNameA(hwnd, name, sizeof name) || lstrcmpiA(name, RICHEDIT_CLASSA) != 0)
        return nullptr;
    return reinterpret_cast<RichEditControl*>(GetWindowLongPtrA(hwnd, 0));
}

bool CallOnControl(HWND hwnd, const std::function<void(RichEditControl&)>& call) {
    if (!IsWindow(hwnd)) return false;
    if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) {
        RichEditControl* c = ControlOf(hwnd);
        if (!c) return false;
        call(*c);
        return true;
    }
    return SendMessageA(hwnd, kObjectCall, 0, reinterpret_cast<LPARAM>(&call)) != 0;
}

RichEditControl::RichEditControl(HWND hwnd) : hwnd_(hwnd) {
    text_.onChange = [this](LONG pos, LONG removed, LONG inserted) {
        if (document_) document_->TextChanged(pos, removed, inserted);
    };
}

RichEditControl::~RichEditControl() {
    if (callback_) callback_->Release();
    if (document_) document_->Detach();
    DropFonts();
}

DWORD RichEditControl::Style() const { return static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)); }

void RichEditControl::Command(WORD code) {
    if (code == EN_CHANGE && !(eventMask_ & ENM_CHANGE)) return;
    if ((code == EN_HSCROLL || code == EN_VSCROLL) && !(eventMask_ & ENM_SCROLL)) return;
    HWND parent = GetParent(hwnd_);
    if (!parent) return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), reinterpret_cast<LPARAM>(hwnd_));
}

LRESULT RichEditControl::Notify(UINT code, NMHDR* hdr) {
    HWND parent = GetParent(hwnd_);
    if (!parent) return 0;
    hdr->hwndFrom = hwnd_;
    hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
    hdr->code = code;
    return SendMessageA(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

WORD RichEditControl::SelectionType() const {
    const LONG n = text_.SelEnd() - text_.SelStart();
    if (n == 0) return SEL_EMPTY;
    return n > 1 ? SEL_TEXT | SEL_MULTICHAR : SEL_TEXT;
}

void RichEditControl::ReportSelection() {
    const CHARRANGE now{text_.SelStart(), text_.SelEnd()};
    if (now.cpMin == reported_.cpMin && now.cpMax == reported_.cpMax) return;
    reported_ = now;
    if (!(eventMask_ & ENM_SELCHANGE)) return;
    SELCHANGE sc{};
    sc.chrg = now;
    sc.seltyp = SelectionType();
    Notify(EN_SELCHANGE, &sc.nmhdr);
}

void RichEditControl::AfterEdit(bool changed, bool whole, bool notifyChange) {
    if (changed) {
        Relayout();
        // The window's own copy of its text follows (finding windows by text).
        const std::string crlf = ToCrLf(text_.Text());
        DefWindowProcA(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(crlf.c_str()));
    }
    ScrollCaretIntoView();
    UpdateScrollBars();
    if (!whole) Command(EN_MAXTEXT);
    if (changed && notifyChange) Command(EN_UPDATE);
    Invalidate();
    PlaceCaret();
    if (changed && notifyChange) Command(EN_CHANGE);
    ReportSelection();
}

LONG RichEditControl::CopyOut(const std::string& text, char* out, size_t room) const {
    if (!out || room == 0) return 0;
    const size_t n = std::min(text.size(), room - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LONG>(n);
}

bool RichEditControl::ReplaceSelection(std::string_view outsideText, RichText::EditKind kind, bool obeyLimit) {
    std::string text = ToModelText(outsideText);
    if (!Multiline()) {
        // A single-line control keeps the first line only.
        const size_t cr = text.find('\r');
        if (cr != std::string::npos) text.resize(cr);
    }
    const FormatId fmt = insertFormatSet_ && !text_.HasSelection() ? insertFormat_
                                                                    : text_.FormatForInsertAt(text_.SelStart());
    if (PlainText()) insertFormatSet_ = false;
    const LONG before = text_.Length();
    const std::string old = text_.Slice(text_.SelStart(), text_.SelEnd());
    const bool whole = text_.Replace(text_.SelStart(), text_.SelEnd(), text, fmt, kind, obeyLimit);
    insertFormatSet_ = false;
    const bool changed = text_.Length() != before || !old.empty() || !text.empty();
    AfterEdit(changed, whole);
    return whole;
}

void RichEditControl::ReplaceRange(LONG start, LONG end, std::string_view outsideText) {
    start = std::clamp<LONG>(start, 0, text_.Length());
    end = std::clamp<LONG>(end, start, text_.Length());
    const FormatId fmt = start < end ? text_.FormatIdAt(start) : text_.FormatForInsertAt(start);
    const LONG anchor = text_.Anchor(), caret = text_.Caret();
    const std::string text = ToModelText(outsideText);
    text_.Replace(start, end, text, fmt, RichText::EditKind::Replace, false);
    // The selection keeps its place in the text around the change.
    const LONG delta = static_cast<LONG>(text.size()) - (end - start);
    auto shift = [&](LONG p) { return p >= end ? p + delta : (p > start ? start : p); };
    text_.SetSel(shift(anchor), shift(caret));
    AfterEdit(true, true);
}

void RichEditControl::ApplyRangeFormat(LONG start, LONG end, const CHARFORMAT2A& cf, DWORD mask) {
    if (PlainText()) {
        // Plain text has one format: the change reaches all of it.
        CharFormat d = text_.DefaultFormat();
        MergeCharFormat(d.cf, cf, mask);
        text_.SetDefaultFormat(d);
        start = 0;
        end = text_.Length();
    }
    if (text_.ApplyFormat(start, end, cf, mask)) {
        Relayout();
        ScrollCaretIntoView();
        UpdateScrollBars();
        Invalidate();
        PlaceCaret();
    }
}

void RichEditControl::SetCharFormat(UINT scf, const CHARFORMAT2A& cf) {
    const DWORD mask = cf.dwMask & CharMaskOfSize(cf.cbSize);
    if (scf & SCF_ALL) {
        ApplyRangeFormat(0, text_.Length(), cf, mask);
        CharFormat d = text_.DefaultFormat();
        MergeCharFormat(d.cf, cf, mask);
        text_.SetDefaultFormat(d);
        return;
    }
    if (scf & SCF_SELECTION) {
        LONG s = text_.SelStart(), e = text_.SelEnd();
        if ((scf & SCF_WORD) && s == e) {
            // The word around the caret.
            s = WordLeft(s + (IsWordChar(s) ? 1 : 0));
            e = s;
            while (e < text_.Length() && IsWordChar(e)) ++e;
        }
        if (s == e) {
            // Nothing selected: the format of what is typed next.
            CharFormat f = text_.Format(insertFormatSet_ ? insertFormat_ : text_.FormatForInsertAt(s));
            MergeCharFormat(f.cf, cf, mask);
            insertFormat_ = text_.Intern(f);
            insertFormatSet_ = true;
            if (PlainText()) ApplyRangeFormat(0, 0, cf, mask);
            return;
        }
        ApplyRangeFormat(s, e, cf, mask);
        return;
    }
    // SCF_DEFAULT: the format of new text; in an empty control also of
    // what it shows.
    CharFormat d = text_.DefaultFormat();
    MergeCharFormat(d.cf, cf, mask);
    text_.SetDefaultFormat(d);
    if (PlainText()) ApplyRangeFormat(0, text_.Length(), cf, mask);
    Relayout();
    Invalidate();
    PlaceCaret();
}

LRESULT RichEditControl::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kObjectCall && kObjectCall != 0) {
        (*reinterpret_cast<const std::function<void(RichEditControl&)>*>(lParam))(*this);
        return TRUE;
    }
    // Keyboard and mouse input goes to the parent first when it asked for it.
    if ((msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST)) {
        if (FilterMessage(msg, wParam, lParam)) return 0;
    }
    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        HDC dc = GetDC(hwnd_);
        if (dc) {
            ppi_ = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
            ReleaseDC(hwnd_, dc);
        }
        ResetFormatRect();
        if (cs && cs->lpszName && *cs->lpszName) {
            std::string text = ToModelText(cs->lpszName);
            if (!Multiline() && text.find('\r') != std::string::npos) text.resize(text.find('\r'));
            text_.SetText(text);
        }
        Relayout();
        UpdateScrollBars();
        return 0;
    }
    case WM_SETTEXT: {
        const char* s = reinterpret_cast<const char*>(lParam);
        std::string text = ToModelText(s ? s : "");
        if (!Multiline() && text.find('\r') != std::string::npos) text.resize(text.find('\r'));
        text_.SetText(text);
        insertFormatSet_ = false;
        firstLine_ = 0;
        xOffset_ = 0;
        // EN_CHANGE does not come for the text of a multi-line control set
        // through WM_SETTEXT (documented).
        AfterEdit(true, true, !Multiline());
        return TRUE;
    }
    case WM_GETTEXT: {
        if (wParam == 0 || lParam == 0) return 0;
        return CopyOut(ToCrLf(text_.Text()), reinterpret_cast<char*>(lParam), wParam);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(text_.Length() + text_.ParagraphCount() - 1);  // CR LF each

    case WM_SETFONT: {
        // The font becomes the default format and the format of the text.
        setFont_ = reinterpret_cast<HFONT>(wParam);
        LOGFONTA lf{};
        if (setFont_ && GetObjectA(setFont_, sizeof lf, &lf)) {
            CHARFORMAT2A cf{};
            cf.cbSize = sizeof cf;
            cf.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET;
            std::memcpy(cf.szFaceName, lf.lfFaceName, LF_FACESIZE - 1);
            cf.bPitchAndFamily = lf.lfPitchAndFamily;
            cf.bCharSet = lf.lfCharSet;
            // The font's pixels in whole points, as the font was asked for.
            cf.yHeight = MulDiv(std::abs(lf.lfHeight), 72, ppi_) * 20;
            if (cf.yHeight == 0) cf.yHeight = 200;
            if (lf.lfWeight >= FW_BOLD) cf.dwEffects |= CFE_BOLD;
            if (lf.lfItalic) cf.dwEffects |= CFE_ITALIC;
            if (lf.lfUnderline) cf.dwEffects |= CFE_UNDERLINE;
            if (lf.lfStrikeOut) cf.dwEffects |= CFE_STRIKEOUT;
            SetCharFormat(SCF_ALL, cf);
        }
        if (LOWORD(lParam)) Invalidate();
        return 0;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(setFont_);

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
        return 1;  // WM_PAINT fills the background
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
        if (hdc) {
            // While frozen the picture is not brought up to date; it is
            // painted again when the last freeze ends.
            if (frozen_ > 0) paintPending_ = true;
            else Paint(hdc, ps.rcPaint);
        }
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_ENABLE:
        Invalidate();
        return 0;
    case WM_SETFOCUS:
        focused_ = true;
        hideSelection_ = false;
        CreateCaret(hwnd_, nullptr, 1, layout_.Line(layout_.LineFromChar(text_.Caret())).height);
        PlaceCaret();
        ShowCaret(hwnd_);
        Invalidate();
        Command(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        showSelection_ = false;
        HideCaret(hwnd_);
        DestroyCaret();
        Invalidate();
        Command(EN_KILLFOCUS);
        return 0;

    case WM_CHAR:
        OnChar(static_cast<char>(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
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
        tracking_ = false;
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
    case EM_CANPASTE:
        return (wParam == 0 || wParam == CF_TEXT) && CanPaste() ? TRUE : FALSE;
    case WM_UNDO:
    case EM_UNDO:
        return Undo() ? TRUE : FALSE;
    case EM_REDO:
        return Redo() ? TRUE : FALSE;
    case EM_CANUNDO:
        return text_.CanUndo() ? TRUE : FALSE;
    case EM_CANREDO:
        return text_.CanRedo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        text_.EmptyUndo();
        return 0;
    case EM_STOPGROUPTYPING:
        text_.StopGrouping();
        return 0;
    case EM_SETUNDOLIMIT:
        if (textMode_ & TM_SINGLELEVELUNDO) return 1;
        text_.SetUndoLimit(static_cast<size_t>(wParam));
        return static_cast<LRESULT>(text_.UndoLimit());

    case WM_VSCROLL: {
        const int code = LOWORD(wParam);
        int line = firstLine_;
        const int page = std::max(1, layout_.LineAtY(layout_.Line(firstLine_).y + VisibleHeight()) - firstLine_);
        switch (code) {
        case SB_LINEUP: --line; break;
        case SB_LINEDOWN: ++line; break;
        case SB_PAGEUP: line -= page; break;
        case SB_PAGEDOWN: line += page; break;
        case SB_TOP: line = 0; break;
        case SB_BOTTOM: line = layout_.LineCount(); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_TRACKPOS | SIF_POS;
            int y = static_cast<int>(HIWORD(wParam));
            if (GetScrollInfo(hwnd_, SB_VERT, &si)) y = code == SB_THUMBTRACK ? si.nTrackPos : si.nPos;
            if (code == SB_THUMBPOSITION) y = static_cast<int>(HIWORD(wParam));
            line = layout_.LineAtY(y);
            break;
        }
        default: return 0;
        }
        Command(EN_VSCROLL);
        ScrollToLine(line);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        if (!Multiline()) return 0;
        const int n = -GET_WHEEL_DELTA_WPARAM(wParam) * 3 / WHEEL_DELTA;
        if (n != 0 && ScrollToLine(firstLine_ + n)) Command(EN_VSCROLL);
        return 0;
    }

    // --- Text and selection
    case EM_GETSEL: {
        const LONG s = text_.SelStart(), e = text_.SelEnd();
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(e);
        if (s > 0xFFFF || e > 0xFFFF) return -1;
        return MAKELRESULT(s, e);
    }
    case EM_EXGETSEL: {
        if (auto* cr = reinterpret_cast<CHARRANGE*>(lParam)) *cr = {text_.SelStart(), text_.SelEnd()};
        return 0;
    }
    case EM_SETSEL:
    case EM_EXSETSEL: {
        LONG a, b;
        if (msg == EM_SETSEL) {
            a = static_cast<LONG>(static_cast<INT>(wParam));
            b = static_cast<LONG>(static_cast<INT>(lParam));
        } else {
            const auto* cr = reinterpret_cast<const CHARRANGE*>(lParam);
            if (!cr) return text_.SelEnd();
            a = cr->cpMin;
            b = cr->cpMax;
        }
        text_.SetSel(a, b);
        text_.StopGrouping();
        insertFormatSet_ = false;
        ShowSelection();
        return text_.SelEnd();
    }
    case EM_HIDESELECTION:
        // Showing lasts until the control loses the focus; hiding until it
        // gets it.
        hideSelection_ = wParam != 0;
        showSelection_ = wParam == 0;
        Invalidate();
        return 0;
    case EM_SELECTIONTYPE:
        return SelectionType();
    case EM_REPLACESEL: {
        const char* s = reinterpret_cast<const char*>(lParam);
        ReplaceSelection(s ? s : "", wParam ? RichText::EditKind::Replace : RichText::EditKind::NoUndo);
        return 0;
    }
    case EM_GETSELTEXT:
        return CopyOut(text_.Slice(text_.SelStart(), text_.SelEnd()), reinterpret_cast<char*>(lParam),
                       static_cast<size_t>(text_.SelEnd() - text_.SelStart()) + 1);
    case EM_GETTEXTRANGE: {
        auto* tr = reinterpret_cast<TEXTRANGEA*>(lParam);
        if (!tr || !tr->lpstrText) return 0;
        LONG s = tr->chrg.cpMin, e = tr->chrg.cpMax;
        if (e < 0) e = text_.Length();
        s = std::clamp<LONG>(s, 0, text_.Length());
        e = std::clamp<LONG>(e, s, text_.Length());
        return CopyOut(text_.Slice(s, e), tr->lpstrText, static_cast<size_t>(e - s) + 1);
    }
    case EM_GETTEXTLENGTHEX: {
        const auto* g = reinterpret_cast<const GETTEXTLENGTHEX*>(wParam);
        const DWORD flags = g ? g->flags : GTL_DEFAULT;
        if ((flags & GTL_NUMCHARS) && (flags & GTL_NUMBYTES)) return E_INVALIDARG;
        if ((flags & GTL_PRECISE) && (flags & GTL_CLOSE)) return E_INVALIDARG;
        LONG n = text_.Length();
        if (flags & GTL_USECRLF) n += text_.ParagraphCount() - 1;
        return n;
    }
    case EM_GETMODIFY:
        return text_.Modified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        text_.SetModified(wParam != 0);
        return 0;
    case EM_EXLIMITTEXT:
    case EM_LIMITTEXT: {
        UINT limit = static_cast<UINT>(msg == EM_EXLIMITTEXT ? lParam : wParam);
        if (limit == 0) limit = 65536;  // the documented default maximum
        text_.SetLimit(limit);
        return 0;
    }
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(text_.Limit());

    // --- Formats
    case EM_SETCHARFORMAT: {
        const auto* cf = reinterpret_cast<const CHARFORMATA*>(lParam);
        if (!cf || cf->cbSize < sizeof(CHARFORMATA)) return 0;
        CHARFORMAT2A full{};
        std::memcpy(&full, cf, std::min<size_t>(cf->cbSize, sizeof full));
        SetCharFormat(static_cast<UINT>(wParam), full);
        return 1;
    }
    case EM_GETCHARFORMAT: {
        auto* cf = reinterpret_cast<CHARFORMATA*>(lParam);
        if (!cf || cf->cbSize < sizeof(CHARFORMATA)) return 0;
        const UINT size = cf->cbSize >= sizeof(CHARFORMAT2A) ? sizeof(CHARFORMAT2A) : sizeof(CHARFORMATA);
        CHARFORMAT2A out{};
        DWORD mask;
        if (wParam == SCF_DEFAULT) {
            out = text_.DefaultFormat().cf;
            mask = CharMaskOfSize(size);
        } else if (!text_.HasSelection()) {
            out = text_.Format(insertFormatSet_ ? insertFormat_ : text_.FormatForInsertAt(text_.SelStart())).cf;
            mask = CharMaskOfSize(size);
        } else {
            mask = text_.RangeFormat(text_.SelStart(), text_.SelEnd(), out) & CharMaskOfSize(size);
        }
        out.cbSize = size;
        out.dwMask = mask;
        std::memcpy(cf, &out, size);
        return static_cast<LRESULT>(mask);
    }
    case EM_SETPARAFORMAT: {
        const auto* pf = reinterpret_cast<const PARAFORMAT*>(lParam);
        if (!pf || pf->cbSize < sizeof(PARAFORMAT)) return FALSE;
        PARAFORMAT2 full{};
        std::memcpy(&full, pf, std::min<size_t>(pf->cbSize, sizeof full));
        const DWORD mask = full.dwMask & (ParaMaskOfSize(pf->cbSize) | PFM_OFFSETINDENT);
        if ((mask & PFM_ALIGNMENT) && (full.wAlignment < PFA_LEFT || full.wAlignment > PFA_JUSTIFY)) return FALSE;
        text_.ApplyParaFormat(text_.SelStart(), text_.SelEnd(), full, mask);
        Relayout();
        ScrollCaretIntoView();
        Invalidate();
        PlaceCaret();
        return TRUE;
    }
    case EM_GETPARAFORMAT: {
        auto* pf = reinterpret_cast<PARAFORMAT*>(lParam);
        if (!pf || pf->cbSize < sizeof(PARAFORMAT)) return 0;
        const UINT size = pf->cbSize >= sizeof(PARAFORMAT2) ? sizeof(PARAFORMAT2) : sizeof(PARAFORMAT);
        PARAFORMAT2 out{};
        const DWORD mask = text_.RangeParaFormat(text_.SelStart(), text_.SelEnd(), out) & ParaMaskOfSize(size);
        out.cbSize = size;
        out.dwMask = mask;
        std::memcpy(pf, &out, size);
        return static_cast<LRESULT>(mask);
    }
    case EM_SETBKGNDCOLOR: {
        const COLORREF previous = Background();
        systemBackground_ = wParam != 0;
        if (!systemBackground_) background_ = static_cast<COLORREF>(lParam);
        Invalidate();
        return static_cast<LRESULT>(previous);
    }

    // --- Lines and positions
    case EM_GETLINECOUNT:
        return layout_.LineCount();
    case EM_LINEINDEX: {
        int line = static_cast<INT>(wParam);
        if (line < 0) line = layout_.LineFromChar(text_.Caret());
        if (line >= layout_.LineCount()) return -1;
        return layout_.Line(line).start;
    }
    case EM_LINELENGTH: {
        const INT pos = static_cast<INT>(wParam);
        if (pos < 0) {
            // The unselected characters on the lines the selection touches.
            const RichLine& a = layout_.Line(layout_.LineFromChar(text_.SelStart()));
            const RichLine& z = layout_.Line(layout_.LineFromChar(text_.SelEnd()));
            const LONG before = text_.SelStart() - a.start;
            const LONG lineEnd = z.start + z.length;
            return before + std::max<LONG>(0, lineEnd - text_.SelEnd());
        }
        if (pos > text_.Length()) return 0;
        return layout_.Line(layout_.LineFromChar(pos)).length;
    }
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
        const LONG pos = msg == EM_LINEFROMCHAR ? static_cast<LONG>(static_cast<INT>(wParam))
                                                : static_cast<LONG>(lParam);
        return layout_.LineFromChar(pos < 0 ? text_.SelStart() : pos);
    }
    case EM_GETLINE: {
        char* out = reinterpret_cast<char*>(lParam);
        if (!out) return 0;
        WORD size;
        std::memcpy(&size, out, sizeof size);
        const int line = static_cast<INT>(wParam);
        if (line < 0 || line >= layout_.LineCount()) return 0;
        const RichLine& l = layout_.Line(line);
        // The line with its paragraph end; not NUL-terminated unless room is left.
        const std::string s = text_.Slice(l.start, l.next);
        const size_t n = std::min<size_t>(s.size(), size);
        std::memcpy(out, s.data(), n);
        if (n < size) out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case EM_POSFROMCHAR: {
        // The rich-edit form: wParam points at a POINTL for the position of
        // the character lParam.  The edit-control form (a small wParam
        // naming the character) answers the point packed.
        if (IsPointer(wParam)) {
            const LONG pos = static_cast<LONG>(lParam);
            auto* pt = reinterpret_cast<POINTL*>(wParam);
            const POINT p = PosOfChar(std::clamp<LONG>(pos, 0, text_.Length()));
            pt->x = p.x;
            pt->y = p.y;
            return 0;
        }
        const LONG pos = static_cast<LONG>(wParam);
        if (pos > text_.Length()) return -1;
        const POINT p = PosOfChar(pos);
        return MAKELRESULT(static_cast<WORD>(static_cast<SHORT>(p.x)), static_cast<WORD>(static_cast<SHORT>(p.y)));
    }
    case EM_CHARFROMPOS: {
        const auto* pt = reinterpret_cast<const POINTL*>(lParam);
        if (!pt) return -1;
        return CharAtPoint(POINT{pt->x, pt->y});
    }
    case EM_GETFIRSTVISIBLELINE:
        return firstLine_;
    case EM_LINESCROLL:
        if (!Multiline()) return FALSE;
        ScrollToLine(firstLine_ + static_cast<INT>(lParam));
        return TRUE;
    case EM_SCROLL: {
        if (!Multiline()) return FALSE;
        int n;
        const int page = std::max(1, layout_.LineAtY(layout_.Line(firstLine_).y + VisibleHeight()) - firstLine_);
        switch (wParam) {
        case SB_LINEUP: n = -1; break;
        case SB_LINEDOWN: n = 1; break;
        case SB_PAGEUP: n = -page; break;
        case SB_PAGEDOWN: n = page; break;
        default: return FALSE;
        }
        const int before = firstLine_;
        ScrollToLine(firstLine_ + n);
        return MAKELRESULT(static_cast<WORD>(static_cast<SHORT>(firstLine_ - before)), TRUE);
    }
    case EM_SCROLLCARET:
        ScrollCaretIntoView();
        UpdateScrollBars();
        PlaceCaret();
        return 0;

    // --- Formatting rectangle, options, modes
    case EM_GETRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = format_;
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP: {
        const RECT* r = reinterpret_cast<const RECT*>(lParam);
        if (!r) {
            formatSet_ = false;
            ResetFormatRect();
        } else if (wParam == 1) {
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
        PlaceCaret();
        return 0;
    }
    case EM_SETOPTIONS: {
        const DWORD style = Style();
        DWORD current = (style & kStyleOptions) | options_;
        const DWORD flags = static_cast<DWORD>(lParam) & (kStyleOptions | kOtherOptions);
        switch (wParam) {
        case ECOOP_SET: current = flags; break;
        case ECOOP_OR: current |= flags; break;
        case ECOOP_AND: current &= flags; break;
        case ECOOP_XOR: current ^= flags; break;
        default: return 0;
        }
        options_ = current & kOtherOptions;
        SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>((style & ~kStyleOptions) | (current & kStyleOptions)));
        Relayout();
        Invalidate();
        return static_cast<LRESULT>(current);
    }
    case EM_GETOPTIONS:
        return static_cast<LRESULT>((Style() & kStyleOptions) | options_);
    case EM_SETREADONLY: {
        const DWORD s = Style();
        SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(wParam ? (s | ES_READONLY) : (s & ~ES_READONLY)));
        Invalidate();
        return TRUE;
    }
    case EM_SETTEXTMODE: {
        // Only an empty control changes its mode; each pair of values
        // keeps its current member when the caller names neither.
        if (text_.Length() > 0) return E_FAIL;
        const UINT m = static_cast<UINT>(wParam);
        const UINT pairs[3][2] = {{TM_PLAINTEXT, TM_RICHTEXT},
                                  {TM_SINGLELEVELUNDO, TM_MULTILEVELUNDO},
                                  {TM_SINGLECODEPAGE, TM_MULTICODEPAGE}};
        UINT mode = textMode_;
        for (const auto& pair : pairs) {
            const UINT both = pair[0] | pair[1];
            if ((m & both) == both) return E_INVALIDARG;
            if (m & both) mode = (mode & ~both) | (m & both);
        }
        textMode_ = mode;
        text_.EmptyUndo();
        text_.SetUndoLimit((mode & TM_SINGLELEVELUNDO) ? 1 : 100);
        return 0;
    }
    case EM_GETTEXTMODE:
        return static_cast<LRESULT>(textMode_);
    case EM_SETEVENTMASK: {
        const DWORD previous = eventMask_;
        eventMask_ = static_cast<DWORD>(lParam);
        return static_cast<LRESULT>(previous);
    }
    case EM_GETEVENTMASK:
        return static_cast<LRESULT>(eventMask_);
    case EM_SETTARGETDEVICE:
        // Without a device, a line width of 1 turns word wrap off and 0 on.
        if (wParam == 0) {
            wrap_ = lParam == 0;
            Relayout();
            Invalidate();
            return TRUE;
        }
        return FALSE;

    // --- OLE
    case EM_GETOLEINTERFACE: {
        auto** out = reinterpret_cast<IRichEditOle**>(lParam);
        if (!out) return FALSE;
        if (!document_) document_ = new TextDocument(hwnd_);
        *out = document_->RichEditOle();
        (*out)->AddRef();
        return TRUE;
    }
    case EM_SETOLECALLBACK: {
        auto* cb = reinterpret_cast<IRichEditOleCallback*>(lParam);
        if (cb) cb->AddRef();
        if (callback_) callback_->Release();
        callback_ = cb;
        return TRUE;
    }
    default:
        break;
    }
    return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

}  // namespace platform::richedit
