// ChooseColor: the 48 basic colours and the 16 custom colours as swatch
// buttons, and (opened with "Define Custom Colors >>" or CC_FULLOPEN) the
// custom part: the hue/saturation field, the luminance bar, the colour
// shown, the hue/saturation/luminance and red/green/blue edits and "Add to
// Custom Colors".
//
// The display has true colour, so every colour is solid: CC_SOLIDCOLOR
// and CC_ANYCOLOR leave the colours as they are.
#include "ColorSpace.h"
#include "DialogHost.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform::comdlg {
namespace {

// Runs the colour dialog on a working copy of the caller's sixteen custom colours. Swatch clicks,
// typed numbers, clicks in the two fields and the set-colour message all end in color_ and hls_,
// two forms of one colour that are changed together, after which the edits and the painted parts
// are brought up to date. ChooseColorA checks the structure before the dialog object reads it,
// builds the full layout and runs it, and OnInit shrinks the window when the custom part is
// closed. Accept writes the colour and the custom colours back; cancelling writes only the custom
// ones.
constexpr int kBasicFirst = 0x0720;   // 48 basic swatches
constexpr int kCustomFirst = 0x0760;  // 16 custom swatches
constexpr int kBasicCount = 48;
constexpr int kCustomCount = 16;
constexpr int kDefine = 0x02CF;       // "Define Custom Colors >>"
constexpr int kSpectrum = 0x02C6;
constexpr int kLumBar = 0x02BE;
constexpr int kCurrent = 0x02C5;
constexpr int kHue = 0x02BF, kSat = 0x02C0, kLum = 0x02C1;
constexpr int kRed = 0x02C2, kGreen = 0x02C3, kBlue = 0x02C4;
constexpr int kAdd = 0x02C8;
constexpr int kRightLabelsFirst = 0x0780;  // the labels of the custom part

// In the order of the grid, eight to a row: a swatch's control ID less kBasicFirst is its index
// here.
constexpr std::array<COLORREF, kBasicCount> kBasicColors = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 64, 64),    RGB(255, 255, 255),
};

constexpr short kNarrow = 152;  // the dialog's width without the custom part
// The width and height are those of the template ChooseColorA asks for, in dialog units; the three
// places have to agree.
constexpr short kWide = 292;
constexpr short kHeight = 184;

// The squared distance is enough, since the values are only compared. Its largest value, between
// black and white, is 3 * 255 * 255 = 195075.
int Distance(COLORREF a, COLORREF b) {
    int dr = GetRValue(a) - GetRValue(b), dg = GetGValue(a) - GetGValue(b), db = GetBValue(a) - GetBValue(b);
    return dr * dr + dg * dg + db * db;
}

class ColorDialog : public DialogHost {
public:
    explicit ColorDialog(LPCHOOSECOLORA cc) : DialogHost(CommonDialogKind::Color, cc->hwndOwner), cc_(cc) {
        // Reads sixteen entries without a check, so ChooseColorA has to turn away a null array
        // before it makes the dialog.
        for (int i = 0; i < kCustomCount; ++i) custom_[static_cast<size_t>(i)] = cc->lpCustColors[i];
        // The top byte is cut off, so that the comparisons with the swatches in OnInit see only
        // red, green and blue. Without CC_RGBINIT the dialog starts with black.
        color_ = (cc->Flags & CC_RGBINIT) ? (cc->rgbResult & 0x00FFFFFF) : RGB(0, 0, 0);
        hls_ = RgbToHls(color_);
        if (cc->Flags & CC_ENABLEHOOK) SetHook(cc->lpfnHook, reinterpret_cast<LPARAM>(cc));
    }

    // Builds every control, those of the custom part included; SetFullOpen later shows or hides
    // that part instead of making it.
    void Build(DialogBuilder& b) const {
        b.Label("&Basic colors:", -1, 4, 4, 140, 8);
        for (int i = 0; i < kBasicCount; ++i) {
            // Swatch 13 is in column 13 % 8 = 5 and row 13 / 8 = 1, which puts it at x = 4 + 5 *
            // 18 = 94 and y = 14 + 14 = 28.
            const short x = static_cast<short>(4 + (i % 8) * 18), y = static_cast<short>(14 + (i / 8) * 14);
            // Only the first swatch is a tab stop and starts a group, so Tab stops once at the
            // grid and does not go through all 48.
            b.Add(ControlClass::Button, "", kBasicFirst + i, BS_OWNERDRAW | (i == 0 ? WS_TABSTOP | WS_GROUP : 0), x,
                  y, 16, 12);
        }
        b.Label("&Custom colors:", -1, 4, 100, 140, 8);
        for (int i = 0; i < kCustomCount; ++i) {
            const short x = static_cast<short>(4 + (i % 8) * 18), y = static_cast<short>(110 + (i / 8) * 14);
            b.Add(ControlClass::Button, "", kCustomFirst + i, BS_OWNERDRAW | (i == 0 ? WS_TABSTOP | WS_GROUP : 0),
                  x, y, 16, 12);
        }
        b.PushButton("&Define Custom Colors >>", kDefine, 4, 142, 140, 14);
        b.PushButton("OK", IDOK, 4, 164, 44, 14, true);
        b.PushButton("Cancel", IDCANCEL, 52, 164, 44, 14);
        if (cc_->Flags & CC_SHOWHELP) b.PushButton("&Help", pshHelp, 100, 164, 44, 14);
        // The custom part.
        b.Label("", kSpectrum, 152, 4, 118, 116, SS_OWNERDRAW | SS_NOTIFY);
        b.Label("", kLumBar, 276, 4, 10, 116, SS_OWNERDRAW | SS_NOTIFY);
        // Owner-drawn like the two fields before it, but without SS_NOTIFY, so clicks on the
        // sample send no STN_CLICKED.
        b.Label("", kCurrent, 152, 124, 40, 26, SS_OWNERDRAW);
        b.Label("Color|Solid", kRightLabelsFirst, 152, 151, 40, 8, SS_CENTER);
        const char* left[] = {"Hu&e:", "&Sat:", "&Lum:"};
        const char* right[] = {"&Red:", "&Green:", "Bl&ue:"};
        const int leftIds[] = {kHue, kSat, kLum}, rightIds[] = {kRed, kGreen, kBlue};
        for (int i = 0; i < 3; ++i) {
            // The three rows are at 124, 138 and 152. Their labels take the six IDs after
            // "Color|Solid", seven in all, which SetFullOpen counts on.
            const short y = static_cast<short>(124 + i * 14);
            b.Label(left[i], kRightLabelsFirst + 1 + i, 196, static_cast<short>(y + 2), 20, 8, SS_RIGHT);
            b.EditBox(leftIds[i], 218, y, 20, 12, ES_NUMBER);
            b.Label(right[i], kRightLabelsFirst + 4 + i, 240, static_cast<short>(y + 2), 24, 8, SS_RIGHT);
            b.EditBox(rightIds[i], 266, y, 20, 12, ES_NUMBER);
        }
        b.PushButton("&Add to Custom Colors", kAdd, 152, 166, 134, 14);
    }

    COLORREF Result() const { return color_; }

protected:
    void OnInit() override {
        // Three digits allow up to 999; EditValue brings what is too large down to the range of
        // the field.
        for (int id : {kHue, kSat, kLum, kRed, kGreen, kBlue}) SendDlgItemMessageA(dlg_, id, EM_LIMITTEXT, 3, 0);
        // The swatch of the initial colour, when it is one.
        for (int i = 0; i < kBasicCount; ++i)
            if (kBasicColors[static_cast<size_t>(i)] == color_) selected_ = kBasicFirst + i;
        // The custom swatches are searched only when no basic one matched. The loop does not stop
        // at a match, so of several equal custom colours the last is marked.
        if (selected_ == 0)
            for (int i = 0; i < kCustomCount; ++i)
                if (custom_[static_cast<size_t>(i)] == color_) selected_ = kCustomFirst + i;
        ShowEdits();
        if (cc_->Flags & CC_PREVENTFULLOPEN) EnableWindow(Item(kDefine), FALSE);
        // Called for the closed state too, since the template has the full width and the custom
        // part has to be hidden and the window narrowed. CC_PREVENTFULLOPEN wins over CC_FULLOPEN.
        SetFullOpen((cc_->Flags & CC_FULLOPEN) && !(cc_->Flags & CC_PREVENTFULLOPEN));
    }

    bool OnCommand(int id, int code, HWND) override {
        if (id >= kBasicFirst && id < kBasicFirst + kBasicCount && code == BN_CLICKED) {
            Choose(kBasicColors[static_cast<size_t>(id - kBasicFirst)], id);
            return true;
        }
        if (id >= kCustomFirst && id < kCustomFirst + kCustomCount && code == BN_CLICKED) {
            // A click on a custom swatch also makes it the slot that the next "Add to Custom
            // Colors" fills.
            customSlot_ = id - kCustomFirst;
            Choose(custom_[static_cast<size_t>(customSlot_)], id);
            return true;
        }
        switch (id) {
        case kDefine:
            if (code == BN_CLICKED) {
                SetFullOpen(true);
                // SetFullOpen has just disabled the button that was clicked, so the focus is moved
                // on to a control that can take it.
                SetFocus(Item(kHue));
            }
            return true;
        case kAdd:
            if (code == BN_CLICKED) AddCustom();
            return true;
        case kHue:
        case kSat:
        case kLum:
        case kRed:
        case kGreen:
        case kBlue:
            // EN_CHANGE also comes when the dialog writes the edits itself; updating_ tells those
            // changes from typed ones.
            if (code == EN_CHANGE && !updating_) EditChanged(id);
            return true;
        case kSpectrum:
        case kLumBar:
            if (code == STN_CLICKED) FieldClicked(id);
            return true;
        case pshHelp:
            if (code == BN_CLICKED && cc_->hwndOwner != nullptr) {
                // The registered number stays the same for the whole session, so asking for it
                // once is enough.
                static const UINT help = RegisterWindowMessageA(HELPMSGSTRINGA);
                SendMessageA(cc_->hwndOwner, help, 0, reinterpret_cast<LPARAM>(cc_));
            }
            return true;
        default:
            return false;
        }
    }

    bool OnMessage(UINT msg, WPARAM, LPARAM lParam, INT_PTR& result) override {
        static const UINT setRgb = RegisterWindowMessageA(SETRGBSTRINGA);
        if (msg == setRgb) {
            // The 0 says that the colour comes from no swatch.
            Choose(static_cast<COLORREF>(lParam) & 0x00FFFFFF, 0);
            result = TRUE;
            return true;
        }
        if (msg == WM_DRAWITEM) {
            // The owner-drawn buttons and statics all arrive here; Draw tells them apart by
            // control ID.
            Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            result = TRUE;
            return true;
        }
        return false;
    }

    bool Accept() override {
        if (cc_->Flags & CC_ENABLEHOOK) {
            // The hook may refuse the colour through COLOROKSTRING.
            static const UINT colorOk = RegisterWindowMessageA(COLOROKSTRINGA);
            // Written before the hook is asked, because the hook finds the colour to judge in this
            // structure.
            cc_->rgbResult = color_;
            if (cc_->lpfnHook(dlg_, colorOk, 0, reinterpret_cast<LPARAM>(cc_)) != 0) return false;
        }
        // Written again after the hook, so the result is the dialog's own colour even if the hook
        // changed the field or set another colour meanwhile.
        cc_->rgbResult = color_;
        for (int i = 0; i < kCustomCount; ++i) cc_->lpCustColors[i] = custom_[static_cast<size_t>(i)];
        return true;
    }

    void OnCancel() override {
        // The custom colours defined before cancelling are kept.
        for (int i = 0; i < kCustomCount; ++i) cc_->lpCustColors[i] = custom_[static_cast<size_t>(i)];
    }

    // Enters a prepared answer through the controls, so that it takes the same path as a user's
    // input. No answer left, or one that cancels, gives false.
    bool EnterScriptedAnswer() override {
        std::optional<Scripted<testing::ColorDialogAnswer>> next = PopColorAnswer();
        if (!next || next->cancel) return false;
        const COLORREF want = next->answer.color & 0x00FFFFFF;
        if (!(cc_->Flags & CC_PREVENTFULLOPEN)) {
            if (!full_) PressButton(kDefine);
            // Each write raises EN_CHANGE, and EditChanged works out the colour from all three
            // edits. The first two steps give mixtures of old and new parts; after blue the colour
            // is the wanted one.
            SetDlgItemInt(dlg_, kRed, GetRValue(want), FALSE);
            SetDlgItemInt(dlg_, kGreen, GetGValue(want), FALSE);
            SetDlgItemInt(dlg_, kBlue, GetBValue(want), FALSE);
            if (next->answer.addToCustom) PressButton(kAdd);
        } else {
            // Only the swatches: the nearest basic or custom colour is clicked.
            int best = kBasicFirst;
            int bestDistance = Distance(kBasicColors[0], want);
            for (int i = 0; i < kBasicCount; ++i)
                if (int d = Distance(kBasicColors[static_cast<size_t>(i)], want); d < bestDistance) {
                    best = kBasicFirst + i;
                    bestDistance = d;
                }
            for (int i = 0; i < kCustomCount; ++i)
                if (int d = Distance(custom_[static_cast<size_t>(i)], want); d < bestDistance) {
                    best = kCustomFirst + i;
                    bestDistance = d;
                }
            // The click chooses the swatch's own colour, so the result can differ from the colour
            // asked for.
            PressButton(best);
        }
        return true;
    }

private:
    // Shows or hides the custom part and fits the window to it. Opening also disables the "Define"
    // button, so the part, once open, stays open.
    void SetFullOpen(bool full) {
        full_ = full;
        for (int id : {kSpectrum, kLumBar, kCurrent, kHue, kSat, kLum, kRed, kGreen, kBlue, kAdd})
            ShowWindow(Item(id), full ? SW_SHOW : SW_HIDE);
        for (int id = kRightLabelsFirst; id < kRightLabelsFirst + 7; ++id) ShowWindow(Item(id), full ? SW_SHOW : SW_HIDE);
        // MapDialogRect turns the dialog units into pixels of client area. The frame, which is the
        // window's size less the client's, is added on top: a client width of 400 in a window of
        // 406 adds 6.
        RECT units{0, 0, full ? kWide : kNarrow, kHeight};
        MapDialogRect(dlg_, &units);
        RECT wr{}, cr{};
        GetWindowRect(dlg_, &wr);
        GetClientRect(dlg_, &cr);
        SetWindowPos(dlg_, nullptr, 0, 0, units.right + (wr.right - wr.left) - cr.right,
                     units.bottom + (wr.bottom - wr.top) - cr.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (full) EnableWindow(Item(kDefine), FALSE);
    }

    // Takes a whole colour from a swatch or a message. A swatch of 0 leaves the marked one alone;
    // otherwise the old and the new swatch are both redrawn, so that the frame moves.
    void Choose(COLORREF color, int swatch) {
        color_ = color;
        hls_ = RgbToHls(color);
        if (swatch != 0) {
            // Has to come before selected_ is replaced, while the old swatch's ID is still known.
            if (selected_ != 0) InvalidateRect(Item(selected_), nullptr, TRUE);
            selected_ = swatch;
            InvalidateRect(Item(swatch), nullptr, TRUE);
        }
        ShowEdits();
        Repaint();
    }

    void ShowEdits() {
        // Without the flag, writing the hue would run EditChanged, which would compute a colour
        // from the new hue and the old saturation and luminance and overwrite color_ halfway
        // through.
        updating_ = true;
        SetDlgItemInt(dlg_, kHue, static_cast<UINT>(hls_.hue), FALSE);
        SetDlgItemInt(dlg_, kSat, static_cast<UINT>(hls_.sat), FALSE);
        SetDlgItemInt(dlg_, kLum, static_cast<UINT>(hls_.lum), FALSE);
        SetDlgItemInt(dlg_, kRed, GetRValue(color_), FALSE);
        SetDlgItemInt(dlg_, kGreen, GetGValue(color_), FALSE);
        SetDlgItemInt(dlg_, kBlue, GetBValue(color_), FALSE);
        updating_ = false;
    }

    int EditValue(int id, int max) const {
        BOOL ok = FALSE;
        UINT v = GetDlgItemInt(dlg_, id, &ok, FALSE);
        // An empty edit counts as 0, and a number above the limit as the limit: 999 typed for red
        // gives 255.
        return ok ? std::min<int>(static_cast<int>(v), max) : 0;
    }

    // Works out one form of the colour from the other after typing. Only the three edits of the
    // other form are rewritten, so the text and caret in the edit being typed in are not
    // disturbed.
    void EditChanged(int id) {
        // A typed colour is no swatch's any more.
        if (selected_ != 0) {
            InvalidateRect(Item(selected_), nullptr, TRUE);
            selected_ = 0;
        }
        if (id == kRed || id == kGreen || id == kBlue) {
            // All three parts are read again, not just the one that changed, because the colour is
            // built as a whole.
            color_ = RGB(EditValue(kRed, 255), EditValue(kGreen, 255), EditValue(kBlue, 255));
            hls_ = RgbToHls(color_);
            updating_ = true;
            SetDlgItemInt(dlg_, kHue, static_cast<UINT>(hls_.hue), FALSE);
            SetDlgItemInt(dlg_, kSat, static_cast<UINT>(hls_.sat), FALSE);
            SetDlgItemInt(dlg_, kLum, static_cast<UINT>(hls_.lum), FALSE);
            updating_ = false;
        } else {
            // Hue is an angle, so its largest value is one below kHlsMax, where it would be back
            // at 0; saturation and luminance include kHlsMax.
            hls_.hue = EditValue(kHue, kHlsMax - 1);
            hls_.sat = EditValue(kSat, kHlsMax);
            hls_.lum = EditValue(kLum, kHlsMax);
            color_ = HlsToRgb(hls_);
            updating_ = true;
            SetDlgItemInt(dlg_, kRed, GetRValue(color_), FALSE);
            SetDlgItemInt(dlg_, kGreen, GetGValue(color_), FALSE);
            SetDlgItemInt(dlg_, kBlue, GetBValue(color_), FALSE);
            updating_ = false;
        }
        Repaint();
    }

    void AddCustom() {
        // Changes the dialog's copy only; the caller's array is written by Accept or OnCancel.
        custom_[static_cast<size_t>(customSlot_)] = color_;
        InvalidateRect(Item(kCustomFirst + customSlot_), nullptr, TRUE);
        // Moves on by one slot and from 15 back to 0, so the seventeenth colour added in a row
        // replaces the first.
        customSlot_ = (customSlot_ + 1) % kCustomCount;
    }

    void FieldClicked(int id) {
        // STN_CLICKED carries no coordinates, so the point comes from the last message. The casts
        // to short keep negative screen coordinates, found on a monitor to the left of or above
        // the main one, negative.
        DWORD pos = GetMessagePos();
        POINT pt{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
        HWND field = Item(id);
        ScreenToClient(field, &pt);
        RECT r{};
        GetClientRect(field, &r);
        // The scaling below divides by the width and height less 1, which must not be 0.
        if (r.right <= 1 || r.bottom <= 1) return;
        const int y = std::clamp<int>(pt.y, 0, r.bottom - 1);
        if (id == kSpectrum) {
            // The left edge gives hue 0 and the right edge kHlsMax - 1. Multiplying before
            // dividing keeps the precision of the whole numbers.
            hls_.hue = std::clamp<int>(pt.x * (kHlsMax - 1) / (r.right - 1), 0, kHlsMax - 1);
            // The top row gives full saturation and the bottom row 0.
            hls_.sat = kHlsMax - y * kHlsMax / (r.bottom - 1);
            // At either end of the luminance every hue is black or white, so a click in the field
            // would not show; the middle luminance brings the colour out.
            if (hls_.lum == 0 || hls_.lum == kHlsMax) hls_.lum = kHlsMax / 2;
        } else {
            hls_.lum = kHlsMax - y * kHlsMax / (r.bottom - 1);
        }
        // hls_ is not worked out again from the RGB value, whose rounding could shift it, so the
        // cross and the mark stay where the click put them.
        color_ = HlsToRgb(hls_);
        Hls keep = hls_;
        ShowEdits();
        hls_ = keep;
        Repaint();
    }

    void Repaint() const {
        // No erasing of the background, since the three controls are painted over completely; this
        // avoids flicker.
        for (int id : {kSpectrum, kLumBar, kCurrent}) InvalidateRect(Item(id), nullptr, FALSE);
    }

    void Draw(const DRAWITEMSTRUCT& d) const {
        const int id = static_cast<int>(d.CtlID);
        RECT r = d.rcItem;
        HDC dc = d.hDC;
        if (id == kSpectrum) {
            DrawSpectrum(dc, r);
            return;
        }
        if (id == kLumBar) {
            DrawLumBar(dc, r);
            return;
        }
        // The current colour is the default and serves the sample control; the two ranges of
        // swatch IDs replace it with their own.
        COLORREF fill = color_;
        if (id >= kBasicFirst && id < kBasicFirst + kBasicCount) fill = kBasicColors[static_cast<size_t>(id - kBasicFirst)];
        if (id >= kCustomFirst && id < kCustomFirst + kCustomCount) fill = custom_[static_cast<size_t>(id - kCustomFirst)];
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        if (id != kCurrent) {
            // The chosen swatch has a black frame around it; the focus a dotted one.
            if (id == selected_) {
                HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
                FrameRect(dc, &r, black);
            }
            if (d.itemState & ODS_FOCUS) {
                RECT f = r;
                InflateRect(&f, -1, -1);
                DrawFocusRect(dc, &f);
            }
            // The swatch proper is drawn two pixels further in, which leaves room for the black
            // frame and the dotted one.
            InflateRect(&r, -2, -2);
        }
        // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill that follows does
        // not cover it.
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }

    // The hue (across) and saturation (down) field at the middle luminance,
    // with a cross at the current colour.
    void DrawSpectrum(HDC dc, RECT r) const {
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        const int w = r.right - r.left, h = r.bottom - r.top;
        if (w <= 0 || h <= 0) return;
        std::vector<DWORD> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The members of Hls go hue, luminance, saturation. The luminance is fixed at the
                // middle, so the field looks the same whatever colour is current. The max with 1
                // avoids a division by 0 in a field one pixel wide or high.
                COLORREF c = HlsToRgb(Hls{x * (kHlsMax - 1) / std::max(1, w - 1), kHlsMax / 2,
                                          kHlsMax - y * kHlsMax / std::max(1, h - 1)});
                // A 32-bit bitmap has red in the higher byte and blue in the lowest, the reverse
                // of a COLORREF, so the parts are put together anew: RGB(255, 128, 0) becomes
                // 0x00FF8000.
                pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
            }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // The negative height makes the first row of pixels the top one; otherwise the field would
        // be upside down against the clicks and the cross.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, r.left, r.top, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                          static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS);
        // The reverse of the scaling in FieldClicked: hue 0 is at the left edge, full saturation
        // at the top. The two have to change together, or the cross would leave the point clicked.
        const int cx = r.left + hls_.hue * (w - 1) / (kHlsMax - 1);
        const int cy = r.top + (kHlsMax - hls_.sat) * (h - 1) / kHlsMax;
        // Four bars, each 4 long and 2 thick, with the middle left open so that the chosen colour
        // stays visible.
        RECT a{cx - 6, cy - 1, cx - 2, cy + 1}, b{cx + 3, cy - 1, cx + 7, cy + 1};
        RECT c{cx - 1, cy - 6, cx + 1, cy - 2}, e{cx - 1, cy + 3, cx + 1, cy + 7};
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        for (const RECT& part : {a, b, c, e}) FillRect(dc, &part, black);
    }

    // Luminance from white (top) to black for the current hue and
    // saturation, with a mark at the current luminance.
    void DrawLumBar(HDC dc, RECT r) const {
        // Repaint does not erase, so the old mark is cleared here before the new one is drawn.
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        // The last four pixels on the right are kept free for the mark.
        RECT bar{r.left, r.top, r.right - 4, r.bottom};
        DrawEdge(dc, &bar, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        const int h = bar.bottom - bar.top;
        for (int y = 0; y < h; ++y) {
            // One line for each row: kHlsMax at the top, 0 in the last row, with the current hue
            // and saturation.
            COLORREF c = HlsToRgb(Hls{hls_.hue, kHlsMax - y * kHlsMax / std::max(1, h - 1), hls_.sat});
            HBRUSH brush = CreateSolidBrush(c);
            RECT line{bar.left, bar.top + y, bar.right, bar.top + y + 1};
            FillRect(dc, &line, brush);
            DeleteObject(brush);
        }
        // Full luminance puts the mark at the top row and 0 at the last, h - 1 below it, the
        // reverse of the click's scaling.
        const int my = bar.top + (kHlsMax - hls_.lum) * std::max(0, h - 1) / kHlsMax;
        // Three wide and five high, from two rows above the position to two below.
        RECT mark{r.right - 3, my - 2, r.right, my + 3};
        FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }

    LPCHOOSECOLORA cc_;
    // The working copy; entries change only through AddCustom.
    std::array<COLORREF, kCustomCount> custom_{};
    COLORREF color_ = 0;
    Hls hls_;
    // The control ID of the framed swatch and not an index; 0 means that none is framed.
    int selected_ = 0;
    int customSlot_ = 0;
    bool full_ = false;
    // True while the dialog writes the edits itself.
    bool updating_ = false;
};

}  // namespace
}  // namespace platform::comdlg

extern "C" BOOL WINAPI ChooseColorA(LPCHOOSECOLORA lpcc) {
    using namespace platform::comdlg;
    // Cleared first, so that after a FALSE a caller can tell cancelling, with no error set, from a
    // refused structure.
    SetExtendedError(0);
    if (lpcc == nullptr) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (lpcc->lStructSize != sizeof(CHOOSECOLORA)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (lpcc->lpCustColors == nullptr || (lpcc->hwndOwner != nullptr && !IsWindow(lpcc->hwndOwner))) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    // Accept calls the hook whenever the flag is set without looking at the pointer, so the two
    // are checked together here.
    if ((lpcc->Flags & CC_ENABLEHOOK) && lpcc->lpfnHook == nullptr) {
        SetExtendedError(CDERR_NOHOOK);
        return FALSE;
    }
    if (lpcc->Flags & (CC_ENABLETEMPLATE | CC_ENABLETEMPLATEHANDLE)) {
        // The dialog keeps its own layout: a replacement template is not taken.
        SetExtendedError(CDERR_NOTEMPLATE);
        return FALSE;
    }
    ColorDialog dialog(lpcc);
    // The full size, with the custom part; OnInit narrows the window if that part starts closed.
    DialogBuilder builder("Color", 292, 184);
    dialog.Build(builder);
    platform::testing::CommonDialogRecord record;
    record.kind = CommonDialogKind::Color;
    record.title = "Color";
    record.flags = lpcc->Flags;
    INT_PTR result = dialog.Run(builder, record);
    // Accept has already written the results into the caller's structure, so only the way the
    // dialog ended is left to report.
    return result == IDOK ? TRUE : FALSE;
}
